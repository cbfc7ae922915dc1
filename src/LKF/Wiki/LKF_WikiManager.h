#pragma once

#include "LKF/Components/LKF_HudBounds.h"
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
// its caption, and the screen rectangles of its close button, icon,
// collectible shortcut and web link.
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
class UIMenu;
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
    static constexpr u32 NavigationChild = 0x1B9906B2u;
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
    // The menu's navigation when the menu's child does not carry it (menus
    // built by tools and tests).
    void setNavigation(LKF_WikiNavigation* navigation) { m_navigation = navigation; }
    void requestNavigationRefresh() { m_refreshNavigation = true; }

    // ---- page (the parts the screen and the navigation use)

    // The page shows that entry (the default page for an id without entry).
    void SelectionWikiFromNavigation(i32 id);
    void AddOasisInformation();
    void HideLogoPartner(bool hide) { m_logoHidden = hide; }
    void setStyleWikiText(bool historic) { m_historicStyle = historic; }
    void setBackGroundColor(bool historic) { m_historicBackground = historic; }
    bool isHistoricMode() const { return m_historicMode; }
    void setHistoricMode(bool historic) { m_historicMode = historic; }
    bool isLogoPartnerHidden() const { return m_logoHidden; }

    // ---- shortcuts

    // The collectible shortcut of the game.
    bool isOpenedShortcutCollectible() const { return m_shortcutOpen; }
    void ForceCloseShortcut() { m_shortcutOpen = false; }

    // The collectible shortcut of the mission map: the actor that shows the
    // chosen mission's collectibles, whether it shows, and the map it shows.
    void ShortcutCollectibleForMenu_SetActorRef(const ActorRef& actor);
    void ShortcutCollectibleForMenu_Activate(bool active) { m_menuShortcutActive = active; }
    // Takes the game manager's selected map while the mission map is open.
    void ShortcutCollectibleForMenu_Refresh();
    const ActorRef& getMenuShortcutActor() const { return m_menuShortcutActor; }
    bool isMenuShortcutActive() const { return m_menuShortcutActive; }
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
    bool hasMapLists() const { return !m_mapLists.empty(); }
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

    LKF_HudBounds& closeBounds() { return m_closeBounds; }
    LKF_HudBounds& iconBounds() { return m_iconBounds; }
    LKF_HudBounds& shortcutBounds() { return m_shortcutBounds; }
    LKF_HudBounds& linkBounds() { return m_linkBounds; }
    bool getCloseBounds(Vec2d& cornerA, Vec2d& cornerB) const { return m_closeBounds.get(cornerA, cornerB); }
    // The icon's box: 50 each side of its position (set when the icon is
    // placed).
    bool getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const;
    bool getShortcutCollectibleBounds(Vec2d& cornerA, Vec2d& cornerB) const
    {
        return m_shortcutOpen && m_shortcutBounds.get(cornerA, cornerB);
    }
    // The found-collectible display: the picture shown, its value, its
    // place on screen and whether it shows.
    void setCollectibleParameters(const Path& picture, u32 value, const Vec3d& screenPos, bool visible)
    {
        m_collectiblePicture = picture;
        m_collectibleValue = value;
        m_collectibleScreenPos = screenPos;
        m_collectibleVisible = visible;
    }
    const Path& getCollectiblePicture() const { return m_collectiblePicture; }
    u32 getCollectibleValue() const { return m_collectibleValue; }
    const Vec3d& getCollectibleScreenPos() const { return m_collectibleScreenPos; }
    bool isCollectibleVisible() const { return m_collectibleVisible; }

    // The position lies on the web link of the open screen.
    bool canOpenVevodariduURL(const Vec2d& position) const { return isOpen() && m_linkBounds.contains(position); }

private:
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
    UIMenu* m_overlayMenu = nullptr;
    bool m_refreshNavigation = false;
    bool m_listening = false;
    LKF_ExtractMenuComponent* m_extractMenu = nullptr;
    ActorRef m_extractMenuActor;

    // Page.
    bool m_historicMode = true;
    bool m_logoHidden = false;
    bool m_historicStyle = true;
    bool m_historicBackground = true;

    // Shortcuts.
    bool m_shortcutOpen = false;
    bool m_menuShortcutActive = false;
    ActorRef m_menuShortcutActor;

    LKF_HudBounds m_closeBounds;
    LKF_HudBounds m_iconBounds;
    LKF_HudBounds m_shortcutBounds;
    LKF_HudBounds m_linkBounds;
    Path m_collectiblePicture;
    u32 m_collectibleValue = 0;
    Vec3d m_collectibleScreenPos = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_collectibleVisible = false;
};
} // namespace ZOR
