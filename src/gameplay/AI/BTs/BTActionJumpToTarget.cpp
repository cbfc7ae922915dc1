#include "gameplay/AI/BTs/BTActionJumpToTarget.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
// A target this close (squared) is not jumped to.
constexpr f32 MinJumpDistSq = 0.01f;
constexpr f32 OnTargetTolerance = 1e-5f;
} // namespace

// ---- template

void BTActionJumpToTarget_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("anim", m_anim);
    serializer->Serialize("targetActorFact", m_targetActorFact);
    serializer->Serialize("targetPosFact", m_targetPosFact);
    serializer->Serialize("trackTarget", m_trackTarget);
    serializer->Serialize("usePhysics", m_usePhysics);
}

// ---- node

void BTActionJumpToTarget::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

void BTActionJumpToTarget::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    if (Actor* actor = getActor())
        m_groundController = actor->GetComponent<GroundAIControllerComponent>();
}

bool BTActionJumpToTarget::validate(Actor* actor) const
{
    (void)actor;
    const BTActionJumpToTarget_Template* t = tpl();
    return m_groundController != nullptr && t != nullptr &&
           (t->m_targetActorFact.isValid() || t->m_targetPosFact.isValid());
}

Vec3d BTActionJumpToTarget::getTargetPos() const
{
    const BTActionJumpToTarget_Template* t = tpl();
    const Blackboard& facts = *getBlackboard();
    if (t->m_targetActorFact.isValid())
    {
        ObjectRef ref;
        if (facts.getFact(t->m_targetActorFact, ref) && ref.isValid())
        {
            if (const Actor* target = AIUtils::getActor(ref))
                return target->getPos();
        }
    }
    if (t->m_targetPosFact.isValid())
    {
        Vec2d pos = Vec2d::Zero();
        facts.getFact(t->m_targetPosFact, pos);
        const Actor* actor = getActor();
        return Vec3d(pos, actor != nullptr ? actor->getDepth() : 0.0f);
    }
    return Vec3d::Zero();
}

bool BTActionJumpToTarget::decide(f32 dt)
{
    (void)dt;
    const BTActionJumpToTarget_Template* t = tpl();
    const Blackboard& facts = *getBlackboard();
    if (!facts.hasFact(t->m_targetActorFact) && !facts.hasFact(t->m_targetPosFact))
        return false;
    const Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    const Vec3d d = getTargetPos() - actor->getPos();
    return d.dot(d) > MinJumpDistSq;
}

void BTActionJumpToTarget::playAnim()
{
    const BTActionJumpToTarget_Template* t = tpl();
    const Actor* actor = getActor();
    if (!t->m_anim.isValid() || actor == nullptr)
        return;
    AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
    if (anim == nullptr)
        return;
    anim->setAnim(t->m_anim, 0xFFFFFFFFu, false, 0);
    if (anim->IsClassCRC(AnimatedComponent::GetClassCRCStatic()))
        static_cast<AnimatedComponent*>(anim)->resetTree();
}

void BTActionJumpToTarget::onActivate()
{
    playAnim();
    m_targetPos = getTargetPos();
    m_physicJumpStarted = false;
}

bool BTActionJumpToTarget::update(f32 dt)
{
    (void)dt;
    const BTActionJumpToTarget_Template* t = tpl();
    const Vec3d target = t->m_trackTarget ? getTargetPos() : m_targetPos;
    if (target == Vec3d::Zero() || m_groundController == nullptr)
        return false;
    const u32 mode = m_groundController->m_navMode;
    const bool jumping = mode == GroundAIControllerComponent::NavMode_ControlledJump ||
                         mode == GroundAIControllerComponent::NavMode_ControlledPhysicJump;
    if (t->m_usePhysics)
    {
        if (!m_physicJumpStarted)
        {
            m_physicJumpStarted = m_groundController->jumpToTargetUsingPhysic(m_targetPos);
            return true;
        }
        return jumping;
    }
    if (m_jumpStarted)
        return jumping;
    const Actor* actor = getActor();
    if (actor != nullptr)
    {
        const Vec3d pos = actor->getPos();
        m_jumpStarted = std::fabs(pos.x - m_targetPos.x) <= OnTargetTolerance &&
                        std::fabs(pos.y - m_targetPos.y) <= OnTargetTolerance &&
                        std::fabs(pos.z - m_targetPos.z) <= OnTargetTolerance;
    }
    m_groundController->jumpToTarget(target);
    m_targetPos = target;
    return true;
}

void BTActionJumpToTarget::onDeactivate()
{
    if (m_groundController != nullptr)
        m_groundController->resetJumpToTarget();
    m_jumpStarted = false;
    m_physicJumpStarted = false;
}
} // namespace ZOR
