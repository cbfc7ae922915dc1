#pragma once

#include "core/types.h"

// The 2D physics world. The registry creates it (memory category 14) and the
// world manager steps it once per update. Bodies and phantoms come with the
// physics subsystem; the world keeps its step count and accumulated time.

namespace ZOR
{
class PhysWorld
{
public:
    PhysWorld() = default;

    // Steps the world by dt seconds.
    void update(f32 dt);

    u32 getStepCount() const { return m_stepCount; }
    f64 getTotalTime() const { return m_totalTime; }

private:
    u32 m_stepCount = 0;
    f64 m_totalTime = 0.0;
};
} // namespace ZOR
