#include "gameplay/AI/BTs/BTDeciderFactCompare.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
void BTDeciderFactCompare_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializeBTFactField(serializer, m_fact, m_value, m_type);
    serializer->SerializeEnum("operator", m_operator);
}

BTNode* BTDeciderFactCompare_Template::createBTNode() const
{
    return BTDeciderFactCompare::CreateNewObjectStatic();
}

u32 BTDeciderFactCompare_Template::getBTNodeClassName() const
{
    return BTDeciderFactCompare::GetClassCRCStatic();
}

bool BTDeciderFactCompare_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                                     const Actor_Template* actorTemplate)
{
    const bool loaded = BTDecider_Template::onTemplateLoaded(hotReload, treeTemplate, actorTemplate);
    if (!(m_fact.isValid() && isComparableBTFactType(m_type, m_operator) && m_operator >= BTFactCompare_Greater &&
          m_operator <= BTFactCompare_Less))
        ZOR_LOG_WARNING("behaviour tree: BTDeciderFactCompare node 0x%08X never passes: no fact name, or fact type %u "
                        "cannot be compared by operator %u",
                        getName().getId(), m_type, m_operator);
    return loaded;
}

void BTDeciderFactCompare::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderFactCompare::validate(Actor* actor) const
{
    const BTDeciderFactCompare_Template* t = ownTemplate();
    return BTDecider::validate(actor) && t != nullptr && t->m_fact.isValid() &&
           isComparableBTFactType(t->m_type, t->m_operator);
}

bool BTDeciderFactCompare::decide(f32)
{
    const BTDeciderFactCompare_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr)
        return false;
    return testBTFact(m_tree->getBlackboard(), t->m_fact, t->m_type, t->m_value, t->m_operator);
}
} // namespace ZOR
