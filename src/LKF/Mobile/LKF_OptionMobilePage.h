#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The options page of the front end. It edits the game manager's edited copy
// of the options; the main-menu screen saves that copy and returns to its
// main page once the page is leaving.

namespace ZOR
{
class LKF_OptionMobilePage : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_OptionMobilePage, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_MainPage = 1,
        State_CloudPage = 2,
        State_HelpPage = 3,
        State_LanguagePage = 4,
        State_Leaving = 6,
    };

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

private:
    u32 m_state = State_Inactive;
};
} // namespace ZOR
