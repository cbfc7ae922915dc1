#include "gameplay/AI/BTs/BTActionPlayAnim.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"

namespace ZOR
{
void BTActionPlayAnim_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("anim", m_anim);
    serializer->Serialize("restartFact", m_restartFact);
    serializer->Serialize("finishOnAnimEnd", m_finishOnAnimEnd);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("rootMotion", m_rootMotion);
    serializer->Serialize("holdPhysicsOff", m_holdPhysicsOff);
}

BTNode* BTActionPlayAnim_Template::createBTNode() const
{
    return BTActionPlayAnim::CreateNewObjectStatic();
}

u32 BTActionPlayAnim_Template::getBTNodeClassName() const
{
    return BTActionPlayAnim::GetClassCRCStatic();
}

void BTActionPlayAnim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

void BTActionPlayAnim::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    const Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    m_animComponent = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    m_controller = actor != nullptr ? actor->GetComponent<GroundAIControllerComponent>() : nullptr;
}

bool BTActionPlayAnim::validate(Actor*) const
{
    return ownTemplate() != nullptr && ownTemplate()->m_anim.isValid() && m_animComponent != nullptr;
}

void BTActionPlayAnim::onActivate()
{
    const BTActionPlayAnim_Template* t = ownTemplate();
    if (t == nullptr)
        return;
    if (m_animComponent != nullptr)
    {
        m_animComponent->resetCurTime(false);
        m_animComponent->setAnim(t->m_anim, 0xFFFFFFFFu, false, 0);
    }
    m_firstUpdate = true;
    m_elapsed = 0.0f;
    m_savedPhysicsOff = m_controller != nullptr && m_controller->m_keepPhysicsDisabled;
    if (t->m_rootMotion)
    {
        m_rootMotionActive = true;
        if (m_controller != nullptr)
            m_controller->m_keepPhysicsDisabled = true;
    }
    if (t->m_holdPhysicsOff && m_controller != nullptr)
        m_controller->m_keepPhysicsDisabled = true;
}

void BTActionPlayAnim::onDeactivate()
{
    const BTActionPlayAnim_Template* t = ownTemplate();
    if (m_rootMotionActive)
    {
        if (m_controller != nullptr)
            m_controller->m_keepPhysicsDisabled = m_savedPhysicsOff;
        m_rootMotionActive = false;
    }
    if (t != nullptr && t->m_holdPhysicsOff && m_controller != nullptr)
        m_controller->m_keepPhysicsDisabled = m_savedPhysicsOff;
}

bool BTActionPlayAnim::update(f32 dt)
{
    const BTActionPlayAnim_Template* t = ownTemplate();
    if (m_animComponent == nullptr || t == nullptr)
        return false;
    if (!m_firstUpdate && t->m_restartFact.isValid() && m_tree != nullptr &&
        m_tree->getBlackboard().hasFact(t->m_restartFact))
        m_animComponent->resetCurTime(false);
    m_firstUpdate = false;
    if (t->m_duration >= 0.0f && m_elapsed > t->m_duration)
        return false;
    Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (m_rootMotionActive && actor != nullptr && m_animComponent->canGetRootDelta(0))
        actor->set2DPos(actor->get2DPos() + m_animComponent->getRootDelta(0, nullptr));
    m_elapsed += dt;
    if (m_animComponent->getIsLooped() || !t->m_finishOnAnimEnd)
        return true;
    return !m_animComponent->isAnimToPlayFinished();
}
} // namespace ZOR
