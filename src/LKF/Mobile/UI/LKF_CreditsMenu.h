#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The credits page: it only records that the player wants to leave (close
// button or back action); the main-menu screen runs the roll itself.

namespace ZOR
{
class LKF_CreditsMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CreditsMenu, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Active = 1,
        State_Leaving = 2,
    };

    static constexpr u32 CloseButtonId = 0xBF5A27DEu;

    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void updateMainCreditsPage();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    u32 m_state = State_Inactive;
};

class LKF_CreditsMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CreditsMenu_Template, UIMenuBasic_Template)

public:
    ActorComponent* createComponent() const override { return LKF_CreditsMenu::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return LKF_CreditsMenu::GetClassCRCStatic(); }
};
} // namespace ZOR
