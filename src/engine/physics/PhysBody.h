#pragma once

#include "core/container/FixedArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/BaseObject.h"
#include "core/types.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/scene/DepthRange.h"

// What the physics world pools, steps and queries. A collidable is a shape
// at a position that sweeps, during one physics step, from where it was at
// the last step (prevPos) to where it is now (pos). A body adds integration
// under gravity and accumulated forces, unless static. A phantom is a trigger
// volume placed by its owner. An island holds the bodies and phantoms of one
// depth range.

namespace ZOR
{
class PhysIsland;
class PhysShape;

// One registration of a force zone by an actor (owned by the world).
struct ActorForceModifier
{
    ObjectRef m_actor;
    PhysIsland* m_island = nullptr;
    const PhysForceModifier* m_modifier = nullptr;
    u32 m_flags = 0;
};

// One wind force found at a point.
struct PhysActorForce
{
    ObjectRef m_actor;
    Vec2d m_force = Vec2d(0.0f, 0.0f);
    Vec2d m_speedMultiplier = Vec2d(1.0f, 1.0f);
    u32 m_flags = 0;
};
constexpr u32 ActorForceMax = 10;
using PhysActorForces = FixedArray<PhysActorForce, ActorForceMax>;

// The motion fields (prevPos to shape) are the collidable's sweep record
// itself: the collision solvers read a collidable in place as the sweep.
class PhysCollidable : public BaseObject, public PhysSweepInfo
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysCollidable, BaseObject)

public:
    enum Flags : u8
    {
        Flag_IsFree = 1u << 0,
        Flag_AabbDirty = 1u << 1,
        Flag_InWorld = 1u << 2,
        // Moved by placeOnly: the sweep still ends at an earlier position.
        Flag_SweepStale = 1u << 3,
    };

    PhysCollidable() = default;

    void init(const PhysShape* shape, const Vec2d& pos, f32 angle, ObjectRef owner, u32 collisionFilter);

    // Extends the sweep to p: the movement is always from prevPos.
    void setPos(const Vec2d& p);
    // Moves to p and leaves the sweep for finishSweep: a constraint pass
    // moves a body many times a step, and only the last place makes the
    // sweep. setPos(p) == placeOnly(p) then finishSweep().
    void placeOnly(const Vec2d& p)
    {
        m_pos = p;
        m_flags = static_cast<u8>(m_flags | Flag_SweepStale | Flag_AabbDirty);
    }
    // The sweep of a placeOnly, extended to pos; nothing otherwise.
    void finishSweep()
    {
        if (hasFlag(Flag_SweepStale))
            setPos(m_pos);
    }
    // setPos with x and y; bodies and phantoms in the world first move to
    // the island of z's depth range when it is another one.
    virtual void setPos3D(const Vec3d& p);
    // Closes the sweep: prevPos = pos, not moving.
    void synchronizePos();
    // Recomputes the swept bounds when they are dirty.
    void updateAABB();
    // Sweep, position and filter of other; shape, owner, links and pool id
    // are kept.
    virtual void copy(const PhysCollidable* other);

    // The collidable's motion as the collision solvers read it (no copy).
    const PhysSweepInfo& getSweep() const { return *this; }

    bool hasFlag(u8 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u8 flag, bool on)
    {
        m_flags = on ? static_cast<u8>(m_flags | flag) : static_cast<u8>(m_flags & ~flag);
    }
    bool isFree() const { return hasFlag(Flag_IsFree); }
    bool isInWorld() const { return hasFlag(Flag_InWorld); }

    PhysIsland* m_island = nullptr;
    AABB m_aabb = AABB(Vec2d(0.0f, 0.0f));
    ObjectRef m_owner;
    u32 m_collisionFilter = 0;
    PhysCollidable* m_next = nullptr;
    PhysCollidable* m_prev = nullptr;
    i32 m_poolId = -1;
    u8 m_flags = Flag_AabbDirty;
};

struct PhysBodyInitCommonInfo
{
    bool m_isStatic = false;
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    f32 m_angle = 0.0f;
    f32 m_userScalar = 1.0f;
    ObjectRef m_owner;
    u32 m_collisionFilter = 0;
};

class PhysBody : public PhysCollidable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysBody, PhysCollidable)

public:
    PhysBody() = default;

    void init(PhysShape* shape, const PhysBodyInitCommonInfo& info);
    void setPos3D(const Vec3d& p) override;
    using PhysCollidable::copy;
    virtual void copy(const PhysBody* other);

    // Refreshes the bounds.
    void startFrame() { updateAABB(); }
    // Gravity and forces, then semi-implicit Euler.
    void update(f32 dt);
    // Speed from the step's displacement (not for static bodies), sweep
    // closed, force cleared.
    void postUpdate(f32 dt);

    PhysBody* nextBody() const { return static_cast<PhysBody*>(m_next); }

    Vec2d m_force = Vec2d(0.0f, 0.0f);
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    Vec2d m_gravityOverride = Vec2d(0.0f, 0.0f);
    f32 m_userScalar = 1.0f;
    f32 m_gravityMultiplier = 1.0f;
    f32 m_windMultiplier = 1.0f;
    bool m_isStatic = false;
    PhysBody* m_nextDynamic = nullptr;
    PhysBody* m_prevDynamic = nullptr;
};

struct PhysPhantomInitCommonInfo
{
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    f32 m_angle = 0.0f;
    ObjectRef m_owner;
    const PhysShape* m_shape = nullptr;
    u32 m_collisionFilter = 0;
};

class PhysPhantom : public PhysCollidable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysPhantom, PhysCollidable)

public:
    PhysPhantom() = default;

    void init(const PhysPhantomInitCommonInfo& info);
    void setPos3D(const Vec3d& p) override;
    // Bounds are recomputed by the next updateAABB.
    void setShape(const PhysShape* shape)
    {
        m_shape = shape;
        setFlag(Flag_AabbDirty, true);
    }
    PhysPhantom* nextPhantom() const { return static_cast<PhysPhantom*>(m_next); }
};

// The bodies and phantoms of one depth range, in intrusive lists.
class PhysIsland
{
public:
    explicit PhysIsland(DepthRange depth) : m_depth(depth) {}
    PhysIsland(const PhysIsland&) = delete;
    PhysIsland& operator=(const PhysIsland&) = delete;

    // Queryable list unless the filter is exactly 1; dynamic list unless
    // static.
    void insertBody(PhysBody* body);
    void removeBody(PhysBody* body);
    void insertPhantom(PhysPhantom* phantom);
    void removePhantom(PhysPhantom* phantom);

    // Bounds refresh and integration of the dynamic bodies.
    void update(f32 dt);
    // Each body's end of step, once; phantoms' sweeps closed.
    void postUpdate(f32 dt);
    // update or postUpdate of the dynamic bodies of one owner.
    void iterateSystem(ObjectRef owner, bool post, f32 dt);

    // Registrations at this depth, in order; removing one not listed does
    // nothing.
    void insertGravityModifier(ActorForceModifier* modifier) { m_gravityModifiers.push_back(modifier); }
    void removeGravityModifier(ActorForceModifier* modifier);
    void insertWindForce(ActorForceModifier* modifier) { m_windForces.push_back(modifier); }
    void removeWindForce(ActorForceModifier* modifier);
    // The first gravity zone (of a living actor) holding pos gives the
    // gravity; false when none does. During update the zones are those
    // placed at its start (actors do not move while bodies integrate).
    bool getGravityModifier(const Vec2d& pos, Vec2d& gravity, Vec2d& second) const;
    // Every wind zone holding pos, up to ActorForceMax; out is appended to.
    void getWindForces(const Vec2d& pos, const Vec2d& speed, PhysActorForces& out) const;

    const DepthRange& getDepth() const { return m_depth; }
    PhysBody* getFirstBody() const { return m_bodyHead; }
    PhysBody* getFirstDynamic() const { return m_dynamicHead; }
    PhysPhantom* getFirstPhantom() const { return m_phantomHead; }

private:
    struct PlacedZone
    {
        const PhysForceModifier* m_modifier = nullptr;
        PhysForceModifier::Placement m_at;
    };
    // The gravity zones of living actors, placed once for the bodies of a
    // step; false when that could not be done.
    bool placeGravityZones();

    PhysBody* m_dynamicHead = nullptr;
    PhysBody* m_dynamicTail = nullptr;
    PhysBody* m_bodyHead = nullptr;
    PhysBody* m_bodyTail = nullptr;
    PhysPhantom* m_phantomHead = nullptr;
    PhysPhantom* m_phantomTail = nullptr;
    vector<ActorForceModifier*, MemoryId::mId_Physics> m_gravityModifiers;
    vector<ActorForceModifier*, MemoryId::mId_Physics> m_windForces;
    vector<PlacedZone, MemoryId::mId_Physics> m_placedGravity;
    bool m_gravityPlaced = false;
    DepthRange m_depth;
};
} // namespace ZOR
