#pragma once

#include "core/types.h"

// The job scheduler: runs jobs on its worker threads. The singleton's life
// cycle is here; jobs and worker threads come with the task manager.

namespace ZOR
{
class Scheduler
{
public:
    // Creates the instance when none exists.
    static void initSingleton();
    // Stops the worker threads (fast exit); the instance stays.
    static void stopThreadsSingleton();
    // Destroys the instance.
    static void destroySingleton();
    static Scheduler* getSingleton() { return s_instance; }

    bool areThreadsStopped() const { return m_threadsStopped; }

private:
    Scheduler() = default;
    ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static inline Scheduler* s_instance = nullptr;
    bool m_threadsStopped = false;
};
} // namespace ZOR
