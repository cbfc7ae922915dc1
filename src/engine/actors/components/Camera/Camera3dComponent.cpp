#include "engine/actors/components/Camera/Camera3dComponent.h"

#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
void Camera3dComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0x100))
    {
        serializer->Serialize("blendInCoeff", m_blendInCoeff);
        serializer->Serialize("blendOutCoeff", m_blendOutCoeff);
    }
    serializer->endMeetsConditionFlags();
    serializer->SerializeEnum("cameraManagerMask", m_cameraManagerMask);
    serializer->Serialize("blendInCoeff", m_blendInCoeff);
    serializer->Serialize("blendOutCoeff", m_blendOutCoeff);
    serializer->Serialize("deltaFogZ", m_deltaFogZ);
}

void Camera3dComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("boneName", m_boneName);
}

void Camera3dComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_meshComponent = m_actor->GetComponent<Mesh3DComponent>();
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void Camera3dComponent::onResourceReady()
{
    const Camera3dComponent_Template* tpl = getTemplateAs<Camera3dComponent_Template>();
    const Skeleton3D* skeleton = m_meshComponent != nullptr ? m_meshComponent->getSkeleton() : nullptr;
    if (skeleton != nullptr && tpl != nullptr)
        m_boneIndex = skeleton->getBoneIndexByName(tpl->m_boneName);
}

void Camera3dComponent::onFinalizeLoad()
{
    if ((m_cameraManagerMask & 1u) == 0)
        return;
    m_manager = CameraControllerManager::getManagerFromId(1);
    if (m_manager != nullptr)
        m_manager->registerCameraController(this);
}

void Camera3dComponent::onStartDestroy(bool)
{
    if (m_isMain)
        setAsMainCamera(false);
    if (m_manager != nullptr)
        m_manager->unregisterCameraController(this);
}

void Camera3dComponent::setAsMainCamera(bool on)
{
    m_isMain = on;
    if (m_manager == nullptr)
        return;
    if (on)
    {
        m_manager->setMainCameraController(this, m_blendInCoeff);
        m_lastPosition = m_position;
    }
    else
    {
        m_manager->removeMainCameraController(this, m_blendOutCoeff);
    }
}

void Camera3dComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        setAsMainCamera(!m_isMain);
}

void Camera3dComponent::Update(f32)
{
    Matrix44 bone;
    if (m_meshComponent != nullptr && m_meshComponent->getBoneGlobalMatrix(m_boneIndex, bone))
    {
        m_position = Vec3d(bone.m[3][0], bone.m[3][1], bone.m[3][2]);
        m_lookAtDir = Vec3d(bone.m[0][0], bone.m[0][1], bone.m[0][2]);
        m_upDir = Vec3d(bone.m[1][0], bone.m[1][1], bone.m[1][2]);
    }
    if ((m_position - m_lastPosition).sqrnorm() > 100.0f)
        CameraControllerManager::preApplyCameraPos(3, m_position);
    m_lastPosition = m_position;
}

void Camera3dComponent::getCameraData(CameraData& data) const
{
    data.m_position = m_position;
    data.m_lookAtDir = m_lookAtDir;
    data.m_upDir = m_upDir;
    data.m_deltaFogZ = m_deltaFogZ;
}

Pickable* Camera3dComponent::getControllerActor() const
{
    return m_actor;
}
} // namespace ZOR
