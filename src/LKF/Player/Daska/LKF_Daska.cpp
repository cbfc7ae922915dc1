#include "LKF/Player/Daska/LKF_Daska.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/LKF_CharacterVariants.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 ItemGenericInteraction = 26;
// The share of the interaction distance kept when approaching from the
// right.
constexpr f32 RightApproachScale = 1.07f;
} // namespace

void LKF_Daska::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Tavish");
    LKF_Tavish::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Tavish");
}

void LKF_Daska::onBecomeActive()
{
    LKF_Tavish::onBecomeActive();
    applyCharacterTuning(*this, 2.0f, 1.2f, Vec2d(0.0f, 0.0f));
    m_ladderTopLimit = k_ladderTopLimit;
    m_ladderBottomLimit = k_ladderBottomLimit;
    if (m_animComponent != nullptr)
    {
        m_snapBone = m_animComponent->getBoneIndex(StringID(k_handBone));
        m_waistBone = m_animComponent->getBoneIndex(StringID(k_carryBone));
    }
}

void LKF_Daska::onCheckpointLoaded()
{
    LKF_Tavish::onCheckpointLoaded();
    m_ladderTopLimit = k_ladderTopLimit;
    m_ladderBottomLimit = k_ladderBottomLimit;
}

void LKF_Daska::handleInteraction(bool)
{
    handleReducedInteraction(*this);
}

Vec2d LKF_Daska::getInteractionOffset(ActorRef target, bool nearSide)
{
    Vec2d offset = LKF_Tavish::getInteractionOffset(target, nearSide);
    const Actor* actor = target.getActor();
    if (actor == nullptr || m_actor == nullptr)
        return offset;
    // Her approach side is where she stands, also when the base took the
    // facing for a target at her side.
    const bool fromLeft = m_actor->get2DPos().x < actor->get2DPos().x;
    m_approachFromLeft = fromLeft;
    const LKF_InteractiveGenComponent* interactive = actor->GetComponent<LKF_InteractiveGenComponent>();
    if (interactive == nullptr)
        return offset;
    if (interactive->getItemType() == ItemGenericInteraction)
    {
        const f32 g = interactive->getInteractionDistance();
        offset = fromLeft ? Vec2d(g, 0.0f) : Vec2d(-RightApproachScale * g, -0.0f);
    }
    if (interactive->getSide() == 2)
        offset.x = std::fabs(offset.x);
    else if (interactive->getSide() == 1)
        offset.x = -std::fabs(offset.x);
    return offset;
}
} // namespace ZOR
