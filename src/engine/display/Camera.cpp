#include "engine/display/Camera.h"

#include "core/math/Vec2d.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/View.h"

#include <cmath>

namespace ZOR
{
void Camera::setPosition(const Vec3d& position)
{
    m_position = position;
    ++m_revision;
}

void Camera::setLookAtDir(const Vec3d& direction)
{
    Vec3d normalized = direction;
    normalized.normalize();
    m_lookAtDir = normalized;
    ++m_revision;
}

void Camera::setUpDir(const Vec3d& up)
{
    m_upDir = up;
    ++m_revision;
}

void Camera::update(f32)
{
    // Near plane and near fade are set again by whoever steers them this
    // frame; until then the defaults hold.
    m_near = 1.0f;
    m_nearFade = 0.0f;
    m_nearFadeScale = 0.0f;
}

void Camera::apply()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->setCamera(this);
}

void Camera::startFrame()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    const View* view = View::m_currentView;
    if (adapter != nullptr)
        adapter->setCamera(this);
    m_frameStartPosition = m_position;

    if (adapter != nullptr && view != nullptr)
    {
        const f32* def = view->getViewportDefinition();
        const f32 left = def[0];
        const f32 top = def[1];
        const f32 right = def[2];
        const f32 bottom = def[3];
        const f32 midX = (left + right) * 0.5f;
        const f32 midY = (top + bottom) * 0.5f;
        constexpr u32 PointCount = u32(EdgeCount) + u32(CornerCount);

        // Edge middles (left, right, top, bottom) then corners (top-left,
        // top-right, bottom-left, bottom-right), as screen fractions.
        const Vec2d points[PointCount] = {
            Vec2d(left, midY), Vec2d(right, midY), Vec2d(midX, top),    Vec2d(midX, bottom),
            Vec2d(left, top),  Vec2d(right, top),  Vec2d(left, bottom), Vec2d(right, bottom),
        };
        Vec3d worldPoints[PointCount];
        for (u32 i = 0; i < PointCount; ++i)
        {
            Vec2d offset;
            adapter->coord2DTo3D(points[i], 0.0f, offset, true);
            worldPoints[i] =
                Vec3d(m_position.x + m_position.z * offset.x, m_position.y + m_position.z * offset.y, 0.0f);
        }

        for (u32 edge = 0; edge < EdgeCount; ++edge)
        {
            m_edgePoints[edge] = Vec2d(worldPoints[edge].x, worldPoints[edge].y);
            Vec3d ray = worldPoints[edge] - m_position;
            const f32 length = ray.normalize();
            const bool horizontal = edge == Edge_Left || edge == Edge_Right;
            m_edgeSlopes[edge] = length > 0.0f ? (horizontal ? ray.x : ray.y) : 0.0f;
            const f32 z = length > 0.0f && ray.z != 0.0f ? ray.z : 1e-4f;
            m_edgeInvZ[edge] = 1.0f / z;
        }
        for (u32 corner = 0; corner < CornerCount; ++corner)
        {
            Vec3d ray = worldPoints[EdgeCount + corner] - m_position;
            ray.normalize();
            m_cornerRays[corner] = ray;
        }
        adapter->setCamera(this);
    }
    computeDeltaXY();
}

void Camera::computeDeltaXY()
{
    const GFXAdapter* adapter = GFXAdapter::getptr();
    const f32 width = adapter != nullptr ? static_cast<f32>(adapter->getCurrentViewportWidth()) : 0.0f;
    const f32 height = adapter != nullptr ? static_cast<f32>(adapter->getCurrentViewportHeight()) : 0.0f;
    m_deltaX = std::fabs(std::tan(m_fov));
    m_deltaY = width != 0.0f ? std::fabs(std::tan(m_fov * height / width)) : m_deltaX;
}

void Camera::getScreenCornersAtZ(f32 z, Vec2d out[CornerCount]) const
{
    for (u32 i = 0; i < CornerCount; ++i)
    {
        const Vec3d& ray = m_cornerRays[i];
        if (ray.z == 0.0f)
            continue;
        const f32 t = (z - m_position.z) / ray.z;
        out[i] = Vec2d(m_position.x + t * ray.x, m_position.y + t * ray.y);
    }
}

void Camera::computeFrustums(View* view)
{
    const f32 ratio = view != nullptr ? view->getRatio() : 1.0f;
    FrustumDesc::buildFrustum(m_viewFrustum, m_position, Vec3d(0.0f, 0.0f, -1.0f), m_upDir, m_fov, ratio, m_near,
                              m_far);
    m_updateFrustum = m_viewFrustum;
    m_updateFrustum.widenSides(m_updateMargin);
    m_loadingFrustum = m_updateFrustum;
    m_loadingFrustum.widenSides(m_loadingMargin - m_updateMargin);
}
} // namespace ZOR
