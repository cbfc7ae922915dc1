#pragma once

#include "core/container/vector.h"
#include "core/math/AABB3d.h"
#include "core/types.h"

namespace ZOR
{
class Pickable;

// A placed object's entry in the world update: its flags, its 3D box, its
// parent/child order (a child updates after its parent) and its dependency
// links (an entry updates once every dependency is updated).
class WorldUpdateElement
{
public:
    // Bits of m_flags.
    enum : u32
    {
        Flag_2D = 0x1,
        Flag_WorldUpdateSwitch = 0x2,
        Flag_ConditionalUpdate = 0x40,
        UpdateGroupShift = 10, // bits 10 to 13
        UpdateGroupMask = 0xFu << UpdateGroupShift,
        UpdateLayerShift = 14, // bits 14 to 17
        UpdateLayerMask = 0xFu << UpdateLayerShift,
    };

    u32 getUpdateLayer() const { return (m_flags & UpdateLayerMask) >> UpdateLayerShift; }
    u32 getUpdateGroup() const { return (m_flags & UpdateGroupMask) >> UpdateGroupShift; }
    u32 getChildCount() const { return m_children.size(); }
    u32 getDependencyCount() const { return m_dependencies.size(); }

    Pickable* m_pickable = nullptr;
    u32 m_flags = 0;
    // View mask, -1 when none (written for the content of sub-scene actors).
    i32 m_viewMask = -1;
    AABB3d m_aabb;
    WorldUpdateElement* m_parent = nullptr;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_children;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_dependencies;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_dependents;
};
} // namespace ZOR
