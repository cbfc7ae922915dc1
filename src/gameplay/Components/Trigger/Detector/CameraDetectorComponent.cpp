#include "gameplay/Components/Trigger/Detector/CameraDetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/View.h"

namespace ZOR
{
void CameraDetectorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent");
    ShapeDetectorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent");
    serializer->Serialize("paused", m_paused);
}

void CameraDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent_Template");
    ShapeDetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent_Template");
    serializer->Serialize("extraOption", m_extraOption);
}

void CameraDetectorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ShapeDetectorComponent::onActorLoaded(hotReload);
    m_actorsInside.resize(0);
}

void CameraDetectorComponent::Update(f32 dt)
{
    ShapeDetectorComponent::Update(dt);
    const CameraControllerManager* manager = CameraControllerManager::getManagerFromId(1);
    if (m_paused || manager == nullptr || manager->isTeleportedThisFrame() || m_actor == nullptr)
        return;
    m_actorsInside.resize(0);
    const View* view = View::m_mainView;
    if (view != nullptr && view->getCamera() != nullptr && m_actor->isVisible(view->getCamera()))
        m_actorsInside.push_back(ActorRef(m_actor->getRef()));
}
} // namespace ZOR
