#pragma once

#include "LKF/Mobile/Social/LKF_SocialShareState.h"
#include "core/string/String8.h"
#include "core/types.h"

// The game's short-message (Twitter) manager. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists.

namespace ZOR
{
class LKF_SocialTWManager : public LKF_SocialShareState
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();

    LKF_SocialTWManager();
    virtual ~LKF_SocialTWManager();

    LKF_SocialTWManager(const LKF_SocialTWManager&) = delete;
    LKF_SocialTWManager& operator=(const LKF_SocialTWManager&) = delete;

    // Per frame: with Twitter available and a network, the pending request
    // runs (an address opens in the in-app page, a post is asked again);
    // then the player's choice follows the platform's availability.
    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    // No network: the warning. Twitter available: the player uses it;
    // otherwise the warning with text 2324 (not configured on the device).
    void connect();
    void disconnect() { setConnected(false); }
    // Twitter available and chosen by the player.
    bool isConnected() const;
    // Opens the address in the in-app page, once connected.
    void OpenLink(const String8& link);
    static constexpr u32 NotConfiguredText = 2324;

    // ---- the encyclopaedia page to post (written by the encyclopaedia)
    // Text 0 or 1 (other indices are ignored).
    void setText(u32 index, const String8& text) { setShareTextAt(index, text); }
    const String8& getText(u32 index) const { return shareTextAt(index); }
    // Asks for the current page to be posted; false (nothing asked) while
    // posting is not allowed.
    bool postMessage() { return requestShare(); }
    u32 getPostRequestCount() const { return shareRequestCount(); }

    static LKF_SocialTWManager* s_instance;

private:
    u64 m_updateCount = 0;
};
} // namespace ZOR
