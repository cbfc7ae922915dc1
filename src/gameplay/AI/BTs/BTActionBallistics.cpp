#include "gameplay/AI/BTs/BTActionBallistics.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/BTs/Blackboard.h"

namespace ZOR
{
// ---- template

void BTActionBallistics_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("targetPosFact", m_targetPosFact);
    serializer->Serialize("anim", m_anim);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("speed", m_speed);
}

// ---- node

void BTActionBallistics::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

const BTActionBallistics_Template* BTActionBallistics::ballisticsTemplate() const
{
    return getTemplateAs<BTActionBallistics_Template>();
}

void BTActionBallistics::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    if (Actor* actor = getActor())
    {
        m_flight.m_physComponent = actor->GetComponent<PhysComponent>();
        m_animComponent = actor->GetComponent<AnimatedComponent>();
    }
}

bool BTActionBallistics::validate(Actor* actor) const
{
    (void)actor;
    const BTActionBallistics_Template* t = ballisticsTemplate();
    return t != nullptr && (t->m_duration > 0.0f) != (t->m_speed > 0.0f);
}

bool BTActionBallistics::decide(f32 dt)
{
    (void)dt;
    const BTActionBallistics_Template* t = ballisticsTemplate();
    return t != nullptr && t->m_targetPosFact.isValid() && getBlackboard()->hasFact(t->m_targetPosFact);
}

f32 BTActionBallistics::getDuration() const
{
    const BTActionBallistics_Template* t = ballisticsTemplate();
    return m_flight.getDuration(t->m_duration, t->m_speed);
}

f32 BTActionBallistics::beginTrajectory()
{
    const BTActionBallistics_Template* t = ballisticsTemplate();
    return m_flight.beginTrajectory(*getActor(), t->m_duration, t->m_speed);
}

void BTActionBallistics::playAnim()
{
    const BTActionBallistics_Template* t = ballisticsTemplate();
    Actor* actor = getActor();
    if (!t->m_anim.isValid() || actor == nullptr)
        return;
    AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
    if (anim == nullptr)
        return;
    if (anim->IsClassCRC(AnimatedComponent::GetClassCRCStatic()))
        static_cast<AnimatedComponent*>(anim)->resetTree();
    anim->setAnim(t->m_anim, 0xFFFFFFFFu, false, 0);
}

void BTActionBallistics::updateAnimInputs()
{
    if (m_animComponent != nullptr)
        m_animComponent->setInput(StringID(CursorInputId), m_flight.getCursor(getDuration()));
}

void BTActionBallistics::onActivate()
{
    Actor* actor = getActor();
    if (actor == nullptr)
        return;
    m_flight.start(*actor);
    Vec2d target = Vec2d::Zero();
    getBlackboard()->getFact(ballisticsTemplate()->m_targetPosFact, target);
    m_flight.m_target = Vec3d(target, actor->getDepth());
    setupTrajectory();
    m_flight.holdPhysics();
    playAnim();
}

bool BTActionBallistics::update(f32 dt)
{
    Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    if (!m_flight.advance(*actor, dt, getDuration()))
        return true;
    updateAnimInputs();
    return false;
}

void BTActionBallistics::onDeactivate()
{
    m_flight.restorePhysics();
    const BTActionBallistics_Template* t = ballisticsTemplate();
    if (t != nullptr && t->m_targetPosFact.isValid())
        getBlackboard()->removeFact(t->m_targetPosFact);
}
} // namespace ZOR
