#pragma once

#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIMenu.h"

// The options page of the front end. It edits the game manager's edited copy
// of the options (veteran and subtitles), switches the sound, opens the legal
// and support pages and the credits of the main-menu screen, and opens its
// sub-pages (cloud save, help, language) over itself; it leaves on its close
// button, a back action or the pad's "menu_back", after which the main-menu
// screen saves the edited copy and returns to its main page.
//
// A sub-page masks this page while it is shown, which deactivates its scene;
// when the sub-page is hidden the page is shown again and its scene
// activation puts it back in its main state.

namespace ZOR
{
class LKF_HelpMenu;
class LKF_iCloudOptionPage;
class LKF_LanguageMenu;
class LKF_ConnexionSocialMenu;

class LKF_OptionMobilePage : public UIMenuBasic, public IInputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_OptionMobilePage, UIMenuBasic)
    ZOR_DECLARE_SERIALIZE()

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
    static constexpr u32 LanguageButtonId = 0xB6E95425u;
    static constexpr u32 CloudButtonId = 0xB846B977u;
    static constexpr u32 SocialConnectionButtonId = 0x78A944DEu;
    static constexpr u32 FacebookButtonId = 0x9A880E1Du; // "UI_SOCIALCONNEXION_CONNECTFB"
    static constexpr u32 CloseButtonId = LKF_MobilePageAnswer::CloseButtonId;
    // Sub-page menus.
    static constexpr u32 CloudMenuId = 0x98473260u; // "icloud_main"
    static constexpr u32 HelpMenuId = 0x513F1486u;
    static constexpr u32 LanguageMenuId = 0x8F1CE4A7u;
    static constexpr u32 SocialConnectionMenuId = 0xAA41C788u;
    static constexpr u32 MenuBackAction = 0x93ACE78Cu; // "menu_back"

    LKF_OptionMobilePage() = default;
    ~LKF_OptionMobilePage() override;

    void Update(f32 dt) override;
    // Shown: listens to the pad's menu actions, takes touches, dims the
    // background; the on/off buttons show the edited options and the sound;
    // the main state.
    void onSceneActive() override;
    // Hidden: inactive, no longer listening.
    void onSceneInactive() override;
    // "menu_back" leaves the main state or closes the open sub-page.
    void Receive(u32 controller, f32 value, const StringID& action) override;

    // The validated button of the main state, or the back action.
    void updateMainOptionPage();
    // A sub-page over this page (states 2, 3 and 4); each closes through its
    // stop operation, which shows this page again.
    void startiCloudOptionPage();
    void startHelpPage();
    void startLanguagePage();
    void stopiCloudOptionPage();
    void stopHelpPage();
    void stopLanguagePage();
    // The social connection page opens over this page, which stays in its
    // main state meanwhile.
    void startConnecxionSocialPage();
    void stopConnecxionSocialPage();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    LKF_iCloudOptionPage* getCloudPage() const { return m_cloudPage; }
    LKF_HelpMenu* getHelpPage() const { return m_helpPage; }
    LKF_LanguageMenu* getLanguagePage() const { return m_languagePage; }
    LKF_ConnexionSocialMenu* getConnexionSocialPage() const { return m_connexionPage; }

private:
    void handleMainButton(u32 id);
    void showOptionButtons();
    void listenToInput(bool listen);
    // Hides a sub-page and shows this page again.
    void hideSubPage(UIMenuBasic* page);
    // The sub-page of that menu, driven by the main player's controller.
    template <typename Page>
    Page* showSubPage(u32 menuId);
    // The animation an on/off button shows its state with.
    static const char* onOffAnim(bool on) { return on ? "ON" : "OFF"; }

    u32 m_state = State_Inactive;
    LKF_iCloudOptionPage* m_cloudPage = nullptr;
    LKF_HelpMenu* m_helpPage = nullptr;
    LKF_LanguageMenu* m_languagePage = nullptr;
    LKF_ConnexionSocialMenu* m_connexionPage = nullptr;
    bool m_listening = false;
};

class LKF_OptionMobilePage_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_OptionMobilePage_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_OptionMobilePage)
};
} // namespace ZOR
