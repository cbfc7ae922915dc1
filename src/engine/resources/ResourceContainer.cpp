#include "engine/resources/ResourceContainer.h"

#include "core/string/StringID.h"

namespace ZOR
{
ResourceContainer::~ResourceContainer()
{
    removeFromParents();
    removeChildren();
}

void ResourceContainer::preAllocate(u32 resourceCount, u32 childCount)
{
    m_resources.reserve(resourceCount);
    m_children.reserve(childCount);
}

ResourceID ResourceContainer::addResourceFromFile(Resource::ResourceType type, const Path& path)
{
    // One resource per kind and file: the id joins both.
    ResourceID id;
    id.value = (static_cast<u64>(type) << 32) | path.getStringID().getId();
    for (const Entry& entry : m_resources)
    {
        if (entry.id == id)
            return id;
    }
    Entry entry;
    entry.id = id;
    entry.type = type;
    entry.path = path;
    entry.loaded = m_loadRequested;
    if (!m_resources.push_back(entry))
        return ResourceID();
    if (!entry.loaded)
        m_loaded = false;
    return id;
}

void ResourceContainer::removeResource(const ResourceID& id)
{
    for (u32 i = 0; i < m_resources.size(); ++i)
    {
        if (m_resources[i].id == id)
        {
            m_resources.erase(m_resources.begin() + i);
            return;
        }
    }
}

bool ResourceContainer::isResourceLoaded(const ResourceID& id) const
{
    for (const Entry& entry : m_resources)
    {
        if (entry.id == id)
            return entry.loaded;
    }
    return false;
}

void ResourceContainer::addChild(const ResourceContainer* child)
{
    if (child == nullptr || child == this)
        return;
    ResourceContainer* mutableChild = const_cast<ResourceContainer*>(child);
    if (m_children.find(mutableChild) < m_children.size())
        return;
    if (!m_children.push_back(mutableChild))
        return;
    if (!mutableChild->m_parents.push_back(this))
    {
        m_children.pop_back();
        return;
    }
    if (m_loadRequested)
        mutableChild->loadResources();
    if (!mutableChild->m_loaded)
        m_loaded = false;
}

void ResourceContainer::removeChild(const ResourceContainer* child)
{
    ResourceContainer* mutableChild = const_cast<ResourceContainer*>(child);
    const u32 index = m_children.find(mutableChild);
    if (index >= m_children.size())
        return;
    m_children.erase(m_children.begin() + index);
    const u32 parentIndex = mutableChild->m_parents.find(this);
    if (parentIndex < mutableChild->m_parents.size())
        mutableChild->m_parents.erase(mutableChild->m_parents.begin() + parentIndex);
}

void ResourceContainer::removeFromParents()
{
    while (!m_parents.empty())
        m_parents.back()->removeChild(this);
}

void ResourceContainer::removeChildren()
{
    while (!m_children.empty())
        removeChild(m_children.back());
}

void ResourceContainer::loadResources()
{
    m_loadRequested = true;
    for (Entry& entry : m_resources)
        entry.loaded = true;
    for (ResourceContainer* child : m_children)
        child->loadResources();
    updateLoaded();
}

void ResourceContainer::unloadResources()
{
    m_loadRequested = false;
    for (Entry& entry : m_resources)
        entry.loaded = false;
    updateLoaded();
}

void ResourceContainer::updateLoaded()
{
    bool loaded = true;
    for (const Entry& entry : m_resources)
        loaded = loaded && entry.loaded;
    for (ResourceContainer* child : m_children)
    {
        child->updateLoaded();
        loaded = loaded && child->m_loaded;
    }
    m_loaded = loaded;
}

void ResourceContainer::clear()
{
    unloadResources();
    m_resources.clear();
    removeFromParents();
    removeChildren();
    m_loaded = true;
}
} // namespace ZOR
