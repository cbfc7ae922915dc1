#pragma once

#include "core/container/vector.h"
#include "core/thread/Mutex.h"
#include "core/thread/ThreadManager.h"

namespace ZOR
{
// The thread manager of this platform. It creates threads from settings rows,
// keeps the threads of tracked rows in a list and deletes their Thread objects
// when they end. Its construction makes it the ThreadManager instance and
// records the constructing (main) thread in row 0; its destruction waits for
// every tracked thread to end.
class ZOR_ThreadManager : public ThreadManager
{
public:
    ZOR_ThreadManager();
    ~ZOR_ThreadManager() override;

    // Under the lock, builds the priority and hardware-thread names of each
    // tracked thread. Nothing is emitted on this platform.
    void dumpThreadsActivity() override;
    void unregisterThread(Thread* thread) override;
    // Returns null, after logging, when the system cannot start the thread.
    Thread* createThread(Thread::ThreadFunction function, void* userData, const ThreadSettings& settings) override;
    // Nothing to check on this platform.
    void CheckActiveThreads() override;

    // Tracked threads still running.
    u32 getTrackedThreadCount();

    // "Thread_Priority_Idle" ... "Thread_Priority_TimeCritical", "" for other values.
    static const char* getPriorityName(u32 priority);
    // "Thread_HardwareThread0" ... "Thread_HardwareThread7", "" for other values.
    static const char* getAffinityName(u32 hardwareThread);

private:
    vector<Thread*, MemoryId::mId_Vector> m_threads;
    Mutex m_mutex;
};
} // namespace ZOR
