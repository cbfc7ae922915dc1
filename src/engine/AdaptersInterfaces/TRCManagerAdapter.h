#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// Base of the system-message manager: the one object that shows platform and
// game message boxes one at a time and pauses the game while one is on
// screen. This form holds the switches start-up sets (enabled, messages
// accepted), the reset/power lock the framework tests before exiting, and
// the per-frame entry; no message is queued yet, so nothing is ever shown.

namespace ZOR
{
using ErrorContext = i32;

class TRCManagerAdapter : public TemplateSingleton<TRCManagerAdapter>
{
public:
    // Becomes the instance.
    TRCManagerAdapter();
    virtual ~TRCManagerAdapter();

    TRCManagerAdapter(const TRCManagerAdapter&) = delete;
    TRCManagerAdapter& operator=(const TRCManagerAdapter&) = delete;

    virtual bool internal_isPlatformAvailableForMessage() const { return true; }
    // Loads the localisation of the messages (first frame after start-up).
    virtual void onFirstTRCFrame();
    // When enabled: the message update, then the task update.
    virtual void update(f32 dt);
    // Sets the enabled and messages-accepted switches.
    virtual void init();
    virtual void term() = 0;
    virtual void render(bool flag) { (void)flag; }
    virtual void enableRESETandPOWER() { --m_resetPowerLock; }
    virtual void disableRESETandPOWER() { ++m_resetPowerLock; }
    virtual bool isDisplayingError() const;
    virtual bool isDisplayingSystemError() const;
    virtual bool checkSpaceDisk(ErrorContext context, u32 size)
    {
        (void)context, (void)size;
        return false;
    }
    virtual bool isBootRequirementsFinished() { return true; }
    virtual bool isGamePaused() const { return false; }
    virtual u32 getPlayerCount() { return 1; }

    // While not 0 the application framework refuses to exit.
    i32 getResetPowerLock() const { return m_resetPowerLock; }
    bool isEnabled() const { return m_enabled; }
    bool areMessagesAccepted() const { return m_messagesAccepted; }
    bool isFirstFrameDone() const { return m_firstFrameDone; }
    u64 getUpdateCount() const { return m_updateCount; }
    // Whether a message is current (none is queued in this form).
    bool hasCurrentMessage() const { return false; }

protected:
    i32 m_nextMessagePlayer = -1;
    i32 m_nextMessageController = -1;
    i32 m_resetPowerLock = 0;
    i32 m_lastRemovedContext = 0;
    i32 m_pauseLevelApplied = 0;
    bool m_unpauseRequested = false;
    bool m_warningBootMessageShown = false;
    bool m_enabled = false;
    bool m_messagesAccepted = false;
    bool m_firstFrameDone = false;
    u64 m_updateCount = 0;
};
} // namespace ZOR
