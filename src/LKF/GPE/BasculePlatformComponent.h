#pragma once

#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PolyLine.h"

#include <list>
#include <memory>
#include <vector>

// A see-saw: the platform turns about a pivot under the weight of the
// characters, the dog and the draggables on the friezes linked to it, with a
// damped spring toward a weight-dependent target angle between two limits.
// The linked friezes forward it the stick and hang events of their users; it
// carries them with its rotation and keeps a detection phantom on each of
// their collision polylines. The tilt rotates the actor or drives an
// animation input, and feeds a sound input and four effects.

namespace ZOR
{
class AnimatedComponent;
class EventHanging;
class EventStickOnPolyline;
class FXControllerComponent;
class Frise;
class LinkComponent;
class Matrix44;
class PhysPhantom;
class Pickable;
class SoundComponent;
class LKF_BasculePlatformComponent_Template;

class LKF_BasculePlatformComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BasculePlatformComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The sound input that receives |angular speed|.
    static constexpr u32 AngularSpeedInput = 0xEE816791u;

    struct User
    {
        f32 weight = 0.0f;
        ObjectRef actor;
    };
    struct PhantomInfo
    {
        PhysPhantom* phantom = nullptr;
        PhysShapePolyline shape;
        PolyLine polylineCopy;
        ObjectRef frieze;
        u32 polylineIndex = 0;
        bool seen = false;
        bool inWorld = false;
    };

    LKF_BasculePlatformComponent();
    ~LKF_BasculePlatformComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onDepthChanged(f32 oldDepth, f32 newDepth) override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    void applyAngle(f32 angle);
    void getPivot(Vec2d& position, f32& angle) const;
    void applyWeightFromPoint(const Vec2d& point, f32 weight);
    void applyLand(ObjectRef who, const Vec2d& point, const Vec2d& speed, f32 weight, bool isHit);
    void processStickEvent(EventStickOnPolyline* event);
    void processHangEvent(EventHanging* event);
    void updateLinkees();
    void updatePhantoms();
    void updateFX();
    void bindChildrenFrieze(bool bind);
    void bindChildFrieze(Frise* frieze, bool bind);
    void computeControllerMatrixFromControllerActor(Matrix44& out, Actor* actor) const;
    static void applyMatrixToPickable(const Matrix44& m, Pickable* pickable);
    void updateCurrentPhantom(const PolyLine* polyline, PhantomInfo& info);
    void registerNewPhantom(const Frise* frieze, const PolyLine* polyline, u32 index);

    const LKF_BasculePlatformComponent_Template* getBasculeTemplate() const;

    // Level data.
    Angle m_minAngle = Angle(-0.1f);
    Angle m_maxAngle = Angle(0.1f);
    bool m_returnToRest = true;

    // Run-time state (read by tests and tools).
    std::vector<User> m_users;
    std::list<std::unique_ptr<PhantomInfo>> m_phantomInfos;
    f32 m_angularAccel = 0.0f;
    f32 m_torque = 0.0f;
    f32 m_angularSpeed = 0.0f;
    f32 m_angle = 0.0f;
    u32 m_upFxHandle = 0xFFFFFFFFu;
    u32 m_downFxHandle = 0xFFFFFFFFu;
    bool m_fxMoving = false;

private:
    Vec2d gravityAt(const Vec2d& point) const;
    void removeUser(const ObjectRef& actor);

    AnimatedComponent* m_animated = nullptr;
    LinkComponent* m_links = nullptr;
    FXControllerComponent* m_fx = nullptr;
    SoundComponent* m_sound = nullptr;
};

class LKF_BasculePlatformComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BasculePlatformComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_BasculePlatformComponent)

public:
    StringID m_pivotBone;
    StringID m_animInput;
    Angle m_animInputRange = Angle(1.0471976f);
    f32 m_stiffness = 5.0f;
    f32 m_damping = 2.5f;
    f32 m_torqueToAngle = 0.05f;
    f32 m_weightFactor = 1.0f;
    f32 m_landingFactor = 0.005f;
    f32 m_hitLandingFactor = 100.0f;
    StringID m_startFx;
    StringID m_upLoopFx;
    StringID m_downLoopFx;
    StringID m_stopFx;
    Angle m_fxTolerance;
};
} // namespace ZOR
