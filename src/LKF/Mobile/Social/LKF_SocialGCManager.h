#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The game's game-centre manager. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists.

namespace ZOR
{
class LKF_SocialGCManager
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();

    LKF_SocialGCManager();
    virtual ~LKF_SocialGCManager();

    LKF_SocialGCManager(const LKF_SocialGCManager&) = delete;
    LKF_SocialGCManager& operator=(const LKF_SocialGCManager&) = delete;

    // Start-up, once the game's managers exist.
    void init() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    static LKF_SocialGCManager* s_instance;

private:
    u64 m_updateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
