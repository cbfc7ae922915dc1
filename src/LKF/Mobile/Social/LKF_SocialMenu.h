#pragma once

#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "core/string/String8.h"
#include "gameplay/Components/UI/UIMenu.h"

// The social page of the front end, opened from the main menu's social
// banner: links to the game's pages on Facebook and Twitter, the Facebook
// friend invitation, and a wallpaper download that shows once friends were
// invited. Every frame its hint texts follow the networks' connected states.
// Its close button or a back action makes it leave, and the main-menu screen
// then returns to its main page.

namespace ZOR
{
class LKF_SocialMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SocialMenu, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Active = 1,
        State_Leaving = 2,
    };

    static constexpr u32 FacebookPageButtonId = 0x84134973u;
    static constexpr u32 FacebookLinkButtonId = 0xF21214F6u;
    static constexpr u32 TwitterLinkButtonId = 0x97B4E6F2u;
    static constexpr u32 TwitterPageButtonId = 0x31DF1073u;
    static constexpr u32 TwitterPageButtonBisId = 0x51C9976Du;
    static constexpr u32 InviteButtonId = 0xF983744Bu;
    static constexpr u32 WallpaperButtonId = 0xDE47ADEEu;
    static constexpr u32 CloseButtonId = LKF_MobilePageAnswer::CloseButtonId;
    static constexpr u32 FacebookHintId = 0x0569707Fu;
    static constexpr u32 FacebookHintBisId = 0x05A0121Du; // "text_hint"
    static constexpr u32 TwitterHintId = 0x83064100u;
    static constexpr u32 TwitterHintBisId = 0x8DF6902Au;
    static constexpr u32 WallpaperLockId = 0xF4C57212u;
    // Localised texts: not connected, the Facebook and Twitter links.
    static constexpr u32 NotConnectedTextId = 2161;
    static constexpr u32 FacebookLinkTextId = 2404;
    static constexpr u32 TwitterLinkTextId = 2405;

    // The maker's mobile-games pages.
    static constexpr const char* FacebookPageAddress = "https://m.facebook.com/VorrinMobile";
    static constexpr const char* TwitterPageAddress = "https://twitter.com/VorrinMobile";
    // The content-delivery host of the wallpapers (an unencrypted web
    // address), a deployment setting.
    static String8 s_wallpaperHost;

    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    // The validated button, or the back action.
    void updateMainSocialPage();
    // The hint texts and the wallpaper button from the networks' states.
    void showConnectText();

    // The wallpaper for the device family (1 phone, 2 tablet), display class
    // (4 the high one) and language; empty for another family.
    static String8 wallpaperAddress(u32 deviceFamily, i32 displayClass, bool french);

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    void openWallpaper() const;

    u32 m_state = State_Inactive;
};

class LKF_SocialMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SocialMenu_Template, UIMenuBasic_Template)

public:
    ActorComponent* createComponent() const override { return LKF_SocialMenu::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return LKF_SocialMenu::GetClassCRCStatic(); }
};
} // namespace ZOR
