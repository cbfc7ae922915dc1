#include "ResourceTestSupport.h"

#include "core/file/Path.h"
#include "core/thread/LoadingLockstep.h"
#include "core/thread/ThreadManager.h"
#include "engine/display/RenderTarget.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/video/VideoResource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ZOR
{
namespace
{
using ResourceTest::MemoryFileManager;
using ResourceTest::Raw;

// A manager with the start-up delays and a file manager over memory. Batches
// run by hand on the test thread unless a test starts the loading thread.
class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files.put(Path("anim/walk.anm"), "walk-bytes");
        m_files.put(Path("anim/run.anm"), "run-bytes");
        m_manager.setUnloadDelay(ResourceManager::StateMode_Default, 5.0f);
        for (u32 mode = 1; mode < ResourceManager::StateMode_Count; ++mode)
            m_manager.setUnloadDelay(static_cast<ResourceManager::StateMode>(mode), 0.0f);
    }

    // One frame: hand decisions over, run the batch they queued, hand back.
    void frame()
    {
        m_manager.synchronize();
        if (m_manager.getQueuedCount() != 0)
            m_manager.processPendingLoading();
        m_manager.synchronize();
    }

    void release(ResourceID id) { m_manager.releaseResource(id); }

    MemoryFileManager m_files;
    ResourceManager m_manager;
};

TEST_F(ResourceManagerTest, OneResourcePerKindAndPath)
{
    const ResourceID a = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    const ResourceID b = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    const ResourceID other = m_manager.newResourceFromFile(Resource::ResourceType_AnimSkeleton, Path("anim/walk.anm"));
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.getResource()->getClientCount(), 2);
    EXPECT_NE(a, other);
    EXPECT_EQ(m_manager.findResource(Path("anim/walk.anm"), Raw), a);
    // The slow search goes through the kinds in order: the skeleton's (3)
    // comes before the movie's (11).
    EXPECT_EQ(m_manager.findResourceSlow(Path("anim/walk.anm")), other);
    EXPECT_FALSE(m_manager.findResource(Path("anim/none.anm"), Raw).isValid());

    // Kinds without a class give the invalid id, also when asked again.
    for (Resource::ResourceType kind : {Resource::ResourceType_Unsupported1, Resource::ResourceType_Unsupported5,
                                        Resource::ResourceType_Unsupported10})
    {
        EXPECT_FALSE(m_manager.newResourceFromFile(kind, Path("a/b.x")).isValid());
        EXPECT_FALSE(m_manager.newResourceFromFile(kind, Path("a/b.x")).isValid());
    }
    release(a);
    release(b);
    release(other);
    m_manager.synchronize();
    EXPECT_FALSE(m_manager.findResource(Path("anim/walk.anm"), Raw).isValid());
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
}

TEST_F(ResourceManagerTest, NewResourceLeavesThePendingListWithoutLoading)
{
    const ResourceID id = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    Resource* resource = id.getResource();
    EXPECT_TRUE(resource->isPending());
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Ready);
    EXPECT_FALSE(resource->isPhysicallyLoaded());
    m_manager.synchronize();
    EXPECT_FALSE(resource->isPending());
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Ready);
    EXPECT_TRUE(m_files.opens().empty());
    release(id);
    m_manager.synchronize();
}

TEST_F(ResourceManagerTest, LoadAndUnloadInOneFrameQueuesNothing)
{
    const ResourceID id = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    m_manager.loadResource(id);
    m_manager.unloadResource(id);
    release(id);
    m_manager.synchronize();
    EXPECT_FALSE(m_manager.findResource(Path("anim/walk.anm"), Raw).isValid());
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
    EXPECT_TRUE(m_files.opens().empty());
}

TEST_F(ResourceManagerTest, LoadIsHandedBackBySynchronize)
{
    const ResourceID id = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    Resource* resource = id.getResource();
    m_manager.loadResource(id);
    m_manager.synchronize();
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Loading);
    EXPECT_TRUE(resource->isPending());
    m_manager.processPendingLoading();
    // The data is read, but the main thread sees it only after synchronize.
    EXPECT_FALSE(resource->isPhysicallyLoaded());
    EXPECT_EQ(m_files.m_exclusiveTaken, 1);
    EXPECT_EQ(m_files.m_exclusiveReleased, 1);
    m_manager.synchronize();
    EXPECT_TRUE(resource->isPhysicallyLoaded());
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Ready);
    EXPECT_EQ(static_cast<VideoResource*>(resource)->getVideoSize(), 10u);
    m_manager.synchronize();
    EXPECT_FALSE(resource->isPending());

    m_manager.unloadResource(id);
    {
        ResourceStateScope scope(ResourceManager::StateMode_WorldDestroy);
        EXPECT_EQ(m_manager.getStateMode(), ResourceManager::StateMode_WorldDestroy);
    }
    EXPECT_EQ(m_manager.getStateMode(), ResourceManager::StateMode_Default);
    release(id);
}

// The countdown is a 32-bit float: 5 s at a 60 Hz loop first drops to 0 or
// below at the 300th synchronize, and a load reference taken before then
// keeps the data without a reload.
TEST_F(ResourceManagerTest, DelayedUnloadCountsDownInLoopPeriods)
{
    const ResourceID id = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    Resource* resource = id.getResource();
    m_manager.loadResource(id);
    frame();
    ASSERT_TRUE(resource->isPhysicallyLoaded());

    m_manager.unloadResource(id);
    EXPECT_FLOAT_EQ(resource->getUnloadCountdown(), 5.0f);
    for (int i = 1; i < 299; ++i)
        m_manager.synchronize();
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Ready);
    // Taken again: the countdown stops, nothing is reloaded.
    m_manager.loadResource(id);
    m_manager.synchronize();
    EXPECT_TRUE(resource->isPhysicallyLoaded());
    EXPECT_FALSE(resource->isPending());
    EXPECT_EQ(m_files.openCount("anim/walk.anm"), 1u);

    m_manager.unloadResource(id);
    for (int i = 1; i < 300; ++i)
    {
        m_manager.synchronize();
        ASSERT_EQ(resource->getState(), Resource::ResourceState_Ready) << "synchronize " << i;
    }
    m_manager.synchronize();
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Unloading);
    EXPECT_FALSE(resource->isPhysicallyLoaded());
    m_manager.processPendingLoading();
    EXPECT_EQ(static_cast<VideoResource*>(resource)->getVideoData(), nullptr);
    m_manager.synchronize();
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Ready);
    release(id);
    m_manager.synchronize();
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
}

TEST_F(ResourceManagerTest, WorldDestroyModeUnloadsAtTheNextSynchronize)
{
    const ResourceID id = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    Resource* resource = id.getResource();
    m_manager.loadResource(id);
    frame();
    {
        ResourceStateScope scope(ResourceManager::StateMode_WorldDestroy);
        m_manager.unloadResource(id);
        release(id);
    }
    m_manager.synchronize();
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Unloading);
    m_manager.processPendingLoading();
    m_manager.synchronize();
    // Unloaded and without a client: deleted.
    EXPECT_FALSE(m_manager.findResource(Path("anim/walk.anm"), Raw).isValid());
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
}

TEST_F(ResourceManagerTest, ReleaseDuringALoadStillCompletesIt)
{
    const ResourceID id = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    Resource* resource = id.getResource();
    m_manager.loadResource(id);
    m_manager.synchronize();
    m_manager.unloadResource(id);
    m_manager.processPendingLoading();
    m_manager.synchronize();
    EXPECT_EQ(resource->getState(), Resource::ResourceState_Ready);
    EXPECT_TRUE(resource->isPhysicallyLoaded());
    EXPECT_LT(resource->getUnloadCountdown(), 5.0f);
    m_manager.setUnloadDelay(ResourceManager::StateMode_Default, 0.0f);
    release(id);
    for (int i = 0; i < 300 && m_manager.getPendingCount() != 0; ++i)
        frame();
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
}

// What a synchronize hands back is followed through by that synchronize or
// the next ones with nothing else changing in between: a load still wanted
// leaves the list, a load no longer wanted counts down to its unload, and an
// unload whose resource is wanted again is followed by a reload.
TEST_F(ResourceManagerTest, WhatIsHandedBackIsFollowedThroughWithNothingElseChanging)
{
    m_manager.setUnloadDelay(ResourceManager::StateMode_Default, 2.0f / 60.0f);
    const ResourceID kept = m_manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    const ResourceID dropped = m_manager.newResourceFromFile(Raw, Path("anim/run.anm"));
    m_manager.loadResource(kept);
    m_manager.loadResource(dropped);
    m_manager.synchronize();
    m_manager.unloadResource(dropped);
    // A synchronize while both are loading: nothing to do yet.
    m_manager.synchronize();
    m_manager.processPendingLoading();
    m_manager.synchronize();
    EXPECT_TRUE(kept.getResource()->isPhysicallyLoaded());
    EXPECT_FALSE(kept.getResource()->isPending());
    EXPECT_TRUE(dropped.getResource()->isPhysicallyLoaded());
    EXPECT_TRUE(dropped.getResource()->isPending());
    // Only synchronize from here: the countdown of two loop periods runs out.
    for (int i = 0; i < 4 && dropped.getResource()->getState() == Resource::ResourceState_Ready; ++i)
        m_manager.synchronize();
    EXPECT_EQ(dropped.getResource()->getState(), Resource::ResourceState_Unloading);
    m_manager.processPendingLoading();
    m_manager.synchronize();
    EXPECT_FALSE(dropped.getResource()->isPhysicallyLoaded());
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
    release(dropped);
    m_manager.synchronize();
    EXPECT_FALSE(m_manager.findResource(Path("anim/run.anm"), Raw).isValid()) << "deleted with its last client";

    // Unloaded and taken again before the unload is handed back: the
    // synchronize that hands it back queues the reload.
    {
        ResourceStateScope scope(ResourceManager::StateMode_WorldDestroy);
        m_manager.unloadResource(kept);
    }
    m_manager.synchronize();
    ASSERT_EQ(kept.getResource()->getState(), Resource::ResourceState_Unloading);
    m_manager.loadResource(kept);
    m_manager.processPendingLoading();
    m_manager.synchronize();
    EXPECT_EQ(kept.getResource()->getState(), Resource::ResourceState_Loading);
    m_manager.processPendingLoading();
    m_manager.synchronize();
    EXPECT_TRUE(kept.getResource()->isPhysicallyLoaded());
    EXPECT_EQ(m_manager.getPendingCount(), 0u);
    EXPECT_EQ(m_files.openCount("anim/walk.anm"), 2u);
    EXPECT_EQ(m_files.openCount("anim/run.anm"), 1u);
    release(kept);
}

TEST_F(ResourceManagerTest, FailedLoadStaysFailedAndCountsAsArrived)
{
    ResourceContainer container;
    m_manager.registerResourceContainer(&container, "test");
    const ResourceID missing = container.addResourceFromFile(Raw, Path("anim/missing.anm"));
    const ResourceID present = container.addResourceFromFile(Raw, Path("anim/run.anm"));
    container.loadResources();
    EXPECT_FALSE(container.isLoaded());
    frame();
    EXPECT_EQ(missing.getResource()->getState(), Resource::ResourceState_Failed);
    EXPECT_TRUE(present.getResource()->isPhysicallyLoaded());
    container.updateLoaded();
    EXPECT_TRUE(container.isLoaded());

    container.unloadResources();
    container.clear();
    m_manager.unregisterResourceContainer(&container);
    for (int i = 0; i < 3; ++i)
        frame();
    // The failed one is never retried nor deleted while the manager lives.
    EXPECT_TRUE(m_manager.findResource(Path("anim/missing.anm"), Raw).isValid());
    EXPECT_EQ(missing.getResource()->getState(), Resource::ResourceState_Failed);
}

TEST_F(ResourceManagerTest, EmptyTexturesAreNumberedAndStayOutOfTheMaps)
{
    EXPECT_EQ(m_manager.newEmptyResource(Raw), nullptr);
    Resource* first = m_manager.newEmptyResource(Resource::ResourceType_Texture);
    Resource* second = m_manager.newEmptyResource(Resource::ResourceType_Texture);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string a = ResourceTest::text(first->getPath());
    const std::string b = ResourceTest::text(second->getPath());
    int n = -1;
    int m = -1;
    ASSERT_EQ(std::sscanf(a.c_str(), "createemptyimage_%d.dummy", &n), 1) << a;
    ASSERT_EQ(std::sscanf(b.c_str(), "createemptyimage_%d.dummy", &m), 1) << b;
    EXPECT_EQ(m, n + 1);
    EXPECT_TRUE(first->isPhysicallyLoaded());
    EXPECT_EQ(first->getClientCount(), 1);
    EXPECT_EQ(first->getLoadCount(), 1);
    EXPECT_FALSE(first->isPending());
    EXPECT_FALSE(m_manager.findResource(first->getPath(), Resource::ResourceType_Texture).isValid());
    m_manager.releaseEmptyResource(first);
    m_manager.releaseEmptyResource(second);

    RenderTargetInfo info;
    info.m_width = 64;
    info.m_height = 32;
    RenderTarget* target = new RenderTarget(info);
    EXPECT_TRUE(target->isPhysicallyLoaded());
    EXPECT_TRUE(target->tryLoadFile());
    EXPECT_TRUE(target->getPath().isEmpty());
    EXPECT_EQ(target->getWidth(), 64u);
    target->release();
}

TEST_F(ResourceManagerTest, ContainersAreRegisteredUnderFreshIds)
{
    ResourceContainer a;
    ResourceContainer b;
    EXPECT_EQ(a.getId(), ResourceContainer::InvalidId);
    m_manager.registerResourceContainer(&a, "a");
    m_manager.registerResourceContainer(&b, "b");
    EXPECT_NE(a.getId(), b.getId());
    EXPECT_EQ(m_manager.getResourceContainer(a.getId()), &a);
    const u32 oldId = a.getId();
    m_manager.unregisterResourceContainer(&a);
    EXPECT_EQ(a.getId(), ResourceContainer::InvalidId);
    EXPECT_EQ(m_manager.getResourceContainer(oldId), nullptr);
    m_manager.registerResourceContainer(&a, "a");
    EXPECT_NE(a.getId(), oldId);
    m_manager.unregisterResourceContainer(&a);
    m_manager.unregisterResourceContainer(&b);
}

TEST(ResourceManagerThread, LoadsOnItsThreadAndStops)
{
    MemoryFileManager files;
    files.put(Path("anim/walk.anm"), "walk");
    ResourceManager manager;
    manager.launchAsyncLoad();
    EXPECT_TRUE(manager.isAsyncLoadRunning());
    const ResourceID id = manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    manager.loadResource(id);
    // Poll frames until the thread has handed the load back (bounded).
    for (int i = 0; i < 5000 && !id.getResource()->isPhysicallyLoaded(); ++i)
    {
        manager.synchronize();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(id.getResource()->isPhysicallyLoaded());
    manager.stopAsyncLoad(false);
    EXPECT_TRUE(manager.isThreadFinished());
    manager.unloadResource(id);
    manager.releaseResource(id);
}

// In lockstep, the load handed over at one synchronisation is done by the
// time it returns and taken by the next, whatever the thread's speed: two
// synchronisations, never more, on every run.
TEST(ResourceManagerThread, InLockstepTheLoadIsTakenByTheNextSynchronisation)
{
    MemoryFileManager files;
    files.put(Path("anim/walk.anm"), "walk");
    ResourceManager manager;
    manager.launchAsyncLoad();
    LoadingLockstep::setEnabled(true);
    const ResourceID id = manager.newResourceFromFile(Raw, Path("anim/walk.anm"));
    manager.loadResource(id);
    manager.synchronize(); // hands the load over and waits for the thread
    EXPECT_FALSE(manager.isLoadThreadBusy());
    EXPECT_FALSE(id.getResource()->isPhysicallyLoaded());
    manager.synchronize(); // takes what the thread handed back
    EXPECT_TRUE(id.getResource()->isPhysicallyLoaded());
    LoadingLockstep::setEnabled(false);
    manager.stopAsyncLoad(false);
    manager.unloadResource(id);
    manager.releaseResource(id);
}

// A file manager that is slow to let a bundle go.
class SlowToUnregisterFileManager : public MemoryFileManager
{
public:
    bool unregisterBundle(const Path& name) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const bool unregistered = FileManager::unregisterBundle(name);
        m_unregistered.store(true);
        return unregistered;
    }
    std::atomic<bool> m_unregistered{false};
};

// Starts the engine's threads and joins them only when it goes, as a thread
// manager does with the threads it tracks: their owners do not join them.
class JoiningLastThreadManager : public ThreadManager
{
public:
    JoiningLastThreadManager() : m_previous(_instance) { _instance = this; }
    ~JoiningLastThreadManager() override
    {
        for (Thread* thread : m_threads)
        {
            thread->join();
            delete thread;
        }
        _instance = m_previous;
    }
    void dumpThreadsActivity() override {}
    void unregisterThread(Thread*) override {}
    Thread* createThread(Thread::ThreadFunction function, void* userData, const ThreadSettings& settings) override
    {
        Thread* thread = new Thread();
        if (thread->create(function, userData, settings, this) != 0)
        {
            delete thread;
            return nullptr;
        }
        m_threads.push_back(thread);
        return thread;
    }
    void CheckActiveThreads() override {}

private:
    ThreadManager* m_previous;
    std::vector<Thread*> m_threads;
};

TEST(ResourceManagerThread, AStoppedThreadNoLongerUsesTheFileManager)
{
    // The engine destroys the file manager right after the resource manager:
    // the stop must not return while the thread still has the file manager's
    // persistent loading bundle to let go.
    SlowToUnregisterFileManager files;
    JoiningLastThreadManager threads;
    ResourceManager manager;
    manager.launchAsyncLoad();
    manager.stopAsyncLoad(false);
    EXPECT_TRUE(files.m_unregistered.load());
}
} // namespace
} // namespace ZOR
