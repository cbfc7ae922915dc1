#include "gameplay/AI/Actions/Ballistics/AIBallisticsAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void AIBallisticsAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("speed", m_speed);
}

void AIBallisticsAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

const AIBallisticsAction_Template* AIBallisticsAction::ballisticsTemplate() const
{
    return getTemplateAs<AIBallisticsAction_Template>();
}

void AIBallisticsAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_flight.m_physComponent = m_actor->GetComponent<PhysComponent>();
    if (m_aiComponent != nullptr)
        m_actor->registerEvent(EventSetTargetPos::GetClassCRCStatic(), m_aiComponent);
}

f32 AIBallisticsAction::getDuration() const
{
    const AIBallisticsAction_Template* t = ballisticsTemplate();
    return t != nullptr ? m_flight.getDuration(t->m_duration, t->m_speed) : 0.0f;
}

f32 AIBallisticsAction::beginTrajectory()
{
    const AIBallisticsAction_Template* t = ballisticsTemplate();
    return m_flight.beginTrajectory(*m_actor, t != nullptr ? t->m_duration : 0.0f, t != nullptr ? t->m_speed : 0.0f);
}

void AIBallisticsAction::update(f32 dt)
{
    if (m_actor != nullptr && m_flight.advance(*m_actor, dt, getDuration()))
        finishAction();
}

void AIBallisticsAction::onEvent(Event* event)
{
    AIAction::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !event->IsClassCRC(EventSetTargetPos::GetClassCRCStatic()))
        return;
    m_flight.m_target = Vec3d(static_cast<EventSetTargetPos*>(event)->getTargetPos(), m_actor->getDepth());
    setupTrajectory();
}

void AIBallisticsAction::updateAnimInputs()
{
    if (m_animatedComponent != nullptr)
        m_animatedComponent->setInput(StringID(CursorInputId), m_flight.getCursor(getDuration()));
}

void AIBallisticsAction::onActivate()
{
    AIAction::onActivate();
    if (m_actor == nullptr)
        return;
    m_flight.start(*m_actor);
    setupTrajectory();
    m_flight.holdPhysics();
}

void AIBallisticsAction::onDeactivate()
{
    AIAction::onDeactivate();
    m_flight.restorePhysics();
}
} // namespace ZOR
