#include "gameplay/Components/Environment/RotatingPolylineComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Environment/AxisPolylineComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The point on the line of an edge nearest to point.
Vec2d rotatingProjectOnEdge(const PolyLine& polyline, u32 edgeIndex, const Vec2d& point)
{
    const PolyLineEdge& edge = polyline.getEdgeAt(edgeIndex);
    const Vec2d direction = edge.m_direction;
    return edge.m_pos + direction * direction.dot(point - edge.m_pos);
}
} // namespace

// ---- template

void RotatingPolylineComponent_Template::RotatingPoly::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("friction", m_friction);
    serializer->Serialize("forceFactor", m_forceFactor);
    serializer->Serialize("boneId", m_boneId);
    serializer->Serialize("polylineIds", m_polylineIds, flags);
}

void RotatingPolylineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent_Template");
    PolylineComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent_Template");
    serializer->Serialize("rotatingPolys", m_rotatingPolys, flags);
}

const RotatingPolylineComponent_Template::RotatingPoly*
RotatingPolylineComponent_Template::findRotatingPolyFromAnimRef(const StringID& animRef, u32& index) const
{
    for (u32 i = 0; i < m_rotatingPolys.size(); ++i)
    {
        for (const StringID& id : m_rotatingPolys[i].m_polylineIds)
        {
            if (id == animRef)
            {
                index = i;
                return &m_rotatingPolys[i];
            }
        }
    }
    index = PolylineComponent::InvalidIndex;
    return nullptr;
}

// ---- component

void RotatingPolylineComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PolylineComponent");
    PolylineComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PolylineComponent");
}

const RotatingPolylineComponent_Template* RotatingPolylineComponent::getRotatingTemplate() const
{
    return getTemplateAs<RotatingPolylineComponent_Template>();
}

void RotatingPolylineComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    PolylineComponent::onActorLoaded(hotReload);
    m_rotatingStates.clear();
    if (const RotatingPolylineComponent_Template* tpl = getRotatingTemplate())
        m_rotatingStates.resize(tpl->m_rotatingPolys.size());
}

void RotatingPolylineComponent::readModel()
{
    PolylineComponent::readModel();
    const RotatingPolylineComponent_Template* tpl = getRotatingTemplate();
    if (!m_modelRead || tpl == nullptr || m_rotatingStates.empty() || tpl->m_rotatingPolys.empty())
        return;
    const u32 count = std::min<u32>(m_rotatingStates.size(), tpl->m_rotatingPolys.size());
    for (u32 i = 0; i < count; ++i)
    {
        if (!tpl->m_rotatingPolys[i].m_boneId.isValid())
            continue;
        RotatingPoly& state = m_rotatingStates[i];
        const i32 index = m_animComponent->getBoneIndex(tpl->m_rotatingPolys[i].m_boneId);
        state.m_boneIndex = index >= 0 ? static_cast<u32>(index) : InvalidIndex;
        if (state.m_boneIndex != InvalidIndex && m_actor != nullptr)
            AxisPolylineComponent::calculateRotatingBones(*m_actor, m_animComponent, state.m_boneIndex, state.m_pivot,
                                                          state.m_pivotAngle);
    }
}

void RotatingPolylineComponent::applyForceFromPoint(const Vec2d& point, const Vec2d& force, f32 factor,
                                                    RotatingPoly& state) const
{
    AxisPolylineComponent::Lever lever;
    if (m_actor != nullptr &&
        AxisPolylineComponent::getLever(*m_actor, state.m_pivot, state.m_pivotAngle, point, lever))
        state.m_acceleration += lever.m_arm * force.norm() * factor * lever.m_sinTurn;
}

void RotatingPolylineComponent::updateRotatingPoly(f32 dt, u32 partIndex, const Vec2d& gravity, RotatingPoly& state)
{
    const RotatingPolylineComponent_Template::RotatingPoly& part = getRotatingTemplate()->m_rotatingPolys[partIndex];
    for (const PolyUsers& user : m_users)
    {
        for (const StringID& id : part.m_polylineIds)
        {
            if (id != user.m_animRef)
                continue;
            const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(id);
            const Actor* actor = AIUtils::getActor(user.m_actor);
            // The record's edge is read only when the polyline has it.
            if (polyline == nullptr || polyline->m_polyline == nullptr || actor == nullptr ||
                user.m_edgeIndex >= polyline->m_polyline->getEdgeCount())
                continue;
            const PolylineParameters* params = getPolylineParametersFromPolyPoint(*polyline, user.m_edgeIndex);
            if (params == nullptr)
                continue;
            const Vec2d point = rotatingProjectOnEdge(*polyline->m_polyline, user.m_edgeIndex, actor->get2DPos());
            applyForceFromPoint(point, gravity * (params->m_weightMultiplier * user.m_weight), part.m_forceFactor,
                                state);
        }
    }
    for (const HangingActor& hanging : m_hangingActors)
    {
        for (const StringID& id : part.m_polylineIds)
        {
            if (id != hanging.m_animRef)
                continue;
            const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(id);
            Vec2d point;
            if (polyline == nullptr || polyline->m_polyline == nullptr ||
                !getEdgePoint(*polyline->m_polyline, hanging.m_edgeIndex, hanging.m_edgeRatio, point))
                continue;
            const PolylineParameters* params = getPolylineParametersFromPolyPoint(*polyline, hanging.m_edgeIndex);
            if (params != nullptr)
                applyForceFromPoint(point, gravity * (params->m_weightMultiplier * hanging.m_weight),
                                    part.m_forceFactor, state);
        }
    }
    state.m_angularSpeed += state.m_acceleration * dt;
    state.m_acceleration = 0.0f;
    const f32 friction = dt * part.m_friction;
    if (state.m_angularSpeed > 0.0f)
        state.m_angularSpeed = std::max(state.m_angularSpeed - friction, 0.0f);
    else if (state.m_angularSpeed < 0.0f)
        state.m_angularSpeed = std::min(state.m_angularSpeed + friction, 0.0f);
    constexpr f32 pi = 3.1415927f;
    const f32 previousAngle = state.m_angle;
    state.m_angle += state.m_angularSpeed * dt;
    // A turn no longer changes an angle this far out, so the wrap below would
    // never end: an infinite one stops the part where it was, a finite one
    // comes back by the remainder of its turns first.
    if (state.m_angle - 2.0f * pi == state.m_angle || state.m_angle + 2.0f * pi == state.m_angle)
    {
        if (std::isfinite(state.m_angle))
        {
            state.m_angle = std::fmod(state.m_angle, 2.0f * pi);
        }
        else
        {
            state.m_angle = previousAngle;
            state.m_angularSpeed = 0.0f;
        }
    }
    while (state.m_angle < -pi)
        state.m_angle += 2.0f * pi;
    while (state.m_angle > pi)
        state.m_angle -= 2.0f * pi;
}

void RotatingPolylineComponent::Update(f32 dt)
{
    const RotatingPolylineComponent_Template* tpl = getRotatingTemplate();
    if (!m_modelRead || tpl == nullptr || m_animComponent == nullptr || m_actor == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    const Vec2d gravity =
        world != nullptr ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth()) : PhysWorld::DefaultGravity;
    // Gameplay changes the pose's bones in local space.
    m_animComponent->setFlag(AnimLightComponent::Flag_BonesTouched | AnimLightComponent::Flag_BonesTouchedSticky, true);
    const u32 count = std::min<u32>(m_rotatingStates.size(), tpl->m_rotatingPolys.size());
    for (u32 i = 0; i < count; ++i)
    {
        RotatingPoly& state = m_rotatingStates[i];
        AxisPolylineComponent::calculateRotatingBones(*m_actor, m_animComponent, state.m_boneIndex, state.m_pivot,
                                                      state.m_pivotAngle);
        updateRotatingPoly(dt, i, gravity, state);
        if (state.m_boneIndex == InvalidIndex || !m_animComponent->isBoneDataOk(static_cast<i32>(state.m_boneIndex)))
            continue;
        // Added to this frame's pose only: the animation samples it afresh.
        if (AnimBoneDyn* bone = m_animComponent->getBoneForUpdate(state.m_boneIndex, true))
            bone->m_angleLocal += state.m_angle;
    }
}

void RotatingPolylineComponent::applyLanding(const ObjectRef& polylineRef, u32 edgeIndex, const Vec2d* point, f32 ratio,
                                             const Vec2d& speed, f32 weight)
{
    const RotatingPolylineComponent_Template* tpl = getRotatingTemplate();
    const ProceduralPolyline* polyline = getProcPolylineFromObjRef(polylineRef);
    if (tpl == nullptr || polyline == nullptr || polyline->m_polyline == nullptr)
        return;
    u32 index = InvalidIndex;
    const RotatingPolylineComponent_Template::RotatingPoly* part =
        tpl->findRotatingPolyFromAnimRef(polyline->m_animRef, index);
    if (part == nullptr || index >= m_rotatingStates.size())
        return;
    // The edge is checked before any of its points is read.
    if (edgeIndex >= polyline->m_polyline->getEdgeCount())
        return;
    Vec2d at;
    if (point != nullptr)
        at = rotatingProjectOnEdge(*polyline->m_polyline, edgeIndex, *point);
    else
        getEdgePoint(*polyline->m_polyline, edgeIndex, ratio, at);
    const PolylineParameters* params = getPolylineParametersFromPolyPoint(*polyline, edgeIndex);
    if (params == nullptr)
        return;
    applyForceFromPoint(at, speed * (weight * params->m_landingMultiplier * params->m_weightMultiplier),
                        part->m_forceFactor, m_rotatingStates[index]);
}

void RotatingPolylineComponent::processNewUser(EventStickOnPolyline* event)
{
    PolylineComponent::processNewUser(event);
    if (event->getIsSticked())
    {
        const Vec2d pos = event->getPos();
        applyLanding(event->getPolyline(), event->getEdgeIndex(), &pos, 0.0f, event->getSpeed(), event->getWeight());
    }
}

void RotatingPolylineComponent::processNewHanging(EventHanging* event)
{
    PolylineComponent::processNewHanging(event);
    if (event->getIsHanging())
        applyLanding(event->getPolyline(), event->getEdgeIndex(), nullptr, event->getEdgeRatio(), event->getSpeed(),
                     event->getWeight());
}

void RotatingPolylineComponent::processPhysBodyForceEvent(EventForceTransfer* event)
{
    PolylineComponent::processPhysBodyForceEvent(event);
    const RotatingPolylineComponent_Template* tpl = getRotatingTemplate();
    if (tpl == nullptr)
        return;
    u32 index = InvalidIndex;
    const RotatingPolylineComponent_Template::RotatingPoly* part =
        tpl->findRotatingPolyFromAnimRef(event->getPolylineRef(), index);
    const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(event->getPolylineRef());
    if (part == nullptr || index >= m_rotatingStates.size() || polyline == nullptr || polyline->m_polyline == nullptr)
        return;
    const u32 count = std::min<u32>(polyline->m_points.size(), polyline->m_polyline->getPosCount());
    for (u32 i = 0; i < count; ++i)
    {
        if (polyline->m_points[i].m_nameId != event->getPointId())
            continue;
        applyForceFromPoint(polyline->m_polyline->getPosAt(i), event->getForce(), part->m_forceFactor,
                            m_rotatingStates[index]);
        return;
    }
}
} // namespace ZOR
