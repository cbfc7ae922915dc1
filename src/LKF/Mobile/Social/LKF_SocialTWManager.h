#pragma once

#include "LKF/Mobile/Social/LKF_SocialManager.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/SocialModuleEvents.h"

// The game's short-message (Twitter) manager: posts of the encyclopaedia's
// entries through the short-message module and the network's in-app pages.
// The reward adapter runs its per-frame update through the online hooks,
// which the manager fills while it exists. It listens to the module's posts
// (their results need nothing of it).

namespace ZOR
{
class LKF_SocialTWManager : public online::TwitterModuleListener, public LKF_SocialManager
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();
    // The live manager's update; nothing without one (the game's
    // GameSocialHooks::updateTwitter).
    static void updateInstance();

    LKF_SocialTWManager();
    ~LKF_SocialTWManager() override;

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

    // ---- the encyclopaedia entry to post (written by the encyclopaedia):
    // text 0 is its picture's name, text 1 its caption.
    void setText(u32 index, const String8& text) { setShareTextAt(index, text); }
    const String8& getText(u32 index) const { return shareTextAt(index); }
    const String8& getPictureName() const { return shareTextAt(0); }
    const String8& getShareCaption() const { return shareTextAt(1); }
    // Posts the current entry through the platform's compose sheet: the
    // share title and the caption, the entry's picture and the address of
    // its page. Not connected, it connects and posts at the next update.
    void postMessage();

    static LKF_SocialTWManager* s_instance;

private:
    u64 m_updateCount = 0;
};
} // namespace ZOR
