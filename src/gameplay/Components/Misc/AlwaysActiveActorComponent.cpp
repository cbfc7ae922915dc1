#include "gameplay/Components/Misc/AlwaysActiveActorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
AlwaysActiveActorComponent_Template::~AlwaysActiveActorComponent_Template()
{
    delete m_activateEvent;
    delete m_deactivateEvent;
}

void AlwaysActiveActorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("untilLeftScreen", m_untilLeftScreen);
    serializer->SerializeObject("activateEvent", m_activateEvent, getEventFactory(), flags);
    serializer->SerializeObject("deactivateEvent", m_deactivateEvent, getEventFactory(), flags);
}

void AlwaysActiveActorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

const AlwaysActiveActorComponent_Template* AlwaysActiveActorComponent::getAlwaysActiveTemplate() const
{
    return getTemplateAs<AlwaysActiveActorComponent_Template>();
}

void AlwaysActiveActorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_active = false;
    m_seenOnScreen = false;
    m_elapsed = 0.0f;
    const AlwaysActiveActorComponent_Template* tpl = getAlwaysActiveTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (tpl->m_activateEvent != nullptr)
        m_actor->registerEvent(tpl->m_activateEvent->GetObjectClassCRC(), this);
    if (tpl->m_deactivateEvent != nullptr)
        m_actor->registerEvent(tpl->m_deactivateEvent->GetObjectClassCRC(), this);
}

void AlwaysActiveActorComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const AlwaysActiveActorComponent_Template* tpl = getAlwaysActiveTemplate();
    if (event == nullptr || tpl == nullptr)
        return;
    if (tpl->m_activateEvent != nullptr && event->IsClassCRC(tpl->m_activateEvent->GetObjectClassCRC()) && !m_active)
    {
        AIUtils::setAlwaysActive(m_actor, true);
        m_active = true;
        m_seenOnScreen = false;
        m_elapsed = 0.0f;
    }
    // One class in both places switches on and off within the same event.
    if (tpl->m_deactivateEvent != nullptr && event->IsClassCRC(tpl->m_deactivateEvent->GetObjectClassCRC()) && m_active)
        switchOff();
}

void AlwaysActiveActorComponent::switchOff()
{
    AIUtils::setAlwaysActive(m_actor, false);
    m_active = false;
}

void AlwaysActiveActorComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    const AlwaysActiveActorComponent_Template* tpl = getAlwaysActiveTemplate();
    if (!m_active || tpl == nullptr || m_actor == nullptr)
        return;
    if (tpl->m_duration >= 0.0f)
    {
        m_elapsed += dt;
        if (m_elapsed >= tpl->m_duration)
        {
            switchOff();
            return;
        }
    }
    if (!tpl->m_untilLeftScreen || View::m_views.empty() || View::m_views[0] == nullptr)
        return;
    if (m_actor->isVisible(View::m_views[0]->getCamera()))
        m_seenOnScreen = true;
    else if (m_seenOnScreen)
        switchOff();
}
} // namespace ZOR
