// Water edges and the frieze's polylines: the lines an edge is cut into at
// build time, and the collision and visual polylines that follow the
// surface at each step.
#include "core/math/MathTools.h"
#include "core/string/StringID.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PolyLine.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// A line from start to end in segments of equal steps.
void setLine(EdgeProcessData& line, const Vec2d& start, const Vec2d& end, i32 segments)
{
    line.m_start = start;
    line.m_end = end;
    line.m_segmentCount = segments;
    line.m_step = (end - start) * (1.0f / f32(segments));
    const f32 length = line.m_step.norm();
    line.m_normal = length < MTH_EPSILON ? Vec2d(0.0f, 0.0f) : Vec2d(-line.m_step.y, line.m_step.x) * (1.0f / length);
}

// Sample of the j-th polyline point: j points per collision segment apart,
// kept on the edge's samples 0 to n.
u32 sampleOf(i64 j, u32 pointsPerSegment, u32 n)
{
    return u32(std::clamp<i64>(j * i64(pointsPerSegment), 0, i64(n)));
}

// Sum of the drawn heights of the layers below the layer count at a sample.
f32 drawnHeightSum(const EdgeFluid& edge, const FluidConfig& config, u32 sample)
{
    f32 sum = 0.0f;
    const u32 set = edge.drawnSet();
    for (u32 layer = 0; layer < fluidLayerCount(config); ++layer)
    {
        const vector<FluidPoint, MemoryId::mId_Vector>& points = edge.points(set, layer);
        if (sample < points.size())
            sum += points[sample].m_height;
    }
    return sum;
}

PolyLine* collisionPolyline(Frise& frieze, i32 index)
{
    Frise::CollisionData* data = frieze.getCollisionData();
    if (data == nullptr || index < 0 || u32(index) >= data->m_polylines.size())
        return nullptr;
    return data->m_polylines[u32(index)];
}
} // namespace

// ---------------------------------------------------------------- build time

void EdgeFluid::updateFace()
{
    const Vec2d along = m_corners[2] - m_corners[0];
    m_faceLength = along.norm();
    m_faceAngle = std::atan2(along.y, along.x);
    m_faceHeight = m_faceLength > 0.0f ? along.cross(m_corners[1] - m_corners[0]) / m_faceLength
                                       : (m_corners[1] - m_corners[0]).norm();
}

void EdgeFluid::updateData(const FriseConfig* config, u32 flags)
{
    if (config == nullptr)
        return;
    const FluidConfig& fluid = config->m_fluid;
    if ((flags & Update_PointCount) != 0)
    {
        m_length = (m_corners[2] - m_corners[0]).norm();
        updateFace();
        // A spacing that is not positive gives the most points the arrays hold.
        const f32 ratio = fluid.m_pointSpacing > 0.0f ? m_length / fluid.m_pointSpacing : f32(FluidPointCountMax);
        u32 n = 1;
        if (ratio >= f32(FluidPointCountMax))
            n = FluidPointCountMax;
        else if (ratio > 0.0f)
            n = std::max(1u, u32(std::ceil(ratio)));
        m_pointCount = n;
        m_pointCountPow2 = 8;
        while (m_pointCountPow2 < n)
            m_pointCountPow2 *= 2;
    }
    // Non-wavy collision has 0xFFFFFFFF points per segment: one segment.
    const u32 perSegment = std::max(fluid.m_pointsPerCollisionSegment, 1u);
    const i32 segments = i32(std::max(segmentCount() / perSegment, 1u));
    if ((flags & Update_VisualLine) != 0)
    {
        const f32 t = config->m_visualOffset;
        setLine(m_visualLine, m_corners[0] + (m_corners[1] - m_corners[0]) * t,
                m_corners[2] + (m_corners[3] - m_corners[2]) * t, segments);
    }
    if ((flags & Update_CollisionLines) != 0)
    {
        const f32 t = config->m_collision.m_offset;
        const Vec2d start = m_corners[0] + (m_corners[1] - m_corners[0]) * t;
        const Vec2d end = m_corners[2] + (m_corners[3] - m_corners[2]) * t;
        setLine(m_collisionLines[0], start, end, segments);
        if (config->m_buildMethod == FriseConfig::BuildMethod_String)
            setLine(m_collisionLines[1], end, start, segments);
    }
}

void EdgeFluid::fillPolyline(PolyPointList& list, u32 flags, u32 lineIndex)
{
    const auto append = [&list](EdgeProcessData& line, bool withEnd)
    {
        line.m_firstPoint = i32(list.getPosCount());
        const i32 count = std::max(line.m_segmentCount - 1, 1);
        for (i32 j = 0; j < count; ++j)
            list.addPoint(line.m_start + line.m_step * f32(j));
        if (withEnd)
            list.addPoint(line.m_end);
        line.m_lastPoint = i32(list.getPosCount()) - 1;
    };
    if ((flags & Update_VisualLine) != 0)
        append(m_visualLine, false);
    if ((flags & Update_CollisionLines) != 0 && lineIndex < m_collisionLines.size())
        append(m_collisionLines[lineIndex], true);
}

void DataFluid::computeAABB(AABB& box)
{
    if (m_edgeFluids.empty())
        return;
    const Frise* frieze = getFrieze();
    const FriseConfig* config = frieze != nullptr ? frieze->getConfig() : nullptr;
    const FluidConfig defaults;
    const FluidConfig& fluid = config != nullptr ? config->m_fluid : defaults;
    box = AABB(m_edgeFluids[0].m_corners[0]);
    for (EdgeFluid& edge : m_edgeFluids)
    {
        const Vec2d* c = edge.m_corners.data();
        edge.m_localBox = AABB(c[0]);
        for (u32 i = 0; i < EdgeFluid::CornerCount; ++i)
        {
            edge.m_localBox.grow(c[i]);
            box.grow(c[i]);
        }
        const Vec2d startUp = c[1] - c[0];
        const Vec2d endUp = c[3] - c[2];
        edge.m_localBox.grow(c[0] + startUp * fluid.m_heightMin);
        edge.m_localBox.grow(c[1] + startUp * fluid.m_heightMax);
        edge.m_localBox.grow(c[2] + endUp * fluid.m_heightMin);
        edge.m_localBox.grow(c[3] + endUp * fluid.m_heightMax);
    }
}

f32 EdgeFluidLevel::getTrueDepth(const EdgeFluid& edge) const
{
    if (m_drawData.m_side == 0)
        return edge.m_baseZ + m_drawData.m_depth * edge.m_levelOffset.z;
    return edge.m_baseZ + m_drawData.m_zOffset + m_drawData.m_depth * m_drawData.m_extent * edge.m_worldHeight;
}

f32 EdgeFluidLevel::getDrawDepth(const EdgeFluid& edge) const
{
    if (m_drawData.m_side == 0)
        return getTrueDepth(edge);
    return edge.m_baseZ + m_drawData.m_depth;
}

void EdgeFluid::updateWorldGeometry(const Transform2d& transform)
{
    if (m_corners.size() < CornerCount)
        return;
    const Vec2d start = transform.transformPos(m_corners[0]);
    const Vec2d height = transform.transformPos(m_corners[1]);
    const Vec2d along = transform.transformPos(m_corners[2]) - start;
    m_worldLength = along.norm();
    m_worldAngle = std::atan2(along.y, along.x);
    m_worldHeight = 0.0f;
    if (m_worldLength > 0.0f)
    {
        const Vec2d d = along * (1.0f / m_worldLength);
        m_worldHeight = (height - start).dot(Vec2d(-d.y, d.x));
    }
}

// ---------------------------------------------------------------- each step

void DataFluid::finishPolyline(PolyLine& polyline)
{
    const PolyLine* previous = polyline.getConnection().m_previous;
    if (previous != nullptr && previous->getPosCount() != 0 && polyline.getPosCount() != 0)
        polyline.setPosAt(previous->getPosAt(previous->getPosCount() - 1), 0);
    polyline.executeRecomputeData();
}

void DataFluid::updateCollisionPolyLine_InString(Frise* frieze, const FriseConfig* config, const Transform2d& transform)
{
    if (frieze == nullptr || config == nullptr)
        return;
    const FluidConfig& fluid = config->m_fluid;
    const u32 sides = std::min(fluid.m_collisionSides, EdgeFluid::CollisionLineCount);
    const u32 perSegment = fluid.m_pointsPerCollisionSegment;
    for (u32 e = 0; e < m_edgeFluids.size(); ++e)
    {
        EdgeFluid& edge = m_edgeFluids[e];
        const u32 n = edge.segmentCount();
        for (u32 side = 0; side < sides && side < edge.m_collisionLines.size(); ++side)
        {
            const EdgeProcessData& line = edge.m_collisionLines[side];
            PolyLine* polyline = collisionPolyline(*frieze, line.m_index);
            if (polyline == nullptr || polyline->getPosCount() == 0)
                continue;
            PolyPointList& points = polyline->getPointList();
            const u32 count = points.getPosCount();
            StringID material;
            const auto place = [&](u32 index, const Vec2d& base, u32 sample)
            {
                const f32 h = computeFluidHeight_InString(*config, e, i32(sample), side, material);
                points.setPosAt(transform.transformPos(base + line.m_normal * h), index);
                points.setGameMaterialAt(material, index);
            };
            if (side == 0)
            {
                for (u32 j = 0; j + 1 < count; ++j)
                    place(j, line.m_start + line.m_step * f32(j), sampleOf(j, perSegment, n));
            }
            else
            {
                for (u32 j = 1; j < count; ++j)
                    place(j, line.m_end - line.m_step * f32(count - 1 - j), sampleOf(count - 1 - j, perSegment, n));
            }
            for (const ActorInfo& info : m_actors)
            {
                if (Actor* actor = ActorRef(info.m_actor).getActor())
                {
                    EventFluidCollisionPolylineChanged changed;
                    changed.setSender(frieze->getRef());
                    actor->onEvent(&changed);
                }
            }
            if (side == 0)
                place(count - 1, line.m_end, n);
            else
                place(0, line.m_start, n);
            finishPolyline(*polyline);
        }
    }
}

void DataFluid::updateCollisionPolyLine_InFluid(Frise* frieze, const FriseConfig* config, const Transform2d& transform)
{
    if (frieze == nullptr || config == nullptr || frieze->getCollisionData() == nullptr || m_layers.empty() ||
        !config->m_fluid.m_wavyCollision)
        return;
    const FluidConfig& fluid = config->m_fluid;
    const f32 offset = config->m_collision.m_offset;
    const u32 materialLayers = std::min<u32>(fluidLayerCount(fluid), m_layers.size());
    for (EdgeFluid& edge : m_edgeFluids)
    {
        PolyLine* polyline = collisionPolyline(*frieze, edge.m_collisionLines[0].m_index);
        if (polyline == nullptr || polyline->getPosCount() == 0)
            continue;
        PolyPointList& points = polyline->getPointList();
        const u32 count = points.getPosCount();
        const u32 n = edge.segmentCount();
        const u32 set = edge.drawnSet();
        const Vec2d* c = edge.m_corners.data();
        for (u32 j = 0; j + 1 < count; ++j)
        {
            const u32 i = sampleOf(j, fluid.m_pointsPerCollisionSegment, n);
            const f32 t = offset + drawnHeightSum(edge, fluid, i);
            const f32 along = f32(j) / f32(count - 1);
            const Vec2d lower = c[0] + (c[2] - c[0]) * along;
            const Vec2d upper = c[1] + (c[3] - c[1]) * along;
            points.setPosAt(transform.transformPos(lower + (upper - lower) * t), j);
            StringID material = config->m_gameMaterial.getStringID();
            const u32 owner = i < edge.m_collisionOwner.size() ? edge.m_collisionOwner[i] : 0u;
            for (u32 layer = 0; layer < materialLayers && layer <= owner; ++layer)
            {
                const vector<FluidPoint, MemoryId::mId_Vector>& heights = edge.points(set, layer);
                const StringID id = m_layers[layer].m_gameMaterial.getStringID();
                if (i < heights.size() && heights[i].m_height >= m_layers[layer].m_gameMaterialThreshold &&
                    id.isValid())
                    material = id;
            }
            points.setGameMaterialAt(material, j);
        }
        const f32 t = offset + drawnHeightSum(edge, fluid, n);
        points.setPosAt(transform.transformPos(c[2] + (c[3] - c[2]) * t), count - 1);
        finishPolyline(*polyline);
    }
}

void DataFluid::updateVisualPolyLine(Frise* frieze, const FriseConfig* config, const Transform2d& transform)
{
    if (frieze == nullptr || config == nullptr)
        return;
    PolyPointList& points = frieze->getVisualPoints();
    if (points.getPosCount() == 0)
        return;
    const FluidConfig& fluid = config->m_fluid;
    for (const EdgeFluid& edge : m_edgeFluids)
    {
        const EdgeProcessData& line = edge.m_visualLine;
        const u32 n = edge.segmentCount();
        const i32 last = std::min(line.m_lastPoint, i32(points.getPosCount()) - 1);
        for (i32 i = std::max(line.m_firstPoint, 0); i <= last; ++i)
        {
            const i32 j = i - line.m_firstPoint;
            const f32 h = drawnHeightSum(edge, fluid, sampleOf(j, fluid.m_pointsPerCollisionSegment, n));
            points.setPosAt(line.m_start + line.m_step * f32(j) + line.m_normal * h, u32(i));
        }
    }
    frieze->updateVisualPolyline(transform);
}
} // namespace ZOR
