#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "core/memory/Memory.h"

namespace ZOR
{
LKF_CharDiaManager* LKF_CharDiaManager::s_instance = nullptr;

void LKF_CharDiaManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_CharDiaManager();
}

LKF_CharDiaManager::~LKF_CharDiaManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_CharDiaManager::init()
{
    start(LKF_EventCharDiarOpen::GetClassCRCStatic());
    reset();
}

void LKF_CharDiaManager::Update(f32 dt)
{
    (void)dt;
    updateClosing();
}

void LKF_CharDiaManager::reset()
{
    close(false);
    m_openPageCount = 0;
}

void LKF_CharDiaManager::onEvent(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(LKF_EventCharDiarOpen::GetClassCRCStatic()))
        return;
    const auto* request = static_cast<const LKF_EventCharDiarOpen*>(event);
    if (request->getOpen())
        open(false);
    else if (isOpen() && (request->getCloseNow() || m_mayClose))
    {
        close(!request->getCloseNow());
        m_openPageCount = 0;
    }
}
} // namespace ZOR
