#include "engine/resources/ResourceContainer.h"

#include "core/log/Log.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
namespace
{
// Removes the element at index by moving the last one into its place.
template <typename V>
void removeSwap(V& list, u32 index)
{
    list.removeAtUnordered(index);
}
} // namespace

ResourceContainer* ResourceContainer::lookup(u32 id)
{
    ResourceManager* manager = ResourceManager::getptr();
    return manager != nullptr ? manager->getResourceContainer(id) : nullptr;
}

u32 ResourceContainer::findResource(const ResourceID& id) const
{
    return m_resources.find(id);
}

ResourceID ResourceContainer::addResourceFromFile(Resource::ResourceType type, const Path& path)
{
    ResourceManager* manager = ResourceManager::getptr();
    if (manager == nullptr)
        return ResourceID::Invalid;
    const ResourceID id = manager->newResourceFromFile(type, path);
    if (id.isValid())
        newResource(id);
    return id;
}

void ResourceContainer::addResourceFromResId(const ResourceID& id)
{
    ResourceManager* manager = ResourceManager::getptr();
    if (!id.isValid() || manager == nullptr)
        return;
    manager->newResourceRequest(id);
    newResource(id);
}

void ResourceContainer::newResource(const ResourceID& id)
{
    if (!m_resources.push_back(id))
    {
        ZOR_LOG_ERROR("resource container: no memory to add a resource");
        return;
    }
    if (ResourceManager* manager = ResourceManager::getptr())
    {
        for (u32 i = 0; i < m_loadCount; ++i)
            manager->loadResource(id);
    }
    if (m_loaded && id.isValid())
    {
        m_loaded = id.getResource()->isPhysicallyLoaded();
        if (!m_loaded)
            setUnloadedParentRecursive();
    }
}

void ResourceContainer::removeResource(const ResourceID& id)
{
    const u32 index = findResource(id);
    if (index >= m_resources.size())
        return;
    if (ResourceManager* manager = ResourceManager::getptr())
    {
        for (u32 i = 0; i < m_loadCount; ++i)
            manager->unloadResource(id);
        manager->releaseResource(id);
    }
    removeSwap(m_resources, index);
}

void ResourceContainer::loadResources()
{
    m_loaded = true;
    ++m_loadCount;
    ResourceManager* manager = ResourceManager::getptr();
    for (const ResourceID& id : m_resources)
    {
        if (manager != nullptr)
            manager->loadResource(id);
        if (m_loaded && !(id.isValid() && id.getResource()->isPhysicallyLoaded()))
            m_loaded = false;
    }
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        ResourceContainer* child = lookup(m_children[i]);
        if (child == nullptr)
            continue;
        child->loadResources();
        if (m_loaded && !child->m_loaded)
            m_loaded = false;
    }
}

void ResourceContainer::unloadResources()
{
    if (m_loadCount == 0)
    {
        // More unloads than loads would wrap the count and give back load
        // references this container never took.
        ZOR_LOG_ERROR("resource container %u: unload without a matching load", m_id);
        return;
    }
    --m_loadCount;
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->unloadResources(m_resources);
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (ResourceContainer* child = lookup(m_children[i]))
            child->unloadResources();
    }
    if (m_loaded && m_loadCount == 0)
        m_loaded = false;
}

void ResourceContainer::updateLoaded()
{
    if (m_loadCount == 0 || m_loaded)
        return;
    m_loaded = true;
    for (const ResourceID& id : m_resources)
    {
        const Resource* resource = id.getResource();
        if (resource == nullptr)
            continue;
        const Resource::State state = resource->getState();
        const bool arrived =
            state == Resource::ResourceState_Failed ||
            (state == Resource::ResourceState_Ready && resource->isPhysicallyLoaded() && resource->getLoadCount() != 0);
        if (!arrived)
        {
            m_loaded = false;
            break;
        }
    }
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        ResourceContainer* child = lookup(m_children[i]);
        if (child == nullptr)
            continue;
        child->updateLoaded();
        if (!child->m_loaded)
        {
            m_loaded = false;
            break;
        }
    }
}

void ResourceContainer::addChild(ResourceContainer* child)
{
    if (child == nullptr)
        return;
    if (!m_children.push_back(child->m_id) || !child->m_parents.push_back(m_id))
    {
        ZOR_LOG_ERROR("resource container: no memory to link a child");
        return;
    }
    for (u32 i = 0; i < m_loadCount; ++i)
        child->loadResources();
    if (m_loaded)
    {
        m_loaded = child->m_loaded;
        if (!m_loaded)
            setUnloadedParentRecursive();
    }
}

void ResourceContainer::removeChild(ResourceContainer* child)
{
    if (child == nullptr)
        return;
    const u32 index = m_children.find(child->m_id);
    if (index < m_children.size())
    {
        for (u32 i = 0; i < m_loadCount; ++i)
            child->unloadResources();
        removeSwap(m_children, index);
    }
    const u32 parentIndex = child->m_parents.find(m_id);
    if (parentIndex < child->m_parents.size())
        removeSwap(child->m_parents, parentIndex);
}

bool ResourceContainer::hasChild(const ResourceContainer* child) const
{
    return child != nullptr && m_children.find(child->m_id) < m_children.size();
}

void ResourceContainer::removeFromParents()
{
    while (!m_parents.empty())
    {
        ResourceContainer* parent = lookup(m_parents[0]);
        if (parent == nullptr)
        {
            // A parent that is no longer registered cannot unlink us: drop it.
            removeSwap(m_parents, 0);
            continue;
        }
        const u32 before = m_parents.size();
        parent->removeChild(this);
        if (m_parents.size() == before)
            removeSwap(m_parents, 0);
    }
}

void ResourceContainer::removeChildren()
{
    while (!m_children.empty())
    {
        ResourceContainer* child = lookup(m_children[0]);
        if (child == nullptr)
        {
            removeSwap(m_children, 0);
            continue;
        }
        removeChild(child);
    }
}

void ResourceContainer::setUnloadedParentRecursive()
{
    for (u32 i = 0; i < m_parents.size(); ++i)
    {
        if (ResourceContainer* parent = lookup(m_parents[i]))
        {
            parent->m_loaded = false;
            parent->setUnloadedParentRecursive();
        }
    }
}

void ResourceContainer::preAllocate(u32 childrenCapacity, u32 parentsCapacity)
{
    if (childrenCapacity != 0)
        m_children.reserve(childrenCapacity);
    if (parentsCapacity != 0)
        m_parents.reserve(parentsCapacity);
}

void ResourceContainer::getContainedResources(vector<ResourceID, MemoryId::mId_Vector>& out) const
{
    for (const ResourceID& id : m_resources)
    {
        if (id.isValid())
            out.push_back(id);
    }
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (const ResourceContainer* child = lookup(m_children[i]))
            child->getContainedResources(out);
    }
}

void ResourceContainer::clear()
{
    ResourceManager* manager = ResourceManager::getptr();
    for (const ResourceID& id : m_resources)
    {
        if (manager == nullptr)
            break;
        for (u32 i = 0; i < m_loadCount; ++i)
            manager->unloadResource(id);
        manager->releaseResource(id);
    }
    for (u32 c = 0; c < m_children.size(); ++c)
    {
        ResourceContainer* child = lookup(m_children[c]);
        if (child == nullptr)
            continue;
        const u32 index = child->m_parents.find(m_id);
        if (index < child->m_parents.size())
        {
            for (u32 i = 0; i < m_loadCount; ++i)
                child->unloadResources();
            removeSwap(child->m_parents, index);
        }
    }
    m_loaded = false;
    m_resources.clear();
    m_children.clear();
}

bool ResourceContainer::isResourceLoaded(const ResourceID& id) const
{
    return id.isValid() && findResource(id) < m_resources.size() && id.getResource()->isPhysicallyLoaded();
}
} // namespace ZOR
