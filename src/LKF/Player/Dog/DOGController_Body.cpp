#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
void DOGController::SetItemInMouth(bool has, const ActorRef& item)
{
    if (m_hasItemInMouth)
    {
        if (LKF_InteractiveGenComponent* carried = LKF_InteractiveGenComponent::of(m_itemInMouth))
            carried->onRelease();
    }
    m_hasItemInMouth = has;
    m_itemInMouth = item;
    if (LKF_InteractiveGenComponent* taken = LKF_InteractiveGenComponent::of(item))
    {
        taken->onGrab();
        if (taken->canBeKeptAtWaist())
            taken->setStatus(LKF_InteractiveGenComponent::Status_Free);
        else
        {
            m_hasItemInMouth = false;
            m_itemInMouth = ActorRef();
        }
    }
    LKF_InteractiveGenComponent* own =
        m_actor != nullptr ? m_actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (own != nullptr)
        own->setStatus(m_hasItemInMouth ? LKF_InteractiveGenComponent::Status_Taken
                                        : LKF_InteractiveGenComponent::Status_Free);
}

void DOGController::PutMask(bool on)
{
    m_maskOn = on;
    AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (anim == nullptr)
        return;
    if (!on)
    {
        anim->clearPatchChange();
        return;
    }
    static const char* const heads[] = {"T_Dog_Head_01", "T_Dog_Head_02", "T_Dog_Head_03", "T_Dog_Head_04",
                                        "T_Dog_Head_05", "T_Dog_Head_06", "T_Dog_Neckless"};
    for (const char* head : heads)
        anim->setPatchChange(StringID(head), StringID("T_Dog_Head_GasMask"));
}
} // namespace ZOR
