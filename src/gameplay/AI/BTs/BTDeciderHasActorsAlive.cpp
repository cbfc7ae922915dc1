#include "gameplay/AI/BTs/BTDeciderHasActorsAlive.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
// The dead flag of a fresh query answered by the actor.
bool isDead(Actor* actor)
{
    EventQueryIsDead query;
    actor->onEvent(&query);
    return query.getIsDead();
}
} // namespace

void BTDeciderHasActorsAlive_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializer->Serialize("expectDead", m_expectDead);
    serializer->Serialize("all", m_all);
    serializer->Serialize("actorFact", m_actorFact);
}

BTNode* BTDeciderHasActorsAlive_Template::createBTNode() const
{
    return BTDeciderHasActorsAlive::CreateNewObjectStatic();
}

u32 BTDeciderHasActorsAlive_Template::getBTNodeClassName() const
{
    return BTDeciderHasActorsAlive::GetClassCRCStatic();
}

void BTDeciderHasActorsAlive::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderHasActorsAlive::validate(Actor* actor) const
{
    const BTDeciderHasActorsAlive_Template* t = ownTemplate();
    return BTDecider::validate(actor) && t != nullptr && t->m_actorFact.isValid();
}

bool BTDeciderHasActorsAlive::decide(f32 dt)
{
    (void)dt;
    const BTDeciderHasActorsAlive_Template* t = ownTemplate();
    if (t == nullptr || m_tree == nullptr)
        return false;
    ObjectRef ref;
    if (!m_tree->getBlackboard().getFact<ObjectRef>(t->m_actorFact, ref))
        return false;
    Actor* checked = AIUtils::getActor(ref);
    if (checked == nullptr)
        return false;
    const LinkComponent* links = checked->GetComponent<LinkComponent>();
    if (links == nullptr)
        return isDead(checked) == t->m_expectDead;
    if (links->getChildren().empty())
        return t->m_all;
    u32 counted = 0;
    u32 passed = 0;
    AIUtils::LinkIterator it(links);
    while (Actor* linked = it.getNextActor())
    {
        ++counted;
        if (isDead(linked) == t->m_expectDead)
            ++passed;
    }
    return t->m_all ? passed == counted : passed > 0;
}
} // namespace ZOR
