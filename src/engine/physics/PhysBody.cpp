#include "engine/physics/PhysBody.h"

#include "engine/actors/Actor.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"

namespace ZOR
{
void PhysCollidable::init(const PhysShape* shape, const Vec2d& pos, f32 angle, ObjectRef owner, u32 collisionFilter)
{
    m_island = nullptr;
    m_owner = owner;
    m_collisionFilter = collisionFilter;
    setFlag(Flag_AabbDirty, true);
    setFlag(Flag_SweepStale, false);
    m_next = nullptr;
    m_prev = nullptr;
    m_prevPos = pos;
    m_pos = pos;
    m_angle = angle;
    m_moving = false;
    m_movement = Vec2d(0.0f, 0.0f);
    m_movementLength = 0.0f;
    m_shape = shape;
}

void PhysCollidable::setPos(const Vec2d& p)
{
    m_movement = p - m_prevPos;
    m_movementLength = m_movement.norm();
    if (m_movementLength == 0.0f)
    {
        m_movementDir = Vec2d(0.0f, 0.0f);
        m_moving = false;
    }
    else
    {
        m_movementDir = m_movement / m_movementLength;
        m_moving = true;
    }
    m_pos = p;
    m_flags = static_cast<u8>((m_flags | Flag_AabbDirty) & ~Flag_SweepStale);
}

void PhysCollidable::setPos3D(const Vec3d& p)
{
    setPos(Vec2d(p.x, p.y));
}

namespace
{
// The world holding the collidable when z leaves its island's depth range.
PhysWorld* worldToMoveIn(const PhysCollidable& collidable, f32 z)
{
    if (collidable.m_island == nullptr || DepthRange(z) == collidable.m_island->getDepth())
        return nullptr;
    return PhysWorld::getptr();
}
} // namespace

void PhysBody::setPos3D(const Vec3d& p)
{
    if (PhysWorld* world = worldToMoveIn(*this, p.z))
    {
        world->removeBody(this);
        world->insertBody(this, p.z);
    }
    setPos(Vec2d(p.x, p.y));
}

void PhysPhantom::setPos3D(const Vec3d& p)
{
    if (PhysWorld* world = worldToMoveIn(*this, p.z))
    {
        world->removePhantom(this);
        world->insertPhantom(this, p.z);
    }
    setPos(Vec2d(p.x, p.y));
}

void PhysCollidable::synchronizePos()
{
    setFlag(Flag_SweepStale, false);
    m_prevPos = m_pos;
    m_moving = false;
    m_movement = Vec2d(0.0f, 0.0f);
    m_movementLength = 0.0f;
}

void PhysCollidable::updateAABB()
{
    if (!hasFlag(Flag_AabbDirty))
        return;
    if (m_shape != nullptr)
        m_shape->calculateAABB(m_pos, m_prevPos, m_angle, m_aabb);
    setFlag(Flag_AabbDirty, false);
}

void PhysCollidable::copy(const PhysCollidable* other)
{
    m_island = nullptr;
    m_collisionFilter = other->m_collisionFilter;
    setFlag(Flag_AabbDirty, true);
    m_prevPos = other->m_prevPos;
    m_pos = other->m_pos;
    m_angle = other->m_angle;
    m_moving = other->m_moving;
    m_movement = other->m_movement;
    m_movementLength = other->m_movementLength;
    m_movementDir = other->m_movementDir;
    setFlag(Flag_SweepStale, other->hasFlag(Flag_SweepStale));
}

void PhysBody::init(PhysShape* shape, const PhysBodyInitCommonInfo& info)
{
    PhysCollidable::init(shape, info.m_pos, info.m_angle, info.m_owner, info.m_collisionFilter);
    m_force = Vec2d(0.0f, 0.0f);
    m_speed = Vec2d(0.0f, 0.0f);
    m_userScalar = info.m_userScalar;
    m_gravityMultiplier = 1.0f;
    m_windMultiplier = 1.0f;
    m_gravityOverride = Vec2d(0.0f, 0.0f);
    m_isStatic = info.m_isStatic;
}

void PhysBody::copy(const PhysBody* other)
{
    PhysCollidable::copy(other);
    m_force = other->m_force;
    m_speed = other->m_speed;
    m_gravityOverride = other->m_gravityOverride;
    m_userScalar = other->m_userScalar;
    m_gravityMultiplier = other->m_gravityMultiplier;
    m_windMultiplier = other->m_windMultiplier;
    m_isStatic = other->m_isStatic;
}

void PhysBody::update(f32 dt)
{
    Vec2d gravity = m_gravityOverride;
    Vec2d second;
    if ((gravity.x == 0.0f && gravity.y == 0.0f) &&
        !(m_island != nullptr && m_island->getGravityModifier(m_pos, gravity, second)))
    {
        const f32 z = m_island != nullptr ? m_island->getDepth().getValue() : 0.0f;
        const PhysWorld* world = PhysWorld::getptr();
        gravity = world != nullptr ? world->getGravity(m_pos, z, m_island) : PhysWorld::DefaultGravity;
    }
    m_force += gravity * m_gravityMultiplier;
    if (m_island != nullptr)
    {
        PhysActorForces winds;
        m_island->getWindForces(m_pos, m_speed, winds);
        Vec2d wind(0.0f, 0.0f);
        for (const PhysActorForce& w : winds)
            wind += w.m_force;
        m_force += wind * m_windMultiplier;
    }
    m_speed += m_force * dt;
    setPos(m_pos + m_speed * dt);
}

void PhysBody::postUpdate(f32 dt)
{
    if (!m_isStatic)
        m_speed = m_moving ? m_movement / dt : Vec2d(0.0f, 0.0f);
    synchronizePos();
    m_force = Vec2d(0.0f, 0.0f);
}

void PhysPhantom::init(const PhysPhantomInitCommonInfo& info)
{
    PhysCollidable::init(info.m_shape, info.m_pos, info.m_angle, info.m_owner, info.m_collisionFilter);
}

namespace
{
template <typename T>
void linkAppend(T* node, T*& head, T*& tail)
{
    node->m_next = nullptr;
    node->m_prev = tail;
    if (tail != nullptr)
        tail->m_next = node;
    else
        head = node;
    tail = node;
}

template <typename T>
void linkRemove(PhysCollidable* node, T*& head, T*& tail)
{
    if (node->m_prev != nullptr)
        node->m_prev->m_next = node->m_next;
    else if (head == node)
        head = static_cast<T*>(node->m_next);
    else
        return; // not in this list
    if (node->m_next != nullptr)
        node->m_next->m_prev = node->m_prev;
    else
        tail = static_cast<T*>(node->m_prev);
}
} // namespace

void PhysIsland::insertBody(PhysBody* body)
{
    body->m_island = this;
    if (body->m_collisionFilter != 1u)
    {
        PhysCollidable* head = m_bodyHead;
        PhysCollidable* tail = m_bodyTail;
        linkAppend(static_cast<PhysCollidable*>(body), head, tail);
        m_bodyHead = static_cast<PhysBody*>(head);
        m_bodyTail = static_cast<PhysBody*>(tail);
    }
    if (!body->m_isStatic)
    {
        body->m_nextDynamic = nullptr;
        body->m_prevDynamic = m_dynamicTail;
        if (m_dynamicTail != nullptr)
            m_dynamicTail->m_nextDynamic = body;
        else
            m_dynamicHead = body;
        m_dynamicTail = body;
    }
}

void PhysIsland::removeBody(PhysBody* body)
{
    linkRemove(body, m_bodyHead, m_bodyTail);
    if (!body->m_isStatic && (body->m_prevDynamic != nullptr || m_dynamicHead == body))
    {
        if (body->m_prevDynamic != nullptr)
            body->m_prevDynamic->m_nextDynamic = body->m_nextDynamic;
        else
            m_dynamicHead = body->m_nextDynamic;
        if (body->m_nextDynamic != nullptr)
            body->m_nextDynamic->m_prevDynamic = body->m_prevDynamic;
        else
            m_dynamicTail = body->m_prevDynamic;
    }
    body->m_next = nullptr;
    body->m_prev = nullptr;
    body->m_nextDynamic = nullptr;
    body->m_prevDynamic = nullptr;
    body->m_island = nullptr;
}

void PhysIsland::insertPhantom(PhysPhantom* phantom)
{
    phantom->m_island = this;
    PhysCollidable* head = m_phantomHead;
    PhysCollidable* tail = m_phantomTail;
    linkAppend(static_cast<PhysCollidable*>(phantom), head, tail);
    m_phantomHead = static_cast<PhysPhantom*>(head);
    m_phantomTail = static_cast<PhysPhantom*>(tail);
}

void PhysIsland::removePhantom(PhysPhantom* phantom)
{
    linkRemove(phantom, m_phantomHead, m_phantomTail);
    phantom->m_next = nullptr;
    phantom->m_prev = nullptr;
    phantom->m_island = nullptr;
}

void PhysIsland::update(f32 dt)
{
    for (PhysBody* body = m_bodyHead; body != nullptr; body = body->nextBody())
        body->startFrame();
    if (m_dynamicHead == nullptr)
        return;
    for (PhysBody* body = m_dynamicHead; body != nullptr; body = body->m_nextDynamic)
        body->startFrame();
    m_gravityPlaced = placeGravityZones();
    for (PhysBody* body = m_dynamicHead; body != nullptr; body = body->m_nextDynamic)
        body->update(dt);
    m_gravityPlaced = false;
}

void PhysIsland::postUpdate(f32 dt)
{
    // A dynamic body may sit in both lists: it ends its step with the dynamic
    // ones, once, so that its speed is not zeroed by a second call (which
    // would start every step from rest: the body could never gather speed).
    for (PhysBody* body = m_bodyHead; body != nullptr; body = body->nextBody())
        if (body->m_isStatic)
            body->postUpdate(dt);
    for (PhysBody* body = m_dynamicHead; body != nullptr; body = body->m_nextDynamic)
        body->postUpdate(dt);
    for (PhysPhantom* phantom = m_phantomHead; phantom != nullptr; phantom = phantom->nextPhantom())
        phantom->synchronizePos();
}

namespace
{
// The registering actor, or null when it is gone or the reference names an
// object that is not an actor.
const Actor* livingActor(ObjectRef ref)
{
    return ActorRef(ref).getActor<Actor, BaseObject>();
}

void removeFirst(vector<ActorForceModifier*, MemoryId::mId_Physics>& list, ActorForceModifier* modifier)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i] == modifier)
        {
            list.erase(list.begin() + i);
            return;
        }
    }
}
} // namespace

void PhysIsland::removeGravityModifier(ActorForceModifier* modifier)
{
    removeFirst(m_gravityModifiers, modifier);
}

void PhysIsland::removeWindForce(ActorForceModifier* modifier)
{
    removeFirst(m_windForces, modifier);
}

bool PhysIsland::placeGravityZones()
{
    m_placedGravity.clear();
    for (const ActorForceModifier* reg : m_gravityModifiers)
    {
        const Actor* actor = livingActor(reg->m_actor);
        if (actor == nullptr)
            continue;
        PlacedZone zone;
        zone.m_modifier = reg->m_modifier;
        zone.m_at = reg->m_modifier->place(actor->get2DPos(), actor->getAngle(), actor->getScale(), actor->isFlipped());
        if (!m_placedGravity.push_back(zone))
            return false;
    }
    return true;
}

bool PhysIsland::getGravityModifier(const Vec2d& pos, Vec2d& gravity, Vec2d& second) const
{
    if (m_gravityPlaced)
    {
        for (const PlacedZone& zone : m_placedGravity)
            if (zone.m_modifier->checkForcePlaced(zone.m_at, pos, Vec2d(0.0f, 0.0f), gravity, second))
                return true;
        return false;
    }
    for (const ActorForceModifier* reg : m_gravityModifiers)
    {
        const Actor* actor = livingActor(reg->m_actor);
        if (actor == nullptr)
            continue;
        if (reg->m_modifier->checkForce(actor->get2DPos(), actor->getAngle(), actor->getScale(), actor->isFlipped(),
                                        pos, Vec2d(0.0f, 0.0f), gravity, second))
            return true;
    }
    return false;
}

void PhysIsland::getWindForces(const Vec2d& pos, const Vec2d& speed, PhysActorForces& out) const
{
    for (const ActorForceModifier* reg : m_windForces)
    {
        if (out.full())
            return;
        const Actor* actor = livingActor(reg->m_actor);
        if (actor == nullptr)
            continue;
        PhysActorForce found;
        if (reg->m_modifier->checkForce(actor->get2DPos(), actor->getAngle(), actor->getScale(), actor->isFlipped(),
                                        pos, speed, found.m_force, found.m_speedMultiplier))
        {
            found.m_actor = reg->m_actor;
            found.m_flags = reg->m_flags;
            out.push_back(found);
        }
    }
}

void PhysIsland::iterateSystem(ObjectRef owner, bool post, f32 dt)
{
    for (PhysBody* body = m_dynamicHead; body != nullptr; body = body->m_nextDynamic)
    {
        if (!(body->m_owner == owner))
            continue;
        if (post)
            body->postUpdate(dt);
        else
            body->update(dt);
    }
}
} // namespace ZOR
