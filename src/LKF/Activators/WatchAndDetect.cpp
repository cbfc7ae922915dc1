#include "LKF/Activators/WatchAndDetect.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
LKF_WatchAndDetect::LKF_WatchAndDetect()
    : m_detectStartSender(new EventSender()), m_warningStartSender(new EventSender()),
      m_actionStartSender(new EventSender()), m_actionEndSender(new EventSender()),
      m_warningCancelSender(new EventSender())
{
}

LKF_WatchAndDetect::~LKF_WatchAndDetect()
{
    for (Event* event : {m_actionStartEvent, m_actionEndEvent, m_offStartEvent, m_offEndEvent})
        delete event;
    for (EventSender* sender :
         {m_detectStartSender, m_warningStartSender, m_actionStartSender, m_actionEndSender, m_warningCancelSender})
        delete sender;
}

void LKF_WatchAndDetect::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("offDuration", m_offDuration);
    serializer->Serialize("detectDuration", m_detectDuration);
    serializer->Serialize("warningDuration", m_warningDuration);
    serializer->Serialize("actionDuration", m_actionDuration);
    serializer->Serialize("startEnabled", m_startEnabled);
    AnimLightComponent* anim = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    const char* names[] = {"AnimOff", "AnimDetect", "AnimAction", "AnimWarning"};
    StringID* ids[] = {&m_animOff, &m_animDetect, &m_animAction, &m_animWarning};
    for (u32 i = 0; i < 4; ++i)
    {
        if (anim != nullptr)
            anim->SerializeAnim(serializer, names[i], *ids[i], flags);
        else
            serializer->Serialize(names[i], *ids[i]);
    }
    serializer->SerializeObject("actionStartEvent", m_actionStartEvent, getEventFactory(), flags);
    serializer->SerializeObject("actionEndEvent", m_actionEndEvent, getEventFactory(), flags);
    serializer->SerializeObject("offStartEvent", m_offStartEvent, getEventFactory(), flags);
    serializer->SerializeObject("offEndEvent", m_offEndEvent, getEventFactory(), flags);
    const char* senderNames[] = {"detectStartSender", "warningStartSender", "actionStartSender", "actionEndSender",
                                 "warningCancelSender"};
    EventSender* senders[] = {m_detectStartSender, m_warningStartSender, m_actionStartSender, m_actionEndSender,
                              m_warningCancelSender};
    for (u32 i = 0; i < 5; ++i)
    {
        if (serializer->OpenGroup(senderNames[i]))
        {
            senders[i]->Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
}

void LKF_WatchAndDetect_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("path", m_unusedPath);
}

void LKF_WatchAndDetect::onFinalizeLoad()
{
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventActivate::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventEnable::GetClassCRCStatic(), this);
    }
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    for (EventSender* sender :
         {m_detectStartSender, m_warningStartSender, m_actionStartSender, m_actionEndSender, m_warningCancelSender})
        sender->init(m_actor, false);
    startOff();
    m_enabled = m_startEnabled;
}

void LKF_WatchAndDetect::onCheckpointLoaded()
{
    startOff();
    m_enabled = m_startEnabled;
}

void LKF_WatchAndDetect::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
    {
        m_enabled = true;
        if (m_state == Off)
            m_timer = m_offDuration + 1.0f;
    }
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        m_detected = static_cast<const EventTrigger*>(event)->getActivated();
    else if (event->IsClassCRC(LKF_EventEnable::GetClassCRCStatic()))
    {
        m_enabled = static_cast<const LKF_EventEnable*>(event)->getEnable();
        if (m_state == Off)
            m_timer = m_offDuration + 1.0f;
    }
}

void LKF_WatchAndDetect::Update(f32 dt)
{
    if (!m_enabled)
        return;
    m_timer += dt;
    switch (m_state)
    {
    case Off:
        updateOff();
        break;
    case Detect:
        updateDetect();
        break;
    case Warning:
        updateWarning(dt);
        break;
    case Action:
        updateAction();
        break;
    }
}

bool LKF_WatchAndDetect::inTransition() const
{
    return m_animComponent != nullptr && m_animComponent->isInTransition();
}

void LKF_WatchAndDetect::playAnim(const StringID& anim)
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void LKF_WatchAndDetect::sendToChildren(Event* event)
{
    if (event == nullptr || m_linkComponent == nullptr || m_actor == nullptr)
        return;
    event->setSender(m_actor->getRef());
    m_linkComponent->sendEventToChildren(event, false);
}

void LKF_WatchAndDetect::startOff()
{
    m_timer = 0.0f;
    m_state = Off;
    playAnim(m_animOff);
    sendToChildren(m_offStartEvent);
}

void LKF_WatchAndDetect::stopOff()
{
    sendToChildren(m_offEndEvent);
}

void LKF_WatchAndDetect::startDetect()
{
    if (m_state != Action)
        m_detectStartSender->sendEvent(nullptr, false);
    m_timer = 0.0f;
    m_state = Detect;
    playAnim(m_animDetect);
    m_warningTimer = 0.0f;
}

void LKF_WatchAndDetect::startWarning()
{
    m_timer = 0.0f;
    m_state = Warning;
    playAnim(m_animWarning);
    LKF_EventPlaySignFeedback sign;
    if (m_actor != nullptr)
        sign.setSender(m_actor->getRef());
    sign.setDuration(0.6f);
    sign.setSignIndex(3);
    sign.setOffset(Vec2d(0.0f, 0.0f));
    sign.setAnim(StringID(m_actor != nullptr && m_actor->isFlipped() ? FlippedSignId : SignId));
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&sign);
    m_warningStartSender->sendEvent(nullptr, false);
}

void LKF_WatchAndDetect::startAction()
{
    m_timer = 0.0f;
    m_state = Action;
    playAnim(m_animAction);
    m_actionStartSender->sendEvent(nullptr, false);
    sendToChildren(m_actionStartEvent);
}

void LKF_WatchAndDetect::stopAction()
{
    if (m_linkComponent == nullptr || m_actionEndEvent == nullptr)
        return;
    sendToChildren(m_actionEndEvent);
    m_actionEndSender->sendEvent(nullptr, false);
}

void LKF_WatchAndDetect::updateOff()
{
    if (m_timer >= m_offDuration)
    {
        startDetect();
        stopOff();
    }
}

void LKF_WatchAndDetect::updateDetect()
{
    if (m_detectDuration == 0.0f)
        startAction();
    else if (m_timer >= m_detectDuration && m_offDuration > 0.0f)
        startOff();
    if (m_detected && !inTransition())
        startWarning();
}

void LKF_WatchAndDetect::updateWarning(f32 dt)
{
    if (!inTransition())
        m_warningTimer += dt;
    if (m_detected)
    {
        if (m_warningTimer > m_warningDuration)
            startAction();
    }
    else
    {
        startDetect();
        m_warningCancelSender->sendEvent(nullptr, false);
    }
}

void LKF_WatchAndDetect::updateAction()
{
    if (m_timer >= m_actionDuration)
    {
        stopAction();
        startDetect();
    }
}
} // namespace ZOR
