#include "gameplay/Components/Misc/PlayAnimOnEventReceiveComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayStims.h"

namespace ZOR
{
namespace
{
// The generic signals a toggle answers (ids of "Close", "OFF", "open" and
// "ON"; the letter case of a StringID does not matter).
constexpr u32 k_playAnimOnEventClose = 0xE77B05F5u;
constexpr u32 k_playAnimOnEventOff = 0x2B6C7253u;
constexpr u32 k_playAnimOnEventOpen = 0x306CBB93u;
constexpr u32 k_playAnimOnEventOn = 0x7FDD3CE2u;
} // namespace

PlayAnimOnEventReceiveComponent_Template::~PlayAnimOnEventReceiveComponent_Template()
{
    for (Event* event : m_triggerEvents)
        delete event;
    delete m_finishedEvent;
}

void PlayAnimOnEventReceiveComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    ObjectFactory* events = getEventFactory();
    serializer->Serialize("triggerEvents", m_triggerEvents, events, flags);
    serializer->Serialize("toggleMode", m_toggleMode);
    serializer->Serialize("idleAnim", m_idleAnim);
    serializer->Serialize("triggeredAnim", m_triggeredAnim);
    serializer->Serialize("afterAnim", m_afterAnim);
    serializer->Serialize("restartOnTrigger", m_restartOnTrigger);
    serializer->Serialize("holdAfterPlay", m_holdAfterPlay);
    serializer->Serialize("restoreOnCheckpoint", m_restoreOnCheckpoint);
    serializer->Serialize("pauseActorWhenDone", m_pauseActorWhenDone);
    serializer->Serialize("useAnimatedFinish", m_useAnimatedFinish);
    serializer->Serialize("rearmOnMarker", m_rearmOnMarker);
    serializer->Serialize("strongHitsOnly", m_strongHitsOnly);
    serializer->SerializeObject("finishedEvent", m_finishedEvent, events, flags);
}

void PlayAnimOnEventReceiveComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
    {
        serializer->Serialize("isDoneAndPaused", m_isDoneAndPaused);
        serializer->Serialize("isInPlayedState", m_isInPlayedState);
    }
    serializer->endMeetsConditionFlags();
}

void PlayAnimOnEventReceiveComponent::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("isDoneAndPaused", m_isDoneAndPaused);
    serializer->Serialize("isInPlayedState", m_isInPlayedState);
}

const PlayAnimOnEventReceiveComponent_Template* PlayAnimOnEventReceiveComponent::eventTemplate() const
{
    return getTemplateAs<PlayAnimOnEventReceiveComponent_Template>();
}

void PlayAnimOnEventReceiveComponent::playAnim(const StringID& anim)
{
    m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void PlayAnimOnEventReceiveComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const PlayAnimOnEventReceiveComponent_Template* tpl = eventTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    for (const Event* event : tpl->m_triggerEvents)
        if (event != nullptr)
            m_actor->registerEvent(event->GetObjectClassCRC(), this);
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (m_animComponent != nullptr)
        playAnim(tpl->m_idleAnim);
    if (tpl->m_rearmOnMarker)
        m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
    if (tpl->m_useAnimatedFinish)
        m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
}

void PlayAnimOnEventReceiveComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const PlayAnimOnEventReceiveComponent_Template* tpl = eventTemplate();
    if (event == nullptr || tpl == nullptr)
        return;
    if (tpl->m_rearmOnMarker && event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()) &&
        static_cast<AnimGameplayEvent*>(event)->m_name == StringID(RearmMarker))
    {
        m_armed = true;
        m_triggerRequested = false;
    }
    if (tpl->m_holdAfterPlay && m_isPlaying)
        return;
    if (tpl->m_pauseActorWhenDone && m_isDoneAndPaused)
        return;
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        m_triggerRequested = true;
        const u32 id = static_cast<EventGeneric*>(event)->getId().getId();
        if (id == k_playAnimOnEventClose || id == k_playAnimOnEventOff)
            m_toggleWantsOpen = false;
        else if (id == k_playAnimOnEventOpen || id == k_playAnimOnEventOn)
            m_toggleWantsOpen = true;
    }
    if (m_animComponent == nullptr || tpl->m_triggerEvents.empty())
        return;
    bool matches = false;
    for (const Event* entry : tpl->m_triggerEvents)
    {
        if (entry != nullptr && event->IsClassCRC(entry->GetObjectClassCRC()))
        {
            matches = true;
            break;
        }
    }
    if (!matches)
        return;
    if (tpl->m_strongHitsOnly && event->IsClassCRC(HitStim::GetClassCRCStatic()) &&
        static_cast<HitStim*>(event)->getHitLevel() != 2)
        return;
    m_triggerRequested = true;
}

void PlayAnimOnEventReceiveComponent::Update(f32)
{
    if (m_animComponent == nullptr || eventTemplate() == nullptr)
        return;
    if (eventTemplate()->m_toggleMode)
        updateToggle();
    else
        updateTrigger();
}

void PlayAnimOnEventReceiveComponent::updateToggle()
{
    // Once a signal came, the request stays: the toggle follows the last
    // wanted state from then on.
    if (!m_triggerRequested)
        return;
    const PlayAnimOnEventReceiveComponent_Template* tpl = eventTemplate();
    if (m_toggleWantsOpen && m_armed)
    {
        playAnim(tpl->m_triggeredAnim);
        m_armed = false;
    }
    else if (!m_toggleWantsOpen && !m_armed)
    {
        playAnim(tpl->m_afterAnim);
        m_armed = true;
    }
}

void PlayAnimOnEventReceiveComponent::updateTrigger()
{
    const PlayAnimOnEventReceiveComponent_Template* tpl = eventTemplate();
    const bool finished = AIUtils::isAnimFinished(m_animComponent, m_animatedComponent);
    if (m_triggerRequested && m_armed)
    {
        if (tpl->m_rearmOnMarker)
            m_armed = false;
        playAnim(tpl->m_triggeredAnim);
        if (tpl->m_restartOnTrigger || (!m_animComponent->getIsLooped() && finished))
            m_animComponent->resetCurTime(false);
        m_isPlaying = true;
        m_isInPlayedState = true;
        m_triggerRequested = false;
        return;
    }
    if (!m_isPlaying || m_animComponent->getIsLooped() || !finished)
        return;
    if (tpl->m_finishedEvent != nullptr && m_linkComponent != nullptr && EventDelayHandler::s_instance != nullptr)
        EventDelayHandler::s_instance->sendEventToChildren(m_linkComponent, tpl->m_finishedEvent, true, false);
    if (tpl->m_pauseActorWhenDone)
    {
        // The actor stops once its effects are over.
        if (m_fxController != nullptr && m_fxController->keepAlive())
            return;
        m_actor->setIsRunning(false);
        m_isDoneAndPaused = true;
        return;
    }
    if (tpl->m_afterAnim.isValid())
        playAnim(tpl->m_afterAnim);
    else if (!tpl->m_holdAfterPlay)
        playAnim(tpl->m_idleAnim);
    if (!tpl->m_holdAfterPlay)
    {
        m_isPlaying = false;
        m_isInPlayedState = false;
    }
}

void PlayAnimOnEventReceiveComponent::onCheckpointLoaded()
{
    const PlayAnimOnEventReceiveComponent_Template* tpl = eventTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (m_isDoneAndPaused)
        m_actor->setIsRunning(false);
    if (!m_isInPlayedState || !tpl->m_restoreOnCheckpoint || m_animComponent == nullptr)
        return;
    // The played animation shows its last frame.
    playAnim(tpl->m_triggeredAnim);
    m_animComponent->processAnim();
    m_isPlaying = true;
    for (u32 i = 0; i < m_animComponent->getNumAnimsPlaying(); ++i)
    {
        const SubAnim* sub = m_animComponent->getCurSubAnim(i);
        if (sub != nullptr && sub->getTemplate() != nullptr)
            m_animComponent->setCurTime(sub->getTemplate()->m_stopTime - sub->getTemplate()->m_startTime, i);
    }
}
} // namespace ZOR
