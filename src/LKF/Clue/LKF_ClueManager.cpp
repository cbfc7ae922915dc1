#include "LKF/Clue/LKF_ClueManager.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"

namespace ZOR
{
LKF_ClueManager* LKF_ClueManager::s_instance = nullptr;

void LKF_ClueManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_ClueManager();
}

LKF_ClueManager::~LKF_ClueManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_ClueManager::init()
{
    start(LKF_EventClueTouch::GetClassCRCStatic());
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = game != nullptr ? game->getGameConfig() : nullptr;
    m_explainCount = config != nullptr ? config->m_clueExplainCount : 0;
    reset();
}

void LKF_ClueManager::Update(f32 dt)
{
    (void)dt;
    updateClosing();
}

void LKF_ClueManager::reset()
{
    close(false);
    m_timedClues.clear();
}

void LKF_ClueManager::onEvent(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(LKF_EventClueTouch::GetClassCRCStatic()))
        return;
    const auto* touch = static_cast<const LKF_EventClueTouch*>(event);
    if (isOpen())
        close(!touch->getCloseNow());
    else if (!touch->getCloseNow() && open(touch->getForceOpen()))
        onOpened();
}

void LKF_ClueManager::onOpened() const
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Universe* universe = data != nullptr ? data->getGameUniverse() : nullptr;
    if (universe == nullptr || universe->m_cluesOpened >= m_explainCount)
        return;
    ++universe->m_cluesOpened;
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->addGameplayMessage(ExplainMessage, false, nullptr);
}
} // namespace ZOR
