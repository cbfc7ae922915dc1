#include "engine/actors/components/Camera/FixedCameraComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
void FixedCameraComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseCameraComponent");
    BaseCameraComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseCameraComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
        serializer->Serialize("offset", m_offset);
    serializer->endMeetsConditionFlags();
}

void FixedCameraComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BaseCameraComponent_Template");
    BaseCameraComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BaseCameraComponent_Template");
}

void FixedCameraComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void FixedCameraComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        setAsMainCamera(static_cast<EventTrigger*>(event)->getActivated());
}

void FixedCameraComponent::getCameraData(CameraData& data) const
{
    if (m_actor != nullptr)
        data.m_position = m_actor->getPos() + m_offset;
    data.m_depth = m_offset.z;
}

void FixedCameraComponent::onCameraEvent(Event* event)
{
    if (m_actor != nullptr && event != nullptr)
        m_actor->onEvent(event);
}
} // namespace ZOR
