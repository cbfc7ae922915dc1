#include "gameplay/Components/Trigger/Detector/DeathDetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
bool isActorDead(Actor* actor, const Actor* asking)
{
    if (actor == nullptr)
        return false;
    EventQueryIsDead query;
    if (asking != nullptr)
        query.setSender(asking->getRef());
    actor->onEvent(&query);
    return query.getIsDead();
}

void DeathDetectorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DetectorComponent");
    DetectorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DetectorComponent");
}

void DeathDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DetectorComponent_Template");
    DetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DetectorComponent_Template");
    serializer->Serialize("allMustBeDead", m_allMustBeDead);
}

void DeathDetectorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    DetectorComponent::onActorLoaded(hotReload);
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

void DeathDetectorComponent::Update(f32)
{
    m_actorsInside.resize(0);
    // Without a link component there is nothing to watch.
    if (m_disabled || m_linkComponent == nullptr)
        return;
    const auto* tpl = getTemplateAs<DeathDetectorComponent_Template>();
    const bool allMustBeDead = tpl != nullptr && tpl->m_allMustBeDead;
    const LinkComponent::ChildList& children = m_linkComponent->getChildren();
    if (allMustBeDead)
    {
        m_deadActors.resize(0);
        m_deadActors.reserve(children.size());
    }
    u32 watched = 0;
    for (u32 i = 0; i < children.size(); ++i)
    {
        const LinkComponent::ChildEntry& entry = children[i];
        if (!entry.hasTag(StringID(DeathTagId)))
            continue;
        Pickable* object = m_linkComponent->getChildObject(entry.m_path);
        if (object == nullptr || !object->IsClassCRC(ActorRef::ActorClassCRC))
            continue;
        Actor* child = static_cast<Actor*>(object);
        ++watched;
        if (!isActorDead(child, m_actor))
            continue;
        (allMustBeDead ? m_deadActors : m_actorsInside).push_back(ActorRef(child->getRef()));
    }
    if (allMustBeDead && watched != 0 && m_deadActors.size() == watched)
        copyActorList(m_actorsInside, m_deadActors);
}
} // namespace ZOR
