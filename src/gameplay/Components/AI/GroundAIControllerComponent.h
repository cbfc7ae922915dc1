#pragma once

#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "gameplay/Components/AI/BaseAIControllerComponent.h"

// The movement controller of AI-driven walkers. AI code does not move the
// actor: each frame it writes a move direction and request flags here, or
// calls a jump or swim operation; the controller's own update turns them into
// forces and speeds on the actor's stick-to-polyline physics: walking with a
// slope-dependent efficiency, steering and braking in the air, a jump impulse
// with a held-jump phase, swimming with buoyancy, drag and body rotation, a
// scripted jump along a cubic Bezier curve and a ballistic jump whose launch
// angle is solved for a target. It also slows the actor down behind another
// walker going the same way (avoidance).
//
// m_moveDir, m_jumpRequested and m_requestedNavMode live for one update:
// whatever AI code wrote since the previous update is consumed and cleared by
// it, so the order of the actor's components decides whether a wish acts in
// the same frame or the next. While a sequence holds the actor the update
// does nothing: wishes are neither applied nor cleared.
//
// Without a stick-to-polyline physics component or a phantom component the
// controller stays inert.

namespace ZOR
{
class PhantomComponent;
class StickToPolylinePhysComponent;
class GroundAIControllerComponent_Template;

class GroundAIControllerComponent : public BaseAIControllerComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GroundAIControllerComponent, BaseAIControllerComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum NavMode : u32
    {
        NavMode_None = 0, // no request pending
        NavMode_Ground = 1,
        NavMode_Swim = 2,
        NavMode_ControlledJump = 3,
        NavMode_ControlledPhysicJump = 4,
    };

    // Flags of the stick component the controller drives.
    static constexpr u32 StickFlag_AutoRotate = 1u << 1;
    static constexpr u32 StickFlag_Free = 1u << 6;
    static constexpr u32 StickFlag_SurfaceWalk = 1u << 9;
    static constexpr u32 StickFlag_Kept = (1u << 10) | (1u << 11);

    GroundAIControllerComponent() = default;
    ~GroundAIControllerComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    // The base's load, then the phantom component, the sprint query and the
    // controlled-jump values of the template.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // The base's events; EventQueryIsSprinting is answered with m_sprinting.
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    // ---- new virtual operations, in slot order
    virtual void setupParachute(f32, f32, f32, f32, f32, f32, ActorRef, f32) {}
    virtual void parachute(const Vec3d&) {}
    virtual void resetParachute() {}
    virtual bool getParachuteIsFinish() { return true; }
    // Ramps the move and sprint timers up while moving, down otherwise, and
    // sets the force multiplier from the move timer.
    virtual void updateMoveTargetMultiplier(f32 dt, bool moving);
    // The walk max speed, slowed while avoiding, raised while sprinting.
    virtual f32 getWalkMaxSpeed() const;
    virtual void updateMoveParachute(f32) {}

    // ---- operations for AI code
    // Starts the controlled (curve) jump to the target, or, while one runs,
    // moves its end point.
    void jumpToTarget(const Vec3d& target);
    // Launches a ballistic jump that reaches the target: false while one
    // runs or when no launch angle reaches it.
    bool jumpToTargetUsingPhysic(const Vec3d& target);
    // The launch angle (radians, from the x axis) of the ballistic jump to
    // the target: false, angle untouched, when the target is out of reach,
    // straight above or below the actor, or without physics.
    bool getShortestJumpAngleToTarget(const Vec3d& target, f32& angle) const;
    // Back to walking from a controlled or ballistic jump.
    void resetJumpToTarget();
    // Swimming in that water (an invalid reference: back to walking).
    void setSwimingPolylineData(ObjectRef water, u32 surfaceEdge, f32 surfaceT, bool floatAtSurface);

    // ---- the parts of the update
    void setAvoidance(bool on);
    void checkAvoidance();
    f32 calculateEfficiency() const;
    void performJump();
    void setNavMode();
    void updateMoveGround(f32 dt);
    void updateMoveAir(f32 dt);
    void updateMoveSwim(f32 dt);
    void updateControlledJump(f32 dt);
    void updateControlledPhysicJump(f32 dt);
    void swimUpdateRotation(f32 dt);
    void resetSwimTargetRotation();

    StickToPolylinePhysComponent* getStickComponent() const { return m_stickComponent; }
    PhantomComponent* getPhantomComponent() const { return m_phantomComponent; }
    u32 getNavMode() const { return m_navMode; }
    bool isAvoiding() const { return m_avoiding; }
    bool isSprinting() const { return m_sprinting; }

    // ---- wishes written by AI code
    // For one update.
    bool m_jumpRequested = false;
    u32 m_requestedNavMode = NavMode_None;
    // Until changed.
    bool m_keepPhysicsDisabled = false;
    bool m_surfaceWalk = false; // any surface, no slope penalty
    bool m_sprinting = false;

    // ---- state (read by AI code and tests)
    u32 m_navMode = NavMode_Ground;
    f32 m_moveTimer = 0.0f;
    f32 m_moveMultiplier = 0.0f;
    f32 m_sprintTimer = 0.0f;
    bool m_avoiding = false;
    f32 m_avoidanceTimer = 0.0f;
    f32 m_avoidanceSpeedFactor = 1.0f;

    // Swimming.
    ObjectRef m_swimPolyline = ObjectRef::InvalidRef;
    u32 m_swimSurfaceEdge = 0xFFFFFFFFu;
    f32 m_swimSurfaceT = 0.0f;
    bool m_swimFloat = false;
    f32 m_waterDrag = 0.0f;
    Vec2d m_swimSpeed = Vec2d(0.0f, 0.0f);
    f32 m_swimTargetAngle = 0.0f;
    f32 m_swimAngularSpeed = 0.0f;

    // Controlled jump.
    Vec3d m_jumpStart = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_jumpTarget = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_jumpLastPos = Vec2d(0.0f, 0.0f);
    f32 m_jumpTime = 0.0f;
    f32 m_jumpTimeTotal = 0.0f;
    f32 m_jumpHeightStart = 5.0f;
    f32 m_jumpHeightEnd = 5.0f;
    f32 m_jumpControl1Ratio = 0.3f;
    f32 m_jumpControl2Ratio = 0.85f;
    f32 m_jumpDuration = 1.0f;

    // Ballistic jump.
    Vec2d m_physicJumpDir = Vec2d(0.0f, 0.0f);
    bool m_physicJumpAirborne = false;

private:
    const GroundAIControllerComponent_Template* getGroundTemplate() const;
    // The engine's logic step (0 without the engine singletons).
    static f32 getLogicStep();
    // The buoyancy of the water surface edge (zero without one).
    Vec2d getSwimFloatForce(const Vec2d& surfaceStart, const Vec2d& surfaceVector) const;

    StickToPolylinePhysComponent* m_stickComponent = nullptr;
    PhantomComponent* m_phantomComponent = nullptr;
};

class GroundAIControllerComponent_Template : public BaseAIControllerComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GroundAIControllerComponent_Template, BaseAIControllerComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GroundAIControllerComponent)

public:
    f32 m_walkForce = 500.0f;
    f32 m_walkMaxSpeed = 5.43f; // speed at which walking efficiency reaches 0
    Angle m_efficiencyMinSlope = Angle(0.7853982f);
    Angle m_efficiencyMaxSlope = Angle(1.1693705f);
    f32 m_efficiencyAtMinSlope = 1.0f;
    f32 m_efficiencyAtMaxSlope = 0.0f;
    f32 m_moveMultiplierStart = 0.0f;
    f32 m_moveMultiplierEnd = 1.0f;
    f32 m_moveMultiplierRampTime = 0.5f;
    f32 m_airForce = 500.0f;
    f32 m_airMaxSpeed = 5.0f; // horizontal speed at which steering fades out
    f32 m_airBrake = 2.0f;
    f32 m_jumpHoldMinSpeed = 4.0f;
    f32 m_jumpHoldMaxSpeed = 10.0f;
    f32 m_jumpHoldCancelMin = 0.0f;
    f32 m_jumpHoldCancelMax = 0.92f;
    f32 m_swimDragMinSpeed = 4.0f;
    f32 m_swimDragMaxSpeed = 10.0f;
    f32 m_swimDragMaxMultiplier = 10.0f;
    f32 m_unused20 = 2.0f;
    f32 m_swimAcceleration = 8.0f;
    f32 m_swimMaxSpeed = 3.0f;
    f32 m_swimRotationStiffness = 50.0f;
    f32 m_swimRotationDamping = 10.0f;
    bool m_swimNoRotation = false;
    f32 m_unused26 = 0.0f;
    f32 m_unused27 = 0.0f;
    f32 m_jumpForce = 630.0f;
    f32 m_jumpHeightStart = 5.0f;
    f32 m_jumpHeightEnd = 5.0f;
    f32 m_jumpControl1Ratio = 0.3f;
    f32 m_jumpControl2Ratio = 0.85f;
    f32 m_unused33 = 20.0f;
    f32 m_jumpDuration = 1.0f;
    f32 m_avoidanceDistance = 0.8f;
    f32 m_avoidanceSpeedMin = 0.8f;
    f32 m_avoidanceSpeedMax = 0.9f;
    f32 m_unused38 = 1.0f;
    f32 m_sprintSpeedMultiplier = 2.0f;
    f32 m_sprintRampTime = 1.2f;
    // Not serialized, not read.
    f32 m_unusedLocal = 0.1f;
};
} // namespace ZOR
