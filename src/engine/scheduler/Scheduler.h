#pragma once

#include "core/types.h"

// The job scheduler: the interface through which the engine splits frame work
// into jobs. On this platform it has no worker threads: a pushed job runs at
// once, to completion, on the calling thread. Callers still write their jobs
// as if they could run in parallel (separate outputs merged afterwards), so
// results and their order never depend on threads.

namespace ZOR
{
// A unit of work. A job that lives inside its owner (a vector of jobs, say)
// sets the owned-by-holder flag so that running it does not delete it.
class Job
{
public:
    Job() = default;
    explicit Job(bool ownedByHolder) : m_ownedByHolder(ownedByHolder) {}
    virtual ~Job() = default;

    // Group tag of the job's kind; the base answers 0xFFFFFFFF.
    virtual u32 getTag() const { return 0xFFFFFFFFu; }
    // The work; the base does nothing.
    virtual void execute(bool) {}

    bool isOwnedByHolder() const { return m_ownedByHolder; }
    void setOwnedByHolder(bool owned) { m_ownedByHolder = owned; }

    // Deletes the job (through the scheduler when one exists). Null is ignored.
    static void destroy(Job* job);
    // Deletes the job unless its holder owns it.
    static void destroySelf(Job* job);

private:
    bool m_ownedByHolder = false;
};

class Scheduler
{
public:
    // Creates the instance when none exists.
    static void initSingleton();
    // Does nothing: there are no worker threads to stop (fast exit).
    static void stopThreadsSingleton();
    // Destroys the instance.
    static void destroySingleton();
    static Scheduler* getSingleton() { return m_Instance; }

    // Runs the job at once on the calling thread (execute(true)), then
    // deletes it unless its holder owns it. Null is ignored.
    void pushJob(Job* job);
    // Deletes the job; null is ignored.
    void destroyJob(Job* job);

    static inline Scheduler* m_Instance = nullptr;

private:
    Scheduler() = default;
    ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
};
} // namespace ZOR
