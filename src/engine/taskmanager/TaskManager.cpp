#include "engine/taskmanager/TaskManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadEvent.h"
#include "core/thread/ThreadManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void TaskManager::createInstance()
{
    if (m_instance == nullptr)
        new (MemoryId::mId_System) TaskManager();
}

void TaskManager::releaseInstance()
{
    delete m_instance;
    m_instance = nullptr;
}

TaskManager::TaskManager()
{
    m_wakeUp = new (MemoryId::mId_System) ZOR_THREAD_EVENT;
    if (m_wakeUp != nullptr)
        Synchronize::createEvent(m_wakeUp, "CondEventTM", true);
    m_instance = this;
}

TaskManager::~TaskManager()
{
    destroy();
    if (m_wakeUp != nullptr)
    {
        Synchronize::destroyEvent(m_wakeUp);
        delete m_wakeUp;
        m_wakeUp = nullptr;
    }
    m_pending.clear();
    if (m_instance == this)
        m_instance = nullptr;
}

bool TaskManager::init()
{
    if (m_worker != nullptr)
        return true;
    if (m_wakeUp == nullptr)
    {
        ZOR_LOG_ERROR("TaskManager: no wake-up event, the worker cannot start");
        return false;
    }
    ThreadManager* threads = ThreadManager::getptr();
    if (threads == nullptr)
    {
        ZOR_LOG_ERROR("TaskManager: no thread manager, the worker cannot start");
        return false;
    }
    m_worker = threads->createThread(&TaskManager::threadLoop, this, ThreadSettings::m_settings[eThreadId_TaskManager]);
    if (m_worker == nullptr)
    {
        ZOR_LOG_ERROR("TaskManager: the worker thread could not be created");
        return false;
    }
    return true;
}

u32 TaskManager::threadLoop(void* userData)
{
    TaskManager* self = static_cast<TaskManager*>(userData);
    self->m_lock.lock();
    while (!self->m_exitRequested)
    {
        Task* task = self->m_handedOver;
        if (task == nullptr)
        {
            self->m_lock.unlock();
            Synchronize::waitEvent(self->m_wakeUp);
            self->m_lock.lock();
            continue;
        }
        self->m_lock.unlock();
        ThreadSettings::threadStartFrame();
        task->m_result = task->m_function(task->m_userData);
        self->m_lock.lock();
        self->m_handedOver = nullptr;
    }
    self->m_lock.unlock();
    return 0;
}

u32 TaskManager::currentFrame() const
{
    return Singletons::m_this != nullptr ? Singletons::get().m_frameNumber : 0;
}

bool TaskManager::addTask(TaskFunction function, TaskCallback callback, void* userData, const char* name)
{
    if (function == nullptr)
    {
        ZOR_LOG_ERROR("TaskManager: task \"%s\" has no body", name != nullptr ? name : "");
        return false;
    }
    Task* task = new (MemoryId::mId_System) Task;
    if (task == nullptr)
        return false;
    task->m_function = function;
    task->m_callback = callback;
    task->m_userData = userData;
    task->m_name = name != nullptr ? name : "";
    ScopeLock<Mutex> lock(m_lock);
    if (!m_pending.push_back(task))
    {
        delete task;
        return false;
    }
    return true;
}

void TaskManager::destroyTask(Task* task)
{
    delete task;
}

void TaskManager::update()
{
    const u32 frame = currentFrame();
    if (m_updatedOnce && frame == m_lastUpdateFrame)
        return;
    m_updatedOnce = true;
    m_lastUpdateFrame = frame;

    {
        ScopeLock<Mutex> lock(m_lock);
        if (m_handedOver != nullptr)
            return;
    }

    if (m_runningTask != nullptr)
    {
        Task* finished = m_runningTask;
        if (finished->m_callback != nullptr)
            finished->m_callback(finished->m_userData, finished->m_result);
        // The callback may have destroyed the manager's state (shutdown).
        if (m_runningTask == finished)
        {
            destroyTask(finished);
            m_runningTask = nullptr;
        }
    }

    Task* next = nullptr;
    {
        ScopeLock<Mutex> lock(m_lock);
        if (!m_pending.empty())
        {
            next = m_pending.front();
            m_pending.pop_front();
        }
    }
    if (next == nullptr)
        return;
    m_runningTask = next;
    if (m_worker == nullptr)
    {
        // Without a worker the task stays handed over until one starts; it
        // is reported as cancelled at destruction.
        ZOR_LOG_WARNING("TaskManager: task \"%s\" waits for the worker thread", next->m_name.cStr());
    }
    ScopeLock<Mutex> lock(m_lock);
    m_handedOver = next;
    if (m_wakeUp != nullptr)
        Synchronize::setEvent(m_wakeUp);
}

void TaskManager::requestExit()
{
    ScopeLock<Mutex> lock(m_lock);
    m_exitRequested = true;
    if (m_wakeUp != nullptr)
        Synchronize::setEvent(m_wakeUp);
}

void TaskManager::stopAllTasks()
{
    if (m_worker != nullptr)
        requestExit();
}

void TaskManager::destroy()
{
    // The worker is stopped and joined before any cancellation is reported:
    // a callback commonly frees its user data, which the running task's body
    // may still be using. The reports keep their order: the running task
    // first, then the pending ones in queue order.
    if (m_worker != nullptr)
    {
        requestExit();
        m_worker->join();
        delete m_worker;
        m_worker = nullptr;
    }
    {
        ScopeLock<Mutex> lock(m_lock);
        m_exitRequested = true;
        m_handedOver = nullptr;
    }

    // Detached first, so that a callback that destroys the manager's work
    // again does not report it twice. A task handed over while no worker
    // existed never ran: it is reported as cancelled all the same, since its
    // owner waits for the callback to take its user data back.
    if (Task* running = m_runningTask)
    {
        m_runningTask = nullptr;
        if (running->m_callback != nullptr)
            running->m_callback(running->m_userData, TaskCancelled);
        destroyTask(running);
    }

    while (true)
    {
        Task* task = nullptr;
        {
            ScopeLock<Mutex> lock(m_lock);
            if (m_pending.empty())
                break;
            task = m_pending.front();
            m_pending.pop_front();
        }
        if (task->m_callback != nullptr)
            task->m_callback(task->m_userData, TaskCancelled);
        destroyTask(task);
    }
}
} // namespace ZOR
