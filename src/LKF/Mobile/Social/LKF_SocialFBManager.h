#pragma once

#include "LKF/Mobile/Social/LKF_SocialManager.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/OnlineHooks.h"

// The game's social-network (Facebook) manager: sign-in, posts of the
// encyclopaedia's entries and of screenshots, the invitation of friends and
// the network's in-app pages. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists; it
// hears the results of its posts as a listener of the network's module.

namespace ZOR
{
class LKF_SocialFriends;

class LKF_SocialFBManager : public online::FacebookModuleListener, public LKF_SocialManager
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();
    // The live manager's update; nothing without one (the game's
    // GameSocialHooks::updateFacebook).
    static void updateInstance();

    LKF_SocialFBManager();
    ~LKF_SocialFBManager() override;

    LKF_SocialFBManager(const LKF_SocialFBManager&) = delete;
    LKF_SocialFBManager& operator=(const LKF_SocialFBManager&) = delete;

    // Start-up, once the game's managers exist: listens to the module.
    void init();
    bool isInitialized() const { return m_initialized; }

    // Per frame, once the network's module is connected and the network is
    // on: the request that waited for the sign-in runs (friends invited, an
    // address opened in the in-app page).
    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    // The network's module is connected.
    bool isConnected() const;
    // No network: the warning. Signed out: a fresh sign-in starts.
    void connect();
    void disconnect();
    // Opens the address in the in-app page, once signed in.
    void OpenLink(const String8& link);
    // Invites the player's friends to play, once signed in.
    void GetFriendsList();
    // The save's record that friends were invited (the wallpaper's key): an
    // invitation the friends module sent is recorded there, and the game
    // saved, the first time it is seen.
    bool isInvitFriendsDone();
    // Where the system adapter writes the screenshot to share: the
    // application-support folder (which ends in "/"), "/" and
    // "tempscreenShot.jpg"; the doubled slash names the writer's file.
    String8 getPathTextureScreenShot() const;

    // The screenshot post under way (its request id), InvalidRequestId while
    // none is.
    u32 getScreenshotPostId() const { return m_screenshotPostId; }
    bool isScreenshotPostUnderWay() const { return m_screenshotPostId != online::InvalidRequestId; }

    // Posts the last screenshot (the file of getPathTextureScreenShot); true
    // when a post started. Signed out, the sign-in starts instead; nothing
    // starts while a screenshot post is under way.
    bool shareScreenShot_faceBook();
    // Posts the encyclopaedia's current entry (a link to its page).
    void share_FaceBook();
    // A post's result gives the pad cursor back and ends the screenshot post
    // under way when it is that one.
    void onFBPostMessageDone(u32 request) override;
    void onFBPostMessageError(u32 request, const online::Error& error) override;

    // ---- the encyclopaedia entry to share (written by the encyclopaedia):
    // text 0 is its caption, text 1 its description.
    void setShareText(u32 index, const String8& text) { setShareTextAt(index, text); }
    const String8& getShareText(u32 index) const { return shareTextAt(index); }
    const String8& getShareCaption() const { return shareTextAt(0); }
    const String8& getShareDescription() const { return shareTextAt(1); }

    LKF_SocialFriends* getFriends() const { return m_friends; }

    // Localised texts of the screenshot post: its link name, caption and
    // description.
    static constexpr u32 ScreenshotNameText = 2410;
    static constexpr u32 ScreenshotCaptionText = 2409;
    static constexpr u32 ScreenshotDescriptionText = 2411;

    static LKF_SocialFBManager* s_instance;

private:
    // Fully connected and the rewards registered: a post can be made.
    bool canPost() const;

    LKF_SocialFriends* m_friends = nullptr;
    u32 m_screenshotPostId = online::InvalidRequestId;
    u64 m_updateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
