#pragma once

#include "engine/actors/ActorComponent.h"

// Adapts 2D interface actors to the shape of the device's screen, measured
// against the 16:9 reference screen:
//     ratio = H / ((W x 9) x 0.0625)
// with W, H the graphics adapter's screen size in pixels (1 on 16:9, 1.3333 on
// 4:3, below 1 on wider screens). The apply-screen-ratio component moves its
// actor vertically by the ratio once at load (2D actors drawn with the screen
// ratio) and every time a parent bind places the actor.

namespace ZOR
{
class ApplyScreenRatioComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ApplyScreenRatioComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The device's screen ratio (single-precision, in the order above). 1
    // without a graphics adapter or with an empty screen size.
    static f32 getScreenRatio();

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Rescales the screen y of the position a parent bind computed.
    void preUpdatePos(Vec3d& position) override;

    // y' = y / applied ratio x current ratio, for a 2D actor that is not 2D
    // without screen ratio; a reload thus applies only the change since then.
    void updateUIPositionForDeviceAspectRatio();

    f32 getAppliedRatio() const { return m_appliedRatio; }

protected:
    f32 m_appliedRatio = 1.0f;
};

class ApplyScreenRatioComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ApplyScreenRatioComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ApplyScreenRatioComponent)
};
} // namespace ZOR
