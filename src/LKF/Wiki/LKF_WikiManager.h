#pragma once

#include "LKF/Wiki/WikiItem.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/events/IEventListener.h"

// The in-game encyclopaedia's manager. It keeps the catalogue, built once
// from the game's configuration: every entry (historical ones first, with
// their live statuses) and, per map, its ordered historical entries and
// collectibles. It drives the encyclopaedia screen: a data-authored menu
// that slides in from one screen height below, pauses the game (level 1)
// while it is open from play, shows the page of one entry and, through the
// menu's navigation component, the thumbnails of the shown map's entries.
// It owns a small world of its own ("WikiMap.isc") with the HUD icon and
// its caption, the in-game collectible shortcut and the flying picture of a
// picked-up collectible.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. It listens to LKF_EventWiki,
// LKF_EventWikiTouch and LKF_EventActivateGamePad from its construction
// until onUnloadRessources.

namespace ZOR
{
class LKF_EventWiki;
class LKF_EventWikiTouch;
class LKF_ExtractMenuComponent;
class LKF_GameManagerConfig_Template;
class LKF_PersistentGameData_Level;
class LKF_WikiNavigation;
class LKF_WikiShortcutCollectible;
class TextureGraphicComponent;
class UIMenuBasic;

class LKF_WikiManager : public IEventListener
{
public:
    static LKF_WikiManager* s_instance;
    // Bits of the flags word.
    static constexpr u32 Flag_FromMapMenu = 1;
    static constexpr u32 Flag_WorldPending = 2;
    static constexpr u32 Flag_Open = 4;
    static constexpr u32 Flag_CollectibleMode = 8;
    static constexpr u32 Flag_ShortcutIn = 16;
    // Friendly ids of the screen's menus (with and without social features)
    // and of its overlays.
    static constexpr u32 MenuId = 0x2AD625E4u;
    static constexpr u32 MenuIdNoSocial = 0x1AA8ED58u;
    static constexpr u32 OverlayMenuA = 0xD60A6B0Du;
    static constexpr u32 OverlayMenuB = 0x9EBD089Bu;
    static constexpr u32 PadPromptA = 0x7C72A26Cu;
    static constexpr u32 PadPromptB = 0x11955496u;
    static constexpr u32 IconAnim = 0x5D8DEF0Cu;
    static constexpr u32 DiscoverySound = 0x1CC6EE7Au;
    // The entry the page shows when there is no other.
    static constexpr u32 DefaultPageId = 1258;
    // The player's notification that the screen has closed.
    static constexpr u32 MenuClosedNotice = 0x2FF804B3u;

    enum eWikiSound : u32
    {
        WikiSound_Discovery = 0,
    };

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    // Builds the catalogue from the game manager's configuration when there
    // is one, and starts listening.
    LKF_WikiManager();
    // Stops listening; forgets s_instance when it is this manager.
    ~LKF_WikiManager() override;
    LKF_WikiManager(const LKF_WikiManager&) = delete;
    LKF_WikiManager& operator=(const LKF_WikiManager&) = delete;

    // ---- screen, icon and events

    // Closed with a finished slide, the encyclopaedia world loaded with the
    // icon and its caption.
    void init();
    void Update(f32 dt);
    void onEvent(Event* event) override;
    bool canBeOpenInGame() const;
    bool canBeOpenInPause() const;
    // Starts closing (the argument is not used).
    void CloseWiki(bool animated);
    // Icon hidden, an open screen closing, collectible mode cleared and the
    // current entry forgotten.
    void ResetWiki();
    // ResetWiki, the navigation's reset and the statuses of a new game:
    // historical entries New, collectibles Locked.
    void ClearAtNewGame();
    // The icon actors and the world are gone; listening stops.
    void onUnloadRessources();

    void OpenWiki(bool collectibleMode, const Path& map);
    void FinaliseCloseInGameWiki();
    void InitBrowserNavigation(const Path& map, bool collectibleMode);
    void setWikiItemStatusFromEvent(WikiItem::eStatusWikiItem& status, u32 id, WikiItem::eStatusWikiItem wanted);
    void Wiki_SoundPlay(eWikiSound sound);
    void UpdateAnimationWiki(f32 dt);
    void UpdateCamera2D(f32 dt);

    void setIconIsVisible(bool visible);
    // The icon exists and is shown.
    bool getIconIsActif() const;
    StringID getUIWIKIMenuID() const;
    UIMenuBasic* getMenu() const;
    LKF_ExtractMenuComponent* getExtractMenuComponent();

    // The flags word.
    u32 getFlags() const { return m_flags; }
    // The screen is open or opening.
    bool isOpen() const { return (m_flags & Flag_Open) != 0; }
    // For tools and tests without the screen's menu: open and at rest, or
    // the open bit cleared.
    void setOpen(bool open)
    {
        m_flags = open ? u8(m_flags | Flag_Open) : u8(m_flags & ~Flag_Open);
        if (open)
        {
            m_closed = false;
            m_animIdle = true;
        }
    }
    // Closed but the close not finalised yet (the slide out runs).
    bool isClosing() const { return !isOpen() && !m_closed; }
    bool isClosingFinished() const { return !isClosing(); }
    // No slide runs: a new open or close is accepted.
    bool isAnimIdle() const { return m_animIdle; }
    // For tools and tests without the screen's menu: the menu at rest.
    void setMenuSettled(bool settled) { m_animIdle = settled; }
    bool isClosed() const { return m_closed; }
    bool didPauseGame() const { return m_pausedByWiki; }
    bool isSilentClose() const { return m_silentClose; }
    const WikiItem* getCurrentItem() const { return m_currentItem; }
    i32 getLastHistoricIndex() const { return m_lastHistoricIndex; }
    bool isIconVisible() const { return m_iconVisible; }
    LKF_WikiNavigation* getNavigation() const { return m_navigation; }
    // The encyclopaedia world (none before init or after the unload).
    const ObjectRef& getWorldRef() const { return m_world; }
    // The menu's navigation when the menu's child does not carry it (menus
    // built by tools and tests).
    void setNavigation(LKF_WikiNavigation* navigation) { m_navigation = navigation; }

    const Path& getCurrentMapPath() const { return m_currentMapPath; }

    // ---- catalogue

    // One map's entries, each list in the map's configured order.
    struct stMapListWikiItem
    {
        vector<WikiItem> m_historic;
        vector<WikiItem> m_collectibles;
    };

    // The maps' lists by the StringID of the map path: 37 buckets (key
    // modulo 37) chaining their nodes, a new node at the head of its chain;
    // the buckets are allocated at the first insertion.
    class MapListTable
    {
    public:
        static constexpr u32 BucketCount = 37;
        MapListTable() = default;
        ~MapListTable() { clear(); }
        MapListTable(const MapListTable&) = delete;
        MapListTable& operator=(const MapListTable&) = delete;
        stMapListWikiItem* find(const StringID& key) const;
        stMapListWikiItem& findOrInsert(const StringID& key);
        void clear();
        bool empty() const { return m_size == 0; }
        u32 size() const { return m_size; }
        // The lists in bucket order, each chain from its head; null past
        // the end.
        const stMapListWikiItem* at(u32 index) const;

    private:
        struct Node
        {
            StringID m_key;
            stMapListWikiItem m_lists;
            Node* m_next = nullptr;
        };
        Node** m_buckets = nullptr;
        u32 m_size = 0;
    };

    // Rebuilds the catalogue: the id triples (Oasis id first) of the two
    // entry lists, filed under the maps of the records naming them, then
    // each map's lists ordered as its records. An incomplete trailing
    // triple is ignored.
    void buildCatalogue(const LKF_GameManagerConfig_Template& config);
    // Adds one entry to the catalogue and to its map's list of its kind.
    void addItem(const WikiItem& item);
    const vector<WikiItem>& getAllItems() const { return m_allItems; }
    const MapListTable& getMapTable() const { return m_mapLists; }
    // The map's lists by the map's own path (no association); null without.
    const stMapListWikiItem* getMapLists(const Path& map) const;
    // The first entry with that Oasis id; null when none.
    WikiItem* getItem(u32 id);
    // Entry index of the map's collectibles or historical entries; an index
    // past the end gives the first entry; null for a map without entries.
    WikiItem* getItemFromIndex(u32 index, const Path& map, bool collectible);
    // The Oasis id of that entry of the current map; 0xFFFFFFFF when index
    // is 100000 or more or there is no such entry.
    u32 getIdOasisFromIndex(u32 index, bool collectible);
    // The first map of the group of five of the configured map paths that
    // holds map; empty when no group holds it.
    Path searchMapAssiation(const Path& map) const;
    // The map of the loaded worlds that has entries, with its list sizes.
    void getCurrentMap_WikiCount(Path& map, u32& historicCount, u32& collectibleCount) const;
    // The list sizes of a map chosen in the map menu (0 and 0 without).
    void getMenuMap_WikiCount(const Path& map, u32& historicCount, u32& collectibleCount);
    // The collectible entry of that index among the map's (null when the
    // map has fewer).
    const WikiItem* getCollectibleItem(const Path& map, u32 index) const;

    // The saved statuses of the map's entries become the live ones; the
    // navigation, when known, takes the saved records too.
    void initWikiListMapHistoricFromSave(const Path& map);
    void initWikiListMapCollectibleFromSave(const Path& map);
    // item takes the status saved for it among the map's collectibles;
    // true when one was saved.
    bool setStatusCollectibleAtInit(WikiItem* item, const Path& map) const;
    // Records the entry (with its own status; the live one becomes Read)
    // in the save game and saves.
    void SaveWikiItem(const WikiItem& item);
    // Records the collectible in the save game and saves.
    void SaveCollectibleWikiItem(const WikiItem& item);
    // Adds the map's saved collectibles to found and its collectibles to
    // total; true when as many are saved as the map has.
    bool AllCollectiblesAreUnlocksForThisMap(const Path& map, u32* found, u32* total) const;

    // ---- screen rectangles (each answers whether it exists)

    // For tools and tests without the encyclopaedia world's actor files: the
    // icon.
    void setIconActor(const ActorRef& icon) { m_iconActor = icon; }
    // The icon's box: 50 each side of its position.
    bool getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const;

    // ---- the collectible pick-up flight and the two collectible shortcuts
    // (LKF_WikiManager_Shortcut.cpp)
    enum eFlightState : u32
    {
        Flight_Idle = 0,
        Flight_Show = 1,
        Flight_Present = 2,
        Flight_Hold = 3,
        Flight_Fly = 4,
        Flight_End = 5,
    };
    static constexpr u32 NoPendingHighlight = 0xFFFFFFFFu;
    // Seconds the opened in-game shortcut stays before it slides out.
    static constexpr f32 ShortcutOpenTime = 4.0f;

    // Spawns the flying picture and the in-game shortcut (the 16:9 or the
    // other one) into the scene, and parks the shortcut off screen.
    void spawnCollectibleActors(const ObjectRef& scene);
    void setFlyingActor(const ActorRef& actor);
    void setShortcutActor(const ActorRef& actor);
    const ActorRef& getFlyingActor() const { return m_flyingActor; }
    const ActorRef& getShortcutActor() const { return m_shortcutActor; }

    // Starts a flight of the picture from its place on screen: to the
    // in-game shortcut's element of the picked collectible index, or to the
    // item the player holds.
    void setCollectibleParameters(const Path& picture, u32 index, const Vec3d& screenPos, bool toPlayer);
    // Steps the flight and moves the picture (twice per frame).
    void UpdateCollectible2D(f32 dt);
    u32 getFlightState() const { return m_flightState; }
    u32 getFlightIndex() const { return m_flightIndex; }
    bool isFlightToPlayer() const { return m_flightToPlayer; }
    f32 getFlightTime() const { return m_flightTime; }
    f32 getFlightDuration() const { return m_flightDuration; }
    u32 getPendingHighlight() const { return m_pendingHighlight; }

    // The in-game shortcut: opened on a picked collectible (a second call
    // while open lets it slide out), slid in and out, parked off screen.
    void ShortcutCollectible_Open(u32 index);
    void ShortcutCollectible_Update(f32 dt);
    void openShortcut(f32 dt);
    void closeShortcut(f32 dt);
    // The offset of element 0 in pixels, by the number of elements shown.
    Vec2d ShortcutCollectible_getOffsetStart(bool centred) const;
    void updatePositionOutScreen(const Vec2d& screen);
    // Element index of the in-game shortcut as fractions of the screen.
    Vec2d getShortcutElementPositionFromIndex(u32 index);
    // Going back to the main menu: the open shortcut is put one screen
    // width left of its open place.
    void ForceCloseShortcut();
    bool isOpenedShortcutCollectible() const { return m_shortcutOpen && (m_flags & Flag_ShortcutIn) != 0; }
    bool isShortcutOpening() const { return m_shortcutOpen; }
    f32 getShortcutTimer() const { return m_shortcutTimer; }
    const Vec2d& getShortcutParkedPos() const { return m_shortcutParkedPos; }
    bool getShortcutCollectibleBounds(Vec2d& cornerA, Vec2d& cornerB) const;
    // The letter's request: the map's collectibles in the in-game shortcut,
    // coloured by the records it passes.
    void setColorShortcutCollectibleElements(const Path& map, const vector<WikiItem, MemoryId::mId_Vector>& saved);

    // The two shortcut components, cached once their actors have loaded.
    LKF_WikiShortcutCollectible* getShortcutCollectibleInGameComponent();
    LKF_WikiShortcutCollectible* getShortcutCollectibleMenuComponent();
    // A shortcut is destroyed, unloaded or reloaded: both (and the flying
    // picture's texture) are looked up again when next needed.
    void forgetShortcutComponents();

    // The collectible shortcut of the mission map: the actor that shows the
    // chosen mission's collectibles, whether it shows, and the map it shows.
    void ShortcutCollectibleForMenu_SetActorRef(const ActorRef& actor);
    void ShortcutCollectibleForMenu_Activate(bool active) { m_menuShortcutActive = active; }
    void ShortcutCollectibleForMenu_Update(f32 dt);
    // Shows the collectibles of the game manager's selected map while the
    // mission map is open, coloured by the save.
    void ShortcutCollectibleForMenu_Refresh();
    const ActorRef& getMenuShortcutActor() const { return m_menuShortcutActor; }
    bool isMenuShortcutActive() const { return m_menuShortcutActive; }

    // ---- the encyclopaedia page (LKF_WikiManager_Page.cpp)
    // Friendly ids of the page's elements in the encyclopaedia menu.
    enum ePageElement : u32
    {
        Page_Navigation = 0x1B9906B2u,
        Page_Background = 0xE4C53007u,
        Page_FirstText = 0x4AFB61CBu,
        Page_SecondText = 0xE100ED06u,
        Page_ThirdText = 0xFE37FFA0u,
        Page_ConsoleFrame = 0x4DA23EC1u,
        Page_BottomBox = 0xB298FD1Au,
        Page_FacebookButton = 0x6DFE4614u,
        Page_TwitterButton = 0x5C1F42C0u,
        Page_TouchElement1 = 0x386A84FDu,
        Page_TouchElement2 = 0x802C4C8Au,
        Page_Link1 = 0xA2348EABu,
        Page_Link2 = 0xCFD9A696u,
        Page_Link3 = 0xE02E7FC7u,
        Page_Link4 = 0x91F345BCu,
        Page_CloseButton = 0x1F283CC5u,
        Page_ValidatePrompt = 0xB3A9DD16u,
        Page_BackPrompt = 0x29793964u,
        Page_PartnerLogo = 0x5CCAA133u,
    };
    // Children of the menu and of its two enlarged-text overlays.
    static constexpr u32 FacebookCaptionId = 0x1B95EB2Cu;
    static constexpr u32 TwitterCaptionId = 0xF5F2F06Du;
    static constexpr u32 HistoricMarkId = 0xA375FCEDu;
    static constexpr u32 FirstOverlayMenuId = 0xD60A6B0Du;
    static constexpr u32 FirstOverlayTextId = 0x24E5F6E6u;
    static constexpr u32 SecondOverlayMenuId = 0x9EBD089Bu;
    static constexpr u32 SecondOverlaySecondTextId = 0xD9A7AC3Au;
    static constexpr u32 SecondOverlayThirdTextId = 0xEB7EC0DDu;
    // Localisation ids: the default entry, the third text of a hidden
    // entry, the share captions while not connected and connected.
    static constexpr u32 DefaultOasisId = 1258;
    static constexpr u32 HiddenThirdTextId = 2096;
    static constexpr u32 ShareCaptionOffline = 2161;
    static constexpr u32 ShareCaptionConnected = 2165;

    // Finds the page's elements among the menu's children (those not found
    // yet); the partner logo takes the texture of the language.
    void searchElementHUDWiki(UIMenuBasic* menu);
    // Fills the page's three texts with the entry; hidden at the last scene
    // for the default entry and the collectibles. Sharing is allowed for
    // every entry but the default one.
    void AddOasisInformation(WikiItem* item);
    // The page of an Oasis id (the default entry below 1); nothing for an
    // id no entry has.
    void SelectionWikiFromNavigation(i32 id, bool unused);
    void clearTextDisplay();
    // Styling by kind: historical entries or collectibles.
    void setStyleWikiText(bool historic);
    void setBackGroundColor(bool historic);
    void HideLogoPartner(bool hide);
    // On opening: the elements that suit the running platform.
    void displayElementsByPlateform();
    // Opening fades the bottom box in from 0; closing sets it out.
    void startBottomFade(bool fadeIn);
    void updateBottonboxWithElement(f32 dt);
    // The share captions, the historic mark and the validated elements
    // (sharing, the two enlarged-text overlays).
    void updateValidate();
    // The touch lies on an active external-link element.
    bool canOpenVevodariduURL(const Vec2d& touch) const;
    // The active close button's box, corners (x min, y max) and (x max,
    // y min); false and zeros without one.
    bool getCloseBounds(Vec2d& cornerA, Vec2d& cornerB) const;
    // The navigation's kind, told by the navigation.
    void setHistoricMode(bool historic) { m_historicMode = historic; }
    bool isHistoricMode() const { return m_historicMode; }
    // An overlay was closed: the navigation rebuilds its list of stacked
    // child objects on the next update.
    bool isNavigationRefreshPending() const { return m_refreshNavigation; }
    u32 getShownFirstTextId() const { return m_shownFirstTextId; }
    u32 getShownSecondTextId() const { return m_shownSecondTextId; }
    u32 getShownThirdTextId() const { return m_shownThirdTextId; }
    f32 getShownTextAlpha() const { return m_shownTextAlpha; }
    f32 getBottomAlpha() const { return m_bottomAlpha; }
    bool isBottomFadeActive() const { return m_bottomFadeActive; }
    UIMenuBasic* getOverlayMenu() const { return m_overlayMenu; }

private:
    // The encyclopaedia menu the page elements were found in.
    UIMenuBasic* pageMenu() const;

    ActorRef m_pageMenuActor;
    ActorRef m_navigationActor;
    ActorRef m_backgroundActor;
    ActorRef m_firstTextActor;
    ActorRef m_secondTextActor;
    ActorRef m_thirdTextActor;
    ActorRef m_consoleFrameActor;
    ActorRef m_bottomBoxActor;
    ActorRef m_facebookButtonActor;
    ActorRef m_twitterButtonActor;
    ActorRef m_touchElementActor1;
    ActorRef m_touchElementActor2;
    ActorRef m_linkActor1;
    ActorRef m_linkActor2;
    ActorRef m_linkActor3;
    ActorRef m_linkActor4;
    ActorRef m_closeButtonActor;
    ActorRef m_validatePromptActor;
    ActorRef m_backPromptActor;
    ActorRef m_partnerLogoActor;
    bool m_bottomFadeActive = false;
    bool m_bottomFadeIn = false;
    f32 m_bottomAlpha = 0.0f;
    u32 m_shownFirstTextId = 0;
    u32 m_shownSecondTextId = 0;
    u32 m_shownThirdTextId = 0;
    f32 m_shownTextAlpha = 1.0f;
    bool m_logoBindDone = false;
    bool m_historicMode = true;
    UIMenuBasic* m_overlayMenu = nullptr;

    void updateStatusCollectible2D(f32 dt);
    // The open position of the in-game shortcut as fractions of the screen.
    Vec2d shortcutOpenFractions() const;

    ActorRef m_flyingActor;
    TextureGraphicComponent* m_flyingTexture = nullptr;
    u32 m_flightState = Flight_Idle;
    u32 m_flightIndex = 0;
    bool m_flightToPlayer = false;
    f32 m_flightTime = 0.0f;
    f32 m_flightDuration = 0.0f;
    u32 m_pendingHighlight = NoPendingHighlight;
    ActorRef m_shortcutActor;
    LKF_WikiShortcutCollectible* m_shortcutComponent = nullptr;
    bool m_shortcutOpen = false;
    f32 m_shortcutTimer = -1.0f;
    Vec2d m_shortcutParkedPos = Vec2d(0.0f, 0.0f);
    ActorRef m_menuShortcutActor;
    LKF_WikiShortcutCollectible* m_menuShortcutComponent = nullptr;
    bool m_menuShortcutActive = false;

    // The map's lists, or those of the first map of its group when it has
    // none of its own (resolved tells which path answered).
    const stMapListWikiItem* findMapListsWithAssociation(const Path& map, Path* resolved) const;
    // The map's saved level record; null without one.
    static const LKF_PersistentGameData_Level* getSavedLevel(const Path& map);

    // Screen steps.
    void registerEvents(bool listen);
    void initIconWiki();
    void updateIconVisible(f32 dt);
    bool IconOverlapedByView() const;
    void initWorldWikiBrowserItem();
    void onEventWiki(const LKF_EventWiki& event);
    void onEventWikiTouch(const LKF_EventWikiTouch& event);
    void updatePadPrompts() const;
    void setCameraTargets();
    void applyCamera(const f32 (&rect)[4]) const;
    bool listHas(const vector<WikiItem>& list, u32 id) const;
    // The in-game shortcut's actor and elements on or off (the screen
    // turns them off while it is open).
    void enableShortcutActor(bool enabled);

    // Catalogue.
    vector<WikiItem> m_allItems;
    vector<Path> m_wikiMapList;
    WikiItem* m_currentItem = nullptr;
    Path m_currentMapPath;
    MapListTable m_mapLists;

    // Screen.
    bool m_silentClose = false;
    f32 m_cameraOpen[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_cameraClosed[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_cameraPending = false;
    bool m_closed = true;
    bool m_pausedByWiki = false;
    bool m_reopenPauseMenu = false;
    bool m_animIdle = false;
    bool m_animActive = false;
    f32 m_animTime = 0.0f;
    f32 m_animDuration = 0.0f;
    Vec2d m_openPos = Vec2d(0.0f, 0.0f);
    Vec2d m_closedPos = Vec2d(0.0f, 0.0f);
    u8 m_flags = 0;
    i32 m_lastHistoricIndex = -1;
    ActorRef m_iconActor;
    ActorRef m_iconTextActor;
    bool m_iconInitialised = false;
    bool m_iconVisible = true;
    bool m_iconLocked = false;
    f32 m_iconTime = 0.0f;
    bool m_menuFound = false;
    LKF_WikiNavigation* m_navigation = nullptr;
    ObjectRef m_world;
    bool m_speechCloseEnabled = false;
    bool m_refreshNavigation = false;
    bool m_listening = false;
    LKF_ExtractMenuComponent* m_extractMenu = nullptr;
    ActorRef m_extractMenuActor;
};
} // namespace ZOR
