#include "engine/scheduler/Scheduler.h"

#include "core/memory/Memory.h"

namespace ZOR
{
void Scheduler::initSingleton()
{
    if (!s_instance)
        s_instance = new (MemoryId::mId_System) Scheduler();
}

void Scheduler::stopThreadsSingleton()
{
    if (s_instance)
        s_instance->m_threadsStopped = true;
}

void Scheduler::destroySingleton()
{
    delete s_instance;
    s_instance = nullptr;
}
} // namespace ZOR
