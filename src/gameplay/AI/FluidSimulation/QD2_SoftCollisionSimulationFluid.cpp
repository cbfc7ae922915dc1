#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"

namespace ZOR
{
void QD2_SoftCollisionSimulationFluid::executeForce(const contextFluidExecuteForce& context)
{
    m_lastFluidForceContext = context;
    ++m_fluidForcePassCount;
}
} // namespace ZOR
