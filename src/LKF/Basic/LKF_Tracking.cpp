#include "LKF/Basic/LKF_Tracking.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace
{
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
    EventManager* events = GameManagerServices::eventManager();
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
    if (EventManager* events = GameManagerServices::eventManager())
    {
        u32 count = 0;
        const u32* ids = trackedEvents(count);
        for (u32 i = 0; i < count; ++i)
            events->unregisterEvent(ids[i], this);
    }
    m_listening = false;
}

void LKF_Tracking::startClock()
{
    if (m_clockRunning)
        return;
    m_clockRunning = true;
    m_clockStart = GameManagerServices::systemTime();
}

void LKF_Tracking::stopClock()
{
    if (!m_clockRunning)
        return;
    appendTime();
    m_clockRunning = false;
}

void LKF_Tracking::appendTime()
{
    if (!m_clockRunning)
        return;
    const f64 now = GameManagerServices::systemTime();
    const f32 elapsed = static_cast<f32>(now - m_clockStart);
    m_clockStart = now;
    if (elapsed <= 0.0f)
        return;
    m_checkpointPlaytime += elapsed;
    m_sessionPlaytime += elapsed;
    if (LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse())
        universe->m_globalPlayTime += static_cast<u32>(std::floor(elapsed + 0.5f));
}

void LKF_Tracking::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    const u32 id = event->GetObjectClassCRC();
    if (id == LKF_EventStartSequence::GetClassCRCStatic())
    {
        const auto* start = static_cast<const LKF_EventStartSequence*>(event);
        startClock();
        m_deaths = 0;
        m_restarts = 0;
        m_currentCheckpointId = NoCheckpoint;
        m_lastCheckpointId = NoCheckpoint;
        m_sequenceId = start->getEpisode() * 10 + start->getSequence();
        m_endCheckpointId = start->getCheckpointCount();
        m_checkpointPlaytime = 0.0;
    }
    else if (id == LKF_EventPauseSequence::GetClassCRCStatic())
        stopClock();
    else if (id == LKF_EventResumeSequence::GetClassCRCStatic())
        startClock();
    else if (id == LKF_EventPlayerDeath::GetClassCRCStatic())
        ++m_deaths;
    else if (id == LKF_EventRestartSequence::GetClassCRCStatic())
    {
        ++m_restarts;
        sendCheckpointStop(TrackingCheckpointStop_Restart, m_currentCheckpointId);
    }
    else if (id == LKF_EventQuitSequence::GetClassCRCStatic())
    {
        stopClock();
        sendCheckpointStop(TrackingCheckpointStop_Quit, m_currentCheckpointId);
    }
    else if (id == LKF_EventProgression::GetClassCRCStatic())
    {
        stopClock();
        sendCheckpointStop(TrackingCheckpointStop_SubSequenceEnd, m_endCheckpointId);
    }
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
    appendTime();
    m_checkpointPlaytime = 0.0;
    m_deaths = 0;
}

void LKF_Tracking::enterClueZone(u32 zoneId)
{
    m_clueZoneId = zoneId;
    m_clueZoneSeconds = 0.0f;
    m_cluesAvailable = 0;
    m_cluesUsed = 0;
}

void LKF_Tracking::exitClueZone(eClueZoneState state)
{
    m_lastClueZoneExit = static_cast<u32>(state);
    m_clueZoneId = NoCheckpoint;
}

void LKF_Tracking::clueUsed(u32 index, f32 zoneSeconds)
{
    (void)index;
    m_clueZoneSeconds = zoneSeconds;
    ++m_cluesUsed;
}
} // namespace ZOR
