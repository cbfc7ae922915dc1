#include "engine/actors/components/KeepAliveComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"

namespace ZOR
{
void KeepAliveComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void KeepAliveComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_dying = false;
    m_dieHandled = false;
    if (m_actor == nullptr)
        return;
    m_graphicComponent = m_actor->GetComponent<GraphicComponent>();
    m_actor->registerEvent(EventDie::GetClassCRCStatic(), this);
}

void KeepAliveComponent::onBecomeActive()
{
    const KeepAliveComponent_Template* tpl = getTemplateAs<KeepAliveComponent_Template>();
    if (tpl != nullptr && tpl->m_dieOnBecomeActive)
        sendDie(false);
}

void KeepAliveComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventDie::GetClassCRCStatic()))
        return;
    const EventDie* die = static_cast<const EventDie*>(event);
    m_dying = true;
    m_blockNew = die->getBlockNew();
    const KeepAliveComponent_Template* tpl = getTemplateAs<KeepAliveComponent_Template>();
    if (m_graphicComponent != nullptr && tpl != nullptr && tpl->m_fadeOut && tpl->m_fadeDuration > 0.0f)
    {
        m_fading = true;
        m_fadeTimeLeft = tpl->m_fadeDuration;
        m_fadeStartAlpha = m_graphicComponent->getColorFactorAlpha();
    }
    else
    {
        m_fading = false;
    }
}

void KeepAliveComponent::sendDie(bool blockNew)
{
    if (m_actor == nullptr)
        return;
    EventDie die;
    die.setBlockNew(blockNew);
    m_actor->onEvent(&die);
}

bool KeepAliveComponent::isHeldAlive() const
{
    const Actor::ComponentList& components = m_actor->getComponents();
    for (u32 i = 0; i < components.size(); ++i)
    {
        if (components[i] != nullptr && components[i]->keepAlive())
            return true;
    }
    return false;
}

void KeepAliveComponent::Update(f32 dt)
{
    if (!m_dying || m_actor == nullptr)
        return;

    // The re-sent EventDie reaches every listener of the actor, this component
    // included, before the sequence goes on (the fade restarts from here).
    if (!m_dieHandled)
        sendDie(m_blockNew);

    const bool heldAlive = isHeldAlive();
    if (m_fading)
    {
        if (heldAlive)
        {
            m_dieHandled = true;
            return;
        }
        const KeepAliveComponent_Template* tpl = getTemplateAs<KeepAliveComponent_Template>();
        m_fadeTimeLeft -= dt;
        if (m_fadeTimeLeft <= 0.0f)
            m_fadeTimeLeft = 0.0f;
        // m_fading is only set with a template whose duration is above 0.
        const f32 alpha = m_fadeTimeLeft / tpl->m_fadeDuration * m_fadeStartAlpha;
        if (m_graphicComponent != nullptr)
            m_graphicComponent->setColorFactorAlpha(alpha);
        if (alpha > 0.0f)
        {
            m_dieHandled = true;
            return;
        }
    }
    else if (heldAlive)
    {
        m_dieHandled = true;
        return;
    }

    endOfLife();
}

void KeepAliveComponent::endOfLife()
{
    Actor* actor = m_actor;
    // Both flags first: destruction may release this component.
    m_dying = false;
    m_dieHandled = true;
    // An actor in no scene is left as it is.
    if (actor->getScene() == nullptr)
        return;
    if (m_blockNew)
    {
        World::setPickableAlwaysActive(actor, false);
        actor->setIsRunning(false);
    }
    else
    {
        actor->requestDestruction();
    }
}

void KeepAliveComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("dieOnBecomeActive", m_dieOnBecomeActive);
    serializer->Serialize("fadeOut", m_fadeOut);
    serializer->Serialize("fadeDuration", m_fadeDuration);
}
} // namespace ZOR
