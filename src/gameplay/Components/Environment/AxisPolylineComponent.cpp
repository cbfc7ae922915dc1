#include "gameplay/Components/Environment/AxisPolylineComponent.h"

#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
bool axisLists(const vector<StringID>& ids, const StringID& id)
{
    for (const StringID& listed : ids)
    {
        if (listed == id)
            return true;
    }
    return false;
}

// Made unit length; a vector not longer than 0.00001 becomes zero.
Vec2d axisUnit(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > 0.00001f ? v / length : Vec2d(0.0f, 0.0f);
}

Vec2d axisGravityAt(const Vec2d& point, f32 z)
{
    const PhysWorld* world = PhysWorld::getptr();
    return world != nullptr ? world->getGravity(point, z) : PhysWorld::DefaultGravity;
}

// A world offset from the actor in the skeleton's space: the actor's angle
// and horizontal scale undone, y pointing down.
Vec2d axisToSkeleton(const Actor& actor, const Vec2d& offset)
{
    const f32 b = actor.getAngle();
    const f32 sx = actor.getScale().x;
    const f32 c = std::cos(b);
    const f32 s = std::sin(b);
    const f32 x = offset.x * c + offset.y * s;
    const f32 y = -(-offset.x * s + offset.y * c);
    return sx != 0.0f ? Vec2d(x / sx, y / sx) : Vec2d(0.0f, 0.0f);
}

Vec2d axisTurn(const Vec2d& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}
} // namespace

// ---- template

void AxisPolylineComponent_Template::AxisPoly::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("stiffness", m_stiffness);
    serializer->Serialize("damping", m_damping);
    serializer->Serialize("weightToAngle", m_weightToAngle);
    serializer->Serialize("maxAngle", m_maxAngle);
    serializer->Serialize("boneId", m_boneId);
    serializer->Serialize("weightMultiplier", m_weightMultiplier);
    serializer->Serialize("forceMultiplier", m_forceMultiplier);
    serializer->Serialize("polylineIds", m_polylineIds, flags);
}

void AxisPolylineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent_Template");
    PolylineComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent_Template");
    serializer->Serialize("axes", m_axes, flags);
}

const AxisPolylineComponent_Template::AxisPoly*
AxisPolylineComponent_Template::findAxisPolyFromAnimRef(const StringID& animRef, u32& index) const
{
    for (u32 i = 0; i < m_axes.size(); ++i)
    {
        if (axisLists(m_axes[i].m_polylineIds, animRef))
        {
            index = i;
            return &m_axes[i];
        }
    }
    index = PolylineComponent::InvalidIndex;
    return nullptr;
}

// ---- shared geometry

void AxisPolylineComponent::calculateRotatingBones(const Actor& actor, const AnimLightComponent* anim, u32 boneIndex,
                                                   Vec2d& pivot, f32& pivotAngle)
{
    pivot = Vec2d(0.0f, 0.0f);
    pivotAngle = 0.0f;
    if (anim == nullptr || boneIndex == InvalidIndex || !anim->isBoneDataOk(static_cast<i32>(boneIndex)))
        return;
    // Read from the pose the animation computed: the bone's start as the
    // actors' points are read, and its direction with the actor's angle
    // undone (y up, as the pose's angles turn). No chain of ancestors is
    // walked or kept: this engine's bones take their local position from
    // their parent's start, not its end, so a walk that adds each parent's
    // length lands off the bone, while the pose has the start itself.
    Vec2d start;
    Vec2d direction;
    if (!anim->getBonePos(boneIndex, start, false) || !anim->getBoneOrientation(boneIndex, direction))
        return;
    pivot = axisToSkeleton(actor, start - actor.get2DPos());
    const Vec2d own = axisToSkeleton(actor, direction);
    pivotAngle = std::atan2(-own.y, own.x);
}

void AxisPolylineComponent::transformWorldToLocal(const Actor& actor, const Vec2d& pivot, f32 pivotAngle,
                                                  const Vec2d& point, const Vec2d& direction, Vec2d& localPoint,
                                                  Vec2d& localDirection)
{
    const Vec2d p = axisToSkeleton(actor, point - actor.get2DPos());
    localPoint = axisTurn(p - pivot, pivotAngle);
    const f32 b = actor.getAngle();
    const Vec2d u(direction.x * std::cos(b) + direction.y * std::sin(b),
                  -(-direction.x * std::sin(b) + direction.y * std::cos(b)));
    localDirection = axisTurn(u, pivotAngle);
}

bool AxisPolylineComponent::getLever(const Actor& actor, const Vec2d& pivot, f32 pivotAngle, const Vec2d& point,
                                     Lever& out)
{
    const Vec2d g = axisUnit(axisGravityAt(point, actor.getDepth()));
    Vec2d l;
    Vec2d d;
    transformWorldToLocal(actor, pivot, pivotAngle, point, g, l, d);
    if (l.x == 0.0f && l.y == 0.0f)
        return false;
    const f32 h = l.norm();
    const Vec2d n = axisUnit(l);
    out.m_arm = h * actor.getScale().x;
    out.m_side = n.cross(d) > 0.0f ? -1.0f : 1.0f;
    const f32 x = n.dot(d);
    const f32 t = x > 1.0f ? 0.0f : (x < -1.0f ? MTH_PI : std::acos(x));
    out.m_sinTurn = std::sin(out.m_side * t);
    return true;
}

// ---- component

void AxisPolylineComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent");
    PolylineComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent");
}

const AxisPolylineComponent_Template* AxisPolylineComponent::getAxisTemplate() const
{
    return getTemplateAs<AxisPolylineComponent_Template>();
}

void AxisPolylineComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    PolylineComponent::onActorLoaded(hotReload);
    m_axisStates.clear();
    if (const AxisPolylineComponent_Template* tpl = getAxisTemplate())
        m_axisStates.resize(tpl->m_axes.size());
}

void AxisPolylineComponent::readModel()
{
    PolylineComponent::readModel();
    const AxisPolylineComponent_Template* tpl = getAxisTemplate();
    if (!m_modelRead || tpl == nullptr || m_axisStates.empty() || tpl->m_axes.empty())
        return;
    const u32 count = std::min<u32>(m_axisStates.size(), tpl->m_axes.size());
    for (u32 i = 0; i < count; ++i)
    {
        if (!tpl->m_axes[i].m_boneId.isValid())
            continue;
        const i32 index = m_animComponent->getBoneIndex(tpl->m_axes[i].m_boneId);
        m_axisStates[i].m_boneIndex = index >= 0 ? static_cast<u32>(index) : InvalidIndex;
        if (m_axisStates[i].m_boneIndex != InvalidIndex)
            calculateRotatingBones(m_axisStates[i]);
    }
}

void AxisPolylineComponent::calculateRotatingBones(AxisPoly& state) const
{
    if (m_actor != nullptr)
        calculateRotatingBones(*m_actor, m_animComponent, state.m_boneIndex, state.m_pivot, state.m_pivotAngle);
}

void AxisPolylineComponent::applyWeightFromPoint(const Vec2d& point, f32 weight, AxisPoly& state) const
{
    Lever lever;
    if (m_actor != nullptr && getLever(*m_actor, state.m_pivot, state.m_pivotAngle, point, lever))
        state.m_torque += lever.m_arm * weight * lever.m_side;
}

void AxisPolylineComponent::applyForceFromPoint(const Vec2d& point, f32 force, AxisPoly& state) const
{
    Lever lever;
    if (m_actor != nullptr && getLever(*m_actor, state.m_pivot, state.m_pivotAngle, point, lever))
        state.m_impulse += lever.m_arm * force * lever.m_sinTurn;
}

void AxisPolylineComponent::updateAxis(f32 dt, u32 axisIndex, AxisPoly& state)
{
    const AxisPolylineComponent_Template* tpl = getAxisTemplate();
    const AxisPolylineComponent_Template::AxisPoly& axis = tpl->m_axes[axisIndex];
    state.m_torque = 0.0f;
    u32 first = 0;
    for (const PolyUsers& user : m_users)
    {
        if (!axisLists(axis.m_polylineIds, user.m_animRef) || getProcPolylineFromAnimRef(user.m_animRef) == nullptr)
            continue;
        const Actor* actor = AIUtils::getActor(user.m_actor);
        const AxisPolylineComponent_Template::AxisPoly* listing = tpl->findAxisPolyFromAnimRef(user.m_animRef, first);
        if (actor != nullptr && listing != nullptr)
            applyWeightFromPoint(actor->get2DPos(), user.m_weight * listing->m_weightMultiplier, state);
    }
    for (const HangingActor& hanging : m_hangingActors)
    {
        if (!axisLists(axis.m_polylineIds, hanging.m_animRef) ||
            getProcPolylineFromAnimRef(hanging.m_animRef) == nullptr)
            continue;
        const Actor* actor = AIUtils::getActor(hanging.m_actor);
        const AxisPolylineComponent_Template::AxisPoly* listing =
            tpl->findAxisPolyFromAnimRef(hanging.m_animRef, first);
        if (actor != nullptr && listing != nullptr)
            applyWeightFromPoint(actor->get2DPos(), hanging.m_weight * listing->m_weightMultiplier, state);
    }
    const f32 target = state.m_torque * axis.m_weightToAngle;
    f32 delta = getShortestAngleDelta(state.m_angle, target);
    // The shortest way round is the wrong way to a target more than half a
    // turn from the angle: weight 40 two units right of the pivot asks for
    // -4, which the shortest delta reaches by raising the loaded end onto
    // the upper limit. The spring pulls towards the load's side instead, by
    // at most half a turn, as it does for any nearer target.
    if (const f32 plain = target - state.m_angle; std::fabs(plain) > MTH_PI)
        delta = plain > 0.0f ? MTH_PI : -MTH_PI;
    const f32 acceleration = state.m_impulse + delta * axis.m_stiffness - state.m_angularSpeed * axis.m_damping;
    state.m_angularSpeed += acceleration * dt;
    state.m_angle += state.m_angularSpeed * dt;
    // Brought onto the circle first, so that a big kick cannot leave the
    // angle a turn away from its range.
    const f32 limit = axis.m_maxAngle.ToRadians();
    state.m_angle = ClampAngle(canonizeAngle(state.m_angle), -limit, limit);
    state.m_impulse = 0.0f;
}

void AxisPolylineComponent::Update(f32 dt)
{
    const AxisPolylineComponent_Template* tpl = getAxisTemplate();
    if (!m_modelRead || tpl == nullptr || m_animComponent == nullptr)
        return;
    // Gameplay changes the pose's bones in local space.
    m_animComponent->setFlag(AnimLightComponent::Flag_BonesTouched | AnimLightComponent::Flag_BonesTouchedSticky, true);
    const u32 count = std::min<u32>(m_axisStates.size(), tpl->m_axes.size());
    for (u32 i = 0; i < count; ++i)
    {
        AxisPoly& state = m_axisStates[i];
        calculateRotatingBones(state);
        updateAxis(dt, i, state);
        if (state.m_boneIndex == InvalidIndex || !m_animComponent->isBoneDataOk(static_cast<i32>(state.m_boneIndex)))
            continue;
        // The pose is sampled afresh at every animation update, so the tilt
        // is added to this frame's angle only.
        if (AnimBoneDyn* bone = m_animComponent->getBoneForUpdate(state.m_boneIndex, true))
            bone->m_angleLocal += state.m_angle;
    }
}

void AxisPolylineComponent::applyLand(const ObjectRef& polyline, const Vec2d& point, const Vec2d& speed, f32 weight)
{
    const AxisPolylineComponent_Template* tpl = getAxisTemplate();
    if (tpl == nullptr)
        return;
    const u32 count = std::min<u32>(m_axisStates.size(), tpl->m_axes.size());
    for (u32 i = 0; i < count; ++i)
    {
        const AxisPolylineComponent_Template::AxisPoly& axis = tpl->m_axes[i];
        for (const StringID& id : axis.m_polylineIds)
        {
            const PolyLine* line = getPolylineFromAnimRef(id);
            if (line == nullptr || line->getRef().getValue() != polyline.getValue())
                continue;
            applyForceFromPoint(point, speed.norm() * weight * axis.m_weightMultiplier * axis.m_forceMultiplier,
                                m_axisStates[i]);
            return;
        }
    }
}

void AxisPolylineComponent::onNewUser(EventStickOnPolyline* event, ProceduralPolyline* polyline)
{
    PolylineComponent::onNewUser(event, polyline);
    if (event->getIsSticked())
        applyLand(event->getPolyline(), event->getPos(), event->getSpeed(), event->getWeight());
}

void AxisPolylineComponent::onNewHangActor(EventHanging* event, ProceduralPolyline* polyline)
{
    PolylineComponent::onNewHangActor(event, polyline);
    if (!event->getIsHanging() || polyline == nullptr || polyline->m_polyline == nullptr)
        return;
    // An edge the polyline does not have gives no hanging point and no kick.
    Vec2d point;
    if (!getEdgePoint(*polyline->m_polyline, event->getEdgeIndex(), event->getEdgeRatio(), point))
        return;
    applyLand(event->getPolyline(), point, event->getSpeed(), event->getWeight());
}

void AxisPolylineComponent::processPhysBodyForceEvent(EventForceTransfer* event)
{
    PolylineComponent::processPhysBodyForceEvent(event);
    const AxisPolylineComponent_Template* tpl = getAxisTemplate();
    if (tpl == nullptr)
        return;
    u32 index = InvalidIndex;
    const AxisPolylineComponent_Template::AxisPoly* axis = tpl->findAxisPolyFromAnimRef(event->getPolylineRef(), index);
    const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(event->getPolylineRef());
    if (axis == nullptr || index >= m_axisStates.size() || polyline == nullptr || polyline->m_polyline == nullptr)
        return;
    const f32 force = event->getForce().norm() * axis->m_forceMultiplier;
    const u32 count = std::min<u32>(polyline->m_points.size(), polyline->m_polyline->getPosCount());
    for (u32 i = 0; i < count; ++i)
    {
        if (polyline->m_points[i].m_nameId == event->getPointId())
            applyForceFromPoint(polyline->m_polyline->getPosAt(i), force, m_axisStates[index]);
    }
}
} // namespace ZOR
