#include "gameplay/AI/BTs/BTDeciderFactCompare.h"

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
    serializer->Serialize("fact", m_fact);
    serializer->Serialize("value", m_value);
    serializer->SerializeEnum("type", m_type);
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

void BTDeciderFactCompare::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderFactCompare::validate(Actor* actor) const
{
    const BTDeciderFactCompare_Template* t = ownTemplate();
    if (!BTDecider::validate(actor) || t == nullptr || !t->m_fact.isValid())
        return false;
    if (t->m_type < BTFactType_Bool || t->m_type > BTFactType_Vec3d)
        return false;
    const bool numeric = t->m_type == BTFactType_Int || t->m_type == BTFactType_UInt || t->m_type == BTFactType_Float;
    return t->m_operator == BTFactCompare_Equal || numeric;
}

bool BTDeciderFactCompare::decide(f32)
{
    const BTDeciderFactCompare_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr)
        return false;
    return testBTFact(m_tree->getBlackboard(), t->m_fact, t->m_type, t->m_value, t->m_operator);
}
} // namespace ZOR
