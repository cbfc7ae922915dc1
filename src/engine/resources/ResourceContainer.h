#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/types.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceID.h"

// A group of resources and child containers loaded and unloaded together.
// It records the resources its owners add (one per kind and file) and its
// links to child and parent containers; a load request marks its resources
// and its children's loaded (the loaders themselves come with the resource
// subsystem), and its loaded flag tells whether everything in it is loaded.

namespace ZOR
{
class ResourceContainer
{
public:
    ResourceContainer() = default;
    // Detaches it from its parents and its children.
    ~ResourceContainer();

    ResourceContainer(const ResourceContainer&) = delete;
    ResourceContainer& operator=(const ResourceContainer&) = delete;

    // Reserves room for the given numbers of resources and children.
    void preAllocate(u32 resourceCount, u32 childCount);
    // Adds the resource of the file (shared when the kind and file are
    // already in); its id, or the invalid id when it cannot be added.
    ResourceID addResourceFromFile(Resource::ResourceType type, const Path& path);
    // Unknown ids are ignored.
    void removeResource(const ResourceID& id);
    bool isResourceLoaded(const ResourceID& id) const;
    void addChild(const ResourceContainer* child);
    void removeChild(const ResourceContainer* child);
    void removeFromParents();
    void removeChildren();
    // Requests the loading of its resources and its children's.
    void loadResources();
    void unloadResources();
    // Refreshes the loaded flag from the resources and the children.
    void updateLoaded();
    // Drops every resource and child and detaches it from its parents.
    void clear();

    u32 getResourceCount() const { return m_resources.size(); }
    u32 getChildCount() const { return m_children.size(); }
    u32 getParentCount() const { return m_parents.size(); }
    bool isLoaded() const { return m_loaded; }

    // True once everything in it is loaded.
    bool m_loaded = true;

private:
    struct Entry
    {
        ResourceID id;
        Resource::ResourceType type = Resource::ResourceType_Texture;
        Path path;
        bool loaded = false;
    };
    vector<Entry, MemoryId::mId_Vector> m_resources;
    vector<ResourceContainer*, MemoryId::mId_Vector> m_children;
    vector<ResourceContainer*, MemoryId::mId_Vector> m_parents;
    bool m_loadRequested = false;
};
} // namespace ZOR
