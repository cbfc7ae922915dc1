#include "gameplay/Components/AI/WaypointComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/WaypointsManager.h"

namespace ZOR
{
namespace
{
WaypointsManager* waypointComponentManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_waypointsManager : nullptr;
}
} // namespace

void WaypointComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("waypointId", m_waypointId);
}

void WaypointComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

WaypointComponent::~WaypointComponent()
{
    clear();
}

void WaypointComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    const auto* tpl = getTemplateAs<WaypointComponent_Template>();
    WaypointsManager* manager = waypointComponentManager();
    if (m_registered || m_actor == nullptr || manager == nullptr)
        return;
    manager->addWaypoint(m_actor->getRef(), tpl != nullptr ? tpl->m_waypointId : StringID(StringID::InvalidId),
                         DepthRange(m_actor->getDepth()));
    m_registered = true;
}

void WaypointComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    WaypointsManager* manager = waypointComponentManager();
    if (!m_registered || m_actor == nullptr || manager == nullptr)
        return;
    manager->removeWaypoint(m_actor->getRef());
    m_registered = false;
}

void WaypointComponent::clear()
{
    WaypointsManager* manager = waypointComponentManager();
    if (m_actor == nullptr || !m_actor->hasStatus(Pickable::Status_Active) || !m_registered || manager == nullptr)
        return;
    manager->removeWaypoint(m_actor->getRef());
    m_registered = false;
}
} // namespace ZOR
