#include "gameplay/AI/BTs/BTDeciderFactEqual.h"

#include "core/log/Log.h"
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
    serializeBTFactField(serializer, m_fact, m_value, m_type);
    serializeFlag(serializer, "greaterOrEqual", m_greaterOrEqual);
    serializeFlag(serializer, "lessOrEqual", m_lessOrEqual);
}

u32 BTDeciderFactEqual_Template::comparison() const
{
    // Less-or-equal is tested first.
    return m_lessOrEqual      ? BTFactCompare_LessOrEqual
           : m_greaterOrEqual ? BTFactCompare_GreaterOrEqual
                              : BTFactCompare_Equal;
}

BTNode* BTDeciderFactEqual_Template::createBTNode() const
{
    return BTDeciderFactEqual::CreateNewObjectStatic();
}

u32 BTDeciderFactEqual_Template::getBTNodeClassName() const
{
    return BTDeciderFactEqual::GetClassCRCStatic();
}

bool BTDeciderFactEqual_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                                   const Actor_Template* actorTemplate)
{
    const bool loaded = BTDecider_Template::onTemplateLoaded(hotReload, treeTemplate, actorTemplate);
    if (!(m_fact.isValid() && isComparableBTFactType(m_type, comparison()) && !(m_lessOrEqual && m_greaterOrEqual)))
        ZOR_LOG_WARNING("behaviour tree: BTDeciderFactEqual node 0x%08X never passes as cooked: no fact name, fact "
                        "type %u, or both comparison flags",
                        getName().getId(), m_type);
    return loaded;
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
    if (t->m_greaterOrEqual && t->m_lessOrEqual)
        return false;
    return isComparableBTFactType(t->m_type, t->comparison());
}

bool BTDeciderFactEqual::decide(f32)
{
    const BTDeciderFactEqual_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr)
        return false;
    return testBTFact(m_tree->getBlackboard(), t->m_fact, t->m_type, t->m_value, t->comparison());
}
} // namespace ZOR
