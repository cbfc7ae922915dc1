#pragma once

#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "gameplay/Components/UI/UIMenu.h"

// The social page of the front end: shown it is active; its close button or
// a back action makes it leave, and the main-menu screen then returns to its
// main page.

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

    static constexpr u32 CloseButtonId = LKF_MobilePageAnswer::CloseButtonId;

    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    // The validated button, or the back action.
    void updateMainSocialPage();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    u32 m_state = State_Inactive;
};
} // namespace ZOR
