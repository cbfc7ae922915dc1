#include "gameplay/Components/Misc/FollowCamComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
void FollowCamComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        serializer->Serialize("cameraOffset", m_cameraOffset);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("keepDepth", m_keepDepth);
}

void FollowCamComponent::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("cameraOffset", m_cameraOffset);
}

void FollowCamComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void FollowCamComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    unbind();
}

void FollowCamComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        return;
    const EventTrigger* trigger = static_cast<const EventTrigger*>(event);
    if (trigger->getActivated())
        bind(trigger->getFromRetriggerOnCheckpoint());
    else
        unbind();
}

void FollowCamComponent::bind(bool fromCheckpointRetrigger)
{
    if (m_bound || m_actor == nullptr)
        return;
    CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(CameraManagerId);
    if (cameras == nullptr)
        return;
    cameras->bindObject(m_actor, false, m_keepDepth);
    if (CameraControllerManager::BindedObject* record = cameras->getBindObject(m_actor))
    {
        if (fromCheckpointRetrigger)
            record->m_offset = m_cameraOffset;
        else
            m_cameraOffset = record->m_offset;
    }
    m_bound = true;
}

void FollowCamComponent::unbind()
{
    if (!m_bound)
        return;
    if (CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(CameraManagerId))
        cameras->unbindObject(m_actor);
    m_bound = false;
}

void FollowCamComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
