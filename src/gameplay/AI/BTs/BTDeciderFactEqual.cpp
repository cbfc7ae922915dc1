#include "gameplay/AI/BTs/BTDeciderFactEqual.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

namespace ZOR
{
namespace
{
// A flag stored as a 4-byte value: only its lowest byte counts when read; 0
// or 1 is written.
void serializeFlag(CSerializerObject* serializer, const char* name, bool& flag)
{
    i32 raw = flag ? 1 : 0;
    serializer->SerializeEnumBegin(name, raw);
    serializer->SerializeEnumEnd();
    flag = (static_cast<u32>(raw) & 0xFFu) != 0;
}
} // namespace

void BTDeciderFactEqual_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializer->Serialize("fact", m_fact);
    serializer->Serialize("value", m_value);
    serializer->SerializeEnum("type", m_type);
    serializeFlag(serializer, "greaterOrEqual", m_greaterOrEqual);
    serializeFlag(serializer, "lessOrEqual", m_lessOrEqual);
}

BTNode* BTDeciderFactEqual_Template::createBTNode() const
{
    return BTDeciderFactEqual::CreateNewObjectStatic();
}

u32 BTDeciderFactEqual_Template::getBTNodeClassName() const
{
    return BTDeciderFactEqual::GetClassCRCStatic();
}

void BTDeciderFactEqual::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderFactEqual::validate(Actor* actor) const
{
    const BTDeciderFactEqual_Template* t = ownTemplate();
    if (!BTDecider::validate(actor) || t == nullptr || !t->m_fact.isValid())
        return false;
    if (t->m_type < BTFactType_Bool || t->m_type > BTFactType_Vec3d)
        return false;
    if (t->m_greaterOrEqual && t->m_lessOrEqual)
        return false;
    const bool numeric = t->m_type == BTFactType_Int || t->m_type == BTFactType_UInt || t->m_type == BTFactType_Float;
    return numeric || (!t->m_greaterOrEqual && !t->m_lessOrEqual);
}

bool BTDeciderFactEqual::decide(f32)
{
    const BTDeciderFactEqual_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr)
        return false;
    const u32 op = t->m_lessOrEqual      ? BTFactCompare_LessOrEqual
                   : t->m_greaterOrEqual ? BTFactCompare_GreaterOrEqual
                                         : BTFactCompare_Equal;
    return testBTFact(m_tree->getBlackboard(), t->m_fact, t->m_type, t->m_value, op);
}
} // namespace ZOR
