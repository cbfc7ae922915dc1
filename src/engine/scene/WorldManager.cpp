#include "engine/scene/WorldManager.h"

#include "core/object/ObjectPath.h"
#include "engine/actors/Actor.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldUpdateElement.h"

namespace ZOR
{
namespace
{
void removeFrom(vector<WorldUpdateElement*, MemoryId::mId_Vector>& list, WorldUpdateElement* element)
{
    const u32 index = list.find(element);
    if (index < list.size())
        list.erase(list.begin() + index);
}

// A pickable that cannot be deleted yet: still being loaded, or an actor
// running one of its own relays (a component asking for its actor's
// destruction from its update or event handling must not free the actor
// under that relay).
bool mustWaitForDelete(const Pickable* pickable)
{
    if (pickable->hasStatus(Pickable::Status_Loading))
        return true;
    return pickable->IsClassCRC(Actor::GetClassCRCStatic()) && static_cast<const Actor*>(pickable)->isRunningRelay();
}
} // namespace

WorldManager::~WorldManager()
{
    // Pickables queued while loading are deleted now, loaded or not.
    while (!m_pendingDelete.empty())
    {
        Pickable* pickable = m_pendingDelete.back();
        m_pendingDelete.pop_back();
        pickable->setStatusBits(Pickable::Status_Loading, false);
        internalDeletePickable(pickable);
    }
    // Every entry ever handed out belongs to the pool.
    for (WorldUpdateElement* element : m_allElements)
        delete element;
    if (_instance == this)
        _instance = nullptr;
}

void WorldManager::requestUpdateElement(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    WorldUpdateElement* element = nullptr;
    if (!m_freeElements.empty())
    {
        element = m_freeElements.back();
        m_freeElements.pop_back();
    }
    else
    {
        element = new (MemoryId::mId_System) WorldUpdateElement();
        if (element == nullptr)
            return;
        if (!m_allElements.push_back(element))
        {
            delete element;
            return;
        }
    }
    element->m_pickable = pickable;
    element->m_aabb = pickable->getAABB3d();
    element->m_flags = 1u << WorldUpdateElement::UpdateGroupShift;
    const World* world = pickable->getWorld();
    if (world == nullptr || world->getUpdateSwitch())
        element->m_flags |= WorldUpdateElement::Flag_WorldUpdateSwitch;
    element->m_viewMask = -1;
    pickable->setWorldUpdateElement(element);
}

void WorldManager::releaseUpdateElement(Pickable* pickable)
{
    if (pickable == nullptr || pickable->getWorldUpdateElement() == nullptr)
        return;
    unregisterDependencies(pickable);
    WorldUpdateElement* element = pickable->getWorldUpdateElement();
    m_worldUpdate.unbindElementFromParent(element);
    m_worldUpdate.unbindElementFromChildren(element);
    element->m_pickable = nullptr;
    element->m_flags = 0;
    pickable->setWorldUpdateElement(nullptr);
    m_worldUpdate.forgetElement(element);
    m_freeElements.push_back(element);
}

void WorldManager::deletePickable(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    if (mustWaitForDelete(pickable))
        addPickableForDelete(pickable);
    else
        internalDeletePickable(pickable);
}

void WorldManager::addPickableForDelete(Pickable* pickable)
{
    if (pickable != nullptr && m_pendingDelete.find(pickable) >= m_pendingDelete.size())
        m_pendingDelete.push_back(pickable);
}

void WorldManager::processPendingDeletes()
{
    // Deleting may queue others: the list is read again at every step.
    for (u32 i = 0; i < m_pendingDelete.size();)
    {
        Pickable* pickable = m_pendingDelete[i];
        if (mustWaitForDelete(pickable))
        {
            ++i;
            continue;
        }
        m_pendingDelete.erase(m_pendingDelete.begin() + i);
        internalDeletePickable(pickable);
    }
}

void WorldManager::internalDeletePickable(Pickable* pickable)
{
    unregisterForUpdate(pickable);
    if (Scene* scene = pickable->getScene())
    {
        scene->unregisterPickable(pickable, true);
        return;
    }
    unregisterDependencies(pickable);
    releaseUpdateElement(pickable);
    if (pickable->hasStatus(Pickable::Status_Finalized))
        pickable->onStartDestroy(false);
    pickable->onDestroy(false);
    delete pickable;
}

void WorldManager::registerForUpdate(Pickable* pickable, bool)
{
    if (pickable != nullptr && !isRegisteredForUpdate(pickable))
        m_updated.push_back(pickable);
}

void WorldManager::unregisterForUpdate(Pickable* pickable)
{
    const u32 index = m_updated.find(pickable);
    if (index < m_updated.size())
        m_updated.erase(m_updated.begin() + index);
}

bool WorldManager::isRegisteredForUpdate(const Pickable* pickable) const
{
    return m_updated.find(const_cast<Pickable*>(pickable)) < m_updated.size();
}

void WorldManager::broadcastPickableSceneEnabled(const Scene*, Pickable*)
{
    ++m_sceneEnabledCount;
}

void WorldManager::broadcastPickableSceneDisabled(const Scene*, Pickable*)
{
    ++m_sceneDisabledCount;
}

void WorldManager::registerDependencies(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    for (const ObjectPath& path : pickable->getDependencies())
    {
        Pickable* other = SceneObjectPathUtils::getObjectFromRelativePath(pickable, path);
        WorldUpdateElement* otherElement = other != nullptr ? other->getWorldUpdateElement() : nullptr;
        if (otherElement == nullptr || otherElement == element)
            continue;
        if (element->m_dependencies.find(otherElement) < element->m_dependencies.size())
            continue;
        element->m_dependencies.push_back(otherElement);
        otherElement->m_dependents.push_back(element);
    }
}

void WorldManager::unregisterDependencies(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    for (WorldUpdateElement* other : element->m_dependencies)
        removeFrom(other->m_dependents, element);
    for (WorldUpdateElement* other : element->m_dependents)
        removeFrom(other->m_dependencies, element);
    element->m_dependencies.clear();
    element->m_dependents.clear();
}
} // namespace ZOR
