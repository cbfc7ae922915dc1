#include "engine/actors/components/UnitScaledAABB.h"

#include "core/math/AABB.h"
#include "engine/picking/Pickable.h"

#include <cmath>

namespace ZOR
{
void growUnitScaledAABB(Pickable& pickable)
{
    const Vec2d centre = pickable.get2DPos();
    const Vec2d scale = pickable.getScale();
    const Vec2d half(std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f);
    pickable.growAABB(AABB(centre - half, centre + half));
}
} // namespace ZOR
