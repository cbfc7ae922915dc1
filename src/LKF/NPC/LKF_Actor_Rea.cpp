#include "LKF/NPC/LKF_Actor_Rea.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/actors/components/PhysComponent.h"

namespace ZOR
{
namespace
{
const StringID Anim_Thanks("THANKS");
const StringID Anim_Refusal("REFUSE");

void setItemPhysics(Actor* item, bool on)
{
    if (PhysComponent* phys = item->GetComponent<PhysComponent>())
        phys->setDisabled(!on);
}
} // namespace

void LKF_Actor_Rea::setItemAtWaist(const ActorRef& item)
{
    if (Actor* old = m_heldItem.getActor())
    {
        setItemPhysics(old, true);
        if (LKF_InteractiveGenComponent* interactive = old->GetComponent<LKF_InteractiveGenComponent>())
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
    }
    m_heldItem = ActorRef();
    Actor* held = item.getActor();
    if (held == nullptr || m_waistBoneIndex < 0)
        return;
    m_heldItem = item;
    setItemPhysics(held, false);
    if (LKF_InteractiveGenComponent* interactive = held->GetComponent<LKF_InteractiveGenComponent>())
        interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
}

void LKF_Actor_Rea::setGoodItemGiven()
{
    if (AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr)
        anim->setAnim(Anim_Thanks);
}

void LKF_Actor_Rea::setBadItemGiven()
{
    if (AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr)
        anim->setAnim(Anim_Refusal);
}
} // namespace ZOR
