#pragma once

#include "core/thread/Synchronize.h"

#include <pthread.h>

namespace ZOR
{
// A recursive system mutex. A constructed Mutex is ready to use; init() and
// destroy() let owners that manage the lifetime themselves (records allocated
// zero-filled, Synchronize::createCriticalSection / destroyCriticalSection)
// create and destroy it explicitly. init() on a created mutex and destroy() on
// a destroyed one do nothing.
class Mutex
{
public:
    Mutex() { init(); }
    ~Mutex() { destroy(); }

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void init();
    void destroy();
    bool isCreated() const { return m_created; }

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }
    bool tryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }

private:
    pthread_mutex_t m_mutex;
    bool m_created = false;
};

// Holds a lock for the lifetime of the object.
template <typename M>
class ScopeLock
{
public:
    explicit ScopeLock(M& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    explicit ScopeLock(M* mutex) : m_mutex(*mutex) { m_mutex.lock(); }
    ~ScopeLock() { m_mutex.unlock(); }

    ScopeLock(const ScopeLock&) = delete;
    ScopeLock& operator=(const ScopeLock&) = delete;

private:
    M& m_mutex;
};
} // namespace ZOR
