#include "gameplay/AI/BTs/BTDeciderHasPlayerNear.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

#include "gameplay/AI/BTs/BTLivePlayers.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include <algorithm>

namespace ZOR
{
void BTDeciderHasPlayerNear_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializer->Serialize("resultFact", m_resultFact);
    serializer->Serialize("radius", m_radius);
    serializer->Serialize("areaActorFact", m_areaActorFact);
}

BTNode* BTDeciderHasPlayerNear_Template::createBTNode() const
{
    return BTDeciderHasPlayerNear::CreateNewObjectStatic();
}

u32 BTDeciderHasPlayerNear_Template::getBTNodeClassName() const
{
    return BTDeciderHasPlayerNear::GetClassCRCStatic();
}

void BTDeciderHasPlayerNear::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderHasPlayerNear::decide(f32 dt)
{
    (void)dt;
    const BTDeciderHasPlayerNear_Template* t = ownTemplate();
    Actor* self = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (t == nullptr || self == nullptr)
        return false;
    Blackboard& blackboard = m_tree->getBlackboard();
    const Vec2d selfPos = self->get2DPos();
    const GameManager* game = GameManager::s_instance;

    const Actor* area = nullptr;
    ObjectRef areaRef;
    if (t->m_areaActorFact.isValid() && blackboard.getFact<ObjectRef>(t->m_areaActorFact, areaRef))
        area = AIUtils::getActor(areaRef);

    Actor* found = nullptr;
    f32 foundDistSq = 0.0f;
    auto consider = [&](Actor* candidate)
    {
        const Vec2d delta = candidate->get2DPos() - selfPos;
        const f32 distSq = delta.x * delta.x + delta.y * delta.y;
        if (found == nullptr || distSq < foundDistSq)
        {
            found = candidate;
            foundDistSq = distSq;
        }
    };
    if (area != nullptr)
    {
        const DetectorComponent* detector = area->GetComponent<DetectorComponent>();
        if (detector != nullptr && game != nullptr)
            for (const ActorRef& ref : detector->getActorsInside())
            {
                if (!game->isPlayerActor(ref))
                    continue;
                if (Actor* candidate = AIUtils::getActor(ref))
                    consider(candidate);
            }
    }
    else
    {
        const f32 radiusSq = t->m_radius * t->m_radius;
        forEachLivePlayerAtDepth(game, *self,
                                 [&](Actor* player)
                                 {
                                     const Vec2d delta = player->get2DPos() - selfPos;
                                     if (delta.x * delta.x + delta.y * delta.y < radiusSq)
                                         consider(player);
                                 });
    }

    if (t->m_resultFact.isValid())
    {
        if (found != nullptr)
            blackboard.setInternalFact<ObjectRef>(t->m_resultFact, found->getRef());
        else
            blackboard.removeFact(t->m_resultFact);
    }
    return found != nullptr && getChildCount() > 0;
}
} // namespace ZOR
