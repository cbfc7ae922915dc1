#include "gameplay/Components/Trigger/Detector/TouchDetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_pi = 3.14159265f;

// The angle brought into (-pi, pi].
f32 shortestAngle(f32 angle)
{
    angle = std::fmod(angle, 2.0f * k_pi);
    if (angle > k_pi)
        angle -= 2.0f * k_pi;
    else if (angle <= -k_pi)
        angle += 2.0f * k_pi;
    return angle;
}
} // namespace

void TouchDetectorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent");
    ShapeDetectorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent");
    serializer->Serialize("tapMode", m_tapMode);
    serializer->Serialize("multiTapWindow", m_multiTapWindow);
    serializer->Serialize("maxTapInteractions", m_maxTapInteractions);
    serializer->Serialize("requiredTaps", m_requiredTaps);
    serializer->Serialize("holdMode", m_holdMode);
    serializer->Serialize("swipeMinLength", m_swipeMinLength);
    serializer->Serialize("swipeAngleTolerance", m_swipeAngleTolerance);
    serializer->Serialize("swipeStartOnMove", m_swipeStartOnMove);
    serializer->Serialize("extraFlag", m_extraFlag);
    serializer->Serialize("swipeBothWays", m_swipeBothWays);
    serializer->Serialize("touchPriority", m_touchPriority);
    serializer->Serialize("swipeAngle", m_swipeAngle);
}

void TouchDetectorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ShapeDetectorComponent::onActorLoaded(hotReload);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
}

void TouchDetectorComponent::onBecomeActive()
{
    ShapeDetectorComponent::onBecomeActive();
    if (!m_registered && m_actor != nullptr && DRCInteractManager::ms_instance != nullptr)
    {
        DRCInteractManager::ms_instance->registerActor(m_actor, m_touchPriority);
        m_registered = true;
    }
}

void TouchDetectorComponent::unregister()
{
    if (m_registered && DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->unregisterActor(m_actor);
    m_registered = false;
}

void TouchDetectorComponent::onBecomeInactive()
{
    ShapeDetectorComponent::onBecomeInactive();
    unregister();
}

void TouchDetectorComponent::onActorClearComponents()
{
    ShapeDetectorComponent::onActorClearComponents();
    unregister();
}

void TouchDetectorComponent::onEvent(Event* event)
{
    ShapeDetectorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventDRCInteract::GetClassCRCStatic()))
        onInteract(static_cast<EventDRCInteract*>(event));
}

bool TouchDetectorComponent::hits(const EventDRCInteract* interact, bool sweep) const
{
    const PhysShape* shape = getActiveShape();
    if (shape == nullptr || m_actor == nullptr)
        return false;
    return AIUtils::isTouchInRegion(interact->getTouch(), shape, m_actor->get2DPos(), m_actor->getAngle(),
                                    m_actor->getDepth(), sweep, 1.0f, false);
}

void TouchDetectorComponent::countTap()
{
    m_tapCount = m_tapTimer <= 0.0f ? 1 : m_tapCount + 1;
    m_tapTimer = m_multiTapWindow;
    if (m_tapCount >= m_requiredTaps)
        m_tapTimer = 0.0f;
}

void TouchDetectorComponent::onInteract(EventDRCInteract* interact)
{
    const TouchData& touch = interact->getTouch();
    const u32 state = touch.state;
    if (m_tapMode && m_holdMode)
    {
        if (!m_holding)
        {
            m_holding = state == TouchData::State_Began && hits(interact, false);
            return;
        }
        if (state == TouchData::State_Ended || state == TouchData::State_None)
            m_holding = false;
        else if (m_actor != nullptr)
            m_actorsInside.push_back(ActorRef(m_actor->getRef()));
        return;
    }
    if (m_tapMode)
    {
        if (state == TouchData::State_Began)
        {
            if (hits(interact, false))
            {
                countTap();
                m_tapInteractions = 0;
            }
        }
        else if (state == TouchData::State_Moved || state == TouchData::State_Ended)
        {
            if (m_tapInteractions >= 0)
                ++m_tapInteractions;
        }
        else if (state == TouchData::State_None && m_tapInteractions >= 0)
        {
            if (static_cast<u32>(m_tapInteractions) < m_maxTapInteractions)
                countTap();
            m_tapInteractions = -1;
        }
        // A recognised gesture lasts until the next interaction that does not
        // complete one, a counted tap included.
        if (m_tapTimer <= 0.0f && m_tapCount != 0)
        {
            interact->setResult(2u);
            m_tapCount = 0;
            m_tapRecognized = true;
        }
        else
            m_tapRecognized = false;
        return;
    }
    if (!m_swiping)
    {
        if ((state == TouchData::State_Began && hits(interact, false)) ||
            (m_swipeStartOnMove && state == TouchData::State_Moved && hits(interact, true)))
        {
            m_swiping = true;
            m_swipeLength = 0.0f;
        }
        return;
    }
    if (state == TouchData::State_None)
    {
        m_swiping = false;
        return;
    }
    const f32 z = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    const Vec3d now = TouchData::getWorldPos(touch.screenPos, z);
    const Vec3d before = TouchData::getWorldPos(touch.screenPrevPos, z);
    const Vec2d delta(now.x - before.x, now.y - before.y);
    const f32 length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (length < 1e-5f)
        return;
    const f32 expected = (m_actor != nullptr ? m_actor->getAngle() : 0.0f) + m_swipeAngle.ToRadians();
    const f32 tolerance = m_swipeAngleTolerance.ToRadians();
    const f32 direction = std::atan2(delta.y, delta.x);
    const f32 off = shortestAngle(direction - expected);
    bool accepted = off > -tolerance && off < tolerance;
    if (!accepted && m_swipeBothWays)
    {
        const f32 back = shortestAngle(direction - expected - k_pi);
        accepted = back > -tolerance && back < tolerance;
    }
    if (!accepted)
    {
        m_swiping = false;
        return;
    }
    m_swipeLength += length;
    if (m_swipeLength > m_swipeMinLength)
    {
        m_swipeRecognized = true;
        m_swiping = false;
    }
}

void TouchDetectorComponent::Update(f32 dt)
{
    ShapeDetectorComponent::Update(dt);
    m_actorsInside.resize(0);
    const ActorRef self = m_actor != nullptr ? ActorRef(m_actor->getRef()) : ActorRef();
    if (m_tapMode && m_holdMode)
    {
        if (m_holding && m_actor != nullptr)
            m_actorsInside.push_back(self);
    }
    else if (m_tapMode)
    {
        if (m_tapRecognized && m_actor != nullptr)
            m_actorsInside.push_back(self);
        m_tapRecognized = false;
    }
    else
    {
        if (m_swipeRecognized && m_actor != nullptr)
            m_actorsInside.push_back(self);
        m_swipeRecognized = false;
    }
    m_tapTimer -= dt < m_tapTimer ? dt : m_tapTimer;
}
} // namespace ZOR
