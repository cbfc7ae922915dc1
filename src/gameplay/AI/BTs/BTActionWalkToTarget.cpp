#include "gameplay/AI/BTs/BTActionWalkToTarget.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/BTs/BTGroundComponents.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Squared distance under which a target is not worth walking to.
constexpr f32 MinTargetDistSq = 0.1f;
// On the ground the walk ends closer than this to the target.
constexpr f32 ArrivalDistance = 0.05f;
// An airborne actor does not start for a target this close to straight
// above or below it.
constexpr f32 MaxVerticalDot = 0.9f;
// A contact blocks a move whose direction is within 60 degrees of it.
constexpr f32 BlockingDot = 0.5f;
// A swimmer farther than this from the water is out of it.
constexpr f32 MaxOutsideWaterDistSq = 0.25f;
// Seconds a jump out of the water keeps the jump state.
constexpr f32 WaterJumpTime = 0.5f;

Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length < 1e-5f ? Vec2d::Zero() : v / length;
}
} // namespace

// ---- template

void BTActionWalkToTarget_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("walkAnim", m_walkAnim);
    serializer->Serialize("swimAnim", m_swimAnim);
    serializer->Serialize("fallAnim", m_fallAnim);
    serializer->Serialize("jumpAnim", m_jumpAnim);
    serializer->Serialize("targetActorFact", m_targetActorFact);
    serializer->Serialize("targetPosFact", m_targetPosFact);
    serializer->Serialize("useUTurn", m_useUTurn);
    serializer->Serialize("surfaceWalk", m_surfaceWalk);
    serializer->Serialize("sprint", m_sprint);
    serializer->Serialize("jumpObstacles", m_jumpObstacles);
    serializer->Serialize("maxObstacleHeight", m_maxObstacleHeight);
}

// ---- node

void BTActionWalkToTarget::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

void BTActionWalkToTarget::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    getBTGroundComponents(getActor(), m_stickPhys, m_animComponent, m_groundController);
}

bool BTActionWalkToTarget::validate(Actor* actor) const
{
    (void)actor;
    const BTActionWalkToTarget_Template* t = tpl();
    return m_stickPhys != nullptr && m_animComponent != nullptr && m_groundController != nullptr && t != nullptr &&
           (t->m_targetActorFact.isValid() || t->m_targetPosFact.isValid());
}

Vec2d BTActionWalkToTarget::getTargetPoint(const PolyLineEdge* edge) const
{
    const BTActionWalkToTarget_Template* t = tpl();
    Vec2d target = Vec2d::Zero();
    bool fromActor = false;
    const Blackboard& facts = *getBlackboard();
    if (t->m_targetActorFact.isValid())
    {
        ObjectRef ref;
        if (facts.getFact(t->m_targetActorFact, ref) && ref.isValid())
        {
            if (const Actor* actor = AIUtils::getActor(ref))
            {
                target = actor->get2DPos();
                fromActor = true;
            }
        }
    }
    if (!fromActor && t->m_targetPosFact.isValid())
        facts.getFact(t->m_targetPosFact, target);

    if (edge != nullptr && target != Vec2d::Zero())
    {
        const Vec2d d = target - edge->m_pos;
        const Vec2d n = unitOrZero(d);
        const Vec2d& e = edge->m_direction;
        if (n.y * e.x - n.x * e.y >= 0.0f)
            target = edge->m_pos + e * d.dot(e);
    }
    return target;
}

Vec2d BTActionWalkToTarget::getCurrentPoint(const PolyLineEdge* edge) const
{
    const Actor* actor = getActor();
    if (actor == nullptr)
        return Vec2d::Zero();
    const Vec2d pos = actor->get2DPos();
    if (edge == nullptr)
        return pos;
    const Vec2d& e = edge->m_direction;
    return edge->m_pos + e * (pos - edge->m_pos).dot(e);
}

bool BTActionWalkToTarget::decide(f32 dt)
{
    (void)dt;
    const BTActionWalkToTarget_Template* t = tpl();
    const Blackboard& facts = *getBlackboard();
    if (!facts.hasFact(t->m_targetActorFact) && !facts.hasFact(t->m_targetPosFact))
        return false;
    const PolyLineEdge* edge = m_stickPhys != nullptr ? m_stickPhys->getStickedEdge() : nullptr;
    const Vec2d target = getTargetPoint(edge);
    if (target == Vec2d::Zero())
        return false;
    const Vec2d current = getCurrentPoint(edge);
    if ((target - current).sqrnorm() <= MinTargetDistSq)
        return false;
    if (edge == nullptr && m_stickPhys != nullptr &&
        std::fabs(unitOrZero(target - current).dot(m_stickPhys->getCurrentGravityDir())) > MaxVerticalDot)
        return false;
    return true;
}

void BTActionWalkToTarget::readRegions()
{
    m_regions.clear();
    if (const Actor* actor = getActor())
        AIUtils::getPolylineRegions(DepthRange(actor->getDepth()), actor->get2DPos(), m_regions);
}

void BTActionWalkToTarget::onActivate()
{
    m_inUTurn = false;
    m_walkState = WalkState_None;
    readRegions();
    if (getActor() == nullptr)
        return;
    for (const AIUtils::PolylineRegionData& region : m_regions)
    {
        if (region.m_regionId == StringID(AIUtils::SwimRegionId))
        {
            if (region.m_polyline != nullptr)
            {
                m_swimPolyline = region.m_polyline->getRef();
                setState(WalkState_Swim);
                return;
            }
            break;
        }
    }
    setState(m_stickPhys != nullptr && m_stickPhys->getStickedEdge() != nullptr ? WalkState_Walk : WalkState_Fall);
}

void BTActionWalkToTarget::playAnim(const StringID& anim) const
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void BTActionWalkToTarget::setState(WalkState state)
{
    if (state == m_walkState)
        return;
    resetUTurn();
    const BTActionWalkToTarget_Template* t = tpl();
    if (m_walkState == WalkState_Walk)
    {
        m_groundController->m_surfaceWalk = false;
        if (t->m_sprint)
            m_groundController->m_sprinting = false;
    }
    else if (m_walkState == WalkState_Swim)
    {
        m_groundController->setSwimingPolylineData(ObjectRef::InvalidRef, 0xFFFFFFFFu, 0.0f, false);
        if (state == WalkState_Jump)
        {
            m_walkState = WalkState_Jump;
            m_jumpTimer = WaterJumpTime;
            playAnim(t->m_jumpAnim);
            return;
        }
    }
    m_walkState = state;
    switch (state)
    {
    case WalkState_Walk:
        m_groundController->m_surfaceWalk = t->m_surfaceWalk;
        playAnim(t->m_walkAnim);
        if (t->m_sprint)
            m_groundController->m_sprinting = true;
        break;
    case WalkState_Fall:
        playAnim(t->m_fallAnim);
        break;
    case WalkState_Jump:
        playAnim(t->m_jumpAnim);
        break;
    case WalkState_Swim:
        playAnim(t->m_swimAnim);
        break;
    default:
        break;
    }
}

bool BTActionWalkToTarget::update(f32 dt)
{
    if (m_jumpTimer != 0.0f)
        m_jumpTimer = std::max(m_jumpTimer - dt, 0.0f);
    m_swimPolyline = ObjectRef::InvalidRef;
    readRegions();
    while (checkStateChange())
    {
    }
    switch (m_walkState)
    {
    case WalkState_Walk:
        return updateGround(dt);
    case WalkState_Fall:
        return updateFall(dt);
    case WalkState_Jump:
        return updateJump(dt);
    case WalkState_Swim:
        return updateSwim(dt);
    default:
        return true;
    }
}

bool BTActionWalkToTarget::checkStateChange()
{
    bool swim = false;
    for (const AIUtils::PolylineRegionData& region : m_regions)
    {
        if (region.m_regionId == StringID(AIUtils::SwimRegionId))
        {
            if (region.m_polyline != nullptr)
            {
                m_swimPolyline = region.m_polyline->getRef();
                swim = true;
            }
            break;
        }
    }
    const bool sticked = m_stickPhys != nullptr && m_stickPhys->getStickedEdge() != nullptr;
    const WalkState before = m_walkState;
    switch (m_walkState)
    {
    case WalkState_Walk:
        if (swim)
            setState(WalkState_Swim);
        else if (!sticked)
            setState(WalkState_Fall);
        break;
    case WalkState_Fall:
        if (swim)
            setState(WalkState_Swim);
        else if (sticked)
            setState(WalkState_Walk);
        break;
    case WalkState_Jump:
        if (swim && m_jumpTimer == 0.0f)
            setState(WalkState_Swim);
        else if (sticked)
            setState(WalkState_Walk);
        break;
    default:
        break;
    }
    return m_walkState != before;
}

void BTActionWalkToTarget::writeMove(const Vec2d& dir) const
{
    m_groundController->m_moveDir = dir;
    m_groundController->m_prevMoveDir = dir;
}

bool BTActionWalkToTarget::updateGround(f32 dt)
{
    Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    if (m_inUTurn)
    {
        if (m_animComponent != nullptr && !m_animComponent->isSubAnimFinished())
            return true;
        resetUTurn();
    }
    const PolyLineEdge* edge = m_stickPhys->getStickedEdge();
    if (edge == nullptr)
        return false;
    const Vec2d target = getTargetPoint(edge);
    if (target == Vec2d::Zero())
        return false;
    const Vec2d pos = actor->get2DPos();
    const Vec2d d = target - pos;
    const Vec2d& e = edge->m_direction;
    const Vec2d move = e.dot(d) < 0.0f ? -e : e;

    if (tpl()->m_jumpObstacles && updateCheckContactsBlocking(move))
    {
        m_groundController->m_jumpRequested = true;
        setState(WalkState_Jump);
        writeMove(move);
        return true;
    }

    const f32 dist = (target - getCurrentPoint(edge)).norm();
    const f32 step = std::fabs(e.dot(m_stickPhys->getSpeed()) * dt);
    if (dist < ArrivalDistance || dist < step)
    {
        m_stickPhys->setSpeed(Vec2d::Zero());
        const Vec2d rest = target + Vec2d(-e.y, e.x) * m_stickPhys->getRadius();
        actor->forceMoveSkipComponent(Vec3d(rest, actor->getDepth()), actor->getAngle(), nullptr);
        writeMove(Vec2d::Zero());
        return false;
    }

    const Vec2d g = m_stickPhys->getCurrentGravityDir();
    const bool left = d.y * g.x - d.x * g.y < 0.0f;
    if (left == actor->isFlipped())
    {
        writeMove(move);
        return true;
    }
    if (tpl()->m_useUTurn)
    {
        m_inUTurn = true;
        writeMove(Vec2d::Zero());
        return true;
    }
    actor->setIsFlipped(left);
    writeMove(move);
    return true;
}

bool BTActionWalkToTarget::updateFall(f32 dt)
{
    (void)dt;
    const Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    const Vec2d d = getTargetPoint(nullptr) - actor->get2DPos();
    if (d.norm() > m_stickPhys->getRadius())
        writeMove(unitOrZero(d));
    return true;
}

bool BTActionWalkToTarget::updateJump(f32 dt)
{
    (void)dt;
    const Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    const Vec2d d = getTargetPoint(nullptr) - actor->get2DPos();
    if (d.norm() > m_stickPhys->getRadius())
    {
        const Vec2d dir = unitOrZero(d);
        writeMove(dir);
        if (updateCheckContactsBlocking(dir))
            m_groundController->m_jumpRequested = true;
    }
    return true;
}

bool BTActionWalkToTarget::updateSwim(f32 dt)
{
    Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    PolyLine* water = AIUtils::getPolyLine(m_swimPolyline);
    if (water == nullptr)
    {
        m_swimPolyline = ObjectRef::InvalidRef;
        setState(WalkState_Fall);
        return true;
    }
    AIUtils::getSwimingPolylineData(water, actor->getPos(), m_stickPhys->getCurrentGravityDir(), 1.0f, m_surfaceEdge,
                                    m_surfaceT, m_atSurface, m_closestEdge, m_closestT, m_insideWater);
    m_groundController->setSwimingPolylineData(water->getRef(), m_surfaceEdge, m_surfaceT, m_atSurface);

    const PolyLineEdge* closest = m_closestEdge < water->getEdgeCount() ? &water->getEdgeAt(m_closestEdge) : nullptr;
    if (!swimHandleInsideOutside(dt, closest))
        return true;

    const Vec2d d = getTargetPoint(nullptr) - actor->get2DPos();
    const Vec2d unit = unitOrZero(d);
    if (unit.dot(m_stickPhys->getSpeed()) * dt >= d.norm())
        return false;
    Vec2d dir = unit;
    if (swimAdjustMoveToCollisions(dt, dir))
        return true;
    writeMove(dir);
    return true;
}

bool BTActionWalkToTarget::swimHandleInsideOutside(f32 dt, const PolyLineEdge* edge)
{
    (void)dt;
    Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    if (m_insideWater)
        return true;
    if (edge == nullptr)
    {
        // No edge of the water to come back to: out of the water.
        setState(WalkState_Fall);
        m_swimPolyline = ObjectRef::InvalidRef;
        return false;
    }
    const Vec2d p = edge->m_pos + edge->m_vector * m_closestT;
    const Vec2d pos = actor->get2DPos();
    if ((pos - p).sqrnorm() > MaxOutsideWaterDistSq)
    {
        setState(WalkState_Fall);
        m_swimPolyline = ObjectRef::InvalidRef;
        return false;
    }
    const Vec2d free = AIUtils::findFreeCollisionPosition(p, m_stickPhys->getRadius(), actor->getDepth(), true, pos);
    actor->forceMoveSkipComponent(Vec3d(free, actor->getDepth()), actor->getAngle(), nullptr);
    return true;
}

bool BTActionWalkToTarget::swimAdjustMoveToCollisions(f32 dt, Vec2d& dir)
{
    (void)dt;
    const Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    const Vec2d pos = actor->get2DPos();
    for (const SCollidableContact& contact : m_stickPhys->getContacts())
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge)
            continue;
        if (unitOrZero(contact.m_contactPoint - pos).dot(dir) < BlockingDot)
            continue;
        if (m_atSurface)
        {
            m_groundController->m_jumpRequested = true;
            setState(WalkState_Jump);
            return true;
        }
        dir = -m_stickPhys->getCurrentGravityDir();
        return false;
    }
    return false;
}

bool BTActionWalkToTarget::updateCheckContactsBlocking(const Vec2d& dir) const
{
    const Actor* actor = getActor();
    if (actor == nullptr || m_stickPhys == nullptr)
        return false;
    const Vec2d pos = actor->get2DPos();
    const f32 maxHeight = tpl()->m_maxObstacleHeight;
    for (const SCollidableContact& contact : m_stickPhys->getContacts())
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge)
            continue;
        if (unitOrZero(contact.m_contactPoint - pos).dot(dir) < BlockingDot)
            continue;
        if (maxHeight > 0.0f && !canJumpOverObstacle(contact))
            continue;
        return true;
    }
    return false;
}

bool BTActionWalkToTarget::canJumpOverObstacle(const SCollidableContact& contact) const
{
    const Actor* actor = getActor();
    PolyLine* polyline = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
    if (polyline == nullptr || edge == nullptr || actor == nullptr)
        return false;
    const f32 maxHeight = tpl()->m_maxObstacleHeight;
    const f32 y0 = actor->get2DPos().y;
    if ((edge->m_pos + edge->m_vector).y - y0 >= maxHeight)
        return false;
    const bool forward = !actor->isFlipped();
    PolyLine* current = polyline;
    u32 index = contact.m_edgeIndex;
    for (u32 walked = 0; walked < AIUtils::MaxEdgeWalk; ++walked)
    {
        PolyLine* next = nullptr;
        u32 nextIndex = AIUtils::NoEdge;
        AIUtils::getAdjacentEdge(current, index, forward, next, nextIndex);
        if (next == nullptr || nextIndex >= next->getEdgeCount())
            return false;
        const PolyLineEdge& nextEdge = next->getEdgeAt(nextIndex);
        const f32 endHeight = (nextEdge.m_pos + nextEdge.m_vector).y - y0;
        switch (AIUtils::getEdgeType(nextEdge))
        {
        case 3:
            return false;
        case 1:
            return endHeight < maxHeight;
        case 2:
            if (endHeight >= maxHeight)
                return false;
            break;
        default:
            return false;
        }
        current = next;
        index = nextIndex;
    }
    return false;
}

void BTActionWalkToTarget::resetUTurn()
{
    Actor* actor = getActor();
    if (actor != nullptr && m_inUTurn)
    {
        m_inUTurn = false;
        actor->setIsFlipped(!actor->isFlipped());
    }
}

void BTActionWalkToTarget::updateAnimInput()
{
    if (m_animComponent == nullptr || !m_animComponent->IsClassCRC(AnimatedComponent::GetClassCRCStatic()))
        return;
    AnimatedComponent* animated = static_cast<AnimatedComponent*>(m_animComponent);
    const StringID input(UTurnInputId);
    if (animated->findInputIndex(input) != AnimatedComponent::NoInput)
        animated->setInput(input, static_cast<u32>(m_inUTurn ? 1u : 0u));
}
} // namespace ZOR
