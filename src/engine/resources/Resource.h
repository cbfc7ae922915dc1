#pragma once

#include "core/file/Path.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"

// A shared, counted piece of cooked data of one kind (a texture, a mesh, a
// sound bank...). The resource manager keeps one object per kind and path;
// holders count client references (who knows it) and load references (who
// needs its data). Loading reads the cooked file on the resource loading
// thread; the main thread sees the data once the manager has handed the load
// back in its synchronize.

namespace ZOR
{
class Platform;
class ResourceManager;

// Class identity of resources: the class-identity family without serializing
// or factory creation (resources are made by the resource loader only).
#define ZOR_DECLARE_RESOURCE_RTTI(ClassName, ParentName)                                                               \
    ZOR_DECLARE_CLASS_IDENTITY(ClassName, ParentName, ::ZOR::classIdOf(#ClassName))

class Resource : public IRTTIObject
{
    ZOR_DECLARE_RESOURCE_RTTI(Resource, IRTTIObject)

public:
    // The kind of a resource: selects the class created and the manager's
    // lookup table.
    enum ResourceType : u32
    {
        ResourceType_Texture = 0,
        ResourceType_Unsupported1 = 1,
        ResourceType_AnimTrack = 2,
        ResourceType_AnimSkeleton = 3,
        ResourceType_AnimPatchBank = 4,
        ResourceType_Unsupported5 = 5, // asked for the localised audio of cinematics
        ResourceType_Mesh3D = 6,
        ResourceType_Skeleton3D = 7,
        ResourceType_Animation3D = 8,
        ResourceType_AnimMeshVertex = 9,
        ResourceType_Unsupported10 = 10,
        ResourceType_Video = 11,         // whole movie file read into memory
        ResourceType_VideoStreamed = 12, // streamed movie: nothing is read
        ResourceType_SoundBank = 13,
        ResourceType_Count = 14,
    };

    // Where the resource stands with respect to the loading thread.
    enum State : u32
    {
        ResourceState_Ready = 0, // nothing queued or running
        ResourceState_Loading = 2,
        ResourceState_Unloading = 3,
        ResourceState_Failed = 4, // final
    };

    // The cooked path is computed once here from the file server.
    explicit Resource(const Path& path);
    ~Resource() override;

    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    virtual ResourceType getType() const = 0;
    // Reads the data from the cooked file (loading thread); true on success.
    [[nodiscard]] virtual bool tryLoadFile() = 0;
    // Frees the loaded data.
    virtual void flushPhysicalData() = 0;
    // Called once right after the manager creates the object.
    virtual void postCreate() {}
    virtual bool mustBeCooked() const { return false; }
    virtual bool fileCookAvailable() const { return m_cookedPath.isEmpty(); }

    // Counter operations; the manager calls them under its pending-list lock.
    void newClient() { ++m_clientCount; }
    void removeClient() { --m_clientCount; }
    void loadResource() { ++m_loadCount; }
    // One load reference fewer; the countdown starts when none is left.
    void unloadResource(f32 delay);
    // Frees the data and clears the physically-loaded flag.
    void flushData();
    void setState(State state) { m_state = state; }

    const Path& getPath() const { return m_path; }
    const Path& getCookedPath() const { return m_cookedPath; }
    State getState() const { return static_cast<State>(m_state); }
    i32 getClientCount() const { return m_clientCount; }
    i32 getLoadCount() const { return m_loadCount; }
    f32 getUnloadCountdown() const { return m_unloadCountdown; }
    bool isPhysicallyLoaded() const { return m_physicallyLoaded; }
    // On the manager's pending list.
    bool isPending() const;

protected:
    // The platform the file server cooks for; the default platform when there
    // is no file server.
    static Platform getCookPlatform();
    // The cooked name of path for platform through the file server; this
    // resource's cooked path when there is no file server.
    Path getCookedPathFor(const Path& path, const Platform& platform) const;

    Path m_path;
    Path m_cookedPath;
    u32 m_state = ResourceState_Ready;
    i32 m_clientCount = 0;
    i32 m_loadCount = 0;
    f32 m_unloadCountdown = 0.0f;
    bool m_physicallyLoaded = false;
    Resource* m_previous = nullptr;
    Resource* m_next = nullptr;

    // The manager moves resources between its lists and sets the counters and
    // flags it owns.
    friend class ResourceManager;
};

static_assert(Resource::GetClassCRCStatic() == 0x3205E118u, "class id of Resource");
} // namespace ZOR
