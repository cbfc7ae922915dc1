#include "LKF/GPE/GunShot.h"

#include "engine/actors/Actor.h"

namespace ZOR
{
void LKF_GunShot::fire(const Actor* target, bool, const Vec3d& targetPoint)
{
    m_fired = true;
    m_targetPoint = target != nullptr ? target->getPos() : targetPoint;
}
} // namespace ZOR
