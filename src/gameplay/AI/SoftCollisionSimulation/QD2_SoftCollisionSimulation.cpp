#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"

namespace ZOR
{
void QD2_SoftCollisionSimulation::executeForce(const contextSoftCollisionExecuteForce& context)
{
    m_lastForceContext = context;
    ++m_forcePassCount;
}
} // namespace ZOR
