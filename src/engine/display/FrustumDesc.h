#pragma once

#include "core/math/Plane.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// The five-plane frustum used for culling and gathering: left, right, top,
// bottom and near, each an outward unit normal n and a distance d; a point p
// is inside a plane when n . p <= d. There is no far plane. A zero plane
// (zero normal, zero distance) accepts everything.

namespace ZOR
{
class AABB3d;

class FrustumDesc
{
public:
    enum PlaneIndex : u32
    {
        Plane_Left = 0,
        Plane_Right = 1,
        Plane_Top = 2,
        Plane_Bottom = 3,
        Plane_Near = 4,
        PlaneCount = 5,
    };

    Plane m_planes[PlaneCount];

    // The frustum of a camera at 'pos' looking along 'dir' with the vertical
    // field of view 'fov' (radians) and the width/height ratio 'aspect'.
    static void buildFrustum(FrustumDesc& out, const Vec3d& pos, const Vec3d& dir, const Vec3d& up, f32 fov, f32 aspect,
                             f32 zNear, f32 zFar);

    // Adds 'margin' to the distance of the left, right, top and bottom planes
    // (the near plane is not widened).
    void widenSides(f32 margin);

    // A box is inside when, for every plane, the box corner nearest along the
    // normal (the minimum on an axis where the normal is 0 or more, else the
    // maximum) is inside; the test stops at the first failing plane.
    bool isBoxInside(const Vec3d& boxMin, const Vec3d& boxMax) const
    {
        for (u32 i = 0; i < PlaneCount; ++i)
        {
            const Plane& plane = m_planes[i];
            const Vec3d corner(plane.m_normal.x >= 0.0f ? boxMin.x : boxMax.x,
                               plane.m_normal.y >= 0.0f ? boxMin.y : boxMax.y,
                               plane.m_normal.z >= 0.0f ? boxMin.z : boxMax.z);
            if (plane.m_normal.dot(corner) > plane.m_dist)
                return false;
        }
        return true;
    }
    bool isBoxInside(const AABB3d& box) const;
};
} // namespace ZOR
