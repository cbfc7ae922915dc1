#pragma once

#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"

// The torch a guard carries. Switched on and off by its carrier and by
// LKF_EventActivateTorchLight (its actor enabled or disabled); tells the
// carrier how far ahead it detects. Its light, cone and far-detection actors
// are described by its fields and not spawned yet.

namespace ZOR
{
class LKF_Torchlight : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Torchlight, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Listens on its actor for the switch and occlusion events.
    void onFinalizeLoad() override;
    void onEvent(Event* event) override;

    // On: the torch's actor is enabled; off: disabled.
    void ActivateTorchLight(bool on);
    // The far detection follows on unless the far light is occluded.
    void ActivateFarDetection(bool on);
    // How far ahead the torch detects: |far-detection offset x| (the far
    // detection actor's half width is added once it is spawned).
    f32 getDistanceDetection() const;

    bool isActivated() const { return m_activated; }
    bool isFarDetectionOn() const { return m_farDetectionOn; }

    bool m_lightOn = false;
    Path m_lightPath;
    Vec3d m_lightOffset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_lightScale = Vec2d(1.0f, 1.0f);
    Angle m_lightAngle;
    Path m_conePath;
    Vec3d m_coneOffset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_coneScale = Vec2d(1.0f, 1.0f);
    Angle m_coneAngle;
    Path m_farDetectionPath;
    Vec3d m_farDetectionOffset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_farDetectionScale = Vec2d(1.0f, 1.0f);
    Angle m_farDetectionAngle;
    bool m_detectionEnabled = true;

private:
    bool m_activated = false;
    bool m_farDetectionOn = false;
};

class LKF_Torchlight_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Torchlight_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Torchlight)
};
} // namespace ZOR
