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

    // Per frame: once the game-centre module is connected, a pending
    // request for the achievements screen is carried out.
    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    // The game-centre button: connected, the service's achievements screen
    // opens; otherwise the module starts connecting and the screen opens
    // once it is connected.
    void connect();
    // The title page: the module starts connecting unless it is connected
    // (no screen afterwards).
    void startConnecting();

    // The request waiting for the connection.
    enum PendingRequest : i32
    {
        PendingRequest_AchievementsScreen = 2,
        PendingRequest_None = 4,
    };
    i32 getPendingRequest() const { return m_pendingRequest; }

    static LKF_SocialGCManager* s_instance;

private:
    u64 m_updateCount = 0;
    bool m_initialized = false;
    i32 m_pendingRequest = PendingRequest_None;
};
} // namespace ZOR
