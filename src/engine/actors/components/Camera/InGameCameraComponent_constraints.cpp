#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"

#include <cfloat>
#include <cmath>

// The in-game camera's constraint zone: the offset that keeps the view
// inside the zone's active edges, the distance at which the view fills the
// zone, the extensions pushed out by subjects beyond an edge, and the
// continuity between neighbouring zones whose edges almost agree.

namespace ZOR
{
namespace
{
using Side = CameraModifierComponent::Side;

bool containsWithin(const AABB& outer, const AABB& inner, f32 slack)
{
    return outer.getMin().x <= inner.getMin().x + slack && outer.getMin().y <= inner.getMin().y + slack &&
           outer.getMax().x >= inner.getMax().x - slack && outer.getMax().y >= inner.getMax().y - slack;
}
} // namespace

void InGameCameraComponent::setModifierConstraint()
{
    CameraModifierComponent* c = m_cameraModifier;
    CameraModifierComponent* k = m_constraintModifier;
    if (k == c)
        return;
    const bool cConstrains = c != nullptr && c->getModifierUpdate().hasActiveConstraint();
    if (k != nullptr && c != nullptr && !cConstrains &&
        containsWithin(k->getModifierAABBDest(), c->getModifierAABBDest(), 1.0f))
        return;
    CameraModifierComponent* next = cConstrains ? c : nullptr;
    if (next == nullptr && isCutRequested() && m_manager != nullptr)
    {
        next = m_manager->getCameraModifierComponent(m_subjectsBox, m_subjectsDepth, true);
        if (next != nullptr)
        {
            next->getModifierUpdate().getModifierList(m_workParams);
            if (c != nullptr)
                c->getModifierUpdate().getModifierList(m_workParams);
        }
    }
    if (next != nullptr)
    {
        CameraModifierComponent* previousCamera = m_cameraModifier;
        m_cameraModifier = next;
        setConstraintContinuity();
        m_cameraModifier = previousCamera;
        m_constraintModifier = next;
        m_constraintChanged = true;
        setConstraintAABB();
        return;
    }
    if (k != nullptr)
        m_constraintLost = true;
    m_continuityX = m_continuityY = false;
    for (f32& offset : m_continuityOffset)
        offset = 0.0f;
    m_constraintModifier = nullptr;
}

void InGameCameraComponent::setConstraintContinuity()
{
    const CameraModifierComponent* k = m_constraintModifier;
    const CameraModifierComponent* c = m_cameraModifier;
    if (k == nullptr || c == nullptr)
    {
        m_continuityX = m_continuityY = false;
        for (f32& offset : m_continuityOffset)
            offset = 0.0f;
        return;
    }
    const AABB a = k->getModifierAABBCur();
    const AABB b = c->getModifierAABBCur();
    const CamModifierUpdate& kp = k->getModifierUpdate();
    const CamModifierUpdate& cp = c->getModifierUpdate();
    const f32 dMinX = a.getMin().x - b.getMin().x;
    const f32 dMaxX = a.getMax().x - b.getMax().x;
    m_continuityX = kp.m_constraintLeftIsActive && kp.m_constraintRightIsActive && cp.m_constraintLeftIsActive &&
                    cp.m_constraintRightIsActive && kp.m_lockedAxisX == cp.m_lockedAxisX && std::fabs(dMinX) < 0.25f &&
                    std::fabs(dMaxX) < 0.25f;
    if (m_continuityX)
    {
        m_continuityOffset[0] += dMinX;
        m_continuityOffset[1] += dMaxX;
    }
    else
    {
        m_continuityOffset[0] = m_continuityOffset[1] = 0.0f;
    }
    const f32 dMaxY = a.getMax().y - b.getMax().y;
    const f32 dMinY = a.getMin().y - b.getMin().y;
    m_continuityY = kp.m_constraintBottomIsActive && kp.m_constraintTopIsActive && cp.m_constraintBottomIsActive &&
                    cp.m_constraintTopIsActive && kp.m_lockedAxisY == cp.m_lockedAxisY && std::fabs(dMinY) < 0.25f &&
                    std::fabs(dMaxY) < 0.25f;
    if (m_continuityY)
    {
        m_continuityOffset[2] += dMaxY;
        m_continuityOffset[3] += dMinY;
    }
    else
    {
        m_continuityOffset[2] = m_continuityOffset[3] = 0.0f;
    }
}

void InGameCameraComponent::resetConstraints()
{
    m_constraintOffset = Vec3d::Zero();
    m_constraintModifier = nullptr;
    m_constraintMaxDepth = FLT_MAX;
    m_constraintDepthExtra = 0.0f;
    m_continuityX = m_continuityY = false;
    for (f32& offset : m_continuityOffset)
        offset = 0.0f;
}

void InGameCameraComponent::updateConstraints()
{
    m_constraintMaxDepth = FLT_MAX;
    m_constraintDepthExtra = 0.0f;
    if (m_constraintModifier == nullptr)
    {
        m_constraintOffset = Vec3d::Zero();
        return;
    }
    const CamModifierUpdate& wp = m_workParams;
    if (!wp.hasActiveConstraint())
    {
        m_continuityX = m_continuityY = false;
        m_constraintLost = true;
        m_constraintModifier = nullptr;
        for (f32& offset : m_continuityOffset)
            offset = 0.0f;
        m_constraintOffset = Vec3d::Zero();
        return;
    }
    const Vec2d centre = m_targetAverage.truncateTo2D();
    const Vec2d half = m_screenReal.getSize() * 0.5f;
    m_constraintViewBox = AABB(centre - half, centre + half);
    setConstraintAABB();
    if (wp.m_constraintLeftIsActive || wp.m_constraintRightIsActive)
    {
        testConstraintExtendedAxeX();
        setConstraintX();
    }
    else
    {
        m_constraintOffset.x = 0.0f;
    }
    if (wp.m_constraintBottomIsActive || wp.m_constraintTopIsActive)
    {
        testConstraintExtendedAxeY();
        setConstraintY();
    }
    else
    {
        m_constraintOffset.y = 0.0f;
    }
    setConstraintZ();
}

void InGameCameraComponent::setConstraintAABB()
{
    if (m_constraintModifier == nullptr)
        return;
    const AABB box = m_constraintModifier->getModifierAABBCur();
    m_constraintBox = AABB(Vec2d(box.getMin().x + m_continuityOffset[0], box.getMin().y + m_continuityOffset[3]),
                           Vec2d(box.getMax().x + m_continuityOffset[1], box.getMax().y + m_continuityOffset[2]));
    setConstraintMatchView();
}

void InGameCameraComponent::setConstraintMatchView()
{
    m_matchViewX = m_matchViewY = false;
    const f32 h = m_constraintBox.getHeight();
    if (!m_workParams.m_constraintMatchView || !(h > 0.0f))
        return;
    const f32 r = getScreenRatio() - m_constraintBox.getWidth() / h;
    if (std::fabs(r) < 0.00001f)
        m_matchViewX = m_matchViewY = true;
    else if (r > 0.0f)
        m_matchViewX = true;
    else
        m_matchViewY = true;
}

void InGameCameraComponent::testConstraintExtendedAxeX()
{
    CameraModifierComponent* zone = m_constraintModifier;
    const AABB box = zone->getModifierAABB();
    const bool cut = isCutRequested();
    if (m_workParams.m_constraintLeftIsActive && zone->getExtensionOffset(Side::Side_Left) != 0.0f)
    {
        f32 m = 0.0f;
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            const Controller& c = m_controllers[i];
            if (c.isRegistered() || c.m_keepAlive)
                m = std::min(m, c.m_subjectBox.getMin().x - box.getMin().x);
        }
        if (m < 0.0f)
        {
            zone->setConstraintExtendedLeft(-m);
            if (cut)
            {
                zone->setConstraintExtendedLeftToDest();
                setConstraintAABB();
            }
        }
    }
    if (m_workParams.m_constraintRightIsActive && zone->getExtensionOffset(Side::Side_Right) != 0.0f)
    {
        f32 m = 0.0f;
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            const Controller& c = m_controllers[i];
            if (c.isRegistered() || c.m_keepAlive)
                m = std::max(m, c.m_subjectBox.getMax().x - box.getMax().x);
        }
        if (m > 0.0f)
        {
            zone->setConstraintExtendedRight(m);
            if (cut)
            {
                zone->setConstraintExtendedRightToDest();
                setConstraintAABB();
            }
        }
    }
}

void InGameCameraComponent::testConstraintExtendedAxeY()
{
    CameraModifierComponent* zone = m_constraintModifier;
    const AABB box = zone->getModifierAABB();
    const bool cut = isCutRequested();
    if (m_workParams.m_constraintBottomIsActive && zone->getExtensionOffset(Side::Side_Bottom) != 0.0f)
    {
        f32 m = 0.0f;
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            const Controller& c = m_controllers[i];
            if (c.isRegistered() || c.m_keepAlive)
                m = std::min(m, c.m_subjectBox.getMin().y - box.getMin().y);
        }
        if (m < 0.0f)
        {
            zone->setConstraintExtendedBottom(-m);
            if (cut)
            {
                zone->setConstraintExtendedBottomToDest();
                setConstraintAABB();
            }
        }
    }
    if (m_workParams.m_constraintTopIsActive && zone->getExtensionOffset(Side::Side_Top) != 0.0f)
    {
        f32 m = 0.0f;
        for (u32 i = 0; i < m_controllers.size(); ++i)
        {
            const Controller& c = m_controllers[i];
            if (c.isRegistered() || c.m_keepAlive)
                m = std::max(m, c.m_subjectBox.getMax().y - box.getMax().y);
        }
        if (m > 0.0f)
        {
            zone->setConstraintExtendedTop(m);
            if (cut)
            {
                zone->setConstraintExtendedTopToDest();
                setConstraintAABB();
            }
        }
    }
}

void InGameCameraComponent::setConstraintX()
{
    const AABB& v = m_constraintViewBox;
    const AABB& c = m_constraintBox;
    const CamModifierUpdate& wp = m_workParams;
    if ((wp.m_constraintLeftIsActive && wp.m_constraintRightIsActive && v.getWidth() > c.getWidth()) || m_matchViewX ||
        wp.m_lockedAxisX)
        m_constraintOffset.x = c.getCenter().x - v.getCenter().x;
    else if (wp.m_constraintLeftIsActive && v.getMin().x < c.getMin().x)
        m_constraintOffset.x = c.getMin().x - v.getMin().x;
    else if (wp.m_constraintRightIsActive && v.getMax().x > c.getMax().x)
        m_constraintOffset.x = c.getMax().x - v.getMax().x;
    else
        m_constraintOffset.x = 0.0f;
}

void InGameCameraComponent::setConstraintY()
{
    const AABB& v = m_constraintViewBox;
    const AABB& c = m_constraintBox;
    const CamModifierUpdate& wp = m_workParams;
    if ((wp.m_constraintBottomIsActive && wp.m_constraintTopIsActive && v.getHeight() > c.getHeight()) ||
        m_matchViewY || wp.m_lockedAxisY)
        m_constraintOffset.y = c.getCenter().y - v.getCenter().y;
    else if (wp.m_constraintBottomIsActive && v.getMin().y < c.getMin().y)
        m_constraintOffset.y = c.getMin().y - v.getMin().y;
    else if (wp.m_constraintTopIsActive && v.getMax().y > c.getMax().y)
        m_constraintOffset.y = c.getMax().y - v.getMax().y;
    else
        m_constraintOffset.y = 0.0f;
}

void InGameCameraComponent::setConstraintZ()
{
    const f32 t = std::tan(m_currentParams.m_focale * 0.5f);
    if (t == 0.0f)
    {
        m_constraintOffset.z = 0.0f;
        return;
    }
    const f32 ratio = getScreenRatio();
    const f32 e = ratio != 0.0f ? 0.5f / ratio : 0.5f;
    const AABB zone = m_constraintModifier->getModifierAABB();
    const f32 w = (zone.getMax().x + m_continuityOffset[1]) - (zone.getMin().x + m_continuityOffset[0]);
    const f32 h = (zone.getMax().y + m_continuityOffset[2]) - (zone.getMin().y + m_continuityOffset[3]);
    const AABB& s = m_screenTargetBox;
    const AABB& c = m_constraintBox;
    const CamModifierUpdate& wp = m_workParams;
    bool hasZ = false;
    f32 z = 0.0f;
    if (wp.m_constraintLeftIsActive && wp.m_constraintRightIsActive)
    {
        m_constraintMaxDepth = w * e;
        if (s.getWidth() > c.getWidth() || m_matchViewX)
        {
            z = e * (c.getWidth() - s.getWidth());
            hasZ = true;
        }
    }
    if (wp.m_constraintBottomIsActive && wp.m_constraintTopIsActive)
    {
        m_constraintMaxDepth = std::min(m_constraintMaxDepth, h * 0.5f);
        if (s.getHeight() > c.getHeight() || m_matchViewY)
        {
            const f32 v = (c.getHeight() - s.getHeight()) * 0.5f;
            z = hasZ ? std::min(z, v) : v;
            hasZ = true;
        }
    }
    const f32 at = std::fabs(t);
    m_constraintOffset.z = hasZ ? z / at : 0.0f;
    // Without a pair of opposite sides this is the largest float over the
    // tangent: still unlimited (infinite below a tangent of 1).
    m_constraintMaxDepth /= at;
    const CameraModifierComponent* k = m_constraintModifier;
    const f32 sides = e * (k->getExtensionCur(Side::Side_Left) + k->getExtensionCur(Side::Side_Right));
    const f32 ends = (k->getExtensionCur(Side::Side_Bottom) + k->getExtensionCur(Side::Side_Top)) * 0.5f;
    m_constraintDepthExtra = std::max(sides, ends) / at;
}
} // namespace ZOR
