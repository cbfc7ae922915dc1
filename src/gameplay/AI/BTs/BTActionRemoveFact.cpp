#include "gameplay/AI/BTs/BTActionRemoveFact.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTActionRemoveFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("fact", m_fact);
}

BTNode* BTActionRemoveFact_Template::createBTNode() const
{
    return BTActionRemoveFact::CreateNewObjectStatic();
}

u32 BTActionRemoveFact_Template::getBTNodeClassName() const
{
    return BTActionRemoveFact::GetClassCRCStatic();
}

void BTActionRemoveFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

bool BTActionRemoveFact::validate(Actor*) const
{
    return ownTemplate() != nullptr && ownTemplate()->m_fact.isValid();
}

void BTActionRemoveFact::onActivate()
{
    const BTActionRemoveFact_Template* t = ownTemplate();
    if (t != nullptr && m_tree != nullptr)
        m_tree->getBlackboard().removeFact(t->m_fact);
}

bool BTActionRemoveFact::update(f32 dt)
{
    BTAction::update(dt);
    return false;
}
} // namespace ZOR
