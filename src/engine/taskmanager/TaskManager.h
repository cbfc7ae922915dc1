#pragma once

#include "core/types.h"

// The task manager: runs background tasks on its own thread. The instance is
// set while one exists; tasks and the thread come with the task subsystem.

namespace ZOR
{
class TaskManager
{
public:
    // Becomes the instance.
    TaskManager() { m_instance = this; }
    ~TaskManager()
    {
        if (m_instance == this)
            m_instance = nullptr;
    }

    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // Stops every task (fast exit).
    void stopAllTasks() { m_stopped = true; }
    bool areTasksStopped() const { return m_stopped; }

    static inline TaskManager* m_instance = nullptr;

private:
    bool m_stopped = false;
};
} // namespace ZOR
