#include "engine/actors/components/Camera/InGameCameraComponent.h"

#include "core/math/Angle.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/picking/Pickable.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
Vec2d InGameCameraComponent::s_zoneNeutral{0.0f, 0.0f};

namespace
{
constexpr f32 Diagonal = 0.70710677f;

Vec2d lerp(const Vec2d& a, const Vec2d& b, f32 t)
{
    return a + (b - a) * t;
}

const CamModifier_Template& defaultTemplate()
{
    static const CamModifier_Template s_default;
    return s_default;
}
} // namespace

void InGameCameraComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseCameraComponent");
    BaseCameraComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseCameraComponent");
}

void InGameCameraComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseCameraComponent_Template");
    BaseCameraComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseCameraComponent_Template");
    if (serializer->OpenGroup("modifierTemplate"))
    {
        m_modifierTemplate.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

InGameCameraComponent::InGameCameraComponent()
{
    m_controllers.reserve(10);
    m_weightCurve.m_xMin = -10.0f;
    m_weightCurve.m_xMax = 10.0f;
}

InGameCameraComponent::~InGameCameraComponent() = default;

const CamModifier_Template& InGameCameraComponent::getTemplateParams() const
{
    if (m_currentParams.m_modifierTemplate != nullptr)
        return *m_currentParams.m_modifierTemplate;
    const InGameCameraComponent_Template* tpl = getTemplateAs<InGameCameraComponent_Template>();
    return tpl != nullptr ? tpl->m_modifierTemplate : defaultTemplate();
}

bool InGameCameraComponent::isCutRequested() const
{
    return m_manager != nullptr && m_manager->isResetInGameCameraRequested();
}

f32 InGameCameraComponent::getScreenRatio() const
{
    return m_manager != nullptr ? m_manager->getScreenRatio() : 1.0f;
}

f32 InGameCameraComponent::getReferenceRatio() const
{
    return m_manager != nullptr ? m_manager->getReferenceRatio() : 1.0f;
}

void InGameCameraComponent::dropAllControllers()
{
    m_controllers.clear();
    m_mainController = nullptr;
}

// ---- life

void InGameCameraComponent::onFinalizeLoad()
{
    BaseCameraComponent::onFinalizeLoad();
    const InGameCameraComponent_Template* tpl = getTemplateAs<InGameCameraComponent_Template>();
    const CamModifier_Template* params = tpl != nullptr ? &tpl->m_modifierTemplate : &defaultTemplate();
    m_currentParams.init(params);
    m_workParams.init(params);
    if (m_manager != nullptr)
    {
        m_manager->setDefaultCameraDistance(m_currentParams.m_lookAtOffset.z);
        m_weightInSpeed = params->m_weightBlendInTime > 0.0f ? 1.0f / params->m_weightBlendInTime : FLT_MAX;
        m_weightOutSpeed = params->m_weightBlendOutTime > 0.0f ? 1.0f / params->m_weightBlendOutTime : FLT_MAX;
        m_visibilityMarginInUse = params->m_visibilityMargin;
        if (m_manager->getSubjectPlayerListCount() > 0)
        {
            CameraControllerSubject first;
            m_manager->getSubjectByIndex(0, first);
            if (const Actor* actor = ActorRef(first.m_ref).getActor())
                teleport(actor->getPos());
            addControllers(false);
            for (u32 i = 0; i < m_controllers.size(); ++i)
                m_controllers[i].m_weightInSpeed = FLT_MAX;
        }
    }
    if (m_actor != nullptr)
    {
        const Vec2d position = m_actor->get2DPos();
        m_actor->setAABB(AABB(position - Vec2d(1.0f, 1.0f), position + Vec2d(1.0f, 1.0f)));
    }
}

void InGameCameraComponent::onStartDestroy(bool hotReload)
{
    BaseCameraComponent::onStartDestroy(hotReload);
    m_currentParams.clear();
    m_workParams.clear();
    dropAllControllers();
}

void InGameCameraComponent::getCameraData(CameraData& data) const
{
    data.m_position = m_smoothed.m_position;
    data.m_focale = m_smoothed.m_focale;
    data.m_depth = m_smoothed.m_depth;
    data.m_deltaFogZ = m_smoothed.m_depth;
    data.m_screenRatioBlend = m_smoothed.m_screenRatioBlend;
    data.m_screenRatioOffset = m_smoothed.m_screenRatioOffset;
    data.m_upDir = m_up;
    data.m_angle = m_angle;
    data.m_mode = m_mode;
}

CameraModifierComponent* InGameCameraComponent::getCameraModifier(bool constraint) const
{
    if (m_manager == nullptr)
        return nullptr;
    if (constraint && m_constraintModifier != nullptr && m_manager->isCamModifierRegistered(m_constraintModifier))
        return m_constraintModifier;
    if (m_cameraModifier != nullptr && m_manager->isCamModifierRegistered(m_cameraModifier))
        return m_cameraModifier;
    return nullptr;
}

// ---- the update

void InGameCameraComponent::onManagerUpdate(f32 dt)
{
    if (m_manager == nullptr)
        return;
    if (m_manager->isActiveSubjectsRebuilt())
    {
        removeControllers();
        addControllers(true);
    }
    setControllersSubject();
    m_borderBlending = 1.0f;
    m_borderBlendingWasActive = m_borderBlendingActive;
    m_borderBlendingActive = false;
    if (m_activeSubjectCount > 0)
    {
        setModifiers();
        setZoneNeutral();
        if (setMainController(dt))
        {
            setBorderBlending();
            blendingModifiers();
            setControllersPosition();
            setControllersWeight(dt);
            setCameraTargetAverage();
        }
    }
    else
    {
        updateModifiers();
        if (m_previousActiveSubjectCount > 0)
            dropAllControllers();
    }
    setCameraReal();
    finalBlending(dt);
    if (m_actor != nullptr)
        m_actor->setPos(m_smoothed.m_position);
}

void InGameCameraComponent::updateModifiers()
{
    if (m_cameraModifier != nullptr && !m_manager->isCamModifierRegistered(m_cameraModifier))
        m_cameraModifier = nullptr;
    if (m_constraintModifier != nullptr && !m_manager->isCamModifierRegistered(m_constraintModifier))
        m_constraintModifier = nullptr;
}

void InGameCameraComponent::setModifiers()
{
    m_constraintChanged = false;
    m_constraintLost = false;
    m_modifierChanged = false;
    const CameraModifierComponent* old = m_cameraModifier;
    updateModifiers();
    m_subjectsCenter = m_subjectsBox.getCenter();
    m_cameraModifier = m_manager->getCameraModifierComponent(m_subjectsBox, m_subjectsDepth, false);
    if (m_cameraModifier != nullptr)
    {
        m_cameraModifier->getModifierUpdate().getModifierList(m_workParams);
        if (m_cameraModifier != old)
        {
            m_modifierChanged = true;
            setModifierConstraint();
        }
        return;
    }
    if (m_constraintModifier != nullptr && m_manager->isCamModifierComponentActive(m_constraintModifier))
    {
        m_cameraModifier = m_constraintModifier;
        return;
    }
    if (m_constraintModifier != nullptr)
        m_constraintLost = true;
    if (old != nullptr)
        m_modifierChanged = true;
    m_constraintModifier = nullptr;
}

void InGameCameraComponent::setZoneNeutral()
{
    const CamModifier_Template& t = getTemplateParams();
    Vec2d target;
    if (t.m_zoneNeutralDepthMax > t.m_zoneNeutralDepthMin)
    {
        const f32 f = Math::clamp(
            (m_depth - t.m_zoneNeutralDepthMin) / (t.m_zoneNeutralDepthMax - t.m_zoneNeutralDepthMin), 0.0f, 1.0f);
        target = lerp(t.m_zoneNeutralAtDepthMin, t.m_zoneNeutralAtDepthMax, f);
        s_zoneNeutral = target;
    }
    else
    {
        target = s_zoneNeutral;
    }
    if (m_cameraModifier != nullptr)
    {
        const Vec2d& over = m_cameraModifier->getZoneNeutralOverride();
        if (over.x != 0.0f)
            target.x = over.x;
        if (over.y != 0.0f)
            target.y = over.y;
    }
    if (isCutRequested())
        m_zoneNeutral = target;
    else
        m_zoneNeutral += (target - m_zoneNeutral) * t.m_zoneNeutralBlend;
}

void InGameCameraComponent::blendingModifiers()
{
    if (m_cameraModifier != nullptr)
        m_cameraModifier->getModifierUpdate().getModifierList(m_workParams);
    else
        m_workParams.init(&getTemplateParams());
    setModifierLookAtOffset(m_workParams);
    m_currentParams = m_workParams;
}

void InGameCameraComponent::setModifierLookAtOffset(CamModifierUpdate& params)
{
    if (!m_leadSubjectFound)
    {
        const f32 s = params.m_direction.y;
        params.m_lookAtOffsetZone =
            s > Diagonal ? params.m_lookAtOffsetZoneUp : (s < -Diagonal ? params.m_lookAtOffsetZoneDown : 0.0f);
    }
    else
    {
        params.m_lookAtOffsetZone = 0.0f;
    }
    params.m_lookAtOffsetMax.z = std::min(params.m_lookAtOffsetMax.z, m_constraintMaxDepth);
    params.m_lookAtOffset.z = std::min(params.m_lookAtOffset.z, params.m_lookAtOffsetMax.z);
}

// ---- target and view

void InGameCameraComponent::setScreenAABB(AABB& box, const Vec2d& centre, f32 distance) const
{
    Vec2d half;
    setScreenAABBLongBy2(half, distance);
    box = AABB(centre - half, centre + half);
}

void InGameCameraComponent::setScreenAABBLongBy2(Vec2d& half, f32 distance) const
{
    const f32 hh = std::fabs(distance * std::tan(m_currentParams.m_focale * 0.5f));
    half = Vec2d(hh * getScreenRatio(), hh);
}

void InGameCameraComponent::setCameraTargetAverage()
{
    f32 total = 0.0f;
    Vec2d sum(0.0f, 0.0f);
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        total += m_controllers[i].m_weight;
        sum += m_controllers[i].m_target.truncateTo2D() * m_controllers[i].m_weight;
    }
    if (!m_controllers.empty() && total > 0.0f)
    {
        m_targetAverage.x = sum.x / total;
        m_targetAverage.y = sum.y / total;
    }
    updateVisibility();
    setDezoomDest();
    const Vec2d shift = getVisibilityOffset();
    m_targetAverage.x += shift.x;
    m_targetAverage.y += shift.y;
    m_targetAverage.z = (m_mainController != nullptr ? m_mainController->m_target.z : m_targetAverage.z) + m_dezoom;
    setScreenTargetAverage();
}

void InGameCameraComponent::updateVisibility()
{
    const CamModifier_Template& t = getTemplateParams();
    if (m_modifierChanged)
        m_visibilityMarginInUse =
            std::fabs(m_workParams.m_direction.y) > Diagonal ? t.m_visibilityMarginVertical : t.m_visibilityMargin;
    m_constraintDepthExtraUsed = m_constraintDepthExtra;
    const Vec2d centre = m_targetAverage.truncateTo2D();
    setScreenAABB(m_screenAtDepthBox, centre, m_currentParams.m_lookAtOffset.z);
    const f32 hh = std::fabs(std::tan(m_currentParams.m_focale * 0.5f) *
                             (m_currentParams.m_lookAtOffsetMax.z + m_constraintDepthExtraUsed));
    const f32 hw = hh * getScreenRatio();
    m_screenAtMaxDepthBox = AABB(centre - Vec2d(hw, hh), centre + Vec2d(hw, hh));
    const Vec2d m = m_visibilityMarginInUse + m_zoneNeutral;
    m_visibilityLimit.x = hw - m.x * 0.5f >= m.x ? m.x : hw - m.x * 0.5f;
    m_visibilityLimit.y = hh - m.y * 0.5f >= m.y ? m.y : hh - m.y * 0.5f;
    const Vec2d main = m_mainController != nullptr ? m_mainController->m_target.truncateTo2D() : centre;
    m_visibilityBox = AABB(main - m_visibilityLimit, main + m_visibilityLimit);
}

void InGameCameraComponent::setDezoomDest()
{
    m_dezoom = 0.0f;
    if (m_controllers.size() == 1)
        return;
    const f32 range = m_currentParams.m_lookAtOffsetMax.z + m_constraintDepthExtra - m_currentParams.m_lookAtOffset.z;
    const f32 dx = (m_screenAtMaxDepthBox.getWidth() - m_screenAtDepthBox.getWidth()) * 0.5f;
    const f32 dy = (m_screenAtMaxDepthBox.getHeight() - m_screenAtDepthBox.getHeight()) * 0.5f;
    f32 rx = 0.0f;
    f32 ry = 0.0f;
    const AABB& s = m_screenAtDepthBox;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        const Controller& c = m_controllers[i];
        if (!c.isRegistered() && !c.m_keepAlive)
            continue;
        const f32 w = c.m_weight;
        if (dx > 0.0f)
        {
            const f32 o = std::max(std::max(c.m_target.x + w * m_visibilityLimit.x - s.getMax().x,
                                            s.getMin().x - (c.m_target.x - w * m_visibilityLimit.x)),
                                   0.0f);
            rx = std::max(rx, o / dx);
        }
        if (dy > 0.0f)
        {
            const f32 o = std::max(std::max(c.m_target.y + w * m_visibilityLimit.y - s.getMax().y,
                                            s.getMin().y - (c.m_target.y - w * m_visibilityLimit.y)),
                                   0.0f);
            ry = std::max(ry, o / dy);
        }
    }
    m_dezoom = range * std::max(std::min(rx, 1.0f), std::min(ry, 1.0f));
}

namespace
{
f32 visibilityShift(f32 vMin, f32 vMax, f32 mMin, f32 mMax)
{
    // A visible margin of no size (q <= 0) follows one to one: d is then
    // above 2q, so the ease, the only division, is never reached.
    const f32 q = (vMax - vMin) * 0.25f;
    if (vMin < mMin + q)
    {
        const f32 d = (mMin + q) - vMin;
        return d <= 2.0f * q ? -d * d / (4.0f * q) : vMin - mMin;
    }
    if (vMax > mMax - q)
    {
        const f32 d = vMax - (mMax - q);
        return d <= 2.0f * q ? d * d / (4.0f * q) : vMax - mMax;
    }
    return 0.0f;
}
} // namespace

Vec2d InGameCameraComponent::getVisibilityOffset() const
{
    if (!m_currentParams.m_visibilityOffsetEnabled || !m_visibilityOffsetAllowed)
        return Vec2d(0.0f, 0.0f);
    const AABB& v = m_visibilityBox;
    const AABB& m = m_screenAtMaxDepthBox;
    return Vec2d(visibilityShift(v.getMin().x, v.getMax().x, m.getMin().x, m.getMax().x),
                 visibilityShift(v.getMin().y, v.getMax().y, m.getMin().y, m.getMax().y));
}

void InGameCameraComponent::setScreenTargetAverage()
{
    const f32 hh = std::fabs(std::tan(m_currentParams.m_focale * 0.5f) * (m_targetAverage.z - m_referenceDepth));
    const Vec2d half(hh * getScreenRatio(), hh);
    const Vec2d centre = m_targetAverage.truncateTo2D();
    m_screenTargetBox = AABB(centre - half, centre + half);
}

void InGameCameraComponent::setScreenReal()
{
    const f32 base = m_constraintModifier != nullptr && m_constraintModifier->getActor() != nullptr
                         ? m_constraintModifier->getActor()->getDepth()
                         : 0.0f;
    f32 depth = m_targetAverage.z - base;
    m_depth = depth < 0.001f ? 0.001f : (depth > 1000.0f ? 1000.0f : depth);
    const f32 hh = std::fabs(std::tan(m_currentParams.m_focale * 0.5f) * m_depth);
    // A view of no width has no ratio to blend from: it counts as square.
    const f32 r = getScreenRatio() > 0.0f ? getScreenRatio() : 1.0f;
    const f32 ref = getReferenceRatio();
    const f32 b = m_cameraModifier != nullptr ? m_cameraModifier->getModifier().m_screenRatioBlend : 0.0f;
    m_screenRealHalfSize = Vec2d(r * hh + b * (ref * hh - r * hh), hh + b * (ref * hh / r - hh));
    const Vec2d centre = m_targetAverage.truncateTo2D();
    m_screenReal = AABB(centre - m_screenRealHalfSize, centre + m_screenRealHalfSize);
}

void InGameCameraComponent::setCameraReal()
{
    setScreenReal();
    updateConstraints();
    m_cameraReal = m_targetAverage + m_constraintOffset;
    const f32 height = m_screenReal.getHeight();
    m_zoneSpeedFactor = height >= 1.0f ? 6.6274f / height : 6.6274f;
    m_mode = 0;
    f32 rollTarget = 0.0f;
    if (m_cameraModifier != nullptr)
    {
        const CamModifier& zone = m_cameraModifier->getModifier();
        m_angle = zone.m_angle.ToRadians();
        m_rollBlend = Math::clamp(zone.m_rollBlend, 0.0f, 1.0f);
        m_mode = zone.m_mode >= 1 && zone.m_mode <= 3 ? zone.m_mode : 0;
        rollTarget = zone.m_roll.ToRadians();
    }
    if (std::fabs(rollTarget) > 0.00001f || std::fabs(m_roll) > 0.00001f)
    {
        const f32 step = getShortestAngleDelta(m_roll, rollTarget) * m_rollBlend;
        m_roll = canonizeAngle(m_roll + step);
        const f32 c = std::cos(step);
        const f32 s = std::sin(step);
        m_up = Vec3d(c * m_up.x - s * m_up.y, s * m_up.x + c * m_up.y, m_up.z);
    }
    else
    {
        m_up = Vec3d(0.0f, 1.0f, 0.0f);
    }
}

// ---- teleport

void InGameCameraComponent::teleport(const Vec3d& p)
{
    m_smoothSpeed = BlendedParam::zero();
    removeControllers();
    addControllers(false);
    resetConstraints();
    m_constraintChanged = false;
    m_constraintLost = false;
    m_cameraModifier = nullptr;
    m_borderBlending = 1.0f;
    m_subjectsBox = AABB(p.truncateTo2D());
    m_subjectsDepth = p.z;
    if (m_manager != nullptr)
        setModifiers();
    u32 i = 0;
    while (i < m_controllers.size())
    {
        if (!m_controllers[i].isRegistered())
            m_controllers.erase(m_controllers.begin() + i);
        else
            ++i;
    }
    m_mainController = nullptr;
    Vec3d c;
    if (!m_controllers.empty() || m_manager == nullptr)
    {
        c = Vec3d(p.x, p.y, p.z + getTemplateParams().m_lookAtOffset.z);
    }
    else
    {
        CameraData data;
        data.m_position = p;
        m_manager->predictCameraDataAfterTeleport(data, false);
        c = data.m_position;
    }
    const f32 depth = c.z - p.z;
    m_depth = depth < 0.001f ? 0.001f : (depth > 1000.0f ? 1000.0f : depth);
    m_mainPlayerTimer = 0.0f;
    for (u32 k = 0; k < m_controllers.size(); ++k)
    {
        Controller& controller = m_controllers[k];
        controller.teleport(p);
        controller.m_weight = 1.0f;
        controller.m_weightInSpeed = FLT_MAX;
        controller.m_isMain = true;
    }
    m_referenceDepth = p.z;
    m_targetAverage = c;
    m_cameraReal = c;
    m_dezoom = 0.0f;
    m_blendTarget.m_offset = Vec3d::Zero();
    m_blendStart = m_blendTarget;
    m_blendProgress = 1.0f;
    const Vec2d centre = p.truncateTo2D();
    const Vec2d targetHalf = m_screenTargetBox.getSize() * 0.5f;
    m_screenTargetBox = AABB(centre - targetHalf, centre + targetHalf);
    const Vec2d realHalf = m_screenReal.getSize() * 0.5f;
    m_screenReal = AABB(centre - realHalf, centre + realHalf);
    setScreenReal();
    m_visibilityMarginInUse = getTemplateParams().m_visibilityMargin;
    m_constraintDepthExtraUsed = 0.0f;
    m_up = Vec3d(0.0f, 1.0f, 0.0f);
    m_roll = 0.0f;
}
} // namespace ZOR
