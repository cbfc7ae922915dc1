#include "engine/display/FrustumDesc.h"

#include "core/math/AABB3d.h"

#include <cmath>

namespace ZOR
{
void FrustumDesc::buildFrustum(FrustumDesc& out, const Vec3d& pos, const Vec3d& dir, const Vec3d& up, f32 fov,
                               f32 aspect, f32 zNear, f32 zFar)
{
    const f32 h = std::tan(fov * 0.5f);
    Vec3d right = dir.cross(up);
    right.normalize();
    const Vec3d nearCentre = pos + dir * zNear;
    const Vec3d farCentre = pos + dir * zFar;
    const Vec3d nearUp = up * (h * zNear);
    const Vec3d nearRight = right * (h * zNear * aspect);
    const Vec3d farUp = up * (h * zFar);
    const Vec3d farRight = right * (h * zFar * aspect);

    const Vec3d ntl = nearCentre + nearUp - nearRight;
    const Vec3d ntr = nearCentre + nearUp + nearRight;
    const Vec3d nbl = nearCentre - nearUp - nearRight;
    const Vec3d ftl = farCentre + farUp - farRight;
    const Vec3d ftr = farCentre + farUp + farRight;
    const Vec3d fbl = farCentre - farUp - farRight;
    const Vec3d fbr = farCentre - farUp + farRight;

    out.m_planes[Plane_Top].computeFromPoints(ntl, ftr, ftl);
    out.m_planes[Plane_Bottom].computeFromPoints(nbl, fbl, fbr);
    out.m_planes[Plane_Left].computeFromPoints(ntl, ftl, fbl);
    out.m_planes[Plane_Right].computeFromPoints(ntr, fbr, ftr);
    out.m_planes[Plane_Near].computeFromPoints(ntl, nbl, ntr);
}

void FrustumDesc::widenSides(f32 margin)
{
    m_planes[Plane_Left].m_dist += margin;
    m_planes[Plane_Right].m_dist += margin;
    m_planes[Plane_Top].m_dist += margin;
    m_planes[Plane_Bottom].m_dist += margin;
}

bool FrustumDesc::isBoxInside(const AABB3d& box) const
{
    return isBoxInside(box.m_min, box.m_max);
}
} // namespace ZOR
