#pragma once

#include "core/types.h"

// The soft-collision simulation's force pass. What the pass does to the
// simulation's particles is the simulation's own; here it is the entry the
// force job runs with its context.

namespace ZOR
{
struct contextSoftCollisionExecuteForce
{
    f32 dt = 0.0f;
    u32 firstParticle = 0;
    u32 particleCount = 0;
};

class QD2_SoftCollisionSimulation
{
public:
    QD2_SoftCollisionSimulation() = default;
    virtual ~QD2_SoftCollisionSimulation() = default;

    // One force pass over the context's particle range.
    void executeForce(const contextSoftCollisionExecuteForce& context);

    u32 getForcePassCount() const { return m_forcePassCount; }
    const contextSoftCollisionExecuteForce& getLastForceContext() const { return m_lastForceContext; }

private:
    u32 m_forcePassCount = 0;
    contextSoftCollisionExecuteForce m_lastForceContext;
};
} // namespace ZOR
