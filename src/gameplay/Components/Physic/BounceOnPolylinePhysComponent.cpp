#include "gameplay/Components/Physic/BounceOnPolylinePhysComponent.h"

#include "core/math/Angle.h"
#include "core/math/Geometry2d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265358979f;

Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > 1e-5f ? v / length : Vec2d(0.0f, 0.0f);
}

const BounceOnPolylinePhysComponent_Template* bounceOnPolylineTemplateOf(const ActorComponent_Template* tpl)
{
    return static_cast<const BounceOnPolylinePhysComponent_Template*>(tpl);
}

f32 engineLogicStep()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
}
} // namespace

BounceOnPolylinePhysComponent::~BounceOnPolylinePhysComponent()
{
    clear();
}

void BounceOnPolylinePhysComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent");
    PhysComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent");
}

void BounceOnPolylinePhysComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    PhysComponent::onActorLoaded(kind);
    // Room for every player slot, so that landing characters do not grow
    // the list in the usual case.
    const u32 slots = GameManager::s_instance != nullptr ? GameManager::s_instance->getPlayerSlotCount() : 0u;
    m_users.reserve(slots);
    if (const BounceOnPolylinePhysComponent_Template* tpl = bounceOnPolylineTemplateOf(m_template))
        m_windMultiplier = tpl->m_windMultiplier;
    clear();
    initPhantom();
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
    }
}

void BounceOnPolylinePhysComponent::clear()
{
    if (m_phantom != nullptr)
    {
        if (PhysWorld* world = PhysWorld::getptr())
        {
            if (m_phantomInWorld)
                world->removePhantom(m_phantom);
            world->deallocPhantom(m_phantom);
        }
        m_phantom = nullptr;
    }
    m_phantomInWorld = false;
}

void BounceOnPolylinePhysComponent::initPhantom()
{
    const BounceOnPolylinePhysComponent_Template* tpl = bounceOnPolylineTemplateOf(m_template);
    if (tpl == nullptr || m_actor == nullptr)
        return;
    m_shape.setRadius(m_radiusFactor * tpl->m_radius * m_actor->getScale().y);
    PhysWorld* world = PhysWorld::getptr();
    if (m_phantom == nullptr && world != nullptr)
    {
        PhysPhantomInitCommonInfo info;
        info.m_pos = m_actor->get2DPos();
        info.m_angle = m_actor->getAngle();
        info.m_owner = m_actor->getRef();
        info.m_shape = &m_shape;
        info.m_collisionFilter = 4;
        m_phantom = world->allocPhantom(info);
        m_collisionFilter = 2;
        if (m_phantom != nullptr)
            m_phantom->updateAABB();
    }
}

void BounceOnPolylinePhysComponent::onBecomeActive()
{
    PhysWorld* world = PhysWorld::getptr();
    if (m_phantom == nullptr || m_phantomInWorld || world == nullptr || m_actor == nullptr)
        return;
    world->insertPhantom(m_phantom, m_actor->getDepth());
    m_phantomInWorld = true;
}

void BounceOnPolylinePhysComponent::onBecomeInactive()
{
    PhysWorld* world = PhysWorld::getptr();
    if (m_phantom == nullptr || !m_phantomInWorld || world == nullptr)
        return;
    world->removePhantom(m_phantom);
    m_phantomInWorld = false;
}

void BounceOnPolylinePhysComponent::onEvent(Event* event)
{
    if (event != nullptr)
    {
        if (event->IsClassCRC(HitStim::GetClassCRCStatic()))
            storeHitInfo(static_cast<HitStim*>(event));
        else if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
            processNewUser(static_cast<EventStickOnPolyline*>(event));
    }
    PhysComponent::onEvent(event);
}

void BounceOnPolylinePhysComponent::Update(f32 dt)
{
    if (m_disabled || m_actor == nullptr || m_template == nullptr)
        return;
    computeForces(dt);
    applyForces(dt);
    alignWithGravity(dt);
    resetForces();
    checkContacts();
}

void BounceOnPolylinePhysComponent::computeForces(f32 dt)
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    const Vec2d pos = m_actor->get2DPos();
    PhysActorForces winds;
    world->getWindForces(pos, m_speed, m_actor->getDepth(), winds);
    Vec2d wind(0.0f, 0.0f);
    for (const PhysActorForce& force : winds)
        wind += force.m_force;
    addForce(wind * m_windMultiplier);
    addForce(world->getGravity(pos, m_actor->getDepth()) * m_gravityMultiplier);
    // A paused step (0) keeps the bounce for the next step that moves.
    if (m_pendingBounceSpeed != Vec2d(0.0f, 0.0f) && dt != 0.0f)
    {
        setSpeed(Vec2d(0.0f, 0.0f));
        addForce(m_pendingBounceSpeed / dt);
        m_pendingBounceSpeed = Vec2d(0.0f, 0.0f);
    }
    if (m_hitDirection != Vec2d(0.0f, 0.0f))
    {
        addForce(m_hitDirection *
                 (static_cast<f32>(m_hitLevel + 1) * bounceOnPolylineTemplateOf(m_template)->m_hitForce));
        m_hitDirection = Vec2d(0.0f, 0.0f);
        m_hitLevel = 0;
    }
}

void BounceOnPolylinePhysComponent::applyForces(f32 dt)
{
    setSpeed(m_speed + m_force * dt);
    m_previousPos = m_actor->get2DPos();
    Vec3d pos = m_actor->getPos();
    pos.x += m_speed.x * dt;
    pos.y += m_speed.y * dt;
    m_actor->setPos(pos);
    updatePhantom();
}

void BounceOnPolylinePhysComponent::updatePhantom()
{
    if (m_phantom == nullptr)
        return;
    m_phantom->setPos3D(m_actor->getPos());
    m_phantom->m_angle = m_actor->getAngle();
    m_phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
    m_phantom->updateAABB();
}

void BounceOnPolylinePhysComponent::alignWithGravity(f32)
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    const Vec2d u = unitOrZero(world->getGravity(m_actor->get2DPos(), m_actor->getDepth()));
    const f32 x = u.x < -1.0f ? -1.0f : (u.x > 1.0f ? 1.0f : u.x);
    const f32 target = std::acos(x) * (u.y > 0.0f ? 1.0f : -1.0f) + Pi * 0.5f;
    const f32 angle = m_actor->getAngle();
    m_actor->setAngle(angle +
                      getShortestAngleDelta(angle, target) * bounceOnPolylineTemplateOf(m_template)->m_alignFactor);
}

void BounceOnPolylinePhysComponent::checkContacts()
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    PhysContactsContainer contacts;
    world->checkEncroachment(m_previousPos, m_actor->get2DPos(), m_actor->getAngle(), &m_shape, m_collisionFilter,
                             m_actor->getDepth(), contacts);
    m_validContacts.clear();
    for (const SCollidableContact& contact : contacts)
    {
        f32 dot = 0.0f;
        if (isAValidContact(contact, m_speed, dot))
            m_validContacts.push_back(ValidContact{&contact, dot});
    }
    if (m_validContacts.size() == 0)
        return;
    u32 best = 0;
    for (u32 i = 1; i < m_validContacts.size(); ++i)
    {
        if (m_validContacts[i].m_dot < m_validContacts[best].m_dot)
            best = i;
    }
    processContact(*m_validContacts[best].m_contact);
    m_validContacts.clear();
}

bool BounceOnPolylinePhysComponent::isAValidContact(const SCollidableContact& contact, const Vec2d& speed,
                                                    f32& dot) const
{
    if (contact.m_edgeIndex == SCollidableContact::NoEdge)
        return false;
    if (const PolylineComponent* own = m_actor->GetComponent<PolylineComponent>())
    {
        if (own->containsPolyline(contact.m_ownerRef))
            return false;
    }
    dot = speed.dot(computeSurfaceNormal(contact.m_ownerRef, contact.m_edgeIndex));
    return dot < 0.0f;
}

Vec2d BounceOnPolylinePhysComponent::computeSurfaceNormal(const ObjectRef& polyline, u32 edgeIndex) const
{
    const PolyLineEdge* edge = AIUtils::getPolyLineEdge(polyline, edgeIndex);
    return edge != nullptr ? edge->m_direction.getPerpendicular() : Vec2d(0.0f, 0.0f);
}

void BounceOnPolylinePhysComponent::processContact(const SCollidableContact& contact)
{
    const PolyLineEdge* edge = AIUtils::getPolyLineEdge(contact.m_ownerRef, contact.m_edgeIndex);
    if (edge == nullptr)
        return;
    const Vec2d position = m_actor->get2DPos();
    const f32 t = edge->m_direction.dot(position - edge->m_pos);
    const Vec2d normal = (t >= 0.0f && t <= edge->m_length)
                             ? computeSurfaceNormal(contact.m_ownerRef, contact.m_edgeIndex)
                             : unitOrZero(position - contact.m_contactPoint);
    // Back along the line of motion until the object is one radius from the
    // edge's line. A motion parallel to the edge, or a position on the
    // contact point (a distance of 0 to divide by), gives no such place: the
    // position stays.
    Vec2d crossing;
    const f32 toContact = (contact.m_contactPoint - position).norm();
    if (toContact > 0.0f &&
        intersectionLineLine(position, position + m_speed, edge->m_pos, edge->m_pos + edge->m_vector, crossing))
    {
        const f32 r = bounceOnPolylineTemplateOf(m_template)->m_radius * m_actor->getScale().y * m_radiusFactor;
        const Vec2d away = position - crossing;
        const f32 distance = away.norm();
        const Vec2d dir = distance > 1e-5f ? away / distance : Vec2d(0.0f, 0.0f);
        m_actor->set2DPos(crossing + dir * (distance * r / toContact));
    }
    computeBouncingSpeed(m_speed, normal);
}

void BounceOnPolylinePhysComponent::computeBouncingSpeed(const Vec2d& speed, const Vec2d& normal)
{
    const f32 s = speed.norm();
    const Vec2d u = s > 1e-5f ? speed / s : Vec2d(0.0f, 0.0f);
    const Vec2d reflected = u - normal * (2.0f * u.dot(normal));
    if (normal.dot(reflected) < 0.0f)
    {
        m_pendingBounceSpeed = Vec2d(0.0f, 0.0f);
        return;
    }
    m_pendingBounceSpeed = reflected * (s * bounceOnPolylineTemplateOf(m_template)->m_restitution);
    m_pendingBounceSpeed += computeBoostVector(m_pendingBounceSpeed, normal);
}

Vec2d BounceOnPolylinePhysComponent::computeBoostVector(const Vec2d& bounceSpeed, const Vec2d& normal) const
{
    const BounceOnPolylinePhysComponent_Template* tpl = bounceOnPolylineTemplateOf(m_template);
    const f32 w = std::pow(tpl->m_weightAttenuation, m_usersWeight / tpl->m_weightUnit);
    if (w < 0.17f)
        return Vec2d(0.0f, 0.0f);
    const f32 target = w * tpl->m_boostSpeed;
    const f32 along = normal.dot(bounceSpeed);
    if (along > target)
        return Vec2d(0.0f, 0.0f);
    const PhysWorld* world = PhysWorld::getptr();
    const Vec2d gravity = world != nullptr ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth()) : Vec2d();
    const f32 c = unitOrZero(gravity).dot(normal);
    if (c > 0.0f)
        return Vec2d(0.0f, 0.0f);
    return normal * ((target - along) * -c);
}

void BounceOnPolylinePhysComponent::storeHitInfo(HitStim* stim)
{
    if (m_phantom == nullptr || stim == nullptr)
        return;
    for (const SCollidableContact& contact : stim->getContacts())
    {
        if (contact.m_collidableRef == m_phantom->getRef())
        {
            m_hitDirection = stim->getDirection();
            m_hitLevel = stim->getHitLevel();
            return;
        }
    }
}

void BounceOnPolylinePhysComponent::processNewUser(EventStickOnPolyline* event)
{
    processNewUser(event, engineLogicStep());
}

void BounceOnPolylinePhysComponent::processNewUser(EventStickOnPolyline* event, f32 logicStep)
{
    const BounceOnPolylinePhysComponent_Template* tpl = bounceOnPolylineTemplateOf(m_template);
    if (event == nullptr || tpl == nullptr)
        return;
    const ObjectRef user = event->getSender();
    // A user's weight is its movement component's, else one unit.
    f32 weight = tpl->m_weightUnit;
    BaseObject* object = user.getObject();
    if (object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()))
    {
        if (const auto* mover = static_cast<Actor*>(object)->GetComponent<StickToPolylinePhysComponent>())
            weight = mover->getWeight();
    }
    if (event->getIsSticked())
    {
        m_users.push_back(user);
        // A paused step (0) has no step to spread the landing over: the
        // user's speed is not passed on.
        if (logicStep > 0.0f)
            addForce(event->getSpeed() / logicStep);
        m_usersWeight += weight;
        return;
    }
    for (u32 i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i] == user)
        {
            m_users[i] = m_users.back();
            m_users.pop_back();
            m_usersWeight -= weight;
            return;
        }
    }
}

void BounceOnPolylinePhysComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent_Template");
    PhysComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent_Template");
    serializer->Serialize("restitution", m_restitution);
    serializer->Serialize("boostSpeed", m_boostSpeed);
    serializer->Serialize("weightAttenuation", m_weightAttenuation);
    serializer->Serialize("weightUnit", m_weightUnit);
    serializer->Serialize("hitForce", m_hitForce);
    serializer->Serialize("alignFactor", m_alignFactor);
    serializer->Serialize("radius", m_radius);
    serializer->Serialize("windMultiplier", m_windMultiplier);
}
} // namespace ZOR
