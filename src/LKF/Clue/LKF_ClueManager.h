#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/events/IEventListener.h"

// The clues: timed hints for the puzzle zone the player is in. Level data
// declares a zone with up to three clues (LKF_EventClue); clue i becomes
// available once its clock passes its delay, and its clock runs only once
// clue i - 1 is revealed. A HUD icon (its own small world) announces new
// clues; the clue screen (a data-authored menu) shows the zone's clues as
// buttons, counts down to the next one and reveals a clue when its button
// is validated. The clocks and revealed flags of zones that were left are
// remembered until the level is completed.
//
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. It listens to LKF_EventClue,
// LKF_EventClueTouch and EventTeleportToCheckpoint from construction until
// onUnloadRessources.

namespace ZOR
{
class Actor;
class LKF_ExtractMenuComponent;
class UIItem;
class UIMenu;
class UIMenuBasic;
class World;

// One clue of the current zone.
struct ClueItem
{
    f32 m_timer = 0.0f;
    u32 m_textId = 0xFFFFFFFFu;
    Path m_actorPath;
    bool m_used = false;
    f32 m_delay = 0.0f;
    StringID m_buttonId = StringID(0xFFFFFFFFu);
    bool m_isNew = true;
};

// The remembered state of a clue of a zone that was left.
struct ClueItemLight
{
    f32 m_timer = 0.0f;
    u32 m_textId = 0xFFFFFFFFu;
    Path m_actorPath;
    bool m_used = false;
};

class LKF_ClueManager : public IEventListener
{
public:
    static LKF_ClueManager* s_instance;

    // Replaces s_instance by a new manager.
    static void create();

    // Listening to the three event classes.
    LKF_ClueManager();
    // Stops listening; forgets s_instance when it is this manager.
    ~LKF_ClueManager() override;
    LKF_ClueManager(const LKF_ClueManager&) = delete;
    LKF_ClueManager& operator=(const LKF_ClueManager&) = delete;

    // Friendly ids of the clue menu and of its children.
    static constexpr u32 MenuId = 0xCB9719BFu;
    static constexpr u32 ButtonFirst = 0xB011368Au;
    static constexpr u32 ButtonSecond = 0x9FDFB97Cu;
    static constexpr u32 ButtonThird = 0x8FE25CE9u;
    static constexpr u32 ClueText = 0x0A18EE00u;
    static constexpr u32 RevealedMark = 0xF283C56Bu;
    static constexpr u32 RevealPrompt = 0xE9E7168Fu;
    static constexpr u32 OpenedA = 0x390972B6u;
    static constexpr u32 OpenedB = 0xBB8CBBCCu;
    static constexpr u32 CountdownItem = 0x47D371ACu;
    static constexpr u32 CountdownText = 0x4B8EBA85u;
    static constexpr u32 BottomText = 0x3A5D9F81u;
    static constexpr u32 BottomBox = 0xB298FD1Au;
    static constexpr u32 NoClueItem = 0x81533093u;
    static constexpr u32 BackItem = 0x87F8D7CBu;
    // The explanation message of the first openings.
    static constexpr i32 ExplainMessage = 1006;
    // Labels of a button: clue not yet revealed / revealed.
    static constexpr u32 LabelLocked = 1250;
    static constexpr u32 LabelRevealed = 1255;
    // The icon's animations: screen open / closed.
    static constexpr u32 IconAnimOpen = 0x32AF35F2u;
    static constexpr u32 IconAnimClosed = 0x75F57E18u;

    // The icon world and its actors; the slide length and pulse scales.
    void init();
    // The frame (see the operations below).
    void Update(f32 dt);
    // Closes an open screen, then remembers the zone's clues and leaves it.
    void reset();
    // Closes an open screen, forgets the zone's clues (not the remembered
    // ones), the actors and the icon world, and stops listening.
    void onUnloadRessources();
    void onEvent(Event* event) override;

    // The zone's clues are remembered and the zone is left.
    void saveCluesTimers();
    // The level is completed: the remembered clues are forgotten.
    void clearRememberedClues() { m_lights.clear(); }

    bool canBeActivated() const;
    bool canBeOpenInGame() const;
    bool canBeOpenInPause() const;
    // The icon's box (corner A: min x, max y; corner B: max x, min y) while
    // the icon world is active; false (both (0, 0)) otherwise.
    bool getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const;

    bool isOpen() const { return m_isOpen; }
    // For the game's own checks (and tests): the open flag alone.
    void setOpen(bool open) { m_isOpen = open; }
    // For tools and tests without the icon world's actor file: the icon.
    void setIconActor(const ActorRef& icon) { m_iconActor = icon; }
    // Likewise the highlight of button `k` (0, 1 or 2) of the screen.
    void setElementActor(u32 k, const ActorRef& highlight)
    {
        if (k < m_elementActors.size())
            m_elementActors[k] = highlight;
    }
    // The closing slide runs.
    bool isClosing() const { return !m_isOpen && m_isAnimating; }
    bool isClosingFinished() const { return !isClosing(); }
    bool isAnimating() const { return m_isAnimating; }
    bool getCanActivate() const { return m_canActivate; }
    f32 getIconAlpha() const { return m_iconAlpha; }
    f32 getIconTimer() const { return m_iconTimer; }
    const vector<ClueItem, MemoryId::mId_Vector>& getItems() const { return m_items; }
    vector<ClueItem, MemoryId::mId_Vector>& getItems() { return m_items; }
    const vector<ClueItemLight, MemoryId::mId_Vector>& getLights() const { return m_lights; }
    World* getWorld() const;
    bool hasPendingMessage() const { return m_gameplayMessage.isValid(); }
    const TRCMessageRef& getGameplayMessage() const { return m_gameplayMessage; }
    // The countdown text "%02d:%02d" for that many seconds left (whole hours
    // are dropped).
    static void formatCountdown(f32 secondsLeft, char* text, u32 size);

    // ---- the screen
    void open();
    void close();
    void FinaliseClose();
    void updateAnimation(f32 dt);
    void updateButtons(UIMenuBasic* menu, f32 dt);
    void initButtons(UIMenuBasic* menu, const StringID& buttonId, u32 highlight);
    void setUIElement_Display(UIMenuBasic* menu, const StringID& id, bool display);
    void updateBottonboxWithElement(f32 dt);
    void searchElementBottomBox(UIMenu* menu);
    LKF_ExtractMenuComponent* getExtractMenuComponent();
    f32 getBottomAlpha() const { return m_bottomAlpha; }
    bool didPauseGame() const { return m_pausedGame; }

private:
    bool updateActivateClueWorld(f32 dt);
    void updateIconAlpha(f32 dt, bool active);
    void updateIcon(f32 dt);
    void enterZone(const Event* event);
    void capturePositions();
    void updateSpeechCommands();
    void registerEvents(bool listen);
    void removeMessage();
    void playSound(u32 kind);
    // The menu open or closing, when its actor still resolves.
    UIMenuBasic* currentMenu() const;

    ActorRef m_iconActor;
    ActorRef m_iconTextActor;
    ObjectRef m_world;
    f32 m_iconTimer = 0.0f;
    f32 m_iconAlpha = 0.0f;
    bool m_silent = false;
    bool m_isOpen = false;
    bool m_canActivate = false;
    bool m_listening = false;
    vector<ClueItem, MemoryId::mId_Vector> m_items;
    vector<ClueItemLight, MemoryId::mId_Vector> m_lights;
    vector<ActorRef, MemoryId::mId_Vector> m_elementActors;

    // ---- the screen
    ActorRef m_menuActor;
    LKF_ExtractMenuComponent* m_extractMenu = nullptr;
    ActorRef m_extractMenuActor;
    UIItem* m_lastSelected = nullptr;
    Vec2d m_menuBasePos;
    Vec2d m_menuShownPos;
    Vec2d m_menuHiddenPos;
    bool m_menuPosCaptured = false;
    bool m_isAnimating = false;
    f32 m_slideTime = 0.0f;
    f32 m_slideDuration = 0.0f;
    bool m_bottomFading = false;
    bool m_bottomRising = false;
    f32 m_bottomAlpha = 0.0f;
    ActorRef m_revealPrompt;
    ActorRef m_bottomText;
    ActorRef m_bottomRenderBox;
    bool m_pulseGrowing = false;
    Vec2d m_pulseScale = Vec2d(1.0f, 1.0f);
    Vec2d m_pulseScaleLarge = Vec2d(1.02f, 1.02f);
    Vec2d m_pulseScaleSmall = Vec2d(1.0f, 1.0f);
    f32 m_pulseTime = 0.0f;
    f32 m_pulsePeriod = 1.0f;
    bool m_backCommandEnabled = false;
    bool m_closeCommandEnabled = false;
    TRCMessageRef m_gameplayMessage;
    // open() paused the game and that pause was not yet resumed.
    bool m_pausedGame = false;
    // open() hid the pause menu (opened from it) and it was not shown again.
    bool m_hidPauseMenu = false;
};
} // namespace ZOR
