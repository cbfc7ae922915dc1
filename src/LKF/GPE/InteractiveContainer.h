#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/EventSender.h"

// A box that hands out items (a crate of shells, a pile of stones): each use
// spawns one actor of the item path where the user asks, and the user takes
// it in hand or at the waist once it has loaded. The box remembers the items
// it spawned under a running key and destroys the oldest one when more than
// maxSpawnedItems of them exist (one per update). An item placed for good
// (in a receptacle, on a lever) is freed from that bookkeeping.

namespace ZOR
{
class LKF_InteractiveContainer : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveContainer, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool hotReload) override;
    void onSceneActive() override;
    void onSceneInactive() override;

    const Path& getItemPath() const { return m_itemPath; }
    void setItemPath(const Path& path) { m_itemPath = path; }
    u32 getSpawnedItemType() const { return m_spawnedItemType; }
    void setSpawnedItemType(u32 itemType) { m_spawnedItemType = itemType; }
    // The spawned item is carried in both hands (else at the waist).
    bool isItemInHands() const { return m_itemInHands; }
    void setItemInHands(bool inHands) { m_itemInHands = inHands; }
    // Spawned items that may exist at once (0: no limit).
    u32 getMaxSpawnedItems() const { return m_maxSpawnedItems; }
    void setMaxSpawnedItems(u32 count) { m_maxSpawnedItems = count; }
    u32 getSpawnCount() const { return m_spawnCount; }
    u32 getSpawnedItemCount() const { return m_spawnedItems.size(); }

    // Spawns one item at the position (nothing without an item path); the
    // new item's key, or the last key when nothing was spawned.
    u32 spawn(const Vec3d& position);
    // The item spawned under the key while it exists (invalid otherwise).
    ActorRef getSpawnedItem(u32 key) const;
    // Forgets the item: it no longer counts and is never destroyed by the
    // box. False when the box did not hold it.
    bool freeItem(const ActorRef& item);

private:
    struct SpawnedItem
    {
        ActorRef actor;
        u32 key = 0;
    };

    static void onItemReady(void* userData, Actor* item);
    void triggerMusicChildren(bool wake) const;

    Path m_itemPath;
    u32 m_spawnedItemType = 0;
    bool m_itemInHands = false;
    EventSender m_onSpawnEvent;
    u32 m_maxSpawnedItems = 3;

    ActorSpawner m_itemSpawner;
    u32 m_spawnCount = 0;
    // Oldest first. Walked with full-width indexes: with no limit, or a limit
    // above 255, a byte-wide index would wrap onto the wrong entry.
    vector<SpawnedItem> m_spawnedItems;
};

class LKF_InteractiveContainer_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveContainer_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_InteractiveContainer)
};
} // namespace ZOR
