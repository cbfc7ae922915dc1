#pragma once

#include "core/math/Vec2d.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"

// The fluid simulation, a soft-collision simulation with a force pass of its
// own, run by the fluid force job with its context.

namespace ZOR
{
struct contextFluidExecuteForce
{
    f32 dt = 0.0f;
    u32 firstParticle = 0;
    u32 particleCount = 0;
};

class QD2_SoftCollisionSimulationFluid : public QD2_SoftCollisionSimulation
{
public:
    QD2_SoftCollisionSimulationFluid() = default;
    ~QD2_SoftCollisionSimulationFluid() override = default;

    // One fluid force pass over the context's particle range.
    void executeForce(const contextFluidExecuteForce& context);

    // The fluid's surface: a level line from x min to x max at height y.
    void setSurface(f32 minX, f32 maxX, f32 height);
    // The average of the surface points at `samples` x positions spread
    // evenly across [min.x, max.x] that lie over the fluid (mode 1, the one
    // mode; depth is the caller's, the surface has one depth); false when no
    // sample lies over the fluid.
    bool getAverageSurfacePointOnSpecificZone(const Vec2d& min, const Vec2d& max, f32 depth, u32 mode, u32 samples,
                                              Vec2d& out) const;

    u32 getFluidForcePassCount() const { return m_fluidForcePassCount; }
    const contextFluidExecuteForce& getLastFluidForceContext() const { return m_lastFluidForceContext; }

private:
    f32 m_surfaceMinX = 0.0f;
    f32 m_surfaceMaxX = 0.0f;
    f32 m_surfaceHeight = 0.0f;
    bool m_hasSurface = false;
    u32 m_fluidForcePassCount = 0;
    contextFluidExecuteForce m_lastFluidForceContext;
};
} // namespace ZOR
