#include "adapters/ZOR_ThreadManager/ZOR_ThreadManager.h"
#include "core/thread/Synchronize.h"
#include "core/thread/ThreadEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ZOR;

namespace
{
bool waitUntil(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 20000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

bool waitForNoTrackedThread(ZOR_ThreadManager& manager)
{
    for (int i = 0; i < 20000 && manager.getTrackedThreadCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return manager.getTrackedThreadCount() == 0;
}

// A thread body that reports what it saw and then waits for its release.
struct Gate
{
    ZOR::ZOR_THREAD_EVENT release;
    std::atomic<bool> running{false};
    u32 engineIndex = 0;
    u32 row = 0;

    Gate() { Synchronize::createEvent(release, nullptr, false); }
    ~Gate() { Synchronize::destroyEvent(release); }

    static u32 body(void* userData)
    {
        Gate* gate = static_cast<Gate*>(userData);
        gate->engineIndex = ThreadInfo::getThreadEngineIndex();
        gate->row = ThreadSettings::getCurrentThreadId();
        gate->running = true;
        Synchronize::waitEvent(gate->release);
        return 0;
    }
};
} // namespace

TEST(ZOR_ThreadManager, BecomesTheInstanceAndRecordsTheMainThread)
{
    EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, nullptr);
    {
        ZOR_ThreadManager manager;
        EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, &manager);
        EXPECT_EQ(ThreadSettings::m_settings[0].getSystemThreadId(), Synchronize::getCurrentThreadId());
        EXPECT_EQ(ThreadSettings::getCurrentThreadId(), 0u);
        EXPECT_EQ(manager.getTrackedThreadCount(), 0u);
    }
    EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, nullptr);

    // Destroying a manager that is no longer the instance leaves the newer one reachable.
    ZOR_ThreadManager* first = new ZOR_ThreadManager();
    ZOR_ThreadManager* second = new ZOR_ThreadManager();
    EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, second);
    delete first;
    EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, second);
    delete second;
    EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, nullptr);
}

TEST(ZOR_ThreadManager, TrackedThreadIsListedThenDeletesItself)
{
    ZOR_ThreadManager manager;
    Gate gate;
    Thread* thread = manager.createThread(&Gate::body, &gate, ThreadSettings::m_settings[eThreadId_WorldLogicLoader]);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(waitUntil(gate.running));
    EXPECT_EQ(gate.engineIndex, 6u);
    EXPECT_EQ(gate.row, 6u);
    EXPECT_EQ(manager.getTrackedThreadCount(), 1u);
    manager.dumpThreadsActivity();

    Synchronize::setEvent(gate.release);
    // The thread removes itself and deletes its Thread object (the leak
    // checker fails the test otherwise); `thread` must not be used now.
    EXPECT_TRUE(waitForNoTrackedThread(manager));
}

TEST(ZOR_ThreadManager, UntrackedThreadBelongsToTheCaller)
{
    ZOR_ThreadManager manager;
    Gate gate;
    Thread* thread = manager.createThread(&Gate::body, &gate, ThreadSettings::m_settings[eThreadId_TaskManager]);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(waitUntil(gate.running));
    EXPECT_EQ(gate.engineIndex, 9u);
    EXPECT_EQ(manager.getTrackedThreadCount(), 0u);
    Synchronize::setEvent(gate.release);
    EXPECT_TRUE(thread->join());
    delete thread;
}

TEST(ZOR_ThreadManager, UnregisteringAnUnknownThreadDoesNothing)
{
    ZOR_ThreadManager manager;
    Thread stranger;
    manager.unregisterThread(&stranger);
    manager.unregisterThread(nullptr);
    EXPECT_EQ(manager.getTrackedThreadCount(), 0u);
}

TEST(ZOR_ThreadManager, DestructorWaitsForTrackedThreads)
{
    Gate gate;
    std::atomic<bool> destroyed{false};
    ZOR_ThreadManager* manager = new ZOR_ThreadManager();
    ASSERT_NE(manager->createThread(&Gate::body, &gate, ThreadSettings::m_settings[eThreadId_SaveManager]), nullptr);
    ASSERT_TRUE(waitUntil(gate.running));

    std::thread destroyer(
        [&]
        {
            delete manager;
            destroyed = true;
        });
    // While the tracked thread runs, the destructor must not finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(destroyed.load());
    Synchronize::setEvent(gate.release);
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(TemplateSingleton<ThreadManager>::_instance, nullptr);
}

TEST(ZOR_ThreadManager, ManyShortThreadsAllUnregister)
{
    ZOR_ThreadManager manager;
    std::atomic<int> ran{0};
    auto body = [](void* userData) -> u32
    {
        ++*static_cast<std::atomic<int>*>(userData);
        return 0;
    };
    for (int i = 0; i < 32; ++i)
        ASSERT_NE(manager.createThread(body, &ran, ThreadSettings::m_settings[eThreadId_ResourceManager]), nullptr);
    EXPECT_TRUE(waitForNoTrackedThread(manager));
    EXPECT_EQ(ran.load(), 32);
}

TEST(ZOR_ThreadManager, PriorityAndAffinityNames)
{
    const char* const priorities[] = {"Thread_Priority_Idle",        "Thread_Priority_Lowest",
                                      "Thread_Priority_BelowNormal", "Thread_Priority_Normal",
                                      "Thread_Priority_AboveNormal", "Thread_Priority_Highest",
                                      "Thread_Priority_TimeCritical"};
    for (u32 i = 0; i < 7; ++i)
        EXPECT_STREQ(ZOR_ThreadManager::getPriorityName(i), priorities[i]);
    EXPECT_STREQ(ZOR_ThreadManager::getPriorityName(7), "");
    EXPECT_STREQ(ZOR_ThreadManager::getPriorityName(0xFFFFFFFF), "");

    for (u32 i = 0; i < 8; ++i)
    {
        char expected[32];
        std::snprintf(expected, sizeof(expected), "Thread_HardwareThread%u", i);
        EXPECT_STREQ(ZOR_ThreadManager::getAffinityName(i), expected);
    }
    EXPECT_STREQ(ZOR_ThreadManager::getAffinityName(8), "");
}
