#include "LKF/Player/Dog/DOGController.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The wait-order state carries the order out from this phase on.
constexpr u32 WaitOrderAtTarget = 4;
constexpr u32 WaitOrderWaiting = 3;

LKF_InteractiveGenComponent* interactiveOf(const ActorRef& ref)
{
    Actor* actor = AIUtils::getActor(ref);
    return actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
}

// Item types the dog does not leave once it waits at them.
bool holdsWaitingDog(u32 itemType)
{
    return itemType == 9 || itemType == 16 || itemType == 20 || itemType == 21;
}
} // namespace

void DOGController::SetActivity(u32 activity, bool clearObeyTarget)
{
    if (activity == m_activity)
        return;
    if (m_activity == DOG_Activity_Obey && clearObeyTarget)
        m_obeyTarget = ActorRef();
    if (activity == DOG_Activity_Waiting || activity == DOG_Activity_Roaming)
        m_acceptsOrders = true;
    if (activity == DOG_Activity_PlayWithMaster)
        m_activityTimeLimit = 0.0f;
    m_activity = activity;
    m_activityTime = 0.0f;
}

bool DOGController::CanFollowMaster(const ActorRef& master) const
{
    if (!m_canFollow)
        return false;
    const Actor* masterActor = master.getActor();
    if (masterActor != nullptr && m_actor != nullptr &&
        std::fabs(masterActor->get2DPos().y - m_actor->get2DPos().y) > 1.5f)
        return false;
    if (m_activity == DOG_Activity_Disturb)
        return false;
    return CanAcceptOrder();
}

bool DOGController::CanAcceptOrder() const
{
    switch (m_activity)
    {
    case DOG_Activity_Grabbing:
    case DOG_Activity_GoDepth:
    case DOG_Activity_Pulling:
    case DOG_Activity_Locked:
    case DOG_Activity_Activate:
    case DOG_Activity_Exchange:
        return false;
    case DOG_Activity_Slave:
        return m_canBeSlaved;
    case DOG_Activity_Obey:
        if (m_inWaitOrderState && m_waitOrderPhase == WaitOrderAtTarget)
        {
            const LKF_InteractiveGenComponent* target = interactiveOf(m_obeyTarget);
            return target == nullptr || !holdsWaitingDog(target->getItemType());
        }
        return true;
    default:
        return true;
    }
}

bool DOGController::IsInWaitingOrder() const
{
    return m_activity == DOG_Activity_Obey && m_inWaitOrderState && m_waitOrderPhase < WaitOrderWaiting;
}

void DOGController::CancelObeyOrder(const Vec2d&)
{
    if (!m_orderVisionActive || m_actor == nullptr)
        return;
    LKF_EventObey event;
    event.setOrderKind(LKF_EventObey::hideTargets);
    event.setSender(m_master);
    event.setActivator(m_master);
    m_actor->onEvent(&event);
}

void DOGController::setBouton(u32 index, const ActorRef& buttonActor, const ActorRef& interaction)
{
    if (index >= BoutonCount)
        return;
    m_boutons[index].m_actor = buttonActor;
    m_boutons[index].m_interaction = interaction;
}

ActorRef DOGController::BoutonDetectAtPos(const Vec2d& screenPos) const
{
    for (const Bouton& bouton : m_boutons)
    {
        const Actor* button = AIUtils::getActor(bouton.m_actor);
        if (button == nullptr || !button->getAABB().contains(screenPos))
            continue;
        if (AIUtils::getActor(bouton.m_interaction) != nullptr)
            return bouton.m_interaction;
    }
    return ActorRef();
}

void DOGController::SetItemInMouth(bool has, const ActorRef& item)
{
    if (m_hasItemInMouth)
    {
        if (LKF_InteractiveGenComponent* carried = interactiveOf(m_itemInMouth))
            carried->onRelease();
    }
    m_hasItemInMouth = has;
    m_itemInMouth = item;
    if (LKF_InteractiveGenComponent* taken = interactiveOf(item))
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
