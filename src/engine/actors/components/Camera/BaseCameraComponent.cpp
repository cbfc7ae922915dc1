#include "engine/actors/components/Camera/BaseCameraComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"

namespace ZOR
{
void BaseCameraComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("skipRegistration", m_skipRegistration);
}

void BaseCameraComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("mainOnSceneActive", m_mainOnSceneActive);
    serializer->Serialize("blendCoeff", m_blendCoeff);
}

void BaseCameraComponent::onFinalizeLoad()
{
    if (m_skipRegistration)
    {
        m_manager = nullptr;
        return;
    }
    m_manager = CameraControllerManager::getManagerFromId(1);
    if (m_manager != nullptr)
        m_manager->registerCameraController(this);
}

void BaseCameraComponent::onStartDestroy(bool)
{
    if (m_manager != nullptr)
        m_manager->unregisterCameraController(this);
}

void BaseCameraComponent::onSceneActive()
{
    const BaseCameraComponent_Template* tpl = getTemplateAs<BaseCameraComponent_Template>();
    if (m_manager != nullptr && tpl != nullptr && tpl->m_mainOnSceneActive)
        m_manager->setMainCameraController(this, 1.0f);
}

void BaseCameraComponent::onSceneInactive()
{
    if (m_manager != nullptr)
        m_manager->removeMainCameraController(this, 1.0f);
}

Pickable* BaseCameraComponent::getControllerActor() const
{
    return m_actor;
}

void BaseCameraComponent::setAsMainCamera(bool on)
{
    if (m_manager == nullptr)
        return;
    const BaseCameraComponent_Template* tpl = getTemplateAs<BaseCameraComponent_Template>();
    const f32 coeff = tpl != nullptr ? tpl->m_blendCoeff : 0.03f;
    if (on)
        m_manager->setMainCameraController(this, coeff);
    else
        m_manager->removeMainCameraController(this, coeff);
}
} // namespace ZOR
