#pragma once

#include "core/container/FixedArray.h"
#include "core/container/SafeArray.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "gameplay/Tools/Curve2D.h"

// The movement physics of everything that walks, rolls or slides on
// collision polylines. The actor is a circle; while sticked it lives on one
// edge of one polyline at a distance along it (relDist), rounds convex
// corners on an arc around the shared vertex, stops in concave ones and
// passes to neighbouring edges and connected polylines.
//
// This part holds the component's data, the geometry of a sticked circle
// (position from distance, edge factors, detaching at an edge end), the
// speed transfers between edges and the rotation laws.

namespace ZOR
{
class PolyLine;
class PolyLineEdge;

class StickToPolylinePhysComponent : public PhysComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(StickToPolylinePhysComponent, PhysComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Floor/wall and wall/roof limits of an edge against gravity.
    static constexpr f32 s_physWallAngle = 1.1070623f;
    static constexpr f32 s_physRoofAngle = 2.0343556f;

    enum EdgeOrientationType : u32
    {
        EdgeOrientation_Ground = 1,
        EdgeOrientation_Wall = 2,
        EdgeOrientation_Roof = 4,
    };

    enum Flags : u32
    {
        Flag_RotationEnabled = 0x00002,
        Flag_CollisionEnabled = 0x00008,
        Flag_ForcedRotationDirection = 0x00010,
        Flag_JustLanded = 0x00020,
        Flag_StickDisabled = 0x00040,
        Flag_WindActive = 0x00080,
        Flag_IgnoreWind = 0x00100,
        Flag_WallRunEnabled = 0x00200,
        Flag_WallRunDetach = 0x00400,
        Flag_WallGravity = 0x00800,
        Flag_IgnoreOneWayEdges = 0x01000,
        Flag_ClampSpeed = 0x02000,
        Flag_GroundOnly = 0x04000,
        Flag_StickToWallsFromAir = 0x08000,
        Flag_StickToAnyFromAir = 0x10000,
    };

    struct EdgeMemoryData
    {
        ObjectRef m_polyline;
        u32 m_edgeIndex = 0xFFFFFFFFu;
        f32 m_timer = 0.0f;
    };

    struct TravelledEdge
    {
        ObjectRef m_polyline;
        u32 m_edgeIndex = 0xFFFFFFFFu;
    };

    StickToPolylinePhysComponent() = default;
    ~StickToPolylinePhysComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    void Update(f32 dt) override { UpdateFixedDT(dt); }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onForceMove() override;
    // Marks the frame (frameTimeMarker), settles the base and re-finds the
    // ground as after a forced move.
    void onCheckpointLoaded() override;
    // The actor's radius follows the scale.
    void onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale) override;
    void onEvent(Event* event) override;
    // The force, times the template's addForceMultiplier for type 1.
    void addForceEvent(EventAddForce* event) override;
    // The base's speed, then radius, weight, average speed (as the force),
    // sticked polyline and edge, and ground direction.
    void processQueryPhysics(EventQueryPhysicsData* query) const override;
    // The first contact of the last query whose surface (the contact
    // normal turned a quarter turn) is of an orientation in the mask; null
    // when none.
    virtual const SCollidableContact* getFirstContactThisOrientationType(u32 mask) const;
    void setDisabled(bool disabled) override { setDisabled(disabled, true, true); }
    void setDisabled(bool disabled, bool unstickNow, bool clearMemory);

    // The frame step (nothing for a step of 0).
    void UpdateFixedDT(f32 dt);
    // Sticks to the edge at the position and angle given (which it
    // re-places).
    void stick(PolyLine* polyline, u32 edgeIndex, Vec2d& pos, f32& angle, f32 t);
    // Looks for ground around the actor's position.
    void forceFindStickEdge(f32 extraRadius);
    // Sticks to the given edge where the actor stands.
    void forceStickOnEdge(PolyLine* polyline, u32 edgeIndex);
    // Finds the ground again after the polyline underneath changed shape.
    void recomputeOnChangingPolyline(f32 extraRadius);
    void resetWorldSpeed();
    void resetTorque();
    // The ground and air friction back to the template's coefficients, and
    // the ground friction multiplier that other components change (a pushed
    // object's) back to 1.
    void restoreFrictionFromTemplate();
    void move(f32 dt, Vec2d& pos, f32& angle);
    void moveLoop(f32 time, Vec2d& speed, bool& blocked, const Vec2d& from, Vec2d& pos, f32& angle, f32& travelled);
    void moveSticked(f32 time, Vec2d& speed, Vec2d& pos);
    // Sweeps the circle from 'from' to 'to' and acts on the contacts: stick,
    // obstacle, pass-through.
    void processContacts(const Vec2d& from, Vec2d& to, f32 angle, f32 extraRadius, bool& blocked, Vec2d& speed,
                         f32 time, f32 t);
    void processContactsStaticEnv(const Vec2d& from, Vec2d& to, f32 angle, f32 extraRadius, bool skipQuery,
                                  bool& blocked, Vec2d& speed);
    // For movers among moving polylines: when a contact is with a moving
    // polyline that moved this frame, the motion is replayed in sub-steps
    // (none moving anything by more than 0.1) with the polylines placed at
    // each sub-step's time.
    void processContactsDynamicEnv(const Vec2d& from, Vec2d& to, f32 angle, f32 extraRadius, bool& blocked,
                                   Vec2d& speed, f32 time, f32 t);
    // The sub-step fraction for the mover's own displacement and the moving
    // contacts' edges (1 when nothing moves more than 0.1).
    f32 processContactsDynamicEnv_findTIncrement(const SCollidableContact* const* moving, u32 count,
                                                 f32 moveLength) const;
    void processContactsDynamicEnv_resolveContacts(f32 fraction, const Vec2d& from, Vec2d& to, f32 angle, Vec2d& speed,
                                                   bool& blocked, f32 time, f32 t);
    // Whether a landing on the end of an edge (dist before its start or past
    // its end) at a floor-and-wall corner is taken as a landing on the edge:
    // side 1 for a nearly vertical edge, side 0 when the end is free to
    // stand on. Needs the template's cornerCaseEnabled and no cooldown.
    bool isCornerCase(PolyLine* polyline, u32 edgeIndex, f32 dist, const Vec2d& speed, f32 t, u32& side) const;
    virtual bool isContactValidToStick(const SCollidableContact& contact, f32 t, const Vec2d& pos, f32 angle,
                                       bool forced, const Vec2d& speed, f32 extraRadius);
    virtual bool isContactBlockingObstacle(const SCollidableContact& contact, f32 angle, const Vec2d& moveDir, f32 t);
    void processContactObstacle(const SCollidableContact& contact, f32 t, Vec2d& pos, Vec2d& speed, bool& blocked);
    void processContactsUpdateStickPlatforms();

    // ---- state used by other components
    f32 getRadius() const;
    f32 getWeight() const;
    // Null when not sticked, or when the reference or the index is stale.
    PolyLine* getStickedPolyline() const;
    const PolyLineEdge* getStickedEdge() const;
    Vec2d getStickedPosition() const;
    u32 getStickedEdgeIndex() const { return m_stickedEdgeIndex; }
    const ObjectRef& getStickedPolylineRef() const { return m_stickedPolylineRef; }
    bool isSticked() const { return getStickedEdge() != nullptr; }
    // While set the body keeps the actor's angle instead of aligning it to
    // the edge.
    bool getKeepActorAngle() const { return m_keepActorAngle; }
    void setKeepActorAngle(bool keep) { m_keepActorAngle = keep; }
    // The contacts of the last environment query (the circle's encroachments).
    const PhysContactsContainer& getContacts() const { return m_contacts; }

    bool hasFlag(u32 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    u32 getCollisionFilter() const { return m_collisionFilter; }
    void setCollisionFilter(u32 filter) { m_collisionFilter = filter; }

    // Leaves (null, NoEdge) or changes the sticked edge, with the polylines'
    // sticked-actor lists and the stick events.
    void setStickedEdge(PolyLine* polyline, u32 edgeIndex);

    // The world's gravity at the actor and its direction ((0, 0) under
    // 1e-5).
    void updateCurrentGravity();

    // ---- geometry of a sticked circle
    Vec2d getPosFromRelDist(f32 relDist, f32 t) const;
    // Into edgeFactor and cornerFactor, from relDist.
    void updateEdgeFactors(f32 t);
    // The distance along the sticked edge of a position, and the corner
    // rotation there; false when not sticked.
    bool getRelDistFromPos(const Vec2d& pos, f32 t, f32& relDist, f32& angle) const;
    // relDist from the edge and corner factors.
    f32 getRelDistFromEdgesFactor() const;
    // Where the circle touches both edges of a concave corner.
    bool findIntersectionBetweenEdges(const Vec2d& edgePos, const Vec2d& edgeVector, const Vec2d& edgeDir,
                                      const Vec2d& adjPos, const Vec2d& adjDir, f32 adjLength, Vec2d& out) const;
    // Where an overshoot of dist past an end of the sticked edge lands.
    void travelToEdge(f32 dist, f32 t, PolyLine*& polyline, u32& edgeIndex, f32& relDist) const;
    // Brings relDist back onto the right edge; true asks to unstick.
    bool adjustCurrentRelDist(f32 t, Vec2d& speed);
    // Re-places a sticked circle pushed to pos (onto a following edge when
    // it lies there), or unsticks it. The walk over following edges ends
    // back at the starting edge, at the end of the edges, or after
    // AIUtils::MaxEdgeWalk edges (logged).
    void recalculateRelPos(f32 t, Vec2d& pos);
    void notifyBlocked(const ObjectRef& polylineRef, PolyLine* polyline, u32 edgeIndex, const Vec2d& speed,
                       const Vec2d& contactPoint, const Vec2d& pos);
    // Whether speed along the edge detaches the circle at the edge end it
    // moves to (s: +1 along the edge, -1 against it).
    bool checkIfDetachFromCurrentEdgeWithSpeed(f32 s, f32 t) const;
    // The speed along the edge needed to fly off a convex corner of angle
    // alpha (at least detachAngleMin).
    f32 getDetachSpeed(f32 alpha) const;

    // Leaves the edge: it goes into the edge memory (and, forced or moving
    // against it on a one-way material, among the pass-through edges).
    void unstick(bool forced);

    // ---- forces
    void applyForces(f32 dt);
    void setWindForces();
    void checkUnstickFromForces();
    void applyMaterialPreMove();
    virtual void calculateSpeedFromForces(f32 dt);
    void calculateFrictionCoefficient();
    void clampWithMaxSpeed(Vec2d& speed) const;
    void measureSpeedAverage(f32 dt);
    void measureTorqueAverage(f32 dt);
    f32 calculateCurrentGroundAngle(f32 angle) const;
    // A 15-sample moving average; with resetOnSignChange, a sample of the
    // opposite sign restarts the window from it.
    static void measureValueAverage(f32 sample, bool resetOnSignChange, f32& average, f32* window);
    const Vec2d& getAverageSpeed() const { return m_averageSpeed; }
    const Vec2d& getWindForce() const { return m_windForce; }
    f32 getFrictionForce() const { return m_frictionForce; }
    bool isEdgeInMemory(const ObjectRef& polyline, u32 edgeIndex) const;
    u32 getEdgeMemoryCount() const { return m_edgeMemory.size(); }
    u32 getPassThroughCount() const { return m_passThroughEdges.size(); }

    // ---- speed transfer and rotation
    void transferSpeedToNewEdge(const Vec2d& oldDir, const Vec2d& newDir, bool backwards, Vec2d& speed) const;
    void transferSpeedFromLanding(const Vec2d& groundDir, Vec2d& speed) const;
    void transferSpeedFromBlockingObstacle(const SCollidableContact& contact, Vec2d& speed) const;
    f32 calculateAngularSpeedFromLinearSpeed(bool forced) const;
    void setCurrentGroundAngularSpeedFromRotation(f32 from, f32 to);
    void rotate(f32 dt, f32& angle);

    // Values set by other components (character controllers, ropes, ...).
    f32 m_relDist = 0.0f;
    f32 m_edgeFactor = 0.0f;
    f32 m_cornerFactor = 0.0f;
    f32 m_localAngle = 0.0f;
    f32 m_targetLocalAngle = 0.0f;
    Vec2d m_currentGroundDir = Vec2d(0.0f, 0.0f);
    u32 m_flags = Flag_RotationEnabled | Flag_CollisionEnabled | Flag_WallRunDetach | Flag_WallGravity;
    f32 m_groundFrictionCoef = 5.0f;
    f32 m_airFrictionCoef = 2.0f;
    f32 m_groundFrictionMultiplier = 1.0f;
    f32 m_airFrictionMultiplier = 0.0f;
    Vec2d m_speedMultiplier = Vec2d(1.0f, 1.0f);
    f32 m_transferSpeedMultiplier = 1.0f;
    f32 m_unstickForceMultiplier = 1.0f;
    f32 m_rotationMultiplier = 1.0f;
    f32 m_groundRotationSpeed = 6.2831853f;
    // Negative: pi/4.
    f32 m_maxWallRunAngle = -1.0f;
    Vec2d m_wallRunInputDir = Vec2d(0.0f, 0.0f);
    f32 m_maxLateralSpeed = 0.0f;
    f32 m_maxVerticalSpeed = 0.0f;
    f32 m_maxSpeed = 0.0f;
    u32 m_collisionFilter = 2;
    bool m_applyWindSpeedLimit = true;
    f32 m_windMultiplier = 1.0f;
    f32 m_extraValueA = 1.0f;
    f32 m_extraValueB = 0.0f;
    f32 m_weightMultiplier = 1.0f;
    f32 m_radiusMultiplier = 1.0f;
    f32 m_forcedRotationSign = 1.0f;
    f32 m_normalForce = 0.0f;
    f32 m_frictionForce = 0.0f;
    Vec2d m_totalForce = Vec2d(0.0f, 0.0f);
    Vec2d m_windForce = Vec2d(0.0f, 0.0f);
    Vec2d m_previousWindForce = Vec2d(0.0f, 0.0f);
    Vec2d m_windSpeedMultiplier = Vec2d(1.0f, 1.0f);
    Vec2d m_lastSpeed = Vec2d(0.0f, 0.0f);
    f32 m_cornerCaseCooldown = 0.0f;
    Vec2d m_previousPos = Vec2d(0.0f, 0.0f);
    Vec2d m_measuredSpeed = Vec2d(0.0f, 0.0f);
    f32 m_previousAngle = 0.0f;
    f32 m_previousGroundAngle = 0.0f;
    f32 m_averageAngularSpeed = 0.0f;
    // Minus the measured frame duration at the last checkpoint load; 0
    // after load.
    f32 m_frameTimeMarker = 0.0f;

    // Cooked per instance.
    bool m_forceZeroAngle = false;
    bool m_keepActorAngle = false;
    bool m_startDisabled = false;

    // Swimming values written by a swimming character's controller: the
    // swim factor (0 out of water) and a second swim value.
    f32 m_swimFactor = 0.0f;
    f32 m_swimValue = 0.0f;

private:
    // Moves the actor there and tells its other components. A move this
    // component makes does not come back to it: two stick-to-polyline
    // components on one actor would otherwise hand each other their moves
    // without end.
    void forceMoveActor(const Vec3d& pos, f32 angle);

    bool m_movingActor = false;
    bool m_reportedNestedMove = false;
    ObjectRef m_stickedPolylineRef;
    u32 m_stickedEdgeIndex = 0xFFFFFFFFu;
    PhysContactsContainer m_contacts;
    FixedArray<TravelledEdge, 10> m_travelledEdges;
    SafeArray<EdgeMemoryData> m_edgeMemory;
    SafeArray<EdgeMemoryData> m_passThroughEdges;
    Vec2d m_averageSpeed = Vec2d(0.0f, 0.0f);
    f32 m_lateralWindow[15] = {};
    f32 m_verticalWindow[15] = {};
    f32 m_angularWindow[15] = {};
};

class StickToPolylinePhysComponent_Template : public PhysComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(StickToPolylinePhysComponent_Template, PhysComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(StickToPolylinePhysComponent)

public:
    StickToPolylinePhysComponent_Template();

    f32 m_groundFriction = 2.0f;
    f32 m_airFriction = 1.0f;
    f32 m_detachAngleMin = 0.0f;
    f32 m_detachAngleMax = 0.78f;
    f32 m_detachSpeedAtMin = 3.0f;
    f32 m_detachSpeedAtMax = 1.0f;
    f32 m_unstickPressThreshold = -1.0f;
    f32 m_unstickWindPull = 50.0f;
    f32 m_rotationSpeedMin = 1.0f;
    f32 m_rotationSpeedMax = 10.0f;
    f32 m_rotationRateMin = 2.61f;
    f32 m_rotationRateMax = 4.36f;
    f32 m_airRotationMultiplier = 2.0f;
    f32 m_groundRotationAngleMin = 0.0f;
    f32 m_groundRotationAngleMax = 1.0f;
    f32 m_groundRotationFactorMin = 1.0f;
    f32 m_groundRotationFactorMax = 5.0f;
    f32 m_edgeChangeLossAngleMin = 0.1f;
    f32 m_edgeChangeLossAngleMax = 0.8f;
    f32 m_edgeChangeLossMin = 0.0f;
    f32 m_edgeChangeLossMax = 0.1f;
    f32 m_landingSlopeMin = 0.785398f;
    f32 m_landingSlopeMax = 1.2566f;
    f32 m_landingLossMin = 0.5f;
    f32 m_landingLossMax = 1.0f;
    f32 m_forcedRotationMultiplier = 0.2f;
    f32 m_wallRunMinSpeed = 5.0f;
    bool m_cornerCaseEnabled = false;
    f32 m_cornerCaseDelay = 0.3f;
    bool m_dynamicEnvironment = false;
    bool m_collideWithOwnPolylines = false;
    Curve2D m_spareCurve;
    bool m_spareFlag = false;
    f32 m_radius = 1.0f;
    f32 m_weight = 1.0f;
    f32 m_windMultiplier = 1.0f;
    f32 m_extraValueA = 1.0f;
    f32 m_windLimitStep = 0.0f;
    f32 m_windMaxSpeed = 20.0f;
    f32 m_windCounterBoost = 1.5f;
    f32 m_addForceMultiplier = 1.0f;
    f32 m_extraValueB = 0.0f;
};
} // namespace ZOR
