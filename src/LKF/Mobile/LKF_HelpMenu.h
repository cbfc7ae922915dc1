#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The help page: a menu of help pictures the player swipes through (the
// swiper on the page's own actor), with a page counter and game-pad button
// hints that follow the pad's connection. Opened from the options page
// (its owner) or in game from the pause menu; closing it goes back to the
// one that opened it.

namespace ZOR
{
class LKF_OptionMobilePage;
class LKF_TouchSwiperComponent;

class LKF_HelpMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_HelpMenu, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Active = 1,
        State_Closing = 2,
    };

    static constexpr u32 HelpPagesMenuId = 0xFF7826D0u;
    static constexpr u32 PageNumberTextId = 0x2F497941u; // "pagenumber"
    static constexpr u32 PadHintAId = 0x7C72A26Cu;
    static constexpr u32 PadHintBId = 0x11955496u;
    static constexpr u32 CloseButtonId = 0xBF5A27DEu;

    void Update(f32 dt) override;
    // Shown: listens to pad connections and shows the pictures' menu.
    void onSceneActive() override;
    void onSceneInactive() override;
    void onEvent(Event* event) override;

    // The counter, then the close button or the back action of the
    // pictures' menu.
    void updateMainSocialPage();
    // Closing: back to the owner, or the game manager's in-game close.
    void stopMainSocialPage();

    u32 getState() const { return m_state; }
    LKF_OptionMobilePage* getOwner() const { return m_owner; }
    void setOwner(LKF_OptionMobilePage* owner) { m_owner = owner; }
    UIMenuInterface* getHelpPagesMenu() const { return m_helpPagesMenu; }
    // The page the help was asked to open on.
    u32 getPageIndex() const { return m_pageIndex; }
    void setPageIndex(u32 index) { m_pageIndex = index; }

private:
    void showPadHints();

    u32 m_state = State_Inactive;
    LKF_OptionMobilePage* m_owner = nullptr;
    UIMenuInterface* m_helpPagesMenu = nullptr;
    LKF_TouchSwiperComponent* m_swiper = nullptr;
    u32 m_pageIndex = 0;
};

class LKF_HelpMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_HelpMenu_Template, UIMenuBasic_Template)

public:
    ActorComponent* createComponent() const override { return LKF_HelpMenu::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return LKF_HelpMenu::GetClassCRCStatic(); }
};
} // namespace ZOR
