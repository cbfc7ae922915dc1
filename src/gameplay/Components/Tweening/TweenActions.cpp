#include "gameplay/Components/Tweening/TweenActions.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Tweening/TweenComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
#define ZOR_TWEEN_ACTION_CREATION(Name)                                                                                \
    TweenInstruction* Name##_Template::createTweenInstruction() const                                                  \
    {                                                                                                                  \
        return Name::CreateNewObjectStatic();                                                                          \
    }                                                                                                                  \
    u32 Name##_Template::getInstructionClassCRC() const                                                                \
    {                                                                                                                  \
        return Name::GetClassCRCStatic();                                                                              \
    }

ZOR_TWEEN_ACTION_CREATION(TweenWait)
ZOR_TWEEN_ACTION_CREATION(TweenEvent)
ZOR_TWEEN_ACTION_CREATION(TweenFX)
ZOR_TWEEN_ACTION_CREATION(TweenInput)
ZOR_TWEEN_ACTION_CREATION(TweenAnim)
ZOR_TWEEN_ACTION_CREATION(TweenFlip)
ZOR_TWEEN_ACTION_CREATION(TweenTeleport)
#undef ZOR_TWEEN_ACTION_CREATION

namespace
{
void serializeTemplateBase(TweenInstruction_Template* tpl, CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TweenInstruction_Template");
    tpl->TweenInstruction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TweenInstruction_Template");
}

bool appliesActions(const TweenInstruction& instruction)
{
    const TweenComponent* component = instruction.getComponent();
    return component != nullptr && component->hasFlag(TweenComponent::Flag_ApplyActions);
}
} // namespace

// ---- templates

void TweenWait_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
}

TweenEvent_Template::~TweenEvent_Template()
{
    delete m_event;
}

void TweenEvent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
    serializer->Serialize("sendToActor", m_sendToActor);
    serializer->Serialize("sendToLinkedChildren", m_sendToLinkedChildren);
    serializer->Serialize("sendToBoundChildren", m_sendToBoundChildren);
    serializer->Serialize("sendToGameManager", m_sendToGameManager);
    serializer->Serialize("broadcast", m_broadcast);
}

void TweenFX_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
    serializer->Serialize("fxName", m_fxName);
    serializer->Serialize("stop", m_stop);
}

void TweenInput_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
    serializer->Serialize("inputId", m_inputId);
    serializer->Serialize("floatValue", m_floatValue);
    serializer->Serialize("uintValue", m_uintValue);
}

void TweenAnim_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
    serializer->Serialize("anim", m_anim);
}

void TweenFlip_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
    serializer->SerializeEnum("flipMode", m_flipMode);
}

void TweenTeleport_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeTemplateBase(this, serializer, flags);
    serializer->Serialize("position", m_position);
    serializer->Serialize("resetAngle", m_resetAngle);
}

void TweenTeleport_Template::execute(f32, TweenCoordinates& k) const
{
    k.m_pos = m_position;
}

void TweenTeleport_Template::executeEnd(TweenCoordinates& k) const
{
    k.m_pos = m_position;
    k.m_frameAngle = 0.0f;
    k.m_endTangent = 0.0f;
    if (m_resetAngle)
        k.m_angle = 0.0f;
}

// ---- event

TweenEvent::~TweenEvent()
{
    delete m_event;
}

void TweenEvent::onActorLoaded()
{
    delete m_event;
    m_event = nullptr;
    const auto* tpl = getTemplateAs<TweenEvent_Template>();
    if (tpl == nullptr || tpl->m_event == nullptr || !tpl->m_event->IsClassCRC(Event::GetClassCRCStatic()))
        return;
    m_event = cloneEvent(tpl->m_event);
}

void TweenEvent::onBecomeActive(const TweenCoordinates&)
{
    const auto* tpl = getTemplateAs<TweenEvent_Template>();
    if (m_event == nullptr || tpl == nullptr)
        return;
    if (m_actor)
        m_event->setSender(m_actor->getRef());
    if (tpl->m_sendToActor && m_actor)
        m_actor->onEvent(m_event);
    if (tpl->m_sendToLinkedChildren && m_component)
        m_component->sendEventToChildren(m_event);
    if (tpl->m_sendToBoundChildren && m_actor)
        AIUtils::sendEventToBoundChildren(m_actor, m_event);
    if (tpl->m_sendToGameManager && GameManager::s_instance != nullptr)
        GameManager::s_instance->onEvent(m_event);
    if (tpl->m_broadcast && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(m_event);
}

// ---- effect

void TweenFX::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TweenInstruction");
    TweenInstruction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TweenInstruction");
    serializer->Serialize("targetPath", m_targetPath);
}

void TweenFX::onActorLoaded()
{
    m_fxController = m_actor ? m_actor->GetComponent<FXControllerComponent>() : nullptr;
}

void TweenFX::onBecomeActive(const TweenCoordinates&)
{
    const auto* tpl = getTemplateAs<TweenFX_Template>();
    if (tpl == nullptr || m_fxController == nullptr || !appliesActions(*this))
        return;
    if (tpl->m_stop)
    {
        m_fxController->stopFXFromName(tpl->m_fxName, false);
        m_playing = false;
        return;
    }
    const FXControl* control = m_fxController->getFXControlFromName(tpl->m_fxName);
    if (m_playing && control != nullptr && control->m_oncePerAnim)
        return;
    const u32 handle = m_fxController->playFX(tpl->m_fxName);
    m_playing = true;
    if (!m_targetPath.isValid())
        return;
    if (const Pickable* target = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, m_targetPath))
        m_fxController->setFXPosFromHandle(handle, target->getPos(), true);
}

void TweenFX::onSetFinished()
{
    if (!m_playing)
        return;
    m_playing = false;
    const auto* tpl = getTemplateAs<TweenFX_Template>();
    if (tpl == nullptr || m_fxController == nullptr)
        return;
    const FXControl* control = m_fxController->getFXControlFromName(tpl->m_fxName);
    if (control != nullptr && control->m_stopOnAnimChange)
        m_fxController->stopFXFromName(tpl->m_fxName, false);
}

// ---- input, animation, flip

void TweenInput::onBecomeActive(const TweenCoordinates&)
{
    const auto* tpl = getTemplateAs<TweenInput_Template>();
    if (tpl == nullptr || m_actor == nullptr || !tpl->m_inputId.isValid())
        return;
    if (tpl->m_floatValue != TweenInput_Template::UnsetFloat)
    {
        EventSetFloatInput event;
        event.setInputId(tpl->m_inputId);
        event.setValue(tpl->m_floatValue);
        m_actor->onEvent(&event);
    }
    if (tpl->m_uintValue != TweenInput_Template::UnsetUint)
    {
        EventSetUintInput event;
        event.setInputId(tpl->m_inputId);
        event.setValue(tpl->m_uintValue);
        m_actor->onEvent(&event);
    }
}

void TweenAnim::onActorLoaded()
{
    m_animComponent = m_actor ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

void TweenAnim::onBecomeActive(const TweenCoordinates&)
{
    const auto* tpl = getTemplateAs<TweenAnim_Template>();
    if (tpl != nullptr && m_animComponent != nullptr && appliesActions(*this))
        m_animComponent->setAnim(tpl->m_anim, 0xFFFFFFFFu, false, 0);
}

void TweenFlip::onBecomeActive(const TweenCoordinates&)
{
    const auto* tpl = getTemplateAs<TweenFlip_Template>();
    if (tpl == nullptr || m_actor == nullptr || !appliesActions(*this))
        return;
    switch (tpl->m_flipMode)
    {
    case TweenFlip_Template::Flip_Unflipped:
        m_actor->setIsFlipped(false);
        break;
    case TweenFlip_Template::Flip_Flipped:
        m_actor->setIsFlipped(true);
        break;
    default:
        m_actor->setIsFlipped(!m_actor->isFlipped());
        break;
    }
}
} // namespace ZOR
