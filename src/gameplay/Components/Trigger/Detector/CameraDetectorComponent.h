#pragma once

#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// Lists its own actor while the actor's box (grown by the detection shape)
// is inside the main view's camera frustum. The list is kept as it was while
// paused, without the main camera manager, or when that manager was
// teleported during the frame.

namespace ZOR
{
class CameraDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraDetectorComponent, ShapeDetectorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    void Update(f32 dt) override;
    // The shape detector's loading, then an empty list.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;

    bool m_paused = false;
};

class CameraDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CameraDetectorComponent)

public:
    // Stored and loaded; no effect.
    bool m_extraOption = true;
};
} // namespace ZOR
