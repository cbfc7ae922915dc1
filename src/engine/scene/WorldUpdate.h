#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The world update's entry links and relocation. The spatial tree, the layers
// and the per-frame update come with the scene subsystem; relocation copies
// the object's box into its entry and grows the box of the sub-scene actor
// that owns the object's scene.

namespace ZOR
{
class Pickable;
class WorldUpdateElement;

class WorldUpdate
{
public:
    // The child follows the parent (unbound from a previous parent first);
    // nothing for the same element, a parent below the child, or entries of
    // different update layers.
    void bindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const;
    // Breaks the link when the child's parent is that parent.
    void unbindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const;
    void unbindElementFromParent(WorldUpdateElement* element) const;
    void unbindElementFromChildren(WorldUpdateElement* element) const;
    // The pickable's box moved: the entry follows.
    void checkRelocate(Pickable* pickable);

    u32 getRelocateCount() const { return m_relocateCount; }

    // Puts the pickable's entry into (takes it out of) the always-active
    // set: always-active entries are updated wherever they are, kept in a
    // list of their own instead of the spatial tree. Nothing when the state
    // does not change or the pickable has no entry.
    void setAlwaysActive(Pickable* pickable, bool alwaysActive);
    bool isAlwaysActive(const Pickable* pickable) const;
    bool isAlwaysActive(const WorldUpdateElement* element) const;
    u32 getAlwaysActiveCount() const { return m_alwaysActive.size(); }
    // An entry returned to the pool leaves the always-active set.
    void forgetElement(WorldUpdateElement* element);

private:
    u32 m_relocateCount = 0;
    vector<WorldUpdateElement*, MemoryId::mId_Vector> m_alwaysActive;
};
} // namespace ZOR
