#include "gameplay/Components/Misc/EventReceivePlayAnimComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayStims.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Collision filter of the phantom stims reach.
constexpr u32 k_pushPhantomFilter = 4;
} // namespace

EventReceivePlayAnimComponent_Template::~EventReceivePlayAnimComponent_Template()
{
    delete m_shape;
    delete m_pushEvent;
    delete m_releaseEvent;
}

void EventReceivePlayAnimComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeObject("shape", m_shape, getPhysShapeFactory(), flags);
    serializer->SerializeObject("pushEvent", m_pushEvent, getEventFactory(), flags);
    serializer->SerializeObject("releaseEvent", m_releaseEvent, getEventFactory(), flags);
    serializer->Serialize("shapeOffset", m_shapeOffset);
    serializer->Serialize("pushSpeed", m_pushSpeed);
    serializer->Serialize("friction", m_friction);
    serializer->Serialize("maxSpeed", m_maxSpeed);
    serializer->Serialize("minSpeed", m_minSpeed);
    serializer->Serialize("resetTimeMin", m_resetTimeMin);
    serializer->Serialize("resetTimeMax", m_resetTimeMax);
    serializer->Serialize("pauseTime", m_pauseTime);
    serializer->Serialize("freezeAtEnd", m_freezeAtEnd);
    serializer->Serialize("singlePush", m_singlePush);
    serializer->Serialize("bounce", m_bounce);
}

void EventReceivePlayAnimComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // The floor is read and written in every pass; the placed actor's own
    // block (mask 0x03) holds nothing further.
    serializer->Serialize("minCursor", m_minCursor);
}

EventReceivePlayAnimComponent::~EventReceivePlayAnimComponent()
{
    clear();
}

void EventReceivePlayAnimComponent::clear()
{
    if (m_phantom == nullptr)
        return;
    if (PhysWorld* world = PhysWorld::getptr())
    {
        if (m_phantomInserted)
            world->removePhantom(m_phantom);
        world->deallocPhantom(m_phantom);
    }
    m_phantomInserted = false;
    m_phantom = nullptr;
}

void EventReceivePlayAnimComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const auto* tpl = getTemplateAs<EventReceivePlayAnimComponent_Template>();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (tpl->m_shape != nullptr && m_phantom == nullptr)
    {
        if (PhysWorld* world = PhysWorld::getptr())
        {
            PhysPhantomInitCommonInfo info;
            info.m_pos = m_actor->get2DPos() + tpl->m_shapeOffset;
            info.m_angle = m_actor->getAngle();
            info.m_owner = m_actor->getRef();
            info.m_shape = tpl->m_shape;
            info.m_collisionFilter = k_pushPhantomFilter;
            m_phantom = world->allocPhantom(info);
        }
    }
    if (tpl->m_pushEvent != nullptr)
        m_actor->registerEvent(tpl->m_pushEvent->GetObjectClassCRC(), this);
    if (tpl->m_releaseEvent != nullptr)
        m_actor->registerEvent(tpl->m_releaseEvent->GetObjectClassCRC(), this);
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    // The cursor, not the clock, chooses the frame.
    if (m_animComponent != nullptr)
        m_animComponent->setFlag(AnimLightComponent::Flag_AdvanceTime, false);
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
}

void EventReceivePlayAnimComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_phantom != nullptr && !m_phantomInserted && m_actor != nullptr)
    {
        if (PhysWorld* world = PhysWorld::getptr())
        {
            world->insertPhantom(m_phantom, m_actor->getDepth());
            m_phantomInserted = true;
        }
    }
    m_cursor = m_minCursor;
}

void EventReceivePlayAnimComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    if (m_phantom != nullptr && m_phantomInserted)
    {
        if (PhysWorld* world = PhysWorld::getptr())
            world->removePhantom(m_phantom);
        m_phantomInserted = false;
    }
}

void EventReceivePlayAnimComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const auto* tpl = getTemplateAs<EventReceivePlayAnimComponent_Template>();
    if (event == nullptr || tpl == nullptr)
        return;
    if (tpl->m_pushEvent != nullptr && event->IsClassCRC(tpl->m_pushEvent->GetObjectClassCRC()))
    {
        bool counts = true;
        if (const auto* stim = event->DynamicCast<EventStim>(EventStim::GetClassCRCStatic()))
            counts = m_phantom != nullptr && stim->getReceiverCollidable() == m_phantom->getRef();
        if (counts)
            m_pushCount = tpl->m_singlePush ? 1u : m_pushCount + 1u;
    }
    if (tpl->m_releaseEvent != nullptr && event->IsClassCRC(tpl->m_releaseEvent->GetObjectClassCRC()))
        m_minCursor = 0.0f;
}

void EventReceivePlayAnimComponent::Update(f32 dt)
{
    const auto* tpl = getTemplateAs<EventReceivePlayAnimComponent_Template>();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    if (m_phantom != nullptr)
    {
        Vec2d offset = tpl->m_shapeOffset;
        if (m_actor->isFlipped())
            offset.x = -offset.x;
        const Vec2d pos = m_actor->get2DPos() + offset.Rotate(m_actor->getAngle());
        m_phantom->setPos3D(Vec3d(pos, m_actor->getDepth()));
        m_phantom->m_angle = m_actor->getAngle();
        m_phantom->updateAABB();
    }
    if (!m_frozen)
    {
        updateSpeed(dt);
        updatePos(dt);
    }
    if (m_animComponent != nullptr && m_animComponent->isLoaded())
    {
        m_animComponent->setProceduralCursor(m_cursor);
        m_animComponent->updateAnimTime(dt);
    }
    if (m_soundComponent != nullptr)
    {
        f32 value = m_speed;
        if (m_speed >= 0.0f && tpl->m_maxSpeed != 0.0f)
            value = std::min(m_speed / std::fabs(tpl->m_maxSpeed), 1.0f);
        else if (m_speed < 0.0f && tpl->m_minSpeed != 0.0f)
            value = -std::min(std::fabs(m_speed) / std::fabs(tpl->m_minSpeed), 1.0f);
        m_soundComponent->setInputIfChanged(StringID(SpeedSoundInputId), value);
    }
}

void EventReceivePlayAnimComponent::updateSpeed(f32 dt)
{
    const auto* tpl = getTemplateAs<EventReceivePlayAnimComponent_Template>();
    if (tpl == nullptr)
        return;
    if (m_pushCount > 0)
    {
        m_speed = std::min(m_speed + static_cast<f32>(m_pushCount) * tpl->m_pushSpeed, tpl->m_maxSpeed);
        if (!tpl->m_singlePush)
            m_pushCount = 0;
        m_resetElapsed = 0.0f;
        return;
    }
    const f32 before = m_speed;
    if (m_pauseRemaining == 0.0f && m_resetElapsed == 0.0f)
        m_speed = std::max(m_speed - tpl->m_friction * dt, tpl->m_minSpeed);
    if (before > 0.0f && m_speed <= 0.0f)
    {
        if (tpl->m_pauseTime != 0.0f)
        {
            m_pauseRemaining = tpl->m_pauseTime;
            m_speed = 0.0f;
        }
        else
        {
            setResetTime();
        }
        return;
    }
    if (m_pauseRemaining > 0.0f)
    {
        m_pauseRemaining = std::max(m_pauseRemaining - dt, 0.0f);
        if (m_pauseRemaining == 0.0f)
            setResetTime();
    }
}

void EventReceivePlayAnimComponent::setResetTime()
{
    const auto* tpl = getTemplateAs<EventReceivePlayAnimComponent_Template>();
    if (tpl != nullptr && tpl->m_resetTimeMin != 0.0f && tpl->m_resetTimeMin < tpl->m_resetTimeMax)
    {
        m_resetDuration = tpl->m_resetTimeMin + (tpl->m_resetTimeMax - tpl->m_resetTimeMin) * m_cursor;
        m_resetElapsed = 0.0f;
        m_resetStartCursor = m_cursor;
        return;
    }
    m_resetDuration = 0.0f;
    m_resetElapsed = 0.0f;
    m_resetStartCursor = 0.0f;
}

void EventReceivePlayAnimComponent::updatePos(f32 dt)
{
    const auto* tpl = getTemplateAs<EventReceivePlayAnimComponent_Template>();
    if (tpl == nullptr)
        return;
    const f32 s0 = m_speed;
    const f32 c0 = m_cursor;
    if (m_resetDuration != 0.0f)
    {
        m_resetElapsed = std::min(m_resetElapsed + dt, m_resetDuration);
        if (m_resetElapsed >= m_resetDuration)
        {
            m_resetDuration = 0.0f;
            m_resetElapsed = 0.0f;
            m_cursor = m_minCursor;
        }
        else
        {
            m_cursor = m_resetStartCursor * (1.0f - m_resetElapsed / m_resetDuration);
        }
    }
    else
    {
        m_cursor = std::min(std::max(c0 + s0 * dt, m_minCursor), 1.0f);
        if (m_cursor == m_minCursor)
            m_speed = std::max(m_speed, 0.0f);
        if (m_cursor == 1.0f)
            m_speed = std::min(m_speed, 0.0f);
    }
    if (tpl->m_freezeAtEnd)
        m_frozen = m_cursor == 1.0f;
    if (tpl->m_singlePush && m_cursor != 0.0f)
        m_pushCount = 0;
    if (m_cursor != c0 && (m_cursor == 1.0f || m_cursor == m_minCursor))
        m_speed = -s0 * tpl->m_bounce;
    if (m_fxController == nullptr || m_actor == nullptr)
        return;
    if (m_cursor == m_minCursor && m_speed <= 0.0f && m_startFxHandle != -1)
    {
        m_fxController->stopFXFromHandle(static_cast<u32>(m_startFxHandle), false, false, false);
        m_startFxHandle = -1;
    }
    else if (m_cursor > m_minCursor && c0 == 0.0f && m_speed != 0.0f && m_startFxHandle == -1)
    {
        m_startFxHandle = static_cast<i32>(m_fxController->playFX(StringID(StartFxId)));
        m_fxController->setFXPosFromHandle(static_cast<u32>(m_startFxHandle), m_actor->getPos(), true);
    }
}
} // namespace ZOR
