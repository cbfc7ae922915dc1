#include "gameplay/AI/BTs/BTDeciderDistance.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/CompareNumbers.h"

namespace ZOR
{
void BTDeciderDistance_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializer->Serialize("target", m_target);
    serializer->Serialize("distance", m_distance);
    serializer->SerializeEnum("comparison", m_comparison);
}

BTNode* BTDeciderDistance_Template::createBTNode() const
{
    return BTDeciderDistance::CreateNewObjectStatic();
}

u32 BTDeciderDistance_Template::getBTNodeClassName() const
{
    return BTDeciderDistance::GetClassCRCStatic();
}

bool BTDeciderDistance_Template::onTemplateLoaded(bool hotReload, const BehaviorTree_Template* treeTemplate,
                                                  const Actor_Template* actorTemplate)
{
    const bool loaded = BTDecider_Template::onTemplateLoaded(hotReload, treeTemplate, actorTemplate);
    if (!(m_target.isValid() && m_comparison >= BTFactCompare_Greater && m_comparison <= BTFactCompare_Less))
        ZOR_LOG_WARNING("behaviour tree: BTDeciderDistance node 0x%08X never passes: no target or comparison %u",
                        getName().getId(), m_comparison);
    return loaded;
}

void BTDeciderDistance::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderDistance::validate(Actor* actor) const
{
    const BTDeciderDistance_Template* t = ownTemplate();
    return BTDecider::validate(actor) && t != nullptr && m_tree != nullptr && m_tree->getActor() != nullptr &&
           t->m_target.isValid() && t->m_comparison >= BTFactCompare_Greater && t->m_comparison <= BTFactCompare_Less;
}

bool BTDeciderDistance::decide(f32 dt)
{
    (void)dt;
    const BTDeciderDistance_Template* t = ownTemplate();
    if (t == nullptr || !t->m_target.isValid() || m_tree == nullptr)
        return false;
    const Actor* self = m_tree->getActor();
    const Actor* target = AIUtils::getActor(t->m_target);
    if (self == nullptr || target == nullptr)
        return false;
    const f32 d = (target->get2DPos() - self->get2DPos()).norm();
    const f32 limit = t->m_distance;
    return compareNumbers(d, limit, t->m_comparison);
}
} // namespace ZOR
