// Scheduler jobs run at once on the pushing thread; the task manager runs
// tasks one at a time on its worker and reports each result on the main
// thread in a later update; destruction cancels what is left in order.

#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/singleton/Singletons.h"
#include "engine/taskmanager/TaskManager.h"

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
struct JobLog
{
    std::vector<std::string> events;
};

class RecordingJob : public Job
{
public:
    RecordingJob(JobLog& log, const char* name, bool owned) : Job(owned), m_log(log), m_name(name) {}
    ~RecordingJob() override { m_log.events.push_back(m_name + " deleted"); }
    void execute(bool) override { m_log.events.push_back(m_name + " ran"); }

private:
    JobLog& m_log;
    std::string m_name;
};

TEST(Scheduler, PushedJobsRunAtOnceAndOnlyUnownedOnesAreDeleted)
{
    Scheduler::initSingleton();
    Scheduler* scheduler = Scheduler::getSingleton();
    ASSERT_NE(scheduler, nullptr);

    JobLog log;
    RecordingJob owned(log, "owned", true);
    scheduler->pushJob(new RecordingJob(log, "loose", false));
    scheduler->pushJob(&owned);
    scheduler->pushJob(nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loose ran", "loose deleted", "owned ran"}));

    Job base;
    EXPECT_EQ(base.getTag(), 0xFFFFFFFFu);
    Job::destroySelf(&owned); // owned by its holder: kept
    EXPECT_EQ(log.events.size(), 3u);
    Job::destroy(new RecordingJob(log, "dropped", false));
    EXPECT_EQ(log.events.back(), "dropped deleted");

    Scheduler::stopThreadsSingleton();
    Scheduler::destroySingleton();
    EXPECT_EQ(Scheduler::getSingleton(), nullptr);
}

// Starts engine threads for the task manager's worker; the caller joins.
class TestThreadManager : public ThreadManager
{
public:
    TestThreadManager() { _instance = this; }
    ~TestThreadManager() override { _instance = nullptr; }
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
        return thread;
    }
    void CheckActiveThreads() override {}
};

// A task body that waits for its gate, then answers its value.
struct Gate
{
    std::atomic<bool> open{false};
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    i32 value = 0;
};

i32 gatedBody(void* userData)
{
    Gate* gate = static_cast<Gate*>(userData);
    gate->started = true;
    while (!gate->open)
        std::this_thread::yield();
    gate->finished = true;
    return gate->value;
}

std::vector<std::string>* g_reports = nullptr;

// "value:result", marked when the task's body was still running: a callback
// may free the user data, so it must never run alongside the body.
void report(void* userData, i32 result)
{
    const Gate* gate = static_cast<Gate*>(userData);
    const bool bodyRunning = gate->started && !gate->finished;
    g_reports->push_back(std::to_string(gate->value) + ":" + std::to_string(result) +
                         (bodyRunning ? " while its body runs" : ""));
}

class TaskManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_reports = &m_reports; }
    void TearDown() override { g_reports = nullptr; }

    static void nextFrame() { Singletons::get().advanceFrameCounters(); }

    // Updates frame after frame until the reports reach 'count' (the worker
    // runs on its own schedule; the order of events is what is checked).
    void updateUntilReported(TaskManager& manager, size_t count)
    {
        while (m_reports.size() < count)
        {
            nextFrame();
            manager.update();
            std::this_thread::yield();
        }
    }

    TestThreadManager m_threads;
    std::vector<std::string> m_reports;
};

TEST_F(TaskManagerTest, ResultsAreReportedInALaterUpdateWhichAlsoStartsTheNextTask)
{
    TaskManager manager;
    ASSERT_EQ(TaskManager::m_instance, &manager);
    ASSERT_TRUE(manager.init());
    Gate first;
    first.value = 1;
    Gate second;
    second.value = 2;
    ASSERT_TRUE(manager.addTask(&gatedBody, &report, &first, "first"));
    ASSERT_TRUE(manager.addTask(&gatedBody, &report, &second, "second"));
    EXPECT_FALSE(manager.addTask(nullptr, &report, &first, "no body"));

    nextFrame();
    manager.update(); // hands the first task over
    EXPECT_EQ(manager.getPendingCount(), 1u);
    while (!first.started)
        std::this_thread::yield();
    manager.update(); // same frame: nothing happens
    nextFrame();
    manager.update(); // the first is still busy: nothing reported, nothing started
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(manager.getPendingCount(), 1u);
    EXPECT_FALSE(second.started);

    first.open = true;
    updateUntilReported(manager, 1);
    // The update that reported the first task also started the second.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"1:1"}));
    EXPECT_EQ(manager.getPendingCount(), 0u);
    while (!second.started)
        std::this_thread::yield();

    second.open = true;
    updateUntilReported(manager, 2);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"1:1", "2:2"}));
    EXPECT_FALSE(manager.hasRunningTask());
}

TEST_F(TaskManagerTest, DestructionCancelsTheRunningTaskThenThePendingOnesInOrder)
{
    Gate running;
    running.value = 7;
    Gate pendingA;
    pendingA.value = 8;
    Gate pendingB;
    pendingB.value = 9;
    std::thread opener;
    {
        TaskManager manager;
        ASSERT_TRUE(manager.init());
        ASSERT_TRUE(manager.addTask(&gatedBody, &report, &running, "running"));
        ASSERT_TRUE(manager.addTask(&gatedBody, &report, &pendingA, "a"));
        ASSERT_TRUE(manager.addTask(&gatedBody, &report, &pendingB, "b"));
        nextFrame();
        manager.update();
        while (!running.started)
            std::this_thread::yield();
        // The running body ends a while after destruction has begun: its
        // cancellation must wait for it (a report made meanwhile is marked).
        opener = std::thread(
            [&running]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                running.open = true;
            });
    }
    opener.join();
    EXPECT_EQ(m_reports, (std::vector<std::string>{"7:-509", "8:-509", "9:-509"}));
    EXPECT_EQ(TaskManager::m_instance, nullptr);
    EXPECT_FALSE(pendingA.started);
}

TEST_F(TaskManagerTest, InstanceIsCreatedOnceAndAManagerWithoutWorkerStillCancels)
{
    TaskManager::createInstance();
    TaskManager* instance = TaskManager::m_instance;
    ASSERT_NE(instance, nullptr);
    TaskManager::createInstance();
    EXPECT_EQ(TaskManager::m_instance, instance);

    Gate never;
    never.value = 3;
    ASSERT_TRUE(instance->addTask(&gatedBody, &report, &never, "never"));
    instance->stopAllTasks(); // no worker: nothing to stop
    TaskManager::releaseInstance();
    EXPECT_EQ(TaskManager::m_instance, nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"3:-509"}));
}

// A fast exit prepared before the worker existed stops nothing: a worker
// started afterwards still runs the queued tasks.
TEST_F(TaskManagerTest, StoppingBeforeTheWorkerExistsLeavesItFreeToRun)
{
    TaskManager manager;
    manager.stopAllTasks();
    ASSERT_TRUE(manager.init());
    Gate gate;
    gate.value = 4;
    gate.open = true;
    ASSERT_TRUE(manager.addTask(&gatedBody, &report, &gate, "after"));
    updateUntilReported(manager, 1);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"4:4"}));
}
} // namespace
} // namespace ZOR
