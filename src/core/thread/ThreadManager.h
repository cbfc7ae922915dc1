#pragma once

#include "core/TemplateSingleton.h"
#include "core/thread/Thread.h"

namespace ZOR
{
// The engine's thread manager interface: creates threads from settings rows
// and keeps (then deletes) the threads of tracked rows. One instance, reached
// through TemplateSingleton<ThreadManager>::_instance.
class ThreadManager : public TemplateSingleton<ThreadManager>
{
public:
    virtual ~ThreadManager() = default;

    virtual void dumpThreadsActivity() = 0;
    // Called by a tracked thread when its function has returned, on the
    // manager that was installed when it was created (which therefore lives
    // until its tracked threads have ended): the thread is removed and its
    // Thread object deleted.
    virtual void unregisterThread(Thread* thread) = 0;
    // Creates and starts a thread from a settings row. The Thread of an
    // untracked row belongs to the caller, who joins and deletes it.
    virtual Thread* createThread(Thread::ThreadFunction function, void* userData, const ThreadSettings& settings) = 0;
    virtual void CheckActiveThreads() = 0;
};
} // namespace ZOR
