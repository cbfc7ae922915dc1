#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// The game's analytics: from init to Exit it listens, through the event
// manager, to the play-session events and keeps the state its tags report
// (whether the play-time clock runs, the deaths and restarts of the current
// sequence). Constructing it makes it the singleton; its destructor forgets
// the singleton when it is this object.

namespace ZOR
{
class LKF_Tracking : public TemplateSingleton<LKF_Tracking>, public IEventListener
{
public:
    LKF_Tracking();
    ~LKF_Tracking() override;
    LKF_Tracking(const LKF_Tracking&) = delete;
    LKF_Tracking& operator=(const LKF_Tracking&) = delete;

    // Starts and stops listening to the play-session events.
    void init();
    void Exit();

    // LKF_EventStartSequence starts the clock and clears the counts;
    // pause/resume stop and restart it; a death or a restart counts one;
    // quitting and progression stop the clock.
    void onEvent(Event* event) override;

    bool isListening() const { return m_listening; }
    bool isClockRunning() const { return m_clockRunning; }
    u32 getDeathCount() const { return m_deaths; }
    u32 getRestartCount() const { return m_restarts; }
    // A memorable moment of the game (the game manager reports them).
    void registerEventMemorableMoment() { ++m_memorableMoments; }
    u32 getMemorableMomentCount() const { return m_memorableMoments; }

private:
    bool m_listening = false;
    bool m_clockRunning = false;
    u32 m_deaths = 0;
    u32 m_restarts = 0;
    u32 m_memorableMoments = 0;
};
} // namespace ZOR
