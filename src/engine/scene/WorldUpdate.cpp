#include "engine/scene/WorldUpdate.h"

#include "core/error/Assert.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectPath.h"
#include "core/thread/Mutex.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/animation/AnimManager.h"
#include "engine/display/View.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/N3dTree.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"

#include <new>

namespace ZOR
{
namespace
{
u32 currentFrame()
{
    return Singletons::get().m_frameNumber;
}

// Visible lists are indexed by group; a group beyond the two updates last.
u32 visibleGroupOf(const WorldUpdateElement* element)
{
    const u32 group = element->getUpdateGroup();
    return group < WorldUpdate::UpdateGroup_Count ? group : WorldUpdate::UpdateGroup_1;
}

// Removes one occurrence, keeping the order of the others.
template <typename List, typename T>
void eraseFirst(List& list, T value)
{
    const u32 index = list.find(value);
    if (index < list.size())
        list.erase(list.begin() + index);
}

// Removes one occurrence; the last entry moves into its place.
template <typename List, typename T>
void eraseFirstUnordered(List& list, T value)
{
    const u32 index = list.find(value);
    if (index < list.size())
        list.unordered_erase(list.begin() + index);
}

struct PoolLock
{
    explicit PoolLock(Mutex* mutex) : m_mutex(mutex)
    {
        if (m_mutex != nullptr)
            m_mutex->lock();
    }
    ~PoolLock()
    {
        if (m_mutex != nullptr)
            m_mutex->unlock();
    }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;
    Mutex* m_mutex;
};
} // namespace

// ---------------------------------------------------------------- element

bool WorldUpdateElement::isDescendant(const WorldUpdateElement* other) const
{
    for (const WorldUpdateElement* child : m_children)
    {
        if (child == other || child->isDescendant(other))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- layer lists

void WorldUpdate::UpdateLayerElementList::addToInRange(const UpdateLayerElementList& other)
{
    for (WorldUpdateElement* element : other.m_inRange)
        m_inRange.push_back(element);
}

void WorldUpdate::UpdateLayerElementList::linkAfter(WorldUpdateElement* element, WorldUpdateElement* after, u32 group)
{
    element->m_previous = after;
    if (after == nullptr)
    {
        element->m_next = m_visibleHead[group];
        if (m_visibleHead[group] != nullptr)
            m_visibleHead[group]->m_previous = element;
        m_visibleHead[group] = element;
    }
    else
    {
        element->m_next = after->m_next;
        if (after->m_next != nullptr)
            after->m_next->m_previous = element;
        after->m_next = element;
    }
    if (element->m_next == nullptr)
        m_visibleTail[group] = element;
}

void WorldUpdate::UpdateLayerElementList::addToVisible(WorldUpdateElement* element)
{
    const u32 group = visibleGroupOf(element);
    const WorldUpdateElement* parent = element->m_parent;
    if (parent != nullptr && visibleGroupOf(parent) == group && parent->m_processedFrame == element->m_processedFrame &&
        parent->getUpdateLayer() == element->getUpdateLayer())
    {
        linkAfter(element, const_cast<WorldUpdateElement*>(parent), group);
    }
    else
    {
        // A parent processed in another layer this frame (its layer changed
        // after the bind) is not followed: the child goes to the tail of its
        // own group so that it is still updated.
        linkAfter(element, m_visibleTail[group], group);
    }
    for (WorldUpdateElement* child : element->m_children)
    {
        if (visibleGroupOf(child) == group && child->getUpdateLayer() == element->getUpdateLayer() &&
            child->m_processedFrame == element->m_processedFrame)
        {
            removeFromVisible(child);
            addToVisible(child);
        }
    }
}

void WorldUpdate::UpdateLayerElementList::removeFromVisible(WorldUpdateElement* element)
{
    for (u32 group = 0; group < UpdateGroup_Count; ++group)
    {
        if (m_visibleHead[group] == element)
            m_visibleHead[group] = element->m_next;
        if (m_visibleTail[group] == element)
            m_visibleTail[group] = element->m_previous;
    }
    if (element->m_previous != nullptr)
        element->m_previous->m_next = element->m_next;
    if (element->m_next != nullptr)
        element->m_next->m_previous = element->m_previous;
    element->m_previous = nullptr;
    element->m_next = nullptr;
}

// ---------------------------------------------------------------- construction

WorldUpdate::WorldUpdate()
{
    _instance = this;
    const u32 splitCounts[3] = {1, 1, 1};
    m_tree = new (MemoryId::mId_Scene) N3dTree(
        AABB3d(Vec3d(-1000000.0f, -1000000.0f, -1000000.0f), Vec3d(1000000.0f, 1000000.0f, 1000000.0f)),
        AABB3d(Vec3d(-3500.0f, -2000.0f, -1000.0f), Vec3d(2500.0f, 1650.0f, 890.0f)), splitCounts, nullptr, 0, 8);
    m_poolLock = new (MemoryId::mId_System) Mutex();
    if (m_tree == nullptr || m_poolLock == nullptr)
        ZOR_LOG_ERROR("WorldUpdate: cannot allocate the spatial tree or the pool lock");
    createPool();
}

WorldUpdate::~WorldUpdate()
{
    releaseGatherJobs();
    delete m_tree;
    m_tree = nullptr;
    for (ElementPool& pool : m_pools)
    {
        for (u32 i = 0; i < ElementPoolSize; ++i)
            pool.m_elements[i].~WorldUpdateElement();
        Memory::free(pool.m_elements);
    }
    m_pools.clear();
    delete m_poolLock;
}

bool WorldUpdate::createPool()
{
    void* block = Memory::mallocCategory(u64(sizeof(WorldUpdateElement)) * ElementPoolSize, MemoryId::mId_Scene);
    if (block == nullptr)
        return false;
    ElementPool pool;
    pool.m_elements = static_cast<WorldUpdateElement*>(block);
    pool.m_index = m_pools.size();
    for (u32 i = 0; i < ElementPoolSize; ++i)
    {
        WorldUpdateElement* element = new (&pool.m_elements[i]) WorldUpdateElement();
        element->m_poolIndex = pool.m_index;
        element->setUpdateGroup(UpdateGroup_None);
        element->setFlag(WorldUpdateElement::Flag_AllowUpdate, true);
        element->m_listPrevious = i > 0 ? &pool.m_elements[i - 1] : nullptr;
        element->m_listNext = i + 1 < ElementPoolSize ? &pool.m_elements[i + 1] : nullptr;
    }
    pool.m_freeHead = &pool.m_elements[0];
    pool.m_freeTail = &pool.m_elements[ElementPoolSize - 1];
    if (!m_pools.push_back(pool))
    {
        for (u32 i = 0; i < ElementPoolSize; ++i)
            pool.m_elements[i].~WorldUpdateElement();
        Memory::free(block);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- element life

u32 WorldUpdate::getPoolCount() const
{
    PoolLock lock(m_poolLock);
    return m_pools.size();
}

WorldUpdateElement* WorldUpdate::getFreeElement()
{
    PoolLock lock(m_poolLock);
    ElementPool* source = nullptr;
    for (ElementPool& pool : m_pools)
    {
        if (pool.m_freeHead != nullptr)
        {
            source = &pool;
            break;
        }
    }
    if (source == nullptr)
    {
        if (!createPool())
        {
            ZOR_LOG_ERROR("WorldUpdate: cannot allocate a pool of %u elements", ElementPoolSize);
            return nullptr;
        }
        source = &m_pools.back();
    }
    WorldUpdateElement* element = source->m_freeHead;
    ZOR_ASSERT_MSG(element->m_pickable == nullptr, "a free update element still names a pickable");
    source->m_freeHead = element->m_listNext;
    if (source->m_freeHead != nullptr)
        source->m_freeHead->m_listPrevious = nullptr;
    else
        source->m_freeTail = nullptr;
    element->m_listPrevious = nullptr;
    element->m_listNext = nullptr;
    return element;
}

void WorldUpdate::requestElement(Pickable* pickable)
{
    if (pickable == nullptr)
        return;
    WorldUpdateElement* element = getFreeElement();
    if (element == nullptr)
        return;
    element->m_pickable = pickable;
    element->m_aabb = pickable->getAABB3d();
    u32 flags = 0;
    if (pickable->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        flags |= WorldUpdateElement::Flag_IsSubSceneActor;
    const World* world = pickable->getWorld();
    if (world != nullptr && world->getAllowUpdate())
        flags |= WorldUpdateElement::Flag_AllowUpdate;
    element->m_flags = flags;
    element->setUpdateGroup(UpdateGroup_1);
    element->setUpdateLayer(WorldUpdateLayer_0);
    element->m_treeKey = element;
    element->m_treeNode = nullptr;
    element->m_gatherFrame = 0;
    element->m_processedFrame = 0;
    element->m_parent = nullptr;
    element->m_previous = nullptr;
    element->m_next = nullptr;
    element->m_visibleViews.clear();
    element->m_dependencies.clear();
    element->m_dependents.clear();
    element->m_viewMask = WorldUpdateElement::AllViews;
    pickable->setWorldUpdateElement(element);
}

void WorldUpdate::releaseElement(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    unregisterChildrenDependencies(pickable);
    unregisterDependencyList(pickable);
    unbindElementFromParent(element);
    unbindElementFromChildren(element);
    // An element released while still registered (its pickable deleted
    // without leaving its scene first, on the main thread) leaves every list
    // first, so that no list keeps a free element or a deleted pickable.
    // Releases from the scene-loading thread come after the unregistration
    // and touch none of the main thread's lists.
    if (element->isRegistered())
    {
        eraseFirstUnordered(m_unregisterQueue, pickable);
        internalUnregisterElement(element, pickable);
    }
    element->m_pickable = nullptr;
    element->m_viewMask = WorldUpdateElement::AllViews;
    element->setFlag(WorldUpdateElement::Flag_AlwaysActive, false);
    element->setUpdateGroup(UpdateGroup_None);
    element->setRangeState(RangeState_Out);
    element->m_visibleViews.clear();
    {
        PoolLock lock(m_poolLock);
        // Pools are never freed before the update itself, so the element's
        // pool is still there.
        ZOR_ASSERT_MSG(element->m_poolIndex < m_pools.size(), "a released update element outside every pool");
        if (element->m_poolIndex < m_pools.size())
        {
            ElementPool& pool = m_pools[element->m_poolIndex];
            element->m_listNext = nullptr;
            element->m_listPrevious = pool.m_freeTail;
            if (pool.m_freeTail != nullptr)
                pool.m_freeTail->m_listNext = element;
            else
                pool.m_freeHead = element;
            pool.m_freeTail = element;
        }
    }
    pickable->setWorldUpdateElement(nullptr);
}

void WorldUpdate::registerElement(Pickable* pickable, bool singlePieceMember)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    element->setFlag(WorldUpdateElement::Flag_SinglePieceMember, singlePieceMember);
    // Registered again in the frame that unregistered it: the removal is
    // cancelled and the element keeps its places.
    eraseFirstUnordered(m_unregisterQueue, pickable);
    const RangeState target = element->getTargetRangeState();
    if (!pickable->hasStatus(Pickable::Status_ResourcesRequested) && target != RangeState_Out &&
        target == element->getRangeState())
    {
        pickable->loadResources();
        if (!pickable->hasStatus(Pickable::Status_Active) && target == RangeState_Update)
            pickable->onBecomeActive();
    }
    if (element->isRegistered())
        return;
    element->m_aabb = pickable->getAABB3d();
    if (!singlePieceMember)
    {
        if (element->is2D())
        {
            element->m_listNext = nullptr;
            element->m_listPrevious = m_2DListTail;
            if (m_2DListTail != nullptr)
                m_2DListTail->m_listNext = element;
            else
                m_2DListHead = element;
            m_2DListTail = element;
        }
        else if (element->isAlwaysActive())
            m_alwaysActiveList.push_back(element);
        else if (m_tree != nullptr)
            m_tree->addItem(element, element->m_aabb);
    }
    else if (element->isAlwaysActive())
        m_alwaysActiveList.push_back(element);
    element->m_gatherFrame = 0;
    element->m_processedFrame = 0;
    element->setFlag(WorldUpdateElement::Flag_Registered, true);
}

void WorldUpdate::unregisterElement(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    if (m_updating)
    {
        if (m_unregisterQueue.find(pickable) >= m_unregisterQueue.size())
            m_unregisterQueue.push_back(pickable);
        return;
    }
    internalUnregisterElement(element, pickable);
}

bool WorldUpdate::isUnregisterQueued(const Pickable* pickable) const
{
    return m_unregisterQueue.find(const_cast<Pickable*>(pickable)) < m_unregisterQueue.size();
}

void WorldUpdate::internalUnregisterElement(WorldUpdateElement* element, Pickable* pickable)
{
    if (element == nullptr)
        return;
    removeFromVisibleList(element);
    if (pickable != nullptr)
    {
        if (pickable->hasStatus(Pickable::Status_Active))
            pickable->onBecomeInactive();
        if (pickable->hasStatus(Pickable::Status_ResourcesRequested))
            pickable->unloadResources();
    }
    // The element leaves the place it actually holds, even when its flags
    // changed after it was registered.
    if (element->m_listPrevious != nullptr || m_2DListHead == element)
    {
        if (element->m_listPrevious != nullptr)
            element->m_listPrevious->m_listNext = element->m_listNext;
        else
            m_2DListHead = element->m_listNext;
        if (element->m_listNext != nullptr)
            element->m_listNext->m_listPrevious = element->m_listPrevious;
        else
            m_2DListTail = element->m_listPrevious;
    }
    if (element->isAlwaysActive())
        eraseFirst(m_alwaysActiveList, element);
    if (element->m_treeNode != nullptr && m_tree != nullptr)
        m_tree->removeItem(element);
    // Unregistered between this frame's update and its draw: not drawn.
    if (pickable != nullptr && element->m_processedFrame == currentFrame())
    {
        eraseFirstUnordered(m_drawList3D, pickable);
        eraseFirstUnordered(m_drawList2D, pickable);
    }
    element->m_listPrevious = nullptr;
    element->m_listNext = nullptr;
    element->setFlag(WorldUpdateElement::Flag_Registered, false);
    element->setRangeState(RangeState_Out);
    element->setTargetRangeState(RangeState_Out);
}

void WorldUpdate::endFrame()
{
    processUnregisterQueue();
}

void WorldUpdate::processUnregisterQueue()
{
    for (u32 i = 0; i < m_unregisterQueue.size(); ++i)
    {
        Pickable* pickable = m_unregisterQueue[i];
        WorldUpdateElement* element = pickable->getWorldUpdateElement();
        if (element == nullptr)
            continue;
        // Processed this frame: it also leaves the draw lists.
        internalUnregisterElement(element, pickable);
    }
    m_unregisterQueue.clear();
}

void WorldUpdate::removeFromVisibleList(WorldUpdateElement* element)
{
    if (element == m_walkNext)
        m_walkNext = element->m_next;
    // The element may sit in the list of a layer or group it has since left.
    for (UpdateLayerElementList& layer : m_layers)
    {
        for (u32 group = 0; group < UpdateGroup_Count; ++group)
        {
            if (layer.getVisibleHead(group) == element || layer.getVisibleTail(group) == element)
            {
                layer.removeFromVisible(element);
                return;
            }
        }
    }
    if (element->m_previous != nullptr || element->m_next != nullptr)
        m_layers[0].removeFromVisible(element);
}

// ---------------------------------------------------------------- dependencies

void WorldUpdate::registerDependencyList(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    for (const ObjectPath& path : pickable->getDependencies())
    {
        Pickable* other = SceneObjectPathUtils::getObjectFromRelativePath(pickable, path);
        WorldUpdateElement* otherElement = other != nullptr ? other->getWorldUpdateElement() : nullptr;
        // An object depending on itself could never reach update range.
        if (otherElement == nullptr || otherElement == element)
            continue;
        element->m_dependencies.push_back(otherElement);
        otherElement->m_dependents.push_back(element);
    }
}

void WorldUpdate::unregisterDependencyList(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    for (WorldUpdateElement* other : element->m_dependencies)
        eraseFirst(other->m_dependents, element);
    element->m_dependencies.clear();
}

void WorldUpdate::unregisterChildrenDependencies(Pickable* pickable)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr)
        return;
    for (WorldUpdateElement* other : element->m_dependents)
        eraseFirst(other->m_dependencies, element);
    element->m_dependents.clear();
}

void WorldUpdate::addChildDependency(Pickable* parent, Pickable* child)
{
    WorldUpdateElement* parentElement = parent != nullptr ? parent->getWorldUpdateElement() : nullptr;
    WorldUpdateElement* childElement = child != nullptr ? child->getWorldUpdateElement() : nullptr;
    if (parentElement == nullptr || childElement == nullptr || parentElement == childElement)
        return;
    if (parentElement->m_dependents.find(childElement) < parentElement->m_dependents.size())
        return;
    parentElement->m_dependents.push_back(childElement);
    childElement->m_dependencies.push_back(parentElement);
}

void WorldUpdate::removeChildDependency(Pickable* parent, Pickable* child)
{
    WorldUpdateElement* parentElement = parent != nullptr ? parent->getWorldUpdateElement() : nullptr;
    WorldUpdateElement* childElement = child != nullptr ? child->getWorldUpdateElement() : nullptr;
    if (parentElement == nullptr || childElement == nullptr)
        return;
    eraseFirst(parentElement->m_dependents, childElement);
    eraseFirst(childElement->m_dependencies, parentElement);
}

// ---------------------------------------------------------------- binds

void WorldUpdate::bindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const
{
    if (parent == nullptr || child == nullptr || parent == child)
        return;
    if (child->isDescendant(parent) || parent->getUpdateLayer() != child->getUpdateLayer() || child->m_parent == parent)
        return;
    unbindElementFromParent(child);
    if (parent->m_children.push_back(child))
        child->m_parent = parent;
}

void WorldUpdate::unbindElement(WorldUpdateElement* parent, WorldUpdateElement* child) const
{
    if (child == nullptr || parent == nullptr || child->m_parent != parent)
        return;
    child->m_parent = nullptr;
    eraseFirstUnordered(parent->m_children, child);
}

void WorldUpdate::unbindElementFromParent(WorldUpdateElement* element) const
{
    if (element != nullptr && element->m_parent != nullptr)
        unbindElement(element->m_parent, element);
}

void WorldUpdate::unbindElementFromChildren(WorldUpdateElement* element) const
{
    if (element == nullptr)
        return;
    while (!element->m_children.empty())
        unbindElement(element, element->m_children.back());
}

// ---------------------------------------------------------------- flags and layers

bool WorldUpdate::isAlwaysActive(const Pickable* pickable) const
{
    const WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    return element != nullptr && element->isAlwaysActive();
}

void WorldUpdate::setAlwaysActive(Pickable* pickable, bool alwaysActive)
{
    WorldUpdateElement* element = pickable != nullptr ? pickable->getWorldUpdateElement() : nullptr;
    if (element == nullptr || element->isAlwaysActive() == alwaysActive)
        return;
    // A registered 2D element stays in the 2D list (2D takes precedence);
    // only its flag changes.
    if (element->isRegistered() && !element->is2D())
    {
        const bool inTree = !element->isSinglePieceMember();
        if (alwaysActive)
        {
            m_alwaysActiveList.push_back(element);
            if (inTree && element->m_treeNode != nullptr && m_tree != nullptr)
                m_tree->removeItem(element);
        }
        else
        {
            eraseFirst(m_alwaysActiveList, element);
            element->m_aabb = pickable->getAABB3d();
            if (inTree && m_tree != nullptr)
                m_tree->addItem(element, element->m_aabb);
        }
    }
    element->setFlag(WorldUpdateElement::Flag_AlwaysActive, alwaysActive);
}

void WorldUpdate::activateAllLayers(bool active)
{
    for (UpdateLayerElementList& layer : m_layers)
        layer.setActive(active);
}

void WorldUpdate::activateLayersUpTo(u32 layer, bool active)
{
    for (u32 i = 0; i <= layer && i < WorldUpdateLayer_Count; ++i)
        m_layers[i].setActive(active);
}

const vector<View*>& WorldUpdate::getViews() const
{
    return View::m_views;
}

// ---------------------------------------------------------------- frame

void WorldUpdate::clearInRangeLists()
{
    for (UpdateLayerElementList& layer : m_layers)
        layer.clearInRange();
}

void WorldUpdate::update(f32 dt)
{
    m_updating = true;
    m_drawList3D.clear();
    m_drawList2D.clear();
    m_singlePieceActors.clear();
    clearInRangeLists();

    gatherInRangeAlwaysActiveElements();
    gatherInRangeElements3d_Multithread();
    gatherInRangeElements2d();
    processInRangeElements();

    for (u32 layer = 0; layer < WorldUpdateLayer_Count; ++layer)
    {
        const f32 step = m_layers[layer].isActive() ? dt : 0.0f;
        for (u32 group = 0; group < UpdateGroup_Count; ++group)
            updateGroup(layer, group, step);
    }

    m_updating = false;
    clearInRangeLists();
}

void WorldUpdate::processInRangeElements()
{
    const u32 frame = currentFrame();
    for (UpdateLayerElementList& layer : m_layers)
    {
        const ElementList& inRange = layer.getInRange();
        for (u32 i = 0; i < inRange.size(); ++i)
        {
            if (i + CandidateLookAhead < inRange.size())
                prefetchElement(inRange[i + CandidateLookAhead]);
            if (i + CandidateLookAhead / 2 < inRange.size())
                __builtin_prefetch(inRange[i + CandidateLookAhead / 2]->m_pickable);
            WorldUpdateElement* element = inRange[i];
            if (element->getTargetRangeState() != RangeState_Resource)
                element->setTargetRangeState(mustBeUpdated(element) ? RangeState_Update : RangeState_Resource);
            element->m_processedFrame = frame;
            removeFromVisibleList(element);
            layer.addToVisible(element);
            if (element->isSubSceneActor() && element->m_pickable != nullptr &&
                static_cast<SubSceneActor*>(element->m_pickable)->getSinglePiece())
                processSinglePieceInRange(element);
        }
    }
}

bool WorldUpdate::mustBeUpdated(WorldUpdateElement* element)
{
    Pickable* pickable = element->m_pickable;
    if (pickable == nullptr || element->getTargetRangeState() == RangeState_Resource || !element->isAllowUpdate())
        return false;
    if (element->hasFlag(WorldUpdateElement::Flag_UpdateOnlyWhenVisible) && element->m_visibleViews.empty())
        return false;
    if (!pickable->isRunning())
        return false;
    for (const WorldUpdateElement* dependency : element->m_dependencies)
    {
        if (dependency->getRangeState() != RangeState_Update)
            return false;
    }
    if (pickable->isPhysicalReady())
        return true;
    if (!pickable->hasStatus(Pickable::Status_ResourcesRequested))
    {
        pickable->loadResources();
        pickable->updatePhysicalReady();
        return pickable->isPhysicalReady();
    }
    return false;
}

void WorldUpdate::updateGroup(u32 layer, u32 group, f32 dt)
{
    const u32 frame = currentFrame();
    UpdateLayerElementList& list = m_layers[layer];
    for (WorldUpdateElement* element = list.getVisibleHead(group); element != nullptr; element = m_walkNext)
    {
        m_walkNext = element->m_next;
        // The next object and the element after it are asked for while this
        // one updates.
        if (m_walkNext != nullptr)
        {
            __builtin_prefetch(m_walkNext->m_pickable);
            if (m_walkNext->m_next != nullptr)
                prefetchElement(m_walkNext->m_next);
        }
        Pickable* pickable = element->m_pickable;
        const RangeState target = element->getTargetRangeState();
        f32 step = dt;
        if (pickable == nullptr || target == RangeState_Out ||
            (target == element->getRangeState() && element->m_processedFrame != frame))
        {
            // Gathered by no view this frame: the element leaves every range.
            list.removeFromVisible(element);
            element->setRangeState(RangeState_Out);
            if (pickable != nullptr)
            {
                if (pickable->hasStatus(Pickable::Status_Active))
                    pickable->onBecomeInactive();
                if (pickable->hasStatus(Pickable::Status_ResourcesRequested))
                    pickable->unloadResources();
            }
            continue;
        }
        if (target != element->getRangeState())
        {
            if (target == RangeState_Update)
            {
                pickable->onBecomeActive();
                // The first update after activation is never a zero step.
                if (step == 0.0f)
                    step = Singletons::get().m_logicDT;
            }
            else
                processElementEnterResourceRange(pickable);
        }
        element->setRangeState(target);
        if (target == RangeState_Resource)
            pickable->updatePhysicalReady();
        else
            processElementUpdate(step, pickable, element);
    }
    m_walkNext = nullptr;
}

bool WorldUpdate::processElementEnterResourceRange(Pickable* pickable)
{
    if (pickable->hasStatus(Pickable::Status_Active))
        pickable->onBecomeInactive();
    if (!pickable->hasStatus(Pickable::Status_ResourcesRequested))
        pickable->loadResources();
    return pickable->isPhysicalReady();
}

void WorldUpdate::processElementUpdate(f32 dt, Pickable* pickable, WorldUpdateElement* element)
{
    if (!pickable->isRunning())
        return;
    if (pickable->isPhysicalReady() || pickable->updatePhysicalReady())
    {
        const bool waitsForRequest = element->hasFlag(WorldUpdateElement::Flag_UpdateOnRequest) &&
                                     !element->hasFlag(WorldUpdateElement::Flag_UpdateRequested);
        if (dt != 0.0f && !waitsForRequest)
        {
            element->setFlag(WorldUpdateElement::Flag_UpdateRequested, false);
            pickable->update(dt);
            checkRelocate(pickable);
        }
    }
    if (!element->m_visibleViews.empty())
    {
        if (pickable->getIs2D())
            m_drawList2D.push_back(pickable);
        else
            m_drawList3D.push_back(pickable);
    }
}

void WorldUpdate::checkRelocate(Pickable* pickable)
{
    ++m_relocateCount;
    for (Pickable* current = pickable; current != nullptr;)
    {
        WorldUpdateElement* element = current->getWorldUpdateElement();
        if (element == nullptr)
            return;
        const AABB3d& box = current->getAABB3d();
        if (element->isRegistered() && !element->isSinglePieceMember())
        {
            if (box != element->m_aabb)
            {
                if (!element->is2D() && !element->isAlwaysActive() && element->m_treeNode != nullptr &&
                    m_tree != nullptr)
                    m_tree->relocateItem(element, box);
                element->m_aabb = box;
            }
            return;
        }
        element->m_aabb = box;
        SubSceneActor* owner = current->getParentSubSceneActor();
        if (owner == nullptr)
            return;
        const AABB& ownerBox = owner->getAABB();
        const AABB& childBox = current->getAABB();
        if (ownerBox.contains(childBox.getMin()) && ownerBox.contains(childBox.getMax()))
            return;
        owner->growAABB(childBox);
        if (!owner->hasStatus(Pickable::Status_Active))
            return;
        current = owner;
    }
}

void WorldUpdate::draw()
{
    for (u32 i = 0; i < m_drawList3D.size(); ++i)
    {
        if (i + CandidateLookAhead < m_drawList3D.size())
            __builtin_prefetch(m_drawList3D[i + CandidateLookAhead]);
        if (i + CandidateLookAhead / 2 < m_drawList3D.size())
        {
            if (const WorldUpdateElement* soon = m_drawList3D[i + CandidateLookAhead / 2]->getWorldUpdateElement())
                prefetchElement(soon);
        }
        Pickable* pickable = m_drawList3D[i];
        const WorldUpdateElement* element = pickable->getWorldUpdateElement();
        if (element != nullptr && !element->m_visibleViews.empty())
            pickable->batchPrimitives(element->m_visibleViews);
    }
    for (Pickable* pickable : m_drawList2D)
    {
        const WorldUpdateElement* element = pickable->getWorldUpdateElement();
        if (element != nullptr && !element->m_visibleViews.empty())
            pickable->batchPrimitives2D(element->m_visibleViews);
    }
    if (AnimManager* animManager = AnimManager::getptr())
    {
        animManager->fillAnimMeshVertex();
        // Every anim-mesh vertex buffer goes back to the device before the
        // views are drawn. The manager keeps the one buffer it locked per
        // batch and forgets it at its unlock, so a buffer the fill already
        // unlocked is not unlocked twice.
        animManager->unlockAnimMeshVertexBuffers();
    }
}
} // namespace ZOR
