#include "core/math/AABB3d.h"
#include "core/math/MathTools.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/display/FrustumDesc.h"
#include "engine/scene/World.h"

#include <cfloat>
#include <cmath>

// What the camera sees at a distance, where a camera must stand to frame a
// box or to stay inside a zone's limits, and which modifier zone applies at a
// point.

namespace ZOR
{
namespace
{
f32 halfHeight(f32 distance, f32 focale)
{
    return static_cast<f32>(std::fabs(static_cast<f64>(distance) * std::tan(static_cast<f64>(focale) * 0.5)));
}

bool worldAllowsUpdate(const CameraModifierComponent* zone)
{
    const Actor* actor = zone != nullptr ? zone->getActor() : nullptr;
    const World* world = actor != nullptr ? actor->getWorld() : nullptr;
    return world != nullptr && world->hasFlag(World::Flag_AllowUpdate);
}
} // namespace

void CameraControllerManager::getAABBFromDepth(AABB& out, f32 distance) const
{
    const f32 h = halfHeight(distance, m_cameraData.m_focale);
    const Vec2d centre = m_cameraData.m_position.truncateTo2D();
    const Vec2d half(h * m_screenRatio, h);
    out = AABB(centre - half, centre + half);
}

bool CameraControllerManager::getAABB(f32 z, AABB& out) const
{
    const f32 distance = m_cameraData.m_position.z - z;
    if (distance <= 0.0f)
        return false;
    getAABBFromDepth(out, distance);
    return true;
}

void CameraControllerManager::getPredictPosition(const AABB& box, f32 z, Vec3d& out) const
{
    const Vec2d centre = box.getCenter();
    const f32 extent = std::max(box.getWidth() / m_screenRatio, box.getHeight());
    out = Vec3d(centre.x, centre.y, z + (extent * 0.5f) / std::fabs(std::tan(m_cameraData.m_focale * 0.5f)));
}

void CameraControllerManager::getPredictPositionInConstraintAABB(const AABB& box, f32 distance, Vec3d& position,
                                                                 f32 focale) const
{
    f32 h = halfHeight(distance, focale);
    f32 w = h * m_screenRatio;
    AABB view(Vec2d(position.x - w, position.y - h), Vec2d(position.x + w, position.y + h));
    f32 excessX = FLT_MAX;
    f32 excessY = FLT_MAX;
    if (view.getWidth() > box.getWidth())
    {
        position.x = box.getCenter().x;
        excessX = box.getWidth() - view.getWidth();
    }
    if (view.getHeight() > box.getHeight())
    {
        position.y = box.getCenter().y;
        excessY = box.getHeight() - view.getHeight();
    }
    if (excessX != FLT_MAX || excessY != FLT_MAX)
    {
        const f32 e = std::min(excessX / m_screenRatio, excessY);
        const f32 dz = (e * 0.5f) / std::fabs(std::tan(focale * 0.5f));
        position.z += dz;
        h = halfHeight(distance + dz, focale);
        w = h * m_screenRatio;
        view = AABB(Vec2d(position.x - w, position.y - h), Vec2d(position.x + w, position.y + h));
    }
    if (excessX == FLT_MAX)
    {
        if (view.getMin().x < box.getMin().x)
            position.x += box.getMin().x - view.getMin().x;
        else if (view.getMax().x > box.getMax().x)
            position.x += box.getMax().x - view.getMax().x;
    }
    if (excessY == FLT_MAX)
    {
        if (view.getMin().y < box.getMin().y)
            position.y += box.getMin().y - view.getMin().y;
        else if (view.getMax().y > box.getMax().y)
            position.y += box.getMax().y - view.getMax().y;
    }
}

void CameraControllerManager::predictViewFrustum(FrustumDesc& out, const AABB3d& box, f32 aspectRatio, f32 focale,
                                                 f32 distance)
{
    const Vec3d target((box.m_min.x + box.m_max.x) * 0.5f, (box.m_min.y + box.m_max.y) * 0.5f, box.m_min.z);
    if (distance == 0.0f)
    {
        const f32 halfWidth = (box.m_max.x - box.m_min.x) * 0.5f;
        const f32 halfHeightOfBox = (box.m_max.y - box.m_min.y) * 0.5f;
        distance =
            std::tan(MTH_PI - (focale * 0.5f + MTH_PI * 0.5f)) * std::max(halfWidth / aspectRatio, halfHeightOfBox);
    }
    const Vec3d eye = target + Vec3d(0.0f, 0.0f, distance);
    FrustumDesc::buildFrustum(out, eye, Vec3d(0.0f, 0.0f, -1.0f), Vec3d(0.0f, 1.0f, 0.0f), focale, aspectRatio, 0.1f,
                              1000.0f);
}

void CameraControllerManager::predictCameraDataAfterTeleport(CameraData& data, bool applyLookAtOffset) const
{
    const AABB point(data.m_position.truncateTo2D());
    const CameraModifierComponent* zone = getCameraModifierComponent(point, data.m_position.z, true);
    if (zone == nullptr)
    {
        data.m_position.z += data.m_depth;
        return;
    }
    const CamModifierUpdate& params = zone->getModifierUpdate();
    data.m_depth = params.m_lookAtOffset.z;
    if (applyLookAtOffset)
    {
        data.m_position.x += params.m_lookAtOffset.x;
        data.m_position.y += params.m_lookAtOffset.y;
    }
    data.m_position.z += data.m_depth;
    data.m_focale = params.m_focale;
    if (!params.hasActiveConstraint())
        return;
    AABB box = zone->getModifierAABBMax();
    Vec2d min = box.getMin();
    Vec2d max = box.getMax();
    if (!params.m_constraintLeftIsActive)
        min.x = -FLT_MAX;
    if (!params.m_constraintRightIsActive)
        max.x = FLT_MAX;
    if (!params.m_constraintBottomIsActive)
        min.y = -FLT_MAX;
    if (!params.m_constraintTopIsActive)
        max.y = FLT_MAX;
    getPredictPositionInConstraintAABB(AABB(min, max), data.m_depth, data.m_position, data.m_focale);
}

// ---- modifier zones

void CameraControllerManager::registerCamModifierComponent(CameraModifierComponent* zone)
{
    if (zone != nullptr && !isCamModifierRegistered(zone))
        m_modifiers.push_back(zone);
}

void CameraControllerManager::unregisterCamModifierComponent(CameraModifierComponent* zone)
{
    for (u32 i = 0; i < m_modifiers.size(); ++i)
    {
        if (m_modifiers[i] == zone)
        {
            m_modifiers.removeAtUnordered(i);
            return;
        }
    }
}

bool CameraControllerManager::isCamModifierRegistered(const CameraModifierComponent* zone) const
{
    for (u32 i = 0; i < m_modifiers.size(); ++i)
    {
        if (m_modifiers[i] == zone)
            return true;
    }
    return false;
}

bool CameraControllerManager::isCamModifierComponentActive(const CameraModifierComponent* zone) const
{
    return worldAllowsUpdate(zone);
}

CameraModifierComponent* CameraControllerManager::getCameraModifierComponent(const AABB& box, f32 depth,
                                                                             bool constrainedOnly) const
{
    const Vec2d centre = box.getCenter();
    CameraModifierComponent* best = nullptr;
    i32 bestPriority = 0;
    f32 bestDistance = 0.0f;
    for (u32 i = 0; i < m_modifiers.size(); ++i)
    {
        CameraModifierComponent* zone = m_modifiers[i];
        if (!worldAllowsUpdate(zone))
            continue;
        if (!zone->isEverywhere() && !zone->getModifierAABBMax().contains(centre))
            continue;
        if (constrainedOnly && !zone->getModifierUpdate().hasActiveConstraint())
            continue;
        const i32 priority = zone->getModifier().m_priority;
        const f32 distance = std::fabs(zone->getActor()->getDepth() - depth);
        if (best == nullptr || priority > bestPriority || (priority == bestPriority && distance < bestDistance))
        {
            best = zone;
            bestPriority = priority;
            bestDistance = distance;
        }
    }
    return best;
}

bool CameraControllerManager::getMapDirection(Vec2d& out, const Vec3d& position) const
{
    const CameraModifierComponent* zone = getCameraModifierComponent(AABB(position.truncateTo2D()), position.z, false);
    if (zone == nullptr)
        return false;
    out = zone->getModifierUpdate().m_direction;
    return true;
}
} // namespace ZOR
