#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"
#include "engine/physics/PhysConstraint.h"
#include "engine/physics/PhysShapes.h"

// The engine's soft body: point bodies of the physics world linked by
// distance constraints, with a collision polyline laid through the bodies so
// that characters stand on it, walk along it and hang from it. The world
// integrates the bodies and solves the constraints in its own step; the soft
// platform builds and owns them, keeps the polyline on the bodies and turns
// the gameplay events its owner actor receives (landing, hanging, hits,
// swing impulses, bounces, collision switches) into forces on the bodies.
//
// Not a component: an owner creates it, calls setOwner, init (from data or
// from another platform), registerPhysics while active, update once per
// frame, startDestroy before deleting it.
//
// Edge indices reported on the polyline are used as body indices (in both
// point orders); every index that comes from an event or from a record kept
// across a cut is checked against the body count before use.

namespace ZOR
{
class Actor;
class Event;
class EventBouncedOnPolyline;
class EventDisableCollision;
class EventHangUpdate;
class EventHanging;
class EventRopeSwingImpulse;
class EventStickOnPolyline;
class EventStickOnPolylineChangeEdge;
class HitStim;
class PhysBody;
class PhysPhantom;
class PolyLine;

class SoftPlatform : public IEventListener, public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SoftPlatform, IRTTIObject, 0x0CAF4473u)

public:
    static constexpr u32 NoIndex = 0xFFFFFFFFu;
    // At most this many actors are told to detach at once.
    static constexpr u32 MaxDetached = 32;

    struct BodyData
    {
        // The constraint leading from this body to the next one.
        u32 m_constraintIndex = NoIndex;
        PhysBody* m_body = nullptr;
    };

    struct ConstraintData
    {
        u32 m_bodyA = NoIndex;
        u32 m_bodyB = NoIndex;
        // Null when one of the indices was out of range.
        PhysConstraint* m_constraint = nullptr;
    };

    struct User
    {
        ObjectRef m_actor;
        u32 m_edgeIndex = NoIndex;
        f32 m_weight = 0.0f;
    };

    struct Hanging
    {
        ObjectRef m_actor;
        u32 m_edgeIndex = NoIndex;
        f32 m_weight = 0.0f;
        // 0 at the edge's first point, 1 at its second.
        f32 m_edgeRatio = 0.0f;
    };

    struct BodyInitData
    {
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        bool m_isStatic = false;
        f32 m_gravityMultiplier = 1.0f;
        f32 m_windMultiplier = 1.0f;
    };

    // The rest length is the distance between the bodies when the constraint
    // is made.
    struct ConstraintInitData
    {
        u32 m_bodyA = NoIndex;
        u32 m_bodyB = NoIndex;
        f32 m_minAngle = 0.0f;
        f32 m_maxAngle = 0.0f;
        f32 m_minLengthOffset = 0.0f;
        f32 m_maxLengthOffset = 0.0f;
        f32 m_stiffness = 1.0f;
        f32 m_damping = 0.0f;
        bool m_limitAngle = false;
        bool m_elastic = false;
    };

    struct SoftPlatformInitData
    {
        f32 m_depth = 0.0f;
        f32 m_movingPolylineForceMultiplier = 0.0f;
        f32 m_weightMultiplier = 1.0f;
        f32 m_landingMultiplier = 1.0f;
        f32 m_hitMultiplier = 1.0f;
        f32 m_impulseMultiplier = 1.0f;
        StringID m_gameMaterial;
        vector<BodyInitData> m_bodies;
        vector<ConstraintInitData> m_constraints;
        bool m_usePhantom = false;
        bool m_flipPolyline = false;
        ConstraintSolverIterationPrecision m_constraintPrecision = ConstraintSolverIterationPrecision_Low;
    };

    using UserList = vector<User>;
    using HangingList = vector<Hanging>;
    using BodyDataList = vector<BodyData>;
    using ConstraintDataList = vector<ConstraintData>;

    SoftPlatform();
    // Unregisters from the owner (which must still live: an owner component
    // deletes its platform before its actor goes), then clear().
    ~SoftPlatform() override;
    SoftPlatform(const SoftPlatform&) = delete;
    SoftPlatform& operator=(const SoftPlatform&) = delete;

    // Dispatches the eight platform events by class; others are ignored.
    void onEvent(Event* event) override;

    // Moves the event registrations to the new owner (null: none).
    virtual void setOwner(Actor* owner);
    // How an owner component lets its platform go: the registrations leave
    // the owner through the platform's own setOwner, then it is deleted and
    // the pointer cleared. Nothing for null.
    static void destroy(SoftPlatform*& platform);
    // Builds everything from data; starts with clear().
    virtual void init(const SoftPlatformInitData& data);
    // A copy of source's bodies firstBody to the last (mirrored with
    // reverse); nothing but clear() when source is null, this platform, or
    // firstBody is past its last body.
    virtual void init(SoftPlatform* source, u32 firstBody, const StringID& gameMaterial, bool reverse);
    // Per frame: gravity at the owner, polyline on the bodies, forces.
    virtual void update(f32 dt);
    // Keeps bodies 0..bodyIndex and constraints 0..bodyIndex-1; nothing when
    // bodyIndex is not below the body count.
    virtual void cut(u32 bodyIndex);
    virtual void addForces(f32 dt);
    virtual void processNewUser(EventStickOnPolyline* event);
    virtual void processUserEdgeChange(EventStickOnPolylineChangeEdge* event);
    virtual void processHangingNew(EventHanging* event);
    virtual void processHangingUpdate(EventHangUpdate* event);
    virtual void processHitStim(HitStim* event);
    virtual void processRopeSwingImpulse(EventRopeSwingImpulse* event);
    virtual void processBounceEvent(EventBouncedOnPolyline* event);
    virtual void processDisableCollision(EventDisableCollision* event);

    // Inserts into (on) or removes from the physics world; switching off
    // tells the users and hanging actors to detach (lists kept).
    void registerPhysics(bool on);
    void setDepth(f32 depth, bool moveBodies);
    // Before destruction: detaches the actors and releases the polylines'
    // object ids.
    void startDestroy();
    // Sends EventDetach to the users, then the hanging actors (at most 32)
    // and empties both lists.
    void detachActors();
    // Frees every physics object and the polylines.
    void clear();

    // The force on body bodyIndex at point, with the lever term on the next
    // body and the forwarding to the owner's update parent; nothing for an
    // index out of range.
    void applyForce(u32 bodyIndex, const Vec2d& force, const Vec2d& point);
    // Splits the impulse between the body (1 - edgeRatio) and the next one
    // (edgeRatio); nothing for an index out of range.
    void applyImpulse(u32 bodyIndex, const Vec2d& impulse, f32 edgeRatio);

    // Body a of an edge and the body its constraint leads to; false when the
    // index is out of range or the body has no live constraint.
    bool getEdgeBodies(u32 bodyIndex, PhysBody*& bodyA, PhysBody*& bodyB) const;

    // ---- accessors
    Actor* getOwner() const { return m_owner; }
    UserList& getUsers() { return m_users; }
    const UserList& getUsers() const { return m_users; }
    HangingList& getHangingActors() { return m_hangingActors; }
    const HangingList& getHangingActors() const { return m_hangingActors; }
    const BodyDataList& getBodyData() const { return m_bodyData; }
    const ConstraintDataList& getConstraintData() const { return m_constraintData; }
    u32 getBodyCount() const { return m_bodyData.size(); }
    u32 getConstraintCount() const { return m_constraintData.size(); }
    // Null for an index out of range.
    PhysBody* getBody(u32 index) const;
    PhysConstraint* getConstraint(u32 index) const;
    f32 getDepth() const { return m_depth; }
    const Vec2d& getGravity() const { return m_gravity; }
    PhysPhantom* getPhantom() const { return m_phantom; }
    PolyLine* getPolyline() const { return m_polyline; }
    PolyLine* getPhantomPolyline() const { return m_phantomPolyline; }
    f32 getMovingPolylineForceMultiplier() const { return m_movingPolylineForceMultiplier; }
    f32 getWeightMultiplier() const { return m_weightMultiplier; }
    f32 getLandingMultiplier() const { return m_landingMultiplier; }
    f32 getHitMultiplier() const { return m_hitMultiplier; }
    f32 getImpulseMultiplier() const { return m_impulseMultiplier; }
    // A rope restores these after a cut or a release.
    void setWeightMultiplier(f32 value) { m_weightMultiplier = value; }
    void setImpulseMultiplier(f32 value) { m_impulseMultiplier = value; }
    bool isPhysicsRegistered() const { return m_physicsRegistered; }
    bool isCollisionEnabled() const { return m_collisionEnabled; }
    bool getFlipPolyline() const { return m_flipPolyline; }
    ConstraintSolverIterationPrecision getConstraintPrecision() const { return m_constraintPrecision; }

protected:
    void addUserForces();
    void addHangingForces();
    void addMovingPolylineForces();
    void updatePolyline();
    // A new polyline of count points on the bodies in body order, with its
    // shape and the owner actor.
    PolyLine* createPolyline(const StringID& gameMaterial) const;
    // The phantom on shapePolyline and the polyline's static body when the
    // game material gives a solid filter; inserted when registered and
    // collision is enabled.
    void createPhantomAndBody(PolyLine* shapePolyline, const StringID& gameMaterial);
    void insertCollision(bool insert);
    void freePolyline(PolyLine*& polyline);
    // The force sent to the owner's update parent, when that is an actor.
    void forwardForceToParent(const Vec2d& force, const Vec2d& point) const;
    // Whether the event's polyline reference is this platform's polyline.
    bool isOwnPolyline(const ObjectRef& polyline) const;

    UserList m_users;
    HangingList m_hangingActors;
    Actor* m_owner = nullptr;
    BodyDataList m_bodyData;
    ConstraintDataList m_constraintData;
    f32 m_depth = 0.0f;
    Vec2d m_gravity = Vec2d(0.0f, -40.0f);
    PhysPhantom* m_phantom = nullptr;
    PolyLine* m_polyline = nullptr;
    f32 m_movingPolylineForceMultiplier = 0.0f;
    f32 m_weightMultiplier = 1.0f;
    f32 m_landingMultiplier = 1.0f;
    f32 m_hitMultiplier = 1.0f;
    f32 m_impulseMultiplier = 1.0f;
    PhysShapeCircle m_bodyShape;
    bool m_physicsRegistered = false;
    bool m_collisionEnabled = true;
    bool m_flipPolyline = false;
    PolyLine* m_phantomPolyline = nullptr;
    ConstraintSolverIterationPrecision m_constraintPrecision = ConstraintSolverIterationPrecision_Low;
};
} // namespace ZOR
