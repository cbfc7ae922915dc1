#pragma once

#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/OnlineHooks.h"

// The game's social-network (Facebook) manager. The reward adapter runs its per-frame update
// through the online hooks, which the manager fills while it exists; it hears
// the results of its screenshot posts as a listener of the network's module.

namespace ZOR
{
class LKF_SocialFBManager : public online::FacebookModuleListener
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

    void update();
    u64 getUpdateCount() const { return m_updateCount; }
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
    void onFBPostMessageError(u32 request, i32 error) override;

    // The shared link points at the encyclopaedia's collectible page (set)
    // or at its historical entry (clear); the encyclopaedia writes it.
    void setCollectible(bool collectible) { m_collectible = collectible; }
    bool isCollectible() const { return m_collectible; }
    // Sharing is allowed (the encyclopaedia writes it).
    void setShareAllowed(bool allowed) { m_shareAllowed = allowed; }
    bool isShareAllowed() const { return m_shareAllowed; }

    static LKF_SocialFBManager* s_instance;

private:
    i32 m_requestSlot = -1;
    u64 m_updateCount = 0;
    bool m_collectible = false;
    bool m_shareAllowed = false;
    bool m_initialized = false;
};
} // namespace ZOR
