#pragma once

#include "engine/actors/ActorComponent.h"

// Loads an area before the camera gets there. While one of the detectors
// linked to its actor detects something, it keeps an extra, invisible view
// whose frustum frames its actor's prefetch box, so that the world updates
// and loads what that view sees, and polls for at most MaxReadyWaitTime
// seconds whether that area is physically ready. The view goes when no
// linked detector detects anything any more, and with the component.

namespace ZOR
{
class FrustumDesc;
class View;

class AABBPrefetchComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AABBPrefetchComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 MaxReadyWaitTime = 5.0f;

    AABBPrefetchComponent() = default;
    ~AABBPrefetchComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void onStartDestroy(bool hotReload) override;
    void Update(f32 dt) override;

    // Makes the prefetch view framing the actor's prefetch box and activates
    // it; no view without camera manager 1 or when it cannot be made.
    void start();
    // The frustum that frames the actor's prefetch box.
    void computeFrustum(FrustumDesc& frustum) const;

    View* getPrefetchView() const { return m_prefetchView; }
    bool isFrustumReady() const { return m_frustumReady; }
    f32 getReadyWaitTime() const { return m_readyWaitTime; }

private:
    const class AABBPrefetchComponent_Template* getPrefetchTemplate() const;
    // Grows the actor's 2D box to hold P - S to P + S.
    void growBoundingBox();
    bool isAnyLinkedDetectorFiring() const;
    void deletePrefetchView();

    View* m_prefetchView = nullptr;
    bool m_frustumReady = false;
    f32 m_readyWaitTime = 0.0f;
};

class AABBPrefetchComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AABBPrefetchComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AABBPrefetchComponent)

public:
    // While the scene is active the actor is always active, so that its
    // detectors are watched out of view too.
    bool m_alwaysActiveInScene = true;
};
} // namespace ZOR
