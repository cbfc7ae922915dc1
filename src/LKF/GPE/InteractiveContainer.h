#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "gameplay/AI/ActorSpawner.h"

// A box that hands out items: each spawn makes a new item actor from the
// template's item path; the character takes it once it has loaded. It holds
// items of one item type, heavy ones or not.

namespace ZOR
{
class LKF_InteractiveContainer : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveContainer, LKF_InteractiveGenComponent)

public:
    static constexpr u32 NoSpawn = 0xFFFFFFFFu;

    // Asks the spawn pools for the template's item actors.
    void onBecomeActive() override;
    // Leaves the pool (the items already handed out stay).
    void onBecomeInactive() override;
    // Places the spawned items once they have loaded.
    void Update(f32 dt) override;

    u32 getContentItemType() const { return m_contentItemType; }
    void setContentItemType(u32 itemType) { m_contentItemType = itemType; }
    bool holdsHeavyItems() const { return m_holdsHeavy; }
    void setHoldsHeavyItems(bool heavy) { m_holdsHeavy = heavy; }

    // Spawns a new item at the position; the index of its record, or NoSpawn
    // when the box has no item path.
    u32 spawn(const Vec3d& position);
    // The actor spawned under that index (invalid when gone or unknown).
    ActorRef getSpawnedItem(u32 index) const;

private:
    u32 m_contentItemType = 0;
    bool m_holdsHeavy = false;
    ActorSpawner m_spawner;
    vector<ActorRef> m_spawned;
};

class LKF_InteractiveContainer_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveContainer_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_InteractiveContainer)

public:
    // The item actors the box hands out.
    Path m_itemPath;
};
} // namespace ZOR
