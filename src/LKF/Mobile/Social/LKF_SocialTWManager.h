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

    // ---- the encyclopaedia page to post (written by the encyclopaedia)
    void setShareAllowed(bool allowed) { m_shareAllowed = allowed; }
    bool isShareAllowed() const { return m_shareAllowed; }
    // Set: the posted link points at the collectible's page; clear: at the
    // historical entry's.
    void setCollectible(bool collectible) { m_collectible = collectible; }
    bool isCollectible() const { return m_collectible; }
    void setSharedId(u32 id) { m_sharedId = id; }
    u32 getSharedId() const { return m_sharedId; }
    // Text 0 or 1 (other indices are ignored).
    void setText(u32 index, const String8& text);
    const String8& getText(u32 index) const { return m_texts[index < 2 ? index : 0]; }
    void setConnected(bool connected) { m_connected = connected; }
    bool isConnected() const { return m_connected; }
    // Asks for the current page to be posted; false (nothing asked) while
    // posting is not allowed.
    bool postMessage();
    u32 getPostRequestCount() const { return m_postRequests; }

    static LKF_SocialTWManager* s_instance;

private:
    bool m_shareAllowed = false;
    bool m_collectible = false;
    bool m_connected = false;
    u32 m_sharedId = 0;
    u32 m_postRequests = 0;
    String8 m_texts[2];
    u64 m_updateCount = 0;
};
} // namespace ZOR
