#include "gameplay/Tools/FSM/State.h"

#include "core/serializer/CSerializerObject.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/actors/components/AnimatedComponent.h"

namespace ZOR
{
void State::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeObjectSteps<State>(this, serializer, flags);
}

void State::init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
                 StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController)
{
    m_controller = controller;
    m_actor = actor;
    m_animComponent = animComponent;
    m_physComponent = physComponent;
    m_fxController = fxController;
}

void State::onEnter()
{
    m_timeInState = 0.f;
    m_firstUpdate = true;
}

void State::updateEnd(f32 dt)
{
    m_timeInState += dt;
    m_firstUpdate = false;
}

void StateWithPhases::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeObjectSteps<StateWithPhases>(this, serializer, flags);
}

void StateWithPhases::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("State");
    serializer->CloseGroupSuper("State");
}

void StateWithPhases::onEnter()
{
    State::onEnter();
    if (m_previousPhase != -1)
        onPhaseExit();
    m_previousPhase = static_cast<i32>(m_phase);
    m_phase = 0;
    onPhaseEnter();
}

void StateWithPhases::onExit()
{
    onPhaseExit();
    m_previousPhase = -1;
}

void StateWithPhases::updateEnd(f32 dt)
{
    State::updateEnd(dt);
    m_timeInPhase += dt;
    m_phaseFirstUpdate = false;
}

void StateWithPhases::onPhaseEnter()
{
    m_phaseFirstUpdate = true;
    m_timeInPhase = 0.f;
}

void StateWithPhases::setPhase(u32 phase)
{
    if (m_previousPhase != -1)
        onPhaseExit();
    m_previousPhase = static_cast<i32>(m_phase);
    m_phase = phase;
    onPhaseEnter();
}

void AnimStateWithPhases::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializeObjectSteps<AnimStateWithPhases>(this, serializer, flags);
}

void AnimStateWithPhases::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("StateWithPhases");
    StateWithPhases::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("StateWithPhases");
}

void AnimStateWithPhases::init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
                               StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController)
{
    State::init(controller, actor, animComponent, physComponent, fxController);
}

void AnimStateWithPhases::onEnter()
{
    StateWithPhases::onEnter();
    if (setAnimAtEnter() && m_animComponent != nullptr)
        m_animComponent->setAnim(getAnimAction(), 0xFFFFFFFFu, true, 0);
}

bool AnimStateWithPhases::isCurrentAnimFinished() const
{
    return m_animComponent != nullptr && m_animComponent->isMainNodeFinished();
}
} // namespace ZOR
