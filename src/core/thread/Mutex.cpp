#include "core/thread/Mutex.h"

namespace ZOR
{
void Mutex::init()
{
    if (m_created)
        return;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    m_created = true;
}

void Mutex::destroy()
{
    if (!m_created)
        return;
    pthread_mutex_destroy(&m_mutex);
    m_created = false;
}
} // namespace ZOR
