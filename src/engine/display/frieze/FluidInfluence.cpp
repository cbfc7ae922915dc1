// Actors and splashes pushing a water surface: the touched point of the
// nearest edge and a force spread over the points around it.
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/MathTools.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr f32 FarAway = 1e30f;

// A factor in [0, 1) from the shared generator.
f32 nextRandomFactor()
{
    u32& state = DataFluid::randomState();
    state = state * 1664525u + 1013904223u;
    const u32 bits = 0x3F800000u | (state >> 9);
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value - 1.0f;
}
} // namespace

u32& DataFluid::randomState()
{
    static u32 state = 548;
    return state;
}

u32 DataFluid::totalPointCount() const
{
    u32 total = 0;
    for (const EdgeFluid& edge : m_edgeFluids)
        total += edge.segmentCount() + 1;
    return total;
}

i32 DataFluid::influenceWidth(const FluidConfig& config, f32 size) const
{
    // A spacing of 0 or NaN gives no width at all (an infinite or NaN
    // count): only the touched point moves. A negative one gives a width
    // below 1, held at 2 like any other.
    if (config.m_pointSpacing == 0.0f || std::isnan(config.m_pointSpacing))
        return 1;
    f32 w = 1.0f;
    if (size > 0.0f)
    {
        w = std::ceil(config.m_influenceWidthFactor * size / config.m_pointSpacing);
        if (!(w > 0.0f))
            w = 1.0f;
    }
    // The width shapes the fall-off whatever the surface's size (round a
    // looping surface the walk goes on past one turn); it is only held low
    // enough that a point index plus it stays in range.
    return std::min(Math::checkedFloatToInt<i32>(std::max(w, 2.0f)), InfluenceWidthMax);
}

void DataFluid::addActor(ObjectRef actor, f32 speed, f32 size, f32 strength, f32 weight, bool queryPosition, bool noFx)
{
    FluidFrame frame;
    const Actor* resolved = ActorRef(actor).getActor();
    if (!buildFrame(frame) || resolved == nullptr)
        return;
    for (const ActorInfo& info : m_actors)
    {
        if (info.m_actor == actor)
            return;
    }
    ActorInfo info;
    info.m_actor = actor;
    info.m_lastPosition = resolved->get2DPos();
    info.m_size = size;
    info.m_strength = strength;
    info.m_weight = weight;
    info.m_queryPosition = queryPosition;
    info.m_proximity = frame.m_config->m_fluid.m_enterFactor;
    m_actors.push_back(info);
    if (m_hasCollision)
        return;
    ActorInfo& added = m_actors.back();
    i32 edge = -1;
    i32 point = -1;
    computeInfluence(frame, added.m_lastPosition, speed * added.m_strength, added.m_size, &added.m_proximity, 1.0f,
                     false, added.m_weight, edge, point);
    if (!noFx)
        processFx(edge, point, FluidFx_Enter);
}

void DataFluid::removeActor(ObjectRef actor, f32 speed, bool noFx)
{
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (m_actors[i].m_actor != actor)
            continue;
        FluidFrame frame;
        const Actor* resolved = ActorRef(actor).getActor();
        if (resolved != nullptr && !m_hasCollision && buildFrame(frame))
        {
            ActorInfo& info = m_actors[i];
            info.m_proximity = frame.m_config->m_fluid.m_leaveFactor;
            i32 edge = -1;
            i32 point = -1;
            computeInfluence(frame, resolved->get2DPos(), info.m_strength * speed, info.m_size, &info.m_proximity,
                             -1.0f, false, info.m_weight, edge, point);
            if (!noFx)
                processFx(edge, point, FluidFx_Leave);
        }
        m_actors[i] = m_actors.back();
        m_actors.pop_back();
        return;
    }
}

void DataFluid::checkActorInfluence(const FluidFrame& frame, f32 logicDt)
{
    if (frame.m_config == nullptr)
        return;
    for (ActorInfo& info : m_actors)
    {
        const Actor* actor = ActorRef(info.m_actor).getActor();
        if (actor == nullptr)
            continue;
        Vec2d position = actor->get2DPos();
        // An actor of queryPosition is asked where it touches the water.
        const Frise* frieze = info.m_queryPosition ? getFrieze() : nullptr;
        if (frieze != nullptr)
        {
            if (auto queryWaterPosition = ZOR_HOOK(friseHooks(), queryWaterPosition))
                queryWaterPosition(info.m_actor, frieze->getRef(), position);
        }
        f32 speed = (position - info.m_lastPosition).norm() / logicDt;
        // A standing actor in a step of no time (0 / 0), or a step that is
        // not a number, has no speed to push with: it stands (an actor on a
        // collidable surface still pushes with its weight).
        if (std::isnan(speed))
            speed = 0.0f;
        info.m_lastPosition = position;
        if (speed < MTH_EPSILON && !m_hasCollision)
            continue;
        i32 edge = -1;
        i32 point = -1;
        computeInfluence(frame, position, speed * info.m_strength, info.m_size, &info.m_proximity, 1.0f, false,
                         info.m_weight, edge, point);
        processFx(edge, point, FluidFx_Swim);
    }
}

void DataFluid::sendPerturbation(const Vec2d& position, f32 strength, f32 size, bool random, f32 weight)
{
    FluidFrame frame;
    if (buildFrame(frame))
        sendPerturbation(frame, position, strength, size, random, weight);
}

void DataFluid::sendPerturbation(const FluidFrame& frame, const Vec2d& position, f32 strength, f32 size, bool random,
                                 f32 weight)
{
    f32 proximity = 1.0f;
    i32 edge = -1;
    i32 point = -1;
    computeInfluence(frame, position, strength, size, &proximity, 1.0f, random, weight, edge, point);
    processFx(edge, point, FluidFx_Splash);
}

void DataFluid::computeInfluence(const FluidFrame& frame, Vec2d position, f32 strength, f32 size, f32* proximity,
                                 f32 sign, bool random, f32 weight, i32& edgeIndex, i32& pointIndex)
{
    edgeIndex = -1;
    pointIndex = -1;
    // Without edges there is no surface to touch (the proximity is kept).
    if (frame.m_config == nullptr || m_edgeFluids.empty())
        return;
    const FluidConfig& config = frame.m_config->m_fluid;
    const i32 width = influenceWidth(config, size);
    position -= frame.m_position;

    i32 best = -1;
    f32 bestDistance = FarAway;
    f32 bestT = 0.0f;
    if (m_hasCollision && frame.m_horizontal)
    {
        for (u32 e = 0; e < m_edgeFluids.size(); ++e)
        {
            const EdgeFluid& edge = m_edgeFluids[e];
            const Vec2d& c1 = edge.m_corners[1];
            const f32 dx = edge.m_corners[3].x - c1.x;
            if (dx == 0.0f)
                continue;
            const f32 t = (position.x - c1.x) / dx;
            if (t < -0.001f || t > 1.001f)
                continue;
            const f32 distance = std::fabs(position.y - c1.y);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = i32(e);
                bestT = std::clamp(t, 0.0f, 1.0f);
            }
        }
    }
    else
    {
        for (u32 e = 0; e < m_edgeFluids.size(); ++e)
        {
            const EdgeFluid& edge = m_edgeFluids[e];
            const Vec2d lower = edge.m_corners[2] - edge.m_corners[0];
            const f32 length = lower.norm();
            const Vec2d d = length > MTH_EPSILON ? lower * (1.0f / length) : Vec2d(0.0f, 0.0f);
            const f32 along = (position - edge.m_corners[0]).dot(d);
            if (along < 0.0f || along > length)
                continue;
            f32 distance;
            if (m_hasCollision)
            {
                const Vec2d upper = (edge.m_corners[3] - edge.m_corners[1]).normalized();
                distance = std::max(0.0f, upper.cross(edge.m_corners[3] - position));
            }
            else
            {
                const Vec2d upperDir = (edge.m_corners[3] - edge.m_corners[1]).normalized();
                const f32 toLower = d.cross(position - edge.m_corners[0]);
                const f32 toUpper = upperDir.cross(position - edge.m_corners[1]);
                distance =
                    (toLower >= 0.0f) != (toUpper >= 0.0f) ? 0.0f : std::min(std::fabs(toLower), std::fabs(toUpper));
            }
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = i32(e);
                bestT = length > MTH_EPSILON ? along / length : 0.0f;
            }
        }
    }

    const f32 p = (config.m_influenceDistance - bestDistance) / config.m_influenceDistance;
    const f32 factor = std::max(p, *proximity);
    *proximity = p;
    if (best < 0 || !(factor > 0.0f))
        return;
    const EdgeFluid& edge = m_edgeFluids[u32(best)];
    const i32 n = i32(edge.segmentCount());
    // A NaN position (from data) passes the edge tests of a collidable
    // surface: its point is the first.
    const i32 point = std::clamp(Math::checkedFloatToInt<i32>(bestT * f32(n)), 0, n);

    f32 force =
        m_hasCollision ? -(factor * m_weightFactor * weight) : config.m_influenceForce * strength * factor * sign;
    const f32 limit = std::max(config.m_influenceMax, 0.0f);
    force = std::clamp(force, -limit, limit);

    applyLocalInfluence(frame.m_looping, config, force, best, point, point, point + width, 1, random, width);
    applyLocalInfluence(frame.m_looping, config, force, best, point, point - 1, point - width, -1, random, width);
    edgeIndex = best;
    pointIndex = point;
}

void DataFluid::applyLocalInfluence(bool looping, const FluidConfig& config, f32 force, i32 edgeIndex, i32 centre,
                                    i32 from, i32 to, i32 step, bool random, i32 width)
{
    const i32 edgeCount = i32(m_edgeFluids.size());
    if (edgeIndex < 0 || edgeIndex >= edgeCount || (step != 1 && step != -1) || width <= 0)
        return;
    const i32 total = i32(totalPointCount());
    for (i32 i = from; i != to; i += step)
    {
        i32 e = edgeIndex;
        i32 index = i;
        // Round a looping surface every whole turn comes back to the same
        // point, so the walk over the edges starts from within one turn.
        if (looping)
        {
            index %= total;
            if (index < 0)
                index += total;
        }
        while (index < 0)
        {
            if (e == 0 && !looping)
                return;
            e = e == 0 ? edgeCount - 1 : e - 1;
            index += i32(m_edgeFluids[u32(e)].segmentCount()) + 1;
        }
        while (index > i32(m_edgeFluids[u32(e)].segmentCount()))
        {
            index -= i32(m_edgeFluids[u32(e)].segmentCount()) + 1;
            if (e == edgeCount - 1 && !looping)
                return;
            e = e == edgeCount - 1 ? 0 : e + 1;
        }
        vector<FluidPoint, MemoryId::mId_Vector>& points = m_edgeFluids[u32(e)].points(0, 0);
        if (u32(index) >= points.size())
            continue;
        const f32 r = f32(i - centre) / f32(width);
        const f32 g = random ? nextRandomFactor() : 1.0f - r * r;
        f32& h = points[u32(index)].m_height;
        h += g * force;
        if (h > config.m_heightMax)
            h = config.m_heightMax;
        if (h < config.m_heightMin)
            h = config.m_heightMin;
    }
}
} // namespace ZOR
