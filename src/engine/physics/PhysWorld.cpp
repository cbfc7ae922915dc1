#include "engine/physics/PhysWorld.h"

#include "core/log/Log.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PolyLine.h"
#include "engine/physics/PolyLineBodyHooks.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Polylines keep their bodies' boxes in step through these.
void polylineBoxChanged(PhysCollidable* body, bool recomputeNow)
{
    body->setFlag(PhysCollidable::Flag_AabbDirty, true);
    if (recomputeNow)
        body->updateAABB();
}

bool polylineBodyInWorld(const PhysCollidable* body)
{
    return body->isInWorld();
}

void polylineDestroyed(PolyLine* polyline)
{
    if (PhysWorld* world = PhysWorld::getptr())
        world->removeEnvironmentPolyLine(polyline);
}

template <typename T>
bool isObjectFree(const T* object)
{
    return object->isFree();
}

template <typename T>
void markFree(T* object, bool free)
{
    object->setFlag(T::Flag_IsFree, free);
}

template <typename T>
PhysWorldPool<T> makePool(u32 id, u32 capacity)
{
    PhysWorldPool<T> pool;
    pool.m_objects = new T[capacity];
    pool.m_freeCount = capacity;
    pool.m_poolId = id;
    for (u32 i = 0; i < capacity; ++i)
    {
        T& object = pool.m_objects[i];
        object.m_poolId = static_cast<i32>(id);
        markFree(&object, true);
        object.m_prev = i > 0 ? &pool.m_objects[i - 1] : nullptr;
        object.m_next = i + 1 < capacity ? &pool.m_objects[i + 1] : nullptr;
    }
    pool.m_freeHead = &pool.m_objects[0];
    pool.m_freeTail = &pool.m_objects[capacity - 1];
    return pool;
}

template <typename T, typename Pools>
T* takeFromPools(Pools& pools, u32& nextId, u32 capacity)
{
    PhysWorldPool<T>* used = nullptr;
    for (PhysWorldPool<T>& pool : pools)
    {
        if (pool.m_freeHead != nullptr)
        {
            used = &pool;
            break;
        }
    }
    if (used == nullptr)
    {
        pools.push_back(makePool<T>(nextId++, capacity));
        used = &pools.back();
    }
    --used->m_freeCount;
    T* object = used->m_freeHead;
    used->m_freeHead = static_cast<T*>(object->m_next);
    if (used->m_freeHead != nullptr)
        used->m_freeHead->m_prev = nullptr;
    else
        used->m_freeTail = nullptr;
    object->m_next = nullptr;
    object->m_prev = nullptr;
    return object;
}

template <typename T, typename Pools>
void giveToPools(Pools& pools, T* object, u32 capacity)
{
    for (u32 i = 0; i < pools.size(); ++i)
    {
        PhysWorldPool<T>& pool = pools[i];
        if (static_cast<i32>(pool.m_poolId) != object->m_poolId)
            continue;
        ++pool.m_freeCount;
        object->m_next = nullptr;
        object->m_prev = pool.m_freeTail;
        if (pool.m_freeTail != nullptr)
            pool.m_freeTail->m_next = object;
        else
            pool.m_freeHead = object;
        pool.m_freeTail = object;
        markFree(object, true);
        if (pool.m_poolId != 0 && pool.m_freeCount == capacity)
        {
            delete[] pool.m_objects;
            pools[i] = pools.back();
            pools.pop_back();
        }
        return;
    }
}

template <typename Pools>
void destroyPools(Pools& pools)
{
    for (auto& pool : pools)
        delete[] pool.m_objects;
    pools.clear();
}

f32 engineLogicStep()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
}
} // namespace

PhysWorld::PhysWorld()
{
    m_bodyPools.reserve(8);
    m_phantomPools.reserve(8);
    m_constraintPools.reserve(8);
    m_bodyPools.push_back(makePool<PhysBody>(m_nextBodyPoolId++, BodyPoolSize));
    m_phantomPools.push_back(makePool<PhysPhantom>(m_nextPhantomPoolId++, PhantomPoolSize));
    m_constraintPools.push_back(makePool<PhysConstraint>(m_nextConstraintPoolId++, ConstraintPoolSize));
    m_solvers[0].m_iterations = 2;
    m_solvers[1].m_iterations = 10;
    m_solvers[2].m_iterations = 100;
    _instance = this;
    PolyLineBodyHooks hooks;
    hooks.aabbChanged = &polylineBoxChanged;
    hooks.isInWorld = &polylineBodyInWorld;
    hooks.destroyed = &polylineDestroyed;
    setPolyLineBodyHooks(hooks);
}

PhysWorld::~PhysWorld()
{
    // Polylines that outlive the world no longer reach its bodies.
    if (_instance == this)
        setPolyLineBodyHooks({});
    for (EnvironmentEntry& entry : m_environment)
        delete entry.m_shape;
    m_environment.clear();
    for (PhysIsland* island : m_islands)
        delete island;
    m_islands.clear();
    for (ActorForceModifier* reg : m_gravityModifiers)
        delete reg;
    for (ActorForceModifier* reg : m_windForces)
        delete reg;
    m_gravityModifiers.clear();
    m_windForces.clear();
    destroyPools(m_constraintPools);
    destroyPools(m_bodyPools);
    destroyPools(m_phantomPools);
}

PhysBody* PhysWorld::allocBody(PhysShape* shape, const PhysBodyInitCommonInfo& info)
{
    ScopeLock<Mutex> guard(m_lock);
    PhysBody* body = takeFromPools<PhysBody>(m_bodyPools, m_nextBodyPoolId, BodyPoolSize);
    body->init(shape, info);
    body->setFlag(PhysCollidable::Flag_IsFree, false);
    body->setFlag(PhysCollidable::Flag_InWorld, false);
    return body;
}

PhysPhantom* PhysWorld::allocPhantom(const PhysPhantomInitCommonInfo& info)
{
    ScopeLock<Mutex> guard(m_lock);
    PhysPhantom* phantom = takeFromPools<PhysPhantom>(m_phantomPools, m_nextPhantomPoolId, PhantomPoolSize);
    phantom->init(info);
    phantom->setFlag(PhysCollidable::Flag_IsFree, false);
    phantom->setFlag(PhysCollidable::Flag_InWorld, false);
    return phantom;
}

PhysConstraint* PhysWorld::allocConstraint(const PhysConstraintInitCommonInfo& info)
{
    ScopeLock<Mutex> guard(m_lock);
    PhysConstraint* constraint =
        takeFromPools<PhysConstraint>(m_constraintPools, m_nextConstraintPoolId, ConstraintPoolSize);
    constraint->init(info);
    constraint->setFlag(PhysConstraint::Flag_IsFree, false);
    constraint->setFlag(PhysConstraint::Flag_InSolver, false);
    return constraint;
}

void PhysWorld::deallocBody(PhysBody* body)
{
    if (body == nullptr || body->isFree())
        return;
    if (body->isInWorld() || body->m_island != nullptr)
    {
        ZOR_LOG_WARNING("physics: a body freed while in the world is removed first");
        removeBody(body);
    }
    ScopeLock<Mutex> guard(m_lock);
    giveToPools(m_bodyPools, body, BodyPoolSize);
}

void PhysWorld::deallocPhantom(PhysPhantom* phantom)
{
    if (phantom == nullptr || phantom->isFree())
        return;
    if (phantom->isInWorld() || phantom->m_island != nullptr)
    {
        ZOR_LOG_WARNING("physics: a phantom freed while in the world is removed first");
        removePhantom(phantom);
    }
    ScopeLock<Mutex> guard(m_lock);
    giveToPools(m_phantomPools, phantom, PhantomPoolSize);
}

void PhysWorld::deallocConstraint(PhysConstraint* constraint)
{
    if (constraint == nullptr || constraint->isFree())
        return;
    if (constraint->isInSolver())
    {
        ZOR_LOG_WARNING("physics: a constraint freed while in a solver is removed first");
        for (u32 p = 0; p < ConstraintSolverIterationPrecision_Count; ++p)
        {
            if (m_solvers[p].contains(constraint))
            {
                m_solvers[p].removeConstraint(constraint);
                break;
            }
        }
        constraint->setFlag(PhysConstraint::Flag_InSolver, false);
    }
    ScopeLock<Mutex> guard(m_lock);
    giveToPools(m_constraintPools, constraint, ConstraintPoolSize);
}

PhysIsland* PhysWorld::getIsland(DepthRange depth) const
{
    for (PhysIsland* island : m_islands)
        if (island->getDepth() == depth)
            return island;
    return nullptr;
}

PhysIsland* PhysWorld::findOrCreateIsland(f32 z)
{
    const DepthRange depth(z);
    if (PhysIsland* island = getIsland(depth))
        return island;
    PhysIsland* island = new PhysIsland(depth);
    m_islands.push_back(island);
    return island;
}

void PhysWorld::insertBody(PhysBody* body, f32 z)
{
    findOrCreateIsland(z)->insertBody(body);
    body->setFlag(PhysCollidable::Flag_InWorld, true);
}

void PhysWorld::removeBody(PhysBody* body)
{
    if (body->m_island != nullptr)
        body->m_island->removeBody(body);
    body->setFlag(PhysCollidable::Flag_InWorld, false);
}

void PhysWorld::insertPhantom(PhysPhantom* phantom, f32 z)
{
    findOrCreateIsland(z)->insertPhantom(phantom);
    phantom->setFlag(PhysCollidable::Flag_InWorld, true);
}

void PhysWorld::removePhantom(PhysPhantom* phantom)
{
    if (phantom->m_island != nullptr)
        phantom->m_island->removePhantom(phantom);
    phantom->setFlag(PhysCollidable::Flag_InWorld, false);
}

void PhysWorld::movePhantomToLayer(PhysPhantom* phantom, f32 z)
{
    removePhantom(phantom);
    insertPhantom(phantom, z);
}

void PhysWorld::insertConstraint(PhysConstraint* constraint, ConstraintSolverIterationPrecision precision)
{
    m_solvers[precision].addConstraint(constraint);
    constraint->setFlag(PhysConstraint::Flag_InSolver, true);
}

void PhysWorld::removeConstraint(PhysConstraint* constraint, ConstraintSolverIterationPrecision precision)
{
    m_solvers[precision].removeConstraint(constraint);
    constraint->setFlag(PhysConstraint::Flag_InSolver, false);
}

namespace
{
ActorForceModifier* takeRegistration(vector<ActorForceModifier*, MemoryId::mId_Physics>& list, const ObjectRef& actor,
                                     const PhysForceModifier* modifier)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        ActorForceModifier* reg = list[i];
        if (reg->m_actor.getValue() == actor.getValue() && reg->m_modifier == modifier)
        {
            list.erase(list.begin() + i);
            return reg;
        }
    }
    return nullptr;
}
} // namespace

void PhysWorld::addGravityModifier(const ObjectRef& actor, const PhysForceModifier* modifier, f32 z)
{
    ActorForceModifier* reg = new ActorForceModifier{actor, findOrCreateIsland(z), modifier, 0};
    m_gravityModifiers.push_back(reg);
    reg->m_island->insertGravityModifier(reg);
}

void PhysWorld::removeGravityModifier(const ObjectRef& actor, const PhysForceModifier* modifier)
{
    if (ActorForceModifier* reg = takeRegistration(m_gravityModifiers, actor, modifier))
    {
        reg->m_island->removeGravityModifier(reg);
        delete reg;
    }
}

void PhysWorld::addWindForce(const ObjectRef& actor, const PhysForceModifier* modifier, f32 z, u32 flags)
{
    ActorForceModifier* reg = new ActorForceModifier{actor, findOrCreateIsland(z), modifier, flags};
    m_windForces.push_back(reg);
    reg->m_island->insertWindForce(reg);
}

void PhysWorld::removeWindForce(const ObjectRef& actor, const PhysForceModifier* modifier)
{
    if (ActorForceModifier* reg = takeRegistration(m_windForces, actor, modifier))
    {
        reg->m_island->removeWindForce(reg);
        delete reg;
    }
}

Vec2d PhysWorld::getGravity(const Vec2d& pos, f32 z, const PhysIsland* searched) const
{
    const PhysIsland* island = getIsland(DepthRange(z));
    Vec2d gravity, second;
    if (island != nullptr && island != searched && island->getGravityModifier(pos, gravity, second))
        return gravity;
    return m_defaultGravity;
}

void PhysWorld::getWindForces(const Vec2d& pos, const Vec2d& speed, f32 z, PhysActorForces& out) const
{
    if (const PhysIsland* island = getIsland(DepthRange(z)))
        island->getWindForces(pos, speed, out);
}

void PhysWorld::update(f32 dt)
{
    // A NaN would stay in the accumulator for good and an infinite frame
    // would never finish stepping: such a frame is ignored.
    if (!std::isfinite(dt))
    {
        if (!m_frameTimeLogged)
            ZOR_LOG_ERROR("PhysWorld::update: frame time %g ignored", static_cast<f64>(dt));
        m_frameTimeLogged = true;
        return;
    }
    // Past MaxAccumulatedTime either way the accumulator no longer moves by
    // a step: the frame keeps what fits up to it.
    f32 accumulated = m_timeAccumulator + dt;
    if (std::fabs(accumulated) > MaxAccumulatedTime)
    {
        const f32 held = std::copysign(MaxAccumulatedTime, accumulated);
        const f32 kept = held - m_timeAccumulator;
        if (!m_frameTimeLogged)
            ZOR_LOG_WARNING("PhysWorld::update: frame time %g cut to %g", static_cast<f64>(dt), static_cast<f64>(kept));
        m_frameTimeLogged = true;
        dt = kept;
        accumulated = held;
    }
    else
        m_frameTimeLogged = false;
    ++m_stepCount;
    m_totalTime += static_cast<f64>(dt);
    m_timeAccumulator = accumulated;
    while (m_timeAccumulator > FixedStep)
    {
        m_timeAccumulator -= FixedStep;
        if (m_timeAccumulator < 0.001f)
        {
            const f32 step = m_timeAccumulator + FixedStep;
            m_timeAccumulator = 0.0f;
            updateFixedDT(step);
            break;
        }
        updateFixedDT(FixedStep);
    }
}

void PhysWorld::updateFixedDT(f32 dt)
{
    if (dt == 0.0f || m_paused)
        return;
    ++m_fixedStepCount;
    for (PhysConstraintSolver& solver : m_solvers)
        solver.preUpdate(dt);
    for (PhysIsland* island : m_islands)
        island->update(dt);
    for (PhysConstraintSolver& solver : m_solvers)
        solver.solve();
    for (PhysIsland* island : m_islands)
        island->postUpdate(dt);
}

void PhysWorld::iterateSystem(ObjectRef owner)
{
    // While paused the engine's step is 0: speeds would be movement / 0.
    f32 dt = engineLogicStep();
    if (!(dt > 0.0f))
        dt = FixedStep;
    for (u32 i = 0; i < SettleIterations; ++i)
    {
        for (PhysConstraintSolver& solver : m_solvers)
            solver.preUpdateObject(owner, dt);
        for (PhysIsland* island : m_islands)
            island->iterateSystem(owner, false, dt);
        for (PhysConstraintSolver& solver : m_solvers)
            solver.solveObject(owner);
        for (PhysIsland* island : m_islands)
            island->iterateSystem(owner, true, dt);
    }
}

template <typename T>
void PhysWorld::broadphase(const AABB& box, T* first, u32 filter,
                           FixedArray<PhysCollidable*, BroadphaseCandidateMax>& out) const
{
    for (PhysCollidable* c = first; c != nullptr; c = c->m_next)
    {
        if ((filter & c->m_collisionFilter) == 0)
            continue;
        const AABB& a = c->m_aabb;
        if (box.m_min.x > a.m_max.x || box.m_min.y > a.m_max.y || box.m_max.x < a.m_min.x || box.m_max.y < a.m_min.y)
            continue;
        if (out.full())
        {
            ++m_broadphaseOverflow;
            continue;
        }
        out.push_back(c);
    }
}

template <typename T>
bool PhysWorld::sweptContacts(const Vec2d& from, const Vec2d& to, f32 angle, const PhysShape* shape, T* first,
                              u32 filter, PhysContactsContainer& contacts) const
{
    if (shape == nullptr)
        return !contacts.empty();
    AABB box(from);
    shape->calculateAABB(to, from, angle, box);
    FixedArray<PhysCollidable*, BroadphaseCandidateMax> candidates;
    broadphase(box, first, filter, candidates);
    PhysSweepInfo sweep;
    PhysCollisionSolver::calculateSweepInfo(from, to, angle, shape, sweep);
    for (PhysCollidable* candidate : candidates)
    {
        if (contacts.full())
            break;
        const u32 before = contacts.size();
        PhysCollisionSolver::collide(sweep, candidate->getSweep(), contacts);
        for (u32 i = before; i < contacts.size(); ++i)
        {
            contacts[i].m_collidableRef = candidate->getRef();
            contacts[i].m_ownerRef = candidate->m_owner;
        }
    }
    // Stable bubble sort by t: equal contacts keep candidate order.
    const u32 n = contacts.size();
    for (u32 pass = 0; pass < n; ++pass)
    {
        bool swapped = false;
        for (u32 i = 0; i + 1 < n; ++i)
        {
            if (contacts[i + 1].m_t < contacts[i].m_t)
            {
                std::swap(contacts[i], contacts[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    return !contacts.empty();
}

bool PhysWorld::checkEncroachment(const Vec2d& from, const Vec2d& to, f32 angle, const PhysShape* shape, u32 filter,
                                  f32 z, PhysContactsContainer& contacts) const
{
    ++m_encroachmentQueries;
    const PhysIsland* island = getIsland(DepthRange(z));
    if (island == nullptr)
        return false;
    return sweptContacts(from, to, angle, shape, island->getFirstBody(), filter, contacts);
}

bool PhysWorld::collidePhantoms(const Vec2d& from, const Vec2d& to, f32 angle, const PhysShape* shape, f32 z,
                                u32 filter, PhysContactsContainer& contacts) const
{
    const PhysIsland* island = getIsland(DepthRange(z));
    if (island == nullptr)
        return false;
    return sweptContacts(from, to, angle, shape, island->getFirstPhantom(), filter, contacts);
}

bool PhysWorld::rayCastEnvironment(const Vec2d& from, const Vec2d& to, u32 filter, f32 z,
                                   RayCastContacts& contacts) const
{
    const PhysIsland* island = getIsland(DepthRange(z));
    if (island == nullptr)
        return false;
    const AABB box(Vec2d(std::min(from.x, to.x), std::min(from.y, to.y)),
                   Vec2d(std::max(from.x, to.x), std::max(from.y, to.y)));
    FixedArray<PhysCollidable*, BroadphaseCandidateMax> candidates;
    broadphase(box, island->getFirstBody(), filter, candidates);
    for (PhysCollidable* candidate : candidates)
    {
        if (contacts.full())
            break;
        const u32 before = contacts.size();
        PhysCollisionSolver::rayCast(from, to, candidate->m_shape, candidate->m_pos, candidate->m_angle, contacts);
        for (u32 i = before; i < contacts.size(); ++i)
        {
            contacts[i].m_collidableRef = candidate->getRef();
            contacts[i].m_ownerRef = candidate->m_owner;
        }
    }
    return !contacts.empty();
}

void PhysWorld::checkEncroachmentBroadphase(const AABB& box, f32 z, u32 filter,
                                            FixedArray<PhysCollidable*, BroadphaseCandidateMax>& candidates) const
{
    const PhysIsland* island = getIsland(DepthRange(z));
    if (island != nullptr)
        broadphase(box, island->getFirstBody(), filter, candidates);
}

bool PhysWorld::insertEnvironmentPolyLine(PolyLine* polyline, u32 collisionFilter, f32 z)
{
    if (polyline == nullptr)
        return false;
    removeEnvironmentPolyLine(polyline);
    EnvironmentEntry entry;
    entry.m_polyline = polyline;
    entry.m_shape = new PhysShapePolyline();
    entry.m_shape->setPolyline(polyline);
    PhysBodyInitCommonInfo info;
    info.m_isStatic = true;
    info.m_owner = polyline->getRef();
    info.m_collisionFilter = collisionFilter;
    entry.m_body = allocBody(entry.m_shape, info);
    insertBody(entry.m_body, z);
    entry.m_body->updateAABB();
    // The polyline knows its body: its edits mark the body's box out of date.
    polyline->setPhysBody(entry.m_body);
    polyline->setPhysShape(entry.m_shape);
    return m_environment.push_back(entry);
}

void PhysWorld::removeEnvironmentPolyLine(const PolyLine* polyline)
{
    for (u32 i = 0; i < m_environment.size(); ++i)
    {
        EnvironmentEntry& entry = m_environment[i];
        if (entry.m_polyline != polyline)
            continue;
        if (entry.m_polyline->getPhysBody() == entry.m_body)
        {
            entry.m_polyline->setPhysBody(nullptr);
            entry.m_polyline->setPhysShape(nullptr);
        }
        removeBody(entry.m_body);
        deallocBody(entry.m_body);
        delete entry.m_shape;
        m_environment.erase(m_environment.begin() + i);
        return;
    }
}
} // namespace ZOR
