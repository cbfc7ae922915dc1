#pragma once

#include "LKF/Components/LKF_HudBounds.h"
#include "LKF/Components/LKF_HudScreenManager.h"
#include "LKF/Wiki/WikiItem.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"

// The in-game encyclopaedia's manager. It keeps the catalogue, built once
// from the game's configuration: every entry (historical ones first, with
// their live statuses) and, per map, its ordered historical entries and
// collectibles. It also knows whether its screen is open or closing,
// when it may open, its HUD icon (shown for a configured time once a new item
// arrives) and the screen rectangles of its close button, icon, collectible
// shortcut and web link, which its screen sets while they show.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. It listens to LKF_EventWikiTouch
// from init until it is destroyed.

namespace ZOR
{
class LKF_GameManagerConfig_Template;
class LKF_PersistentGameData_Level;
class LKF_WikiShortcutCollectible;
class TextureGraphicComponent;

class LKF_WikiManager : public LKF_HudScreenManager
{
public:
    static LKF_WikiManager* s_instance;
    // Bit of the flags word set while the screen is open.
    static constexpr u32 Flag_Open = 4;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    // Builds the catalogue from the game manager's configuration when there
    // is one.
    LKF_WikiManager();
    // Forgets s_instance when it is this manager.
    ~LKF_WikiManager() override;
    LKF_WikiManager(const LKF_WikiManager&) = delete;
    LKF_WikiManager& operator=(const LKF_WikiManager&) = delete;

    // Takes the icon's visible time and the HUD setting from the game's
    // configuration, closes everything and starts listening.
    void init();
    // Runs the icon's visible time and finishes a closing.
    void Update(f32 dt);
    // Closed at once, icon hidden, shortcut closed.
    void ResetWiki();
    // A new game starts: closed as by ResetWiki; historical entries become
    // New and collectibles Locked.
    void ClearAtNewGame();
    // The screen's actors are gone: every rectangle is forgotten.
    void onUnloadRessources();
    // LKF_EventWikiTouch: a close request, or a touch while open, closes the
    // screen; a touch while closed opens it when it may open in game.
    void onEvent(Event* event) override;

    // The flags word: Flag_Open while open, Flag_ShortcutIn while the
    // collectible shortcut of the game has slid in.
    u32 getFlags() const { return (isOpen() ? Flag_Open : 0u) | (m_shortcutIn ? Flag_ShortcutIn : 0u); }
    // Closes the screen (animated: closing until the next update).
    void CloseWiki(bool animated) { close(animated); }

    // The HUD icon: visible for the configured time, then inactive.
    void setIconIsVisible(bool visible);
    bool getIconIsActif() const { return m_iconTimer > 0.0f; }
    f32 getIconVisibleTime() const { return m_iconVisibleTime; }

    const Path& getCurrentMapPath() const { return m_currentMapPath; }

    // One map's entries, each list in the map's configured order.
    struct stMapListWikiItem
    {
        vector<WikiItem> m_historic;
        vector<WikiItem> m_collectibles;
    };

    // Rebuilds the catalogue: the id triples (Oasis id first) of the two
    // entry lists, filed under the maps of the records naming them, then
    // each map's lists ordered as its records. An incomplete trailing
    // triple is ignored.
    void buildCatalogue(const LKF_GameManagerConfig_Template& config);
    // Adds one entry to the catalogue and to its map's list of its kind.
    void addItem(const WikiItem& item);
    const vector<WikiItem>& getAllItems() const { return m_allItems; }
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

    // The saved statuses of the map's entries become the live ones.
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

    // Screen rectangles (each answers whether it exists).
    LKF_HudBounds& closeBounds() { return m_closeBounds; }
    LKF_HudBounds& iconBounds() { return m_iconBounds; }
    LKF_HudBounds& linkBounds() { return m_linkBounds; }
    bool getCloseBounds(Vec2d& cornerA, Vec2d& cornerB) const { return m_closeBounds.get(cornerA, cornerB); }
    bool getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const { return m_iconBounds.get(cornerA, cornerB); }

    // The position lies on the web link of the open screen.
    bool canOpenVevodariduURL(const Vec2d& position) const { return isOpen() && m_linkBounds.contains(position); }

    // ---- the collectible pick-up flight and the two collectible shortcuts
    // (LKF_WikiManager_Shortcut.cpp)
    static constexpr u32 Flag_ShortcutIn = 16;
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
    bool isOpenedShortcutCollectible() const { return m_shortcutOpen && m_shortcutIn; }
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
    // A shortcut is destroyed, unloaded or reloaded: both are looked up
    // again when next needed.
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

private:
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
    bool m_shortcutIn = false;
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

    vector<WikiItem> m_allItems;
    vector<Path> m_wikiMapList;
    WikiItem* m_currentItem = nullptr;
    Path m_currentMapPath;
    map<StringID, stMapListWikiItem> m_mapLists;
    f32 m_iconTimer = 0.0f;
    f32 m_iconVisibleTime = 5.0f;
    LKF_HudBounds m_closeBounds;
    LKF_HudBounds m_iconBounds;
    LKF_HudBounds m_linkBounds;
};
} // namespace ZOR
