#include "LKF/GPE/GunShot.h"

#include <cmath>
#include <utility>

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/OccluderGPE.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
constexpr f32 k_gunShotNullLength = 0.00001f;

// Whether a shot may hit the actor: anything but a usable item that is not
// shootable.
bool gunShotMayHit(const Actor* actor)
{
    const LKF_InteractiveGenComponent* item = actor->GetComponent<LKF_InteractiveGenComponent>();
    return item == nullptr || item->isShootable();
}
} // namespace

void LKF_GunShot::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("fireOnActivation", m_fireOnActivation);
        serializer->Serialize("impactPath", m_impactPath);
        serializeHitType(serializer, m_hitType);
        serializer->Serialize("rayCastFilter", m_rayCastFilter);
        serializer->Serialize("phantomFilter", m_phantomFilter);
        serializer->Serialize("speed", m_speed);
        serializer->Serialize("depthTolerance", m_depthTolerance);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_GunShot::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    if (!m_impactPath.isEmpty())
        m_impactSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_impactPath, 1, 1);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    sendTrail(false, true);
}

void LKF_GunShot::onBecomeActive()
{
    if (m_fireOnActivation)
        fire(nullptr, false, Vec3d::Zero());
}

void LKF_GunShot::onStartDestroy(bool)
{
    m_impactSpawner.clear();
    for (const ActorRef& ref : m_impactActors)
    {
        if (Actor* impact = AIUtils::getActor(ref))
            impact->requestDestruction();
    }
    m_impactActors.clear();
    if (m_actor != nullptr)
    {
        m_actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
    }
}

void LKF_GunShot::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (const auto* generic = event->DynamicCast<EventGeneric>(EventGeneric::GetClassCRCStatic()))
    {
        if (generic->getId() == StringID("ON"))
            fire(nullptr, false, Vec3d::Zero());
    }
    else if (const auto* trigger = event->DynamicCast<EventTrigger>(EventTrigger::GetClassCRCStatic()))
    {
        if (trigger->getActivated())
            fire(nullptr, false, Vec3d::Zero());
    }
}

void LKF_GunShot::sendTrail(bool start, bool stopNow)
{
    if (m_actor == nullptr)
        return;
    EventTrail trail(start, stopNow);
    trail.setSender(m_actor->getRef());
    m_actor->onEvent(&trail);
}

void LKF_GunShot::sendHit(Actor* target, const Vec2d& direction, const Vec2d& position) const
{
    LKF_EventHit hit;
    hit.setSender(m_actor->getRef());
    hit.setActivator(m_actor->getRef());
    hit.setHitType(m_hitType);
    hit.setAvoidable(true);
    hit.setSameDepthOnly(true);
    hit.setDirection(direction);
    hit.setOrigin(position);
    target->onEvent(&hit);
}

void LKF_GunShot::fire(const Actor* target, bool hasTargetPoint, const Vec3d& targetPoint)
{
    if (m_actor == nullptr)
        return;
    m_startPos = m_actor->getPos();
    m_spawnImpact = hasTargetPoint;
    if (hasTargetPoint)
    {
        m_targetPos = targetPoint;
    }
    else
    {
        const Vec2d from = m_actor->get2DPos();
        Vec2d ray(0.0f, 0.0f);
        f32 depth = m_actor->getDepth();
        if (target != nullptr)
        {
            const Vec2d to = target->get2DPos() - from;
            const f32 length = to.norm();
            if (length > k_gunShotNullLength)
                ray = to * (Range / length);
            depth = target->getDepth();
        }
        else
        {
            const f32 angle = m_actor->getAngle();
            ray = Vec2d(std::cos(angle), std::sin(angle)) * Range;
        }
        AIUtils::SRayCastContactInfo contact;
        Vec2d end = from + ray;
        if (AIUtils::RayCast_GetClosestCollision(from, ray, depth, contact, AIUtils::NoEdge, 0, m_rayCastFilter))
        {
            m_spawnImpact = true;
            end = contact.m_pos;
            Actor* owner =
                contact.m_polyline != nullptr ? AIUtils::getActor(contact.m_polyline->getOwnerActor()) : nullptr;
            if (owner != nullptr && gunShotMayHit(owner))
                sendHit(owner, Vec2d(0.0f, 0.0f), contact.m_pos);
        }
        m_targetPos = Vec3d(end.x, end.y, depth);
    }
    sendTrail(true, false);
    m_flying = true;
}

void LKF_GunShot::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (m_arrived)
    {
        sendTrail(false, false);
        bool waiting = false;
        for (const ActorRef& ref : m_impactActors)
        {
            Actor* impact = AIUtils::getActor(ref);
            if (impact == nullptr)
                continue;
            if (!impact->hasStatus(Pickable::Status_Finalized))
            {
                waiting = true;
                break;
            }
            if (!impact->hasStatus(Pickable::Status_Active))
            {
                AIUtils::setAlwaysActive(impact, true);
                waiting = true;
                break;
            }
            FXControllerComponent* fx = impact->GetComponent<FXControllerComponent>();
            if (fx != nullptr && fx->keepAlive())
            {
                waiting = true;
                break;
            }
        }
        if (!waiting)
            AIUtils::destroyActor(m_actor);
    }
    else if (m_flying)
    {
        const Vec3d pos = m_actor->getPos();
        const Vec3d toTarget = m_targetPos - pos;
        const f32 length = toTarget.norm();
        const Vec3d unit = length > k_gunShotNullLength ? toTarget * (1.0f / length) : Vec3d::Zero();
        const Vec3d next = pos + unit * (m_speed * dt);
        // A shot already at its end point has no direction left: it arrives
        // rather than standing there forever without spawning its impact.
        if (unit.dot(m_targetPos - next) >= 0.0f && length > k_gunShotNullLength)
        {
            m_actor->setPos(next);
        }
        else
        {
            m_actor->setPos(m_targetPos);
            m_arrived = true;
            if (m_spawnImpact && !m_impactPath.isEmpty())
            {
                ActorSpawner::Spawn& spawn = m_impactSpawner.spawnActor(m_targetPos, 0.0f, false, nullptr);
                if (spawn.m_actorRef.isValid())
                    m_impactActors.push_back(spawn.m_actorRef);
            }
            checkHit();
        }
    }
    m_impactSpawner.update(m_actor->getScene());
}

void LKF_GunShot::checkHit()
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    Vec2d corners[4];
    if (std::fabs(m_targetPos.z - m_startPos.z) <= m_depthTolerance)
    {
        const Vec2d d(m_targetPos.x - m_startPos.x, m_targetPos.y - m_startPos.y);
        const f32 length = d.norm();
        Vec2d n = length > k_gunShotNullLength ? Vec2d(-d.y, d.x) * (StripHalfWidth / length) : Vec2d(0.0f, 0.0f);
        if (n.x > 0.0f)
            n = n * -1.0f;
        corners[0] = n;
        corners[1] = n - d;
        corners[2] = d * -1.0f - n;
        corners[3] = n * -1.0f;
    }
    else
    {
        corners[0] = Vec2d(-SquareHalfSize, -SquareHalfSize);
        corners[1] = Vec2d(-SquareHalfSize, SquareHalfSize);
        corners[2] = Vec2d(SquareHalfSize, SquareHalfSize);
        corners[3] = Vec2d(SquareHalfSize, -SquareHalfSize);
    }
    // The polygon wants its corners clockwise: the same strip, walked the
    // other way round when they come counter-clockwise.
    f32 area = 0.0f;
    for (u32 i = 0; i < 4; ++i)
    {
        const Vec2d& a = corners[i];
        const Vec2d& b = corners[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (area > 0.0f)
    {
        std::swap(corners[1], corners[3]);
    }
    PhysShapePolygon shape;
    shape.setPoints(corners, 4);

    const Vec2d at = m_actor->get2DPos();
    PhysContactsContainer contacts;
    world->collidePhantoms(at, at, 0.0f, &shape, m_actor->getDepth(), m_phantomFilter, contacts);

    for (const SCollidableContact& contact : contacts)
    {
        Actor* owner = AIUtils::getActor(contact.m_ownerRef);
        if (owner != nullptr && owner->GetComponent<LKF_Cover>() != nullptr)
        {
            sendHit(owner, contact.m_normal, contact.m_contactPoint);
            return;
        }
    }
    vector<ObjectRef, MemoryId::mId_Vector> hit;
    for (const SCollidableContact& contact : contacts)
    {
        Actor* owner = AIUtils::getActor(contact.m_ownerRef);
        if (owner == nullptr || owner == m_actor || !gunShotMayHit(owner))
            continue;
        bool already = false;
        for (const ObjectRef& ref : hit)
            already = already || ref == owner->getRef();
        if (already)
            continue;
        hit.push_back(owner->getRef());
        sendHit(owner, contact.m_normal, contact.m_contactPoint);
    }
}
} // namespace ZOR
