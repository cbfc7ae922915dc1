#include "engine/actors/components/Camera/CameraModifierComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/TriggerEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
// sin(45 degrees): a unit direction past it on one axis is nearer that axis.
constexpr f32 Sin45Degrees = 0.70710677f;
} // namespace

CameraModifierComponent::CameraModifierComponent()
{
    m_extensionCurve.m_xMin = -10.0f;
    m_extensionCurve.m_xMax = 10.0f;
}

void CameraModifierComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("cameraManagerMask", m_cameraManagerMask);
        serializer->Serialize("everywhere", m_everywhere);
        if (serializer->OpenGroup("modifier"))
        {
            m_modifier.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, 0xC0))
    {
        if (serializer->OpenGroup("localBox"))
        {
            m_localBox.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    serializer->endMeetsConditionFlags();
}

void CameraModifierComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->OpenGroup("modifierTemplate"))
    {
        m_modifierTemplate.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("defaultScale", m_defaultScale);
}

const CamModifier_Template* CameraModifierComponent::getModifierTemplate() const
{
    const CameraModifierComponent_Template* tpl = getTemplateAs<CameraModifierComponent_Template>();
    return tpl != nullptr ? &tpl->m_modifierTemplate : nullptr;
}

// ---- life

void CameraModifierComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventPause::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_modifierUpdate.init(&m_modifier, getModifierTemplate());
    const CameraModifierComponent_Template* tpl = getTemplateAs<CameraModifierComponent_Template>();
    if (tpl != nullptr && m_actor->getScale() == Vec2d(1.0f, 1.0f))
    {
        m_actor->setWorldInitialScale(tpl->m_defaultScale, true, nullptr);
        m_actor->setScale(tpl->m_defaultScale);
    }
    if (m_localBox.getMin() == Vec2d::Zero() && m_localBox.getMax() == Vec2d::Zero())
        m_localBox = AABB(Vec2d(-0.5f, -0.5f), Vec2d(0.5f, 0.5f));
    init();
}

void CameraModifierComponent::onFinalizeLoad()
{
    if (m_actor != nullptr)
        m_lastPosition = m_actor->getPos();
}

void CameraModifierComponent::onSceneActive()
{
    if (m_actor != nullptr && m_actor->isRunning())
        registerCameraModifier();
}

void CameraModifierComponent::onSceneInactive()
{
    unregisterCameraModifier();
}

void CameraModifierComponent::onStartDestroy(bool)
{
    unregisterCameraModifier();
}

void CameraModifierComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventPause::GetClassCRCStatic()))
    {
        if (static_cast<EventPause*>(event)->getPause())
            disable();
        else
            enable();
    }
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (static_cast<EventTrigger*>(event)->getActivated())
            enable();
        else
            disable();
    }
}

void CameraModifierComponent::registerCameraModifier()
{
    if (m_registered || !m_enabled)
        return;
    m_registered = true;
    if ((m_cameraManagerMask & 1u) != 0)
    {
        if (CameraControllerManager* manager = CameraControllerManager::getManagerFromId(1))
            manager->registerCamModifierComponent(this);
    }
}

void CameraModifierComponent::unregisterCameraModifier()
{
    if (!m_registered)
        return;
    m_registered = false;
    if ((m_cameraManagerMask & 1u) != 0)
    {
        if (CameraControllerManager* manager = CameraControllerManager::getManagerFromId(1))
            manager->unregisterCamModifierComponent(this);
    }
}

void CameraModifierComponent::enable()
{
    m_enabled = true;
    registerCameraModifier();
}

void CameraModifierComponent::disable()
{
    m_enabled = false;
    unregisterCameraModifier();
}

// ---- geometry

void CameraModifierComponent::init()
{
    if (m_actor == nullptr)
        return;
    updateAABB();
    const f32 angle = m_actor->getAngle();
    Vec2d direction(std::cos(angle), std::sin(angle));
    if (m_actor->isFlipped())
        direction = -direction;
    m_modifierUpdate.m_direction = direction;
    initBorderBlendings();
    initConstraintsExtended();
    initLockedAxes();
    m_modifier.m_zoneNeutral.x = std::max(m_modifier.m_zoneNeutral.x, 0.0f);
    m_modifier.m_zoneNeutral.y = std::max(m_modifier.m_zoneNeutral.y, 0.0f);
    m_zoneNeutralOverride = m_modifier.m_zoneNeutral;
}

void CameraModifierComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (m_actor->getPos() != m_lastPosition)
    {
        init();
        m_lastPosition = m_actor->getPos();
    }
    updateAABB();
    updateConstraintExtended(dt);
}

AABB CameraModifierComponent::getModifierAABB() const
{
    // The zone is the actor's box: each actor update starts it at the
    // actor's position, and updateAABB takes in the scaled local box.
    if (m_actor == nullptr)
        return m_localBox;
    return m_actor->getAABB();
}

void CameraModifierComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    const Vec2d a = m_localBox.getMin() * scale;
    const Vec2d b = m_localBox.getMax() * scale;
    const Vec2d position = m_actor->get2DPos();
    m_actor->growAABB(AABB(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)) + position,
                           Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)) + position));
}

namespace
{
AABB grown(const AABB& box, const f32 push[4])
{
    using S = CameraModifierComponent;
    return AABB(Vec2d(box.getMin().x - push[S::Side_Left], box.getMin().y - push[S::Side_Bottom]),
                Vec2d(box.getMax().x + push[S::Side_Right], box.getMax().y + push[S::Side_Top]));
}
} // namespace

AABB CameraModifierComponent::getModifierAABBCur() const
{
    return grown(getModifierAABB(), m_extensionCur);
}

AABB CameraModifierComponent::getModifierAABBDest() const
{
    return grown(getModifierAABB(), m_extensionDest);
}

AABB CameraModifierComponent::getModifierAABBMax() const
{
    const f32 offsets[SideCount] = {getExtensionOffset(Side_Left), getExtensionOffset(Side_Right),
                                    getExtensionOffset(Side_Top), getExtensionOffset(Side_Bottom)};
    return grown(getModifierAABB(), offsets);
}

// ---- border bands

void CameraModifierComponent::initBorderBlendings()
{
    for (Border& border : m_borders)
        border = Border();
    m_modifier.m_borderBlendingStart = std::fabs(m_modifier.m_borderBlendingStart);
    m_modifier.m_borderBlendingEnd = std::fabs(m_modifier.m_borderBlendingEnd);
    const Vec2d direction = m_modifierUpdate.m_direction;
    const AABB box = getModifierAABB();
    const bool vertical = direction.y <= -Sin45Degrees || direction.y >= Sin45Degrees;
    limitBlendingZone(vertical);
    const f32 start = m_modifier.m_borderBlendingStart;
    const f32 end = m_modifier.m_borderBlendingEnd;
    auto setBand = [this](u32 side, f32 threshold, f32 width)
    {
        if (width > 0.0f)
            m_borders[side] = Border{threshold, 1.0f / width};
    };
    if (direction.y <= -Sin45Degrees)
    {
        setBand(Side_Top, box.getMax().y - start, start);
        setBand(Side_Bottom, box.getMin().y + end, end);
    }
    else if (direction.y >= Sin45Degrees)
    {
        setBand(Side_Bottom, box.getMin().y + start, start);
        setBand(Side_Top, box.getMax().y - end, end);
    }
    else if (direction.x >= Sin45Degrees)
    {
        setBand(Side_Left, box.getMin().x + start, start);
        setBand(Side_Right, box.getMax().x - end, end);
    }
    else
    {
        setBand(Side_Right, box.getMax().x - start, start);
        setBand(Side_Left, box.getMin().x + end, end);
    }
}

void CameraModifierComponent::limitBlendingZone(bool vertical)
{
    const AABB box = getModifierAABB();
    const f32 size = vertical ? box.getHeight() : box.getWidth();
    f32& start = m_modifier.m_borderBlendingStart;
    f32& end = m_modifier.m_borderBlendingEnd;
    if (start == 0.0f || end == 0.0f)
    {
        start = std::min(start, size);
        end = std::min(end, size);
    }
    else if (start + end > size)
    {
        const f32 half = (start + end - size) * 0.5f;
        start -= half;
        end -= half;
    }
}

f32 CameraModifierComponent::getBorderBlending(const Vec2d& point, AABB& neighbourBox, bool wantNeighbour) const
{
    const AABB box = getModifierAABB();
    const Vec2d min = box.getMin();
    const Vec2d max = box.getMax();
    f32 weight = 1.0f;
    AABB neighbour;
    bool found = true;
    if (m_borders[Side_Left].m_invWidth != 0.0f && point.x < m_borders[Side_Left].m_threshold)
    {
        weight = (point.x - min.x) * m_borders[Side_Left].m_invWidth;
        neighbour = AABB(Vec2d(min.x - 1.01f, min.y), Vec2d(min.x - 0.01f, max.y));
    }
    else if (m_borders[Side_Right].m_invWidth != 0.0f && point.x > m_borders[Side_Right].m_threshold)
    {
        weight = (max.x - point.x) * m_borders[Side_Right].m_invWidth;
        neighbour = AABB(Vec2d(max.x + 0.01f, min.y), Vec2d(max.x + 1.01f, max.y));
    }
    else if (m_borders[Side_Bottom].m_invWidth != 0.0f && point.y < m_borders[Side_Bottom].m_threshold)
    {
        weight = (point.y - min.y) * m_borders[Side_Bottom].m_invWidth;
        neighbour = AABB(Vec2d(min.x, min.y - 1.01f), Vec2d(max.x, min.y - 0.01f));
    }
    else if (m_borders[Side_Top].m_invWidth != 0.0f && point.y > m_borders[Side_Top].m_threshold)
    {
        weight = (max.y - point.y) * m_borders[Side_Top].m_invWidth;
        neighbour = AABB(Vec2d(min.x, max.y + 0.01f), Vec2d(max.x, max.y + 1.01f));
    }
    else
    {
        found = false;
    }
    if (found && wantNeighbour)
        neighbourBox = neighbour;
    return weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

// ---- constraints

ConstraintExtended& CameraModifierComponent::getConstraintExtended(u32 side)
{
    switch (side)
    {
    case Side_Left:
        return m_modifier.m_constraintExtendedLeft;
    case Side_Right:
        return m_modifier.m_constraintExtendedRight;
    case Side_Top:
        return m_modifier.m_constraintExtendedTop;
    default:
        return m_modifier.m_constraintExtendedBottom;
    }
}

const ConstraintExtended& CameraModifierComponent::getConstraintExtended(u32 side) const
{
    return const_cast<CameraModifierComponent*>(this)->getConstraintExtended(side);
}

f32 CameraModifierComponent::getExtensionOffset(u32 side) const
{
    return side < SideCount ? getConstraintExtended(side).m_extensionOffset : 0.0f;
}

void CameraModifierComponent::initConstraintsExtended()
{
    const bool active[SideCount] = {m_modifier.m_constraintLeftIsActive, m_modifier.m_constraintRightIsActive,
                                    m_modifier.m_constraintTopIsActive, m_modifier.m_constraintBottomIsActive};
    for (u32 side = 0; side < SideCount; ++side)
    {
        ConstraintExtended& c = getConstraintExtended(side);
        if (active[side])
        {
            c.m_extensionOffset = std::max(c.m_extensionOffset, 0.0f);
            c.m_extendTime = std::max(c.m_extendTime, 0.0f);
            c.m_retractTime = std::max(c.m_retractTime, 0.0f);
            c.m_holdTime = std::max(c.m_holdTime, 0.0f);
        }
        else
        {
            c.m_extensionOffset = 0.0f;
        }
    }
}

void CameraModifierComponent::initLockedAxes()
{
    m_modifierUpdate.m_lockedAxisX = false;
    m_modifierUpdate.m_lockedAxisY = false;
    const CamModifier_Template* tpl = getModifierTemplate();
    if (tpl == nullptr)
        return;
    if (tpl->m_lockBothAxes)
    {
        m_modifierUpdate.m_lockedAxisX = m_modifierUpdate.m_lockedAxisY = true;
    }
    else if (tpl->m_lockCrossAxis)
    {
        if (std::fabs(m_modifierUpdate.m_direction.y) >= Sin45Degrees)
            m_modifierUpdate.m_lockedAxisX = true;
        else
            m_modifierUpdate.m_lockedAxisY = true;
    }
}

namespace
{
// The rate of a time: 0 completes the step at once.
f32 rate(f32 time)
{
    return time > 0.0f ? 1.0f / time : 3.4028235e38f;
}
} // namespace

void CameraModifierComponent::setConstraintExtended(u32 side, f32 amount)
{
    if (side >= SideCount)
        return;
    ExtendedParams& p = m_extendedParams[side];
    const ConstraintExtended& c = getConstraintExtended(side);
    const f32 fraction = c.m_extensionOffset > 0.0f ? amount / c.m_extensionOffset : 1.0f;
    switch (p.m_state)
    {
    case State_Extending:
        if (p.m_progress < 1.0f)
            p.m_progress = std::max(p.m_progress, fraction);
        return;
    case State_Holding:
        p.m_progress = 0.0f;
        return;
    case State_Retracting:
        p.m_decrease.m_progress = p.m_progress;
        p.m_decrease.m_speed = p.m_speed;
        [[fallthrough]];
    default:
        p.m_progress = std::max(0.0f, fraction);
        p.m_state = State_Extending;
        p.m_speed = rate(c.m_extendTime);
        m_extensionDest[side] = c.m_extensionOffset;
        return;
    }
}

void CameraModifierComponent::setConstraintExtendedToDest(u32 side)
{
    if (side >= SideCount)
        return;
    m_extendedParams[side].m_progress = 1.0f;
    m_extensionCur[side] = m_extensionDest[side];
}

void CameraModifierComponent::resetExtension()
{
    bool any = false;
    for (u32 side = 0; side < SideCount; ++side)
        any = any || getExtensionOffset(side) != 0.0f;
    if (!any)
        return;
    for (u32 side = 0; side < SideCount; ++side)
    {
        m_extendedParams[side].m_progress = 0.0f;
        m_extendedParams[side].m_state = State_Idle;
        m_extendedParams[side].m_decrease.m_progress = 0.0f;
        m_extensionCur[side] = 0.0f;
    }
}

void CameraModifierComponent::updateConstraintExtended(f32 dt)
{
    updateExtendedParams(Side_Left, dt);
    updateExtendedParams(Side_Right, dt);
    updateExtendedParams(Side_Bottom, dt);
    updateExtendedParams(Side_Top, dt);
}

void CameraModifierComponent::updateExtendedParams(u32 side, f32 dt)
{
    ExtendedParams& p = m_extendedParams[side];
    if (p.m_state == State_Idle)
        return;
    const ConstraintExtended& c = getConstraintExtended(side);
    ExtendedParamsDecrease& decrease = p.m_decrease;
    decrease.m_progress = std::max(0.0f, decrease.m_progress + decrease.m_speed * dt);
    const f32 d =
        decrease.m_progress > 0.0f ? m_extensionCurve.getValue(decrease.m_progress) * c.m_extensionOffset : 0.0f;
    f32 progress = p.m_progress + p.m_speed * dt;
    p.m_progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    if (d == 0.0f && p.m_state == State_Holding)
    {
        if (p.m_progress >= 1.0f)
        {
            p.m_state = State_Retracting;
            p.m_speed = -rate(c.m_retractTime);
        }
        return;
    }
    m_extensionCur[side] = d + m_extensionCurve.getValue(p.m_progress) * (c.m_extensionOffset - d);
    if (d != 0.0f)
        return;
    if (p.m_state == State_Retracting && p.m_progress == 0.0f)
    {
        m_extensionDest[side] = 0.0f;
        p.m_state = State_Idle;
    }
    else if (p.m_state == State_Extending && p.m_progress >= 1.0f)
    {
        p.m_progress = 0.0f;
        p.m_speed = rate(c.m_holdTime);
        p.m_state = State_Holding;
    }
}
} // namespace ZOR
