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
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();

    LKF_SocialTWManager();
    virtual ~LKF_SocialTWManager();

    LKF_SocialTWManager(const LKF_SocialTWManager&) = delete;
    LKF_SocialTWManager& operator=(const LKF_SocialTWManager&) = delete;

    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    // The shared link points at the encyclopaedia's collectible page (set)
    // or at its historical entry (clear); the encyclopaedia writes it.
    void setCollectible(bool collectible) { m_collectible = collectible; }
    bool isCollectible() const { return m_collectible; }
    // Sharing is allowed (the encyclopaedia writes it).
    void setShareAllowed(bool allowed) { m_shareAllowed = allowed; }
    bool isShareAllowed() const { return m_shareAllowed; }

    static LKF_SocialTWManager* s_instance;

private:
    u64 m_updateCount = 0;
    bool m_collectible = false;
    bool m_shareAllowed = false;
};
} // namespace ZOR
