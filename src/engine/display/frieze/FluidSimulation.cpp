// The water surface step: lazy height arrays, string-end absorption, wave
// propagation along and across joined edges, the lagging drawn set and the
// collision heights of strings.
#include "core/math/DataBounds.h"
#include "core/math/MathTools.h"
#include "core/string/StringID.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
bool samePoint(const Vec2d& a, const Vec2d& b)
{
    return std::fabs(a.x - b.x) <= MTH_EPSILON && std::fabs(a.y - b.y) <= MTH_EPSILON;
}

f32 restOf(const FluidConfig& config, u32 layer)
{
    return layer == 0 ? config.m_restHeight : 0.0f;
}

// Every sampled array holds FluidSampleMax points; N never exceeds 128.
bool hasPoints(const EdgeFluid& edge, u32 set, u32 layer)
{
    return edge.points(set, layer).size() == FluidSampleMax;
}

f32 currentLogicStep()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
}
} // namespace

bool DataFluid::buildFrame(FluidFrame& frame) const
{
    const Frise* frieze = getFrieze();
    if (frieze == nullptr)
        return false;
    frame.m_config = frieze->getConfig();
    if (frame.m_config == nullptr)
        return false;
    frame.m_position = frieze->get2DPos();
    frame.m_transform = frieze->getCurrentTransform();
    const PolyPointList& list = frieze->getPointList();
    frame.m_looping = list.isLooping();
    frame.m_horizontal = true;
    for (u32 i = 0; i + 1 < list.getPosCount(); ++i)
    {
        const Vec2d d = list.getPosAt(i + 1) - list.getPosAt(i);
        const f32 length = d.norm();
        // A segment too short to have a direction has none that is
        // horizontal.
        if (!(length > MTH_EPSILON) || std::fabs(d.x / length) < 0.995f)
            frame.m_horizontal = false;
    }
    return true;
}

void DataFluid::ProcessEdgeFluidList_InString(f32 dt)
{
    FluidFrame frame;
    if (m_edgeFluids.empty() || !buildFrame(frame))
        return;
    processStep(frame, true, dt, currentLogicStep());
}

void DataFluid::ProcessEdgeFluidList_InFluid(f32 dt)
{
    FluidFrame frame;
    if (m_edgeFluids.empty() || !buildFrame(frame))
        return;
    processStep(frame, false, dt, currentLogicStep());
}

void DataFluid::processStep(const FluidFrame& frame, bool stringMethod, f32 dt, f32 logicDt)
{
    if (m_edgeFluids.empty() || frame.m_config == nullptr)
        return;
    const FluidConfig& config = frame.m_config->m_fluid;
    updateUV(dt);
    if (stringMethod)
        processVirtualPerturbers(frame, config);
    checkElevationMapInitialization(config);
    checkActorInfluence(frame, logicDt);
    if (stringMethod)
        handleAbsorptionAtEdgeStartEnd_String(config);
    handlePropagation(config, frame.m_looping);
    copyFromSetToBlend(config);
    Frise* frieze = getFrieze();
    if (frieze == nullptr)
        return;
    if (stringMethod)
        updateCollisionPolyLine_InString(frieze, frame.m_config, frame.m_transform);
    else
        updateCollisionPolyLine_InFluid(frieze, frame.m_config, frame.m_transform);
    updateVisualPolyLine(frieze, frame.m_config, frame.m_transform);
}

void DataFluid::updateUV(f32 dt)
{
    if (std::fabs(dt) < MTH_EPSILON)
        return;
    for (EdgeFluid& edge : m_edgeFluids)
    {
        if (edge.m_uvScroll.x == 0.0f && edge.m_uvScroll.y == 0.0f)
            continue;
        for (Vec2d& uv : edge.m_uvs)
            uv += edge.m_uvScroll * dt;
    }
}

void DataFluid::processVirtualPerturbers(const FluidFrame& frame, const FluidConfig& config)
{
    for (EdgeFluid& edge : m_edgeFluids)
    {
        if (!hasPoints(edge, 0, 0))
            continue;
        std::fill(edge.m_visualOwner.begin(), edge.m_visualOwner.end(), u8(0));
        std::fill(edge.m_collisionOwner.begin(), edge.m_collisionOwner.end(), u8(0));
    }
    const u32 layers = fluidLayerCount(config);
    for (u32 layer = 0; layer < layers; ++layer)
    {
        const vector<FluidShaper*, MemoryId::mId_Vector>& shapers = m_perturbers[layer];
        if (shapers.empty())
            continue;
        for (EdgeFluid& edge : m_edgeFluids)
        {
            if (!hasPoints(edge, 0, layer))
                continue;
            const u32 n = edge.segmentCount();
            const Vec2d along = edge.m_corners[2] - edge.m_corners[0];
            FluidPoint* p = edge.points(0, layer).data();
            for (u32 k = 0; k <= n; ++k)
            {
                const Vec2d position =
                    frame.m_position + edge.m_corners[0] + Vec2d(along.x * f32(k) / f32(n), along.y * f32(k) / f32(n));
                f32 sum = 0.0f;
                f32 weight = 0.0f;
                bool anyHit = false;
                bool visual = false;
                bool collision = false;
                for (const FluidShaper* shaper : shapers)
                {
                    if (shaper == nullptr)
                        continue;
                    bool hit = false;
                    f32 hitWeight = 0.0f;
                    bool holdsVisual = false;
                    bool holdsCollision = false;
                    sum += shaper->evaluate(position.dot(shaper->m_direction), hit, hitWeight, holdsVisual,
                                            holdsCollision);
                    if (!hit)
                        continue;
                    anyHit = true;
                    weight = std::min(std::max(weight, 2.0f * hitWeight), 1.0f);
                    visual = visual || holdsVisual;
                    collision = collision || holdsCollision;
                }
                if (!anyHit)
                    continue;
                p[k].m_height = weight * sum + (1.0f - weight) * p[k].m_height;
                if (visual && k < edge.m_visualOwner.size())
                    edge.m_visualOwner[k] = u8(layer);
                if (collision && k < edge.m_collisionOwner.size())
                    edge.m_collisionOwner[k] = u8(layer);
            }
        }
    }
}

void DataFluid::checkElevationMapInitialization(const FluidConfig& config)
{
    if (m_edgeFluids.empty())
        return;
    const u32 layers = fluidLayerCount(config);
    for (u32 layer = 0; layer < layers; ++layer)
    {
        if (hasPoints(m_edgeFluids[0], 0, layer))
            continue;
        FluidPoint rest;
        rest.m_height = restOf(config, layer);
        for (EdgeFluid& edge : m_edgeFluids)
        {
            if (hasPoints(edge, 0, layer))
                continue;
            edge.points(0, layer).resize(FluidSampleMax, rest);
            edge.m_visualOwner.resize(FluidSampleMax, u8(0));
            edge.m_collisionOwner.resize(FluidSampleMax, u8(0));
            edge.m_useBlendSet = config.m_blendFactor != 0.0f;
            if (edge.m_useBlendSet)
                edge.points(1, layer).resize(FluidSampleMax, rest);
        }
    }
}

void DataFluid::handleAbsorptionAtEdgeStartEnd_String(const FluidConfig& config)
{
    if ((config.m_absorptionStart == 0.0f && config.m_absorptionStop == 0.0f) || config.m_absorptionLength < 0.0f)
        return;
    const u32 layers = fluidLayerCount(config);
    const u32 count = m_edgeFluids.size();
    for (u32 layer = 0; layer < layers; ++layer)
    {
        const f32 rest = restOf(config, layer);
        for (u32 e = 0; e < count; ++e)
        {
            EdgeFluid& edge = m_edgeFluids[e];
            if (!hasPoints(edge, 0, layer))
                continue;
            const f32 length = (edge.m_corners[2] - edge.m_corners[0]).norm();
            if (length < MTH_EPSILON)
                continue;
            const u32 pointCount = edge.segmentCount();
            FluidPoint* p = edge.points(0, layer).data();
            // A NaN damping length (from data) passes std::min: it damps no
            // point past the first.
            const u32 n =
                std::min(pointCount, Math::checkedFloatToInt<u32>(f32(pointCount) *
                                                                  std::min(config.m_absorptionLength / length, 1.0f)));
            const bool joinedBefore = e > 0 && samePoint(m_edgeFluids[e - 1].m_corners[2], edge.m_corners[0]);
            const bool joinedAfter = e + 1 < count && samePoint(m_edgeFluids[e + 1].m_corners[0], edge.m_corners[2]);
            if (!joinedBefore)
            {
                f32 g = config.m_absorptionStart;
                const f32 fall = config.m_absorptionStart / f32(n + 1);
                for (u32 k = 0; k <= n; ++k, g -= fall)
                    p[k].m_height -= g * (p[k].m_height - rest);
            }
            if (!joinedAfter)
            {
                f32 s = 0.0f;
                const f32 rise = config.m_absorptionStop / f32(n + 1);
                for (u32 k = pointCount - n; k <= pointCount; ++k, s += rise)
                    p[k].m_height -= s * (p[k].m_height - rest);
            }
        }
    }
}

i32 DataFluid::nextEdge(u32 e, bool looping) const
{
    if (e + 1 < m_edgeFluids.size())
        return i32(e + 1);
    return looping ? 0 : -1;
}

i32 DataFluid::previousEdge(u32 e, bool looping) const
{
    if (e > 0)
        return i32(e - 1);
    return looping ? i32(m_edgeFluids.size()) - 1 : -1;
}

bool DataFluid::joinsNext(u32 e, bool looping) const
{
    const i32 next = nextEdge(e, looping);
    return next >= 0 && samePoint(m_edgeFluids[u32(next)].m_corners[0], m_edgeFluids[e].m_corners[2]);
}

bool DataFluid::joinsPrevious(u32 e, bool looping) const
{
    const i32 previous = previousEdge(e, looping);
    return previous >= 0 && samePoint(m_edgeFluids[u32(previous)].m_corners[2], m_edgeFluids[e].m_corners[0]);
}

void DataFluid::handlePropagation(const FluidConfig& config, bool looping)
{
    const f32 k0 = config.m_damping;
    const f32 k4 = config.m_integrationFactor;
    const f32 k8 = config.m_restoreFactor;
    const f32 k1 = config.m_propagationFactor;
    const u32 layers = fluidLayerCount(config);
    const u32 count = m_edgeFluids.size();

    // Forward sweep.
    for (u32 layer = 0; layer < layers; ++layer)
    {
        const f32 c = restOf(config, layer);
        for (u32 e = 0; e < count; ++e)
        {
            EdgeFluid& edge = m_edgeFluids[e];
            if (!hasPoints(edge, 0, layer))
                continue;
            FluidPoint* p = edge.points(0, layer).data();
            const u32 n = edge.segmentCount();
            for (u32 k = 0; k < n; ++k)
            {
                p[k].m_velocity = p[k].m_velocity * k0 + (p[k + 1].m_height - p[k].m_height) + (c - p[k].m_height) * k8;
                p[k].m_height += k4 * p[k].m_velocity;
                p[k + 1].m_velocity += k1 * p[k].m_velocity;
            }
            FluidPoint& last = p[n];
            EdgeFluid* next = joinsNext(e, looping) ? &m_edgeFluids[u32(nextEdge(e, looping))] : nullptr;
            if (next != nullptr && hasPoints(*next, 0, layer))
            {
                FluidPoint* q = next->points(0, layer).data();
                last.m_velocity = last.m_velocity * k0 + (q[1].m_height - last.m_height) + (c - last.m_height) * k8;
                last.m_height += k4 * last.m_velocity;
                q[1].m_velocity += k1 * last.m_velocity;
                q[0] = last;
            }
            else
            {
                last.m_velocity = last.m_velocity * k0 + (p[n - 1].m_height - last.m_height) + (c - last.m_height) * k8;
                last.m_height += k4 * last.m_velocity;
                p[n - 1].m_velocity -= k1 * last.m_velocity;
            }
        }
    }

    // Backward sweep.
    for (u32 layer = 0; layer < layers; ++layer)
    {
        const f32 c = restOf(config, layer);
        for (u32 e = count; e-- > 0;)
        {
            EdgeFluid& edge = m_edgeFluids[e];
            if (!hasPoints(edge, 0, layer))
                continue;
            FluidPoint* p = edge.points(0, layer).data();
            const u32 n = edge.segmentCount();
            for (u32 k = n - 1; k >= 1; --k)
            {
                p[k].m_velocity = p[k].m_velocity * k0 + (p[k - 1].m_height - p[k].m_height) + (c - p[k].m_height) * k8;
                p[k].m_height += k4 * p[k].m_velocity;
                p[k - 1].m_velocity += k1 * p[k].m_velocity;
            }
            FluidPoint& first = p[0];
            EdgeFluid* previous = joinsPrevious(e, looping) ? &m_edgeFluids[u32(previousEdge(e, looping))] : nullptr;
            if (previous != nullptr && hasPoints(*previous, 0, layer))
            {
                FluidPoint* q = previous->points(0, layer).data();
                const u32 np = previous->segmentCount();
                first.m_velocity =
                    first.m_velocity * k0 + (q[np - 1].m_height - first.m_height) + (c - first.m_height) * k8;
                first.m_height += k4 * first.m_velocity;
                q[np - 1].m_velocity += k1 * first.m_velocity;
                q[np] = first;
            }
            else
            {
                first.m_velocity = first.m_velocity * k0 + (p[1].m_height - first.m_height) + (c - first.m_height) * k8;
                first.m_height += k4 * first.m_velocity;
                p[1].m_velocity -= k1 * first.m_velocity;
            }
        }
    }
}

void DataFluid::copyFromSetToBlend(const FluidConfig& config)
{
    const f32 b = config.m_blendFactor;
    if (b == 0.0f)
        return;
    const u32 layers = fluidLayerCount(config);
    for (u32 layer = 0; layer < layers; ++layer)
    {
        for (EdgeFluid& edge : m_edgeFluids)
        {
            if (!hasPoints(edge, 0, layer) || !hasPoints(edge, 1, layer))
                continue;
            const FluidPoint* from = edge.points(0, layer).data();
            FluidPoint* to = edge.points(1, layer).data();
            for (u32 k = 0; k <= edge.segmentCount(); ++k)
            {
                to[k].m_velocity = b * to[k].m_velocity + (1.0f - b) * from[k].m_velocity;
                to[k].m_height = b * to[k].m_height + (1.0f - b) * from[k].m_height;
            }
        }
    }
}

f32 DataFluid::computeFluidHeight_InString(const FriseConfig& friseConfig, u32 edgeIndex, i32 pointIndex, u32 side,
                                           StringID& material) const
{
    material = friseConfig.m_gameMaterial.getStringID();
    if (edgeIndex >= m_edgeFluids.size())
        return 0.0f;
    const FluidConfig& config = friseConfig.m_fluid;
    const EdgeFluid& edge = m_edgeFluids[edgeIndex];
    const i64 n = edge.segmentCount();
    // Index arithmetic is signed 64-bit: with non-wavy collision P is
    // 0xFFFFFFFF and the inner offsets run far past any edge.
    const i64 k = std::clamp<i64>(pointIndex, 0, n);

    // Owner of an index, walking into the neighbouring edges of the list;
    // past the first or last edge the owner is 0.
    auto ownerAt = [&](i64 index) -> u32
    {
        i64 e = edgeIndex;
        while (index < 0)
        {
            if (e == 0)
                return 0;
            --e;
            index += i64(m_edgeFluids[u32(e)].segmentCount()) + 1;
        }
        while (index > i64(m_edgeFluids[u32(e)].segmentCount()))
        {
            index -= i64(m_edgeFluids[u32(e)].segmentCount()) + 1;
            if (++e >= i64(m_edgeFluids.size()))
                return 0;
        }
        const vector<u8, MemoryId::mId_Vector>& owners = m_edgeFluids[u32(e)].m_collisionOwner;
        return u64(index) < owners.size() ? owners[u32(index)] : 0u;
    };

    const u32 layers = std::min<u32>(fluidLayerCount(config), m_layers.size());
    const u32 owner = ownerAt(k);
    f32 sum = side == 0 ? 0.0f : 0.2f;
    for (u32 layer = 0; layer < layers; ++layer)
    {
        const FluidFriseLayer& settings = m_layers[layer];
        const vector<FluidPoint, MemoryId::mId_Vector>& points = edge.points(0, layer);
        f32 x = u64(k) < points.size() ? points[u32(k)].m_height : 0.0f;
        bool materialTest = true;
        const bool forced = settings.m_forcedHeight != FluidFriseLayer::ForcedHeightUnset;
        if (owner != layer)
        {
            if (settings.m_hasOutsideHeight)
                x = settings.m_outsideHeight;
            materialTest = false;
        }
        else if (settings.m_borderSegments == 0)
        {
            if (forced)
                x = settings.m_forcedHeight * settings.m_heightScale;
        }
        else
        {
            const i64 p = config.m_pointsPerCollisionSegment;
            const i64 o = i64(settings.m_borderSegments) * p + p / 2;
            // Inner points: k + d for d = -o + P, -o + 2P, ... below 0 and
            // d = P, 2P, ... up to o - P. Points more than S away lie off the
            // surface (owner 0), so only the ones within S are walked.
            const i64 s = i64(totalPointCount()) + 1;
            bool innerOwned = true;
            if (p > 0 && o - p >= 0)
            {
                i64 j = 1;
                if (k - o + p < -s)
                {
                    innerOwned = layer == 0;
                    j = (o - s - k + p - 1) / p;
                }
                for (i64 d = -o + j * p; d < 0 && innerOwned; d += p)
                    innerOwned = ownerAt(k + d) == layer;
                i64 d = p;
                for (; d <= o - p && k + d <= s && innerOwned; d += p)
                    innerOwned = ownerAt(k + d) == layer;
                if (innerOwned && d <= o - p)
                    innerOwned = layer == 0;
            }
            if (!innerOwned)
            {
                if (settings.m_hasOutsideHeight)
                    x = settings.m_outsideHeight;
                materialTest = false;
            }
            else if (ownerAt(k - o) != layer || ownerAt(k + o) != layer)
            {
                if (settings.m_hasOutsideHeight)
                    x = settings.m_outsideHeight;
            }
            else if (forced)
            {
                x = settings.m_forcedHeight * settings.m_heightScale;
            }
        }
        if (materialTest && x >= settings.m_gameMaterialThreshold)
        {
            const StringID id = (side == 0 ? settings.m_gameMaterial : settings.m_gameMaterialBack).getStringID();
            if (id.isValid())
                material = id;
        }
        if (side == 1)
            x = settings.m_negateBack && x >= 0.0f ? -x : std::fabs(x);
        sum += x;
    }
    return sum;
}
} // namespace ZOR
