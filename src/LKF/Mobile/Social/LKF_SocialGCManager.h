#pragma once

#include "LKF/Mobile/Social/LKF_SocialManager.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/online/OnlineHooks.h"

// The game's game-centre manager: sign-in and the service's achievements
// screen. The reward adapter runs its per-frame update through the online
// hooks, which the manager fills while it exists; it listens to the
// game-centre module for the screen's outcome.

namespace ZOR
{
class LKF_SocialGCManager : public online::GameCenterModuleListener, public LKF_SocialManager
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();
    // The live manager's update; nothing without one (the game's
    // GameSocialHooks::updateGameCenter).
    static void updateInstance();

    LKF_SocialGCManager();
    ~LKF_SocialGCManager() override;

    LKF_SocialGCManager(const LKF_SocialGCManager&) = delete;
    LKF_SocialGCManager& operator=(const LKF_SocialGCManager&) = delete;

    // Start-up, once the game's managers exist: listens to the module and
    // switches the achievement-completion banners on.
    void init();
    bool isInitialized() const { return m_initialized; }

    // Per frame, once the game-centre module is connected and the network is
    // on: the achievements screen that waited for the sign-in opens (or the
    // player is told the sign-in was cancelled).
    void update();
    u64 getUpdateCount() const { return m_updateCount; }

    // The game-centre button. No network: the warning. Connected: the
    // service's achievements screen opens, unless the player cancelled the
    // sign-in (then the cancel dialog). Otherwise the module starts
    // connecting and the screen opens once it is connected.
    void connect();
    // The title page: the module starts connecting unless it is connected
    // (no screen, no dialog).
    void startConnecting();
    // The dialog that the sign-in was cancelled (texts 2418 and 2419).
    void userCancel();
    static constexpr u32 CancelTitleText = 2418;
    static constexpr u32 CancelMessageText = 2419;

    // The screen failed to open: the pad cursor comes back.
    void onGCAchievementShowNativeInterfaceError(u32 request, const online::Error& error) override;

    static LKF_SocialGCManager* s_instance;

private:
    void showAchievements();

    u64 m_updateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
