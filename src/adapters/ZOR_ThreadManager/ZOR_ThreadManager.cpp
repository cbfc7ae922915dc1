#include "adapters/ZOR_ThreadManager/ZOR_ThreadManager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/thread/Synchronize.h"

#include <unistd.h>

namespace ZOR
{
namespace
{
constexpr u32 ReservedThreadCount = 20;
}

ZOR_ThreadManager::ZOR_ThreadManager()
{
    TemplateSingleton<ThreadManager>::_instance = this;
    Synchronize::createCriticalSection(m_mutex);
    ThreadSettings::m_settings[eThreadId_MainThread].setSystemThreadId(Synchronize::getCurrentThreadId());
    m_threads.reserve(ReservedThreadCount);
}

ZOR_ThreadManager::~ZOR_ThreadManager()
{
    // Every tracked thread removes itself from the list when its function
    // returns; wait for the last one.
    for (;;)
    {
        CheckActiveThreads();
        if (getTrackedThreadCount() == 0)
            break;
        usleep(1000);
    }
    Synchronize::destroyCriticalSection(m_mutex);
    if (TemplateSingleton<ThreadManager>::_instance == this)
        TemplateSingleton<ThreadManager>::_instance = nullptr;
}

u32 ZOR_ThreadManager::getTrackedThreadCount()
{
    ScopeLock<Mutex> lock(m_mutex);
    return m_threads.size();
}

Thread* ZOR_ThreadManager::createThread(Thread::ThreadFunction function, void* userData, const ThreadSettings& settings)
{
    // The lock is held until the thread is listed: a thread that ends at once
    // waits in unregisterThread and finds itself in the list.
    ScopeLock<Mutex> lock(m_mutex);
    Thread* thread = new (MemoryId::mId_File) Thread();
    if (!thread)
        return nullptr;
    const i32 result = thread->create(function, userData, settings, this);
    if (result != 0)
    {
        // A thread that never started would never remove itself from the
        // list, and the destructor would wait for it forever.
        ZOR_LOG_ERROR("Thread \"%s\" could not be created (error %d)", settings.getName(), result);
        delete thread;
        return nullptr;
    }
    if (settings.m_tracked)
        m_threads.push_back(thread);
    return thread;
}

void ZOR_ThreadManager::unregisterThread(Thread* thread)
{
    ScopeLock<Mutex> lock(m_mutex);
    const u32 index = m_threads.find(thread);
    if (index == m_threads.InvalidIndex)
        return;
    m_threads.erase(m_threads.begin() + index);
    delete thread;
}

void ZOR_ThreadManager::CheckActiveThreads() {}

void ZOR_ThreadManager::dumpThreadsActivity()
{
    ScopeLock<Mutex> lock(m_mutex);
    for (Thread* thread : m_threads)
    {
        const char* priorityName = getPriorityName(thread->getPriority());
        const char* affinityName = getAffinityName(thread->getHardwareThread());
        (void)priorityName;
        (void)affinityName;
    }
}

const char* ZOR_ThreadManager::getPriorityName(u32 priority)
{
    static const char* const names[] = {
        "Thread_Priority_Idle",         "Thread_Priority_Lowest",      "Thread_Priority_BelowNormal",
        "Thread_Priority_Normal",       "Thread_Priority_AboveNormal", "Thread_Priority_Highest",
        "Thread_Priority_TimeCritical",
    };
    return priority < sizeof(names) / sizeof(names[0]) ? names[priority] : "";
}

const char* ZOR_ThreadManager::getAffinityName(u32 hardwareThread)
{
    static const char* const names[] = {
        "Thread_HardwareThread0", "Thread_HardwareThread1", "Thread_HardwareThread2", "Thread_HardwareThread3",
        "Thread_HardwareThread4", "Thread_HardwareThread5", "Thread_HardwareThread6", "Thread_HardwareThread7",
    };
    return hardwareThread < sizeof(names) / sizeof(names[0]) ? names[hardwareThread] : "";
}
} // namespace ZOR
