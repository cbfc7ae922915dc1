#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <mutex>
#include <pthread.h>
#include <vector>

using namespace ZOR;

namespace
{
// What a thread saw of itself while it ran.
struct Observed
{
    u32 engineIndex = 0x12345678;
    u32 row = 0x12345678;
    i32 systemId = 0;
    i32 rowSystemId = 0;
    u64 stackSize = 0;
    void* userData = nullptr;
};

u32 observe(void* userData)
{
    Observed* observed = static_cast<Observed*>(userData);
    observed->engineIndex = ThreadInfo::getThreadEngineIndex();
    observed->row = ThreadSettings::getCurrentThreadId();
    observed->systemId = Synchronize::getCurrentThreadId();
    if (observed->row < ThreadSettings::ThreadCount)
        observed->rowSystemId = ThreadSettings::m_settings[observed->row].getSystemThreadId();
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        size_t size = 0;
        pthread_attr_getstacksize(&attributes, &size);
        observed->stackSize = size;
        pthread_attr_destroy(&attributes);
    }
    observed->userData = userData;
    return 42;
}

// Notes the threads that report their end to it; deletes none.
class EndRecorder : public ThreadManager
{
public:
    void dumpThreadsActivity() override {}
    void unregisterThread(Thread* thread) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.push_back(thread);
    }
    Thread* createThread(Thread::ThreadFunction, void*, const ThreadSettings&) override { return nullptr; }
    void CheckActiveThreads() override {}
    std::vector<Thread*> ended()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ended;
    }

private:
    std::mutex m_mutex;
    std::vector<Thread*> m_ended;
};

u32 waitForGate(void* gate)
{
    std::lock_guard<std::mutex> passed(*static_cast<std::mutex*>(gate));
    return 0;
}

Observed runOn(const ThreadSettings& settings)
{
    Observed observed;
    Thread thread;
    EXPECT_EQ(thread.create(&observe, &observed, settings), 0);
    EXPECT_TRUE(thread.join());
    return observed;
}
} // namespace

TEST(Thread, RowThreadSeesItsEngineIndexAndRow)
{
    ASSERT_EQ(TemplateSingleton<ThreadManager>::_instance, nullptr);
    const ThreadSettings& row = ThreadSettings::m_settings[eThreadId_ResourceManager];
    const Observed observed = runOn(row);
    EXPECT_EQ(observed.userData, &observed);
    EXPECT_EQ(observed.engineIndex, 5u);
    EXPECT_EQ(observed.row, 5u);
    EXPECT_EQ(observed.rowSystemId, observed.systemId);
    EXPECT_NE(observed.systemId, Synchronize::getCurrentThreadId());
    // Once the thread has ended its id no longer names the row.
    EXPECT_EQ(row.getSystemThreadId(), -1);
    EXPECT_EQ(ThreadInfo::getThreadEngineIndex(), 0xFFFFFFFFu);
}

TEST(Thread, RegistrationFollowsTheRowFlagAndIndex)
{
    // A row that does not register: no engine index, but the row still
    // records the thread that runs it.
    ThreadSettings quiet("quiet", 0, Thread_Priority_Normal, 0, 0, 64 * 1024, eThreadId_SaveManager, false, false);
    const Observed unregistered = runOn(quiet);
    EXPECT_EQ(unregistered.engineIndex, 0xFFFFFFFFu);
    EXPECT_EQ(unregistered.row, u32(eThreadId_SaveManager));

    // A record outside the table (engine index -1) runs as no row.
    const Observed outside = runOn(ThreadSettings("outside", 3, 3, 4, 4, 65536, 0xFFFFFFFF, true, true));
    EXPECT_EQ(outside.engineIndex, 0xFFFFFFFFu);
    EXPECT_EQ(outside.row, 43u);
}

TEST(Thread, SmallTableStacksGetAWorkableFloor)
{
    // The task manager row asks for 32 KiB, less than this platform needs.
    const Observed observed = runOn(ThreadSettings::m_settings[eThreadId_TaskManager]);
    EXPECT_EQ(observed.engineIndex, 9u);
    EXPECT_GE(observed.stackSize, u64(Thread::effectiveStackSize(32 * 1024)));
    EXPECT_GE(Thread::effectiveStackSize(32 * 1024), 256u * 1024);
    EXPECT_GE(Thread::effectiveStackSize(0), u32(PTHREAD_STACK_MIN));
    // Larger requests are kept.
    EXPECT_EQ(Thread::effectiveStackSize(64u * 1024 * 1024), 64u * 1024 * 1024);
}

TEST(Thread, PriorityTable)
{
    const struct
    {
        u32 priority;
        i32 scheduling;
    } cases[] = {{0, 8}, {1, 1}, {2, 16}, {3, 20}, {4, 24}, {5, 30}, {6, 31}, {7, 20}, {9, 20}, {0xFFFFFFFF, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.priority);
        Thread thread;
        thread.setPriority(c.priority);
        EXPECT_EQ(thread.getPriority(), c.priority);
        EXPECT_EQ(thread.getSchedulingPriority(), c.scheduling);
    }
}

TEST(Thread, CreateRecordsTheRowAndItsPriority)
{
    // The highest-priority rows start like every other thread on this
    // platform (scheduling is inherited) but keep their priority.
    Observed observed;
    Thread thread;
    ASSERT_EQ(thread.create(&observe, &observed, ThreadSettings::m_settings[eThreadId_SoundStreaming]), 0);
    EXPECT_TRUE(thread.join());
    EXPECT_FALSE(thread.join());
    EXPECT_EQ(thread.getPriority(), u32(Thread_Priority_Highest));
    EXPECT_EQ(thread.getSchedulingPriority(), 30);
    EXPECT_STREQ(thread.getSettings().m_name, "SoundStreaming");
    EXPECT_EQ(thread.getSettings().getSystemThreadId(), observed.systemId);
    EXPECT_EQ(observed.engineIndex, 1u);
}

TEST(Thread, JoinWithoutStartFails)
{
    Thread thread;
    EXPECT_FALSE(thread.join());
    EXPECT_FALSE(thread.isStarted());
}

// A tracked thread reports its end to the manager that started it, even when
// the singleton changes while it runs (start-up, shut-down and test fixtures
// rewrite it); an untracked thread, and one its owner started without a
// manager (the owner joins it, and the installed manager may be gone by its
// end), report to none.
TEST(Thread, EndIsReportedToTheManagerThatWasInstalledAtCreation)
{
    ThreadManager* const previous = TemplateSingleton<ThreadManager>::_instance;
    struct Case
    {
        bool tracked;
        bool byManager;
        bool reported;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}})
    {
        EndRecorder creator;
        EndRecorder later;
        ThreadSettings settings = ThreadSettings::m_settings[eThreadId_SaveManager];
        settings.m_tracked = c.tracked;
        std::mutex gate;
        gate.lock();
        TemplateSingleton<ThreadManager>::_instance = &creator;
        Thread thread;
        const i32 created = thread.create(&waitForGate, &gate, settings, c.byManager ? &creator : nullptr);
        TemplateSingleton<ThreadManager>::_instance = &later;
        gate.unlock();
        EXPECT_EQ(created, 0);
        EXPECT_TRUE(thread.join());
        TemplateSingleton<ThreadManager>::_instance = nullptr;
        EXPECT_EQ(creator.ended(), c.reported ? std::vector<Thread*>{&thread} : std::vector<Thread*>{})
            << c.tracked << c.byManager;
        EXPECT_TRUE(later.ended().empty()) << c.tracked << c.byManager;
    }
    TemplateSingleton<ThreadManager>::_instance = previous;
}
