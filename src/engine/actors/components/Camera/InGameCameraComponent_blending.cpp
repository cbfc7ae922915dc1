#include "core/math/MathTools.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"

#include <cmath>

// From the in-game camera's unsmoothed solution to the camera shown: a
// cosine blend over a new zone's blend time, a blend in space across a
// zone's border band, and a smoothing with bounded speed and bounded change
// of speed. A cut skips all three.

namespace ZOR
{
namespace
{
template <typename V>
V scaledTo(const V& v, f32 length)
{
    const f32 norm = v.norm();
    return norm > 0.0f ? v * (length / norm) : v;
}

f32 scaledTo(f32 v, f32 length)
{
    return v < 0.0f ? -length : length;
}

f32 normOf(f32 v)
{
    return std::fabs(v);
}

template <typename V>
f32 normOf(const V& v)
{
    return v.norm();
}

template <typename V>
void smoothStep(V& value, V& speed, const V& target, V desired, f32 maxSpeed, f32 dt)
{
    const V distance = target - value;
    if (normOf(desired) > 2.0f * maxSpeed)
        desired = scaledTo(desired, 2.0f * maxSpeed);
    V change = desired - speed;
    const f32 limit = 2.0f * std::sqrt(maxSpeed) * dt;
    if (normOf(change) > limit)
        change = scaledTo(change, limit);
    V next = speed + change;
    if (normOf(next) > normOf(distance))
        next = scaledTo(next, normOf(distance));
    speed = next;
    value = value + next;
}
} // namespace

void smoothMove(f32& value, f32& speed, const f32& target, f32 maxSpeed, f32 dt)
{
    smoothStep(value, speed, target, (target - value) * 0.1f, maxSpeed, dt);
}

void smoothMove(Vec2d& value, Vec2d& speed, const Vec2d& target, f32 maxSpeed, f32 dt)
{
    smoothStep(value, speed, target, (target - value) * 0.1f, maxSpeed, dt);
}

void smoothMove(Vec3d& value, Vec3d& speed, const Vec3d& target, f32 maxSpeed, f32 dt)
{
    smoothStep(value, speed, target, (target - value) * Math::clamp(0.1f * maxSpeed, 0.0f, 1.0f), maxSpeed, dt);
}

void InGameCameraComponent::BlendedParam::blend(const BlendedParam& a, const BlendedParam& b, f32 t)
{
    const f32 w = (1.0f - std::cos(t * 3.1415927f)) * 0.5f;
    const f32 u = 1.0f - w;
    m_offset = a.m_offset * u + b.m_offset * w;
    m_focale = a.m_focale * u + b.m_focale * w;
    m_depth = a.m_depth * u + b.m_depth * w;
    m_screenRatioBlend = a.m_screenRatioBlend * u + b.m_screenRatioBlend * w;
    m_screenRatioOffset = a.m_screenRatioOffset * u + b.m_screenRatioOffset * w;
}

InGameCameraComponent::BlendedParam InGameCameraComponent::BlendedParam::zero()
{
    BlendedParam p;
    p.m_focale = 0.0f;
    return p;
}

void InGameCameraComponent::BlendedParam::blendSmooth(const BlendedParam& target, BlendedParam& speed, f32 maxSpeed,
                                                      f32 dt)
{
    smoothMove(m_position, speed.m_position, target.m_position, maxSpeed, dt);
    smoothMove(m_focale, speed.m_focale, target.m_focale, maxSpeed * 0.5f, dt);
    smoothMove(m_depth, speed.m_depth, target.m_depth, maxSpeed, dt);
    smoothMove(m_screenRatioBlend, speed.m_screenRatioBlend, target.m_screenRatioBlend, maxSpeed, dt);
    smoothMove(m_screenRatioOffset, speed.m_screenRatioOffset, target.m_screenRatioOffset, maxSpeed, dt);
}

void InGameCameraComponent::getBlendedParamFrom(const CameraModifierComponent* zone, BlendedParam& p) const
{
    p.m_offset = Vec3d(m_cameraReal.x - m_subjectsCenter.x, m_cameraReal.y - m_subjectsCenter.y, m_cameraReal.z);
    p.m_focale = m_currentParams.m_focale;
    p.m_depth = m_depth;
    if (zone != nullptr && m_cameraModifier != nullptr)
    {
        p.m_screenRatioBlend = m_cameraModifier->getModifier().m_screenRatioBlend;
        p.m_screenRatioOffset = m_cameraModifier->getModifier().m_screenRatioOffset;
    }
    else
    {
        p.m_screenRatioBlend = 0.0f;
        p.m_screenRatioOffset = Vec2d(0.0f, 0.0f);
    }
}

void InGameCameraComponent::setBorderBlending()
{
    if (m_cameraModifier == nullptr || m_mainController == nullptr || m_manager == nullptr)
        return;
    const Vec2d point = m_mainController->m_subjectBox.getCenter();
    AABB strip;
    const f32 f = m_cameraModifier->getBorderBlending(point, strip, m_borderBlending == 1.0f);
    if (f < 1.0f)
    {
        const f32 depth = m_mainController->m_depth;
        CameraModifierComponent* neighbour = m_manager->getCameraModifierComponent(strip, depth, false);
        CameraModifierComponent* neighbourConstraint = m_manager->getCameraModifierComponent(strip, depth, true);
        CameraModifierComponent* savedZone = m_cameraModifier;
        CameraModifierComponent* savedConstraint = m_constraintModifier;
        const Vec3d savedCameraReal = m_cameraReal;
        const AABB savedScreenReal = m_screenReal;
        m_cameraModifier = neighbour;
        m_constraintModifier = neighbourConstraint;
        blendingModifiers();
        setControllersPosition();
        setControllersWeight(0.0f);
        setCameraTargetAverage();
        setScreenReal();
        updateConstraints();
        m_cameraReal = m_targetAverage + m_constraintOffset;
        getBlendedParamFrom(m_cameraModifier, m_borderSource);
        m_screenReal = savedScreenReal;
        m_cameraReal = savedCameraReal;
        m_cameraModifier = savedZone;
        m_constraintModifier = savedConstraint;
        m_blendProgress = 1.0f;
        m_borderBlendingActive = true;
    }
    m_borderBlending = f;
}

void InGameCameraComponent::finalBlending(f32 dt)
{
    if (m_modifierChanged)
    {
        m_blendStart = m_blendTarget;
        m_blendProgress = m_borderBlendingWasActive ? 1.0f : 0.0f;
    }
    BlendedParam target;
    getBlendedParamFrom(m_cameraModifier, target);
    const f32 blendTime = m_cameraModifier != nullptr ? m_cameraModifier->getModifier().m_blendTime : 2.0f;
    const f32 smoothing = m_cameraModifier != nullptr ? m_cameraModifier->getModifier().m_smoothing : 0.0f;
    smoothMove(m_smoothingFactor, m_smoothingFactorSpeed, smoothing, 1.0f, dt);
    const bool cut = isCutRequested();
    if (cut)
    {
        m_blendTarget = target;
        m_blendProgress = 1.0f;
    }
    else if (m_borderBlendingActive)
    {
        m_blendTarget.blend(m_borderSource, target, Math::clamp(m_borderBlending, 0.0f, 1.0f));
    }
    else if (blendTime > 0.0f)
    {
        m_blendProgress += dt / blendTime;
        if (m_blendProgress < 1.0f)
            m_blendTarget.blend(m_blendStart, target, Math::clamp(m_blendProgress, 0.0f, 1.0f));
        else
            m_blendTarget = target;
    }
    else
    {
        m_blendProgress = 1.0f;
        m_blendTarget = target;
    }
    m_blendTarget.m_position = Vec3d(m_subjectsCenter.x + m_blendTarget.m_offset.x,
                                     m_subjectsCenter.y + m_blendTarget.m_offset.y, m_blendTarget.m_offset.z);
    if (cut)
    {
        m_smoothed = m_blendTarget;
        m_smoothSpeed = BlendedParam::zero();
    }
    else if (m_smoothingFactor > 0.00001f)
    {
        m_smoothed.blendSmooth(m_blendTarget, m_smoothSpeed, 1.0f / m_smoothingFactor, dt);
    }
    else
    {
        m_smoothed = m_blendTarget;
    }
}
} // namespace ZOR
