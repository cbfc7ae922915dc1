#include "core/thread/Synchronize.h"

#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"

#include <cerrno>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace ZOR
{
void Synchronize::createCriticalSection(Mutex* mutex)
{
    mutex->init();
}

void Synchronize::destroyCriticalSection(Mutex* mutex)
{
    mutex->destroy();
}

void Synchronize::enterCriticalSection(Mutex* mutex)
{
    mutex->lock();
}

void Synchronize::leaveCriticalSection(Mutex* mutex)
{
    mutex->unlock();
}

void Synchronize::createEvent(ZOR_THREAD_EVENT* event, const char*, bool autoReset)
{
    pthread_mutexattr_t mutexAttributes;
    pthread_mutexattr_init(&mutexAttributes);
    pthread_mutexattr_settype(&mutexAttributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&event->m_mutex, &mutexAttributes);
    pthread_mutexattr_destroy(&mutexAttributes);

    // Timed waits run on the monotonic clock, so a change of the wall clock
    // neither shortens nor stretches them.
    pthread_condattr_t conditionAttributes;
    pthread_condattr_init(&conditionAttributes);
    pthread_condattr_setclock(&conditionAttributes, CLOCK_MONOTONIC);
    pthread_cond_init(&event->m_condition, &conditionAttributes);
    pthread_condattr_destroy(&conditionAttributes);

    event->m_signaled = false;
    event->m_autoReset = autoReset;
}

void Synchronize::setEvent(ZOR_THREAD_EVENT* event)
{
    pthread_mutex_lock(&event->m_mutex);
    event->m_signaled = true;
    if (event->m_autoReset)
        pthread_cond_signal(&event->m_condition);
    else
        pthread_cond_broadcast(&event->m_condition);
    pthread_mutex_unlock(&event->m_mutex);
}

void Synchronize::resetEvent(ZOR_THREAD_EVENT* event)
{
    pthread_mutex_lock(&event->m_mutex);
    event->m_signaled = false;
    pthread_mutex_unlock(&event->m_mutex);
}

void Synchronize::waitEvent(ZOR_THREAD_EVENT* event)
{
    pthread_mutex_lock(&event->m_mutex);
    while (!event->m_signaled)
        pthread_cond_wait(&event->m_condition, &event->m_mutex);
    if (event->m_autoReset)
        event->m_signaled = false;
    pthread_mutex_unlock(&event->m_mutex);
}

bool Synchronize::waitEventWithTimeout(ZOR_THREAD_EVENT* event, u32 milliseconds)
{
    // The time-out is honoured: the loaders' fast stop, the decompression
    // wait and the online modules' alarm loop all count on the wait ending
    // when nothing sets the event, and would hang forever otherwise.
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    pthread_mutex_lock(&event->m_mutex);
    // Spurious wake-ups go back to waiting until the same deadline; a set that
    // comes in just as the time runs out still counts.
    while (!event->m_signaled)
    {
        if (pthread_cond_timedwait(&event->m_condition, &event->m_mutex, &deadline) == ETIMEDOUT)
            break;
    }
    const bool signaled = event->m_signaled;
    if (signaled && event->m_autoReset)
        event->m_signaled = false;
    pthread_mutex_unlock(&event->m_mutex);
    return signaled;
}

void Synchronize::destroyEvent(ZOR_THREAD_EVENT* event)
{
    pthread_cond_destroy(&event->m_condition);
    pthread_mutex_destroy(&event->m_mutex);
}

i32 Synchronize::getCurrentThreadId()
{
    // The kernel id is fixed for the thread's life: ask the kernel once.
    static thread_local i32 id = 0;
    if (id == 0)
        id = static_cast<i32>(syscall(SYS_gettid));
    return id;
}
} // namespace ZOR
