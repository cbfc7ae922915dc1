#include "gameplay/AI/BTs/BTActionActorOverlapSetFact.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTActionActorOverlapSetFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("targetFact", m_targetFact);
    serializer->Serialize("fact", m_fact);
    serializer->Serialize("invert", m_invert);
    serializer->SerializeEnum("overlapMode", m_overlapMode);
}

BTNode* BTActionActorOverlapSetFact_Template::createBTNode() const
{
    return BTActionActorOverlapSetFact::CreateNewObjectStatic();
}

u32 BTActionActorOverlapSetFact_Template::getBTNodeClassName() const
{
    return BTActionActorOverlapSetFact::GetClassCRCStatic();
}

void BTActionActorOverlapSetFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

bool BTActionActorOverlapSetFact::validate(Actor*) const
{
    return false;
}

bool BTActionActorOverlapSetFact::decide(f32)
{
    const BTActionActorOverlapSetFact_Template* t = ownTemplate();
    return t != nullptr && m_tree != nullptr && m_tree->getActor() != nullptr && t->m_targetFact.isValid() &&
           m_tree->getBlackboard().hasFact(t->m_targetFact);
}

void BTActionActorOverlapSetFact::onActivate()
{
    testOverlap();
}

bool BTActionActorOverlapSetFact::update(f32)
{
    testOverlap();
    return false;
}

bool BTActionActorOverlapSetFact::testOverlapPivot(const AABB& box, const Vec2d& point)
{
    return point.x >= box.getMin().x && point.x <= box.getMax().x && point.y >= box.getMin().y &&
           point.y <= box.getMax().y;
}

bool BTActionActorOverlapSetFact::testOverlap()
{
    const BTActionActorOverlapSetFact_Template* t = ownTemplate();
    const Actor* self = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (t == nullptr || self == nullptr || !t->m_targetFact.isValid())
        return false;
    Blackboard& blackboard = m_tree->getBlackboard();
    ObjectRef ref;
    if (!blackboard.getFact<ObjectRef>(t->m_targetFact, ref) || !ref.isValid())
        return false;
    const Actor* other = AIUtils::getActor(ref);
    if (other == nullptr)
        return false;
    bool overlap = false;
    if (DepthRange(self->getDepth()) == DepthRange(other->getDepth()))
    {
        const AABB& box = self->getAABB();
        if (t->m_overlapMode == 0)
        {
            const AABB& otherBox = other->getAABB();
            overlap = !(box.getMin().x > otherBox.getMax().x || box.getMin().y > otherBox.getMax().y ||
                        box.getMax().x < otherBox.getMin().x || box.getMax().y < otherBox.getMin().y);
        }
        else
            overlap = testOverlapPivot(box, other->get2DPos());
    }
    if (overlap != t->m_invert)
    {
        blackboard.setInternalFact<bool>(t->m_fact, true);
        return true;
    }
    blackboard.removeFact(t->m_fact);
    return false;
}
} // namespace ZOR
