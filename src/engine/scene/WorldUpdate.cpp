#include "engine/scene/WorldUpdate.h"

#include "engine/actors/SubSceneActor.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldUpdateElement.h"

namespace ZOR
{
void WorldUpdate::bindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const
{
    if (parent == nullptr || child == nullptr || parent == child)
        return;
    for (const WorldUpdateElement* above = parent->m_parent; above != nullptr; above = above->m_parent)
    {
        if (above == child)
            return;
    }
    if (parent->getUpdateLayer() != child->getUpdateLayer())
        return;
    unbindElementFromParent(child);
    if (parent->m_children.push_back(child))
        child->m_parent = parent;
}

void WorldUpdate::unbindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const
{
    if (child == nullptr || parent == nullptr || child->m_parent != parent)
        return;
    const u32 index = parent->m_children.find(child);
    if (index < parent->m_children.size())
        parent->m_children.unordered_erase(parent->m_children.begin() + index);
    child->m_parent = nullptr;
}

void WorldUpdate::unbindElementFromParent(WorldUpdateElement* element) const
{
    if (element != nullptr)
        unbindElement(element->m_parent, element);
}

void WorldUpdate::unbindElementFromChildren(WorldUpdateElement* element) const
{
    if (element == nullptr)
        return;
    while (!element->m_children.empty())
        unbindElement(element, element->m_children.back());
}

void WorldUpdate::setAlwaysActive(Pickable* pickable, bool alwaysActive)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    const u32 index = m_alwaysActive.find(element);
    const bool present = index < m_alwaysActive.size();
    if (alwaysActive && !present)
        m_alwaysActive.push_back(element);
    else if (!alwaysActive && present)
        m_alwaysActive.unordered_erase(m_alwaysActive.begin() + index);
}

bool WorldUpdate::isAlwaysActive(const WorldUpdateElement* element) const
{
    return element != nullptr && m_alwaysActive.find(const_cast<WorldUpdateElement*>(element)) < m_alwaysActive.size();
}

bool WorldUpdate::isAlwaysActive(const Pickable* pickable) const
{
    return pickable != nullptr && isAlwaysActive(pickable->getWorldUpdateElement());
}

void WorldUpdate::forgetElement(WorldUpdateElement* element)
{
    const u32 index = m_alwaysActive.find(element);
    if (index < m_alwaysActive.size())
        m_alwaysActive.unordered_erase(m_alwaysActive.begin() + index);
}

void WorldUpdate::checkRelocate(Pickable* pickable)
{
    ++m_relocateCount;
    // Each owner whose box grows and who is active follows in turn.
    while (pickable != nullptr)
    {
        if (WorldUpdateElement* element = pickable->getWorldUpdateElement())
            element->m_aabb = pickable->getAABB3d();
        SubSceneActor* owner = pickable->getParentSubSceneActor();
        if (owner == nullptr || owner->getAABB().contains(pickable->getAABB()))
            return;
        owner->growAABB(pickable->getAABB());
        if (!owner->hasStatus(Pickable::Status_Active))
            return;
        pickable = owner;
    }
}
} // namespace ZOR
