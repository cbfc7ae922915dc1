#pragma once

#include "core/types.h"

// Static helpers for the engine's locks (recursive mutexes) and thread events.
// Every helper takes the object by pointer or by reference.

namespace ZOR
{
class Mutex;
struct ZOR_THREAD_EVENT;

class Synchronize
{
public:
    // Critical sections: recursive mutexes (a thread may re-enter a lock it holds).
    static void createCriticalSection(Mutex* mutex);
    static void destroyCriticalSection(Mutex* mutex);
    static void enterCriticalSection(Mutex* mutex);
    static void leaveCriticalSection(Mutex* mutex);

    // Events. An auto-reset event releases one waiter per set and turns back
    // to not signalled when a waiter takes it; a manual event releases every
    // waiter and stays signalled until resetEvent. The name is not used.
    static void createEvent(ZOR_THREAD_EVENT* event, const char* name, bool autoReset);
    static void setEvent(ZOR_THREAD_EVENT* event);
    static void resetEvent(ZOR_THREAD_EVENT* event);
    static void waitEvent(ZOR_THREAD_EVENT* event);
    // Waits at most the given time, measured on the monotonic clock: true when
    // the event was signalled (and taken, for an auto-reset event), false when
    // the time ran out first.
    static bool waitEventWithTimeout(ZOR_THREAD_EVENT* event, u32 milliseconds);
    static void destroyEvent(ZOR_THREAD_EVENT* event);

    // The operating-system id of the calling thread (its kernel thread id).
    static i32 getCurrentThreadId();

    static void createCriticalSection(Mutex& mutex) { createCriticalSection(&mutex); }
    static void destroyCriticalSection(Mutex& mutex) { destroyCriticalSection(&mutex); }
    static void enterCriticalSection(Mutex& mutex) { enterCriticalSection(&mutex); }
    static void leaveCriticalSection(Mutex& mutex) { leaveCriticalSection(&mutex); }
    static void createEvent(ZOR_THREAD_EVENT& event, const char* name, bool autoReset)
    {
        createEvent(&event, name, autoReset);
    }
    static void setEvent(ZOR_THREAD_EVENT& event) { setEvent(&event); }
    static void resetEvent(ZOR_THREAD_EVENT& event) { resetEvent(&event); }
    static void waitEvent(ZOR_THREAD_EVENT& event) { waitEvent(&event); }
    static bool waitEventWithTimeout(ZOR_THREAD_EVENT& event, u32 milliseconds)
    {
        return waitEventWithTimeout(&event, milliseconds);
    }
    static void destroyEvent(ZOR_THREAD_EVENT& event) { destroyEvent(&event); }
};
} // namespace ZOR
