#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/UI/UIMenuManager_Template.h"
#include "engine/events/IEventListener.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/ZInputManager.h"

// The menus of the game: registered by the UI components (or added as plain
// engine menus), shown and hidden by friendly id, stacked by absolute depth
// when their type has the stacked bit, masked when a full-screen menu covers
// them, and fed the menu input category and the interface touches: pad
// actions go to the top menu with validate tracking and auto-repeat of held
// directions, touches walk the stack from the top down. Stacked menus pause
// the players (gameplay input and touches) through a nesting counter.
//
// The configuration (alias "menuconfig") names the menu scenes, each loaded
// as a world of its own at boot; a menu registered from one of them takes the
// configured depth, and on a wide screen (width / height above 1.4) its
// wide-screen variant stands in for it. A menu world is inactive until one of
// its menus is shown or prefetched, starts updating once its resources are
// ready, and goes inactive again while its menu is masked or once no shown
// menu lives in it.
//
// Updated once per world update; the lists follow a hide at that update.
// Pad actions are ignored while the pad cursor is disabled (by
// EventDisablePadCursor, or while the application is in the background, told
// by EventMobileCallbacks), the cross-promotion web news is on screen, the
// input adapter's input is off, or the game's pause level is above 2; touches
// while a screen transition runs (the first batch of it cancels the touches
// in progress) and at pause levels 3, 4 and above 5. Every mask refresh
// broadcasts EventUiMask.

namespace ZOR
{
class Actor;
class ResourceContainer;
class SoundComponent;
class UIItemInterface;
class UIMenuInterface;
enum SoundPlayingID : u32;
class World;

class UIMenuManager : public IInputListener, public ITouchListener, public IEventListener
{
public:
    // Per action of a device: the auto-repeat of a held direction.
    struct InputState
    {
        f32 repeatTimer = -10.0f;
        f32 repeatDelay = 0.5f;
        f32 holdTime = 0.0f;
        bool pressed = false;
        bool wasPressed = false;
    };

    // One per input device.
    class DeviceState
    {
    public:
        explicit DeviceState(u32 deviceIndex);
        // A direction action: the value and the pressed state of its record.
        void receive(f32 value, const StringID& action);
        // Fires the held directions into the menu (see the repeat rules).
        void update(f32 dt, UIMenuInterface* menu);
        void reset();

        struct Entry
        {
            u32 action = 0;
            InputState state;
        };
        static constexpr u32 EntryCount = 7;

        InputState* find(u32 action);

        u32 deviceIndex;
        // The four hold directions, validate, back and start, in ascending
        // action id order.
        Entry inputStates[EntryCount];
        f32 lastValue = 0.0f;
        f32 previousValue = 0.0f;
        bool active = false;
        bool validatePressed = false;
    };

    UIMenuManager() = default;
    // Removes its listeners, deletes the device states and the menus it owns.
    ~UIMenuManager() override;

    UIMenuManager(const UIMenuManager&) = delete;
    UIMenuManager& operator=(const UIMenuManager&) = delete;

    void init();
    // Loads the menus of the game (boot process); unloadMenus forgets them
    // (the game interface unloading the game's resources).
    void loadMenus();
    void unloadMenus();
    void update(f32 dt);

    void registerUIMenu(UIMenuInterface* menu);
    void unregisterUIMenu(UIMenuInterface* menu);
    // A new plain menu of that id (owned and registered); the existing one
    // when the id is already registered.
    UIMenuInterface* addUIMenu(const StringID& menuId, u32 menuType = 0);

    // Friendly ids of the common HUD menu and of its children.
    static constexpr u32 MenuCommonHUD = 0xFB57B655u;
    static constexpr u32 ItemCommonHUDBack = 0x4677DEA7u;
    static constexpr u32 ItemCommonHUDExit = 0x69DF03E4u;
    static constexpr u32 ItemCommonHUDFade = 0x3BB81D88u;
    static constexpr u32 BackgroundCommon = 0xE3CF743Fu;

    // While the game fades out with the game paused, the fade layer of the
    // common menu holds its level; the game manager answers it (null: never).
    using FadeHoldQuery = bool (*)();
    static void setFadeHoldQuery(FadeHoldQuery query) { s_fadeHoldQuery = query; }

    // The configuration in use (null: none).
    const UIMenuManager_Template* getConfig() const { return m_config; }
    // Uses a configuration loaded elsewhere (tools, tests); not owned.
    void setConfig(const UIMenuManager_Template* config) { m_config = config; }
    const vector<World*>& getMenuWorlds() const { return m_menuWorlds; }
    // Whether the screen counts as wide (width / height above 1.4).
    static bool isWideScreen();

    UIMenuInterface* getUIMenu(const StringID& menuId) const;
    bool isDisplayUIMenu(const StringID& menuId) const;
    UIMenuInterface* showUIMenu(const StringID& menuId);
    UIMenuInterface* showUIMenu(UIMenuInterface* menu);
    void hideUIMenu(const StringID& menuId);
    void hideUIMenu(UIMenuInterface* menu);
    // Loads the menu's world without showing or updating anything of it.
    UIMenuInterface* prefetchUIMenu(const StringID& menuId);
    UIMenuInterface* prefetchUIMenu(UIMenuInterface* menu);
    void clearUIMenu();
    void insertUIMenu(i32 depth, UIMenuInterface* menu);
    void insertUIMenu(UIMenuInterface* before, UIMenuInterface* menu);
    void removeUIMenu(UIMenuInterface* menu);
    // The child objects of every stacked menu, top menu first, each menu's in
    // its order; rebuilt whenever the stack changes. The UI components search
    // it for stacked children, and menus' components add the actors they
    // spawn for the navigation to reach.
    const vector<ObjectRef>& getStackedChildObjectsList() const { return m_stackedChildObjects; }
    // Adds the object to that list unless it is there already (until the
    // next rebuild).
    void addStackedChildObject(const ObjectRef& object);
    // The stacked menu nearest the top with all required and no excluded
    // type bits.
    UIMenuInterface* getTopUIMenu(u32 required, u32 excluded) const;
    i32 getValidListenerControllerId(const UIMenuInterface* menu) const;
    bool isValidateButtonPressed(i32 device) const;
    void pausePlayers(bool pause);
    // Plays the sound through the actor's sound component, else the common
    // menu's; the alternate sound instead when the actor's menu shows in the
    // display mask 5. 0 without a sound component.
    SoundPlayingID playSound(const StringID& sound, const StringID& alternate, Actor* actor);
    void cancelTouchInput();
    void padCursorTouchInput();
    // Whether the UI shows on a second (remote) screen: its elements then
    // take their editable view's mask. No host of this platform has one.
    bool useRemoteUI() const { return m_useRemoteUI; }
    void setUseRemoteUI(bool remote) { m_useRemoteUI = remote; }

    // Menu-category actions and interface touches.
    void Receive(u32 device, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;
    // Whether a menu took a touch of the last batch: a touch that began on an
    // item a menu hears belongs to the menus until it ends, and the gameplay
    // listeners, which hear the batch after the interface, leave it alone.
    bool isTouchTaken() const { return m_touchTaken; }
    void updateDevices(f32 dt);
    // EventDisablePadCursor sets the pad cursor's disabled flag;
    // EventMobileCallbacks sets it while the application is in the background
    // (callback 0) and clears it for any other callback.
    void onEvent(Event* event) override;

    UIMenuInterface* getCommonMenu() const { return m_commonMenu; }
    // The container of the menus' scene resources (registered as
    // "MenuManager" by init; null before).
    const ResourceContainer* getMenuResources() const { return m_menuResources; }
    f32 getFadeLevel() const { return m_fadeLevel; }
    const vector<UIMenuInterface*>& getDisplayedMenus() const { return m_displayedMenus; }
    const vector<UIMenuInterface*>& getStackedMenus() const { return m_stackedMenus; }
    i32 getPauseCounter() const { return m_pauseCounter; }
    const DeviceState* getDeviceState(u32 device) const
    {
        return device < m_deviceStates.size() ? m_deviceStates[device] : nullptr;
    }

    bool isInitialized() const { return m_initialized; }
    bool areMenusLoaded() const { return m_menusLoaded; }
    u32 getUpdateCount() const { return m_updateCount; }
    bool isCursorDisabled() const { return m_padCursorDisabled; }
    void setCursorDisabled(bool disabled) { m_padCursorDisabled = disabled; }

    // While above 0 the mask is not refreshed (seconds).
    f64 m_maskRefreshDelay = 0.0;
    UIItemInterface* m_padCursorItem = nullptr;
    bool m_padCursorHidden = false;
    // The action the common back button sends when there is no
    // configuration (the configuration's backAction otherwise).
    StringID m_backAction;

private:
    void rebuildStackedChildObjects();
    void registerListeners();
    void checkUIComponentState();
    void updateDisplay();
    void refreshMask();
    bool isDisplayed(const UIMenuInterface* menu) const;
    // The position of the world among the menu worlds, or -1.
    i32 menuWorldIndex(const World* world) const;
    // The configuration entry of the menu's world, or null.
    const UIMenuManager_Template::MenuInfo* findMenuInfo(const UIMenuInterface* menu) const;
    void updateMenuWorld(UIMenuInterface* menu, u32 worldIndex);
    // The common HUD menu: background layer, fade layer, back and exit.
    StringID backAction() const;
    // Every actor and frieze container of the menu's world's root scene
    // becomes a child of the menu resources (or stops being one).
    void linkMenuResources(const UIMenuInterface* menu, bool link);
    // On a 3:2 screen a wide-screen menu's root actors move down 45 units.
    static void adjustFor3By2(const UIMenuInterface* menu);
    void updateCommon(f32 dt);
    void updateCommonBackground(UIItemInterface* background);
    void updateCommonFade(UIItemInterface* fade, f32 dt);
    void updateCommonButtons(UIItemInterface* back, UIItemInterface* exit, UIMenuInterface* top);

    vector<UIMenuInterface*> m_registeredMenus;
    vector<UIMenuInterface*> m_displayedMenus;
    vector<UIMenuInterface*> m_stackedMenus;
    vector<ObjectRef> m_stackedChildObjects;
    vector<UIMenuInterface*> m_ownedMenus;
    vector<DeviceState*> m_deviceStates;
    const UIMenuManager_Template* m_config = nullptr;
    Path m_configPath;
    vector<World*> m_menuWorlds;
    // Per menu world: shown means simply active.
    vector<u8> m_menuWorldDirect;
    i32 m_pauseCounter = 0;
    u32 m_updateCount = 0;
    bool m_initialized = false;
    bool m_menusLoaded = false;
    bool m_padCursorDisabled = false;
    bool m_listenersRegistered = false;
    ResourceContainer* m_menuResources = nullptr;
    UIMenuInterface* m_commonMenu = nullptr;
    SoundComponent* m_commonMenuSound = nullptr;
    f32 m_fadeLevel = 0.0f;
    f32 m_fadeDuration = 0.0f;
    static inline FadeHoldQuery s_fadeHoldQuery = nullptr;
    // Touches were cancelled for the screen transition in progress.
    bool m_transitionCancelDone = false;
    bool m_useRemoteUI = false;
    // The touches that began on a menu item and have not ended.
    vector<u32> m_takenTouchIds;
    bool m_touchTaken = false;
};
} // namespace ZOR
