#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The page of the front end's main menu. The main-menu screen reads and
// acts on its validated button; the page keeps the social banner shown next
// to it (unless the edition has no social features) and stays unmasked by
// the menus stacked over it, so that it keeps updating under them.

namespace ZOR
{
class LKF_MainMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MainMenu, UIMenuBasic)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 SocialBannerMenuId = 0xE15802C5u;

    LKF_MainMenu() = default;
    ~LKF_MainMenu() override = default;

    void Update(f32 dt) override;
    // Shown: unmaskable, the social banner shown; state 1.
    void onSceneActive() override;
    // Hidden: maskable again, the banner hidden; state 0.
    void onSceneInactive() override;

    // A back action without a validated button is dropped; a validated
    // button is left for the main-menu screen.
    void updateMainMenuPage();

    u32 getState() const { return m_state; }
    UIMenuInterface* getSocialBannerMenu() const { return m_socialBannerMenu; }

private:
    u32 m_state = 0;
    UIMenuInterface* m_socialBannerMenu = nullptr;
};

class LKF_MainMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MainMenu_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_MainMenu)
};
} // namespace ZOR
