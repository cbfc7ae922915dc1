#include "gameplay/AI/BTs/BTDeciderHasPlayerBehind.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

#include "gameplay/AI/BTs/BTLivePlayers.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include <algorithm>
#include <cmath>

namespace ZOR
{
void BTDeciderHasPlayerBehind_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider_Template");
    BTDecider_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider_Template");
    serializer->Serialize("radius", m_radius);
    serializer->Serialize("minDistance", m_minDistance);
    serializer->Serialize("ahead", m_ahead);
    serializer->Serialize("all", m_all);
    serializer->Serialize("levelTargetFact", m_levelTargetFact);
}

BTNode* BTDeciderHasPlayerBehind_Template::createBTNode() const
{
    return BTDeciderHasPlayerBehind::CreateNewObjectStatic();
}

u32 BTDeciderHasPlayerBehind_Template::getBTNodeClassName() const
{
    return BTDeciderHasPlayerBehind::GetClassCRCStatic();
}

void BTDeciderHasPlayerBehind::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTDecider");
    BTDecider::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTDecider");
}

bool BTDeciderHasPlayerBehind::validate(Actor* actor) const
{
    const BTDeciderHasPlayerBehind_Template* t = ownTemplate();
    return BTDecider::validate(actor) && t != nullptr && t->m_levelTargetFact.isValid();
}

bool BTDeciderHasPlayerBehind::decide(f32 dt)
{
    (void)dt;
    const BTDeciderHasPlayerBehind_Template* t = ownTemplate();
    Actor* self = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (t == nullptr || self == nullptr)
        return false;
    Blackboard& blackboard = m_tree->getBlackboard();
    const Vec2d selfPos = self->get2DPos();

    Vec2d level;
    ObjectRef targetRef;
    const Actor* levelTarget = nullptr;
    if (blackboard.getFact<ObjectRef>(t->m_levelTargetFact, targetRef) && targetRef.isValid())
        levelTarget = AIUtils::getActor(targetRef);
    if (levelTarget != nullptr)
    {
        const Vec2d toTarget = levelTarget->get2DPos() - selfPos;
        const f32 length = toTarget.norm();
        level = length > 1e-5f ? toTarget * (1.0f / length) : Vec2d(0.0f, 0.0f);
    }
    else
    {
        const f32 angle = self->getAngle();
        level = Vec2d(std::cos(angle), std::sin(angle));
        if (self->isFlipped())
            level = level * -1.0f;
    }

    u32 considered = 0;
    u32 passed = 0;
    ObjectRef ahead;
    ObjectRef behind;
    f32 aheadDistSq = 0.0f;
    f32 behindDistSq = 0.0f;
    const f32 radiusSq = t->m_radius * t->m_radius;
    const bool noMin = t->m_minDistance == 0.0f;
    forEachLivePlayerAtDepth(
        GameManager::s_instance, *self,
        [&](Actor* player)
        {
            ++considered;
            const Vec2d delta = player->get2DPos() - selfPos;
            const f32 distSq = delta.x * delta.x + delta.y * delta.y;
            const f32 along = level.x * delta.x + level.y * delta.y;
            bool passes;
            if (along > 0.0f)
            {
                passes = t->m_ahead ? (noMin || along >= t->m_minDistance) : (distSq < radiusSq && noMin);
                if (!ahead.isValid() || distSq < aheadDistSq)
                {
                    ahead = player->getRef();
                    aheadDistSq = distSq;
                }
            }
            else
            {
                passes = t->m_ahead ? (distSq < radiusSq && noMin) : (noMin || -along >= t->m_minDistance);
                if (!behind.isValid() || distSq < behindDistSq)
                {
                    behind = player->getRef();
                    behindDistSq = distSq;
                }
            }
            if (passes)
                ++passed;
        });
    blackboard.setInternalFact<ObjectRef>(StringID(AheadFact), ahead);
    blackboard.setInternalFact<ObjectRef>(StringID(BehindFact), behind);
    if (getChildCount() == 0)
        return false;
    return t->m_all ? passed == considered : passed > 0;
}
} // namespace ZOR
