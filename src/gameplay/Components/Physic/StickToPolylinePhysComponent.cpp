#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include "core/math/Angle.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265358979f;

f32 clampedAcos(f32 value)
{
    if (value >= 1.0f)
        return 0.0f;
    if (value <= -1.0f)
        return Pi;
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
    while (angle < -Pi)
        angle += 2.0f * Pi;
    while (angle > Pi)
        angle -= 2.0f * Pi;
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

const StickToPolylinePhysComponent_Template* templateOf(const ActorComponent_Template* tpl)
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
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_actor->setRadius(getRadius());
    m_windMultiplier = tpl->m_windMultiplier;
    m_extraValueA = tpl->m_extraValueA;
    m_extraValueB = tpl->m_extraValueB;
    m_airFrictionCoef = tpl->m_airFriction;
    m_groundFrictionCoef = tpl->m_groundFriction;
    if (m_startDisabled != m_disabled)
        setDisabled(m_startDisabled);
}

void StickToPolylinePhysComponent::onScaleChanged()
{
    if (m_actor != nullptr)
        m_actor->setRadius(getRadius());
}

f32 StickToPolylinePhysComponent::getRadius() const
{
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
    const f32 scale = m_actor != nullptr ? m_actor->getScale().x : 1.0f;
    return (tpl != nullptr ? tpl->m_radius : 1.0f) * scale * m_radiusMultiplier;
}

f32 StickToPolylinePhysComponent::getWeight() const
{
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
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
    PolyLine* current = AIUtils::getPolyLine(m_stickedPolylineRef);
    if (current != nullptr && current != polyline)
    {
        current->removeStickedActor(self);
        if (Actor* owner = AIUtils::getActorFromContact(current->getRef()))
        {
            EventStickOnPolyline event;
            event.setSender(self);
            event.m_polyline = m_stickedPolylineRef;
            event.m_edgeIndex = m_stickedEdgeIndex;
            event.m_relDist = m_relDist;
            event.m_weight = getWeight();
            event.m_pos = pos;
            event.m_speed = m_speed;
            event.m_isSticked = false;
            owner->onEvent(&event);
        }
    }
    if (polyline != nullptr && polyline != current)
    {
        polyline->addStickedActor(self);
        if (Actor* owner = AIUtils::getActorFromContact(newRef))
        {
            EventStickOnPolyline event;
            event.setSender(self);
            event.m_polyline = newRef;
            event.m_edgeIndex = edgeIndex;
            event.m_relDist = m_relDist;
            event.m_weight = getWeight();
            event.m_pos = pos;
            event.m_speed = m_speed;
            event.m_isSticked = true;
            owner->onEvent(&event);
        }
    }
    else if (polyline != nullptr)
    {
        if (Actor* owner = AIUtils::getActorFromContact(newRef))
        {
            EventStickOnPolylineChangeEdge event;
            event.setSender(self);
            event.m_polyline = newRef;
            event.m_edgeIndex = edgeIndex;
            event.m_weight = getWeight();
            event.m_pos = pos;
            event.m_speed = m_speed;
            owner->onEvent(&event);
        }
    }
    m_stickedPolylineRef = newRef;
    m_stickedEdgeIndex = leaving ? AIUtils::NoEdge : edgeIndex;
    if (m_actor != nullptr)
    {
        EventStickOnPolylineUpdate update;
        update.m_polyline = m_stickedPolylineRef;
        update.m_edgeIndex = m_stickedEdgeIndex;
        update.m_speed = m_speed;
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
        const f32 a = relDist < 0.0f ? alpha * (arc - joint.m_distPastCorner) / arc
                                     : alpha * joint.m_distPastCorner / arc;
        const Vec2d& n = joint.m_firstNormal;
        const f32 c = std::cos(a);
        const f32 s = std::sin(a);
        const Vec2d rotated = Vec2d(c * n.x + s * n.y, -s * n.x + c * n.y).normalized();
        return joint.m_cornerPos + rotated * r;
    }
    return joint.m_cornerPos + normal * r;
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
    AIUtils::getAdjacentEdgeData(polyline, edge, m_stickedEdgeIndex, m_currentGravityDir,
                                 m_relDist < e.m_length * 0.5f, t, m_relDist, joint);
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
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
    const f32 range = tpl->m_detachAngleMax - tpl->m_detachAngleMin;
    // A range of no width: any corner that reaches it is at its top.
    if (range == 0.0f)
        return tpl->m_detachSpeedAtMax;
    const f32 a = alpha < tpl->m_detachAngleMax ? alpha : tpl->m_detachAngleMax;
    return tpl->m_detachSpeedAtMin + (a - tpl->m_detachAngleMin) / range * (tpl->m_detachSpeedAtMax - tpl->m_detachSpeedAtMin);
}

bool StickToPolylinePhysComponent::checkIfDetachFromCurrentEdgeWithSpeed(f32 s, f32 t) const
{
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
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
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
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
            const f32 a = std::fabs(getShortestAngleDelta(AIUtils::getSignedAngle(oldDir), AIUtils::getSignedAngle(newDir)));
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
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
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
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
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
    const StickToPolylinePhysComponent_Template* tpl = templateOf(m_template);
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
    const f32 upright = AIUtils::getSignedAngle(m_currentGravityDir) + Pi * 0.5f;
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
