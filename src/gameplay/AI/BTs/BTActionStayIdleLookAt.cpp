#include "gameplay/AI/BTs/BTActionStayIdleLookAt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void BTActionStayIdleLookAt_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionStayIdle_Template");
    BTActionStayIdle_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionStayIdle_Template");
    serializer->Serialize("targetActorFact", m_targetActorFact);
    serializer->Serialize("targetPosFact", m_targetPosFact);
}

BTNode* BTActionStayIdleLookAt_Template::createBTNode() const
{
    return BTActionStayIdleLookAt::CreateNewObjectStatic();
}

u32 BTActionStayIdleLookAt_Template::getBTNodeClassName() const
{
    return BTActionStayIdleLookAt::GetClassCRCStatic();
}

void BTActionStayIdleLookAt::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionStayIdle");
    BTActionStayIdle::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionStayIdle");
}

bool BTActionStayIdleLookAt::validate(Actor* actor) const
{
    const BTActionStayIdleLookAt_Template* t = getLookAtTemplate();
    return BTActionStayIdle::validate(actor) && t != nullptr &&
           (t->m_targetActorFact.isValid() || t->m_targetPosFact.isValid());
}

void BTActionStayIdleLookAt::onActivate()
{
    BTActionStayIdle::onActivate();
    m_turning = false;
}

bool BTActionStayIdleLookAt::update(f32 dt)
{
    if (!decide(dt))
        return false;
    BTActionStayIdle::update(dt);
    if (!m_turning)
        lookAt();
    else if (m_animComponent != nullptr && m_animComponent->isSubAnimFinished())
    {
        m_turning = false;
        if (Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr)
            actor->setIsFlipped(!actor->isFlipped());
    }
    return true;
}

void BTActionStayIdleLookAt::lookAt()
{
    const BTActionStayIdleLookAt_Template* t = getLookAtTemplate();
    Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (t == nullptr || actor == nullptr)
        return;
    const Blackboard& blackboard = m_tree->getBlackboard();
    Vec2d target(0.0f, 0.0f);
    bool found = false;
    ObjectRef ref;
    if (t->m_targetActorFact.isValid() && blackboard.getFact<ObjectRef>(t->m_targetActorFact, ref))
    {
        BaseObject* object = ref.getObject();
        if (const Pickable* pickable =
                IRTTIObject::SafeDynamicCast<const Pickable>(object, Pickable::GetClassCRCStatic()))
        {
            target = pickable->get2DPos();
            found = true;
        }
    }
    if (!found && t->m_targetPosFact.isValid() && !blackboard.getFact<Vec2d>(t->m_targetPosFact, target))
        return;
    const Vec2d d = target - actor->get2DPos();
    const Vec2d g = m_physComponent != nullptr ? m_physComponent->getCurrentGravityDir() : Vec2d(0.0f, -1.0f);
    const f32 c = d.y * g.x - d.x * g.y;
    if ((c < 0.0f) != actor->isFlipped())
        m_turning = true;
}

void BTActionStayIdleLookAt::updateAnimInput()
{
    AnimatedComponent* animated =
        IRTTIObject::SafeDynamicCast<AnimatedComponent>(m_animComponent, AnimatedComponent::GetClassCRCStatic());
    if (animated == nullptr)
        return;
    const u32 index = animated->findInputIndex(StringID(TurnInput));
    if (index != AnimatedComponent::NoInput)
        animated->setInputFromIndex(index, static_cast<u32>(m_turning ? 1 : 0));
}
} // namespace ZOR
