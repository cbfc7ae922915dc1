#pragma once

#include "core/thread/Synchronize.h"

#include <pthread.h>

namespace ZOR
{
// A thread event: created, set, reset, waited on and destroyed through the
// Synchronize helpers. The object holds nothing usable before
// Synchronize::createEvent.
struct ZOR_THREAD_EVENT
{
    pthread_mutex_t m_mutex;    // recursive
    pthread_cond_t m_condition; // waits are timed on the monotonic clock
    bool m_signaled;
    bool m_autoReset;
};
} // namespace ZOR
