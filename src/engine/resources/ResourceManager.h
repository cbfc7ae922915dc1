#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/types.h"

// The resource manager: the one registry of all resources and the owner of the
// resource loading thread. It holds its unload delays, the registered resource
// containers and the state of its loading; resources themselves, the loading
// thread and the per-frame hand-over come with the resource subsystem.

namespace ZOR
{
class ResourceContainer;

class ResourceManager : public TemplateSingleton<ResourceManager>
{
public:
    // Which unload delay a dropped load reference receives.
    enum StateMode : u32
    {
        StateMode_Default = 0,
        StateMode_Count = 4,
    };

    // Publishes the instance; every unload delay is 10 s.
    ResourceManager();
    ~ResourceManager();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    void setUnloadDelay(StateMode mode, f32 seconds);
    f32 getUnloadDelay(StateMode mode) const;

    void loadDefautResources() { m_defaultResourcesLoaded = true; }
    // Starts the asynchronous loading.
    void launchAsyncLoad() { m_asyncLoadRunning = true; }
    // Main-thread part of loading, once per frame.
    void synchronize() { ++m_synchronizeCount; }
    void stopAsyncLoad(bool fast);

    // Makes the container known to (and forgotten by) the asynchronous loader.
    void registerResourceContainer(ResourceContainer* container, const char* name);
    void unregisterResourceContainer(ResourceContainer* container);
    bool isResourceContainerRegistered(const ResourceContainer* container) const;

    bool areDefaultResourcesLoaded() const { return m_defaultResourcesLoaded; }
    bool isAsyncLoadRunning() const { return m_asyncLoadRunning; }
    u64 getSynchronizeCount() const { return m_synchronizeCount; }

    // The calling thread's loader id, kept per thread; start-up clears it for
    // the main thread.
    static thread_local u32 m_localThreadId;

private:
    f32 m_unloadDelays[StateMode_Count];
    vector<ResourceContainer*, MemoryId::mId_Vector> m_containers;
    u64 m_synchronizeCount = 0;
    bool m_defaultResourcesLoaded = false;
    bool m_asyncLoadRunning = false;
};
} // namespace ZOR
