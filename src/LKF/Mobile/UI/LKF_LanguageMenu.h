#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The options' language page: the voice language and the text language of
// the edited options, each shown as a localised name and a three-letter
// code and chosen in its own list menu, and the subtitles switch. It only
// edits the game manager's edited copy of the options; the options page
// saves it when it is left.

namespace ZOR
{
class LKF_OptionMobilePage;

class LKF_LanguageMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_LanguageMenu, UIMenuBasic)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Main = 1,
        State_VoicesList = 2,
        State_TextsList = 3,
        State_Closing = 4,
    };

    static constexpr u32 VoiceButtonId = 0xC5FE57A3u;
    static constexpr u32 VoiceNameTextId = 0x8A63E869u;
    static constexpr u32 TextButtonId = 0x04A1009Du;
    static constexpr u32 TextNameTextId = 0x74E67CB7u;
    static constexpr u32 SubtitlesButtonId = 0xCB0E5195u;
    static constexpr u32 CloseButtonId = 0xBF5A27DEu;
    static constexpr u32 VoicesListMenuId = 0x3CB019DFu;
    static constexpr u32 TextsListMenuId = 0x2B2D71CAu;

    // A language offered: its number, code, localised name, list button and
    // whether it has voices.
    struct Language
    {
        u32 number;
        const char* code;
        u32 nameText;
        u32 buttonId;
        bool voices;
    };
    static constexpr u32 LanguageCount = 10;
    static const Language s_languages[LanguageCount];
    // The language of a list button (null for another id); voice lists
    // offer only the languages with voices.
    static const Language* findByButton(u32 buttonId, bool voices);
    static const Language* findByNumber(u32 number, bool voices);

    LKF_LanguageMenu() = default;
    ~LKF_LanguageMenu() override = default;

    void Update(f32 dt) override;
    // Shown: unmaskable, can go back; the main state.
    void onSceneActive() override;
    void onSceneInactive() override;

    void startMainLanguagePage();
    void updatVoiceLanguageText();
    void updatSubtitlesLanguageText();
    void updateMainLanguagePage();
    void updateVoicesPage();
    void updateTextsPage();
    // Shows or hides the page's own items.
    void displayMainElement(bool show);
    void stopVoicesPage();
    void stopTextsPage();

    u32 getState() const { return m_state; }
    void setOwner(LKF_OptionMobilePage* owner) { m_owner = owner; }
    UIMenuInterface* getLanguageListMenu() const { return m_languageListMenu; }

private:
    void openList(u32 state, u32 menuId);
    void closeToOwner();
    // The open list's answer: a language of the list stored as the voice
    // or the text language, the close button or a back action close it.
    void updateList(bool voices);
    void stopList();
    void showLanguage(u32 number, bool voices, u32 nameTextId, u32 buttonId);

    u32 m_state = State_Inactive;
    LKF_OptionMobilePage* m_owner = nullptr;
    UIMenuInterface* m_languageListMenu = nullptr;
};

class LKF_LanguageMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_LanguageMenu_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_LanguageMenu)
};
} // namespace ZOR
