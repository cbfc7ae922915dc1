#include <algorithm>
#include <cmath>

#include "core/math/DataBounds.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

// Build methods 4 (water) and 7 (a string of liquid): no band is drawn. The
// frieze is cut into water edges, one per drawable edge, each from its
// start corner to the next edge's start corner; snapped and visually hidden
// edges end a water edge without starting one. The body gets the gradient
// filling, a swimming region gets a closed outline along the surface, and
// the collision runs along the surface (one line for water, one per side for
// a string). The frieze then hands the water edges to its water data, which
// simulates and draws them.

namespace ZOR
{
namespace
{
constexpr u32 FluidSubdivisionMax = 128;
bool samePoint(const Vec2d& a, const Vec2d& b)
{
    return std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f;
}

// Moves a border's lower point along direction so that the border stands
// perpendicular to it.
void squareBorder(Vec2d& down, const Vec2d& up, const Vec2d& direction)
{
    down += direction * (up - down).dot(direction);
}
} // namespace

void FriseBuilder::buildFrieze_InFluid(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    m_rd.m_edgeLengthFactor = 0.25f;
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0 || !buildEdgeRunList_InFluid(edges, runs) || !setEdgeRunListCoeffUv(edges, runs))
        return;
    m_hasFluidData = true;
    buildEdgeFluidList(edges, runs);
    buildVisualPolypointInFluid(edges);
    buildVB_FillGradient(edges);
}

void FriseBuilder::buildFrieze_InString(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    buildFrieze_InFluid(edges, runs);
}

bool FriseBuilder::buildEdgeRunList_InFluid(std::vector<edgeFrieze>&, std::vector<edgeRun>& runs)
{
    const u32 n = m_rd.m_edgeCount;
    runs.reserve(n);
    const i32 texture = getFirstNoFillTextureIndex();
    if (texture == -1)
    {
        edgeRun run;
        run.m_edgeCount = n;
        runs.push_back(run);
        return false;
    }
    for (u32 i = 0; i < n; ++i)
    {
        edgeRun run;
        run.m_idEdgeStart = i;
        run.m_edgeCount = 1;
        run.m_idTex = texture;
        runs.push_back(run);
    }
    return true;
}

u32 FriseBuilder::getIdStartEdge_InFluid(const std::vector<edgeFrieze>& edges) const
{
    for (u32 i = 0; i < m_rd.m_edgeCount; ++i)
    {
        if (!edges[i].isSnap() && !isEdgeWithHoleVisual(edges[i]))
            return i;
    }
    return u32(-1);
}

bool FriseBuilder::isEdgeLastValid_InFluid(const std::vector<edgeFrieze>& edges, u32 index) const
{
    if (index == 0 && !m_shape.m_loop)
        return false;
    const edgeFrieze& previous = edges[getIdEdgeLast(index)];
    return !previous.isSnap() && !isEdgeWithHoleVisual(previous);
}

void FriseBuilder::updateFluidEdgeData(FriseFluidEdge& edge, u32 mode) const
{
    if ((mode & 1u) != 0)
    {
        edge.m_length = (edge.m_pos[2] - edge.m_pos[0]).norm();
        const f32 spacing = m_settings.m_fluidSubdivisionLength;
        const f32 count = spacing > 0.0f ? std::ceil(edge.m_length / spacing) : f32(FluidSubdivisionMax);
        // std::clamp lets a NaN count (a border with NaN ends) through: it
        // gives one subdivision.
        edge.m_subdivisionCount = Math::checkedFloatToInt<u32>(std::clamp(count, 1.0f, f32(FluidSubdivisionMax)), 1u);
        edge.m_pointCapacity = 8;
        while (edge.m_pointCapacity < edge.m_subdivisionCount)
            edge.m_pointCapacity *= 2;
    }
    const u32 perStep = m_settings.m_fluidPointsPerStep;
    const u32 pointCount = perStep == 0 ? 1u : std::max(1u, edge.m_subdivisionCount / perStep);
    auto setLine = [&](FriseFluidLine& line, f32 offset, bool reversed)
    {
        const Vec2d a = edge.m_pos[0] + (edge.m_pos[1] - edge.m_pos[0]) * offset;
        const Vec2d b = edge.m_pos[2] + (edge.m_pos[3] - edge.m_pos[2]) * offset;
        line.m_start = reversed ? b : a;
        line.m_end = reversed ? a : b;
        line.m_pointCount = pointCount;
        line.m_step = (line.m_end - line.m_start) / f32(pointCount);
        const f32 length = line.m_step.norm();
        line.m_normal = length > 1e-5f ? line.m_step.getPerpendicular() / length : Vec2d(0.0f, 0.0f);
    };
    if ((mode & 2u) != 0)
        setLine(edge.m_visualLine, m_settings.m_visualOffset, false);
    if ((mode & 4u) != 0)
    {
        setLine(edge.m_collisionLines[0], m_settings.m_collisionOffset, false);
        if (m_settings.m_buildMethod == FriseConfig::BuildMethod_String)
            setLine(edge.m_collisionLines[1], m_settings.m_collisionOffset, true);
    }
}

void FriseBuilder::fillFluidPolyline(const FriseFluidEdge& edge, std::vector<Vec2d>& points, u32 mode, u32 side)
{
    const bool visual = (mode & 2u) != 0;
    if (!visual && ((mode & 4u) == 0 || side > 1))
        return;
    const FriseFluidLine& line = visual ? edge.m_visualLine : edge.m_collisionLines[side];
    const u32 count = line.m_pointCount > 1 ? line.m_pointCount - 1 : 1u;
    for (u32 k = 0; k < count; ++k)
        points.push_back(line.m_start + line.m_step * f32(k));
    if (!visual)
        points.push_back(line.m_end);
}

void FriseBuilder::buildEdgeFluidList(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const u32 start = getIdStartEdge_InFluid(edges);
    if (runs.empty() || runs[0].m_idTex < 0 || u32(runs[0].m_idTex) >= m_settings.m_textures.size() || start == u32(-1))
        return;
    const u32 n = m_rd.m_edgeCount;
    const bool flipV = m_rd.hasFlag(RecomputeData::FlagUvYFlip);
    const f32 vDown = flipV ? m_settings.m_uvYStart : m_settings.m_uvYStart + m_settings.m_uvYSize;
    const f32 vUp = flipV ? m_settings.m_uvYSize : m_settings.m_uvYStart;
    const f32 sign = m_rd.m_uvXSign;
    f32 u = getUvX_Start();
    for (u32 i = 0; i < start; ++i)
        u += edges[i].m_normUv * runs[i].m_coeffUv * sign;

    FriseFluidEdge fluid;
    u32 mode = 3;
    auto open = [&](u32 index)
    {
        const edgeFrieze& edge = edges[index];
        fluid = FriseFluidEdge();
        fluid.m_pos[0] = edge.m_interDown;
        fluid.m_pos[1] = edge.m_interUp;
        if (!isEdgeLastValid_InFluid(edges, index))
            squareBorder(fluid.m_pos[0], fluid.m_pos[1], edge.m_direction);
        fluid.m_uv[0] = Vec2d(u, vDown);
        fluid.m_uv[1] = Vec2d(u, vUp);
        fluid.m_uv[2].y = vDown;
        fluid.m_uv[3].y = vUp;
        fluid.m_visualLine.m_index = i32(index);
        const bool collides = m_settings.m_collisionBuild && !isEdgeWithHoleCollision(edge);
        mode = collides ? 7u : 3u;
        fluid.m_collisionLines[0].m_index = collides ? 0 : -1;
        fluid.m_collisionLines[1].m_index = collides ? 0 : -1;
    };
    auto close = [&](const Vec2d& down, const Vec2d& up, bool square)
    {
        fluid.m_pos[2] = down;
        fluid.m_pos[3] = up;
        if (square)
            squareBorder(fluid.m_pos[2], fluid.m_pos[3], edges[u32(fluid.m_visualLine.m_index)].m_direction);
        fluid.m_uv[2].x = u;
        fluid.m_uv[3].x = u;
        updateFluidEdgeData(fluid, mode);
        m_fluidEdges.push_back(fluid);
    };
    auto hidden = [&](const edgeFrieze& edge) { return edge.isSnap() || isEdgeWithHoleVisual(edge); };

    open(start);
    bool isOpen = true;
    u += edges[start].m_normUv * runs[start].m_coeffUv * sign;
    for (u32 i = start + 1; i < n; ++i)
    {
        const edgeFrieze& edge = edges[i];
        if (isOpen)
            close(edge.m_interDown, edge.m_interUp, hidden(edge));
        isOpen = !hidden(edge);
        if (isOpen)
            open(i);
        u += edge.m_normUv * runs[i].m_coeffUv * sign;
    }
    if (isOpen)
    {
        if (m_shape.m_loop)
            close(edges[0].m_interDown, edges[0].m_interUp, hidden(edges[0]));
        else
            close(edges[n - 1].m_points[2], edges[n - 1].m_points[3], false);
    }
    setEdgeFluidVertexColors(m_settings.m_textures[u32(runs[0].m_idTex)], m_fluidEdges);
}

void FriseBuilder::setEdgeFluidVertexColors(const FriseBuildTexture& texture, std::vector<FriseFluidEdge>& fluids) const
{
    ColorInteger up;
    ColorInteger down;
    ColorInteger upEnd;
    ColorInteger downEnd;
    setVtxColorWithExtrem(texture, up, down, upEnd, downEnd, true);
    const u32 count = u32(fluids.size());
    const u32 layers = std::min<u32>(u32(m_settings.m_fluidLayerColors.size()), 3u);
    for (u32 j = 0; j < count; ++j)
    {
        FriseFluidEdge& fluid = fluids[j];
        FriseFluidEdge& previous = fluids[j == 0 ? count - 1 : j - 1];
        const bool joined = samePoint(fluid.m_pos[0], previous.m_pos[2]);
        fluid.m_colors[0] = joined ? down : downEnd;
        fluid.m_colors[1] = joined ? up : upEnd;
        for (u32 l = 1; l < layers; ++l)
        {
            const ColorInteger packed = m_settings.m_fluidLayerColors[l];
            for (u32 k = 0; k < 4; ++k)
                fluid.m_colors[4 * l + k] = packed;
        }
        previous.m_colors[2] = fluid.m_colors[0];
        previous.m_colors[3] = fluid.m_colors[1];
    }
    for (FriseFluidEdge& fluid : fluids)
    {
        if (fluid.m_colors[0] == downEnd && fluid.m_colors[2] == downEnd)
        {
            fluid.m_colors[2] = down;
            fluid.m_colors[3] = up;
        }
    }
}

void FriseBuilder::buildVisualPolypointInFluid(const std::vector<edgeFrieze>& edges)
{
    if (!m_settings.m_regionIsSwim || m_fluidEdges.empty() || m_rd.m_edgeCount == 0)
        return;
    std::vector<Vec2d>& points = m_fluidVisualPoints;
    points.clear();
    u32 next = 0;
    for (FriseFluidEdge& fluid : m_fluidEdges)
    {
        const u32 first = u32(fluid.m_visualLine.m_index);
        for (u32 e = next; e < first; ++e)
            points.push_back(edges[e].m_pos);
        fluid.m_visualLine.m_firstPoint = u32(points.size());
        fillFluidPolyline(fluid, points, 2, 0);
        fluid.m_visualLine.m_lastPoint = u32(points.size()) - 1;
        next = first + 1;
    }
    for (u32 e = next; e < m_rd.m_edgeCount; ++e)
        points.push_back(edges[e].m_pos);
    if (!m_shape.m_loop)
        points.push_back(edges[m_rd.m_edgeCount - 1].m_pos + edges[m_rd.m_edgeCount - 1].m_sight);
    points.push_back(points.front());
}

void FriseBuilder::buildCollision_InFluid(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                          std::vector<collisionRun>& collisionRuns)
{
    // The edge-run lists are simplified before the surface lines join them:
    // a surface line keeps one point per subdivision for the simulation.
    if (buildCollisionRunList(edges, runs, collisionRuns))
    {
        buildCollision_EdgeRunList(edges, runs, collisionRuns);
        finalizeCollisionList();
    }
    if (!m_settings.m_collisionBuild)
        return;
    const u32 sides = m_settings.m_buildMethod == FriseConfig::BuildMethod_String
                          ? std::clamp(m_settings.m_fluidStringSides, 1u, 2u)
                          : 1u;
    for (u32 side = 0; side < sides; ++side)
        buildCollision_EdgeFluidList(side);
}

void FriseBuilder::buildCollision_InString(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                           std::vector<collisionRun>& collisionRuns)
{
    buildCollision_InFluid(edges, runs, collisionRuns);
}

void FriseBuilder::buildCollision_EdgeFluidList(u32 side)
{
    const u32 count = u32(m_fluidEdges.size());
    std::vector<Vec2d> points;
    for (u32 k = 0; k < count; ++k)
    {
        FriseFluidEdge& fluid = m_fluidEdges[side == 0 ? k : count - 1 - k];
        FriseFluidLine& line = fluid.m_collisionLines[side];
        if (line.m_index == -1)
            continue;
        line.m_index = i32(m_collision.size());
        points.clear();
        fillFluidPolyline(fluid, points, 4, side);
        FriseCollisionPointList list;
        for (const Vec2d& pos : points)
            list.m_points.push_back(FriseCollisionPoint{pos, m_settings.m_gameMaterial});
        m_collision.push_back(list);
    }
}

// ---------------------------------------------------------------- the frieze's water data

void Frise::initDataFluid(const FriseConfig& config)
{
    clearMeshFluidData();
    m_meshFluidData = new MeshFluidData();
    DataFluid& fluid = m_meshFluidData->m_fluid;
    fluid.setFrieze(this);
    fluid.m_hasCollision = config.m_collision.m_build;
    fluid.m_layers = config.m_fluid.m_layers;
    fluid.m_weightFactor = config.m_fluid.m_weightFactor;
    const FluidConfig& water = config.m_fluid;
    if (water.m_perpNegEnabled != 0)
    {
        m_zMin = std::min(m_zMin, water.m_perpNegZ - water.m_perpNegExtent);
        m_zMax = std::max(m_zMax, water.m_perpNegZ - water.m_perpNegExtent);
    }
    if (water.m_perpPosEnabled != 0)
    {
        m_zMin = std::min(m_zMin, water.m_perpPosZ + water.m_perpPosExtent);
        m_zMax = std::max(m_zMax, water.m_perpPosZ + water.m_perpPosExtent);
    }
}

void Frise::buildFluidData(const FriseConfig& config, const FriseBuilder& builder)
{
    if (!builder.m_hasFluidData)
        return;
    initDataFluid(config);
    DataFluid& fluid = m_meshFluidData->m_fluid;
    const FluidConfig& water = config.m_fluid;
    const FriseTextureConfig* texture = config.getTextureConfig(builder.getFirstNoFillTextureIndex());
    for (const FriseFluidEdge& built : builder.m_fluidEdges)
    {
        EdgeFluid edge;
        for (u32 k = 0; k < EdgeFluid::CornerCount; ++k)
        {
            edge.m_corners[k] = built.m_pos[k];
            edge.m_uvs[k] = built.m_uv[k];
        }
        for (u32 k = 0; k < EdgeFluid::ColorCount; ++k)
            edge.m_colors[k] = built.m_colors[k];
        edge.m_uvScroll = texture != nullptr ? texture->m_scrollUV : Vec2d(0.0f, 0.0f);
        edge.m_baseZ = getDepth();
        edge.m_pointCount = built.m_subdivisionCount;
        edge.m_pointCountPow2 = built.m_pointCapacity;
        edge.m_length = built.m_length;
        edge.updateFace();
        edge.m_levelOffset = water.m_levelOffset;
        edge.m_levelUvOffset = water.m_levelUvOffset;
        auto copyLine = [](EdgeProcessData& to, const FriseFluidLine& from)
        {
            to.m_index = from.m_index;
            to.m_firstPoint = i32(from.m_firstPoint);
            to.m_lastPoint = i32(from.m_lastPoint);
            to.m_start = from.m_start;
            to.m_end = from.m_end;
            to.m_step = from.m_step;
            to.m_segmentCount = i32(from.m_pointCount);
            to.m_normal = from.m_normal;
        };
        copyLine(edge.m_visualLine, built.m_visualLine);
        for (u32 side = 0; side < EdgeFluid::CollisionLineCount; ++side)
            copyLine(edge.m_collisionLines[side], built.m_collisionLines[side]);
        fluid.m_edgeFluids.push_back(edge);
    }
    setFluidMaterials(texture);
    const bool sides = water.m_perpNegEnabled != 0 || water.m_perpPosEnabled != 0;
    fluid.computeEdgeFluidLevels(water.m_levelsAfter, water.m_levelsBefore, sides);
    const f32 total = (water.m_perpNegEnabled != 0 ? water.m_perpNegExtent : 0.0f) +
                      (water.m_perpPosEnabled != 0 ? water.m_perpPosExtent : 0.0f);
    if (water.m_perpNegEnabled != 0)
        fluid.addEdgeFluidLevelPerpendicular(-1, water.m_perpNegExtent, total, water.m_perpNegHeight, water.m_perpNegZ,
                                             water.m_perpNegDepth);
    if (water.m_perpPosEnabled != 0)
        fluid.addEdgeFluidLevelPerpendicular(1, water.m_perpPosExtent, total, water.m_perpPosHeight, water.m_perpPosZ,
                                             water.m_perpPosDepth);
    // Each edge's box reaches as far as its surface can rise or fall; the
    // frieze's holds the corners.
    m_meshFluidData->m_localAabb = AABB(Vec2d(0.0f, 0.0f));
    fluid.computeAABB(m_meshFluidData->m_localAabb);
    updateFluidData(getCurrentTransform());
    if (!builder.m_fluidVisualPoints.empty())
    {
        m_visualPoints.m_points.clear();
        for (const Vec2d& point : builder.m_fluidVisualPoints)
            m_visualPoints.addPoint(point);
        m_visualPoints.forceLoop(true);
        m_visualPoints.executeRecomputeData();
    }
}
} // namespace ZOR
