#pragma once

#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIMenu.h"

// The artworks page of the front end: two buttons (a pair for the French
// localisation, another for every other language) load the configuration's
// two comic-strip maps in comic-strip mode; the close button or a back
// action makes it leave, and the main-menu screen then returns to its main
// page. A game pad's "menu_back" leaves as well.

namespace ZOR
{
class LKF_ArtWorksMenu : public UIMenuBasic, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ArtWorksMenu, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Main = 1,
        State_Leaving = 2,
    };

    static constexpr u32 FirstMapButtonFrenchId = 0x897871CEu;
    static constexpr u32 SecondMapButtonFrenchId = 0x38312AF9u;
    static constexpr u32 FirstMapButtonId = 0x79E14D97u;
    static constexpr u32 SecondMapButtonId = 0x1B2B5851u;
    static constexpr u32 CloseButtonId = LKF_MobilePageAnswer::CloseButtonId;
    static constexpr u32 MenuBackAction = 0x93ACE78Cu; // "menu_back"

    void Update(f32 dt) override;
    // Shown: listens to the menu actions; the main state and the button
    // pair of the current language. Hidden: inactive, not listening.
    void onSceneActive() override;
    void onSceneInactive() override;
    void onStartDestroy(bool hotReload) override;
    // "menu_back" in the main state leaves.
    void Receive(u32 controller, f32 value, const StringID& action) override;
    // The validated button, or the back action.
    void updateMainOptionPage();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    void loadComicStripMap(bool second);
    void stopListening();

    u32 m_state = State_Inactive;
};

class LKF_ArtWorksMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ArtWorksMenu_Template, UIMenuBasic_Template)

public:
    ActorComponent* createComponent() const override { return LKF_ArtWorksMenu::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return LKF_ArtWorksMenu::GetClassCRCStatic(); }
};
} // namespace ZOR
