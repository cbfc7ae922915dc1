#pragma once

#include "core/container/list.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// The task manager runs queued background tasks one at a time on its own
// worker thread ("taskManager") and reports each task's result to the main
// thread, through the task's completion callback, in a later frame's update.
// Tasks still queued or running when the manager is destroyed are reported
// as cancelled (TaskCancelled).

namespace ZOR
{
class Thread;
struct ZOR_THREAD_EVENT;

class TaskManager
{
public:
    // Result given to the callbacks of tasks cancelled at destruction.
    static constexpr i32 TaskCancelled = -509;

    using TaskFunction = i32 (*)(void* userData);
    using TaskCallback = void (*)(void* userData, i32 result);

    struct Task
    {
        TaskFunction m_function = nullptr;
        TaskCallback m_callback = nullptr;
        i32 m_result = 0;
        void* m_userData = nullptr;
        String8 m_name;
    };

    // Creates the instance when none exists / destroys it.
    static void createInstance();
    static void releaseInstance();

    // Becomes the instance; creates the lock and the wake-up event.
    TaskManager();
    // destroy(), then frees the event, the lock and the pending list.
    ~TaskManager();

    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // Creates the worker thread once; false when it cannot be created.
    [[nodiscard]] bool init();
    // Once per frame on the main thread: reports the finished task and hands
    // the next pending one to the worker.
    void update();
    // Queues a task (first in, first out); false when it cannot be queued
    // (null body or no memory).
    bool addTask(TaskFunction function, TaskCallback callback, void* userData, const char* name);
    // Asks the worker to stop and wakes it.
    void requestExit();
    // requestExit() when the worker exists (fast exit).
    void stopAllTasks();
    // Stops and joins the worker, then reports the running task and every
    // pending one, in queue order, as cancelled.
    void destroy();

    u32 getPendingCount() const { return m_pending.size(); }
    bool hasRunningTask() const { return m_runningTask != nullptr; }
    bool hasWorker() const { return m_worker != nullptr; }

    static inline TaskManager* m_instance = nullptr;

private:
    static u32 threadLoop(void* userData);
    void destroyTask(Task* task);
    u32 currentFrame() const;

    mutable Mutex m_lock;
    ZOR_THREAD_EVENT* m_wakeUp = nullptr;
    bool m_exitRequested = false;
    Task* m_handedOver = nullptr;
    list<Task*> m_pending;
    Task* m_runningTask = nullptr;
    Thread* m_worker = nullptr;
    u32 m_lastUpdateFrame = 0xFFFFFFFFu;
    bool m_updatedOnce = false;
};
} // namespace ZOR
