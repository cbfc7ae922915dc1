#include "gameplay/Components/Environment/SoftPlatform.h"

#include "core/container/FixedArray.h"
#include "core/log/Log.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/WorldUpdateElement.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_softPlatformBodyFilter = 1;
constexpr u32 k_softPlatformPhantomFilter = 2;
constexpr u32 k_softPlatformMovingQueryFilter = 4;
constexpr f32 k_softPlatformMinLength = 0.00001f;

// Registered on the owner, tested in this order by onEvent.
const u32 k_softPlatformEvents[] = {
    EventStickOnPolyline::GetClassCRCStatic(),
    EventStickOnPolylineChangeEdge::GetClassCRCStatic(),
    EventHanging::GetClassCRCStatic(),
    EventHangUpdate::GetClassCRCStatic(),
    HitStim::GetClassCRCStatic(),
    EventRopeSwingImpulse::GetClassCRCStatic(),
    EventBouncedOnPolyline::GetClassCRCStatic(),
    EventDisableCollision::GetClassCRCStatic(),
};

Vec2d softPlatformUnit(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > k_softPlatformMinLength ? v / length : Vec2d(0.0f, 0.0f);
}

void softPlatformSendDetach(const ObjectRef& ref)
{
    BaseObject* object = ref.getObject();
    if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
        return;
    EventDetach detach;
    static_cast<Actor*>(object)->onEvent(&detach);
}

// Takes the actor's entry (a user or a hanging actor) off the list.
template <class Entry>
void softPlatformRemoveActor(vector<Entry>& entries, const ObjectRef& actor)
{
    for (u32 i = 0; i < entries.size(); ++i)
    {
        if (entries[i].m_actor == actor)
        {
            entries.erase(entries.begin() + i);
            return;
        }
    }
}

// The actors on the platform, its users then the hanging ones, up to
// MaxDetached: gathered before any is told to leave, since telling them can
// change the lists.
template <class Users, class Hangings>
FixedArray<ObjectRef, SoftPlatform::MaxDetached> softPlatformAttachedActors(const Users& users,
                                                                            const Hangings& hangings)
{
    FixedArray<ObjectRef, SoftPlatform::MaxDetached> refs;
    for (const auto& user : users)
    {
        if (refs.size() < SoftPlatform::MaxDetached)
            refs.push_back(user.m_actor);
    }
    for (const auto& hanging : hangings)
    {
        if (refs.size() < SoftPlatform::MaxDetached)
            refs.push_back(hanging.m_actor);
    }
    return refs;
}

// An edge an event names must be one of the platform's; others are logged
// with what the actor did there.
bool softPlatformIsValidEdge(u32 edge, u32 bodyCount, const char* what)
{
    if (edge < bodyCount)
        return true;
    ZOR_LOG_WARNING("SoftPlatform: %s edge %u of a platform of %u bodies", what, edge, bodyCount);
    return false;
}
} // namespace

SoftPlatform::SoftPlatform() = default;

SoftPlatform::~SoftPlatform()
{
    // The owner keeps no listener that outlives the platform.
    SoftPlatform::setOwner(nullptr);
    clear();
}

// ---------------------------------------------------------------- owner

void SoftPlatform::destroy(SoftPlatform*& platform)
{
    if (platform == nullptr)
        return;
    platform->setOwner(nullptr);
    delete platform;
    platform = nullptr;
}

void SoftPlatform::setOwner(Actor* owner)
{
    if (owner == m_owner)
        return;
    if (m_owner != nullptr)
    {
        for (u32 classId : k_softPlatformEvents)
            m_owner->unregisterEvent(classId, this);
    }
    m_owner = owner;
    if (m_owner != nullptr)
    {
        for (u32 classId : k_softPlatformEvents)
            m_owner->registerEvent(classId, this);
    }
}

// ---------------------------------------------------------------- building

PolyLine* SoftPlatform::createPolyline(const StringID& gameMaterial) const
{
    auto* polyline = new PolyLine();
    auto* shape = new PhysShapePolyline();
    shape->setPolyline(polyline);
    polyline->setPhysShape(shape);
    if (m_owner != nullptr)
        polyline->setOwnerActor(m_owner);
    for (const BodyData& data : m_bodyData)
        polyline->addPoint(data.m_body != nullptr ? data.m_body->m_pos : Vec2d(0.0f, 0.0f));
    polyline->getPointList().setGameMaterial(gameMaterial);
    polyline->setRecomputePending();
    return polyline;
}

void SoftPlatform::createPhantomAndBody(PolyLine* shapePolyline, const StringID& gameMaterial)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || shapePolyline == nullptr || m_polyline == nullptr)
        return;
    PhysPhantomInitCommonInfo phantomInfo;
    phantomInfo.m_pos = m_owner != nullptr ? m_owner->get2DPos() : Vec2d(0.0f, 0.0f);
    phantomInfo.m_angle = 0.0f;
    phantomInfo.m_owner = shapePolyline->getRef();
    phantomInfo.m_shape = shapePolyline->getPhysShape();
    phantomInfo.m_collisionFilter = k_softPlatformPhantomFilter;
    m_phantom = world->allocPhantom(phantomInfo);
    if (m_phantom != nullptr)
        m_phantom->updateAABB();

    const GameMaterial_Template* material = GameMaterialManager::getGameMaterial(gameMaterial);
    if (material != nullptr && material->getBodyValue() != 0)
    {
        PhysBodyInitCommonInfo bodyInfo;
        bodyInfo.m_isStatic = true;
        bodyInfo.m_userScalar = 1.0f;
        bodyInfo.m_owner = m_polyline->getRef();
        bodyInfo.m_collisionFilter = material->getBodyValue();
        m_polyline->setPhysBody(world->allocBody(m_polyline->getPhysShape(), bodyInfo));
    }
    if (m_physicsRegistered && m_collisionEnabled)
        insertCollision(true);
}

void SoftPlatform::init(const SoftPlatformInitData& data)
{
    clear();
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
    {
        ZOR_LOG_ERROR("SoftPlatform: no physics world to build %u bodies in", data.m_bodies.size());
        return;
    }
    const u32 bodyCount = data.m_bodies.size();
    m_bodyData.resize(bodyCount);
    for (u32 i = 0; i < bodyCount; ++i)
    {
        const BodyInitData& in = data.m_bodies[i];
        PhysBodyInitCommonInfo info;
        info.m_isStatic = in.m_isStatic;
        info.m_pos = in.m_pos;
        info.m_angle = 0.0f;
        info.m_userScalar = 1.0f;
        info.m_owner = m_owner != nullptr ? m_owner->getRef() : ObjectRef::InvalidRef;
        info.m_collisionFilter = k_softPlatformBodyFilter;
        PhysBody* body = world->allocBody(&m_bodyShape, info);
        m_bodyData[i] = BodyData();
        m_bodyData[i].m_body = body;
        if (body == nullptr)
            continue;
        body->m_gravityMultiplier = in.m_gravityMultiplier;
        body->m_windMultiplier = in.m_windMultiplier;
        if (m_physicsRegistered)
            world->insertBody(body, data.m_depth);
    }

    m_constraintPrecision = data.m_constraintPrecision < ConstraintSolverIterationPrecision_Count
                                ? data.m_constraintPrecision
                                : ConstraintSolverIterationPrecision_Low;
    const u32 constraintCount = data.m_constraints.size();
    m_constraintData.resize(constraintCount);
    for (u32 j = 0; j < constraintCount; ++j)
    {
        const ConstraintInitData& in = data.m_constraints[j];
        ConstraintData& out = m_constraintData[j];
        out = ConstraintData();
        out.m_bodyA = in.m_bodyA;
        out.m_bodyB = in.m_bodyB;
        if (in.m_bodyA >= bodyCount || in.m_bodyB >= bodyCount)
            continue;
        PhysBody* bodyA = m_bodyData[in.m_bodyA].m_body;
        PhysBody* bodyB = m_bodyData[in.m_bodyB].m_body;
        if (bodyA == nullptr || bodyB == nullptr)
            continue;
        if (m_bodyData[in.m_bodyA].m_constraintIndex == NoIndex)
            m_bodyData[in.m_bodyA].m_constraintIndex = j;
        PhysConstraintInitCommonInfo info;
        info.m_bodyA = bodyA;
        info.m_bodyB = bodyB;
        info.m_length = (bodyB->m_pos - bodyA->m_pos).norm();
        info.m_minAngle = in.m_minAngle;
        info.m_maxAngle = in.m_maxAngle;
        info.m_minLengthOffset = in.m_minLengthOffset;
        info.m_maxLengthOffset = in.m_maxLengthOffset;
        info.m_stiffness = in.m_stiffness;
        info.m_damping = in.m_damping;
        info.m_angleLimited = in.m_limitAngle;
        info.m_elastic = in.m_elastic;
        out.m_constraint = world->allocConstraint(info);
        if (out.m_constraint != nullptr && m_physicsRegistered)
            world->insertConstraint(out.m_constraint, m_constraintPrecision);
    }

    m_flipPolyline = data.m_flipPolyline;
    m_polyline = createPolyline(data.m_gameMaterial);
    if (data.m_usePhantom || data.m_movingPolylineForceMultiplier != 0.0f)
    {
        if (m_flipPolyline)
            m_phantomPolyline = createPolyline(data.m_gameMaterial);
        m_depth = data.m_depth;
        createPhantomAndBody(m_flipPolyline ? m_phantomPolyline : m_polyline, data.m_gameMaterial);
    }

    m_depth = data.m_depth;
    m_movingPolylineForceMultiplier = data.m_movingPolylineForceMultiplier;
    m_weightMultiplier = data.m_weightMultiplier;
    m_landingMultiplier = data.m_landingMultiplier;
    m_hitMultiplier = data.m_hitMultiplier;
    m_impulseMultiplier = data.m_impulseMultiplier;
}

void SoftPlatform::init(SoftPlatform* source, u32 firstBody, const StringID& gameMaterial, bool reverse)
{
    clear();
    PhysWorld* world = PhysWorld::getptr();
    if (source == nullptr || source == this || world == nullptr)
        return;
    const u32 sourceBodies = source->m_bodyData.size();
    const u32 sourceConstraints = source->m_constraintData.size();
    if (firstBody >= sourceBodies)
    {
        ZOR_LOG_WARNING("SoftPlatform: split at body %u of a platform of %u bodies", firstBody, sourceBodies);
        return;
    }
    const u32 n = sourceBodies - firstBody;
    const u32 m = sourceConstraints > firstBody ? sourceConstraints - firstBody : 0;
    const f32 depth = source->m_depth;

    m_bodyData.resize(n);
    for (u32 i = 0; i < n; ++i)
    {
        m_bodyData[i] = BodyData();
        const PhysBody* from = source->m_bodyData[reverse ? sourceBodies - 1 - i : firstBody + i].m_body;
        if (from == nullptr)
            continue;
        PhysBodyInitCommonInfo info;
        info.m_isStatic = from->m_isStatic;
        info.m_pos = from->m_pos;
        info.m_userScalar = 1.0f;
        info.m_owner = m_owner != nullptr ? m_owner->getRef() : ObjectRef::InvalidRef;
        info.m_collisionFilter = k_softPlatformBodyFilter;
        PhysBody* body = world->allocBody(&m_bodyShape, info);
        if (body == nullptr)
            continue;
        body->copy(from);
        m_bodyData[i].m_body = body;
        if (m_physicsRegistered)
            world->insertBody(body, depth);
    }

    m_constraintPrecision = source->m_constraintPrecision;
    m_constraintData.resize(m);
    for (u32 j = 0; j < m; ++j)
    {
        const ConstraintData& from = source->m_constraintData[reverse ? sourceConstraints - 1 - j : firstBody + j];
        ConstraintData& out = m_constraintData[j];
        out = ConstraintData();
        auto mapIndex = [&](u32 index) -> u32
        {
            if (index == NoIndex)
                return NoIndex;
            if (reverse)
                return index < sourceBodies ? sourceBodies - 1 - index : NoIndex;
            return index >= firstBody ? index - firstBody : NoIndex;
        };
        out.m_bodyA = reverse ? mapIndex(from.m_bodyB) : mapIndex(from.m_bodyA);
        out.m_bodyB = reverse ? mapIndex(from.m_bodyA) : mapIndex(from.m_bodyB);
        if (out.m_bodyA >= n || out.m_bodyB >= n || from.m_constraint == nullptr)
            continue;
        PhysBody* bodyA = m_bodyData[out.m_bodyA].m_body;
        PhysBody* bodyB = m_bodyData[out.m_bodyB].m_body;
        if (bodyA == nullptr || bodyB == nullptr)
            continue;
        m_bodyData[out.m_bodyA].m_constraintIndex = j;
        const PhysConstraint* c = from.m_constraint;
        PhysConstraintInitCommonInfo info;
        info.m_bodyA = bodyA;
        info.m_bodyB = bodyB;
        info.m_length = (bodyB->m_pos - bodyA->m_pos).norm();
        info.m_minAngle = c->m_minAngle;
        info.m_maxAngle = c->m_maxAngle;
        info.m_minLengthOffset = c->m_minLengthOffset;
        info.m_maxLengthOffset = c->m_maxLengthOffset;
        info.m_stiffness = c->m_stiffness;
        info.m_damping = c->m_damping;
        info.m_angleLimited = c->hasFlag(PhysConstraint::Flag_AngleLimited);
        info.m_elastic = c->hasFlag(PhysConstraint::Flag_Elastic);
        out.m_constraint = world->allocConstraint(info);
        if (out.m_constraint != nullptr && m_physicsRegistered)
            world->insertConstraint(out.m_constraint, m_constraintPrecision);
    }

    m_depth = depth;
    if (source->m_phantom != nullptr || source->m_movingPolylineForceMultiplier != 0.0f)
    {
        m_polyline = createPolyline(gameMaterial);
        m_polyline->executeRecomputeData();
        createPhantomAndBody(m_polyline, gameMaterial);
    }

    m_movingPolylineForceMultiplier = source->m_movingPolylineForceMultiplier;
    m_weightMultiplier = source->m_weightMultiplier;
    m_landingMultiplier = source->m_landingMultiplier;
    m_hitMultiplier = source->m_hitMultiplier;
    m_impulseMultiplier = source->m_impulseMultiplier;
}

// ---------------------------------------------------------------- world

void SoftPlatform::insertCollision(bool insert)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    auto* polylineBody = m_polyline != nullptr ? static_cast<PhysBody*>(m_polyline->getPhysBody()) : nullptr;
    if (insert)
    {
        if (m_phantom != nullptr && !m_phantom->isInWorld())
            world->insertPhantom(m_phantom, m_depth);
        if (polylineBody != nullptr && !polylineBody->isInWorld())
            world->insertBody(polylineBody, m_depth);
        return;
    }
    if (m_phantom != nullptr && m_phantom->isInWorld())
        world->removePhantom(m_phantom);
    if (polylineBody != nullptr && polylineBody->isInWorld())
        world->removeBody(polylineBody);
}

void SoftPlatform::registerPhysics(bool on)
{
    if (on == m_physicsRegistered)
        return;
    PhysWorld* world = PhysWorld::getptr();
    if (world != nullptr)
    {
        for (const BodyData& data : m_bodyData)
        {
            if (data.m_body == nullptr)
                continue;
            if (on && !data.m_body->isInWorld())
                world->insertBody(data.m_body, m_depth);
            else if (!on && data.m_body->isInWorld())
                world->removeBody(data.m_body);
        }
        for (const ConstraintData& data : m_constraintData)
        {
            if (data.m_constraint == nullptr)
                continue;
            if (on && !data.m_constraint->isInSolver())
                world->insertConstraint(data.m_constraint, m_constraintPrecision);
            else if (!on && data.m_constraint->isInSolver())
                world->removeConstraint(data.m_constraint, m_constraintPrecision);
        }
    }
    if (m_collisionEnabled)
        insertCollision(on);
    m_physicsRegistered = on;
    if (on)
        return;
    // The actors are told, the lists stay until they report leaving.
    const FixedArray<ObjectRef, MaxDetached> refs = softPlatformAttachedActors(m_users, m_hangingActors);
    for (const ObjectRef& ref : refs)
        softPlatformSendDetach(ref);
}

void SoftPlatform::setDepth(f32 depth, bool moveBodies)
{
    m_depth = depth;
    if (!moveBodies)
        return;
    for (const BodyData& data : m_bodyData)
    {
        if (data.m_body != nullptr)
            data.m_body->setPos3D(Vec3d(data.m_body->m_pos.x, data.m_body->m_pos.y, depth));
    }
    if (m_phantom != nullptr && m_owner != nullptr)
        m_phantom->setPos3D(m_owner->getPos());
}

void SoftPlatform::detachActors()
{
    const FixedArray<ObjectRef, MaxDetached> refs = softPlatformAttachedActors(m_users, m_hangingActors);
    m_users.clear();
    m_hangingActors.clear();
    for (const ObjectRef& ref : refs)
        softPlatformSendDetach(ref);
}

void SoftPlatform::freePolyline(PolyLine*& polyline)
{
    if (polyline == nullptr)
        return;
    if (PhysCollidable* body = polyline->getPhysBody())
    {
        if (PhysWorld* world = PhysWorld::getptr())
            world->deallocBody(static_cast<PhysBody*>(body));
        polyline->setPhysBody(nullptr);
    }
    PhysShape* shape = polyline->getPhysShape();
    polyline->setPhysShape(nullptr);
    delete shape;
    delete polyline;
    polyline = nullptr;
}

void SoftPlatform::clear()
{
    detachActors();
    PhysWorld* world = PhysWorld::getptr();
    for (BodyData& data : m_bodyData)
    {
        if (data.m_body != nullptr && world != nullptr)
        {
            if (data.m_body->isInWorld())
                world->removeBody(data.m_body);
            world->deallocBody(data.m_body);
        }
        data.m_body = nullptr;
    }
    for (ConstraintData& data : m_constraintData)
    {
        if (data.m_constraint != nullptr && world != nullptr)
        {
            if (data.m_constraint->isInSolver())
                world->removeConstraint(data.m_constraint, m_constraintPrecision);
            world->deallocConstraint(data.m_constraint);
        }
        data.m_constraint = nullptr;
    }
    m_bodyData.clear();
    m_constraintData.clear();
    insertCollision(false);
    if (m_phantom != nullptr && world != nullptr)
        world->deallocPhantom(m_phantom);
    m_phantom = nullptr;
    freePolyline(m_polyline);
    freePolyline(m_phantomPolyline);
}

void SoftPlatform::startDestroy()
{
    detachActors();
    if (m_polyline != nullptr)
        m_polyline->onStartDestroy();
    if (m_phantomPolyline != nullptr)
        m_phantomPolyline->onStartDestroy();
}

// ---------------------------------------------------------------- frame

void SoftPlatform::update(f32 dt)
{
    if (m_owner != nullptr)
    {
        if (const PhysWorld* world = PhysWorld::getptr())
            m_gravity = world->getGravity(m_owner->get2DPos(), m_depth);
    }
    if (m_polyline != nullptr && m_collisionEnabled)
        updatePolyline();
    addForces(dt);
}

void SoftPlatform::updatePolyline()
{
    const u32 count = m_bodyData.size();
    const u32 points = m_polyline->getPosCount();
    for (u32 j = 0; j < count && j < points; ++j)
    {
        const PhysBody* body = m_bodyData[m_flipPolyline ? count - 1 - j : j].m_body;
        if (body != nullptr)
            m_polyline->setPosAt(body->m_pos, j);
    }
    m_polyline->setRecomputePending();
    if (m_flipPolyline && m_phantom != nullptr && m_phantomPolyline != nullptr)
    {
        const u32 phantomPoints = m_phantomPolyline->getPosCount();
        for (u32 k = 0; k < count && k < phantomPoints; ++k)
        {
            if (const PhysBody* body = m_bodyData[k].m_body)
                m_phantomPolyline->setPosAt(body->m_pos, k);
        }
        m_phantomPolyline->executeRecomputeData();
    }
    if (m_phantom != nullptr)
    {
        if (m_owner != nullptr)
            m_phantom->setPos3D(m_owner->getPos());
        m_phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
        m_phantom->updateAABB();
    }
    if (m_polyline->isRecomputePending())
        m_polyline->executeRecomputeData();
}

void SoftPlatform::addForces(f32)
{
    addUserForces();
    addHangingForces();
    addMovingPolylineForces();
}

bool SoftPlatform::getEdgeBodies(u32 bodyIndex, PhysBody*& bodyA, PhysBody*& bodyB) const
{
    bodyA = nullptr;
    bodyB = nullptr;
    if (bodyIndex >= m_bodyData.size())
        return false;
    const u32 constraintIndex = m_bodyData[bodyIndex].m_constraintIndex;
    if (constraintIndex >= m_constraintData.size())
        return false;
    const ConstraintData& constraint = m_constraintData[constraintIndex];
    if (constraint.m_constraint == nullptr || constraint.m_bodyB >= m_bodyData.size())
        return false;
    bodyA = m_bodyData[bodyIndex].m_body;
    bodyB = m_bodyData[constraint.m_bodyB].m_body;
    return bodyA != nullptr && bodyB != nullptr;
}

void SoftPlatform::addUserForces()
{
    for (const User& user : m_users)
    {
        PhysBody* bodyA = nullptr;
        PhysBody* bodyB = nullptr;
        if (!getEdgeBodies(user.m_edgeIndex, bodyA, bodyB))
            continue;
        const Actor* actor = ActorRef(user.m_actor).getActor();
        if (actor == nullptr)
            continue;
        const Vec2d d = softPlatformUnit(bodyB->m_pos - bodyA->m_pos);
        const Vec2d point = bodyA->m_pos + d * d.dot(actor->get2DPos() - bodyA->m_pos);
        applyForce(user.m_edgeIndex, m_gravity * (user.m_weight * m_weightMultiplier), point);
    }
}

void SoftPlatform::addHangingForces()
{
    for (const Hanging& hanging : m_hangingActors)
    {
        PhysBody* bodyA = nullptr;
        PhysBody* bodyB = nullptr;
        if (!getEdgeBodies(hanging.m_edgeIndex, bodyA, bodyB))
            continue;
        const Vec2d point = bodyA->m_pos + (bodyB->m_pos - bodyA->m_pos) * hanging.m_edgeRatio;
        applyForce(hanging.m_edgeIndex, m_gravity * (hanging.m_weight * m_weightMultiplier), point);
    }
}

void SoftPlatform::addMovingPolylineForces()
{
    if (m_phantom == nullptr || m_movingPolylineForceMultiplier == 0.0f || m_phantom->m_shape == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    PhysContactsContainer contacts;
    world->collidePhantoms(m_phantom->m_pos, m_phantom->m_pos, m_phantom->m_angle, m_phantom->m_shape, m_depth,
                           k_softPlatformMovingQueryFilter, contacts);
    for (const SCollidableContact& contact : contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge || contact.m_edgeIndex >= m_bodyData.size())
            continue;
        // A phantom is owned by its actor.
        BaseObject* object = contact.m_collidableRef.getObject();
        if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
            object = contact.m_ownerRef.getObject();
        if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
            continue;
        auto* actor = static_cast<Actor*>(object);
        EventQueryPhysicsData query;
        actor->onEvent(&query);
        if (query.getSpeed() == Vec2d(0.0f, 0.0f))
            continue;
        applyForce(contact.m_edgeIndex, query.getSpeed() * m_movingPolylineForceMultiplier, actor->get2DPos());
    }
}

PhysBody* SoftPlatform::getBody(u32 index) const
{
    return index < m_bodyData.size() ? m_bodyData[index].m_body : nullptr;
}

PhysConstraint* SoftPlatform::getConstraint(u32 index) const
{
    return index < m_constraintData.size() ? m_constraintData[index].m_constraint : nullptr;
}

void SoftPlatform::applyForce(u32 bodyIndex, const Vec2d& force, const Vec2d& point)
{
    PhysBody* body = getBody(bodyIndex);
    if (body == nullptr)
        return;
    body->m_force += force;
    PhysBody* bodyA = nullptr;
    PhysBody* bodyB = nullptr;
    if (getEdgeBodies(bodyIndex, bodyA, bodyB))
    {
        const Vec2d offset = point - bodyA->m_pos;
        const Vec2d u = softPlatformUnit(offset);
        const Vec2d v = softPlatformUnit(bodyB->m_pos - bodyA->m_pos);
        const f32 k = (1.0f - std::fabs(u.dot(v))) * force.norm();
        bodyB->m_force -= offset * k;
    }
    forwardForceToParent(force, point);
}

void SoftPlatform::applyImpulse(u32 bodyIndex, const Vec2d& impulse, f32 edgeRatio)
{
    PhysBody* body = getBody(bodyIndex);
    if (body == nullptr)
        return;
    body->m_force += impulse * std::fabs(1.0f - edgeRatio);
    PhysBody* bodyA = nullptr;
    PhysBody* bodyB = nullptr;
    if (getEdgeBodies(bodyIndex, bodyA, bodyB))
        bodyB->m_force += impulse * std::fabs(edgeRatio);
}

void SoftPlatform::forwardForceToParent(const Vec2d& force, const Vec2d& point) const
{
    if (m_owner == nullptr)
        return;
    const WorldUpdateElement* element = m_owner->getWorldUpdateElement();
    if (element == nullptr || element->m_parent == nullptr)
        return;
    // Any actor parent but a sub-scene hears of the force, the actor of
    // another soft platform included.
    Pickable* parent = element->m_parent->m_pickable;
    if (parent == nullptr || !parent->IsClassCRC(Actor::GetClassCRCStatic()) ||
        parent->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        return;
    EventForceOnActor event(m_owner->getRef(), point, force);
    static_cast<Actor*>(parent)->onEvent(&event);
}

// ---------------------------------------------------------------- events

bool SoftPlatform::isOwnPolyline(const ObjectRef& polyline) const
{
    return m_polyline != nullptr && polyline.isValid() && polyline == m_polyline->getRef();
}

void SoftPlatform::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        processNewUser(static_cast<EventStickOnPolyline*>(event));
    else if (event->IsClassCRC(EventStickOnPolylineChangeEdge::GetClassCRCStatic()))
        processUserEdgeChange(static_cast<EventStickOnPolylineChangeEdge*>(event));
    else if (event->IsClassCRC(EventHanging::GetClassCRCStatic()))
        processHangingNew(static_cast<EventHanging*>(event));
    else if (event->IsClassCRC(EventHangUpdate::GetClassCRCStatic()))
        processHangingUpdate(static_cast<EventHangUpdate*>(event));
    else if (event->IsClassCRC(HitStim::GetClassCRCStatic()))
        processHitStim(static_cast<HitStim*>(event));
    else if (event->IsClassCRC(EventRopeSwingImpulse::GetClassCRCStatic()))
        processRopeSwingImpulse(static_cast<EventRopeSwingImpulse*>(event));
    else if (event->IsClassCRC(EventBouncedOnPolyline::GetClassCRCStatic()))
        processBounceEvent(static_cast<EventBouncedOnPolyline*>(event));
    else if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        processDisableCollision(static_cast<EventDisableCollision*>(event));
}

void SoftPlatform::processNewUser(EventStickOnPolyline* event)
{
    if (!isOwnPolyline(event->getPolyline()))
        return;
    if (!event->getIsSticked())
    {
        softPlatformRemoveActor(m_users, event->getSender());
        return;
    }
    const u32 edge = event->getEdgeIndex();
    if (!softPlatformIsValidEdge(edge, m_bodyData.size(), "a user landed on"))
        return;
    User user;
    user.m_actor = event->getSender();
    user.m_edgeIndex = edge;
    user.m_weight = event->getWeight();
    m_users.push_back(user);
    applyForce(edge, event->getSpeed() * (m_landingMultiplier * user.m_weight * m_weightMultiplier), event->getPos());
}

void SoftPlatform::processUserEdgeChange(EventStickOnPolylineChangeEdge* event)
{
    if (!isOwnPolyline(event->getPolyline()))
        return;
    for (User& user : m_users)
    {
        if (user.m_actor == event->getSender())
        {
            user.m_edgeIndex = event->getEdgeIndex();
            return;
        }
    }
}

void SoftPlatform::processHangingNew(EventHanging* event)
{
    if (!isOwnPolyline(event->getPolyline()))
        return;
    if (!event->getIsHanging())
    {
        softPlatformRemoveActor(m_hangingActors, event->getSender());
        return;
    }
    const u32 edge = event->getEdgeIndex();
    if (!softPlatformIsValidEdge(edge, m_bodyData.size(), "an actor hangs on"))
        return;
    if (const Actor* sender = ActorRef(event->getSender()).getActor())
        applyForce(edge, event->getSpeed() * (m_landingMultiplier * event->getWeight() * m_weightMultiplier),
                   sender->get2DPos());
    Hanging hanging;
    hanging.m_actor = event->getSender();
    hanging.m_edgeIndex = edge;
    hanging.m_weight = event->getWeight();
    hanging.m_edgeRatio = event->getEdgeRatio();
    m_hangingActors.push_back(hanging);
}

void SoftPlatform::processHangingUpdate(EventHangUpdate* event)
{
    for (Hanging& hanging : m_hangingActors)
    {
        if (hanging.m_actor == event->getSender())
        {
            hanging.m_edgeIndex = event->getEdgeIndex();
            hanging.m_edgeRatio = event->getEdgeRatio();
            hanging.m_weight = event->getWeight();
            return;
        }
    }
}

void SoftPlatform::processHitStim(HitStim* event)
{
    if (m_polyline == nullptr)
        return;
    for (const SCollidableContact& contact : event->getContacts())
    {
        // The polyline's body is the collidable; its owner is the polyline.
        if (contact.m_collidableRef != m_polyline->getRef() && contact.m_ownerRef != m_polyline->getRef())
            continue;
        if (contact.m_edgeIndex >= m_bodyData.size())
        {
            ZOR_LOG_WARNING("SoftPlatform: a hit on edge %u of a platform of %u bodies", contact.m_edgeIndex,
                            m_bodyData.size());
            return;
        }
        const f32 level = static_cast<f32>(event->getHitLevel()) + 1.0f;
        applyForce(contact.m_edgeIndex, event->getDirection() * (level * m_hitMultiplier), event->getPos());
        return;
    }
}

void SoftPlatform::processRopeSwingImpulse(EventRopeSwingImpulse* event)
{
    if (!isOwnPolyline(event->getPolyline()))
        return;
    const u32 edge = event->getEdgeIndex();
    if (edge == NoIndex)
        return;
    if (edge >= m_bodyData.size())
    {
        ZOR_LOG_WARNING("SoftPlatform: a swing impulse on edge %u of a platform of %u bodies", edge, m_bodyData.size());
        return;
    }
    if (event->getMass() == 0.0f)
    {
        ZOR_LOG_WARNING("SoftPlatform: a swing impulse with a divisor of 0 is ignored");
        return;
    }
    const Vec2d impulse = event->getImpulse() * (1.0f / event->getMass()) * m_impulseMultiplier;
    applyImpulse(edge, impulse, event->getEdgeRatio());
    forwardForceToParent(impulse, m_bodyData[edge].m_body != nullptr ? m_bodyData[edge].m_body->m_pos : Vec2d());
}

void SoftPlatform::processBounceEvent(EventBouncedOnPolyline* event)
{
    if (!isOwnPolyline(event->getPolyline()))
        return;
    const u32 edge = event->getEdgeIndex();
    if (edge == NoIndex)
        return;
    PhysBody* body = getBody(edge);
    if (body == nullptr)
    {
        ZOR_LOG_WARNING("SoftPlatform: a bounce on edge %u of a platform of %u bodies", edge, m_bodyData.size());
        return;
    }
    // Like the rope impulses, a bounce goes through the body's accumulated
    // force scaled by the impulse multiplier, so the next step integrates it
    // with the rest rather than overwriting the body's speed.
    body->m_force -= event->getBounce() * m_impulseMultiplier;
}

void SoftPlatform::processDisableCollision(EventDisableCollision* event)
{
    const bool enabled = !event->getDisable();
    if (enabled == m_collisionEnabled)
        return;
    m_collisionEnabled = enabled;
    if (!m_physicsRegistered)
        return;
    insertCollision(enabled);
    if (!enabled)
        detachActors();
}

// ---------------------------------------------------------------- cut

void SoftPlatform::cut(u32 bodyIndex)
{
    if (bodyIndex >= m_bodyData.size())
    {
        ZOR_LOG_WARNING("SoftPlatform: cut at body %u of a platform of %u bodies", bodyIndex, m_bodyData.size());
        return;
    }
    PhysWorld* world = PhysWorld::getptr();
    auto release = [&](ConstraintData& data)
    {
        if (data.m_constraint != nullptr && world != nullptr)
        {
            if (data.m_constraint->isInSolver())
                world->removeConstraint(data.m_constraint, m_constraintPrecision);
            world->deallocConstraint(data.m_constraint);
        }
        data.m_constraint = nullptr;
    };
    while (m_bodyData.size() > bodyIndex + 1)
    {
        BodyData& last = m_bodyData.back();
        if (last.m_body != nullptr && world != nullptr)
        {
            if (last.m_body->isInWorld())
                world->removeBody(last.m_body);
            world->deallocBody(last.m_body);
        }
        m_bodyData.pop_back();
    }
    m_bodyData.back().m_constraintIndex = NoIndex;
    while (m_constraintData.size() > bodyIndex)
    {
        release(m_constraintData.back());
        m_constraintData.pop_back();
    }
    // Kept constraints that named a dropped body would hold a freed body;
    // kept bodies never lead to a dropped constraint.
    const u32 bodies = m_bodyData.size();
    for (ConstraintData& data : m_constraintData)
    {
        if (data.m_constraint != nullptr && (data.m_bodyA >= bodies || data.m_bodyB >= bodies))
            release(data);
    }
    for (BodyData& data : m_bodyData)
    {
        if (data.m_constraintIndex != NoIndex && (data.m_constraintIndex >= m_constraintData.size() ||
                                                  m_constraintData[data.m_constraintIndex].m_constraint == nullptr))
            data.m_constraintIndex = NoIndex;
    }
    if (m_polyline != nullptr)
    {
        while (m_polyline->getPosCount() > bodies)
            m_polyline->erasePosAt(m_polyline->getPosCount() - 1);
        m_polyline->setRecomputePending();
    }
}
} // namespace ZOR
