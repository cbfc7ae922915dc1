#pragma once

#include "LKF/Mobile/Social/LKF_SocialShareState.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/OnlineHooks.h"

// The game's social-network (Facebook) manager. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists; it hears
// the results of its screenshot posts as a listener of the network's module.

namespace ZOR
{
class LKF_SocialFBManager : public online::FacebookModuleListener, public LKF_SocialShareState
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();

    LKF_SocialFBManager();
    ~LKF_SocialFBManager() override;

    LKF_SocialFBManager(const LKF_SocialFBManager&) = delete;
    LKF_SocialFBManager& operator=(const LKF_SocialFBManager&) = delete;

    // Start-up, once the game's managers exist: listens to the module.
    void init();
    bool isInitialized() const { return m_initialized; }

    // Per frame: once the network's module is connected and the network is
    // on, an address asked for while signed out opens in the in-app page.
    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    // The network's module is connected.
    bool isConnected() const;
    // No network: the warning. Signed out: a fresh sign-in starts.
    void connect();
    void disconnect();
    // Opens the address in the in-app page, once signed in.
    void OpenLink(const String8& link);
    // The save's record that friends were invited (the wallpaper's key).
    bool isInvitFriendsDone() const;
    // Where the system adapter writes the screenshot to share: the
    // application-support folder followed by "tempscreenShot.jpg".
    String8 getPathTextureScreenShot() const;

    // The running social request (a share), -1 while idle.
    i32 getRequestSlot() const { return m_requestSlot; }
    void setRequestSlot(i32 slot) { m_requestSlot = slot; }

    // Posts the last screenshot (the file of getPathTextureScreenShot);
    // true when a post started. Nothing starts while a post is under way.
    bool shareScreenShot_faceBook();
    // A post's result ends the post under way when it is that one.
    void onFBPostMessageDone(u32 request) override;
    void onFBPostMessageError(u32 request, const online::Error& error) override;

    // ---- the encyclopaedia page to share (written by the encyclopaedia)
    // Share text 0 or 1 (other indices are ignored).
    void setShareText(u32 index, const String8& text) { setShareTextAt(index, text); }
    const String8& getShareText(u32 index) const { return shareTextAt(index); }
    // Asks for the current page to be shared; false (nothing asked) while
    // sharing is not allowed.
    bool share_FaceBook() { return requestShare(); }
    u32 getShareRequestCount() const { return shareRequestCount(); }

    // The text of the invitation to play sent to friends: "Vient jouer à
    // Larkfall !" in UTF-8 (the 'à' is the two bytes C3 A0).
    static constexpr const char* InvitationMessage = "Vient jouer \xC3\xA0 Larkfall !";
    static constexpr const char* InvitationTitle = "Invitation";

    static LKF_SocialFBManager* s_instance;

private:
    i32 m_requestSlot = -1;
    u64 m_updateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
