#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

// Ghost recording: frames of actors recorded and replayed. This engine runs
// without a ghost manager (GhostManager::m_instance stays null); what exists
// is the record an actor and its components exchange with a recorder or a
// player (Actor::onRecordGhost / onApplyGhost) and the pause flags that the
// game's pause sets when an instance exists.

namespace ZOR
{
// One recorded frame of one actor. The actor writes its position; components
// of derived kinds add their own data.
class GhostRecorderInfoBase
{
public:
    GhostRecorderInfoBase() = default;
    virtual ~GhostRecorderInfoBase() = default;

    Vec3d m_pos;
};

class GhostManager
{
public:
    // The one ghost manager, or null (null for the whole run here).
    static GhostManager* m_instance;

    GhostManager() = default;
    GhostManager(const GhostManager&) = delete;
    GhostManager& operator=(const GhostManager&) = delete;

    // The game's pause sets both flags; leaving it clears them.
    void setPause(bool paused)
    {
        m_recordPaused = paused;
        m_playPaused = paused;
    }
    bool isRecordPaused() const { return m_recordPaused; }
    bool isPlayPaused() const { return m_playPaused; }

    // Pause and resume as the game manager calls them: nothing when there is
    // no instance.
    static void enterPause()
    {
        if (m_instance != nullptr)
            m_instance->setPause(true);
    }
    static void leavePause()
    {
        if (m_instance != nullptr)
            m_instance->setPause(false);
    }

private:
    bool m_recordPaused = false;
    bool m_playPaused = false;
};
} // namespace ZOR
