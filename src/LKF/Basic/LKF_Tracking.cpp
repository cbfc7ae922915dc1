#include "LKF/Basic/LKF_Tracking.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

const u32* trackedEvents(u32& count)
{
    static const u32 ids[] = {
        LKF_EventStartSequence::GetClassCRCStatic(),   LKF_EventPauseSequence::GetClassCRCStatic(),
        LKF_EventResumeSequence::GetClassCRCStatic(),  LKF_EventPlayerDeath::GetClassCRCStatic(),
        LKF_EventRestartSequence::GetClassCRCStatic(), LKF_EventQuitSequence::GetClassCRCStatic(),
        LKF_EventProgression::GetClassCRCStatic(),
    };
    count = sizeof(ids) / sizeof(ids[0]);
    return ids;
}
} // namespace

LKF_Tracking::LKF_Tracking()
{
    _instance = this;
}

LKF_Tracking::~LKF_Tracking()
{
    Exit();
}

void LKF_Tracking::init()
{
    EventManager* events = eventManager();
    if (m_listening || events == nullptr)
        return;
    u32 count = 0;
    const u32* ids = trackedEvents(count);
    for (u32 i = 0; i < count; ++i)
        events->registerEvent(ids[i], this);
    m_listening = true;
}

void LKF_Tracking::Exit()
{
    if (!m_listening)
        return;
    if (EventManager* events = eventManager())
    {
        u32 count = 0;
        const u32* ids = trackedEvents(count);
        for (u32 i = 0; i < count; ++i)
            events->unregisterEvent(ids[i], this);
    }
    m_listening = false;
}

void LKF_Tracking::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    const u32 id = event->GetObjectClassCRC();
    if (id == LKF_EventStartSequence::GetClassCRCStatic())
    {
        m_clockRunning = true;
        m_deaths = 0;
        m_restarts = 0;
        m_currentCheckpointId = NoCheckpoint;
        m_lastCheckpointId = NoCheckpoint;
    }
    else if (id == LKF_EventPauseSequence::GetClassCRCStatic() || id == LKF_EventQuitSequence::GetClassCRCStatic() ||
             id == LKF_EventProgression::GetClassCRCStatic())
        m_clockRunning = false;
    else if (id == LKF_EventResumeSequence::GetClassCRCStatic())
        m_clockRunning = true;
    else if (id == LKF_EventPlayerDeath::GetClassCRCStatic())
        ++m_deaths;
    else if (id == LKF_EventRestartSequence::GetClassCRCStatic())
        ++m_restarts;
}

void LKF_Tracking::sendCheckpointStop(eTrackingCheckpointStopReason reason, u32 checkpointId)
{
    if (reason == TrackingCheckpointStop_Reached && checkpointId == m_currentCheckpointId)
        return;
    if (m_currentCheckpointId == NoCheckpoint)
    {
        m_currentCheckpointId = checkpointId;
        return;
    }
    m_lastCheckpointId = m_currentCheckpointId;
    m_currentCheckpointId = checkpointId;
    m_deaths = 0;
}
} // namespace ZOR
