#pragma once

#include "core/container/vector.h"
#include "core/math/AABB3d.h"
#include "core/types.h"
#include "engine/scene/N3dTree.h"

namespace ZOR
{
class Pickable;
class View;

// Update layer of a placed object: layers exist for pausing (an inactive
// layer is stepped with a zero time step).
enum WorldUpdateLayer : u32
{
    WorldUpdateLayer_0 = 0,
    WorldUpdateLayer_1 = 1,
    WorldUpdateLayer_2 = 2,
    WorldUpdateLayer_3 = 3,
    WorldUpdateLayer_4 = 4,
    WorldUpdateLayer_Count = 5,
};

// How far an object is from every view: out of range (nothing loaded),
// resource range (resources requested, not updated), update range (updated).
enum RangeState : u32
{
    RangeState_Out = 0,
    RangeState_Resource = 1,
    RangeState_Update = 2,
};

// The world update's record of one placed object: its flags, its 3D box, its
// place in the visible list of its layer and group, its bind parent and
// children (a child updates right after its parent) and its dependencies
// (an object updates only once all it depends on are in update range).
// Elements live in pools of the world update; a free element has no pickable.
class WorldUpdateElement : public N3dTreeElement
{
public:
    // Bits of m_flags, from the lowest.
    enum : u32
    {
        Flag_2D = 1u << 0,
        Flag_AllowUpdate = 1u << 1,
        Flag_AlwaysActive = 1u << 2,
        Flag_IsSubSceneActor = 1u << 3,
        Flag_Registered = 1u << 4,
        Flag_SinglePieceMember = 1u << 5,
        Flag_UpdateOnlyWhenVisible = 1u << 6,
        Flag_UpdateOnRequest = 1u << 7,
        Flag_UpdateRequested = 1u << 8,
        UpdateGroupShift = 9, // bits 9 to 12
        UpdateGroupMask = 0xFu << UpdateGroupShift,
        UpdateLayerShift = 13, // bits 13 to 16
        UpdateLayerMask = 0xFu << UpdateLayerShift,
        RangeStateShift = 17, // bits 17 and 18
        RangeStateMask = 0x3u << RangeStateShift,
        TargetRangeStateShift = 19, // bits 19 and 20
        TargetRangeStateMask = 0x3u << TargetRangeStateShift,
    };

    static constexpr u32 AllViews = 0xFFFFFFFFu;

    bool hasFlag(u32 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool is2D() const { return hasFlag(Flag_2D); }
    bool isAllowUpdate() const { return hasFlag(Flag_AllowUpdate); }
    bool isAlwaysActive() const { return hasFlag(Flag_AlwaysActive); }
    bool isSubSceneActor() const { return hasFlag(Flag_IsSubSceneActor); }
    bool isRegistered() const { return hasFlag(Flag_Registered); }
    bool isSinglePieceMember() const { return hasFlag(Flag_SinglePieceMember); }

    u32 getUpdateLayer() const { return (m_flags & UpdateLayerMask) >> UpdateLayerShift; }
    void setUpdateLayer(u32 layer) { setField(UpdateLayerMask, UpdateLayerShift, layer); }
    u32 getUpdateGroup() const { return (m_flags & UpdateGroupMask) >> UpdateGroupShift; }
    void setUpdateGroup(u32 group) { setField(UpdateGroupMask, UpdateGroupShift, group); }
    RangeState getRangeState() const { return RangeState((m_flags & RangeStateMask) >> RangeStateShift); }
    void setRangeState(RangeState state) { setField(RangeStateMask, RangeStateShift, state); }
    RangeState getTargetRangeState() const
    {
        return RangeState((m_flags & TargetRangeStateMask) >> TargetRangeStateShift);
    }
    void setTargetRangeState(RangeState state) { setField(TargetRangeStateMask, TargetRangeStateShift, state); }

    // Whether a view with this mask sees the element.
    bool meetsViewMask(u32 viewMask) const { return (m_viewMask & viewMask) != 0; }
    // Whether 'other' is reached from this element through bind children.
    bool isDescendant(const WorldUpdateElement* other) const;

    u32 getChildCount() const { return m_children.size(); }
    u32 getDependencyCount() const { return m_dependencies.size(); }

    // One bit per view (bit i for view i of the view list); AllViews for all.
    u32 m_viewMask = AllViews;
    // Frame at which the element was last put into an in-range list.
    u32 m_gatherFrame = 0;
    u32 m_flags = 0;
    // Links of the visible list of the element's group in its layer.
    WorldUpdateElement* m_previous = nullptr;
    WorldUpdateElement* m_next = nullptr;
    // Bind parent (a bound child updates right after it) and bind children.
    WorldUpdateElement* m_parent = nullptr;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_children;
    // Views whose view frustum holds the element this frame.
    vector<View*> m_visibleViews;
    // Frame at which the element was last placed in the visible lists.
    u32 m_processedFrame = 0;
    Pickable* m_pickable = nullptr;
    // Copy of the pickable's 3D box, refreshed at registration and relocation.
    AABB3d m_aabb;
    u32 m_poolIndex = 0;
    // Links of the 2D list while registered as 2D, of the pool's free list
    // while free.
    WorldUpdateElement* m_listPrevious = nullptr;
    WorldUpdateElement* m_listNext = nullptr;
    // Elements that must be in update range before this one may update.
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_dependencies;
    // Elements that depend on this one.
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_dependents;

private:
    void setField(u32 mask, u32 shift, u32 value) { m_flags = (m_flags & ~mask) | ((value << shift) & mask); }
};
// How far ahead the world update's walks over its element lists ask for the
// memory of the elements they are about to reach.
constexpr u32 CandidateLookAhead = 8;

// Asks for the lines of an element that the gathering and the update read:
// flags and links, then box and object.
inline void prefetchElement(const WorldUpdateElement* element)
{
    __builtin_prefetch(element);
    __builtin_prefetch(&element->m_aabb);
}
} // namespace ZOR
