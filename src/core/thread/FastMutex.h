#pragma once

#include <pthread.h>

namespace ZOR
{
// A plain system mutex: not recursive (a thread that holds it and locks it
// again deadlocks; tryLock by the holder fails), for short sections that
// never re-enter. Ready to use once constructed.
class ZOR_THREAD_FASTMUTEX
{
public:
    ZOR_THREAD_FASTMUTEX() { pthread_mutex_init(&m_mutex, nullptr); }
    ~ZOR_THREAD_FASTMUTEX() { pthread_mutex_destroy(&m_mutex); }

    ZOR_THREAD_FASTMUTEX(const ZOR_THREAD_FASTMUTEX&) = delete;
    ZOR_THREAD_FASTMUTEX& operator=(const ZOR_THREAD_FASTMUTEX&) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }
    bool tryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }

private:
    pthread_mutex_t m_mutex;
};
} // namespace ZOR
