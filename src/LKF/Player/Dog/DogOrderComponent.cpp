#include "LKF/Player/Dog/DogOrderComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
namespace
{
void serializeEnumFromZero(CSerializerObject* serializer, const char* name, i32& value, i32 last)
{
    serializer->SerializeEnumBegin(name, value);
    for (i32 v = 0; v <= last; ++v)
        serializer->SerializeEnumVar(v, nullptr);
    serializer->SerializeEnumEnd();
}

Actor* gameManagerDog()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr ? manager->getDog() : nullptr;
}
} // namespace

AnimLightComponent* DogOrderComponent::editingAnimNames(const CSerializerObject* serializer, u32 flags)
{
    // Cooked data is read on the loading thread while the main thread may
    // spawn or kill the dog: binary serializers never look at it, and the
    // plain id they write is the same.
    if ((serializer->getKindFlags() & ESerializerKind_Binary) != 0 ||
        !serializer->meetsConditionFlags(flags, ESerializeGroup_PropertyEdit))
        return nullptr;
    const Actor* dog = gameManagerDog();
    return dog != nullptr ? dog->GetComponent<AnimLightComponent>() : nullptr;
}

void DogOrderComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializeEnumFromZero(serializer, "OrderKind", m_orderKind, MaxOrderKind);
        if (AnimLightComponent* names = editingAnimNames(serializer, flags))
            names->SerializeAnim(serializer, "MoveAnim", m_moveAnim, flags);
        else
            serializer->Serialize("MoveAnim", m_moveAnim);
        serializer->Serialize("OrderFlag", m_orderFlag);
        serializer->Serialize("KeepOffscreen", m_keepOffscreen);
        serializer->Serialize("Duration", m_duration);
        serializer->Serialize("ReleaseOrders", m_releaseOrders);
        serializeEnumFromZero(serializer, "SpeedOption", m_speedOption, MaxSpeedOption);
    }
    serializer->endMeetsConditionFlags();
}

void DogOrderComponent::onFinalizeLoad()
{
    AIUtils::setAlwaysActive(m_actor, true);
}

void DogOrderComponent::onBecomeActive()
{
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void DogOrderComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const EventTrigger* trigger = event->DynamicCast<EventTrigger>(EventTrigger::GetClassCRCStatic());
    if (trigger != nullptr && trigger->getActivated())
        m_armed = true;
}

void DogOrderComponent::Update(f32)
{
    switch (m_orderState)
    {
    case OrderState_Ready:
        if (m_armed)
        {
            m_armed = false;
            sendOrder();
            m_orderState = OrderState_Sent;
        }
        break;
    case OrderState_Sent:
        triggerLinkedActor();
        break;
    default:
        break;
    }
}

void DogOrderComponent::sendOrder()
{
    if (m_orderKind == 0 || m_actor == nullptr)
        return;
    const GameManager* manager = GameManager::s_instance;
    const Actor* player = manager != nullptr ? manager->getMainActivePlayer().getActor() : nullptr;
    Actor* dog = gameManagerDog();
    if (player == nullptr || player->GetComponent<LKF_Tavish>() == nullptr || dog == nullptr)
        return;
    LKF_EventObeyLD order;
    order.setSender(m_actor->getRef());
    order.setActivator(m_actor->getRef());
    order.setOrderKind(static_cast<LKF_EventObeyLD::OrderKind>(m_orderKind));
    order.setAnim(m_moveAnim);
    order.setLookAhead(m_orderFlag);
    order.setStay(m_keepOffscreen);
    order.setInterruptible(m_releaseOrders);
    order.setDuration(m_duration);
    order.setMoveMode(static_cast<u32>(m_speedOption));
    dog->onEvent(&order);
}

void DogOrderComponent::triggerLinkedActor()
{
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    AIUtils::LinkIterator iterator(links);
    Actor* linked = iterator.getNextActor();
    if (linked == nullptr)
    {
        m_orderState = OrderState_Ready;
        return;
    }
    const Actor* dog = gameManagerDog();
    const DOGController* controller = dog != nullptr ? dog->GetComponent<DOGController>() : nullptr;
    if (controller == nullptr || controller->getActivity() != DOG_Activity_Roaming)
        return;
    EventTrigger trigger;
    trigger.setSender(m_actor->getRef());
    trigger.setActivator(m_actor->getRef());
    trigger.setActivated(true);
    linked->onEvent(&trigger);
    m_orderState = dog->GetComponent<DogOrderComponent>() != nullptr ? OrderState_Finished : OrderState_Ready;
}
} // namespace ZOR
