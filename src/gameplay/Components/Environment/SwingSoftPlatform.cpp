#include "gameplay/Components/Environment/SwingSoftPlatform.h"

#include "core/container/FixedArray.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_swingSoftPlatformMinLength = 0.00001f;
// Spacing of the hangers along the rope without stacking.
constexpr f32 k_swingSoftPlatformHangerSpacing = 0.5f;

Vec2d swingSoftPlatformUnit(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > k_swingSoftPlatformMinLength ? v / length : Vec2d(0.0f, 0.0f);
}
} // namespace

SwingSoftPlatform::SwingSoftPlatform()
{
    m_orderedHangers.reserve(MaxOrderedHangers);
}

SwingSoftPlatform::~SwingSoftPlatform()
{
    SwingSoftPlatform::setOwner(nullptr);
}

void SwingSoftPlatform::setOwner(Actor* owner)
{
    if (owner == m_owner)
        return;
    if (m_owner != nullptr)
        m_owner->unregisterEvent(EventGetPolylineConstrainedPosition::GetClassCRCStatic(), this);
    SoftPlatform::setOwner(owner);
    if (m_owner != nullptr)
        m_owner->registerEvent(EventGetPolylineConstrainedPosition::GetClassCRCStatic(), this);
}

void SwingSoftPlatform::init(const SoftPlatformInitData& data)
{
    SoftPlatform::init(data);
    computeBodyIndexes();
    for (u32 i = 0; i < m_swingBodyData.size() && i < data.m_bodies.size(); ++i)
    {
        m_swingBodyData[i].m_savedGravityMultiplier = data.m_bodies[i].m_gravityMultiplier;
        m_swingBodyData[i].m_savedWindMultiplier = data.m_bodies[i].m_windMultiplier;
    }
}

void SwingSoftPlatform::init(SoftPlatform* source, u32 firstBody, const StringID& gameMaterial, bool reverse)
{
    SoftPlatform::init(source, firstBody, gameMaterial, reverse);
    computeBodyIndexes();
    if (source != nullptr && source != this && source->IsClassCRC(SwingSoftPlatform::GetClassCRCStatic()))
        copyParamsFromSwing(static_cast<const SwingSoftPlatform*>(source));
    for (SwingBodyData& data : m_swingBodyData)
    {
        data.m_savedGravityMultiplier = 1.0f;
        data.m_savedWindMultiplier = 1.0f;
    }
}

void SwingSoftPlatform::copyParamsFromSwing(const SwingSoftPlatform* source)
{
    if (source == nullptr)
        return;
    m_maxSwingAngle = source->m_maxSwingAngle;
    m_freeDamping = source->m_freeDamping;
    m_landingDragFactor = source->m_landingDragFactor;
    m_stiffDamping = source->m_stiffDamping;
    m_stiffPull = source->m_stiffPull;
    m_swingForce = source->m_swingForce;
    m_dragDuration = source->m_dragDuration;
    setFlag(Flag_StiffOnSmallSizeGrab, source->hasFlag(Flag_StiffOnSmallSizeGrab));
    setFlag(Flag_StiffOnNormalSizeGrab, source->hasFlag(Flag_StiffOnNormalSizeGrab));
    setFlag(Flag_StackHangers, source->hasFlag(Flag_StackHangers));
}

void SwingSoftPlatform::cut(u32 bodyIndex)
{
    SoftPlatform::cut(bodyIndex);
    computeBodyIndexes();
}

void SwingSoftPlatform::computeBodyIndexes()
{
    m_swingBodyIndex = NoIndex;
    m_anchorBodyIndex = NoIndex;
    m_endBodyIndex = NoIndex;
    const u32 count = m_bodyData.size();
    m_swingBodyData.resize(count);
    for (u32 i = 0; i < count; ++i)
    {
        const PhysBody* body = m_bodyData[i].m_body;
        if (body != nullptr && body->m_isStatic)
        {
            if (m_anchorBodyIndex == NoIndex)
                m_anchorBodyIndex = i;
            else
                m_endBodyIndex = i;
            continue;
        }
        u32 uses = 0;
        for (const ConstraintData& constraint : m_constraintData)
        {
            uses += constraint.m_bodyA == i ? 1u : 0u;
            uses += constraint.m_bodyB == i ? 1u : 0u;
        }
        if (uses != 1)
            continue;
        m_endBodyIndex = i;
        if (m_anchorBodyIndex != NoIndex)
            break;
    }
}

void SwingSoftPlatform::update(f32 dt)
{
    orderHangers();
    SoftPlatform::update(dt);
    m_impulseSum = Vec2d(0.0f, 0.0f);
    m_swingBodyIndex = NoIndex;
    m_impulseCount = 0;
}

f32 SwingSoftPlatform::restLengthFrom(u32 bodyIndex) const
{
    for (const ConstraintData& constraint : m_constraintData)
    {
        if (constraint.m_bodyA == bodyIndex)
            return constraint.m_constraint != nullptr ? constraint.m_constraint->m_length : 0.0f;
    }
    return 0.0f;
}

void SwingSoftPlatform::orderHangers()
{
    FixedArray<const Hanging*, MaxOrderedHangers> sorted;
    for (const Hanging& hanging : m_hangingActors)
    {
        if (sorted.size() >= MaxOrderedHangers)
            break;
        sorted.push_back(&hanging);
    }
    // Lowest first: the highest edge, then the highest ratio on it.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Hanging* a, const Hanging* b)
                     {
                         if (a->m_edgeIndex != b->m_edgeIndex)
                             return a->m_edgeIndex > b->m_edgeIndex;
                         return a->m_edgeRatio > b->m_edgeRatio;
                     });
    m_orderedHangers.clear();
    if (sorted.size() == 0)
        return;

    // The lowest hanger holds the last edge before the free end. An end not
    // found, or too close to the top, holds the first edge.
    const u32 below = m_bodyData.size() <= 2 ? 1u : 2u;
    u32 edge = (m_endBodyIndex != NoIndex && m_endBodyIndex >= below) ? m_endBodyIndex - below : 0u;
    f32 ratio = 1.0f;
    const bool stack = hasFlag(Flag_StackHangers);
    for (const Hanging* hanging : sorted)
    {
        OrderedHangingInfo info;
        info.m_actor = hanging->m_actor;
        info.m_orderedEdge = edge;
        info.m_edgeIndex = hanging->m_edgeIndex;
        info.m_edgeRatio = ratio;
        m_orderedHangers.push_back(info);
        if (stack)
        {
            if (ratio == 1.0f)
                ratio = 0.0f;
            else if (edge > 0)
                --edge;
            continue;
        }
        // Half a unit up the rope; an edge without a length keeps the place.
        f32 length = restLengthFrom(edge);
        if (length <= 0.0f)
            continue;
        // The distance from the edge's start; what is left of the spacing
        // above it goes on along the earlier edges, each by its own length,
        // up to the start of edge 0 at most.
        f32 along = ratio * length - k_swingSoftPlatformHangerSpacing;
        while (along < 0.0f)
        {
            if (edge == 0)
            {
                along = 0.0f;
                break;
            }
            --edge;
            length = restLengthFrom(edge);
            along += length;
        }
        ratio = length > 0.0f ? along / length : 0.0f;
    }
}

void SwingSoftPlatform::onEvent(Event* event)
{
    SoftPlatform::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventGetPolylineConstrainedPosition::GetClassCRCStatic()))
        processGetConstrainedPosition(static_cast<EventGetPolylineConstrainedPosition*>(event));
}

void SwingSoftPlatform::processGetConstrainedPosition(EventGetPolylineConstrainedPosition* event)
{
    if (m_anchorBodyIndex == NoIndex || m_endBodyIndex == NoIndex || !isOwnPolyline(event->getPolyline()))
        return;
    for (const OrderedHangingInfo& info : m_orderedHangers)
    {
        if (info.m_actor == event->getSender())
        {
            event->setEdgeIndex(info.m_orderedEdge);
            event->setEdgeRatio(info.m_edgeRatio);
            return;
        }
    }
}

void SwingSoftPlatform::processHangingNew(EventHanging* event)
{
    SoftPlatform::processHangingNew(event);
    if (!isOwnPolyline(event->getPolyline()))
        return;
    if (!event->getIsHanging())
    {
        setStiffBehavior(!m_hangingActors.empty(), false, false);
        return;
    }
    if (m_anchorBodyIndex != NoIndex && m_endBodyIndex != NoIndex)
    {
        const PhysBody* anchor = getBody(m_anchorBodyIndex);
        const PhysBody* end = getBody(m_endBodyIndex);
        if (anchor != nullptr && end != nullptr)
        {
            const Vec2d d = swingSoftPlatformUnit(end->m_pos - anchor->m_pos);
            const Vec2d& speed = event->getSpeed();
            m_dragForce = m_landingDragFactor * (speed.y * d.x - speed.x * d.y);
            if (std::fabs(m_dragForce) > k_swingSoftPlatformMinLength)
                m_dragTimer = m_dragDuration;
        }
    }
    const u32 size = event->getCharacterSize();
    if ((size == 0 && hasFlag(Flag_StiffOnSmallSizeGrab)) || (size == 1 && hasFlag(Flag_StiffOnNormalSizeGrab)))
        setStiffBehavior(true, false, false);
}

void SwingSoftPlatform::setStiffBehavior(bool stiff, bool setForced, bool forcedValue)
{
    if (setForced)
        m_stiffForced = forcedValue;
    if ((m_stiffForced && !stiff) || stiff == m_stiff)
        return;
    m_stiff = stiff;
    for (u32 i = 0; i < m_bodyData.size(); ++i)
    {
        PhysBody* body = m_bodyData[i].m_body;
        if (body == nullptr)
            continue;
        if (stiff)
        {
            body->m_gravityMultiplier = 0.0f;
            body->m_windMultiplier = 0.0f;
        }
        else if (i < m_swingBodyData.size())
        {
            body->m_gravityMultiplier = m_swingBodyData[i].m_savedGravityMultiplier;
            body->m_windMultiplier = m_swingBodyData[i].m_savedWindMultiplier;
        }
    }
}

void SwingSoftPlatform::processRopeSwingImpulse(EventRopeSwingImpulse* event)
{
    if (!isOwnPolyline(event->getPolyline()) || event->getEdgeIndex() == NoIndex)
        return;
    if (!m_stiff || hasFlag(Flag_SwingDisabled))
    {
        SoftPlatform::processRopeSwingImpulse(event);
        return;
    }
    for (const OrderedHangingInfo& info : m_orderedHangers)
    {
        if (info.m_actor != event->getSender())
            continue;
        if (m_swingBodyIndex == NoIndex || m_swingBodyIndex < info.m_edgeIndex)
            m_swingBodyIndex = info.m_edgeIndex + (info.m_edgeRatio >= 0.5f ? 1u : 0u);
        break;
    }
    m_impulseSum += event->getImpulse();
    ++m_impulseCount;
}

f32 SwingSoftPlatform::swingLimitFactor(bool same, f32 theta) const
{
    if (same)
        return 1.0f;
    const f32 m = m_maxSwingAngle;
    if (m <= 0.0f)
        return 0.0f;
    if (theta < m)
        return 1.0f - theta / m;
    return -(1.0f - (theta - m) / m);
}

bool SwingSoftPlatform::ropeAxis(u32 target, Vec2d& axis, f32& theta, f32& side) const
{
    const PhysBody* anchor = getBody(m_anchorBodyIndex);
    const PhysBody* to = getBody(target);
    if (anchor == nullptr || to == nullptr)
        return false;
    axis = swingSoftPlatformUnit(to->m_pos - anchor->m_pos);
    const Vec2d g = swingSoftPlatformUnit(m_gravity);
    theta = std::acos(std::clamp(g.dot(axis), -1.0f, 1.0f));
    side = (axis.x * g.y - axis.y * g.x) >= 0.0f ? 1.0f : -1.0f;
    return true;
}

void SwingSoftPlatform::shiftGravity()
{
    const f32 c = std::cos(m_gravityShiftAngle);
    const f32 s = std::sin(m_gravityShiftAngle);
    const Vec2d rotated(c * m_gravity.x - s * m_gravity.y, s * m_gravity.x + c * m_gravity.y);
    for (u32 i = 0; i < m_bodyData.size(); ++i)
    {
        PhysBody* body = m_bodyData[i].m_body;
        if (body == nullptr)
            continue;
        body->m_gravityMultiplier = 0.0f;
        body->m_force += rotated * (i < m_swingBodyData.size() ? m_swingBodyData[i].m_savedGravityMultiplier : 0.0f);
    }
}

void SwingSoftPlatform::addForces(f32 dt)
{
    if (hasFlag(Flag_SwingDisabled))
    {
        SoftPlatform::addForces(dt);
        return;
    }
    if (!m_stiff)
    {
        for (const BodyData& data : m_bodyData)
        {
            if (data.m_body != nullptr)
                data.m_body->m_speed *= m_freeDamping;
        }
        m_dragTimer = 0.0f;
        if (m_gravityShiftAngle != 0.0f)
            shiftGravity();
        SoftPlatform::addForces(dt);
        return;
    }
    if (m_anchorBodyIndex == NoIndex || m_endBodyIndex == NoIndex)
    {
        m_dragTimer = 0.0f;
        return;
    }
    if (m_impulseCount > 0 && m_impulseSum != Vec2d(0.0f, 0.0f))
        addSwingFrameForces();
    else
        addStiffRestForces(dt);
}

void SwingSoftPlatform::addSwingFrameForces()
{
    m_dragTimer = 0.0f;
    for (const BodyData& data : m_bodyData)
    {
        if (data.m_body != nullptr)
            data.m_body->m_speed *= m_stiffDamping;
    }
    const u32 count = m_bodyData.size();
    const u32 target = m_swingBodyIndex < count ? m_swingBodyIndex : m_endBodyIndex;
    Vec2d m = m_impulseSum / static_cast<f32>(m_impulseCount);
    if (m_impulseCount >= 2)
        m *= 1.2f;
    const Vec2d g = swingSoftPlatformUnit(m_gravity);
    const f32 s = g.x * m.y - g.y * m.x;
    Vec2d axis;
    f32 theta = 0.0f;
    f32 side = 1.0f;
    PhysBody* body = getBody(target);
    if (body == nullptr || !ropeAxis(target, axis, theta, side))
        return;
    const f32 f = swingLimitFactor((s >= 0.0f ? 1.0f : -1.0f) == side, theta);
    body->m_force += axis * (m_gravity.norm() * m_stiffPull) + Vec2d(-axis.y, axis.x) * (s * f * m_swingForce);
    const u32 end = std::min(m_endBodyIndex, count - 1);
    if (m_anchorBodyIndex <= target && target <= m_endBodyIndex)
    {
        for (u32 i = m_anchorBodyIndex; i <= target && i < count; ++i)
        {
            if (PhysBody* held = m_bodyData[i].m_body)
                held->m_gravityMultiplier = 0.0f;
        }
    }
    for (u32 i = target + 1; i <= end; ++i)
    {
        if (PhysBody* loose = m_bodyData[i].m_body)
            loose->m_gravityMultiplier = 1.0f;
    }
}

void SwingSoftPlatform::addStiffRestForces(f32 dt)
{
    PhysBody* end = getBody(m_endBodyIndex);
    Vec2d axis;
    f32 theta = 0.0f;
    f32 side = 1.0f;
    if (end == nullptr || !ropeAxis(m_endBodyIndex, axis, theta, side))
        return;
    if (m_dragTimer != 0.0f)
    {
        const f32 f = swingLimitFactor((m_dragForce >= 0.0f ? 1.0f : -1.0f) == side, theta);
        const f32 fade = m_dragDuration > 0.0f ? m_dragTimer / m_dragDuration : 0.0f;
        end->m_force += Vec2d(-axis.y, axis.x) * (f * fade * m_dragForce);
        m_dragTimer = std::max(m_dragTimer - dt, 0.0f);
    }
    const f32 half = m_maxSwingAngle * 0.5f;
    f32 k = 1.0f;
    if (theta > half && half > 0.0f)
        k = std::min(std::max((theta - half) / half + 1.0f, 1.0f), 2.0f);
    end->m_force += m_gravity * (m_stiffPull * k) + axis * (m_gravity.norm() * m_stiffPull);
    for (u32 i = m_anchorBodyIndex; i <= m_endBodyIndex && i < m_bodyData.size(); ++i)
    {
        if (PhysBody* held = m_bodyData[i].m_body)
            held->m_gravityMultiplier = 0.0f;
    }
}
} // namespace ZOR
