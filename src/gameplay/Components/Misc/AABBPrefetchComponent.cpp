#include "gameplay/Components/Misc/AABBPrefetchComponent.h"

#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

namespace ZOR
{
namespace
{
// The field of view when nothing better is known (the prefetch targets').
constexpr f32 k_prefetchDefaultFieldOfView = 0.7853982f;
} // namespace

AABBPrefetchComponent::~AABBPrefetchComponent()
{
    deletePrefetchView();
}

void AABBPrefetchComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

const AABBPrefetchComponent_Template* AABBPrefetchComponent::getPrefetchTemplate() const
{
    return getTemplateAs<AABBPrefetchComponent_Template>();
}

void AABBPrefetchComponent::growBoundingBox()
{
    if (m_actor == nullptr)
        return;
    const Vec2d position = m_actor->get2DPos();
    const Vec2d scale = m_actor->getScale();
    m_actor->growAABB(AABB(position - scale, position + scale));
}

void AABBPrefetchComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (hotReload == Pickable::HotReloadType_World)
    {
        deletePrefetchView();
        m_readyWaitTime = 0.0f;
    }
    growBoundingBox();
}

void AABBPrefetchComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    if (m_prefetchView != nullptr)
        m_prefetchView->setActive(true);
    const AABBPrefetchComponent_Template* tpl = getPrefetchTemplate();
    if (tpl != nullptr && tpl->m_alwaysActiveInScene)
        AIUtils::setAlwaysActive(m_actor, true);
}

void AABBPrefetchComponent::onSceneInactive()
{
    ActorComponent::onSceneInactive();
    if (m_prefetchView != nullptr)
        m_prefetchView->setActive(false);
    const AABBPrefetchComponent_Template* tpl = getPrefetchTemplate();
    if (tpl != nullptr && tpl->m_alwaysActiveInScene)
        AIUtils::setAlwaysActive(m_actor, false);
}

void AABBPrefetchComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    deletePrefetchView();
}

bool AABBPrefetchComponent::isAnyLinkedDetectorFiring() const
{
    if (m_actor == nullptr)
        return false;
    AIUtils::LinkIterator links(m_actor->GetComponent<LinkComponent>());
    while (Actor* child = links.getNextActor())
    {
        // A paused actor counts as gone.
        if (!child->hasStatus(Pickable::Status_Active) || !child->isRunning())
            continue;
        const ShapeDetectorComponent* detector = child->GetComponent<ShapeDetectorComponent>();
        if (detector != nullptr && !detector->isDisabled() && detector->getActorsInsideCount() > 0)
            return true;
    }
    return false;
}

void AABBPrefetchComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    growBoundingBox();
    if (!isAnyLinkedDetectorFiring())
    {
        if (m_prefetchView != nullptr)
        {
            deletePrefetchView();
            m_readyWaitTime = 0.0f;
        }
        return;
    }
    if (m_prefetchView == nullptr)
    {
        start();
        if (m_prefetchView == nullptr)
            return;
    }
    if (m_frustumReady || m_readyWaitTime >= MaxReadyWaitTime)
        return;
    WorldManager* worlds = WorldManager::getptr();
    m_frustumReady =
        worlds != nullptr && worlds->isFrustrumPhysicallyReady(m_prefetchView->getTargetFrustum(),
                                                               static_cast<u32>(m_prefetchView->getMaskView()));
    m_readyWaitTime += dt;
}

void AABBPrefetchComponent::start()
{
    m_frustumReady = false;
    if (m_actor == nullptr || CameraControllerManager::getManagerFromId(1) == nullptr)
        return;
    FrustumDesc frustum;
    computeFrustum(frustum);
    m_prefetchView = View::createView(m_actor->getUserFriendly().cStr(), -1, false, 0xFFFFFFFFu, nullptr);
    if (m_prefetchView == nullptr)
        return;
    m_prefetchView->setTargetFrustum(frustum);
    m_prefetchView->setActive(true);
    m_readyWaitTime = 0.0f;
}

void AABBPrefetchComponent::computeFrustum(FrustumDesc& frustum) const
{
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    if (m_actor == nullptr || cameras == nullptr)
        return;
    AABB3d box(m_actor->getPos());
    f32 distance = 0.0f;
    f32 fieldOfView = k_prefetchDefaultFieldOfView;
    AIUtils::findPrefetchDataFromActor(m_actor, box, distance, fieldOfView);
    CameraControllerManager::predictViewFrustum(frustum, box, cameras->getScreenRatio(), fieldOfView, distance);
}

void AABBPrefetchComponent::deletePrefetchView()
{
    if (m_prefetchView == nullptr)
        return;
    // The view list may have been emptied first (views deleted at shut-down).
    if (View::m_views.find(m_prefetchView) < View::m_views.size())
    {
        m_prefetchView->setActive(false);
        View::deleteView(m_prefetchView);
    }
    m_prefetchView = nullptr;
}

void AABBPrefetchComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("alwaysActiveInScene", m_alwaysActiveInScene);
}
} // namespace ZOR
