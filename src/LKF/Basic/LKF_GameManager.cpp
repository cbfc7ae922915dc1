#include "LKF/Basic/LKF_GameManager.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/memory/Memory.h"

namespace ZOR
{
LKF_GameManager* LKF_GameManager::s_lkfInstance = nullptr;

void LKF_GameManager::create()
{
    GameManager::s_instance = new (MemoryId::mId_Blackboard) LKF_GameManager();
}

LKF_GameManager::LKF_GameManager()
{
    s_lkfInstance = this;
}

LKF_GameManager::~LKF_GameManager()
{
    if (s_lkfInstance == this)
        s_lkfInstance = nullptr;
}

bool LKF_GameManager::GetOptionVeteran()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    const LKF_PersistentGameData_Universe* universe = data ? data->getGameUniverse() : nullptr;
    return universe != nullptr && universe->m_options.m_veteran;
}

bool LKF_GameManager::isPlayerInSequence(ObjectRef player) const
{
    for (u32 i = 0; i < m_sequencePlayers.size(); ++i)
    {
        if (m_sequencePlayers[i].getValue() == player.getValue())
            return true;
    }
    return false;
}

void LKF_GameManager::setPageSequence(bool playing, const vector<ObjectRef, MemoryId::mId_Vector>& players)
{
    m_playingPageSequence = playing;
    m_sequencePlayers = players;
}
} // namespace ZOR
