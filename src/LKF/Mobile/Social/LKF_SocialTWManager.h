#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The game's short-message (Twitter) manager. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists.

namespace ZOR
{
class LKF_SocialTWManager
{
public:
    LKF_SocialTWManager();
    ~LKF_SocialTWManager();

    LKF_SocialTWManager(const LKF_SocialTWManager&) = delete;
    LKF_SocialTWManager& operator=(const LKF_SocialTWManager&) = delete;

    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    static LKF_SocialTWManager* s_instance;

private:
    u64 m_updateCount = 0;
};
} // namespace ZOR
