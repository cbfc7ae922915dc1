#include "gameplay/Components/Misc/PlayAnimOnWeightChangeComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
PlayAnimOnWeightChangeComponent_Template::~PlayAnimOnWeightChangeComponent_Template()
{
    delete m_switchOnEvent;
    delete m_onSentEvent;
    delete m_offSentEvent;
}

void PlayAnimOnWeightChangeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("onAnim", m_onAnim);
    serializer->Serialize("afterOnAnim", m_afterOnAnim);
    serializer->Serialize("offAnim", m_offAnim);
    serializer->Serialize("afterOffAnim", m_afterOffAnim);
    serializer->Serialize("listenToTrigger", m_listenToTrigger);
    serializer->Serialize("useWeight", m_useWeight);
    serializer->SerializeObject("switchOnEvent", m_switchOnEvent, getEventFactory(), flags);
    serializer->Serialize("lockWhileOn", m_lockWhileOn);
    serializer->Serialize("weightThreshold", m_weightThreshold);
    serializer->SerializeObject("onSentEvent", m_onSentEvent, getEventFactory(), flags);
    serializer->SerializeObject("offSentEvent", m_offSentEvent, getEventFactory(), flags);
}

void PlayAnimOnWeightChangeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

PlayAnimOnWeightChangeComponent::~PlayAnimOnWeightChangeComponent()
{
    delete m_onEventCopy;
    delete m_offEventCopy;
}

const PlayAnimOnWeightChangeComponent_Template* PlayAnimOnWeightChangeComponent::weightTemplate() const
{
    return getTemplateAs<PlayAnimOnWeightChangeComponent_Template>();
}

void PlayAnimOnWeightChangeComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const PlayAnimOnWeightChangeComponent_Template* tpl = weightTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_actor->registerEvent(EventDead::GetClassCRCStatic(), this);
    if (tpl->m_listenToTrigger)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    if (tpl->m_switchOnEvent != nullptr)
        m_actor->registerEvent(tpl->m_switchOnEvent->GetObjectClassCRC(), this);
    if (tpl->m_useWeight)
    {
        m_actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventHanging::GetClassCRCStatic(), this);
    }
    // A reload keeps one copy of each event.
    delete m_onEventCopy;
    delete m_offEventCopy;
    m_onEventCopy = cloneEvent(tpl->m_onSentEvent);
    m_offEventCopy = cloneEvent(tpl->m_offSentEvent);
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
}

void PlayAnimOnWeightChangeComponent::onBecomeInactive()
{
    // Whoever still stands on the actor adds its weight again on re-sticking.
    m_totalWeight = 0.0f;
    m_pendingWeight = 0.0f;
    m_waitOnAnimEnd = false;
    m_waitOffAnimEnd = false;
}

void PlayAnimOnWeightChangeComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const PlayAnimOnWeightChangeComponent_Template* tpl = weightTemplate();
    if (m_isDead || event == nullptr || tpl == nullptr)
        return;
    if (tpl->m_switchOnEvent != nullptr && event->IsClassCRC(tpl->m_switchOnEvent->GetObjectClassCRC()))
        onTrigger(true);
    if (event->IsClassCRC(EventDead::GetClassCRCStatic()))
    {
        m_isDead = true;
        return;
    }
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (tpl->m_listenToTrigger)
            onTrigger(static_cast<EventTrigger*>(event)->getActivated());
        return;
    }
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
    {
        const auto* stick = static_cast<EventStickOnPolyline*>(event);
        m_pendingWeight += stick->getIsSticked() ? stick->getWeight() : -stick->getWeight();
    }
    else if (event->IsClassCRC(EventHanging::GetClassCRCStatic()))
    {
        const auto* hang = static_cast<EventHanging*>(event);
        m_pendingWeight += hang->getIsHanging() ? hang->getWeight() : -hang->getWeight();
    }
}

void PlayAnimOnWeightChangeComponent::playAnim(const StringID& anim)
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void PlayAnimOnWeightChangeComponent::onTrigger(bool on)
{
    const PlayAnimOnWeightChangeComponent_Template* tpl = weightTemplate();
    if (tpl == nullptr)
        return;
    if (on)
    {
        if (!tpl->m_onAnim.isValid())
            return;
        playAnim(tpl->m_onAnim);
        m_waitOnAnimEnd = tpl->m_afterOnAnim.isValid();
        ++m_onCount;
        sendEventToChilds(true);
        m_waitOffAnimEnd = false;
        return;
    }
    if (!tpl->m_offAnim.isValid())
        return;
    playAnim(tpl->m_offAnim);
    m_waitOffAnimEnd = tpl->m_afterOffAnim.isValid();
    sendEventToChilds(false);
    m_waitOnAnimEnd = false;
}

void PlayAnimOnWeightChangeComponent::sendEventToChilds(bool on)
{
    Event* event = on ? m_onEventCopy : m_offEventCopy;
    if (event == nullptr || m_linkComponent == nullptr || EventDelayHandler::s_instance == nullptr)
        return;
    event->setSender(m_actor->getRef());
    EventDelayHandler::s_instance->sendEventToChildren(m_linkComponent, event, true, false);
}

bool PlayAnimOnWeightChangeComponent::isAnimFinished() const
{
    return AIUtils::isAnimFinished(m_animComponent, m_animatedComponent);
}

void PlayAnimOnWeightChangeComponent::Update(f32)
{
    const PlayAnimOnWeightChangeComponent_Template* tpl = weightTemplate();
    if (m_isDead || tpl == nullptr)
        return;

    // Follow-up animations.
    bool offCheck = true;
    if (tpl->m_lockWhileOn)
    {
        if (m_waitOnAnimEnd)
            return;
    }
    else if (m_waitOnAnimEnd && isAnimFinished())
    {
        m_waitOnAnimEnd = false;
        if (tpl->m_afterOnAnim.isValid())
            playAnim(tpl->m_afterOnAnim);
        offCheck = false;
    }
    if (offCheck && m_waitOffAnimEnd && isAnimFinished())
    {
        m_waitOffAnimEnd = false;
        if (tpl->m_afterOffAnim.isValid())
            playAnim(tpl->m_afterOffAnim);
    }

    if (!tpl->m_useWeight)
        return;
    // Only the net change of the frame is evaluated, against the new total.
    if (m_pendingWeight != 0.0f)
    {
        m_totalWeight += m_pendingWeight;
        if (m_totalWeight >= tpl->m_weightThreshold)
            onTrigger(m_pendingWeight > 0.0f);
        m_pendingWeight = 0.0f;
    }
    static const StringID totalWeightInput(TotalWeightInput);
    static const StringID onCountInput(OnCountInput);
    if (m_animatedComponent != nullptr)
    {
        m_animatedComponent->setInputFromIndex(m_animatedComponent->findInputIndex(totalWeightInput), m_totalWeight);
        m_animatedComponent->setInputFromIndex(m_animatedComponent->findInputIndex(onCountInput), m_onCount);
    }
    if (m_soundComponent != nullptr)
    {
        m_soundComponent->setInputIfChanged(totalWeightInput, m_totalWeight);
        m_soundComponent->setInputIfChanged(onCountInput, m_onCount);
    }
}
} // namespace ZOR
