#pragma once

#include "core/math/AABB.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
// Grows the actor's box by a box of |scale.x| by |scale.y| centred on its 2D
// position (a 1 x 1 box at scale (1, 1)): the box of render components that
// have no shape of their own.
inline void computeUnitScaledAABB(Actor* actor)
{
    if (actor == nullptr)
        return;
    const Vec2d scale = actor->getScale();
    const Vec2d half(std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f);
    const Vec2d centre = actor->get2DPos();
    actor->growAABB(AABB(centre - half, centre + half));
}
} // namespace ZOR
