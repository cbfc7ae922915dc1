#pragma once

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

    u32 getFluidForcePassCount() const { return m_fluidForcePassCount; }
    const contextFluidExecuteForce& getLastFluidForceContext() const { return m_lastFluidForceContext; }

private:
    u32 m_fluidForcePassCount = 0;
    contextFluidExecuteForce m_lastFluidForceContext;
};
} // namespace ZOR
