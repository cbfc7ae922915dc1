#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include "core/log/Log.h"
#include "core/math/Angle.h"
#include "core/math/Geometry2d.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/Collision/Intersection.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
f32 clampedAcos(f32 value)
{
    if (value >= 1.0f)
        return 0.0f;
    if (value <= -1.0f)
        return MTH_PI;
    return std::acos(value);
}

f32 clampf(f32 v, f32 lo, f32 hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// a + (x - a0) / (a1 - a0) * (b - a), x clamped into [a0, a1]; bounds that
// are equal give the value at the lower bound.
f32 law(f32 x, f32 a0, f32 a1, f32 a, f32 b)
{
    if (a1 == a0)
        return a;
    return a + (clampf(x, a0 < a1 ? a0 : a1, a0 < a1 ? a1 : a0) - a0) / (a1 - a0) * (b - a);
}

f32 wrapAngle(f32 angle)
{
    while (angle < -MTH_PI)
        angle += 2.0f * MTH_PI;
    while (angle > MTH_PI)
        angle -= 2.0f * MTH_PI;
    return angle;
}

struct EdgeAtT
{
    Vec2d m_pos;
    Vec2d m_vector;
    Vec2d m_dir;
    f32 m_length = 0.0f;
};

EdgeAtT edgeAt(PolyLine* polyline, const PolyLineEdge& edge, u32 index, f32 t)
{
    EdgeAtT out{edge.m_pos, edge.m_vector, edge.m_direction, edge.m_length};
    AIUtils::getEdgeDataInTime(t, polyline, edge, index, out.m_pos, out.m_vector, out.m_dir, out.m_length);
    return out;
}

f32 cornerAngle(const AIUtils::AdjacentEdgeData& joint)
{
    return clampedAcos(joint.m_firstNormal.dot(joint.m_secondNormal));
}

const StickToPolylinePhysComponent_Template* stickToPolylineTemplateOf(const ActorComponent_Template* tpl)
{
    return static_cast<const StickToPolylinePhysComponent_Template*>(tpl);
}
} // namespace

StickToPolylinePhysComponent::~StickToPolylinePhysComponent() = default;

void StickToPolylinePhysComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent");
    PhysComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent");
    serializer->Serialize("forceZeroAngle", m_forceZeroAngle);
    serializer->Serialize("keepActorAngle", m_keepActorAngle);
    serializer->Serialize("startDisabled", m_startDisabled);
}

void StickToPolylinePhysComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    PhysComponent::onActorLoaded(kind);
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_actor->setRadius(getRadius());
    m_windMultiplier = tpl->m_windMultiplier;
    m_extraValueA = tpl->m_extraValueA;
    m_extraValueB = tpl->m_extraValueB;
    m_airFrictionCoef = tpl->m_airFriction;
    m_groundFrictionCoef = tpl->m_groundFriction;
    updateCurrentGravity();
    m_previousPos = m_actor->get2DPos();
    m_previousAngle = m_previousGroundAngle = m_actor->getAngle();
    m_frameTimeMarker = 0.0f;
    if (m_startDisabled != m_disabled)
        setDisabled(m_startDisabled);
    m_actor->registerEvent(EventTeleport::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventPolylineChanged::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetSpeed::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventUnstick::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventStickDisable::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventReset::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventFluidCollisionPolylineChanged::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventForceStickOnEdge::GetClassCRCStatic(), this);
}

void StickToPolylinePhysComponent::restoreFrictionFromTemplate()
{
    if (const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template))
    {
        m_airFrictionCoef = tpl->m_airFriction;
        m_groundFrictionCoef = tpl->m_groundFriction;
    }
    m_groundFrictionMultiplier = 1.0f;
}

void StickToPolylinePhysComponent::onCheckpointLoaded()
{
    m_frameTimeMarker = Singletons::m_this != nullptr ? -Singletons::m_this->m_referenceFrameTime : 0.0f;
    PhysComponent::onCheckpointLoaded();
    onForceMove();
}

void StickToPolylinePhysComponent::addForceEvent(EventAddForce* event)
{
    if (event == nullptr)
        return;
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const f32 factor = event->getType() == 1 && tpl != nullptr ? tpl->m_addForceMultiplier : 1.0f;
    addForce(event->getForce() * factor);
}

void StickToPolylinePhysComponent::processQueryPhysics(EventQueryPhysicsData* query) const
{
    PhysComponent::processQueryPhysics(query);
    if (query == nullptr)
        return;
    query->setRadius(getRadius());
    query->setWeight(getWeight());
    query->setForce(m_averageSpeed);
    query->setStickedPolyline(m_stickedPolylineRef);
    query->setStickedEdge(m_stickedEdgeIndex);
    query->setStickedVec(m_currentGroundDir);
}

const SCollidableContact* StickToPolylinePhysComponent::getFirstContactThisOrientationType(u32 mask) const
{
    for (const SCollidableContact& contact : m_contacts)
    {
        const Vec2d surface(-contact.m_normal.y, contact.m_normal.x);
        if ((AIUtils::getEdgeOrientationType(surface, m_currentGravityDir) & mask) != 0)
            return &contact;
    }
    return nullptr;
}

void StickToPolylinePhysComponent::onScaleChanged(const Vec2d&, const Vec2d&)
{
    if (m_actor != nullptr)
        m_actor->setRadius(getRadius());
}

f32 StickToPolylinePhysComponent::getRadius() const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const f32 scale = m_actor != nullptr ? m_actor->getScale().x : 1.0f;
    return (tpl != nullptr ? tpl->m_radius : 1.0f) * scale * m_radiusMultiplier;
}

f32 StickToPolylinePhysComponent::getWeight() const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const f32 scale = m_actor != nullptr ? m_actor->getScale().x : 1.0f;
    return (tpl != nullptr ? tpl->m_weight : 1.0f) * scale * m_weightMultiplier;
}

PolyLine* StickToPolylinePhysComponent::getStickedPolyline() const
{
    if (m_stickedEdgeIndex == AIUtils::NoEdge)
        return nullptr;
    PolyLine* polyline = AIUtils::getPolyLine(m_stickedPolylineRef);
    if (polyline == nullptr || m_stickedEdgeIndex >= polyline->getEdgeCount())
        return nullptr;
    return polyline;
}

const PolyLineEdge* StickToPolylinePhysComponent::getStickedEdge() const
{
    PolyLine* polyline = getStickedPolyline();
    return polyline != nullptr ? &polyline->getEdgeAt(m_stickedEdgeIndex) : nullptr;
}

Vec2d StickToPolylinePhysComponent::getStickedPosition() const
{
    const PolyLineEdge* edge = getStickedEdge();
    if (edge == nullptr)
        return Vec2d(0.0f, 0.0f);
    return edge->m_pos + edge->m_direction * clampf(m_relDist, 0.0f, edge->m_length);
}

void StickToPolylinePhysComponent::setStickedEdge(PolyLine* polyline, u32 edgeIndex)
{
    const ObjectRef newRef = polyline != nullptr ? polyline->getRef() : ObjectRef();
    const bool leaving = polyline == nullptr;
    if (leaving ? m_stickedEdgeIndex == AIUtils::NoEdge
                : (newRef == m_stickedPolylineRef && edgeIndex == m_stickedEdgeIndex))
        return;
    const ActorRef self = m_actor != nullptr ? ActorRef(m_actor->getRef()) : ActorRef();
    const Vec2d pos = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    // To the polyline's owner actor and to the frieze that built it.
    auto tellStick = [&](PolyLine* line, u32 index, bool sticking)
    {
        EventStickOnPolyline event;
        event.setSender(self);
        event.setPolyline(line->getRef());
        event.setEdgeIndex(index);
        event.setRelDist(m_relDist);
        event.setWeight(getWeight());
        event.setPos(pos);
        event.setSpeed(m_speed);
        event.setIsSticked(sticking);
        if (Actor* owner = AIUtils::getActorFromContact(line->getRef()))
            owner->onEvent(&event);
        if (Frise* frieze = line->getOwnerFrieze())
            frieze->onEvent(&event);
    };
    PolyLine* current = AIUtils::getPolyLine(m_stickedPolylineRef);
    if (current != nullptr && current != polyline)
    {
        current->removeStickedActor(self);
        tellStick(current, m_stickedEdgeIndex, false);
    }
    if (polyline != nullptr && polyline != current)
    {
        polyline->addStickedActor(self);
        tellStick(polyline, edgeIndex, true);
    }
    else if (polyline != nullptr)
    {
        if (Actor* owner = AIUtils::getActorFromContact(newRef))
        {
            EventStickOnPolylineChangeEdge event;
            event.setSender(self);
            event.setPolyline(newRef);
            event.setEdgeIndex(edgeIndex);
            event.setWeight(getWeight());
            event.setPos(pos);
            event.setSpeed(m_speed);
            owner->onEvent(&event);
        }
    }
    m_stickedPolylineRef = newRef;
    m_stickedEdgeIndex = leaving ? AIUtils::NoEdge : edgeIndex;
    if (m_actor != nullptr)
    {
        EventStickOnPolylineUpdate update;
        update.setPolyline(m_stickedPolylineRef);
        update.setEdgeIndex(m_stickedEdgeIndex);
        update.setSpeed(m_speed);
        m_actor->onEvent(&update);
    }
    if (!leaving && !m_travelledEdges.full())
        m_travelledEdges.push_back(TravelledEdge{newRef, edgeIndex});
}

void StickToPolylinePhysComponent::updateCurrentGravity()
{
    const PhysWorld* world = PhysWorld::getptr();
    m_currentGravity = world != nullptr && m_actor != nullptr
                           ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth())
                           : Vec2d(0.0f, 0.0f);
    const f32 length = m_currentGravity.norm();
    m_currentGravityDir = length > 0.00001f ? m_currentGravity / length : Vec2d(0.0f, 0.0f);
}

Vec2d StickToPolylinePhysComponent::getPosFromRelDist(f32 relDist, f32 t) const
{
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr)
        return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
    const f32 r = getRadius();
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir, relDist < e.m_length * 0.5f,
                                 t, relDist, joint);
    const Vec2d normal = e.m_dir.getPerpendicular();
    if ((relDist >= 0.0f && relDist <= e.m_length) || joint.m_cornerCross <= 0.00001f)
        return e.m_pos + e.m_dir * relDist + normal * r;
    const f32 alpha = cornerAngle(joint);
    const f32 arc = alpha * r;
    if (joint.m_firstNormal.dot(joint.m_secondNormal) < 1.0f && arc != 0.0f)
    {
        const f32 a =
            relDist < 0.0f ? alpha * (arc - joint.m_distPastCorner) / arc : alpha * joint.m_distPastCorner / arc;
        const Vec2d& n = joint.m_firstNormal;
        const f32 c = std::cos(a);
        const f32 s = std::sin(a);
        const Vec2d rotated = Vec2d(c * n.x + s * n.y, -s * n.x + c * n.y).normalized();
        return joint.m_cornerPos + rotated * r;
    }
    return joint.m_cornerPos + normal * r;
}

bool StickToPolylinePhysComponent::getRelDistFromPos(const Vec2d& pos, f32 t, f32& relDist, f32& angle) const
{
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr)
        return false;
    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
    const f32 b = (pos - e.m_pos).dot(e.m_dir);
    angle = 0.0f;
    if (b >= 0.0f && b <= e.m_length)
    {
        relDist = b;
        return true;
    }
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir, b < 0.0f, t, b, joint);
    if (joint.m_cornerCross <= 0.00001f)
    {
        relDist = b;
        return true;
    }
    if (joint.m_firstNormal.dot(joint.m_secondNormal) >= 1.0f)
    {
        relDist = b < 0.0f ? 0.0f : e.m_length;
        return true;
    }
    const f32 alpha = cornerAngle(joint);
    if (alpha == 0.0f)
    {
        relDist = b < 0.0f ? 0.0f : e.m_length;
        return true;
    }
    const f32 r = getRadius();
    const f32 g = clampedAcos((pos - joint.m_cornerPos).normalized().dot(joint.m_firstNormal));
    const f32 h = alpha * 0.5f;
    if (b < 0.0f)
    {
        const f32 arc = g >= h ? alpha - g : h;
        relDist = -r * arc;
        angle = arc;
    }
    else
    {
        const f32 arc = g < h ? g : h;
        relDist = e.m_length + r * arc;
        angle = -arc;
    }
    return true;
}

f32 StickToPolylinePhysComponent::getRelDistFromEdgesFactor() const
{
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr)
        return m_relDist;
    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    if (m_cornerFactor == 0.0f)
        return edge.m_length * m_edgeFactor;
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir,
                                 m_relDist < edge.m_length * 0.5f, 1.0f, m_relDist, joint);
    if (joint.m_cornerCross <= 0.00001f)
        return m_relDist;
    if (joint.m_firstNormal.dot(joint.m_secondNormal) >= 1.0f)
        return edge.m_length * clampf(m_edgeFactor, 0.0f, 1.0f);
    const f32 half = cornerAngle(joint) * getRadius() * 0.5f;
    return m_relDist < edge.m_length * 0.5f ? -half * m_cornerFactor : edge.m_length + half * m_cornerFactor;
}

bool StickToPolylinePhysComponent::findIntersectionBetweenEdges(const Vec2d& edgePos, const Vec2d& edgeVector,
                                                                const Vec2d& edgeDir, const Vec2d& adjPos,
                                                                const Vec2d& adjDir, f32 adjLength, Vec2d& out) const
{
    const f32 r = getRadius();
    const Vec2d a0 = edgePos + edgeDir.getPerpendicular() * r;
    const Vec2d b0 = adjPos + adjDir.getPerpendicular() * r;
    return intersectionLineLine(a0, a0 + edgeVector, b0, b0 + adjDir * adjLength, out);
}

void StickToPolylinePhysComponent::travelToEdge(f32 dist, f32 t, PolyLine*& polyline, u32& edgeIndex,
                                                f32& relDist) const
{
    polyline = getStickedPolyline();
    edgeIndex = m_stickedEdgeIndex;
    relDist = m_relDist;
    if (polyline == nullptr)
        return;
    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir, dist < 0.0f, t, m_relDist,
                                 joint);
    const bool forward = dist >= 0.0f;
    const f32 d = std::fabs(dist);
    const f32 r = getRadius();
    const bool normalsDiffer = joint.m_firstNormal.dot(joint.m_secondNormal) < 1.0f;
    auto moveTo = [&](f32 onAdjacent)
    {
        polyline = joint.m_polyline;
        edgeIndex = joint.m_index;
        relDist = onAdjacent;
    };
    if (normalsDiffer && joint.m_cornerCross > 0.00001f)
    {
        const f32 half = cornerAngle(joint) * r * 0.5f;
        if (d <= half)
            relDist = forward ? e.m_length + d : -d;
        else if (joint.m_polyline != nullptr)
            moveTo(forward ? 0.005f - half : half + joint.m_length - 0.005f);
        else
            relDist = forward ? e.m_length + half : -half;
        return;
    }
    if (normalsDiffer && joint.m_cornerCross < -0.00001f)
    {
        const bool climb =
            AIUtils::getEdgeOrientationType(joint.m_dir, m_currentGravityDir) == EdgeOrientation_Ground ||
            hasFlag(Flag_WallRunEnabled);
        if (!climb)
        {
            relDist = forward ? e.m_length + d : -d;
            return;
        }
        Vec2d p;
        if (joint.m_polyline == nullptr ||
            !findIntersectionBetweenEdges(e.m_pos, e.m_vector, e.m_dir, joint.m_pos, joint.m_dir, joint.m_length, p))
        {
            relDist = forward ? e.m_length : 0.0f;
            return;
        }
        const f32 o = (p - joint.m_normal * r - joint.m_cornerPos).norm();
        moveTo(forward ? o + 0.001f : joint.m_length - o - 0.001f);
        return;
    }
    if (joint.m_polyline == nullptr)
        relDist = forward ? e.m_length : 0.0f;
    else
        moveTo(forward ? 0.0f : joint.m_length);
}

bool StickToPolylinePhysComponent::adjustCurrentRelDist(f32 t, Vec2d& speed)
{
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr)
        return true;
    const Vec2d groundDirAtEntry = m_currentGroundDir;
    const u32 indexAtEntry = m_stickedEdgeIndex;
    bool result = false;
    bool edgeChanged = false;
    {
        const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
        const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
        AIUtils::AdjacentEdgeData joint;
        AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir,
                                     m_relDist < e.m_length * 0.5f, t, m_relDist, joint);
        Vec2d stop;
        const bool concave = joint.m_cornerCross < -0.00001f && joint.m_firstNormal.dot(joint.m_secondNormal) < 1.0f;
        if (!concave || joint.m_polyline == nullptr)
        {
            if (m_relDist < 0.0f || m_relDist > e.m_length)
            {
                PolyLine* newPolyline = nullptr;
                u32 newIndex = AIUtils::NoEdge;
                f32 newRelDist = m_relDist;
                travelToEdge(m_relDist < 0.0f ? m_relDist : m_relDist - e.m_length, t, newPolyline, newIndex,
                             newRelDist);
                const Vec2d newDir = newPolyline != nullptr ? newPolyline->getEdgeAt(newIndex).m_direction : e.m_dir;
                m_localAngle += AIUtils::getSignedAngle(e.m_dir) - AIUtils::getSignedAngle(newDir);
                m_relDist = newRelDist;
                if (newPolyline != nullptr && (newPolyline != polyline || newIndex != m_stickedEdgeIndex))
                {
                    setStickedEdge(newPolyline, newIndex);
                    edgeChanged = true;
                }
                m_localAngle = wrapAngle(m_localAngle);
            }
        }
        else if (findIntersectionBetweenEdges(e.m_pos, e.m_vector, e.m_dir, joint.m_pos, joint.m_dir, joint.m_length,
                                              stop))
        {
            const bool towardsStart = m_relDist < e.m_length * 0.5f;
            if (joint.m_polyline != polyline)
            {
                const Vec2d adjEnd = joint.m_pos + joint.m_dir * joint.m_length;
                const Vec2d pos = m_actor != nullptr ? m_actor->get2DPos() : e.m_pos;
                const bool nearStart = (pos - e.m_pos).sqrnorm() < (pos - (e.m_pos + e.m_vector)).sqrnorm();
                stop = (nearStart ? adjEnd : joint.m_pos) +
                       (joint.m_normal + e.m_dir.getPerpendicular()) * (getRadius() * 0.5f);
            }
            const f32 g = (stop - e.m_pos).dot(e.m_dir);
            const bool past = towardsStart ? m_relDist < g : m_relDist > g;
            if (past)
            {
                if (std::fabs(m_relDist - g) < 0.0009f)
                    m_relDist = g;
                else
                {
                    const f32 l = (stop - joint.m_pos).dot(joint.m_dir);
                    const f32 maxAngle = m_maxWallRunAngle < 0.0f ? MTH_PI * 0.25f : m_maxWallRunAngle;
                    const bool adjGround =
                        AIUtils::getEdgeOrientationType(joint.m_dir, m_currentGravityDir) == EdgeOrientation_Ground;
                    if (adjGround || (hasFlag(Flag_WallRunEnabled) &&
                                      AIUtils::isWallRunEnabledOnPolyline(e.m_dir, joint.m_dir, maxAngle)))
                    {
                        m_localAngle += AIUtils::getSignedAngle(e.m_dir) - AIUtils::getSignedAngle(joint.m_dir);
                        m_localAngle = wrapAngle(m_localAngle);
                        m_relDist = l;
                        setStickedEdge(joint.m_polyline, joint.m_index);
                        edgeChanged = true;
                    }
                    else
                    {
                        m_relDist = g;
                        notifyBlocked(joint.m_polyline->getRef(), joint.m_polyline, joint.m_index, speed,
                                      joint.m_pos + joint.m_dir * l, getPosFromRelDist(m_relDist, t));
                        result =
                            AIUtils::getEdgeOrientationType(e.m_dir, m_currentGravityDir) != EdgeOrientation_Ground;
                    }
                }
            }
        }
    }
    polyline = getStickedPolyline();
    if (polyline != nullptr)
    {
        const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
        const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
        AIUtils::AdjacentEdgeData joint;
        AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir,
                                     m_relDist < e.m_length * 0.5f, t, m_relDist, joint);
        updateEdgeFactors(t);
        if (edge.getGameMaterial() == nullptr)
            edge.updateMaterialCache();
        const GameMaterial_Template* material = edge.getGameMaterial();
        const bool outside = m_relDist < 0.0f || m_relDist > e.m_length;
        if (joint.m_cornerCross > 0.00001f && outside &&
            (material == nullptr || joint.m_polyline != nullptr || material->isSolid()))
        {
            Vec2d n = joint.m_firstNormal;
            if (joint.m_firstNormal.dot(joint.m_secondNormal) < 1.0f)
            {
                const f32 alpha = cornerAngle(joint);
                const f32 arc = alpha * getRadius();
                f32 a = 0.0f;
                if (arc != 0.0f)
                    a = edgeChanged ? alpha * 0.5f
                                    : (m_relDist < 0.0f ? alpha * (arc - joint.m_distPastCorner) / arc
                                                        : alpha * joint.m_distPastCorner / arc);
                m_targetLocalAngle = wrapAngle((m_relDist < 0.0f ? alpha : 0.0f) - a);
                m_localAngle = m_targetLocalAngle;
                if (a != 0.0f)
                {
                    const f32 c = std::cos(a);
                    const f32 s = std::sin(a);
                    n = Vec2d(c * n.x + s * n.y, -s * n.x + c * n.y);
                }
            }
            else
                m_localAngle = m_targetLocalAngle = 0.0f;
            const f32 length = n.norm();
            m_currentGroundDir = length > 0.00001f ? Vec2d(n.y, -n.x) / length : Vec2d(0.0f, 0.0f);
        }
        else
        {
            m_targetLocalAngle = 0.0f;
            m_currentGroundDir = e.m_dir;
        }
        if (m_stickedEdgeIndex != indexAtEntry)
        {
            const f32 m = groundDirAtEntry.dot(speed.normalized());
            if (std::fabs(m) < 0.00001f)
                speed = Vec2d(0.0f, 0.0f);
            else
                transferSpeedToNewEdge(groundDirAtEntry, m_currentGroundDir, m <= 0.0f, speed);
            if (joint.m_cornerCross < 0.0f)
                setCurrentGroundAngularSpeedFromRotation(m_localAngle, m_targetLocalAngle);
        }
    }
    calculateFrictionCoefficient();
    return result;
}

void StickToPolylinePhysComponent::recalculateRelPos(f32 t, Vec2d& pos)
{
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr)
        return;
    const f32 r = getRadius();
    auto closeEnough = [&](const Vec2d& point) { return (pos - point).sqrnorm() - r * r <= 0.05f; };
    // Whether a position beyond an end of an edge lies on the edge's share
    // of its convex corner there.
    auto onCornerShare = [&](PolyLine* line, u32 index, f32 along, bool beforeStart, bool walking)
    {
        const PolyLineEdge& edge = line->getEdgeAt(index);
        AIUtils::AdjacentEdgeData joint;
        AIUtils::getAdjacentEdgeData(line, edge, index, m_currentGravityDir, beforeStart, t, along, joint);
        if (joint.m_cornerCross <= 0.00001f || joint.m_firstNormal.dot(joint.m_secondNormal) >= 1.0f)
            return false;
        const f32 alpha = cornerAngle(joint);
        if (alpha == 0.0f)
            return false;
        const Vec2d v = (pos - joint.m_cornerPos).normalized();
        if (joint.m_firstNormal.x * v.y - joint.m_firstNormal.y * v.x > 0.0f)
            return false;
        const f32 g = clampedAcos(v.dot(joint.m_firstNormal));
        if (beforeStart)
            return walking ? g >= alpha * 0.5f - 0.001f : (g >= alpha * 0.5f - 0.001f && g <= alpha);
        return g <= alpha * 0.5f + 0.001f;
    };
    auto stickHere = [&](PolyLine* line, u32 index)
    {
        if (line != getStickedPolyline() || index != m_stickedEdgeIndex)
            setStickedEdge(line, index);
        f32 relDist = m_relDist;
        f32 angle = 0.0f;
        if (getRelDistFromPos(pos, t, relDist, angle))
        {
            m_relDist = relDist;
            m_localAngle = angle;
        }
    };

    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
    const f32 m = (pos - e.m_pos).dot(e.m_dir);
    bool placed = false;
    bool decided = false;
    if (m >= 0.0f && m <= e.m_length)
    {
        decided = true;
        placed = closeEnough(e.m_pos + e.m_dir * m);
        if (placed)
            stickHere(polyline, m_stickedEdgeIndex);
    }
    else if (onCornerShare(polyline, m_stickedEdgeIndex, m, m < 0.0f, false))
    {
        decided = true;
        placed = closeEnough(e.m_pos + e.m_dir * clampf(m, 0.0f, e.m_length));
        if (placed)
            stickHere(polyline, m_stickedEdgeIndex);
    }
    if (!decided)
    {
        const bool backward = m < 0.0f;
        PolyLine* line = nullptr;
        u32 index = AIUtils::NoEdge;
        AIUtils::getAdjacentEdge(polyline, m_stickedEdgeIndex, !backward, line, index);
        const PolyLine* startPolyline = polyline;
        const u32 startIndex = m_stickedEdgeIndex;
        for (u32 walked = 0; line != nullptr && !(line == startPolyline && index == startIndex); ++walked)
        {
            if (walked >= AIUtils::MaxEdgeWalk)
            {
                ZOR_LOG_WARNING("stick to polyline: re-placing walk stopped after %u edges", AIUtils::MaxEdgeWalk);
                break;
            }
            const PolyLineEdge& next = line->getEdgeAt(index);
            const EdgeAtT n = edgeAt(line, next, index, t);
            const f32 along = (pos - n.m_pos).dot(n.m_dir);
            if (along >= 0.0f && along <= n.m_length)
            {
                if (closeEnough(n.m_pos + n.m_dir * along))
                {
                    stickHere(line, index);
                    placed = true;
                    break;
                }
            }
            else if (onCornerShare(line, index, along, along < 0.0f, true))
            {
                if (closeEnough(n.m_pos + n.m_dir * clampf(along, 0.0f, n.m_length)))
                {
                    stickHere(line, index);
                    placed = true;
                    break;
                }
            }
            else if ((along < 0.0f) != (m < 0.0f))
                break;
            PolyLine* following = nullptr;
            u32 followingIndex = AIUtils::NoEdge;
            AIUtils::getAdjacentEdge(line, index, !backward, following, followingIndex);
            line = following;
            index = followingIndex;
        }
    }
    if (!placed)
    {
        unstick(false);
        return;
    }
    updateEdgeFactors(t);
    pos = getPosFromRelDist(m_relDist, t);
}

void StickToPolylinePhysComponent::notifyBlocked(const ObjectRef& polylineRef, PolyLine* polyline, u32 edgeIndex,
                                                 const Vec2d& speed, const Vec2d& contactPoint, const Vec2d& pos)
{
    const ObjectRef self = m_actor != nullptr ? m_actor->getRef() : ObjectRef();
    if (m_actor != nullptr)
    {
        EventBlockedByPolyline blocked;
        blocked.setSender(self);
        blocked.setPolyline(polylineRef);
        blocked.setEdgeIndex(edgeIndex);
        blocked.setSpeed(speed);
        blocked.setContactPoint(contactPoint);
        blocked.setPos(pos);
        m_actor->onEvent(&blocked);
        if (polyline != nullptr && polyline->getOwnerFrieze() != nullptr)
            polyline->getOwnerFrieze()->onEvent(&blocked);
    }
    if (polyline == nullptr)
        return;
    if (Actor* owner = AIUtils::getActorFromContact(polyline->getRef()))
    {
        EventPolylineBlockingContact contact;
        contact.setSender(self);
        contact.setPolyline(polylineRef);
        contact.setEdgeIndex(edgeIndex);
        contact.setSpeed(speed);
        contact.setContactPoint(contactPoint);
        owner->onEvent(&contact);
    }
}

void StickToPolylinePhysComponent::updateEdgeFactors(f32 t)
{
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr)
        return;
    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
    if (m_relDist >= 0.0f && m_relDist <= e.m_length)
    {
        m_edgeFactor = e.m_length != 0.0f ? m_relDist / e.m_length : 0.0f;
        m_cornerFactor = 0.0f;
        return;
    }
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir, m_relDist < e.m_length * 0.5f,
                                 t, m_relDist, joint);
    const f32 half = cornerAngle(joint) * getRadius() * 0.5f;
    if (joint.m_cornerCross > 0.00001f && joint.m_firstNormal.dot(joint.m_secondNormal) < 1.0f && half > 0.0f)
    {
        f32 over = m_relDist < 0.0f ? std::fabs(m_relDist) : m_relDist - e.m_length;
        over = over < 0.0f ? 0.0f : over;
        m_cornerFactor = (over < half ? over : half) / half;
        m_edgeFactor = 0.0f;
        return;
    }
    m_cornerFactor = 0.0f;
    m_edgeFactor = m_relDist < 0.0f ? 0.0f : 1.0f;
}

f32 StickToPolylinePhysComponent::getDetachSpeed(f32 alpha) const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const f32 range = tpl->m_detachAngleMax - tpl->m_detachAngleMin;
    // A range of no width: any corner that reaches it is at its top (the
    // interpolation would divide 0 by 0, a NaN speed that no speed reaches,
    // so nothing would ever fly off such a corner).
    if (range == 0.0f)
        return tpl->m_detachSpeedAtMax;
    const f32 a = alpha < tpl->m_detachAngleMax ? alpha : tpl->m_detachAngleMax;
    return tpl->m_detachSpeedAtMin +
           (a - tpl->m_detachAngleMin) / range * (tpl->m_detachSpeedAtMax - tpl->m_detachSpeedAtMin);
}

bool StickToPolylinePhysComponent::checkIfDetachFromCurrentEdgeWithSpeed(f32 s, f32 t) const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    PolyLine* polyline = getStickedPolyline();
    if (polyline == nullptr || tpl == nullptr)
        return false;
    const PolyLineEdge& edge = polyline->getEdgeAt(m_stickedEdgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, m_stickedEdgeIndex, t);
    const bool zeroSpeed = std::fabs(m_speed.x) <= 0.00001f && std::fabs(m_speed.y) <= 0.00001f;
    const bool wallRun = hasFlag(Flag_WallRunEnabled);
    const bool ground = AIUtils::getEdgeOrientationType(e.m_dir, m_currentGravityDir) == EdgeOrientation_Ground;
    if (!ground)
    {
        if (!wallRun || zeroSpeed || m_speed.norm() < tpl->m_wallRunMinSpeed)
            return true;
        if (edge.getGameMaterial() == nullptr)
            edge.updateMaterialCache();
        if (edge.getGameMaterial() != nullptr && edge.getGameMaterial()->getForceDetach())
            return true;
    }
    else if (zeroSpeed)
        return false;
    if (m_relDist > 0.0f && m_relDist < e.m_length)
        return false;
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir, s <= 0.0f, t, m_relDist,
                                 joint);
    if (wallRun && hasFlag(Flag_WallRunDetach) && !ground && joint.m_cornerCross > 0.01f &&
        (e.m_dir.x < -0.3f || e.m_dir.x - joint.m_dir.x > 0.05f))
        return true;
    if ((s < 0.0f && m_relDist >= e.m_length) || (s > 0.0f && m_relDist <= 0.0f))
        return false;
    const bool normalsEqual = joint.m_firstNormal.dot(joint.m_secondNormal) >= 1.0f;
    const f32 alpha = cornerAngle(joint);
    if (joint.m_polyline == nullptr)
    {
        if (wallRun)
            return true;
        if (joint.m_cornerCross <= 0.00001f)
            return false;
        if (normalsEqual)
            return true;
        const f32 half = alpha * getRadius() * 0.5f;
        if (m_relDist == e.m_length + half || (s < 0.0f && m_relDist == -half))
            return true;
    }
    if (normalsEqual || alpha < tpl->m_detachAngleMin)
        return false;
    return std::fabs(m_speed.dot(e.m_dir)) >= getDetachSpeed(alpha);
}

void StickToPolylinePhysComponent::transferSpeedToNewEdge(const Vec2d& oldDir, const Vec2d& newDir, bool backwards,
                                                          Vec2d& speed) const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const f32 v = speed.norm();
    if (oldDir == newDir)
        speed = newDir * v;
    else
    {
        f32 turn = oldDir.x * newDir.y - oldDir.y * newDir.x;
        if (backwards)
            turn = -turn;
        f32 loss = 0.0f;
        if (turn > 0.00001f)
        {
            const f32 a =
                std::fabs(getShortestAngleDelta(AIUtils::getSignedAngle(oldDir), AIUtils::getSignedAngle(newDir)));
            loss = clampf(law(a, tpl->m_edgeChangeLossAngleMin, tpl->m_edgeChangeLossAngleMax, tpl->m_edgeChangeLossMin,
                              tpl->m_edgeChangeLossMax),
                          0.0f, 1.0f);
        }
        speed = newDir * (v * (1.0f - loss));
    }
    if (backwards)
        speed = -speed;
    speed *= m_transferSpeedMultiplier;
}

void StickToPolylinePhysComponent::transferSpeedFromLanding(const Vec2d& groundDir, Vec2d& speed) const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    speed = groundDir * groundDir.dot(speed);
    const Vec2d& g = m_currentGravityDir;
    if (AIUtils::getEdgeOrientationType(groundDir, g) == EdgeOrientation_Ground && g.dot(speed) > 0.0f)
    {
        f32 slope = clampedAcos(std::fabs(g.x * groundDir.y - g.y * groundDir.x));
        slope = slope < tpl->m_landingSlopeMax ? slope : tpl->m_landingSlopeMax;
        if (slope >= tpl->m_landingSlopeMin)
            speed *= 1.0f - law(slope, tpl->m_landingSlopeMin, tpl->m_landingSlopeMax, tpl->m_landingLossMin,
                                tpl->m_landingLossMax);
    }
    speed *= m_transferSpeedMultiplier;
}

void StickToPolylinePhysComponent::transferSpeedFromBlockingObstacle(const SCollidableContact& contact,
                                                                     Vec2d& speed) const
{
    const Vec2d& n = contact.m_normal;
    if (speed.normalized().dot(n) < 0.0f)
        return;
    const f32 b = n.x * speed.y - speed.x * n.y;
    speed = Vec2d(-n.y, n.x) * b;
    if (const PolyLineEdge* edge = getStickedEdge())
        speed = edge->m_direction * speed.dot(edge->m_direction);
    if (std::fabs(speed.x) <= 0.00001f && std::fabs(speed.y) <= 0.00001f)
        speed = Vec2d(0.0f, 0.0f);
}

f32 StickToPolylinePhysComponent::calculateAngularSpeedFromLinearSpeed(bool forced) const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    f32 rate = law(m_speed.norm(), tpl->m_rotationSpeedMin, tpl->m_rotationSpeedMax, tpl->m_rotationRateMin,
                   tpl->m_rotationRateMax);
    if (!isSticked())
        rate *= tpl->m_airRotationMultiplier;
    if (forced)
        rate *= tpl->m_forcedRotationMultiplier;
    return rate;
}

void StickToPolylinePhysComponent::setCurrentGroundAngularSpeedFromRotation(f32 from, f32 to)
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const f32 base = calculateAngularSpeedFromLinearSpeed(false);
    const f32 a = std::fabs(getShortestAngleDelta(from, to));
    const f32 factor = law(a, tpl->m_groundRotationAngleMin, tpl->m_groundRotationAngleMax,
                           tpl->m_groundRotationFactorMin, tpl->m_groundRotationFactorMax);
    m_groundRotationSpeed = base * factor * m_rotationMultiplier;
}

void StickToPolylinePhysComponent::rotate(f32 dt, f32& angle)
{
    if (!hasFlag(Flag_RotationEnabled))
        return;
    if (const PolyLineEdge* edge = getStickedEdge())
    {
        if (m_localAngle != m_targetLocalAngle)
        {
            const f32 d = getShortestAngleDelta(m_localAngle, m_targetLocalAngle);
            if (d == 0.0f)
                m_localAngle = m_targetLocalAngle;
            else
            {
                const f32 step = m_groundRotationSpeed * dt;
                m_localAngle += d > 0.0f ? (d < step ? d : step) : (-d < step ? d : -step);
            }
            if (std::isnan(m_localAngle))
                m_localAngle = 0.0f;
            m_localAngle = wrapAngle(m_localAngle);
        }
        angle = m_localAngle + AIUtils::getSignedAngle(edge->m_direction);
        angle = std::isnan(angle) ? 0.0f : wrapAngle(angle);
        return;
    }
    const f32 upright = AIUtils::getSignedAngle(m_currentGravityDir) + MTH_PI * 0.5f;
    if (angle == upright)
        return;
    const bool forced = hasFlag(Flag_ForcedRotationDirection);
    const f32 rate = calculateAngularSpeedFromLinearSpeed(forced);
    f32 h = getShortestAngleDelta(angle, upright);
    if (forced && h * m_forcedRotationSign < 0.0f)
        h = -h;
    const f32 step = rate * m_rotationMultiplier * dt;
    if (std::fabs(h) < step)
        angle = upright;
    else
        angle += h > 0.0f ? step : -step;
    angle = std::isnan(angle) ? 0.0f : wrapAngle(angle);
}

void StickToPolylinePhysComponent::unstick(bool forced)
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const PolyLineEdge* edge = getStickedEdge();
    bool leftRoof = false;
    if (edge != nullptr)
    {
        m_edgeMemory.push_back(EdgeMemoryData{m_stickedPolylineRef, m_stickedEdgeIndex, 0.1f});
        const bool moving = std::fabs(m_speed.x) > 0.00001f || std::fabs(m_speed.y) > 0.00001f;
        if (edge->getGameMaterial() == nullptr)
            edge->updateMaterialCache();
        const GameMaterial_Template* material = edge->getGameMaterial();
        if ((forced || (moving && m_speed.normalized().dot(m_currentGroundDir) < 0.0f)) && material != nullptr &&
            !material->isSolid())
            m_passThroughEdges.push_back(EdgeMemoryData{m_stickedPolylineRef, m_stickedEdgeIndex, 0.1f});
        leftRoof = AIUtils::getEdgeOrientationType(edge->m_direction, m_currentGravityDir) == EdgeOrientation_Roof;
    }
    setStickedEdge(nullptr, AIUtils::NoEdge);
    setFlag(Flag_ForcedRotationDirection, false);
    const Vec2d& g = m_currentGravityDir;
    const f32 side = g.x * m_speed.y - g.y * m_speed.x;
    if (leftRoof && std::fabs(side) > 1.0f && m_speed.dot(g) < 0.0f)
    {
        setFlag(Flag_ForcedRotationDirection, true);
        m_forcedRotationSign = side <= 0.0f ? 1.0f : -1.0f;
    }
    if (tpl != nullptr)
        m_cornerCaseCooldown = tpl->m_cornerCaseDelay;
}

bool StickToPolylinePhysComponent::isEdgeInMemory(const ObjectRef& polyline, u32 edgeIndex) const
{
    PolyLine* line = AIUtils::getPolyLine(polyline);
    PolyLine* other = nullptr;
    u32 next = AIUtils::NoEdge;
    u32 previous = AIUtils::NoEdge;
    AIUtils::getAdjacentEdge(line, edgeIndex, true, other, next);
    AIUtils::getAdjacentEdge(line, edgeIndex, false, other, previous);
    for (u32 i = 0; i < m_edgeMemory.size(); ++i)
    {
        const EdgeMemoryData& entry = m_edgeMemory[i];
        if (entry.m_polyline == polyline &&
            (entry.m_edgeIndex == edgeIndex || entry.m_edgeIndex == next || entry.m_edgeIndex == previous))
            return true;
    }
    return false;
}

void StickToPolylinePhysComponent::applyForces(f32 dt)
{
    setWindForces();
    checkUnstickFromForces();
    applyMaterialPreMove();
    calculateSpeedFromForces(dt);
}

void StickToPolylinePhysComponent::setWindForces()
{
    setFlag(Flag_WindActive, false);
    m_windForce = Vec2d(0.0f, 0.0f);
    m_windSpeedMultiplier = Vec2d(1.0f, 1.0f);
    const PhysWorld* world = PhysWorld::getptr();
    if (hasFlag(Flag_IgnoreWind) || world == nullptr || m_actor == nullptr)
        return;
    PhysActorForces winds;
    world->getWindForces(m_actor->get2DPos(), m_speed, m_actor->getDepth(), winds);
    const WorldUpdateElement* own = m_actor->getWorldUpdateElement();
    const bool sticked = isSticked();
    Vec2d sum(0.0f, 0.0f);
    for (const PhysActorForce& source : winds)
    {
        BaseObject* object = source.m_actor.getObject();
        if (own != nullptr && object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()))
        {
            const WorldUpdateElement* other = static_cast<Actor*>(object)->getWorldUpdateElement();
            if (other != nullptr && own->isDescendant(other))
                continue;
        }
        if ((source.m_flags & 1u) != 0 && sticked)
            continue;
        sum += source.m_force;
        m_windSpeedMultiplier = m_windSpeedMultiplier * source.m_speedMultiplier;
        setFlag(Flag_WindActive, true);
    }
    m_windForce = sum * m_windMultiplier;
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    if (m_windForce != Vec2d(0.0f, 0.0f) && m_applyWindSpeedLimit && tpl != nullptr)
        PhysForceModifier::applySpeedLimitation(tpl->m_windLimitStep, tpl->m_windMaxSpeed, tpl->m_windCounterBoost,
                                                m_speed, m_windForce);
}

void StickToPolylinePhysComponent::checkUnstickFromForces()
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    if (!isSticked() || tpl == nullptr)
        return;
    const f32 press = (m_force + m_windForce + m_impulse).dot(Vec2d(m_currentGroundDir.y, -m_currentGroundDir.x));
    if (press < tpl->m_unstickPressThreshold * m_unstickForceMultiplier ||
        (hasFlag(Flag_WindActive) && -press > tpl->m_unstickWindPull * m_unstickForceMultiplier))
        unstick(false);
}

void StickToPolylinePhysComponent::applyMaterialPreMove()
{
    const PolyLineEdge* edge = getStickedEdge();
    if (edge == nullptr)
        return;
    if (edge->getGameMaterial() == nullptr)
        edge->updateMaterialCache();
    if (const GameMaterial_Template* material = edge->getGameMaterial())
    {
        if (material->getEdgeSpeedAdd() != 0.0f)
            m_force += edge->m_direction * material->getEdgeSpeedAdd();
    }
}

void StickToPolylinePhysComponent::calculateSpeedFromForces(f32 dt)
{
    constexpr f32 GroundStep = 1.0f / 60.0f;
    m_totalForce = m_force + m_windForce;
    const PolyLineEdge* edge = getStickedEdge();
    bool grounded = edge != nullptr && !hasFlag(Flag_StickDisabled);
    Vec2d gravity = m_currentGravity * m_gravityMultiplier;
    if (grounded && hasFlag(Flag_WallRunEnabled) && hasFlag(Flag_WallGravity) &&
        AIUtils::getEdgeOrientationType(edge->m_direction, m_currentGravityDir) != EdgeOrientation_Ground)
        gravity = Vec2d(edge->m_direction.y, -edge->m_direction.x) * gravity.norm();
    if (!grounded)
        m_totalForce += gravity;
    if (m_totalForce != Vec2d(0.0f, 0.0f) && m_actor != nullptr)
    {
        // Friction regions damp the forces (and may lift the mover off).
        const PolyLine* region =
            AIUtils::getPolylineRegion(DepthRange(m_actor->getDepth()), StringID(0x350B732Fu), m_actor->get2DPos());
        const GameMaterial_Template* material = nullptr;
        if (region != nullptr && region->getEdgeCount() > 0)
        {
            const PolyLineEdge& first = region->getEdgeAt(0);
            if (first.getGameMaterial() == nullptr)
                first.updateMaterialCache();
            material = first.getGameMaterial();
        }
        if (material != nullptr)
        {
            f32 k = material->getRegionFrictionB();
            if (grounded)
            {
                if (m_totalForce.dot(Vec2d(-m_currentGroundDir.y, m_currentGroundDir.x)) >= 50.0f)
                    grounded = false;
                else
                    k = material->getRegionFrictionA();
            }
            if (k != 0.0f)
                m_totalForce *= 1.0f - k;
        }
    }
    if (grounded)
        m_totalForce += gravity;
    if (edge != nullptr)
    {
        calculateFrictionCoefficient();
        if (m_frictionForce > 0.0f)
        {
            m_speed += m_currentGroundDir * (m_totalForce.dot(m_currentGroundDir) * GroundStep);
            const f32 k = m_frictionForce * GroundStep;
            const f32 length = m_speed.norm();
            if (k != 0.0f)
            {
                if (k > length)
                    m_speed = Vec2d(0.0f, 0.0f);
                else if (length > 0.00001f)
                    m_speed -= m_speed * (k / length);
            }
        }
        else
            m_speed += m_totalForce * GroundStep;
        if (edge->getGameMaterial() == nullptr)
            edge->updateMaterialCache();
        if (const GameMaterial_Template* material = edge->getGameMaterial())
            m_speed *= material->getMaterialValue4();
        m_speed += m_currentGroundDir * m_impulse.dot(m_currentGroundDir);
    }
    else
    {
        m_normalForce = 0.0f;
        m_frictionForce = 0.0f;
        m_speed += m_totalForce * dt;
        if (m_airFrictionCoef != 0.0f && m_airFrictionMultiplier != 0.0f)
        {
            const f32 k = m_airFrictionCoef * m_airFrictionMultiplier * dt;
            const f32 length = m_speed.norm();
            if (length > k)
                m_speed = (length > 0.00001f ? m_speed / length : Vec2d(0.0f, 0.0f)) * (length - k);
            else
                m_speed = Vec2d(0.0f, 0.0f);
        }
        m_speed += m_impulse;
    }
    m_impulse = Vec2d(0.0f, 0.0f);
    m_speed = m_speed * m_windSpeedMultiplier * m_speedMultiplier;
    clampWithMaxSpeed(m_speed);
}

void StickToPolylinePhysComponent::calculateFrictionCoefficient()
{
    const PolyLineEdge* edge = getStickedEdge();
    if (edge == nullptr)
    {
        m_normalForce = 0.0f;
        return;
    }
    m_normalForce = m_currentGroundDir.y * m_totalForce.x - m_currentGroundDir.x * m_totalForce.y;
    if (m_normalForce <= 0.0f)
    {
        m_frictionForce = 0.0f;
        return;
    }
    f32 friction = AIUtils::getEdgeFriction(edge);
    if (m_actor != nullptr)
    {
        const PolyLine* region =
            AIUtils::getPolylineRegion(DepthRange(m_actor->getDepth()), StringID(0x8DDA1C4Du), m_actor->get2DPos());
        if (region != nullptr && region->getEdgeCount() > 0)
        {
            const PolyLineEdge& first = region->getEdgeAt(0);
            if (first.getGameMaterial() == nullptr)
                first.updateMaterialCache();
            if (first.getGameMaterial() != nullptr)
                friction *= first.getGameMaterial()->getGroundFrictionFactor();
        }
    }
    m_frictionForce = m_normalForce * m_groundFrictionCoef * m_groundFrictionMultiplier * friction;
}

void StickToPolylinePhysComponent::clampWithMaxSpeed(Vec2d& speed) const
{
    if (!hasFlag(Flag_ClampSpeed))
        return;
    auto soften = [](f32 value, f32 limit)
    {
        const f32 size = std::fabs(value);
        if (limit == 0.0f || size <= limit)
            return value;
        const f32 softened = limit + (size - limit) * 0.5f;
        return value < 0.0f ? -softened : softened;
    };
    if (isSticked())
    {
        const f32 length = speed.norm();
        if (m_maxSpeed != 0.0f && length > m_maxSpeed)
            speed = (length > 0.00001f ? speed / length : Vec2d(0.0f, 0.0f)) * soften(length, m_maxSpeed);
        return;
    }
    const Vec2d& g = m_currentGravityDir;
    const f32 lateral = soften(g.x * speed.y - g.y * speed.x, m_maxLateralSpeed);
    const f32 up = soften(-g.dot(speed), m_maxVerticalSpeed);
    speed = Vec2d(-g.y, g.x) * lateral + (-g) * up;
}

void StickToPolylinePhysComponent::measureValueAverage(f32 sample, bool resetOnSignChange, f32& average, f32* window)
{
    constexpr u32 Count = 15;
    if (resetOnSignChange && ((sample > 0.0f && average < 0.0f) || (sample < 0.0f && average > 0.0f)))
    {
        for (u32 i = 0; i + 1 < Count; ++i)
            window[i] = 0.0f;
        window[Count - 1] = sample;
        average = sample / Count;
        return;
    }
    f32 sum = 0.0f;
    for (u32 i = 0; i + 1 < Count; ++i)
    {
        window[i] = window[i + 1];
        sum += window[i];
    }
    window[Count - 1] = sample;
    average = (sum + sample) / Count;
}

void StickToPolylinePhysComponent::measureSpeedAverage(f32 dt)
{
    if (m_actor == nullptr || dt == 0.0f)
        return;
    m_measuredSpeed = (m_actor->get2DPos() - m_previousPos) / dt;
    const Vec2d& g = m_currentGravityDir;
    measureValueAverage(g.x * m_measuredSpeed.y - m_measuredSpeed.x * g.y, true, m_averageSpeed.x, m_lateralWindow);
    measureValueAverage(-g.dot(m_measuredSpeed), true, m_averageSpeed.y, m_verticalWindow);
}

void StickToPolylinePhysComponent::measureTorqueAverage(f32 dt)
{
    if (m_actor == nullptr || dt == 0.0f)
        return;
    const f32 sample =
        getShortestAngleDelta(m_previousGroundAngle, calculateCurrentGroundAngle(m_actor->getAngle())) / dt;
    measureValueAverage(sample, false, m_averageAngularSpeed, m_angularWindow);
}

f32 StickToPolylinePhysComponent::calculateCurrentGroundAngle(f32 angle) const
{
    if (m_stickedEdgeIndex != AIUtils::NoEdge && m_stickedPolylineRef.isValid())
        return AIUtils::getSignedAngle(m_currentGroundDir);
    return angle;
}

void StickToPolylinePhysComponent::setDisabled(bool disabled, bool unstickNow, bool clearMemory)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    if (disabled)
    {
        if (unstickNow)
            unstick(false);
        if (clearMemory)
        {
            m_contacts.clear();
            m_edgeMemory.clear();
            m_passThroughEdges.clear();
        }
    }
    if (m_actor != nullptr)
        m_previousPos = m_actor->get2DPos();
}

void StickToPolylinePhysComponent::onForceMove()
{
    if (m_actor == nullptr)
        return;
    if (m_movingActor)
    {
        if (!m_reportedNestedMove)
            ZOR_LOG_WARNING("stick to polyline: actor %s moved back by its own move (two stick-to-polyline "
                            "components?): the nested move is ignored",
                            m_actor->getUserFriendly().cStr());
        m_reportedNestedMove = true;
        return;
    }
    m_averageSpeed = Vec2d(0.0f, 0.0f);
    for (u32 i = 0; i < 15; ++i)
        m_lateralWindow[i] = m_verticalWindow[i] = 0.0f;
    m_previousPos = m_actor->get2DPos();
    m_previousAngle = m_previousGroundAngle = m_actor->getAngle();
    m_speed = Vec2d(0.0f, 0.0f);
    unstick(false);
    if (!m_disabled && !hasFlag(Flag_StickDisabled))
    {
        m_edgeMemory.clear();
        forceFindStickEdge(0.1f);
    }
}

void StickToPolylinePhysComponent::onEvent(Event* event)
{
    PhysComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventSetSpeed::GetClassCRCStatic()))
        setSpeed(static_cast<EventSetSpeed*>(event)->getSpeed());
    else if (event->IsClassCRC(EventUnstick::GetClassCRCStatic()))
        unstick(false);
    else if (event->IsClassCRC(EventStickDisable::GetClassCRCStatic()))
        setDisabled(static_cast<EventStickDisable*>(event)->getDisable());
    else if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()) && m_actor != nullptr)
    {
        if (static_cast<EventTeleport*>(event)->getReset())
        {
            if (m_disabled)
                setDisabled(false);
            m_speed = Vec2d(0.0f, 0.0f);
            forceFindStickEdge(0.1f);
        }
        else
        {
            if (isSticked())
            {
                unstick(false);
                forceFindStickEdge(0.1f);
            }
            m_previousPos = m_actor->get2DPos();
            m_previousAngle = m_actor->getAngle();
            m_previousGroundAngle = calculateCurrentGroundAngle(m_actor->getAngle());
        }
    }
    else if (event->IsClassCRC(EventPolylineChanged::GetClassCRCStatic()))
        recomputeOnChangingPolyline(static_cast<EventPolylineChanged*>(event)->getSearchDistance());
    else if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
        resetWorldSpeed();
    else if (event->IsClassCRC(EventReset::GetClassCRCStatic()))
    {
        if (m_disabled)
            setDisabled(false);
        m_speed = Vec2d(0.0f, 0.0f);
        unstick(false);
        setFlag(Flag_CollisionEnabled, true);
    }
    else if (event->IsClassCRC(EventFluidCollisionPolylineChanged::GetClassCRCStatic()))
    {
        // The water under the actor moved: tell the actor's other components
        // where it stands.
        if (isSticked() && m_actor != nullptr)
        {
            EventStickOnPolylineUpdate update;
            update.setSender(event->getSender());
            update.setPolyline(m_stickedPolylineRef);
            update.setEdgeIndex(m_stickedEdgeIndex);
            update.setSpeed(Vec2d(0.0f, 1.0f));
            m_actor->onEvent(&update);
        }
    }
    else if (event->IsClassCRC(EventForceStickOnEdge::GetClassCRCStatic()) && m_actor != nullptr)
    {
        const EventForceStickOnEdge* force = static_cast<const EventForceStickOnEdge*>(event);
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(force->getPolyline(), force->getEdgeIndex(), polyline, edge);
        m_actor->set2DPos(force->getPosition());
        // A polyline or edge that does not resolve: moved, stuck to nothing.
        if (edge != nullptr)
            forceStickOnEdge(polyline, force->getEdgeIndex());
    }
}

void StickToPolylinePhysComponent::UpdateFixedDT(f32 dt)
{
    if (dt == 0.0f || m_actor == nullptr || m_template == nullptr)
        return;
    for (u32 i = 0; i < m_edgeMemory.size();)
    {
        m_edgeMemory[i].m_timer -= dt;
        if (m_edgeMemory[i].m_timer <= 0.0f)
        {
            m_edgeMemory[i] = m_edgeMemory.back();
            m_edgeMemory.pop_back();
        }
        else
            ++i;
    }
    Vec2d pos = m_actor->get2DPos();
    const Vec2d framePos = pos;
    f32 angle = m_actor->getAngle();
    if (PolyLine* polyline = getStickedPolyline())
    {
        if (polyline->isCollisionActive())
        {
            m_relDist = getRelDistFromEdgesFactor();
            if (hasFlag(Flag_JustLanded))
                m_localAngle = m_targetLocalAngle;
            if (AIUtils::getActorFromContact(polyline->getRef()) != nullptr)
                adjustCurrentRelDist(1.0f, m_speed);
            pos = getPosFromRelDist(m_relDist, 1.0f);
        }
        else
            unstick(false);
    }
    else if (m_stickedPolylineRef.isValid())
        unstick(false);
    setFlag(Flag_JustLanded, false);
    updateCurrentGravity();
    if (m_disabled)
    {
        measureSpeedAverage(dt);
        measureTorqueAverage(dt);
        m_previousPos = pos;
        m_previousAngle = angle;
        m_previousGroundAngle = calculateCurrentGroundAngle(angle);
        return;
    }
    m_travelledEdges.clear();
    if (isSticked())
        m_travelledEdges.push_back(TravelledEdge{m_stickedPolylineRef, m_stickedEdgeIndex});
    applyForces(dt);
    move(dt, pos, angle);
    rotate(dt, angle);
    const f32 applied = m_keepActorAngle ? m_actor->getAngle() : (m_forceZeroAngle ? 0.0f : angle);
    forceMoveActor(Vec3d(pos.x, pos.y, m_actor->getDepth()), applied);
    m_force = Vec2d(0.0f, 0.0f);
    m_previousWindForce = m_windForce;
    m_windForce = Vec2d(0.0f, 0.0f);
    m_windSpeedMultiplier = Vec2d(1.0f, 1.0f);
    measureSpeedAverage(dt);
    measureTorqueAverage(dt);
    m_previousPos = pos;
    m_previousAngle = applied;
    m_previousGroundAngle = calculateCurrentGroundAngle(applied);
    if (stickToPolylineTemplateOf(m_template)->m_dynamicEnvironment)
    {
        EventPhysicsUpdated updated;
        updated.setPrevPos(framePos);
        updated.setPos(m_actor->get2DPos());
        m_actor->onEvent(&updated);
    }
    if (m_cornerCaseCooldown != 0.0f)
        m_cornerCaseCooldown = m_cornerCaseCooldown - dt > 0.0f ? m_cornerCaseCooldown - dt : 0.0f;
    m_lastSpeed = m_speed;
}

void StickToPolylinePhysComponent::stick(PolyLine* polyline, u32 edgeIndex, Vec2d& pos, f32& angle, f32 t)
{
    const PolyLineEdge* previousEdge = getStickedEdge();
    const Vec2d previousDir = previousEdge != nullptr ? previousEdge->m_direction : Vec2d(0.0f, 0.0f);
    m_passThroughEdges.clear();
    setStickedEdge(polyline, edgeIndex);
    const PolyLineEdge* edge = getStickedEdge();
    if (edge == nullptr)
        return;
    m_localAngle = wrapAngle(angle - AIUtils::getSignedAngle(edge->m_direction));
    f32 relDist = m_relDist;
    f32 corner = 0.0f;
    getRelDistFromPos(pos, t, relDist, corner);
    m_relDist = relDist;
    m_targetLocalAngle = wrapAngle(corner);
    m_currentGroundDir = edge->m_direction;
    Vec2d speedCopy = m_speed;
    adjustCurrentRelDist(t, speedCopy);
    edge = getStickedEdge();
    if (edge == nullptr)
        return;
    if (previousEdge != nullptr)
        transferSpeedToNewEdge(previousDir, edge->m_direction, !(previousDir.dot(m_speed.normalized()) > 0.0f),
                               m_speed);
    else if (m_relDist >= 0.0f && m_relDist <= edge->m_length)
        transferSpeedFromLanding(m_currentGroundDir, m_speed);
    else
    {
        // Landed past an end: at a floor-and-wall corner whose end is free
        // to stand on, the corner counts as flat.
        u32 side = 2;
        if (isCornerCase(getStickedPolyline(), m_stickedEdgeIndex, m_relDist, m_speed, t, side) && side == 0)
        {
            m_relDist = clampf(m_relDist, 0.0f, edge->m_length);
            m_cornerFactor = 0.0f;
            m_edgeFactor = edge->m_length > 0.0f ? m_relDist / edge->m_length : 0.0f;
            m_speed = edge->m_direction * m_speed.dot(edge->m_direction);
            m_targetLocalAngle = 0.0f;
        }
        else
            transferSpeedFromLanding(m_currentGroundDir, m_speed);
    }
    pos = getPosFromRelDist(m_relDist, t);
    m_previousPos = pos;
    if (previousEdge == nullptr)
        setFlag(Flag_JustLanded, true);
    calculateFrictionCoefficient();
    setCurrentGroundAngularSpeedFromRotation(m_localAngle, m_targetLocalAngle);
}

void StickToPolylinePhysComponent::forceFindStickEdge(f32 extraRadius)
{
    if (m_actor == nullptr)
        return;
    Vec2d pos = m_actor->get2DPos();
    f32 angle = m_actor->getAngle();
    const ObjectRef polylineBefore = m_stickedPolylineRef;
    const u32 edgeBefore = m_stickedEdgeIndex;
    m_travelledEdges.clear();
    m_edgeMemory.clear();
    m_passThroughEdges.clear();
    bool blocked = false;
    const Vec2d from = pos;
    const f32 logicStep = Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
    processContacts(from, pos, angle, extraRadius, blocked, m_speed, logicStep, 1.0f);
    if (isSticked() && m_stickedPolylineRef == polylineBefore && m_stickedEdgeIndex == edgeBefore)
    {
        f32 relDist = m_relDist;
        f32 corner = 0.0f;
        if (getRelDistFromPos(pos, 1.0f, relDist, corner))
        {
            m_relDist = relDist;
            m_localAngle = corner;
        }
        updateEdgeFactors(1.0f);
    }
    if (!m_disabled)
        forceMoveActor(Vec3d(pos.x, pos.y, m_actor->getDepth()), angle);
}

void StickToPolylinePhysComponent::forceMoveActor(const Vec3d& pos, f32 angle)
{
    m_movingActor = true;
    m_actor->forceMoveSkipComponent(pos, angle, this);
    m_movingActor = false;
}

void StickToPolylinePhysComponent::forceStickOnEdge(PolyLine* polyline, u32 edgeIndex)
{
    if (m_actor == nullptr)
        return;
    Vec2d pos = m_actor->get2DPos();
    f32 angle = m_actor->getAngle();
    stick(polyline, edgeIndex, pos, angle, 1.0f);
    if (!m_disabled)
        forceMoveActor(Vec3d(pos.x, pos.y, m_actor->getDepth()), angle);
}

void StickToPolylinePhysComponent::recomputeOnChangingPolyline(f32 extraRadius)
{
    const PolyLineEdge* edge = getStickedEdge();
    const bool onWall =
        edge != nullptr && hasFlag(Flag_WallRunEnabled) &&
        AIUtils::getEdgeOrientationType(edge->m_direction, m_currentGravityDir) != EdgeOrientation_Ground;
    setFlag(Flag_GroundOnly, !onWall);
    const Vec2d kept = m_speed;
    m_speed = Vec2d(0.0f, 0.0f);
    setFlag(Flag_StickToAnyFromAir, true);
    unstick(false);
    m_edgeMemory.clear();
    forceFindStickEdge(extraRadius);
    m_speed = kept;
    setFlag(Flag_GroundOnly, false);
    setFlag(Flag_StickToAnyFromAir, false);
}

void StickToPolylinePhysComponent::resetWorldSpeed()
{
    if (m_actor != nullptr)
        m_previousPos = m_actor->get2DPos();
    m_measuredSpeed = Vec2d(0.0f, 0.0f);
    m_averageSpeed = Vec2d(0.0f, 0.0f);
    for (u32 i = 0; i < 15; ++i)
        m_lateralWindow[i] = m_verticalWindow[i] = 0.0f;
}

void StickToPolylinePhysComponent::resetTorque()
{
    setFlag(Flag_ForcedRotationDirection, false);
    m_averageAngularSpeed = 0.0f;
    if (m_actor != nullptr)
    {
        m_previousAngle = m_actor->getAngle();
        m_previousGroundAngle = calculateCurrentGroundAngle(m_previousAngle);
    }
    for (u32 i = 0; i < 15; ++i)
        m_angularWindow[i] = 0.0f;
}

void StickToPolylinePhysComponent::move(f32 dt, Vec2d& pos, f32& angle)
{
    const Vec2d entry = pos;
    bool blocked = false;
    f32 travelled = 0.0f;
    if (isSticked())
    {
        if (m_speed.norm() < 0.04f && m_force + m_impulse + m_windForce == Vec2d(0.0f, 0.0f))
            m_speed = Vec2d(0.0f, 0.0f);
        pos = getPosFromRelDist(m_relDist, 1.0f);
    }
    const bool still = std::fabs(m_speed.x) <= 0.00001f && std::fabs(m_speed.y) <= 0.00001f;
    if (still)
    {
        if (!hasFlag(Flag_WallRunEnabled))
        {
            if (const PolyLineEdge* edge = getStickedEdge())
            {
                if (AIUtils::getEdgeOrientationType(edge->m_direction, m_currentGravityDir) != EdgeOrientation_Ground)
                    unstick(true);
            }
        }
        processContacts(entry, pos, angle, 0.0f, blocked, m_speed, dt, 0.0f);
        if (isSticked() && !blocked)
        {
            adjustCurrentRelDist(1.0f, m_speed);
            if (isSticked())
                pos = getPosFromRelDist(m_relDist, 1.0f);
        }
    }
    else
        moveLoop(dt, m_speed, blocked, entry, pos, angle, travelled);
    // The conveyor of the edge's material.
    if (const PolyLineEdge* edge = getStickedEdge())
    {
        if (edge->getGameMaterial() == nullptr)
            edge->updateMaterialCache();
        const GameMaterial_Template* material = edge->getGameMaterial();
        if (material != nullptr && material->getEdgeMoveDistance() != 0.0f)
        {
            Vec2d conveyor = edge->m_direction * material->getEdgeMoveDistance();
            const Vec2d from = pos;
            moveLoop(dt, conveyor, blocked, from, pos, angle, travelled);
        }
    }
    if (blocked)
    {
        const Vec2d from = pos;
        processContacts(from, pos, angle, 0.0f, blocked, m_speed, dt, 1.0f);
    }
    if (!still && travelled <= 0.00001f)
        m_speed = Vec2d(0.0f, 0.0f);
}

void StickToPolylinePhysComponent::moveLoop(f32 time, Vec2d& speed, bool& blocked, const Vec2d& from, Vec2d& pos,
                                            f32& angle, f32& travelled)
{
    Vec2d previous = from;
    f32 remaining = time;
    bool landed = false;
    for (u32 pass = 0; pass < 15; ++pass)
    {
        if (remaining <= 0.00001f || (std::fabs(speed.x) <= 0.00001f && std::fabs(speed.y) <= 0.00001f))
            break;
        const f32 speedAtStart = speed.norm();
        const bool stickedBefore = isSticked();
        if (!stickedBefore)
            pos += speed * remaining;
        else
            moveSticked(remaining, speed, pos);
        processContacts(previous, pos, angle, 0.0f, blocked, speed, remaining, 0.0f);
        const f32 h = (pos - previous).norm();
        travelled += h;
        remaining -= speedAtStart > 0.0f ? h / speedAtStart : remaining;
        if (remaining < 0.00001f)
            remaining = 0.00001f;
        landed = !stickedBefore && isSticked();
        if (pass > 0 && h < 0.00001f)
            break;
        previous = pos;
    }
    if (landed)
        processContacts(previous, pos, angle, 0.0f, blocked, speed, remaining, 1.0f);
}

void StickToPolylinePhysComponent::moveSticked(f32 time, Vec2d& speed, Vec2d& pos)
{
    const f32 s = speed.dot(m_currentGroundDir) > 0.0f ? 1.0f : -1.0f;
    m_relDist += speed.norm() * time * s;
    // The edge, not only its index: a joined polyline's edge may carry the
    // same index.
    const PolyLineEdge* oldEdge = getStickedEdge();
    const Vec2d oldDir = oldEdge != nullptr ? oldEdge->m_direction : Vec2d(0.0f, 0.0f);
    if (adjustCurrentRelDist(1.0f, speed))
    {
        unstick(false);
        return;
    }
    const PolyLineEdge* edge = getStickedEdge();
    if (edge != nullptr && edge != oldEdge && hasFlag(Flag_WallRunEnabled) &&
        AIUtils::getEdgeOrientationType(edge->m_direction, m_currentGravityDir) != EdgeOrientation_Ground)
    {
        const f32 maxAngle = m_maxWallRunAngle < 0.0f ? MTH_PI * 0.25f : m_maxWallRunAngle;
        const f32 fall = (oldDir.x * edge->m_direction.y - oldDir.y * edge->m_direction.x) * -s;
        const bool fallsAway = fall > 0.01f && (oldDir.x < -0.3f || oldDir.x - edge->m_direction.x > 0.05f);
        if (!AIUtils::isWallRunEnabledOnPolyline(edge->m_direction, oldDir, maxAngle) || fallsAway)
        {
            speed = oldDir * speed.dot(oldDir);
            unstick(false);
            return;
        }
    }
    pos = getPosFromRelDist(m_relDist, 1.0f);
    if (checkIfDetachFromCurrentEdgeWithSpeed(s, 1.0f))
        unstick(true);
}

void StickToPolylinePhysComponent::processContacts(const Vec2d& from, Vec2d& to, f32 angle, f32 extraRadius,
                                                   bool& blocked, Vec2d& speed, f32 time, f32 t)
{
    if (stickToPolylineTemplateOf(m_template)->m_dynamicEnvironment)
        processContactsDynamicEnv(from, to, angle, extraRadius, blocked, speed, time, t);
    else
        processContactsStaticEnv(from, to, angle, extraRadius, false, blocked, speed);
}

namespace
{
// The moving-polyline shape of a polyline that moved this frame, else null.
const PhysShapeMovingPolyline* movedShape(const PolyLine* polyline)
{
    const PhysShape* shape = polyline != nullptr ? polyline->getPhysShape() : nullptr;
    if (shape == nullptr || !shape->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()))
        return nullptr;
    const PhysShapeMovingPolyline* moving = static_cast<const PhysShapeMovingPolyline*>(shape);
    return moving->isMoved() ? moving : nullptr;
}

// Refills the contacts with what a circle of the radius meets on the move
// from `from` to `to` at the actor's depth; left empty when collision is off
// or there is no world or actor.
void queryMoveContacts(PhysContactsContainer& contacts, bool collisionEnabled, const Actor* actor, f32 radius,
                       u32 filter, const Vec2d& from, const Vec2d& to, f32 angle)
{
    contacts.clear();
    const PhysWorld* world = PhysWorld::getptr();
    if (collisionEnabled && world != nullptr && actor != nullptr)
    {
        const PhysShapeCircle circle(radius);
        world->checkEncroachment(from, to, angle, &circle, filter, actor->getDepth(), contacts);
    }
}

// The edge's game material, its cache filled first.
const GameMaterial_Template* edgeMaterialOf(const PolyLineEdge& edge)
{
    if (edge.getGameMaterial() == nullptr)
        edge.updateMaterialCache();
    return edge.getGameMaterial();
}

// Whether the owner of the polyline lets the actor stick on it (or, when
// not `stick`, collide with it), asked with EventQueryCanStickOrCollide; yes
// without an owner.
bool polylineOwnerAllows(const PolyLine& polyline, const Actor* actor, bool stick)
{
    Actor* owner = AIUtils::getActorFromContact(polyline.getRef());
    if (owner == nullptr)
        return true;
    EventQueryCanStickOrCollide query;
    if (actor != nullptr)
        query.setSender(actor->getRef());
    owner->onEvent(&query);
    return stick ? query.getCanStick() : query.getCanCollide();
}
} // namespace

void StickToPolylinePhysComponent::processContactsDynamicEnv(const Vec2d& from, Vec2d& to, f32 angle, f32 extraRadius,
                                                             bool& blocked, Vec2d& speed, f32 time, f32 t)
{
    queryMoveContacts(m_contacts, hasFlag(Flag_CollisionEnabled), m_actor, getRadius() + extraRadius, m_collisionFilter,
                      from, to, angle);
    processContactsUpdateStickPlatforms();
    const SCollidableContact* moving[CollidableContactMax];
    u32 count = 0;
    for (const SCollidableContact& contact : m_contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge ||
            (contact.m_ownerRef == m_stickedPolylineRef && contact.m_edgeIndex == m_stickedEdgeIndex))
            continue;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
        if (edge != nullptr && movedShape(polyline) != nullptr)
            moving[count++] = &contact;
    }
    if (count == 0)
    {
        processContactsStaticEnv(from, to, angle, extraRadius, true, blocked, speed);
        return;
    }
    const f32 fraction =
        clampf(processContactsDynamicEnv_findTIncrement(moving, count, (to - from).norm()), 0.1f, 1.0f);
    processContactsDynamicEnv_resolveContacts(fraction, from, to, angle, speed, blocked, time, t);
}

f32 StickToPolylinePhysComponent::processContactsDynamicEnv_findTIncrement(const SCollidableContact* const* moving,
                                                                           u32 count, f32 moveLength) const
{
    f32 a = moveLength;
    for (u32 i = 0; i < count; ++i)
    {
        PolyLine* polyline = AIUtils::getPolyLine(moving[i]->m_ownerRef);
        const PhysShapeMovingPolyline* shape = movedShape(polyline);
        const u32 index = moving[i]->m_edgeIndex;
        if (shape == nullptr || index >= polyline->getEdgeCount() || index >= shape->getPreviousState().getEdgeCount())
            continue;
        const PolyLineEdge& now = polyline->getEdgeAt(index);
        const PolyLineEdge& before = shape->getPreviousState().getEdgeAt(index);
        const f32 startMoved = (now.m_pos - before.m_pos).norm();
        const f32 endMoved = ((now.m_pos + now.m_vector) - (before.m_pos + before.m_vector)).norm();
        a = std::max(a, std::max(startMoved, endMoved));
    }
    return a <= 0.1f ? 1.0f : 0.1f / a;
}

void StickToPolylinePhysComponent::processContactsDynamicEnv_resolveContacts(f32 fraction, const Vec2d& from, Vec2d& to,
                                                                             f32 angle, Vec2d& speed, bool& blocked,
                                                                             f32 time, f32 t)
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    const PhysWorld* world = PhysWorld::getptr();
    const f32 r = getRadius();
    const f32 d = fraction * time;
    Vec2d step = (to - from) * fraction;
    Vec2d moveDir = (to - from).norm() < 0.00001f ? Vec2d(0.0f, 0.0f) : (to - from).normalized();
    auto fromSpeed = [&]()
    {
        moveDir = speed.norm() < 0.00001f ? Vec2d(0.0f, 0.0f) : speed.normalized();
        step = speed * d;
    };
    to = isSticked() ? getPosFromRelDist(m_relDist, t) : from;
    Vec2d previous = to;
    if (t > 1.0f)
        return;
    while (t <= 1.0f)
    {
        for (u32 pass = 0; pass < 3; ++pass)
        {
            m_contacts.clear();
            if (world != nullptr && m_actor != nullptr)
            {
                const PhysShapeCircle circle(r);
                world->checkEncroachment(to, to, angle, &circle, m_collisionFilter, m_actor->getDepth(), m_contacts);
            }
            if (m_contacts.empty())
                break;
            SCollidableContact obstacle;
            SCollidableContact candidate;
            bool hasObstacle = false;
            bool hasCandidate = false;
            for (const SCollidableContact& found : m_contacts)
            {
                if (found.m_edgeIndex == SCollidableContact::NoEdge)
                    continue;
                PolyLine* polyline = nullptr;
                const PolyLineEdge* edge = nullptr;
                AIUtils::getPolyLine(found.m_ownerRef, found.m_edgeIndex, polyline, edge);
                if (polyline == nullptr || edge == nullptr)
                    continue;
                if (!tpl->m_collideWithOwnPolylines && m_actor != nullptr &&
                    polyline->getOwnerActor() == m_actor->getRef())
                    continue;
                if (found.m_ownerRef == m_stickedPolylineRef && found.m_edgeIndex == m_stickedEdgeIndex)
                    continue;
                SCollidableContact contact = found;
                const PhysShape* shape = polyline->getPhysShape();
                if (shape != nullptr && shape->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()))
                {
                    // Against the edge where it stands at this sub-step.
                    const EdgeAtT e = edgeAt(polyline, *edge, found.m_edgeIndex, t);
                    if (previous != to)
                    {
                        const Vec2d move = to - previous;
                        f32 hit = 0.0f;
                        if (!IntersectionMath::intersectMovingCircleWithSegment(
                                e.m_pos, e.m_pos + e.m_vector, e.m_dir, e.m_length, previous, to, move.normalized(),
                                move.norm(), r, hit, contact.m_pos, contact.m_contactPoint, contact.m_normal))
                            continue;
                    }
                    else
                    {
                        if (!IntersectionMath::intersectCircleWithSegment(to, r, e.m_pos, e.m_dir, e.m_length,
                                                                          contact.m_contactPoint, contact.m_normal))
                            continue;
                        contact.m_pos = to;
                    }
                    contact.m_t = 0.0f;
                }
                if (isContactValidToStick(contact, 1.0f, contact.m_pos, angle, false, speed, 0.0f))
                {
                    candidate = contact;
                    hasCandidate = true;
                }
                else if (isContactBlockingObstacle(contact, angle, moveDir, t) &&
                         (!hasObstacle || (contact.m_contactPoint - previous).sqrnorm() <
                                              (obstacle.m_contactPoint - previous).sqrnorm()))
                {
                    obstacle = contact;
                    hasObstacle = true;
                }
            }
            if (hasObstacle)
            {
                processContactObstacle(obstacle, t, to, speed, blocked);
                fromSpeed();
            }
            else if (hasCandidate &&
                     !(candidate.m_ownerRef == m_stickedPolylineRef && candidate.m_edgeIndex == m_stickedEdgeIndex))
            {
                to = candidate.m_pos;
                if (PolyLine* polyline = AIUtils::getPolyLine(candidate.m_ownerRef))
                    stick(polyline, candidate.m_edgeIndex, to, angle, t);
                fromSpeed();
            }
            else
                break;
            previous = to;
        }
        if (t == 1.0f)
            break;
        t = std::min(t + fraction, 1.0f);
        if (!isSticked())
        {
            previous = to;
            to += step;
            continue;
        }
        to = getPosFromRelDist(m_relDist, t);
        previous = to;
        const f32 s = speed.dot(m_currentGroundDir) > 0.0f ? 1.0f : -1.0f;
        m_relDist += d * speed.norm() * s;
        adjustCurrentRelDist(t, speed);
        if (!isSticked())
        {
            to += step;
            continue;
        }
        step = speed * d;
        to = getPosFromRelDist(m_relDist, t);
        if (checkIfDetachFromCurrentEdgeWithSpeed(s, t))
            unstick(true);
    }
}

void StickToPolylinePhysComponent::processContactsStaticEnv(const Vec2d& from, Vec2d& to, f32 angle, f32 extraRadius,
                                                            bool skipQuery, bool& blocked, Vec2d& speed)
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    if (!skipQuery)
    {
        queryMoveContacts(m_contacts, hasFlag(Flag_CollisionEnabled), m_actor, getRadius() + extraRadius,
                          m_collisionFilter, from, to, angle);
        processContactsUpdateStickPlatforms();
    }
    blocked = false;
    const Vec2d moveDir = (to - from).norm() < 0.00001f ? Vec2d(0.0f, 0.0f) : (to - from).normalized();
    const SCollidableContact* obstacle = nullptr;
    const SCollidableContact* candidate = nullptr;
    f32 lastInvalidTime = 0.0f;
    for (const SCollidableContact& contact : m_contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge)
            continue;
        PolyLine* polyline = AIUtils::getPolyLine(contact.m_ownerRef);
        if (polyline == nullptr)
            continue;
        if (!tpl->m_collideWithOwnPolylines && m_actor != nullptr && polyline->getOwnerActor() == m_actor->getRef())
            continue;
        if (contact.m_ownerRef == m_stickedPolylineRef && contact.m_edgeIndex == m_stickedEdgeIndex)
            continue;
        if ((obstacle != nullptr || candidate != nullptr) && contact.m_t != lastInvalidTime)
            break;
        if (isContactValidToStick(contact, 1.0f, contact.m_pos, angle, false, speed, extraRadius))
        {
            if (candidate == nullptr || (contact.m_pos - contact.m_contactPoint).sqrnorm() <
                                            (candidate->m_pos - candidate->m_contactPoint).sqrnorm())
                candidate = &contact;
            continue;
        }
        lastInvalidTime = contact.m_t;
        if (isContactBlockingObstacle(contact, angle, moveDir, 1.0f))
        {
            if (obstacle == nullptr ||
                (contact.m_contactPoint - from).sqrnorm() < (obstacle->m_contactPoint - from).sqrnorm())
                obstacle = &contact;
        }
    }
    if (obstacle != nullptr)
    {
        const SCollidableContact chosen = *obstacle;
        processContactObstacle(chosen, 1.0f, to, speed, blocked);
        return;
    }
    if (candidate != nullptr &&
        !(candidate->m_ownerRef == m_stickedPolylineRef && candidate->m_edgeIndex == m_stickedEdgeIndex))
    {
        const SCollidableContact chosen = *candidate;
        to = chosen.m_pos;
        if (PolyLine* polyline = AIUtils::getPolyLine(chosen.m_ownerRef))
            stick(polyline, chosen.m_edgeIndex, to, angle, 1.0f);
    }
}

bool StickToPolylinePhysComponent::isContactValidToStick(const SCollidableContact& contact, f32 t, const Vec2d& pos,
                                                         f32, bool forced, const Vec2d& speed, f32 extraRadius)
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    if (contact.m_edgeIndex == SCollidableContact::NoEdge || hasFlag(Flag_StickDisabled))
        return false;
    if (!forced && isEdgeInMemory(contact.m_ownerRef, contact.m_edgeIndex))
        return false;
    PolyLine* polyline = AIUtils::getPolyLine(contact.m_ownerRef);
    if (polyline == nullptr || !polyline->isCollisionActive() || contact.m_edgeIndex >= polyline->getEdgeCount())
        return false;
    const PolyLineEdge& edge = polyline->getEdgeAt(contact.m_edgeIndex);
    const GameMaterial_Template* material = edgeMaterialOf(edge);
    if (material != nullptr && (material->getNoStick() || (!material->isSolid() && hasFlag(Flag_IgnoreOneWayEdges))))
        return false;
    if (!polylineOwnerAllows(*polyline, m_actor, true))
        return false;
    const bool onCurrent = contact.m_ownerRef == m_stickedPolylineRef && contact.m_edgeIndex == m_stickedEdgeIndex;
    if (!onCurrent)
    {
        for (const TravelledEdge& travelled : m_travelledEdges)
        {
            if (travelled.m_polyline == contact.m_ownerRef && travelled.m_edgeIndex == contact.m_edgeIndex)
                return false;
        }
    }
    const EdgeAtT e = edgeAt(polyline, edge, contact.m_edgeIndex, t);
    const PolyLineEdge* current = getStickedEdge();
    if (AIUtils::getEdgeOrientationType(e.m_dir, m_currentGravityDir) != EdgeOrientation_Ground)
    {
        if (!hasFlag(Flag_WallRunEnabled) || hasFlag(Flag_GroundOnly))
            return false;
        if (material != nullptr && material->getForceDetach())
            return false;
        if (current != nullptr)
        {
            const f32 maxAngle = m_maxWallRunAngle < 0.0f ? MTH_PI * 0.25f : m_maxWallRunAngle;
            if (!AIUtils::isWallRunEnabledOnPolyline(&edge, current, maxAngle))
                return false;
            if (AIUtils::getEdgeOrientationType(current->m_direction, m_currentGravityDir) == EdgeOrientation_Ground &&
                (m_wallRunInputDir == Vec2d(0.0f, 0.0f) || m_wallRunInputDir.dot(e.m_dir.getPerpendicular()) >= 0.0f))
                return false;
        }
        else
        {
            const bool wall = AIUtils::getEdgeOrientationType(e.m_dir, m_currentGravityDir) == EdgeOrientation_Wall;
            if (!hasFlag(Flag_StickToAnyFromAir) && !(wall && hasFlag(Flag_StickToWallsFromAir)))
                return false;
        }
        if (speed.norm() < tpl->m_wallRunMinSpeed)
            return false;
    }
    const Vec2d d = onCurrent ? m_currentGroundDir : e.m_dir;
    const Vec2d p = onCurrent ? pos : contact.m_pos;
    const Vec2d n = d.getPerpendicular();
    const bool moving = !(std::fabs(speed.x) <= 0.00001f && std::fabs(speed.y) <= 0.00001f);
    if (contact.m_t == 0.0f)
    {
        if (current == nullptr && moving && (contact.m_normal.dot(n) > 0.0f || speed.dot(n) > 0.00001f))
            return false;
        const f32 reach = getRadius() + extraRadius;
        if ((contact.m_pos - contact.m_contactPoint).sqrnorm() > reach * reach + 0.001f && speed.dot(n) > -0.00001f)
            return false;
    }
    const f32 w = (p - e.m_pos).dot(e.m_dir);
    if (w < 0.0f || w > e.m_length)
    {
        AIUtils::AdjacentEdgeData joint;
        AIUtils::getAdjacentEdgeData(polyline, edge, contact.m_edgeIndex, m_currentGravityDir, w < 0.0f, t, w, joint);
        if (joint.m_cornerCross > 0.00001f)
        {
            if (joint.m_firstNormal.dot(joint.m_secondNormal) >= 1.0f)
                return false;
            const f32 alpha = cornerAngle(joint);
            if (alpha != 0.0f)
            {
                const f32 h = clampedAcos((p - joint.m_cornerPos).normalized().dot(joint.m_firstNormal));
                if ((w > e.m_length && h > alpha * 0.5f) || (w < 0.0f && h < alpha * 0.5f))
                    return false;
            }
        }
    }
    for (u32 i = 0; i < m_passThroughEdges.size(); ++i)
    {
        if (m_passThroughEdges[i].m_polyline == contact.m_ownerRef &&
            m_passThroughEdges[i].m_edgeIndex == contact.m_edgeIndex)
            return false;
    }
    if (current == nullptr)
        return true;
    PolyLine* currentPolyline = getStickedPolyline();
    for (bool forward : {true, false})
    {
        PolyLine* adjacent = nullptr;
        u32 index = AIUtils::NoEdge;
        AIUtils::getAdjacentEdge(currentPolyline, m_stickedEdgeIndex, forward, adjacent, index);
        if (adjacent != nullptr && adjacent->getRef() == contact.m_ownerRef && index == contact.m_edgeIndex)
            return false;
    }
    if (contact.m_t != 0.0f)
        return true;
    return !(speed.sqrnorm() > 0.00001f && speed.dot(n) > 0.0f);
}

bool StickToPolylinePhysComponent::isContactBlockingObstacle(const SCollidableContact& contact, f32,
                                                             const Vec2d& moveDir, f32 t)
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    PolyLine* polyline = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
    if (edge == nullptr)
        return false;
    const GameMaterial_Template* material = edgeMaterialOf(*edge);
    if (material != nullptr && !material->isSolid() && hasFlag(Flag_IgnoreOneWayEdges))
        return false;
    if (!polylineOwnerAllows(*polyline, m_actor, false))
        return false;
    if (PolyLine* current = getStickedPolyline())
    {
        const PolyLine::Connection& links = current->getConnection();
        if (polyline == current || polyline == links.m_next || polyline == links.m_previous)
        {
            for (const TravelledEdge& travelled : m_travelledEdges)
            {
                if (travelled.m_polyline == contact.m_ownerRef && travelled.m_edgeIndex == contact.m_edgeIndex)
                    return false;
            }
        }
    }
    for (u32 i = 0; i < m_passThroughEdges.size(); ++i)
    {
        if (m_passThroughEdges[i].m_polyline == contact.m_ownerRef &&
            m_passThroughEdges[i].m_edgeIndex == contact.m_edgeIndex)
            return false;
    }
    const EdgeAtT e = edgeAt(polyline, *edge, contact.m_edgeIndex, t);
    return AIUtils::isContactBlockingObstacle(e.m_pos, e.m_dir, e.m_length, material, polyline, edge, t, contact,
                                              moveDir, getRadius(), m_stickedPolylineRef, m_stickedEdgeIndex, m_relDist,
                                              m_currentGravityDir, tpl->m_cornerCaseEnabled);
}

void StickToPolylinePhysComponent::processContactObstacle(const SCollidableContact& contact, f32 t, Vec2d& pos,
                                                          Vec2d& speed, bool& blocked)
{
    PolyLine* polyline = AIUtils::getPolyLine(contact.m_ownerRef);
    if (polyline == nullptr)
        return;
    const Vec2d speedAtEntry = speed;
    if (!isSticked())
    {
        blocked = true;
        bool placed = false;
        const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
        if (tpl->m_cornerCaseEnabled && m_cornerCaseCooldown == 0.0f && contact.m_edgeIndex < polyline->getEdgeCount())
        {
            const PolyLineEdge& edge = polyline->getEdgeAt(contact.m_edgeIndex);
            const EdgeAtT e = edgeAt(polyline, edge, contact.m_edgeIndex, t);
            const f32 w = (contact.m_pos - e.m_pos).dot(e.m_dir);
            if (w < 0.0f || w > e.m_length)
            {
                AIUtils::AdjacentEdgeData joint;
                AIUtils::getAdjacentEdgeData(polyline, edge, contact.m_edgeIndex, m_currentGravityDir, w < 0.0f, t, w,
                                             joint);
                const f32 alpha = cornerAngle(joint);
                if (joint.m_cornerCross > 0.00001f && joint.m_firstNormal.dot(joint.m_secondNormal) < 1.0f &&
                    alpha != 0.0f)
                {
                    const f32 l =
                        clampedAcos((contact.m_pos - joint.m_cornerPos).normalized().dot(joint.m_firstNormal));
                    const bool inShare = w < 0.0f ? l >= alpha * 0.5f : l <= alpha * 0.5f;
                    u32 side = 2;
                    if (inShare && isCornerCase(polyline, contact.m_edgeIndex, w, speed, t, side) && side == 1)
                    {
                        speed = e.m_dir * speed.dot(e.m_dir);
                        pos = e.m_pos + e.m_dir * w + e.m_dir.getPerpendicular() * getRadius();
                        placed = true;
                    }
                    else if (!inShare && joint.m_polyline != nullptr)
                    {
                        // The other edge of the corner takes the circle.
                        blocked = false;
                        return;
                    }
                }
            }
        }
        if (!placed)
            pos = contact.m_contactPoint - contact.m_normal * getRadius();
    }
    else
    {
        const Vec2d placed =
            contact.m_t != 0.0f ? contact.m_pos : contact.m_contactPoint - contact.m_normal * getRadius();
        if (placed == pos)
            return;
        blocked = true;
        pos = placed;
        recalculateRelPos(t, pos);
    }
    transferSpeedFromBlockingObstacle(contact, speed);
    if (blocked)
        notifyBlocked(contact.m_ownerRef, polyline, contact.m_edgeIndex, speedAtEntry, contact.m_contactPoint, pos);
}

bool StickToPolylinePhysComponent::isCornerCase(PolyLine* polyline, u32 edgeIndex, f32 dist, const Vec2d& speed, f32 t,
                                                u32& side) const
{
    const StickToPolylinePhysComponent_Template* tpl = stickToPolylineTemplateOf(m_template);
    if (speed == Vec2d(0.0f, 0.0f) || !tpl->m_cornerCaseEnabled || m_cornerCaseCooldown != 0.0f)
        return false;
    if (polyline == nullptr || edgeIndex >= polyline->getEdgeCount())
        return false;
    const PolyLineEdge& edge = polyline->getEdgeAt(edgeIndex);
    const EdgeAtT e = edgeAt(polyline, edge, edgeIndex, t);
    AIUtils::AdjacentEdgeData joint;
    AIUtils::getAdjacentEdgeData(polyline, edge, edgeIndex, m_currentGravityDir, dist < 0.0f, t, dist, joint);
    const Vec2d& g = m_currentGravityDir;
    const f32 m = clampedAcos(std::fabs(e.m_dir.dot(g)));
    const f32 o = clampedAcos(std::fabs(g.dot(joint.m_dir)));
    const bool edgeFlat = m > MTH_PI * 0.25f && m < MTH_PI * 0.75f;
    const bool adjacentFlat = o > MTH_PI * 0.25f;
    if (edgeFlat == adjacentFlat)
        return false;
    if (clampedAcos(-joint.m_dir.dot(e.m_dir)) > 2.3561945f)
        return false;
    const Vec2d speedDir = speed.normalized();
    if (speedDir.dot(g) < 0.0f)
        return false;
    if (m <= 0.34906584f)
    {
        side = 1;
        return true;
    }
    if (clampedAcos(std::fabs(speedDir.dot(e.m_dir))) > 0.43633232f && m >= 0.34906584f && m <= 2.7925267f)
    {
        // Room to stand at that end?
        const f32 r = getRadius();
        const Vec2d end = dist < 0.0f ? e.m_pos : e.m_pos + e.m_vector;
        const Vec2d centre = end + e.m_dir.getPerpendicular() * r;
        const PhysWorld* world = PhysWorld::getptr();
        if (world != nullptr && m_actor != nullptr)
        {
            PhysContactsContainer found;
            const PhysShapeCircle circle(r);
            world->checkEncroachment(centre, centre, 0.0f, &circle, m_collisionFilter, m_actor->getDepth(), found);
            for (const SCollidableContact& contact : found)
            {
                if (contact.m_edgeIndex == SCollidableContact::NoEdge ||
                    (contact.m_ownerRef == polyline->getRef() && contact.m_edgeIndex == edgeIndex))
                    continue;
                const PolyLineEdge* other = AIUtils::getPolyLineEdge(contact.m_ownerRef, contact.m_edgeIndex);
                if (other == nullptr)
                    continue;
                if (other->getGameMaterial() == nullptr)
                    other->updateMaterialCache();
                const GameMaterial_Template* material = other->getGameMaterial();
                if ((material == nullptr || material->isSolid()) &&
                    (contact.m_contactPoint - contact.m_pos).sqrnorm() < r * r - 0.001f)
                    return false;
            }
        }
        side = 0;
        return true;
    }
    return false;
}

void StickToPolylinePhysComponent::processContactsUpdateStickPlatforms()
{
    // On the ground the one-way edges are left as they are; only a wall
    // runner held on a wall by its input (no wall gravity) keeps them up to
    // date.
    if (const PolyLineEdge* current = getStickedEdge())
    {
        if (!hasFlag(Flag_WallRunEnabled) || hasFlag(Flag_WallGravity) ||
            AIUtils::getEdgeOrientationType(current->m_direction, m_currentGravityDir) != EdgeOrientation_Wall)
            return;
    }
    for (u32 i = 0; i < m_passThroughEdges.size();)
    {
        bool touching = false;
        for (const SCollidableContact& contact : m_contacts)
            touching = touching || (contact.m_ownerRef == m_passThroughEdges[i].m_polyline &&
                                    contact.m_edgeIndex == m_passThroughEdges[i].m_edgeIndex);
        if (!touching)
        {
            m_passThroughEdges[i] = m_passThroughEdges.back();
            m_passThroughEdges.pop_back();
        }
        else
            ++i;
    }
    const bool movingUp = m_speed.dot(m_currentGravityDir) < -0.00001f;
    auto known = [&](const ObjectRef& polyline, u32 index)
    {
        for (u32 i = 0; i < m_passThroughEdges.size(); ++i)
        {
            if (m_passThroughEdges[i].m_polyline == polyline && m_passThroughEdges[i].m_edgeIndex == index)
                return true;
        }
        return false;
    };
    for (const SCollidableContact& contact : m_contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge || known(contact.m_ownerRef, contact.m_edgeIndex))
            continue;
        if (movingUp)
        {
            const PolyLineEdge* edge = AIUtils::getPolyLineEdge(contact.m_ownerRef, contact.m_edgeIndex);
            if (edge == nullptr)
                continue;
            if (edge->getGameMaterial() == nullptr)
                edge->updateMaterialCache();
            const GameMaterial_Template* material = edge->getGameMaterial();
            if (material == nullptr || material->isSolid())
                continue;
            if (contact.m_t == 0.0f && contact.m_normal.dot(m_currentGravityDir) >= 0.0f)
                continue;
            m_passThroughEdges.push_back(EdgeMemoryData{contact.m_ownerRef, contact.m_edgeIndex, 0.1f});
            continue;
        }
        for (u32 i = 0; i < m_passThroughEdges.size(); ++i)
        {
            PolyLine* line = AIUtils::getPolyLine(m_passThroughEdges[i].m_polyline);
            if (AIUtils::isAdjacentEdge(line, m_passThroughEdges[i].m_edgeIndex, contact.m_ownerRef,
                                        contact.m_edgeIndex))
            {
                m_passThroughEdges.push_back(EdgeMemoryData{contact.m_ownerRef, contact.m_edgeIndex, 0.0f});
                break;
            }
        }
    }
}

StickToPolylinePhysComponent_Template::StickToPolylinePhysComponent_Template()
    : m_windLimitStep(Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f)
{
}

void StickToPolylinePhysComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent_Template");
    PhysComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent_Template");
    serializer->Serialize("groundFriction", m_groundFriction);
    serializer->Serialize("airFriction", m_airFriction);
    serializer->Serialize("detachAngleMin", m_detachAngleMin);
    serializer->Serialize("detachAngleMax", m_detachAngleMax);
    serializer->Serialize("detachSpeedAtMin", m_detachSpeedAtMin);
    serializer->Serialize("detachSpeedAtMax", m_detachSpeedAtMax);
    serializer->Serialize("unstickPressThreshold", m_unstickPressThreshold);
    serializer->Serialize("unstickWindPull", m_unstickWindPull);
    serializer->Serialize("rotationSpeedMin", m_rotationSpeedMin);
    serializer->Serialize("rotationSpeedMax", m_rotationSpeedMax);
    serializer->Serialize("rotationRateMin", m_rotationRateMin);
    serializer->Serialize("rotationRateMax", m_rotationRateMax);
    serializer->Serialize("airRotationMultiplier", m_airRotationMultiplier);
    serializer->Serialize("groundRotationAngleMin", m_groundRotationAngleMin);
    serializer->Serialize("groundRotationAngleMax", m_groundRotationAngleMax);
    serializer->Serialize("groundRotationFactorMin", m_groundRotationFactorMin);
    serializer->Serialize("groundRotationFactorMax", m_groundRotationFactorMax);
    serializer->Serialize("edgeChangeLossAngleMin", m_edgeChangeLossAngleMin);
    serializer->Serialize("edgeChangeLossAngleMax", m_edgeChangeLossAngleMax);
    serializer->Serialize("edgeChangeLossMin", m_edgeChangeLossMin);
    serializer->Serialize("edgeChangeLossMax", m_edgeChangeLossMax);
    serializer->Serialize("landingSlopeMin", m_landingSlopeMin);
    serializer->Serialize("landingSlopeMax", m_landingSlopeMax);
    serializer->Serialize("landingLossMin", m_landingLossMin);
    serializer->Serialize("landingLossMax", m_landingLossMax);
    serializer->Serialize("forcedRotationMultiplier", m_forcedRotationMultiplier);
    serializer->Serialize("wallRunMinSpeed", m_wallRunMinSpeed);
    serializer->Serialize("cornerCaseEnabled", m_cornerCaseEnabled);
    serializer->Serialize("cornerCaseDelay", m_cornerCaseDelay);
    serializer->Serialize("dynamicEnvironment", m_dynamicEnvironment);
    serializer->Serialize("collideWithOwnPolylines", m_collideWithOwnPolylines);
    serializer->OpenGroup("spareCurve");
    m_spareCurve.Serialize(serializer, flags);
    serializer->CloseGroup();
    serializer->Serialize("spareFlag", m_spareFlag);
    serializer->Serialize("radius", m_radius);
    serializer->Serialize("weight", m_weight);
    serializer->Serialize("windMultiplier", m_windMultiplier);
    serializer->Serialize("extraValueA", m_extraValueA);
    serializer->Serialize("windLimitStep", m_windLimitStep);
    serializer->Serialize("windMaxSpeed", m_windMaxSpeed);
    serializer->Serialize("windCounterBoost", m_windCounterBoost);
    serializer->Serialize("addForceMultiplier", m_addForceMultiplier);
    serializer->Serialize("extraValueB", m_extraValueB);
}
} // namespace ZOR
