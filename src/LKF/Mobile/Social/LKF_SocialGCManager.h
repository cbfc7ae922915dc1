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
    LKF_SocialGCManager();
    ~LKF_SocialGCManager();

    LKF_SocialGCManager(const LKF_SocialGCManager&) = delete;
    LKF_SocialGCManager& operator=(const LKF_SocialGCManager&) = delete;

    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    static LKF_SocialGCManager* s_instance;

private:
    u64 m_updateCount = 0;
};
} // namespace ZOR
