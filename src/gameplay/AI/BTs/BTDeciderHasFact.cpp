#include "gameplay/AI/BTs/BTDeciderHasFact.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTDeciderHasFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializer->Serialize("requiredFacts", m_requiredFacts, flags);
    serializer->Serialize("forbiddenFacts", m_forbiddenFacts, flags);
}

BTNode* BTDeciderHasFact_Template::createBTNode() const
{
    return BTDeciderHasFact::CreateNewObjectStatic();
}

u32 BTDeciderHasFact_Template::getBTNodeClassName() const
{
    return BTDeciderHasFact::GetClassCRCStatic();
}

void BTDeciderHasFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderHasFact::validate(Actor* actor) const
{
    const BTDeciderHasFact_Template* t = ownTemplate();
    return BTDecider::validate(actor) && t != nullptr && (!t->m_requiredFacts.empty() || !t->m_forbiddenFacts.empty());
}

bool BTDeciderHasFact::decide(f32)
{
    const BTDeciderHasFact_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr)
        return false;
    const Blackboard& blackboard = m_tree->getBlackboard();
    for (const StringID& name : t->m_requiredFacts)
        if (!blackboard.hasFact(name))
            return false;
    for (const StringID& name : t->m_forbiddenFacts)
        if (blackboard.hasFact(name))
            return false;
    return true;
}
} // namespace ZOR
