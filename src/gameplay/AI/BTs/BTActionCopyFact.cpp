#include "gameplay/AI/BTs/BTActionCopyFact.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTActionCopyFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("sourceFact", m_sourceFact);
    serializer->Serialize("destFact", m_destFact);
}

BTNode* BTActionCopyFact_Template::createBTNode() const
{
    return BTActionCopyFact::CreateNewObjectStatic();
}

u32 BTActionCopyFact_Template::getBTNodeClassName() const
{
    return BTActionCopyFact::GetClassCRCStatic();
}

void BTActionCopyFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

bool BTActionCopyFact::validate(Actor*) const
{
    const BTActionCopyFact_Template* t = ownTemplate();
    return t != nullptr && t->m_sourceFact.isValid() && t->m_destFact.isValid();
}

void BTActionCopyFact::onActivate()
{
    const BTActionCopyFact_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr || t->m_sourceFact == t->m_destFact)
        return;
    Blackboard& blackboard = m_tree->getBlackboard();
    const BaseFact* source = blackboard.findFact(t->m_sourceFact);
    if (source == nullptr)
        return;
    // The fact under the destination name (of whatever type) gives way to a
    // clone of the source.
    BaseFact* copy = source->Clone();
    if (copy != nullptr && !blackboard.storeFact(t->m_destFact, copy))
        delete copy;
}

bool BTActionCopyFact::update(f32 dt)
{
    BTAction::update(dt);
    return false;
}
} // namespace ZOR
