#include "gameplay/AI/BTs/BTActionSetFact.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTActionSetFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializeBTFactField(serializer, m_fact, m_value, m_type);
}

BTNode* BTActionSetFact_Template::createBTNode() const
{
    return BTActionSetFact::CreateNewObjectStatic();
}

u32 BTActionSetFact_Template::getBTNodeClassName() const
{
    return BTActionSetFact::GetClassCRCStatic();
}

bool BTActionSetFact_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                                const Actor_Template* actorTemplate)
{
    const bool loaded = BTAction_Template::onTemplateLoaded(hotReload, treeTemplate, actorTemplate);
    if (!(m_fact.isValid() && isWritableBTFactType(m_type)))
        ZOR_LOG_WARNING("behaviour tree: BTActionSetFact node 0x%08X writes nothing: no fact name or fact type %u "
                        "cannot be written",
                        getName().getId(), m_type);
    return loaded;
}

void BTActionSetFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

bool BTActionSetFact::validate(Actor*) const
{
    return ownTemplate() != nullptr && ownTemplate()->m_fact.isValid();
}

void BTActionSetFact::onActivate()
{
    const BTActionSetFact_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr || !t->m_fact.isValid())
        return;
    // A type that cannot be written is reported once, at template load; a
    // reference without a tree actor writes nothing either.
    static_cast<void>(writeBTTypedFact(m_tree->getBlackboard(), t->m_fact, t->m_value, t->m_type, m_tree->getActor()));
}

bool BTActionSetFact::update(f32 dt)
{
    BTAction::update(dt);
    return false;
}
} // namespace ZOR
