#pragma once

// Frustums of the culling tests.

#include "core/math/Plane.h"
#include "engine/display/FrustumDesc.h"

namespace ZOR::Test
{
// An axis-aligned slab on x and y; the near plane is a zero plane, which
// accepts everything.
inline FrustumDesc slab(f32 xMin, f32 xMax, f32 yMin, f32 yMax)
{
    FrustumDesc f;
    f.m_planes[FrustumDesc::Plane_Left] = Plane(Vec3d(-1.0f, 0.0f, 0.0f), -xMin);
    f.m_planes[FrustumDesc::Plane_Right] = Plane(Vec3d(1.0f, 0.0f, 0.0f), xMax);
    f.m_planes[FrustumDesc::Plane_Top] = Plane(Vec3d(0.0f, 1.0f, 0.0f), yMax);
    f.m_planes[FrustumDesc::Plane_Bottom] = Plane(Vec3d(0.0f, -1.0f, 0.0f), -yMin);
    f.m_planes[FrustumDesc::Plane_Near] = Plane(Vec3d(0.0f, 0.0f, 0.0f), 0.0f);
    return f;
}
} // namespace ZOR::Test
