#include "gameplay/Components/Trigger/Detector/FriezeContactDetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/Event.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/DeathDetectorComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void FriezeContactDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DetectorComponent_Template");
    DetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DetectorComponent_Template");
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("includeDead", m_includeDead);
    serializer->Serialize("detectHanging", m_detectHanging);
}

void FriezeContactDetectorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    DetectorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
    const auto* tpl = getTemplateAs<FriezeContactDetectorComponent_Template>();
    if (tpl != nullptr && tpl->m_detectHanging)
        m_actor->registerEvent(EventHanging::GetClassCRCStatic(), this);
    resolveLinks();
}

void FriezeContactDetectorComponent::onFinalizeLoad()
{
    if (!m_linkResolved)
        resolveLinks();
}

void FriezeContactDetectorComponent::resolveLinks()
{
    // Without a link component there are no linked friezes.
    if (m_linkComponent == nullptr || m_actor == nullptr)
        return;
    const LinkComponent::ChildList& children = m_linkComponent->getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        Pickable* object = m_linkComponent->getChildObject(children[i].m_path);
        if (object == nullptr || !object->IsClassCRC(Frise::GetClassCRCStatic()))
            continue;
        static_cast<Frise*>(object)->addEventListener(ActorRef(m_actor->getRef()));
        m_linkResolved = true;
    }
}

void FriezeContactDetectorComponent::onStartDestroy(bool)
{
    if (m_linkComponent == nullptr || m_actor == nullptr)
        return;
    const LinkComponent::ChildList& children = m_linkComponent->getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        Pickable* object = m_linkComponent->getChildObject(children[i].m_path);
        if (object != nullptr && object->IsClassCRC(Frise::GetClassCRCStatic()))
            static_cast<Frise*>(object)->removeEventListener(ActorRef(m_actor->getRef()));
    }
}

void FriezeContactDetectorComponent::add(const ObjectRef& sender)
{
    const auto* tpl = getTemplateAs<FriezeContactDetectorComponent_Template>();
    Actor* actor = AIUtils::getActor(sender);
    if (actor == nullptr || tpl == nullptr)
        return;
    if (tpl->m_faction != 0xFFFFFFFFu && AIUtils::getFaction(actor) != tpl->m_faction)
        return;
    if (!tpl->m_includeDead && isActorDead(actor, m_actor))
        return;
    addActorUnique(ActorRef(actor->getRef()));
}

void FriezeContactDetectorComponent::remove(const ObjectRef& sender)
{
    for (u32 i = 0; i < m_actorsInside.size(); ++i)
    {
        if (m_actorsInside[i] != sender)
            continue;
        m_actorsInside[i] = m_actorsInside[m_actorsInside.size() - 1];
        m_actorsInside.resize(m_actorsInside.size() - 1);
        return;
    }
}

void FriezeContactDetectorComponent::onEvent(Event* event)
{
    DetectorComponent::onEvent(event);
    if (event == nullptr)
        return;
    const auto* tpl = getTemplateAs<FriezeContactDetectorComponent_Template>();
    bool on = false;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        on = static_cast<EventStickOnPolyline*>(event)->getIsSticked();
    else if (tpl != nullptr && tpl->m_detectHanging && event->IsClassCRC(EventHanging::GetClassCRCStatic()))
        on = static_cast<EventHanging*>(event)->getIsHanging();
    else
        return;
    if (on)
        add(event->getSender());
    else
        remove(event->getSender());
}
} // namespace ZOR
