#include "gameplay/Components/Misc/CustomCameraRangeComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"

namespace ZOR
{
CustomCameraRangeComponent* CustomCameraRangeComponent::s_activeComponent = nullptr;

CustomCameraRangeComponent::~CustomCameraRangeComponent()
{
    // Destroyed while in force (its scene still active): the cameras must not
    // keep its margins, nor the class a pointer to it.
    if (s_activeComponent == this)
        restoreRanges();
}

void CustomCameraRangeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("updateRange", m_updateRange);
    serializer->Serialize("loadingRange", m_loadingRange);
}

void CustomCameraRangeComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    if (s_activeComponent != nullptr)
        return;
    // With several views, the last view's margins are the ones kept.
    for (View* view : View::m_views)
    {
        Camera* camera = view != nullptr ? view->getCamera() : nullptr;
        if (camera == nullptr)
            continue;
        m_savedUpdateRange = camera->getUpdateMargin();
        camera->setUpdateMargin(m_updateRange);
        m_savedLoadingRange = camera->getLoadingMargin();
        camera->setLoadingMargin(m_loadingRange);
    }
    s_activeComponent = this;
}

void CustomCameraRangeComponent::onSceneInactive()
{
    ActorComponent::onSceneInactive();
    if (s_activeComponent == this)
        restoreRanges();
}

void CustomCameraRangeComponent::restoreRanges()
{
    for (View* view : View::m_views)
    {
        Camera* camera = view != nullptr ? view->getCamera() : nullptr;
        if (camera == nullptr)
            continue;
        camera->setUpdateMargin(m_savedUpdateRange);
        camera->setLoadingMargin(m_savedLoadingRange);
    }
    s_activeComponent = nullptr;
}

void CustomCameraRangeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
