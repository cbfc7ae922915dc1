#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The sliding social banner next to the main menu: a Game Center button, a
// catalogue of the maker's other games and a button that opens the social
// page. Its toggle button opens and closes it; closed, its three buttons are
// locked. It opens at once when the player comes back from the social page
// and starts closed otherwise.

namespace ZOR
{
class LKF_TouchSliderComponent;

class LKF_MainMenu_SocialBanner : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MainMenu_SocialBanner, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Active = 1,
    };

    static constexpr u32 ToggleButtonId = 0x034094B9u;
    static constexpr u32 GameCenterButtonId = 0xC28D80C5u;
    static constexpr u32 CatalogButtonId = 0xC2DC8FE5u;
    static constexpr u32 SocialPageButtonId = 0xCB871448u;

    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    // The toggle's animation and the locks of the three buttons.
    void updateButtonsStates();
    // The validated button.
    void updateMainPage();

    u32 getState() const { return m_state; }
    bool isOpen() const { return m_isOpen; }

private:
    LKF_TouchSliderComponent* slider() const;

    u32 m_state = State_Inactive;
    bool m_isOpen = true;
};

class LKF_MainMenu_SocialBanner_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MainMenu_SocialBanner_Template, UIMenuBasic_Template)

public:
    ActorComponent* createComponent() const override { return LKF_MainMenu_SocialBanner::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return LKF_MainMenu_SocialBanner::GetClassCRCStatic(); }
};
} // namespace ZOR
