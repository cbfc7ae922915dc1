#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
namespace
{
// Item types the dog does not leave once it waits at them.
bool holdsWaitingDog(u32 itemType)
{
    return itemType == 9 || itemType == 16 || itemType == 20 || itemType == 21;
}

// The wait-order state carries the order out from this phase on.
constexpr u32 WaitOrderAtTarget = 4;
constexpr u32 WaitOrderWaiting = 3;
} // namespace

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
        if (m_currentState == &m_stateWaitOrder && m_stateWaitOrder.m_phase == WaitOrderAtTarget)
        {
            const LKF_InteractiveGenComponent* target = LKF_InteractiveGenComponent::of(m_obeyTarget);
            return target == nullptr || !holdsWaitingDog(target->getItemType());
        }
        return true;
    default:
        return true;
    }
}

bool DOGController::IsInWaitingOrder() const
{
    return m_activity == DOG_Activity_Obey && m_currentState == &m_stateWaitOrder &&
           m_stateWaitOrder.m_phase < WaitOrderWaiting;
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

ActorRef DOGController::BoutonDetectAtPos(const Vec2d& screenPos) const
{
    for (const BoutonConfig& bouton : m_boutons)
    {
        const Actor* button = AIUtils::getActor(bouton.m_button);
        if (button == nullptr || !button->getAABB().contains(screenPos))
            continue;
        if (AIUtils::getActor(bouton.m_interaction) != nullptr)
            return bouton.m_interaction;
    }
    return ActorRef();
}
} // namespace ZOR
