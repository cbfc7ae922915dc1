#pragma once

#include "LKF/Basic/GameSequences/LKF_GameSequence_Page.h"
#include "LKF/Basic/GameSequences/LKF_GameSequence_RestoreDeath.h"
#include "LKF/Basic/GameSequences/LKF_GameSequence_SimpleTeleport.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_InputListener.h"
#include "LKF/Basic/LKF_MainChar.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/Managers/GameManager.h"

// The game's own game manager, the one instance of the engine's manager. It
// adds the game's configuration, the episodes and maps, the game screens it
// owns and switches, the save game, screen fades, game sequences and pause,
// the HUD's touch and pad input, rumble, shake and the comic-strip mode, and
// the in-game menus.

namespace ZOR
{
class Actor;
class Adapter_Savegame;
class LKF_GameScreen;
class Color;
class LKF_GameSequenceBase;
class QD2_UIFadeScreenComponent;
class LKF_PersistentGameData_Level;
class LKF_PersistentGameData_Universe;
class MenuOptionSave;
class TRCMessage_Base;
class LKF_EventBDDisplayInputIcons;
class LKF_GSInitializationParameters;
class UIMenuInterface;
class UIMenuBasic;
class UIItem;
class LKF_Tavish;
class DOGController;
class Vec3d;
class UIItemInterface;

class LKF_GameManager : public GameManager, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameManager, GameManager)
    ZOR_DECLARE_SERIALIZE()

public:
    // What the manager keeps of one episode.
    struct EpisodeData
    {
        ObjectRef m_episodeWorld;
        u8 m_menuSlot = 255;
        StringID m_menuId;
        bool m_locked = false;
    };
    using EpisodeMap = map<EpisodeID, EpisodeData>;

    // One record of the two-finger history: the mean positions of the two
    // groups of fingers, the frame's logic step and the record's number.
    struct TwoFingerRecord
    {
        f32 m_firstX = -1.0f;
        f32 m_firstY = -1.0f;
        f32 m_otherX = -1.0f;
        f32 m_otherY = -1.0f;
        f32 m_step = -1.0f;
        i32 m_number = -1;
    };

    using GameScreenList = vector<LKF_GameScreen*, MemoryId::mId_Vector>;

    static constexpr u32 TwoFingerHistorySize = 60;
    static constexpr u32 MaxPlayingSequences = 10;
    static constexpr u32 MapThumbnailCount = 7;
    static constexpr u32 NoMapIndex = 0xFFFFFFFFu;
    // The speech command that backs out of the option and pause menus.
    static constexpr u32 SpeechBackCommand = 4;
    // Menu ids and screen class ids.
    static constexpr u32 HudMenuId = 0x1BFE01DBu;
    static constexpr u32 ComicStripMenuId = 0x6045B9CAu;
    static constexpr u32 PauseMenuId = 0x805A1385u;
    // The comic-strip menu's hint text and its texts with and without a pad.
    static constexpr u32 ComicStripHintId = 0xBF5A27DEu;
    static constexpr u32 ComicStripHintPadLocId = 2518;
    static constexpr u32 ComicStripHintTouchLocId = 2519;
    // Display flag of the pause menu while its overlay slides.
    static constexpr i32 SlidingDisplayFlag = 0x100;
    static constexpr u32 GS_InitClassId = 0xD41D9F19u;
    static constexpr u32 GS_MainMenuClassId = 0x7E5FA873u;
    static constexpr u32 GS_LoadingClassId = 0xED694019u;
    static constexpr u32 GS_GameplayClassId = 0x123FB11Fu;
    // The level whose map needs the graphics adapter's mask buffer.
    static constexpr u32 MaskBufferLevelId = 0x4FB68885u;
    // Global statistics event of a completed level.
    static constexpr u32 LevelCompletedStatEvent = 0xBAEE2457u;
    // The main menu's map: loading it keeps the last gameplay map.
    static constexpr const char* MainMenuMapFile = "mainmenu_mobile.isc";

    // Replaces GameManager::s_instance by a new game manager, memory
    // category 18 (null when it cannot be made).
    static void create();

    LKF_GameManager();
    ~LKF_GameManager() override;

    // The game manager when it is the game's own, else null.
    static LKF_GameManager* getInstance() { return s_lkfInstance; }

    // Lifecycle and frame update
    // The game's events, then the engine manager's for every event but
    // EventLoadMap.
    void onEvent(Event* event) override;
    // Start-up, shut-down and the frame, in the orders of the game.
    void init() override;
    void destroyInternal() override;
    void postLoadInit() override;
    void update(f32 dt) override;
    // Appends the screens made last frame, deletes the ones marked for
    // deletion and updates the others, in list order.
    void updateGameScreen(f32 dt) override;
    void mute(bool muted) override;
    f32 getCameraZoom() const override { return m_cameraZoom; }

    // Screens made by the game-screen factory and appended to the screens
    // of the next frame; null (logged) when the factory cannot make one.
    LKF_GameScreen* createMainMenuScreen();
    LKF_GameScreen* createLoadingScreen(const Path& mapPath, bool flag);
    LKF_GameScreen* createLoadingGameScreen();
    LKF_GameScreen* addGameScreen(const Path& path);
    const GameScreenList& getGameScreens() const { return m_gameScreens; }
    const GameScreenList& getNewGameScreens() const { return m_newGameScreens; }
    // The current game screen as the game's screen (null without one).
    LKF_GameScreen* currentGameScreen() const;
    // Set by the boot screen: the intro movie shows subtitles.
    bool getIntroSubtitles() const { return m_introSubtitles; }
    void setIntroSubtitles(bool on) { m_introSubtitles = on; }

    // Whether the veteran option is set in the persistent game data; false
    // while there is no game data.
    static bool GetOptionVeteran();

    // Whether the page sequence runs; whether a running sequence holds the
    // player.
    bool isPlayingPageSequence() const;
    bool isPlayerInSequence(ObjectRef player) const;

    // Camera zoom, moved towards its target once the delay ran out.
    // Whether the characters' diaries may open while the player is locked
    // (a game-and-watch sequence that moves on its own allows it).
    void setDiariesOpenWhileLocked(bool allowed) { m_diariesOpenWhileLocked = allowed; }
    bool getDiariesOpenWhileLocked() const { return m_diariesOpenWhileLocked; }
    void setCameraZoom(f32 zoom) { m_cameraZoom = zoom; }
    void setCameraZoomTarget(f32 target) { m_cameraZoomTarget = target; }
    void setCameraZoomDelay(f32 delay) { m_cameraZoomDelay = delay; }
    f32 getCameraZoomTarget() const { return m_cameraZoomTarget; }

    bool isHudEnabled() const { return m_hudEnabled; }
    void setHudEnabled(bool enabled) { m_hudEnabled = enabled; }
    bool isTouchConsumed() const { return m_touchConsumed; }
    // The gameplay HUD menu (null before it is loaded).
    UIMenuInterface* getHudMenu() const { return m_hudMenu; }
    bool isBackToMainMenuRequested() const { return m_backToMainMenuRequested; }
    void setBackToMainMenuRequested(bool requested) { m_backToMainMenuRequested = requested; }
    // Raised by a screen on its way to the main menu for the credits or the
    // art works; the main menu opens them when it starts.
    bool isCreditsRequested() const { return m_creditsRequested; }
    void setCreditsRequested(bool requested) { m_creditsRequested = requested; }
    bool isArtworksRequested() const { return m_artworksRequested; }
    void setArtworksRequested(bool requested) { m_artworksRequested = requested; }

    // Configuration
    // Requests the configuration at the path from the template database and
    // keeps it; the engine manager's own loading is not used.
    const GameManagerConfig_Template* loadConfig(const Path& path) override;
    const LKF_GameManagerConfig_Template* getGameConfig() const { return m_config; }

    // Maps and episodes
    u32 getMapCount() const;
    // The first map of that path: its index (NoMapIndex when none), its
    // menu index (likewise), its record (null when none).
    u32 getMapIndex(const Path& path) const;
    u32 getMapMenuIndex(const Path& path) const;
    const MapConfig* getMapConfig(const Path& path) const;
    const MapConfig* getMapConfigFromPath(const Path& path) const;
    // The fade colours of that map (through GameManager::s_instance).
    static const FadeConfig* getFadeConfigFromPath(const Path& path);
    Path getMapPathFromTag(const StringID& tag) const override;
    StringID getMapTagFromPath(const Path& path) const override;
    void setCurrentEpisodeFromMapPath(const Path& path);
    void updateMapLockState();
    bool isThereAnUnlockedMap(EpisodeID episode) const;
    bool areAllLevelsCompleted(EpisodeID episode) const;
    Path getLastMapUnlockedByEpisode(EpisodeID episode) const;
    bool UI_IsLockedMap(const Path& path) const;
    bool getIsLevelVisited(const Path& path) const;
    static bool getIsLevelVisited(const LKF_PersistentGameData_Universe* universe, const Path& path);
    bool getIsLevelCompleted(const Path& path) const;
    u32 getNbLevelsCompleted() const;
    u32 getNbLevelsVisited() const;
    u32 getNbLevelsVisited(const LKF_PersistentGameData_Universe* universe) const;
    // Books the previous level's completion and the new level's visit,
    // saves and raises the map-load request.
    bool loadMap(const Path& path) override;
    void mapClosed(bool unused);
    void unloadGameResources() override;

    const EpisodeMap& getEpisodes() const { return m_episodes; }
    EpisodeID getCurrentEpisode() const { return m_currentEpisode; }
    void setCurrentEpisode(EpisodeID episode) { m_currentEpisode = episode; }
    // A new game starts: the encyclopaedia is cleared.
    void ClearManagers();
    const MapConfig* getCurrentMapConfig() const { return m_currentMapConfig; }
    const Path& getCurrentMapPath() const { return m_currentMapPath; }
    // The level id of a map path (the invalid id for none).
    static StringID levelIdOf(const Path& path);
    // The universe's record of the level, without making one; null when
    // there is none.
    static const LKF_PersistentGameData_Level* findLevel(const LKF_PersistentGameData_Universe* universe,
                                                         const StringID& levelId);
    // The current map runs as the arcade sequence.
    bool isArcadeSequence() const { return m_arcadeSequence; }
    void setArcadeSequence(bool arcade) { m_arcadeSequence = arcade; }
    const Path& getPreviousMapPath() const { return m_previousMapPath; }
    bool getKeepCheckpointData() const { return m_keepCheckpointData; }
    void setKeepCheckpointData(bool keep) { m_keepCheckpointData = keep; }
    u32 getSelectedMissionIndex() const { return m_selectedMissionIndex; }
    void setSelectedMissionIndex(u32 index) { m_selectedMissionIndex = index; }
    const vector<StringID, MemoryId::mId_Vector>& getMapThumbnailIds() const { return m_mapThumbnailIds; }

    // Save game
    // Tags passed with every save: a progress save, a save after a level's
    // completion or an options change, an erase.
    static constexpr u32 SaveTag_Progress = 0x80000000u;
    static constexpr u32 SaveTag_Completion = 0x80000001u;
    static constexpr u32 SaveTag_Erase = 0xFFFFFFFFu;
    // The largest content announced to the savegame adapter.
    static constexpr u32 SavegameMaxSize = 0x40000u;
    // Localisation id of the displayed save name.
    static constexpr u32 SaveDisplayedNameTextId = 1211u;
    // Localisation id of the text that the save-failed message shows when an
    // erase could not be written.
    static constexpr u32 SaveNotErasedTextId = 4022u;

    // "Larkfall", and its slot's file name "Larkfall_<slot>".
    void getFileGameNameWithoutSlot(String8& name) const override;
    void getFileGameName(String8& name, u32 slot) const override;
    // The localised text 1211 (the same for every slot; the flag changes
    // nothing).
    void getSaveDisplayedGameName(String8& name, bool empty) const override;
    u32 getSavegameMaxSize() const override { return SavegameMaxSize; }
    // Announces the size, versions and names to the savegame adapter.
    void onSaveGameInit() override;
    // The save code: the persistent data's version word (30).
    u32 computeSaveCodeCRC() const;
    // Writes the persistent universe to the slot. Refused (false, nothing
    // written) when the save system cannot be used, without a main player
    // controller, while saving is not allowed, while the slot holds a save
    // the player has not agreed to replace (tag SaveTag_Completion), or when
    // the content exceeds the announced size. True when the adapter answers
    // 0 or 10.
    bool saveGameState(u32 tag, u32 slot) override;
    // Reads the adapter's loaded save into a fresh universe; true, and
    // saving allowed, when it reads whole and its CRC over the bytes read
    // matches. Otherwise the game state is reset and false.
    [[nodiscard]] bool loadGameState() override;
    // Fresh universe, level records and statistics.
    void clearGameState() override;
    // Writes an empty save (no content) under the slot's name; true when the
    // adapter answers 0. An erase the adapter could not write is told to the
    // player (the save-failed message, with the text SaveNotErasedTextId):
    // the save he chose to erase is still there.
    bool deleteSaveGame(u32 slot) override;
    bool isSaveAllowed() const { return m_saveAllowed; }
    void setSaveAllowed(bool allowed) { m_saveAllowed = allowed; }
    // Set by the main menu while slot 0 holds another user's or a newer
    // version's save, cleared once the player agrees to replace it or starts
    // a new game: options and completion saves leave such a save alone.
    void setForeignSaveMark(bool marked) { m_foreignSaveMark = marked; }
    bool hasForeignSaveMark() const { return m_foreignSaveMark; }
    // When the edited options differ from the saved ones (m_saved aside):
    // marks them saved, makes them the universe's, applies the subtitles
    // and saves (SaveTag_Completion, slot 0). False when equal or not saved.
    bool saveOptionsIfChanged(MenuOptionSave& edited);

    // Fades, sequences and pause
    // Fades: one actor per fade id; the first registered keeps the id
    // (false for a later one).
    bool registerFade(const StringID& fadeId, const ActorRef& actor);
    // Forgets the id only when that actor holds it.
    void unregisterFade(const StringID& fadeId, const ActorRef& actor);
    // Opaque black; the colour goes to the fade actor's animation even when
    // the fade does not restart (a fade restarts once its previous phase is
    // finished, or when forced).
    void startFadeIn(const StringID& fadeId, bool force) override;
    void startFadeOut(const StringID& fadeId, bool force) override;
    void startFadeIn(const StringID& fadeId, bool force, const Color& colour);
    void startFadeOut(const StringID& fadeId, bool force, const Color& colour);
    // Neutral answers (progress 1, not valid, duration 0, finished) for an id
    // that names no live fade; the queries never add an id.
    f32 getFadeOutProgress(const StringID& fadeId) const override;
    bool isFadeValid(const StringID& fadeId) const override;
    f32 getFadeDuration(const StringID& fadeId) const override;
    bool isFadeInFinished(const StringID& fadeId) const override;
    bool isFadeOutFinished(const StringID& fadeId) const override;
    bool areFadeFinished() const override;
    bool areFadeInProgress() const override;
    bool areFadeOutInProgress() const override;
    const map<StringID, ActorRef>& getFades() const { return m_fades; }

    // Sequences (at most MaxPlayingSequences run, in start order).
    // Starts it; a running one restarts in place; with the list full the
    // oldest is stopped and the last takes its place. Its index.
    u32 playSequence(LKF_GameSequenceBase* sequence);
    // Runs the playing sequences (every update); the pause-sensitive ones
    // wait while paused; finished ones leave the list.
    void updateSequences(f32 dt);
    // Stops every playing sequence with that aborted flag and empties the
    // list.
    void stopAllSequences(bool aborted);
    u32 getPlayingSequenceCount() const { return m_playingSequenceCount; }
    LKF_GameSequenceBase* getPlayingSequence(u32 index) const { return m_playingSequences[index]; }
    bool isSequencePlaying(const LKF_GameSequenceBase* sequence) const;
    bool isSequenceCanPause() const;
    bool isSequenceAllowPause() const;
    bool isSequenceAllowTRCMsg() const;

    // Pause by levels (see GameManager): the game's manager also stops the
    // main pad's rumble, keeps whether the diary was open, sends the audio
    // only from level 2 and never while a map load is pending.
    bool canPause() const override;
    bool pause(GamePauseLevel level, bool showMenu, u32 owner) override;
    bool resume(GamePauseLevel level, bool hideMenu, u32 owner) override;
    bool pausesAudioAtLevel(u32 level) const override;
    bool getDiaryWasOpen() const { return m_diaryWasOpen; }
    // The subtitles manager's permission callback: not while paused nor
    // while the system-message manager shows an error.
    static bool allowSubtitles();

    // Cinematic skip.
    void SkipCine_SetAvailable(bool available) override;
    void SkipCine_SetReady(bool ready) override;
    bool SkipCine_IsOrdered() const override;
    // A touch or the skip action: the skip prompt for 2 s (the loading icon
    // until the cinematic is ready for it).
    void SkipCine_Trigger();
    void SkipCine_Reset();
    void ReportCinePlaying(ActorRef cinematic, bool playing) override;
    bool isCinePlaying() const { return m_playingCinematic.isValid(); }
    bool isSkipCineAvailable() const { return m_skipCineAvailable; }
    f32 getSkipCineTimer() const { return m_skipCineTimer; }
    void enableLoadingIcon();
    void disableLoadingIcon();

    // Input, rumble, shake, comic strip
    // The frame's touch list (ignored while a social share runs): the
    // two-finger history, then whether a touch hit the HUD.
    void Receive(const TouchDataList& touches) override;
    // A pad or keyboard action: pause, skip, back and the comic strip's
    // exit; in the options state it goes to the option menu. Ignored while
    // a system message shows.
    void Receive(u32 controller, f32 value, const StringID& action) override;
    void UpdateDoubleTouch(f32 dt);
    // Whether a touch of the list was taken by the HUD (or the comic strip).
    bool onClicked(const TouchDataList& touches);
    // A ≤ x ≤ B horizontally and B ≤ y ≤ A vertically, bounds included.
    static bool TouchIsInRectangle(const Vec2d& point, const Vec2d& cornerA, const Vec2d& cornerB);
    const TwoFingerRecord& getTwoFingerRecord(u32 index) const { return m_twoFingerHistory[index]; }
    i32 getTwoFingerCount() const { return m_twoFingerCount; }
    f32 getComicStripTapTimer() const { return m_bdTapTimer; }
    using GameManager::UI_UpdateSelectionMap;
    bool UI_UpdateSelectionMap(f32 dt);
    void changeScreenshotFacebookState(bool inMenu, bool allowed);
    // The pause menu's share item: a valid screenshot texture is handed to
    // the system adapter and invalidated, so each screenshot goes once.
    static constexpr u32 PauseShareItemId = 0xD7402E84u;
    void shareScreenshot();
    void UI_DisplayYButtons();
    // The pattern (or the pattern of the rumble kind 1 to 14) on the main
    // controller's pad; nothing without one.
    void padRumble(const StringID& pattern);
    void padRumble(u32 kind);
    // The shake of the kind 1 to 5 on camera manager 1.
    void camShake(u32 kind);
    void openVevodariduURL() const;
    void openiRateForumURL() const;
    void openSupportURL() const;
    void openLegalURL() const;
    void setIsInBDMode(bool inBDMode);
    bool isInBDMode() const { return m_isInBDMode; }
    void enterBD();
    // Leaves the comic strip (telling the listeners when notify is set) and,
    // still in the mode, asks the current screen for the art-works menu.
    void exitBD(bool notify);
    // Shows or hides the comic strip's exit hint (its text by pad).
    void setComicStripHintShown(bool shown);

    // Option and help menus
    // States of the in-game menus.
    enum MenuState : u32
    {
        MenuState_PauseOpen = 0,
        MenuState_MapOpen = 1,
        MenuState_Closing = 2,
        MenuState_Closed = 3,
        MenuState_Loading = 5,
        MenuState_Options = 6,
        MenuState_Help = 7,
    };
    u32 getMenuState() const { return m_menuState; }
    // The universe's options at start: never saved, they take the display
    // of subtitles and veteran off; then the subtitles setting follows them.
    void loadOptions();
    // The edited options: a copy of the universe's (nothing without one).
    void initEditedOptions();
    void deleteEditedOptions();
    const MenuOptionSave* getEditedOptions() const { return m_editedOptions; }
    MenuOptionSave* getEditedOptions() { return m_editedOptions; }
    // When the edited options differ from the universe's (m_saved aside):
    // they become the universe's, marked saved, and are saved (tag
    // 0x80000001, slot 0); the save's answer. False, nothing written, when
    // they are equal.
    bool saveOptions();
    // Toggles the veteran (re-locking the pause menu's clue item) or the
    // subtitles option of the edited copy; the items of the console option
    // menu and of the touch options page both count.
    void toggleEditedOption(u32 itemId);
    static constexpr u32 MobileVeteranItemId = 0xBE405F79u;
    static constexpr u32 MobileSubtitlesItemId = 0xCB0E5195u;
    // The game's sound is cut while muted.
    bool isMuted() const { return m_muted; }
    // Inverts the mute flag and applies it; the new value.
    bool toggleMute()
    {
        m_muted = !m_muted;
        mute(m_muted);
        return m_muted;
    }
    void initOptionMenu(UIMenuBasic* menu);
    void updateOptions_Item(bool on, UIMenuBasic* menu, UIItem* item, bool selectIfNone);
    // An option item's text: "on" and "off" words, the current one at full
    // alpha, white when selected and light grey otherwise.
    static String8 optionItemText(bool on, bool selected);
    void UI_StartOptionMenu();
    void UI_UpdateOptionMenu();
    void UI_UpdateOptionMenu_Consoles(UIMenuBasic* menu, bool& closed);
    void UI_ReceiveOptionMenu(u32 controller, f32 value, const StringID& action);
    void UI_StopOptionMenu();
    void UI_StartHelpMenu();
    void UI_StopHelpMenu();
    void StartCloseAnexes();

    // Main menu
    // Raised at the first launch and every tenth one; the main menu shows
    // the headphones notice once for it.
    bool isHeadPhonesNotice() const { return m_headPhonesNotice; }
    void setHeadPhonesNotice(bool notice) { m_headPhonesNotice = notice; }
    u32 getHeadPhonesCounter() const { return m_headPhonesCounter; }
    void setHeadPhonesCounter(u32 counter) { m_headPhonesCounter = counter; }

protected:
    // A screen of the class made by the game-screen factory with the
    // parameters (owned, deleted when no screen is made) and appended to
    // the screens of the next frame; null, logged, when none is made.
    LKF_GameScreen* createGameScreen(u32 classId, LKF_GSInitializationParameters* parameters);
    // Looks up the menu world's loading icon and hides it at once.
    void findLoadingIcon();
    // The entry of episode 0, then the configured episodes.
    void buildEpisodes();
    // Deletes a screen, clearing the current screen when it is that one.
    void deleteScreen(LKF_GameScreen* screen);
    // Deletes every screen, those of the next frame too.
    void deleteAllScreens();
    // The persistent universe of the game data manager, or null.
    static const LKF_PersistentGameData_Universe* universe();
    // Books a finished level: statistics, completed in the universe and the
    // level state, checkpoint data dropped, level state committed.
    void completeLevel(const StringID& levelId);
    // The event answers that take more than a few lines.
    void onActivateGamePad();
    void onDisplayComicStripIcons(const LKF_EventBDDisplayInputIcons& event);
    void onCreditsStart();
    void onLoadMapEvent(const Path& path);
    // Tells the analytics that a play session starts or stops.
    void broadcastPlayerSession(bool start);

    UIMenuInterface* m_pauseMenu = nullptr;
    bool m_pauseMenuShown = false;
    UIMenuInterface* m_hudMenu = nullptr;
    UIMenuInterface* m_comicStripMenu = nullptr;
    TRCMessage_Base* m_quitConfirmMessage = nullptr;
    bool m_bdExitHintShown = false;
    f32 m_bdTapTimer = -1.0f;
    f32 m_bdExitHintTimer = -1.0f;
    f64 m_bdLastPressTime = 0.0;
    f32 m_bdLastPressPos[2] = {0.0f, 0.0f};
    bool m_diaryWasOpen = false;
    UIMenuInterface* m_optionMenu = nullptr;
    UIMenuInterface* m_helpMenu = nullptr;
    MenuOptionSave* m_editedOptions = nullptr; // owned
    UIMenuInterface* m_mapSideMenu = nullptr;
    UIMenuInterface* m_sliderMenu = nullptr;
    bool m_hudEnabled = false;
    bool m_touchConsumed = false;
    Path m_selectedMap;
    const MapConfig* m_currentMapConfig = nullptr;
    Path m_currentMapPath;
    bool m_arcadeSequence = false;
    Path m_previousMapPath;
    bool m_keepCheckpointData = false;
    u32 m_menuState = 3;
    bool m_startEventSent = false;
    bool m_pauseMenuDisplayed = false;
    u32 m_selectedMissionIndex = 0;
    TouchDataList m_touches;
    TwoFingerRecord m_twoFingerHistory[TwoFingerHistorySize];
    i32 m_twoFingerCount = -1;
    bool m_twoFingerReset = false;
    bool m_touchesReceived = false;
    bool m_isInBDMode = false;
    // The game's configuration (the template database owns it); the same
    // object as the engine manager's.
    const LKF_GameManagerConfig_Template* m_config = nullptr;
    u32 m_pauseMenuKind = 0;
    e_LKF_MainChar m_currentCharacter = MainChar_Default;
    bool m_characterSwitchPending = false;
    ActorRef m_itemToForce;
    f32 m_cameraZoom = 1.0f;
    bool m_diariesOpenWhileLocked = false;
    f32 m_cameraZoomTarget = 1.0f;
    f32 m_cameraZoomDelay = 0.0f;
    bool m_backToMainMenuRequested = false;
    bool m_shareResultPending = false;
    EpisodeMap m_episodes;
    EpisodeID m_currentEpisode = EpisodeID_None;
    ObjectRef m_firstResidentWorld;
    ObjectRef m_secondResidentWorld;
    // Mutable: the fade queries enter the ids they are asked about.
    mutable map<StringID, ActorRef> m_fades;
    GameScreenList m_gameScreens;    // owned
    GameScreenList m_newGameScreens; // owned
    LKF_GameSequenceBase* m_playingSequences[MaxPlayingSequences] = {};
    u32 m_playingSequenceCount = 0;
    ObjectRef m_reachedCheckpoint;
    ActorRef m_dog; // by reference: the world manager deletes a dog whose spawn is refused
    bool m_onlineOffersAllowed = true;
    u32 m_pauseMenuOpenings = 0;
    u32 m_offersSkipped = 0;
    f32 m_sliderMenuTimer = 0.0f;
    f32 m_skipCineTimer = 0.0f;
    UIMenuInterface* m_skipCineMenu = nullptr;
    bool m_skipCineAvailable = false;
    bool m_skipCineReady = false;
    ActorRef m_playingCinematic;
    bool m_speechCommandEnabled = false;
    ActorRef m_loadingIcon;
    vector<StringID, MemoryId::mId_Vector> m_mapThumbnailIds;
    u32 m_comicStripId = 0;
    bool m_creditsRequested = false;
    // A map-load request started a play session (cleared by the credits).
    bool m_sessionRunning = false;
    bool m_gameEventsRegistered = false;
    bool m_touchListenerAdded = false;
    bool m_artworksRequested = false;
    bool m_introSubtitles = false;

    // Save game
    bool m_saveAllowed = false;
    bool m_foreignSaveMark = false;

    // Main menu
    bool m_headPhonesNotice = false;
    u32 m_headPhonesCounter = 0;

    // Fades, sequences and pause
    // The fade component of the id's actor, or null.
    QD2_UIFadeScreenComponent* findFadeComponent(const StringID& fadeId) const;
    // The same, entering an id not held yet without an actor.
    QD2_UIFadeScreenComponent* takeFadeComponent(const StringID& fadeId) const;
    // Whether the fade of the id (a fade that does not resolve counts), or
    // with the invalid id every resolved fade, holds the condition.
    bool everyFade(const StringID& fadeId, bool (*holds)(const QD2_UIFadeScreenComponent&)) const;
    // Starts the covering (fade-out) or uncovering (fade-in) phase.
    void startFadePhase(const StringID& fadeId, bool force, const Color& colour, bool covering);
    // Stops the rumble of the main controller's pad.
    void stopMainPadRumble() const;
    // Hides the skip prompt when shown, resetting its validation.
    void hideSkipMenu();

    // Input, rumble, shake, comic strip
    // A touch in comic-strip mode: taps start the exit hint's timer.
    void onComicStripTouch(const TouchData& touch);
    // Asks the diary screen to open or close; toggles the clue screen.
    void broadcastDiaryOpen(bool open);
    void broadcastClueTouch();
    f32 m_loadingTime = 0.0f; // seconds in the loading menu state

    // Option and help menus
    void relockPauseClueItem();
    // Hides the pause menu and shows the option or help menu for the main
    // controller, its validation reset; null when it is not loaded.
    UIMenuInterface* showAnnex(const StringID& menuId);
    // Back from the option or help menu to the pause menu when it is shown,
    // else the menus close.
    void returnFromAnnex(UIMenuInterface* annex);

    // Service managers of the game's screens and online services
    // Start-up and frame update of the encyclopaedia, diary, online-account,
    // clue, rating and local-notification managers that exist.
    void initServiceManagers();
    void updateServiceManagers(f32 dt);
    // The pause overlay's time ran out: the focus leaves its button for the
    // pause menu's resume item.
    static constexpr u32 PauseResumeItemId = 0x5622AE66u;
    void moveFocusOffSliderMenu() const;
    // Whether the map menu's item of the selected mission is locked.
    bool isSelectedMissionItemLocked() const;
    // The dog's controller (null without a dog); whether the dog waits for
    // the player's order, and whether the player is in dog-order mode (the
    // pad's clue and encyclopaedia actions wait for them).
    const DOGController* getDogController() const;
    bool isDogWaitingForOrder() const;
    bool isDogOrderModeOn() const;
    // Save game: loadGameState's reading, without the loaded flag.
    [[nodiscard]] bool readGameState();
    // ==== Checkpoints, character switching and spawning
    // (LKF_GameManager_Checkpoints.cpp)
public:
    // Event ids told to the player at a reached checkpoint: the dog is with
    // it, or not.
    static constexpr u32 DogPresentEventId = 0x664E4004u;
    static constexpr u32 DogAbsentEventId = 0x9FFF0EA7u;
    // The dog's template alias and the tag of a checkpoint's link to the
    // dog's place.
    static constexpr const char* DogActorAlias = "dogactor";
    static constexpr const char* DogLinkTag = "dog";
    // The dog's place right of a checkpoint without a "dog" link.
    static constexpr f32 DogCheckpointOffsetX = 1.5f;

    // The engine's broadcast, then, once per frame and unless it is the
    // current checkpoint (not forced): it becomes current, a checkpoint save
    // is queued, the other checkpoints are re-armed and the played character
    // follows the checkpoint's.
    void onReachedCheckpoint(ObjectRef checkpoint, ObjectRef activator, bool forced) override;
    // The frame's follow-up of the reached checkpoint: the dog is put at it
    // or stopped, and the player told. A checkpoint that no longer resolves
    // is dropped.
    void updateReachedCheckpoint();
    // Ends a pending character switch once the new actor has loaded.
    void updateCharacterSwitch();
    // The persistent save of a reached save point, once its scene's
    // checkpoint data is written.
    void onCheckpointSceneOperationDone() override;
    // The engine's current checkpoint, and its object path as the level
    // state's last checkpoint (empty for none), where a continued map starts.
    void setCurrentCheckpoint(Pickable* checkpoint) override;
    // The gameplay screen's world and the level state join the engine's
    // checkpoint archive; a load restores them and the managers.
    void checkpointSave() override;
    void checkpointLoad() override;
    void teleportToCheckpoint(Actor* checkpoint) override;
    // The game reads the flag the other way round from the engine: true asks
    // for the previous checkpoint, false for the next. It becomes current once
    // the teleport sequence to it starts.
    void requestTeleportToNextCheckpoint(bool previous) override;
    // The engine's teleport; with the last flag the active dog follows.
    Actor* teleportPlayer(u32 index, const Vec2d& position, f32 zOffset, f32 angle, bool moveCamera,
                          bool notifyComponents, bool applyFlip, bool flip, bool withDog) override;
    // Plays that character: the same one only takes the item; another is
    // spawned at the position (NaN keeps the player's spawn position) and
    // replaces the old one now or, with switchLater, once it has loaded.
    void setCurrentCharacter(e_LKF_MainChar character, bool switchLater, const Vec3d& position, const StringID& mode,
                             bool keepOld, bool flipped, ActorRef item);
    // The character of the current checkpoint, spawned there.
    void spawnPlayerActors(const SceneConfig* sceneConfig, const StringID& mode) override;
    void initPlayerActivation() override;
    void removePlayerActors(const StringID& mode) override;
    // The dog: spawned from the "dogactor" alias into the current world
    // (a missing alias or world is logged and spawns nothing; the spawned
    // actor, null when refused, becomes the dog), destroyed, ready
    // (physically ready) and put at an actor.
    void spawnDoggy();
    void killDoggy();
    bool checkDoggy() const;
    void teleportDoggy(Actor* actor);
    // The dog, or null when there is none or it no longer exists.
    Actor* getDog() const;
    // A dog was spawned or set but no longer exists (its spawn was refused).
    bool isDogLost() const { return m_dog.isValid() && getDog() == nullptr; }
    // Follows that actor as the dog (killDoggy destroys it).
    void setDog(Actor* dog);
    void changeController(u32 controller);
    e_LKF_MainChar getCurrentCharacter() const { return m_currentCharacter; }
    i32 getCurrentMainCharacter() const override { return m_currentCharacter; }
    bool isCharacterSwitchPending() const { return m_characterSwitchPending; }
    ObjectRef getReachedCheckpoint() const { return m_reachedCheckpoint; }
    // The slot of the played characters: the main player's, else 0.
    u32 getCharactersPlayerIndex() const;
    // The engine option "savCurrentCheckPoint" (on without a configuration).
    static bool isSaveCurrentCheckpointOn();
    // The actors' persistent data recorded at the last save point of the
    // level goes back into the world's actors.
    void applyPersistentCheckPoint(World* world);
    bool isQuitConfirmOpen() const { return m_quitConfirmMessage != nullptr; }
    // The item a new character takes over from the previous one (none when
    // there is none); the character that takes it clears it.
    const ActorRef& getItemToForce() const { return m_itemToForce; }
    void clearItemToForce() { m_itemToForce = ActorRef(); }

protected:
    // The world the characters and the dog are spawned into: the current
    // screen's, else the players' world.
    World* getCurrentWorld() const;
    // The played character's controller on the main active player, or null.
    LKF_Tavish* getMainTavish() const;

private:
    static LKF_GameManager* s_lkfInstance;

    // ---- game sequences (GameSequences/LKF_GameManager_Sequences.cpp)
public:
    // Plays the teleport sequence to the target; false when it runs already.
    bool triggerTeleportSequence(ActorRef target);
    // Plays the page sequence as a page turn from the start portal; nothing
    // when it runs already.
    void triggerPageSequence(ActorRef firstPortal, ActorRef startPortal);
    // Tells the analytics of the death, asks the gameplay screen whether the
    // restore may start and plays it for the player; nothing when it runs
    // already.
    void triggerRestoreDeath(ObjectRef player);
    // The gameplay screen's answers (true without a gameplay screen).
    bool onStartDeathSequence(ObjectRef player);
    bool isDeathSequenceFinished() const;
    bool isPlayingTeleportSequence() const;
    // The page sequence's start portal while it runs, else none.
    ActorRef getPlayingPageSequenceInitPortal() const;
    LKF_GameSequence_Page& getPageSequence() { return m_pageSequence; }
    LKF_GameSequence_RestoreDeath& getRestoreDeathSequence() { return m_restoreDeathSequence; }
    LKF_GameSequence_SimpleTeleport& getTeleportSequence() { return m_teleportSequence; }

protected:
    LKF_GameSequence_RestoreDeath m_restoreDeathSequence;
    LKF_GameSequence_Page m_pageSequence;
    LKF_GameSequence_SimpleTeleport m_teleportSequence;

    // ---- pause menu and mission map (LKF_GameManager_Menus.cpp)
public:
    // Menus and items of the pause menu and the mission map.
    static constexpr u32 MapSideMenuId = 0x28FA7302u;
    static constexpr u32 OfferMenuId = 0xB8AF49FFu;
    static constexpr u32 ResumeItemId = 0x5622AE66u;
    static constexpr u32 MissionCount = 7;
    // Groups of UI_DisplayPause.
    static constexpr u32 PauseGroup_Items = 0x01;
    static constexpr u32 PauseGroup_Menu = 0x04;
    static constexpr u32 PauseGroup_Navigation = 0x08;
    static constexpr u32 PauseGroup_MissionMap = 0x10;
    static constexpr u32 PauseGroup_Platform = 0x20;
    // Quit confirmations, with and without a usable save system.
    static constexpr u32 QuitMessage = 1003;
    static constexpr u32 QuitMessageNoSave = 1004;
    // The confirmation panel's collectible icons, and the count shown for a
    // map the configuration does not list.
    static constexpr u32 CollectibleIconCount = 10;
    // Display flags of the map side menu and of an episode's map menu.
    static constexpr u32 MapSideMenuFlag = 0x100;
    static constexpr u32 MapMenuFlag = 0x400;

    // Opens the pause menu (the current menu, kind 1) with the pad mode.
    void UI_StartPause();
    // Opens the current episode's map menu (kind 0) with its side menu.
    void UI_StartSelectionMap() override;
    void UI_startPauseOpen();
    void UI_startGSOpen();
    void UI_startClosing();
    void UI_updateClosing(f32 dt);
    void UI_startClosed();
    void UI_StopSelectionMap() override;
    bool UI_SelectionMapIsLoading() const { return m_menuState == MenuState_Loading; }
    bool UI_SelectionMapIsClosed() const { return m_menuState == MenuState_Closed; }
    // The pause, closing, option and help states, else the displayed flag.
    bool isPauseMenuDisplayed() const override;
    // Closes the annexes, then opens the pause menu (hiding the gameplay
    // overlay) or starts closing it (showing the overlay again).
    void displayPauseMenu(bool show) override;
    // Kind 1 the pause menu, kind 0 the map menu and its side menu.
    void UI_showUIMenu(u32 kind, bool reopen);
    void UI_hideUIMenu(u32 kind, bool alsoSide);
    // The map menu (menu layer 0) of the current episode is shown.
    bool UI_isMapMenuShown() const;
    void UI_DisplayPause(bool show, u32 groups);
    // The mission's map item and its companions (mission 0 to 6).
    void UI_DisplayMissionIcon(bool show, u32 mission);
    void UI_UpdateSeletionFlag(u32 mission);
    bool UI_IsLockedItem(u32 mission) const;
    void UI_DisplayConfirm(bool show);
    void UI_UpdateConfirmMapDisplay(u32 mission);
    // Loads the selected map (or the map to continue when it stands at the
    // same place of the same episode); a locked map only when forced.
    void UI_loadSelectedMap(bool force);
    void UI_updateOpen(f32 dt);
    void UI_updateConfirmExit();
    // The map menu's swiper tells the page it shows: the mission's map item
    // takes the pad cursor and the side items lead to the mission's items.
    void updateSelectedMissionIndex(u32 index, bool force);
    // The main menu asks the mission map to show the map to continue when
    // it opens next.
    void setMissionMapRecentreRequested(bool requested) { m_missionMapRecentre = requested; }
    bool isMissionMapRecentreRequested() const { return m_missionMapRecentre; }
    // Raised when the mission map switched episodes, and when an episode
    // that is not available was chosen; the main menu's map page clears them.
    bool isEpisodeChanged() const { return m_episodeChanged; }
    void setEpisodeChanged(bool changed) { m_episodeChanged = changed; }
    bool isEpisodeRequested() const { return m_episodeRequested; }
    void setEpisodeRequested(bool requested) { m_episodeRequested = requested; }
    // The download state of an episode (DlcManager::ContentState): episode 1
    // and every episode of a build without downloadable content are
    // available.
    u32 getEpisodeDownloadState(EpisodeID episode) const;
    bool isEpisodeAvailable(EpisodeID episode) const;
    // Intensity of the confirmation panel's collectible icon 'digit' for the
    // current map: 1 when found, 0.2 when not, 0 beyond the map's count.
    f32 getCollectibleIconIntensity(u32 digit) const;
    void UI_StartGameplay() override;
    void UI_StopGameplay() override;
    // With the frame's step.
    void UI_UpdateGameplay() override { UI_UpdateGameplay(m_dt); }
    void UI_UpdateGameplay(f32 dt);
    const Path& getSelectedMap() const { return m_selectedMap; }
    void setSelectedMap(const Path& map) { m_selectedMap = map; }
    UIMenuInterface* getPauseMenu() const { return m_pauseMenu; }
    u32 getPauseMenuKind() const { return m_pauseMenuKind; }
    bool isPauseMenuShown() const { return m_pauseMenuShown; }
    bool isPadMode() const { return m_padMode; }
    bool isConfirmPanelShown() const { return m_confirmPanelShown; }
    // A screenshot post started from the share item has not answered yet.
    bool isShareResultPending() const { return m_shareResultPending; }
    void setShareResultPending(bool pending) { m_shareResultPending = pending; }
    TRCMessage_Base* getQuitConfirmMessage() const { return m_quitConfirmMessage; }

protected:
    // The map item of the mission, its thumbnail, wiki button, collectibles
    // actor and collectible shortcut (null when absent).
    UIItemInterface* missionItem(u32 mission) const;
    UIItemInterface* missionCompanion(const char* prefix, u32 mission) const;
    // The map path a mission's item opens (empty when it carries none).
    Path missionMapPath(u32 mission) const;
    // The current mission, 0 for an index out of range.
    u32 currentMission() const { return m_selectedMissionIndex < MissionCount ? m_selectedMissionIndex : 0; }
    // Closes the offer overlay when open.
    void closeOfferOverlay();
    // Closes the offer overlay (the pad cursor leaves its quit item for the
    // resume item) or, without one, hides the cross-promotion banner.
    void closeOfferOrBanner();
    void runOfferOverlay();
    // The share item may share the screenshot; the pad cursor leaves it.
    void armScreenshotSharing();
    // An offer not shown counts as skipped and the cross-promotion banner
    // shows instead.
    void skipOffer();
    void setPromotionBannerVisible(bool visible);
    // A new game asked on the main menu starts at the first map (true), else false.
    bool startNewGameFromMissionMap();
    void addQuitConfirmation();
    // The map menu of the current episode, or null.
    UIMenuInterface* episodeMapMenu() const;
    // The comic strip's tap timer and exit hint; a validated hint leaves
    // the comic strip.
    void updateComicStripHint(f32 dt);
    // Shows the menu's episode texts and tabs by download state; 'refresh'
    // (every frame) leaves a playing "Download" animation alone.
    void displayEpisodeTabs(bool show, bool refresh);
    // The menu's back item is what a back it does not take validates.
    void storeBackItem(UIMenuInterface* menu) const;
    // Puts the map menu's swiper on the map to continue (or the episode's
    // last unlocked map) when the main menu asked for it.
    void recentreMapSwiper(UIMenuInterface* mapMenu);
    bool m_padMode = false;
    bool m_missionMapRecentre = false;
    bool m_episodeChanged = false;
    bool m_episodeRequested = false;
    bool m_confirmPanelShown = false;
    bool m_offerQuit = false;
    bool m_muted = false;
    bool m_continuingMap = false;
    i32 m_quitConfirmContext = 0;
    // The quit confirmation as the message manager names it (slot and
    // generation): m_quitConfirmMessage is only ever read through it.
    u32 m_quitConfirmSlot = 0;
    u32 m_quitConfirmGeneration = 0;
};

// Mission number of the selected map of the current episode.
u32 GetMissionID();
} // namespace ZOR
