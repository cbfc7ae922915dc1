#pragma once

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "core/file/Path.h"
#include "engine/events/IEventListener.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/ZInputManager.h"

// The front end on touch devices: loads the menu world, prefetches the
// region of the menu camera, waits four seconds, shows the title page,
// checks the signed-in user's save, then runs the main page and the pages
// reached from it (mission map, options, credits, social page, headphones
// notice, art works). A requested map makes it prepare the loading screen,
// fade out and hand over. System messages go through the system-message
// manager; their closing arrives in onCloseTRCMessage.

namespace ZOR
{
class Actor;
class Pickable;
class TRCMessage_Base;
class UIMenuInterface;

class LKF_GS_MainMenu_Mobile : public LKF_GameScreen,
                               public IInputListener,
                               public IEventListener,
                               public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LKF_GS_MainMenu_Mobile, LKF_GameScreen, 0x7E5FA873u)

public:
    enum State : u32
    {
        State_Loading = 0,
        State_Prefetch = 1,
        State_Ready = 2,
        State_PressAnyButton = 3,
        State_WaitDelayBeforePressAnyButton = 4,
        State_EnumeratingSaveGame = 6,
        State_CheckSavegame = 7,
        State_LoadingSavegame = 8,
        State_DisplayCorruptedSaveData = 12,
        State_DisplayDeleteConfirmation = 13,
        State_MainPage = 16,
        State_AskForOverwrite = 17,
        State_WaitingForNewGame = 18,
        State_DeletingSavegame = 19,
        State_MapSelectionPage = 20,
        State_Downloading = 27,
        State_MapSelectionLoading = 28,
        State_Fade = 29,
        State_Deactivated = 30,
        State_ChoseOption = 31,
        State_Credits = 32,
        State_FinalCreditsStart = 33,
        State_FinalCreditsRoll = 34,
        State_FinalCreditsPlaySequence = 35,
        State_FinalCreditsSequence = 36,
        State_FinalCreditsLastRollStart = 37,
        State_FinalCreditsLastRoll = 38,
        State_FinalCreditsEnd = 39,
        State_SocialMenu = 44,
        State_HeadPhonesMenu = 45,
        State_UnsupportedDevice = 46,
        State_ArtWorksMenu = 47,
    };

    enum Flag : u8
    {
        MainMenuFlag_WarningMessagePending = 0x01,
        MainMenuFlag_SavePresent = 0x02,
        MainMenuFlag_SaveTooRecent = 0x04,
        MainMenuFlag_SaveNotOwned = 0x08,
        MainMenuFlag_InputConsumed = 0x10,
        MainMenuFlag_FadeStarted = 0x20,
        MainMenuFlag_NewGameRequested = 0x40,
    };

    // Pages.
    static constexpr u32 LKF_Mobile_GameManager_FistScreen_ID = 0xBBA48925u;
    static constexpr u32 LKF_Mobile_GameManager_MainPage_ID = 0x7AE196B8u;
    static constexpr u32 LKF_Mobile_GameManager_MainPage_Nosocial_ID = 0x73DCF5C3u;
    static constexpr u32 LKF_Mobile_GameManager_Social_ID = 0x6E7CA5BEu;
    static constexpr u32 LKF_Mobile_GameManager_HeadPhones_ID = 0x50D183FFu;
    static constexpr u32 LKF_Mobile_UI_MENU_OPTION_ID = 0x27F320A5u;
    static constexpr u32 LKF_Mobile_UI_MENU_OPTION_ID_TV = 0x751A46B9u;
    static constexpr u32 LKF_Mobile_UI_MENU_ARTWORKMENU_ID = 0xF8CB68EFu;
    static constexpr u32 CreditsMenuId = 0x2E988BAAu; // "menuCredits"
    // Items of the pages.
    static constexpr u32 BackItemId = 0xE507848Cu;
    static constexpr u32 StartButtonId = 0xD5793A47u; // "startbutton"
    static constexpr u32 TitleExtraItemId = 0xE4D0AA5Fu;
    static constexpr u32 PlayItemId = 0xB9237241u;
    static constexpr u32 NewGameItemId = 0x8CC179FCu;
    static constexpr u32 OptionsItemId = 0xB937EA6Eu;
    static constexpr u32 GameCentreItemId = 0xC28D80C5u;
    static constexpr u32 LegalItemIds[3] = {0x591E840Eu, 0xCDCCCC07u, 0xA153226Eu};
    static constexpr u32 ArtWorksItemId = 0xD1E63BB1u;
    static constexpr u32 PlatformTextId = 0xAEA1622Au;
    static constexpr u32 HiddenTextId = 0xE9B47B30u;
    // Pad actions.
    static constexpr u32 MenuBackAction = 0x93ACE78Cu;  // "menu_back"
    static constexpr u32 MenuValidAction = 0x40A15156u; // "menu_valid"
    static constexpr u32 SkipRequestAction = 0x223A293Au;
    // System messages and the validating answer.
    static constexpr i32 Message_Overwrite = 611;
    static constexpr i32 Message_NotOwner = 622;
    static constexpr i32 Message_WarningBoot = 623;
    static constexpr i32 Message_TooRecent = 626;
    static constexpr i32 Message_UnsupportedDevice = 823;
    static constexpr i32 Message_Exit = 980;
    static constexpr i32 Message_LoadFailed = 1001;
    static constexpr i32 Message_ListingFailed = 1002;
    static constexpr i32 Message_EraseConfirm = 1005;
    static constexpr i32 ValidatingAnswer = 3;
    // Start-button texts with and without a pad.
    static constexpr u32 StartTextPad = 489;
    static constexpr u32 StartTextTouch = 2132;
    static constexpr u32 VoiceCommandMissionMap = 4;
    // Device ids of the models the game does not run on.
    static constexpr u32 UnsupportedDeviceIds[2] = {7, 17};
    static constexpr f32 PressAnyButtonDelay = 4.0f;
    // The title page's box grows by this on every side.
    static constexpr f32 TitleTouchMargin = 1000.0f;
    static constexpr f32 HeadPhonesDismissDelay = 1.0f;
    static constexpr f32 HeadPhonesDuration = 5.0f;
    static constexpr u32 PromotionEvery = 5;
    // Half size of the prefetched square around the menu camera.
    static constexpr f32 PrefetchHalfSize = 20.0f;

    // Credits (see the credits operations below).
    static constexpr const char* CreditsActorName = "actorcredits";
    static constexpr const char* FirstRollActorName = "actorcredits1";
    static constexpr const char* LastRollActorName = "actorcredits2";
    static constexpr const char* SkipTipActorName = "skipCreditsTip";
    static constexpr const char* FinalSequenceActorName = "e4s6-seq450pl01";
    static constexpr const char* CreditsGroupName = "startscreen_credits";
    static constexpr const char* PressStartGroupName = "startscreen_pressstart";
    static constexpr const char* CreditsExitGroupName = "startscreen_credits_exit";
    static constexpr u32 SkipTipTextPad = 498;
    static constexpr u32 SkipTipTextTouch = 2328;
    static constexpr u32 FinalCreditsStatEvent = 0x08D3A6A5u;
    // The tip may be asked for after this much roll; a shown tip hides
    // itself after SkipTipShownTime without input.
    static constexpr f32 SkipTipDelay = 7.0f;
    static constexpr f32 SkipTipShownTime = 2.0f;

    // The first activation since the program started stops the game's
    // leftover interfaces and counts the launches for the headphones notice.
    static bool isFirstActivation() { return s_firstActivation; }
    static void setFirstActivation(bool first) { s_firstActivation = first; }

    LKF_GS_MainMenu_Mobile();
    ~LKF_GS_MainMenu_Mobile() override;

    // GameScreen
    void update(f32 dt) override;
    void activate() override;
    void deactivate() override;
    bool canDisplayTRCMessages() const override { return true; }
    bool allowPause() const override { return false; }
    bool onUserSignedInOut(u32 user, bool signedIn, bool third) override;
    bool isActive() const override { return m_state > State_Ready; }

    // LKF_GameScreen
    void prepare() override;
    void startPrefetch() override;
    void startReady() override;

    void onEvent(Event* event) override;
    void Receive(u32 controller, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;

    // The system-message manager's listener (user value: the screen).
    static void onCloseTRCMessage(const StringID& button, TRCMessage_Base* message, void* screen);

    // Pages and states.
    void setCurrentMenu(const StringID& id);
    void startLoading();
    void startActive();
    void startWaitDelaiBeforePressAnyButton();
    void stopWaitDelaiBeforePressAnyButton();
    void startPressAnyButton();
    void onAnyButtonPressed(u32 controller);
    void backToPressAnyButton();
    void startEnumeratingSaveGame();
    void startLoadingSavegame();
    void startMainPage(bool fromSocial);
    // The main page was last started on the return from the social page.
    bool isMainPageFromSocial() const { return m_mainPageFromSocial; }
    void updateMainPage(f32 dt);
    // What the validated item of the main page does, by friendly id.
    void onMainPageItem(u32 friendlyId);
    void startAskForOverwrite();
    void startWaitingForNewGame();
    void startChoseOption();
    void startSocialMenu();
    bool checkMapLoad();
    void startFade();

    // Credits: the roll of the options page, and the final credits.
    void startCredits();
    void startFinalCredits();
    void stopFinalCredits();
    void displaySkipCredits(bool show);
    void resetSkipCineCredits();
    // Shows and plays (or hides and stops) a group actor.
    static void GRP_Pause(Pickable* group, bool pause);

    u32 getState() const { return m_state; }
    u8 getFlags() const { return m_flags; }
    bool hasFlag(u8 flag) const { return (m_flags & flag) != 0; }
    f32 getTimer() const { return m_timer; }
    UIMenuInterface* getCurrentMenu() const { return m_currentMenu; }
    LKF_GameScreen* getNextScreen() const { return m_nextScreen; }
    const Path& getRequestedMapPath() const { return m_requestedMapPath; }
    bool isSkipCreditsShown() const { return m_skipCreditsShown; }
    bool isHeadPhonesDismissable() const { return m_headPhonesDismissable; }
    u32 getMainPageStarts() const { return m_mainPageStarts; }
    // A save is present in slot 0 (the cloud-save page replaced it).
    void setSavePresent(bool present) { setFlag(MainMenuFlag_SavePresent, present); }
    // The progression was reset to a new game from the options.
    void requestNewGame() { setFlag(MainMenuFlag_NewGameRequested, true); }
    // The mission map starts the new game this menu asked for: answers
    // whether it was asked, and clears the request.
    bool takeNewGameRequest()
    {
        const bool requested = hasFlag(MainMenuFlag_NewGameRequested);
        setFlag(MainMenuFlag_NewGameRequested, false);
        return requested;
    }

protected:
    void setFlag(u8 flag, bool on)
    {
        m_flags = on ? static_cast<u8>(m_flags | flag) : static_cast<u8>(m_flags & ~flag);
    }
    void clearSaveFlags()
    {
        setFlag(MainMenuFlag_SavePresent | MainMenuFlag_SaveTooRecent | MainMenuFlag_SaveNotOwned, false);
    }
    void hideMenu() { setCurrentMenu(StringID::Invalid); }
    void onCloseMessage(i32 context, i32 answer);
    // The title page's press and the title-page hand-over that follows it.
    void leavePressAnyButton(u32 controller);
    void updateLoading();
    void updatePressAnyButton();
    void updateEnumeratingSaveGame();
    void updateCheckSavegame();
    void checkSaveDeviceChanged();
    void updateWaitingForNewGame();
    // ClearManagers, episode 1, the new-game map; without a request the
    // listing starts again.
    void startNewGameMap();
    void updateDownloading();
    void updateFade();
    void updateMapSelectionPage();
    void updateChoseOption();
    void updateSocialMenu();
    void updateArtWorksMenu();
    void updateHeadPhonesMenu(f32 dt);
    void startArtWorksMenu();
    void startHeadPhonesMenu();
    void showNotOwnerOrTooRecent(i32 context, u8 flag);
    // The mission map's back closes it only while the encyclopaedia is
    // closed and idle and no character diary is open.
    static bool missionMapMayClose();
    // Voice command 4 follows whether the menu is shown.
    void followVoiceCommand(const StringID& menuId);

    void updateFinalCredits(f32 dt);
    void onCreditsDone();
    void onCreditsInput(const StringID& action);
    void onCreditsTouch(const Vec2d& position);
    bool creditsRunning() const { return m_state >= State_Credits && m_state <= State_FinalCreditsLastRoll; }
    // Back from the options-page credits to the options page.
    void leaveCredits();
    void showSkipTip();
    // The menu world's or the current menu world's actor of that name.
    Pickable* findInMenuWorld(const char* name) const;
    Pickable* findInCreditsWorld(const char* name) const;
    // Runs (or stops) and restarts the roll of that name.
    void resetRoll(const char* name, bool run);
    void showCreditsMenu();
    void setSkipTipText();

    u32 m_state = State_Loading;
    UIMenuInterface* m_currentMenu = nullptr;
    u8 m_flags = 0;
    f32 m_timer = 0.0f;
    LKF_GameScreen* m_nextScreen = nullptr;
    Path m_requestedMapPath;
    bool m_skipCreditsShown = false;
    bool m_mainPageFromSocial = false;
    bool m_headPhonesDismissable = true;
    bool m_selectionMapVoiceCommand = false;
    u32 m_mainPageStarts = 0;

private:
    bool m_listenerAdded = false;
    bool m_inputListenerAdded = false;
    bool m_touchListenerAdded = false;
    static bool s_firstActivation;
};
} // namespace ZOR
