#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"

#include <cmath>

// A controller's follow of its subject: the dead zone dragged by the
// subject's box, the camera base following the zone (vertically with a hold
// that ray casts can limit), the target shifted ahead of the subject, and the
// screen rectangles around them.

namespace ZOR
{
namespace
{
f32 clamp01(f32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

f32 lerp(f32 a, f32 b, f32 t)
{
    return a + t * (b - a);
}

f32 frac(f32 v, f32 lo, f32 hi)
{
    return hi - lo > 0.0f ? clamp01((v - lo) / (hi - lo)) : 0.0f;
}
} // namespace

void InGameCameraComponent::Controller::update()
{
    setZone();
    const Vec2d base(m_cameraBase.x, m_cameraBase.y);
    m_screenReal = AABB(base - m_owner->m_screenRealHalfSize, base + m_owner->m_screenRealHalfSize);
    setControllerScreenRealLimit();
    m_rayDownOffset = Vec2d(0.0f, 0.0f);
    m_rayDownHit = false;
    m_rayDownLength = m_owner->getTemplateParams().m_rayCastDownFactor * m_owner->m_screenReal.getHeight();
    setCameraBase();
    setCameraTargetDecentering();
    setCameraTargetPos();
    setScreenTarget();
}

void InGameCameraComponent::Controller::setZone()
{
    m_zoneCenter = m_zone.getCenter();
    const Vec2d half = m_subjectBox.getSize() * 0.5f + m_owner->m_zoneNeutral;
    m_zone = AABB(m_zoneCenter - half, m_zoneCenter + half);
    setZoneOffsetX();
    setZoneOffsetY();
    const Vec2d centre = m_subjectBox.getCenter() + m_zoneOffset;
    m_zone = AABB(centre - half, centre + half);
    setZoneSpeed();
}

void InGameCameraComponent::Controller::setZoneOffsetX()
{
    const f32 bw = m_subjectBox.getWidth();
    const f32 zw = m_zone.getWidth();
    if (bw >= zw)
        m_zoneOffset.x = 0.0f;
    else if (m_subjectBox.getMin().x < m_zone.getMin().x)
        m_zoneOffset.x = (zw - bw) * 0.5f;
    else if (m_subjectBox.getMax().x > m_zone.getMax().x)
        m_zoneOffset.x = (zw - bw) * -0.5f;
    else
        m_zoneOffset.x = m_zone.getCenter().x - m_subjectBox.getCenter().x;
}

void InGameCameraComponent::Controller::setZoneOffsetY()
{
    const f32 bh = m_subjectBox.getHeight();
    const f32 zh = m_zone.getHeight();
    if (bh >= zh)
        m_zoneOffset.y = 0.0f;
    else if (m_subjectBox.getMin().y < m_zone.getMin().y)
        m_zoneOffset.y = (zh - bh) * 0.5f;
    else if (m_subjectBox.getMax().y > m_zone.getMax().y)
        m_zoneOffset.y = (zh - bh) * -0.5f;
    else
        m_zoneOffset.y = m_zone.getCenter().y - m_subjectBox.getCenter().y;
}

void InGameCameraComponent::Controller::setZoneSpeed()
{
    Vec2d move;
    if (m_stance.has(SubjectStance::LockedPositionActive))
        move = m_stance.m_lockedPosition - m_stance.m_previousLockedPosition;
    else if (m_lockedPositionBlend > 0.0f)
        move = Vec2d(0.0f, 0.0f);
    else
        move = m_zone.getCenter() - m_zoneCenter;
    m_zoneSpeed = move * 60.0f;
    m_zoneSpeedScaled = m_zoneSpeed * m_owner->m_zoneSpeedFactor;
}

void InGameCameraComponent::Controller::setControllerScreenRealLimit()
{
    const CamModifier_Template& t = m_owner->getTemplateParams();
    const f32 bottom = m_owner->m_screenReal.getMin().y;
    const f32 height = m_owner->m_screenReal.getHeight();
    m_screenLimitY = bottom + height * t.m_screenLimitRatio;
    m_screenLimitHeight = m_screenLimitY - bottom;
    m_heightAboveBottom = m_subjectBox.getCenter().y - bottom;
    if (m_screenLimitHeight > 0.0f)
    {
        m_lowness = clamp01(1.0f - m_heightAboveBottom / m_screenLimitHeight);
        m_riseSpeedLimit = t.m_screenLimitFactor * m_screenLimitHeight * m_lowness;
    }
}

void InGameCameraComponent::Controller::setCameraBase()
{
    m_baseSpeedAbs = Vec2d(std::fabs(m_zoneSpeedScaled.x), std::fabs(m_zoneSpeedScaled.y));
    m_baseSpeed = m_zoneSpeedScaled;
    setCameraBasePosition();
}

void InGameCameraComponent::Controller::setCameraBasePosition()
{
    setCameraBaseBlendX();
    m_baseMove.x = m_baseBlend.x * (m_zone.getCenter().x - m_cameraBase.x);
    m_cameraBase.x += m_baseMove.x;
    setCameraBasePositionY();
    m_cameraBase.z =
        (m_ignoreZ ? m_ignoreZDepth : m_owner->m_referenceDepth) + m_owner->m_currentParams.m_lookAtOffset.z;
}

void InGameCameraComponent::Controller::setCameraBaseBlendX()
{
    const CamModifier_Template& t = m_owner->getTemplateParams();
    m_baseBlend.x = clamp01(lerp(t.m_baseBlendAtSpeedMin.x, t.m_baseBlendAtSpeedMax.x,
                                 frac(m_baseSpeedAbs.x, t.m_baseBlendSpeedMin.x, t.m_baseBlendSpeedMax.x)));
}

void InGameCameraComponent::Controller::setCameraBaseBlendY()
{
    const CamModifier_Template& t = m_owner->getTemplateParams();
    m_baseBlend.y = clamp01(lerp(t.m_baseBlendAtSpeedMin.y, t.m_baseBlendAtSpeedMax.y,
                                 frac(m_baseSpeedAbs.y, t.m_baseBlendSpeedMin.y, t.m_baseBlendSpeedMax.y)));
}

void InGameCameraComponent::Controller::endHold()
{
    if (m_holdY)
    {
        m_holdY = false;
        m_baseSpeedAbs.y = 0.0f;
    }
}

void InGameCameraComponent::Controller::setCameraBasePositionY()
{
    setCameraBasePositionYDest();
    if (!m_stance.has(SubjectStance::VerticalFree) && m_zoneSpeed.y < 0.0f && isRayCastCollisionDown())
        m_baseSpeedAbs.y = std::min(m_baseSpeedAbs.y, std::fabs(m_rayDownOffset.y));
    setCameraBaseBlendY();
    m_baseMove.y = (m_baseYDest - m_cameraBase.y) * m_baseBlend.y;
    m_cameraBase.y += m_baseMove.y;
}

void InGameCameraComponent::Controller::setCameraBasePositionYDest()
{
    CameraControllerManager* manager = m_owner->m_manager;
    const u32 perform = manager != nullptr ? manager->getSubjectPerform(m_stance.m_subject) : 0u;
    const bool first = (perform & 1u) != 0;
    const bool landing = (perform & 0x100u) != 0 || (perform & 0x10000u) != 0;
    const f32 c = m_zone.getCenter().y;
    const bool tryUp = first && (m_stance.has(SubjectStance::FacingReversedOnce) ||
                                 m_stance.has(SubjectStance::FacingReversedOnceBefore));
    if (tryUp && isRayCastCollisionUp())
    {
        endHold();
    }
    else if (m_stance.has(SubjectStance::VerticalFreeEnded) ||
             (m_stance.has(SubjectStance::HoldRequestBefore) && first))
    {
        m_holdY = true;
        m_baseYDest = m_zoneCenter.y;
    }
    else if (landing && !m_holdY)
    {
        m_holdY = true;
        m_baseYDest = c;
    }
    else if (first || m_stance.has(SubjectStance::VerticalFreeStarted))
    {
        endHold();
    }
    if (!m_holdY)
    {
        m_baseYDest = c;
        increazeCameraMovingBaseSpeedAverageAbsOfTarget();
    }
    else if (c < m_baseYDest)
    {
        m_holdY = false;
        m_baseYDest = c;
        m_baseSpeedAbs.y *= 0.5f;
    }
    else if (m_subjectSpeed.y > m_riseSpeedLimit || (m_subjectSpeed.y > 0.0f && m_stance.m_verticalPush.y > 0.0f))
    {
        m_holdY = false;
        m_baseYDest = c;
        m_baseSpeedAbs.y = 0.0f;
    }
}

void InGameCameraComponent::Controller::increazeCameraMovingBaseSpeedAverageAbsOfTarget()
{
    const f32 half = m_owner->m_screenRealHalfSize.y;
    if (!m_stance.has(SubjectStance::VerticalFree) || half <= 0.0f)
        return;
    const CamModifier_Template& t = m_owner->getTemplateParams();
    m_baseYFactor = lerp(t.m_baseBlendAtSpeedMin.y, t.m_baseBlendAtSpeedMax.y,
                         clamp01(std::fabs(m_zone.getCenter().y - m_cameraBase.y) / half));
    if (m_baseBlend.y < m_baseYFactor)
        m_baseSpeedAbs.y += t.m_baseYSpeedIncrease * m_owner->m_zoneSpeedFactor;
}

bool InGameCameraComponent::Controller::isRayCastCollisionUp()
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || !(m_subjectSpeed.y > 0.0f))
        return false;
    const Vec2d from = m_subjectBox.getCenter();
    RayCastContacts contacts;
    world->rayCastEnvironment(from, from + m_subjectSpeed, 2u, m_depth, contacts);
    return contacts.size() > 0;
}

bool InGameCameraComponent::Controller::isRayCastCollisionDown()
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || !(m_subjectSpeed.y < 0.0f) || !(m_owner->getTemplateParams().m_rayCastDownFactor > 0.0f))
        return false;
    m_rayDownOffset = m_subjectSpeed;
    const f32 length = m_rayDownOffset.norm();
    if (length > m_rayDownLength)
    {
        const Vec2d direction = length > 0.00001f ? m_rayDownOffset / length : Vec2d(0.0f, 0.0f);
        m_rayDownOffset = direction * m_rayDownLength;
    }
    const Vec2d from = m_subjectBox.getCenter();
    RayCastContacts contacts;
    world->rayCastEnvironment(from, from + m_rayDownOffset, 2u, m_depth, contacts);
    if (contacts.size() == 0)
        return false;
    f32 nearest = contacts[0].m_enterT;
    for (u32 i = 1; i < contacts.size(); ++i)
        nearest = std::min(nearest, contacts[i].m_enterT);
    m_rayDownOffset = m_rayDownOffset * nearest;
    m_rayDownHit = true;
    return true;
}

// ---- decentering

void InGameCameraComponent::Controller::resetCameraTargetDecentering()
{
    m_decentering = m_decenteringDest = Vec2d(0.0f, 0.0f);
    m_decenteringSpeed = m_decenteringApplySpeed = 0.0f;
    m_speedAverageAbs = m_speedAverage = Vec2d(0.0f, 0.0f);
    m_decenteringBlend = m_decenteringInertia = 0.0f;
    m_decenteringDirection = 0.0f;
    m_decenteringDestFactor = 0.0f;
}

void InGameCameraComponent::Controller::setCameraTargetDecentering()
{
    if (m_owner->isCutRequested())
    {
        resetCameraTargetDecentering();
        setCameraTargetDecenteringX();
        const f32 d = getCameraTargetDecenteringDestinationX();
        m_decentering.x = m_decenteringDest.x = d;
        m_decentering.y = m_decenteringDest.y;
        return;
    }
    const Vec2d w = m_owner->getTemplateParams().m_speedAverageBlend;
    m_speedAverageAbs.x = std::fabs(m_zoneSpeed.x) * w.x + m_speedAverageAbs.x * (1.0f - w.x);
    m_speedAverageAbs.y = std::fabs(m_zoneSpeed.y) * w.y + m_speedAverageAbs.y * (1.0f - w.y);
    m_speedAverage.x = m_zoneSpeed.x * w.x + m_speedAverage.x * (1.0f - w.x);
    m_speedAverage.y = m_zoneSpeed.y * w.y + m_speedAverage.y * (1.0f - w.y);
    setCameraTargetDecenteringX();
}

void InGameCameraComponent::Controller::setCameraTargetDecenteringX()
{
    setCameraTargetDecenteringXBlendAndInertie();
    setCameraTargetDecenteringDirectionX();
    const f32 d = getCameraTargetDecenteringDestinationX();
    m_decenteringSpeed = (d - m_decenteringDest.x) * m_decenteringBlend + m_decenteringSpeed * m_decenteringInertia;
    m_decenteringDest.x += m_decenteringSpeed;
    m_decenteringApplySpeed = m_decenteringApplySpeed * m_decenteringInertia + 0.0f;
    m_decentering.x += m_decenteringApplySpeed;
}

void InGameCameraComponent::Controller::setCameraTargetDecenteringXBlendAndInertie()
{
    const CamModifier_Template& t = m_owner->getTemplateParams();
    const f32 s = frac(m_speedAverageAbs.x, t.m_decenteringSpeedMin.x, t.m_decenteringSpeedMax.x);
    m_decenteringBlend = clamp01(lerp(t.m_decenteringBlendAtSpeedMin.x, t.m_decenteringBlendAtSpeedMax.x, s));
    m_decenteringInertia = clamp01(lerp(t.m_decenteringInertiaAtSpeedMin.x, t.m_decenteringInertiaAtSpeedMax.x, s));
}

void InGameCameraComponent::Controller::setCameraTargetDecenteringDirectionX()
{
    const CamModifier_Template& t = m_owner->getTemplateParams();
    f32 f;
    bool keepLast = false;
    if (m_stance.m_lookDirection.x != 0.0f && m_stance.has(SubjectStance::UseLookDirection))
    {
        f = m_stance.m_lookDirection.x;
    }
    else if (m_stance.has(SubjectStance::FacingReversed))
    {
        keepLast = m_stance.has(SubjectStance::FacingReversedBefore);
        f = keepLast ? m_lastDirection : -m_stance.m_facing.x;
    }
    else if (m_stance.has(SubjectStance::FacingReversedOnce))
    {
        f = -m_stance.m_facing.x;
    }
    else if (m_stance.has(SubjectStance::LockedPositionActive))
    {
        f = 0.0f;
    }
    else
    {
        f = m_stance.m_facing.x;
    }
    if (!keepLast)
        m_lastDirection = f;
    const f32 direction = f * t.m_decenteringDirectionFactor.x + m_speedAverage.x;
    m_decenteringDirection = direction < -1.0f ? -1.0f : (direction > 1.0f ? 1.0f : direction);
}

f32 InGameCameraComponent::Controller::getCameraTargetDecenteringDestinationX()
{
    if (m_owner->m_activeSubjectCount > 1 || m_stance.has(SubjectStance::LockedPositionActive))
        return 0.0f;
    if (m_owner->m_cameraModifier != nullptr && !m_owner->m_cameraModifier->getModifier().m_decenteringEnabled)
        return 0.0f;
    const CamModifier_Template& t = m_owner->getTemplateParams();
    const bool directionSign = m_decenteringDirection >= 0.0f;
    const bool appliedSign = m_decentering.x >= 0.0f;
    if (m_stance.m_lookDirection.x != 0.0f || directionSign != appliedSign ||
        m_stance.has(SubjectStance::VerticalFreeStarted) || m_owner->isCutRequested())
        m_decenteringDestFactor = lerp(t.m_decenteringDestAtSpeedMin.x, t.m_decenteringDestAtSpeedMax.x,
                                       frac(m_speedAverageAbs.x, t.m_decenteringSpeedMin.x, t.m_decenteringSpeedMax.x));
    const f32 range = t.m_decenteringDepthMax - t.m_decenteringDepthMin;
    const f32 g = range > 0.0f ? clamp01(1.0f - (m_owner->m_depth - t.m_decenteringDepthMin) / range) : 0.0f;
    return g * m_decenteringDestFactor * m_owner->m_screenRealHalfSize.x * m_decenteringDirection;
}

void InGameCameraComponent::Controller::setCameraTargetPos()
{
    const CamModifierUpdate& params = m_owner->m_currentParams;
    m_target.x = m_cameraBase.x + m_decentering.x + params.m_lookAtOffset.x;
    m_target.y = m_cameraBase.y + m_decentering.y + params.m_lookAtOffset.y + params.m_lookAtOffsetZone;
    m_target.z = m_cameraBase.z;
    if (m_weight < 1.0f)
    {
        const Vec3d& average = m_owner->m_targetAverage;
        m_target.x = average.x + (m_target.x - average.x) * m_weight;
        m_target.y = average.y + (m_target.y - average.y) * m_weight;
    }
}

void InGameCameraComponent::Controller::setScreenTarget()
{
    const f32 hh =
        std::fabs(std::tan(m_owner->m_currentParams.m_focale * 0.5f) * (m_target.z - m_owner->m_referenceDepth));
    const Vec2d half(hh * m_owner->getScreenRatio(), hh);
    const Vec2d centre(m_target.x, m_target.y);
    m_screenTarget = AABB(centre - half, centre + half);
}
} // namespace ZOR
