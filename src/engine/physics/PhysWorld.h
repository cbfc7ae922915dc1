#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/FixedArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysConstraint.h"
#include "engine/scene/DepthRange.h"

#include <memory>

// The 2D physics world. It owns the pools every body, phantom and constraint
// comes from, one island per depth range and the three constraint solvers,
// steps the simulation at a fixed step driven by the frame's time, and
// answers the queries (swept contacts against bodies or phantoms, ray casts)
// of a depth range. There is no contact solver: collision is answered by
// those queries.

namespace ZOR
{
class PolyLine;
class PhysShape;
class PhysForceModifier;
class PhysShapePolyline;
class String8;

// At most this many candidates are collected by one broadphase walk; the
// rest are counted as overflow.
constexpr u32 BroadphaseCandidateMax = 128;

template <typename T>
struct PhysWorldPool
{
    T* m_objects = nullptr;
    u32 m_freeCount = 0;
    u32 m_poolId = 0;
    T* m_freeHead = nullptr;
    T* m_freeTail = nullptr;
};

class PhysWorld : public TemplateSingleton<PhysWorld>
{
public:
    static constexpr f32 FixedStep = 0.01666666f;
    // The accumulator is held within this (2^19 s). One more float above it,
    // taking a step off no longer lowers the accumulator and the stepping
    // loop never ends; one more below its negative, a frame of one step no
    // longer raises it and the world never steps again.
    static constexpr f32 MaxAccumulatedTime = 524288.0f;
    static constexpr u32 BodyPoolSize = 300;
    static constexpr u32 PhantomPoolSize = 300;
    static constexpr u32 ConstraintPoolSize = 200;
    static constexpr u32 SettleIterations = 750;
    static inline const Vec2d DefaultGravity = Vec2d(0.0f, -40.0f);

    PhysWorld();
    virtual ~PhysWorld();
    PhysWorld(const PhysWorld&) = delete;
    PhysWorld& operator=(const PhysWorld&) = delete;

    // Pools. The returned object is initialised and in no island or solver.
    PhysBody* allocBody(PhysShape* shape, const PhysBodyInitCommonInfo& info);
    PhysPhantom* allocPhantom(const PhysPhantomInitCommonInfo& info);
    PhysConstraint* allocConstraint(const PhysConstraintInitCommonInfo& info);
    // Back to the pool. An object still in the world (or a solver) is taken
    // out first, with a warning; one already free is ignored; null does
    // nothing.
    void deallocBody(PhysBody* body);
    void deallocPhantom(PhysPhantom* phantom);
    void deallocConstraint(PhysConstraint* constraint);

    u32 getBodyPoolCount() const { return m_bodyPools.size(); }
    u32 getPhantomPoolCount() const { return m_phantomPools.size(); }
    u32 getConstraintPoolCount() const { return m_constraintPools.size(); }
    u32 getNextBodyPoolId() const { return m_nextBodyPoolId; }

    // Islands.
    PhysIsland* getIsland(DepthRange depth) const;
    u32 getIslandCount() const { return m_islands.size(); }
    void insertBody(PhysBody* body, f32 z);
    void removeBody(PhysBody* body);
    void insertPhantom(PhysPhantom* phantom, f32 z);
    void removePhantom(PhysPhantom* phantom);
    void movePhantomToLayer(PhysPhantom* phantom, f32 z);
    void insertConstraint(PhysConstraint* constraint, ConstraintSolverIterationPrecision precision);
    void removeConstraint(PhysConstraint* constraint, ConstraintSolverIterationPrecision precision);
    const PhysConstraintSolver& getSolver(ConstraintSolverIterationPrecision p) const { return m_solvers[p]; }

    // Force zone registrations of actors, by depth. Removal takes the first
    // registration of that actor and zone.
    void addGravityModifier(const ObjectRef& actor, const PhysForceModifier* modifier, f32 z);
    void removeGravityModifier(const ObjectRef& actor, const PhysForceModifier* modifier);
    void addWindForce(const ObjectRef& actor, const PhysForceModifier* modifier, f32 z, u32 flags);
    void removeWindForce(const ObjectRef& actor, const PhysForceModifier* modifier);
    // The gravity of the first zone of z's island holding pos, else the
    // default gravity. An island already searched for pos is not searched
    // again.
    Vec2d getGravity(const Vec2d& pos, f32 z, const PhysIsland* searched = nullptr) const;
    // The winds of z's island at pos (out untouched without an island).
    void getWindForces(const Vec2d& pos, const Vec2d& speed, f32 z, PhysActorForces& out) const;

    // Accumulates dt and makes the fixed steps it covers; a remainder under a
    // millisecond is folded into the last step.
    void update(f32 dt);
    // One step (nothing for 0 or while paused).
    void updateFixedDT(f32 dt);
    // Settles one owner's bodies and constraints with the engine's logic
    // step (the fixed step when that is not positive).
    void iterateSystem(ObjectRef owner);

    // Queries; all append to the caller's array and return true when it is
    // not empty afterwards. None creates an island.
    bool checkEncroachment(const Vec2d& from, const Vec2d& to, f32 angle, const PhysShape* shape, u32 filter, f32 z,
                           PhysContactsContainer& contacts) const;
    bool collidePhantoms(const Vec2d& from, const Vec2d& to, f32 angle, const PhysShape* shape, f32 z, u32 filter,
                         PhysContactsContainer& contacts) const;
    bool rayCastEnvironment(const Vec2d& from, const Vec2d& to, u32 filter, f32 z, RayCastContacts& contacts) const;
    void checkEncroachmentBroadphase(const AABB& box, f32 z, u32 filter,
                                     FixedArray<PhysCollidable*, BroadphaseCandidateMax>& candidates) const;
    // Candidates left out of broadphase walks since the world was made.
    u32 getBroadphaseOverflowCount() const { return m_broadphaseOverflow; }
    // Calls of checkEncroachment since the world was made (benchmarks count
    // the queries a mover makes).
    u32 getEncroachmentQueryCount() const { return m_encroachmentQueries; }

    // A collision polyline made part of z's environment: a static body with
    // a polyline shape, owned by the polyline. Inserting it again moves it to
    // the new depth and filter. False for null.
    bool insertEnvironmentPolyLine(PolyLine* polyline, u32 collisionFilter, f32 z);
    void removeEnvironmentPolyLine(const PolyLine* polyline);
    u32 getEnvironmentPolyLineCount() const { return m_environment.size(); }

    // Calls of update, and fixed steps simulated (not paused, not 0).
    u32 getStepCount() const { return m_stepCount; }
    u32 getFixedStepCount() const { return m_fixedStepCount; }
    f64 getTotalTime() const { return m_totalTime; }
    f32 getTimeAccumulator() const { return m_timeAccumulator; }

    bool m_paused = false;
    Vec2d m_defaultGravity = DefaultGravity;

private:
    struct EnvironmentEntry
    {
        PolyLine* m_polyline = nullptr;
        PhysShapePolyline* m_shape = nullptr;
        PhysBody* m_body = nullptr;
    };

    PhysIsland* findOrCreateIsland(f32 z);
    template <typename T>
    void broadphase(const AABB& box, T* first, u32 filter,
                    FixedArray<PhysCollidable*, BroadphaseCandidateMax>& out) const;
    template <typename T>
    bool sweptContacts(const Vec2d& from, const Vec2d& to, f32 angle, const PhysShape* shape, T* first, u32 filter,
                       PhysContactsContainer& contacts) const;

    Mutex m_lock;
    f32 m_timeAccumulator = 0.0f;
    vector<PhysWorldPool<PhysBody>, MemoryId::mId_Physics> m_bodyPools;
    vector<PhysWorldPool<PhysPhantom>, MemoryId::mId_Physics> m_phantomPools;
    vector<PhysWorldPool<PhysConstraint>, MemoryId::mId_Physics> m_constraintPools;
    vector<PhysIsland*, MemoryId::mId_Physics> m_islands;
    vector<ActorForceModifier*, MemoryId::mId_Physics> m_gravityModifiers;
    vector<ActorForceModifier*, MemoryId::mId_Physics> m_windForces;
    u32 m_nextBodyPoolId = 0;
    u32 m_nextPhantomPoolId = 0;
    u32 m_nextConstraintPoolId = 0;
    PhysConstraintSolver m_solvers[ConstraintSolverIterationPrecision_Count];
    vector<EnvironmentEntry, MemoryId::mId_Physics> m_environment;
    mutable u32 m_broadphaseOverflow = 0;
    mutable u32 m_encroachmentQueries = 0;
    u32 m_stepCount = 0;
    u32 m_fixedStepCount = 0;
    f64 m_totalTime = 0.0;
    // A frame time was refused or cut and nothing normal came since: the
    // next such frame is not logged again.
    bool m_frameTimeLogged = false;
};
} // namespace ZOR
