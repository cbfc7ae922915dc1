#pragma once

#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "gameplay/Components/UI/UIMenu.h"

// The options page of the front end. It edits the game manager's edited copy
// of the options (veteran and subtitles), switches the sound, opens the legal
// and support pages, the help page and the credits of the main-menu screen,
// and leaves on its close button or a back action; the main-menu screen then
// saves the edited copy and returns to its main page.

namespace ZOR
{
class LKF_HelpMenu;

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

    // Buttons, by friendly id.
    static constexpr u32 CreditsButtonId = 0x5D549B72u;    // "ui_credits_button"
    static constexpr u32 LegalButtonId = 0x56C50D41u;      // "ui_legal_button"
    static constexpr u32 SupportButtonId = 0x591E840Eu;    // "ui_support_button"
    static constexpr u32 SupportButtonBisId = 0xCDCCCC07u; // second support button
    static constexpr u32 HelpButtonId = 0x8A7DD2BEu;       // "ui_help_button"
    static constexpr u32 SoundButtonId = 0x8E5429C6u;      // "ui_sound_button"
    static constexpr u32 CloseButtonId = LKF_MobilePageAnswer::CloseButtonId;
    static constexpr u32 HelpMenuId = 0x513F1486u;

    void Update(f32 dt) override;
    // Shown: the on/off buttons show the edited options and the sound; the
    // main state. Hidden: inactive.
    void onBecomeActive() override;
    void onBecomeInactive() override;

    // The validated button of the main state, or the back action.
    void updateMainOptionPage();
    // The help page over this page (state 3); the help page closes it
    // through stopHelpPage.
    void startHelpPage();
    void stopHelpPage();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    LKF_HelpMenu* getHelpPage() const { return m_helpPage; }

private:
    void showOptionButtons();
    // The animation an on/off button shows its state with.
    static const char* onOffAnim(bool on) { return on ? "ON" : "OFF"; }

    u32 m_state = State_Inactive;
    LKF_HelpMenu* m_helpPage = nullptr;
};
} // namespace ZOR
