#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The game's social-network (Facebook) manager. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists.

namespace ZOR
{
class LKF_SocialFBManager
{
public:
    LKF_SocialFBManager();
    ~LKF_SocialFBManager();

    LKF_SocialFBManager(const LKF_SocialFBManager&) = delete;
    LKF_SocialFBManager& operator=(const LKF_SocialFBManager&) = delete;

    void update();
    u64 getUpdateCount() const { return m_updateCount; }
    // Where the system adapter writes the screenshot to share: the
    // application-support folder followed by "tempscreenShot.jpg".
    String8 getPathTextureScreenShot() const;

    static LKF_SocialFBManager* s_instance;

private:
    u64 m_updateCount = 0;
};
} // namespace ZOR
