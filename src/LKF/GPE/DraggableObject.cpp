#include "LKF/GPE/DraggableObject.h"

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Larger step counts are not meaningful; keeps float-to-unsigned conversions
// in range.
constexpr f32 k_maxSteps = 4.0e9f;

u32 toSteps(f32 value)
{
    // NaN and below 0 give 0.
    return Math::checkedFloatToInt<u32>(std::min(value, k_maxSteps));
}

void serializeDirection(CSerializerObject* serializer, const char* name, u32& value)
{
    i32 raw = static_cast<i32>(value);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
        for (i32 option = 0; option <= 2; ++option)
            serializer->SerializeEnumVar(option, "");
    serializer->SerializeEnumEnd();
    value = static_cast<u32>(raw);
}

Actor* asActor(Pickable* object)
{
    return object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(object) : nullptr;
}
} // namespace

LKF_DraggableObject::LKF_DraggableObject() = default;

LKF_DraggableObject::~LKF_DraggableObject() = default;

void LKF_DraggableObject::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("grabPointFromLink", m_grabPointFromLink);
    serializer->Serialize("locked", m_locked);
    serializer->Serialize("slideSpeed", m_slide.speed);
    serializer->Serialize("slideMinAngle", m_slide.minAngle);
    serializer->Serialize("slideMaxAngle", m_slide.maxAngle);
    serializer->Serialize("slideAcceleration", m_slide.acceleration);
    serializer->Serialize("angleFollowRate", m_slide.angleFollowRate);
    serializer->Serialize("loopSound", m_loopSound);
    serializer->Serialize("stopSound", m_stopSound);
    serializer->Serialize("stepLength", m_stepLength);
    EventSender::serializeGroup(serializer, "onKnocked", m_onKnocked, flags);
    EventSender::serializeGroup(serializer, "onMoveStart", m_onMoveStart, flags);
    EventSender::serializeGroup(serializer, "onMoveStop", m_onMoveStop, flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void LKF_DraggableObject::SerializePersistent(CSerializerObject* serializer, u32 /*flags*/)
{
    serializer->Serialize("savedPosition", m_savedPosition);
    serializer->Serialize("knocked", m_knocked);
}

void LKF_DraggableObject_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializeDirection(serializer, "spareMode", m_spareMode);
    serializeDirection(serializer, "dragDirection", m_dragDirection);
}

// ---- lifecycle

void LKF_DraggableObject::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_soundComponent = m_actor != nullptr ? m_actor->GetComponent<SoundComponent>() : nullptr;
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    m_detector = m_actor != nullptr ? m_actor->GetComponent<PhantomDetectorComponent>() : nullptr;
    m_onKnocked.init(m_actor, false);
    m_onMoveStart.init(m_actor, false);
    m_onMoveStop.init(m_actor, false);
    if (const auto* tpl = getTemplateAs<LKF_DraggableObject_Template>())
    {
        m_moveMode = tpl->m_spareMode;
        m_dragDirection = tpl->m_dragDirection;
    }
}

void LKF_DraggableObject::onSceneActive()
{
    LKF_InteractiveGenComponent::onSceneActive();
    putAtSavedPosition();
}

void LKF_DraggableObject::onBecomeActive()
{
    if (m_knocked && isDown())
    {
        // Knocked down for good: it stays down and is offered no more.
        playOwnAnim(StringID(ANIM_IDLE_OUTLOOP));
        setActive(false);
        return;
    }
    LKF_InteractiveGenComponent::onBecomeActive();
    setPadCode(-1);
    computeRail();
    m_loopPlaying = false;
    if (m_actor != nullptr)
        m_savedPosition = m_actor->get2DPos();
    m_frozen = false;
    if (StickToPolylinePhysComponent* phys = body())
        phys->m_keepActorAngle = true;
}

void LKF_DraggableObject::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    stopLoop();
}

void LKF_DraggableObject::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    m_frozen = false;
    if (m_savedPosition.x == 0.0f && m_savedPosition.y == 0.0f)
        return;
    putAtSavedPosition();
    if (m_knocked && isDown())
    {
        playOwnAnim(StringID(ANIM_IDLE_OUTLOOP));
        setActive(false);
    }
}

void LKF_DraggableObject::onReset()
{
    LKF_InteractiveGenComponent::onReset();
    setStatus(Status_Free);
    stopLoop();
    playOwnAnim(StringID(ANIM_IDLE));
}

void LKF_DraggableObject::putAtSavedPosition()
{
    if (m_actor != nullptr && (m_savedPosition.x != 0.0f || m_savedPosition.y != 0.0f))
        m_actor->set2DPos(m_savedPosition);
}

// ---- rail

void LKF_DraggableObject::computeRail()
{
    if (m_actor == nullptr)
        return;
    const Vec2d self = m_actor->get2DPos();
    if (m_linkComponent == nullptr)
    {
        // The rail of the previous activation stays; only the one-step rule
        // applies.
        setRailEnds(m_railMin, m_railMax, false);
        return;
    }
    const LinkComponent::ChildList& children = m_linkComponent->getChildren();
    auto linkedPos = [&](u32 index, const Vec2d& missing)
    {
        const Actor* linked = asActor(m_linkComponent->getChildObject(children[index].m_path));
        return linked != nullptr ? linked->get2DPos() : missing;
    };
    if (children.empty())
        setRail(self, self);
    else if (children.size() == 1)
        setRail(self, linkedPos(0, Vec2d(0.0f, 0.0f)));
    else
        setRail(linkedPos(0, self), linkedPos(1, Vec2d(0.0f, 0.0f)));
}

void LKF_DraggableObject::setRail(const Vec2d& first, const Vec2d& second)
{
    setRailEnds(first, second, true);
}

void LKF_DraggableObject::setRailEnds(const Vec2d& first, const Vec2d& second, bool cut)
{
    if (!(m_stepLength > 0.0f) || !std::isfinite(m_stepLength))
    {
        // Without a positive step there is no rail: the object stays where
        // it is.
        ZOR_LOG_WARNING("LKF_DraggableObject: step length %f is not positive: no rail",
                        static_cast<double>(m_stepLength));
        const Vec2d at = m_actor != nullptr ? m_actor->get2DPos() : first;
        m_railMin = at;
        m_railMax = at;
        m_railLength = 0.0f;
        return;
    }
    m_railMin = first.x <= second.x ? first : second;
    m_railMax = first.x <= second.x ? second : first;
    if (cut)
    {
        m_railLength = m_stepLength * std::floor((m_railMax.x - m_railMin.x) / m_stepLength);
        m_railMax.x = m_railMin.x + m_railLength;
    }
    if (m_railLength < m_stepLength)
    {
        if (m_actor == nullptr || !m_actor->isFlipped())
            m_railMax.x = m_railMin.x + m_stepLength;
        else
            m_railMin.x = m_railMax.x - m_stepLength;
        m_railLength = m_railMax.x - m_railMin.x;
    }
}

bool LKF_DraggableObject::directionAllows(bool left) const
{
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    const bool f = flipped != !isDown();
    if (m_dragDirection == Move_Both)
        return true;
    // A value outside 0 to 2 (damaged data) allows neither way.
    if (m_dragDirection != 0 && m_dragDirection != 1)
        return false;
    // Direction 0 lets the object go left when f holds, right otherwise;
    // direction 1 the other way round.
    const bool towardsF = m_dragDirection == 0;
    return left ? (towardsF == f) : (towardsF != f);
}

bool LKF_DraggableObject::canMoveLeft() const
{
    if (m_locked || m_actor == nullptr || !hasRail() || !directionAllows(true))
        return false;
    return m_actor->get2DPos().x > m_railMin.x + STEP_DELTA;
}

bool LKF_DraggableObject::canMoveRight() const
{
    if (m_locked || m_actor == nullptr || !hasRail() || !directionAllows(false))
        return false;
    return m_actor->get2DPos().x < m_railMax.x - STEP_DELTA;
}

u32 LKF_DraggableObject::getCurrentSnapId() const
{
    if (m_actor == nullptr || !hasRail())
        return 0;
    // Left of the rail counts as its first step.
    return toSteps((m_actor->get2DPos().x - m_railMin.x) / m_stepLength + 0.5f);
}

u32 LKF_DraggableObject::getNextSnapId() const
{
    // Counted from the step the last update stored, as the pushing
    // character reads it, not from the live position.
    if (!(m_stepLength > 0.0f))
        return m_snapIndex;
    const u32 last = toSteps(m_railLength / m_stepLength);
    return m_snapIndex > last ? last : m_snapIndex + 1;
}

bool LKF_DraggableObject::isOnSnap() const
{
    return isOnSnap(getCurrentSnapId());
}

bool LKF_DraggableObject::isOnSnap(u32 index) const
{
    if (m_actor == nullptr)
        return false;
    return getCurrentSnapId() == index && std::fabs(m_actor->get2DPos().x - getSnapPosition(index)) <= SnapTolerance;
}

// ---- update

StickToPolylinePhysComponent* LKF_DraggableObject::body() const
{
    return m_actor != nullptr ? m_actor->GetComponent<StickToPolylinePhysComponent>() : nullptr;
}

bool LKF_DraggableObject::getIsMoving() const
{
    const PhysComponent* phys = m_actor != nullptr ? m_actor->GetComponent<PhysComponent>() : nullptr;
    if (phys == nullptr)
        return false;
    const Vec2d& v = phys->getSpeed();
    return v.x * v.x + v.y * v.y > 0.01f * 0.01f;
}

f32 LKF_DraggableObject::computeSlideSpeed(f32 angle, f32 speed) const
{
    const f32 slope = std::fabs(angle);
    // Equal angles make a step from standing to full speed.
    const f32 t = m_slide.maxAngle > m_slide.minAngle
                      ? (std::clamp(slope, m_slide.minAngle, m_slide.maxAngle) - m_slide.minAngle) /
                            (m_slide.maxAngle - m_slide.minAngle)
                      : (slope > m_slide.minAngle ? 1.0f : 0.0f);
    const f32 sign = angle > 0.0f ? -1.0f : 1.0f;
    return speed + (sign * t * m_slide.speed - speed) * t * m_slide.acceleration / 60.0f;
}

bool LKF_DraggableObject::isMainCharClose() const
{
    if (m_detector == nullptr || m_actor == nullptr)
        return false;
    for (const ActorRef& ref : m_detector->getActorsInside())
    {
        const Actor* actor = ref.getActor();
        if (actor != nullptr && actor->GetComponent<LKF_Tavish>() != nullptr)
            return actor->get2DPos().y < m_actor->get2DPos().y;
    }
    return false;
}

void LKF_DraggableObject::Update(f32 dt)
{
    StickToPolylinePhysComponent* phys = body();
    if (m_frozen || phys == nullptr || m_actor == nullptr)
        return;
    LKF_InteractiveGenComponent::Update(dt);
    const Vec2d p = m_actor->get2DPos();
    const Vec2d v = phys->getSpeed();

    const PolyLineEdge* edge = !isDown() ? phys->getStickedEdge() : nullptr;
    if (edge != nullptr)
    {
        const f32 alpha = std::atan2(edge->m_direction.y, edge->m_direction.x);
        if (m_toggled || isMainCharClose() || m_slide.speed <= 0.0f || p.x <= m_railMin.x || p.x >= m_railMax.x)
        {
            phys->setSpeed(Vec2d(0.0f, 0.0f));
        }
        else
        {
            if (m_detector != nullptr)
                m_detector->m_disabled = false;
            if (std::fabs(alpha) <= m_slide.minAngle)
                phys->setSpeed(v * 0.995f);
            else
                phys->setSpeed(edge->m_direction * computeSlideSpeed(alpha, v.norm()));
        }
        m_actor->setAngle(alpha + (m_actor->getAngle() - alpha) * m_slide.angleFollowRate * dt);
    }

    if (std::fabs(m_savedPosition.x - p.x) > 0.0001f)
        playLoop();
    else
        stopLoop();

    if (m_grabPointFromLink && m_linkComponent != nullptr && m_linkComponent->getChildren().size() >= 3)
    {
        if (const Actor* grab = asActor(m_linkComponent->getChildObject(m_linkComponent->getChildren()[2].m_path)))
        {
            const Vec2d d = grab->get2DPos() - p;
            m_offset = d;
            m_entryOffset = d;
            m_entryOffsetXNow = d.x;
            m_interaction.m_offsetX = d.x;
            m_interaction.m_offsetY = d.y;
            if (PhantomComponent* phantom = m_actor->GetComponent<PhantomComponent>())
                phantom->setPosOverride(grab->get2DPos());
        }
    }

    m_snapIndex = getCurrentSnapId();
    m_savedPosition = p;
    if (m_status == Status_Free)
        updateAnimation(v);
}

void LKF_DraggableObject::updateAnimation(const Vec2d& speed)
{
    AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (isDown() || anim == nullptr)
        return;
    f32 rate = 0.0f;
    if (std::fabs(speed.x) > 0.1f)
    {
        const StringID roll(speed.x > 0.0f ? Anim_RollRight : Anim_RollLeft);
        if (anim->getLastAnimSet() != roll && anim->isLoaded())
            anim->setAnim(roll);
        rate = speed.norm() / 1.5f;
    }
    const u32 current = anim->getLastAnimSet().getId();
    if (current == Anim_RollRight || current == Anim_RollLeft)
        for (AnimLightFrameInfo& entry : anim->getSubAnimsToPlay())
            entry.m_subAnimFrameInfo.m_playRate = rate;
}

// ---- sound

void LKF_DraggableObject::playLoop()
{
    if (m_soundComponent == nullptr || m_loopPlaying || m_soundComponent->isPlaying(m_loopHandle))
        return;
    m_loopHandle = m_soundComponent->playSound(m_loopSound);
    m_loopPlaying = true;
    m_onMoveStart.sendEvent(nullptr, false);
}

void LKF_DraggableObject::stopLoop()
{
    if (m_soundComponent == nullptr || !m_loopPlaying)
        return;
    m_loopPlaying = false;
    m_soundComponent->playSound(m_stopSound);
    m_onMoveStop.sendEvent(nullptr, false);
}

// ---- events

void LKF_DraggableObject::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (m_actor == nullptr || isOwnEvent(event) || !event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        return;
    const auto* generic = static_cast<const EventGeneric*>(event);
    const bool value = generic->getValue();
    PhysComponent* phys = m_actor->GetComponent<PhysComponent>();
    switch (generic->getId().getId())
    {
    case Event_Knocked:
        if (!isRewardGiven())
        {
            GiveReward();
            if (isDown())
            {
                stopLoop();
                setActive(false);
                m_frozen = true;
            }
        }
        m_toggled = !m_toggled;
        m_knocked = true;
        m_onKnocked.sendEvent(nullptr, false);
        break;
    case Event_Attach:
        if (value)
        {
            // Bound to every carrier tagged "ATTACH" in turn: the last one
            // keeps it.
            if (const LinkComponent* links = m_actor->GetComponent<LinkComponent>())
            {
                AIUtils::LinkIterator it(links);
                const StringID tag("ATTACH");
                while (Actor* carrier = it.getNextActorWithTag(tag))
                    if (m_actor->getBoundParent() != carrier)
                        m_actor->createParentBind(true, carrier, Bind::Type_Root, 0, false, false, false, false);
            }
        }
        else if (m_actor->getParentBind() != nullptr)
            m_actor->unbindFromParent();
        break;
    case Event_Freeze:
        stopLoop();
        m_frozen = true;
        if (phys != nullptr)
        {
            phys->setSpeed(Vec2d(0.0f, 0.0f));
            phys->setDisabled(true);
        }
        break;
    case Event_Release:
        m_knocked = true;
        m_frozen = false;
        if (phys != nullptr)
            phys->setDisabled(false);
        break;
    case Event_Lock:
        m_locked = !value;
        break;
    default:
        break;
    }
}
} // namespace ZOR
