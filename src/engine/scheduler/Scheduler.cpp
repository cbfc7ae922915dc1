#include "engine/scheduler/Scheduler.h"

#include "core/memory/Memory.h"

namespace ZOR
{
void Job::destroy(Job* job)
{
    if (job == nullptr)
        return;
    if (Scheduler* scheduler = Scheduler::getSingleton())
        scheduler->destroyJob(job);
    else
        delete job;
}

void Job::destroySelf(Job* job)
{
    if (job != nullptr && !job->isOwnedByHolder())
        destroy(job);
}

void Scheduler::initSingleton()
{
    if (m_Instance == nullptr)
        m_Instance = new (MemoryId::mId_Scheduler) Scheduler();
}

void Scheduler::stopThreadsSingleton() {}

void Scheduler::destroySingleton()
{
    delete m_Instance;
    m_Instance = nullptr;
}

void Scheduler::pushJob(Job* job)
{
    if (job == nullptr)
        return;
    job->execute(true);
    Job::destroySelf(job);
}

void Scheduler::destroyJob(Job* job)
{
    delete job;
}
} // namespace ZOR
