#include "engine/physics/PhysWorld.h"

namespace ZOR
{
void PhysWorld::update(f32 dt)
{
    ++m_stepCount;
    m_totalTime += static_cast<f64>(dt);
}
} // namespace ZOR
