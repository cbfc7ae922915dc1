#pragma once

#include "core/types.h"

// The boot loader runs the start-up sequence, given as one step function,
// advancing through as many steps per frame as succeed.

namespace ZOR
{
class BootLoader
{
public:
    using StepFunction = bool (*)(u32 step);

    // Stores the step function and sets the current step to 0.
    static void init(StepFunction process);
    // Once per frame: without a step function nothing; otherwise calls it with
    // the current step and, while it returns true, with the next step.
    static void update();

    static StepFunction getProcess() { return m_proc; }
    static u32 getCurrentStep() { return m_jmpId; }

private:
    static inline StepFunction m_proc = nullptr;
    static inline u32 m_jmpId = 0;
};
} // namespace ZOR
