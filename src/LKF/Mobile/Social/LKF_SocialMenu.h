#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The social page of the front end; the main-menu screen returns to its main
// page once the page is leaving.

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

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    u32 m_state = State_Inactive;
};
} // namespace ZOR
