#pragma once

#include "core/math/Vec3d.h"
#include "engine/actors/components/Camera/BaseCameraComponent.h"

// A camera fixed at an offset from its actor; a trigger on the actor makes it
// main (activated) or gives the camera back (deactivated).

namespace ZOR
{
class FixedCameraComponent : public BaseCameraComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FixedCameraComponent, BaseCameraComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;
    void getCameraData(CameraData& data) const override;
    void onCameraEvent(Event* event) override;

    Vec3d m_offset{0.0f, 0.0f, 10.0f};
};

class FixedCameraComponent_Template : public BaseCameraComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FixedCameraComponent_Template, BaseCameraComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FixedCameraComponent)
};
} // namespace ZOR
