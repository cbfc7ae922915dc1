#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/Event.h"

namespace ZOR
{
bool containsActor(const ActorList& list, const ActorRef& ref)
{
    for (u32 i = 0; i < list.size(); ++i)
        if (list[i] == ref)
            return true;
    return false;
}

void copyActorList(ActorList& dst, const ActorList& src)
{
    if (&dst == &src)
        return;
    if (!dst.reserve(src.size()))
    {
        dst.resize(0);
        return;
    }
    dst.resize(src.size());
    for (u32 i = 0; i < src.size(); ++i)
        dst[i] = src[i];
}

void DetectorComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
}

void DetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("resetOnCheckpoint", m_resetOnCheckpoint);
}

const DetectorComponent_Template* DetectorComponent::getTemplate() const
{
    return getTemplateAs<DetectorComponent_Template>();
}

bool DetectorComponent::isActorInside(const ActorRef& ref) const
{
    return containsActor(m_actorsInside, ref);
}

bool DetectorComponent::addActorUnique(const ActorRef& ref)
{
    if (containsActor(m_actorsInside, ref))
        return false;
    return m_actorsInside.push_back(ref);
}

void DetectorComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->registerEvent(EventDisableCollision::GetClassCRCStatic(), this);
}

void DetectorComponent::onCheckpointLoaded()
{
    const DetectorComponent_Template* tpl = getTemplate();
    if (tpl == nullptr || tpl->m_resetOnCheckpoint)
        m_actorsInside.resize(0);
}

void DetectorComponent::onBecomeInactive()
{
    m_actorsInside.resize(0);
}

void DetectorComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        m_disabled = static_cast<EventDisableCollision*>(event)->getDisable();
}
} // namespace ZOR
