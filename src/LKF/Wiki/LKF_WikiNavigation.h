#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "LKF/Wiki/WikiItem.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// The encyclopaedia screen's thumbnails: a column of the shown map's
// historical entries and a column of its collectibles, one column shown at
// a time. It keeps the selected thumbnail, has the manager fill the page
// with the selected entry, marks unread entries with a pulsing new mark,
// and marks an entry read once its thumbnail has stayed selected for
// m_readDelay seconds (recorded in the save game and announced with
// LKF_EventWikiReadItemFirstTime). Touches select a thumbnail or a kind
// tab; two menu actions switch the kind.

namespace ZOR
{
class TextureGraphicComponent;

class LKF_WikiNavigation : public ActorComponent, public LKF_InputListener, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_WikiNavigation, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 DefaultThumbnailCount = 10;
    static constexpr u32 ActionSwitchA = 0xC9E8B6CFu;
    static constexpr u32 ActionSwitchB = 0x703181D1u;
    static constexpr u32 ReadStat = 0xB803CB89u;
    // Friendly ids of the menu's elements the navigation points at.
    static constexpr u32 HistoricTab = 0x25886B33u;
    static constexpr u32 CollectibleTab = 0x7434A63Bu;
    static constexpr u32 FirstText = 0x4AFB61CBu;
    static constexpr u32 ThirdText = 0xFE37FFA0u;
    static constexpr u32 HistoricTitle = 0xFE7E0F9Cu;
    static constexpr u32 CollectibleTitle = 0x861909CBu;

    // One thumbnail: its four spawned actors and the entry it shows.
    struct stNavigationThumbnail
    {
        ActorRef m_unselectionActor;
        ActorRef m_selectionActor;
        bool m_selected = false;
        ActorRef m_newMarkActor;
        bool m_showNew = false;
        ActorRef m_thumbnailActor;
        WikiItem m_item;
    };
    using ThumbnailList = vector<stNavigationThumbnail, MemoryId::mId_Vector>;
    using ItemList = vector<WikiItem, MemoryId::mId_Vector>;

    LKF_WikiNavigation() = default;
    // Stops listening when it still does.
    ~LKF_WikiNavigation() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return true; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override { (void)views; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override { ActorComponent::onEvent(event); }
    void onUnloadResources() override {}
    void Receive(u32 controller, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;

    // Called by the manager.
    void InitThumbnails(const vector<WikiItem>& historic, const vector<WikiItem>& collectibles);
    void SetSwitchIncollectible(bool collectible);
    void SwitchNavigation(bool skipDisplay);
    void setThumbnailsVisible(bool visible);
    void ResetWikiNavigation();
    void ClearAtNewGame();
    void requestCancelSaveWikiOrCollectibleItem();
    void updateMenuStackedChildObjectsList();
    void setCurrentIndexThumbnailHistoricSelectedFromWikiIndex(u32 id);
    void setCurrentIndexThumbnailCollectibleSelectedFromWikiIndex(u32 id);
    void initThumbnailsHistoricStatusFromSave(const ItemList& saved);
    void initThumbnailsCollectibleStatusFromSave(const ItemList& saved);
    void setThumbnailHistoricStatus(WikiItem::eStatusWikiItem status, u32 id);
    void setThumbnailCollectibleStatus(WikiItem::eStatusWikiItem status, u32 id);
    void setCounts(u32 historicCount, u32 collectibleCount)
    {
        m_historicCount = historicCount;
        m_collectibleCount = collectibleCount;
    }
    void setCollectibleCount(u32 collectibleCount) { m_collectibleCount = collectibleCount; }

    void validateThumbnailWithIndex(i32 index);
    void onClicked(const Vec2d& position);
    void updateSaveWikiOrCollectibleItem(f32 dt);
    bool ProcessSaveWikiItem_Historic(stNavigationThumbnail* thumbnail);
    bool ProcessSaveWikiItem_Collectible(stNavigationThumbnail* thumbnail);
    i32 getIndexThumbnailHistoricFromWikiIndex(u32 id) const;
    i32 getIndexThumbnailCollectibleFromWikiIndex(u32 id) const;
    // The sprite of the entry in the historical or collectible atlas.
    u32 getIndexSpriteFromWikiId(u32 id, bool historic) const;
    // The new marks' scale at the pulse's current point.
    Vec2d getPulseScale() const;
    void UpdateScaleForNewItem(f32 dt);
    // Lays the thumbnails of both kinds out on a w x h screen.
    void UpdateHistoricPosition();
    void UpdateCollectiblePosition();

    u32 getMode() const { return m_mode; }
    bool isHistoricShown() const { return m_historicShown; }
    i32 getCurrent() const { return m_current; }
    u32 getThumbnailCount() const { return m_thumbnailCount; }
    u32 getHistoricCount() const { return m_historicCount; }
    u32 getCollectibleCount() const { return m_collectibleCount; }
    bool isReadPending() const { return m_readPending; }
    ThumbnailList& getHistoricThumbnails() { return m_historicThumbnails; }
    ThumbnailList& getCollectibleThumbnails() { return m_collectibleThumbnails; }

    // Instance data.
    Path m_thumbnailActorPath;
    Path m_newMarkActorPath;
    Path m_selectionActorPath;
    Path m_unselectionActorPath;
    Path m_collectibleAtlasPath;
    Path m_historicAtlasPath;
    Vec2d m_newMarkOffset;
    Vec2d m_newMarkScaleFrom = Vec2d(1.0f, 1.0f);
    f32 m_newMarkPulseTime = 0.0f;
    Vec2d m_newMarkScaleTo = Vec2d(1.0f, 1.0f);
    Path m_reservedPath1;
    u32 m_reservedValue1 = 0;
    u32 m_reservedValue2 = 0;
    Path m_reservedPath2;
    Vec2d m_firstThumbnailOffset;
    Vec2d m_thumbnailSpacing;
    Vec2d m_thumbnailSpacingWide;
    Vec2d m_thumbnailSpacingWide3x2;
    Vec2d m_reservedOffset1;
    u32 m_reservedValue3 = 0;
    u32 m_reservedValue4 = 0;
    Vec2d m_reservedOffset2;
    Path m_reservedPath3;
    Path m_reservedPath4;
    Vec2d m_reservedOffset3;
    f32 m_readDelay = 1.5f;

private:
    void SpawnElementsNavigation();
    void CheckThumbnailIsSpawned();
    void SelectionAndDisplayWikiInfo();
    void RefreshCurrentSeletectedThumbnailStatus();
    void RefreshCurrentSeletectedThumbnailStatus_Historic();
    void RefreshCurrentSeletectedThumbnailStatus_Collectible();
    void ClearSelection();
    void updateMenuDirectionComponents();
    void updateTextBox();
    void UpdateSelection();
    void UpdateDepth(f32 depth);
    void updateThumbnailsActors(f32 dt);
    void setThumbnailHistoricStatusInit(const WikiItem& item);
    void setThumbnailCollectibleStatusInit(const WikiItem& item);
    void ClearThumbnailHistoric();
    void ClearThumbnailCollectible();
    void layOut(ThumbnailList& thumbnails, bool collectible);
    void scheduleRead(stNavigationThumbnail* thumbnail, bool historic);
    void setPicture(stNavigationThumbnail& thumbnail, bool historic, bool black);
    ThumbnailList& shownThumbnails() { return m_mode == 1 ? m_collectibleThumbnails : m_historicThumbnails; }
    u32 shownCount() const { return m_mode == 1 ? m_collectibleCount : m_historicCount; }
    void setMode(bool collectible);
    void stopListening();

    u32 m_thumbnailCount = DefaultThumbnailCount;
    ThumbnailList m_historicThumbnails;
    ThumbnailList m_collectibleThumbnails;
    u32 m_historicCount = 0;
    u32 m_collectibleCount = 0;
    u32 m_mode = 0;
    bool m_historicShown = true;
    i32 m_current = 0;
    TextureGraphicComponent* m_texture = nullptr;
    Path m_historicBackgroundPath;
    Path m_collectibleBackgroundPath;
    bool m_spawnRequested = false;
    bool m_spawned = false;
    bool m_touchRegistered = false;
    bool m_inputRegistered = false;
    f32 m_pulseTime = 0.0f;
    bool m_pulseGrowing = true;
    bool m_readPending = false;
    bool m_readHistoric = false;
    f32 m_readTime = 0.0f;
    stNavigationThumbnail* m_readThumbnail = nullptr;
};

class LKF_WikiNavigation_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_WikiNavigation_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_WikiNavigation)

public:
    // The sprite of an entry: the second value of the first (id, sprite)
    // pair whose first value is the id; 0 when none. A trailing unpaired
    // value is ignored.
    u32 getIndexSpriteFromWikiId(u32 id, bool historic) const;

    vector<u32, MemoryId::mId_Vector> m_collectibleSprites;
    vector<u32, MemoryId::mId_Vector> m_historicSprites;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
};
} // namespace ZOR
