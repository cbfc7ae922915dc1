#pragma once

#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"

// The torch a guard carries. It spawns three attached actors and binds them
// to itself once the light exists: a light, a light cone and a far-detection
// actor whose shape reaches ahead of the torch. Its carrier and
// LKF_EventActivateTorchLight switch it on and off; an occluded far light
// (LKF_EventOccludeFarTorchLight) shortens the detection to the near range by
// disabling the far-detection actor and the actor's generic detector. The
// carrier reads how far ahead it detects.

namespace ZOR
{
class Actor;
class GenericDetectorComponent;
class LinkComponent;
class PhantomComponent;

class LKF_Torchlight : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Torchlight, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Listens on its actor and to broadcasts for the switch and occlusion
    // events, takes its sibling components, and spawns the attached actors.
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    // Binds the attached actors once the light has spawned.
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    // On: the torch's actor is enabled; when lightOn, the light and the cone
    // are enabled and the far detection follows farDetectionOn; otherwise
    // the three attached actors are disabled. Off: all four are disabled.
    void ActivateTorchLight(bool on);
    // Nothing when unchanged. Off: the far-detection actor and the generic
    // detector are disabled (the detector emptied). On: the far-detection
    // actor, when disabled, is enabled again with the detector.
    void ActivateFarDetection(bool on, bool flag = false);
    // How far ahead the torch detects: half the far-detection actor's width
    // (0 without it) plus |far-detection offset x|.
    f32 getDistanceDetection() const;
    // Binds the attached actors to the torch (see the .cpp).
    void bindElementsLight();

    bool isActivated() const { return m_activated; }
    bool isFarDetectionOn() const { return m_farDetectionOn; }
    bool needsBind() const { return m_needsBind; }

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

    // The attached actors (spawned, or set by tools and tests).
    ActorRef m_light;
    ActorRef m_cone;
    ActorRef m_farDetection;

private:
    void generateSpawner();
    void bindElement(Actor* element, const Vec2d& scale, const Vec3d& offset, f32 angle);
    void disableDetector();

    ActorSpawner m_lightSpawner;
    ActorSpawner m_coneSpawner;
    ActorSpawner m_farDetectionSpawner;
    LinkComponent* m_links = nullptr;
    PhantomComponent* m_phantom = nullptr;
    GenericDetectorComponent* m_detector = nullptr;
    bool m_activated = false;
    bool m_farDetectionOn = false;
    bool m_needsBind = false;
    bool m_broadcastsListened = false;
};

class LKF_Torchlight_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Torchlight_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Torchlight)
};
} // namespace ZOR
