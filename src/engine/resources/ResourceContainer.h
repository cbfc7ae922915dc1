#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/types.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceID.h"

// A group of resources that one owner needs (a template, a placed object, a
// locked world), linked into a graph of parent and child containers so that
// loading or unloading the owner loads or unloads everything below it, and
// the owner can ask whether all of it has arrived. Containers refer to each
// other by the id the resource manager gave them at registration; a container
// must be registered before it is linked. A container has no lock: one thread
// uses it at a time, and every counter change goes through the manager.

namespace ZOR
{
class ResourceContainer
{
public:
    static constexpr u32 InvalidId = 0xFFFFFFFF;

    ResourceContainer() = default;
    // Frees the lists only: the owner clears and unloads before destroying.
    ~ResourceContainer() = default;

    ResourceContainer(const ResourceContainer&) = delete;
    ResourceContainer& operator=(const ResourceContainer&) = delete;

    // Asks the manager for the resource (one client reference) and adds it;
    // the invalid id (nothing added) for an unsupported kind.
    ResourceID addResourceFromFile(Resource::ResourceType type, const Path& path);
    // One more client reference on a valid id, then adds it.
    void addResourceFromResId(const ResourceID& id);
    // Adds the id, loading it once per unit of this container's load count.
    void newResource(const ResourceID& id);
    // Gives back the load references and the client reference; nothing when
    // the resource is not in the container.
    void removeResource(const ResourceID& id);

    void loadResources();
    void unloadResources();
    // Re-evaluates the loaded flag (failed resources count as arrived).
    void updateLoaded();
    // Releases every resource and detaches the children; the load count and
    // the parents stay.
    void clear();

    void addChild(ResourceContainer* child);
    void addChild(const ResourceContainer* child) { addChild(const_cast<ResourceContainer*>(child)); }
    void removeChild(ResourceContainer* child);
    void removeChild(const ResourceContainer* child) { removeChild(const_cast<ResourceContainer*>(child)); }
    bool hasChild(const ResourceContainer* child) const;
    void removeFromParents();
    void removeChildren();
    void setUnloadedParentRecursive();
    // Reserves room in the children and parents lists (0 leaves one alone).
    void preAllocate(u32 childrenCapacity, u32 parentsCapacity);
    // Appends every valid resource, then those of the registered children.
    void getContainedResources(vector<ResourceID, MemoryId::mId_Vector>& out) const;

    // True when the resource is in the container and its data is in memory.
    bool isResourceLoaded(const ResourceID& id) const;

    u32 getId() const { return m_id; }
    void setId(u32 id) { m_id = id; }
    u32 getLoadCount() const { return m_loadCount; }
    bool isLoaded() const { return m_loaded; }
    u32 getResourceCount() const { return m_resources.size(); }
    u32 getChildCount() const { return m_children.size(); }
    u32 getParentCount() const { return m_parents.size(); }
    const vector<ResourceID, MemoryId::mId_Vector>& getResources() const { return m_resources; }

private:
    static ResourceContainer* lookup(u32 id);
    u32 findResource(const ResourceID& id) const;

    u32 m_id = InvalidId;
    vector<ResourceID, MemoryId::mId_Vector> m_resources;
    vector<u32, MemoryId::mId_Vector> m_parents;
    vector<u32, MemoryId::mId_Vector> m_children;
    u32 m_loadCount = 0;
    bool m_loaded = false;
};
} // namespace ZOR
