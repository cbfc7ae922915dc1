#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/math/FillNgon.h"
#include "engine/display/frieze/FriseBuilder.h"

// The filling: the area enclosed by the band, traced at each run's fill
// offset, cleaned, triangulated, with texture coordinates fixed in world
// space so that neighbouring friezes with the same fill tile seamlessly. The
// gradient variant is a band fading from the lower border to transparent.

namespace ZOR
{
f32 FriseBuilder::getFillOffset(const edgeRun& run) const
{
    if (m_rd.hasFlag(RecomputeData::FlagGradientFill))
        return 0.0f;
    f32 offset = m_settings.m_fillBorderOffset;
    if (run.m_idTex >= 0 && u32(run.m_idTex) < m_settings.m_textures.size())
        offset = m_settings.m_textures[u32(run.m_idTex)].m_fillOffset;
    return std::clamp(offset, 0.0f, 1.0f);
}

Vec2d FriseBuilder::getFillUv(const Vec2d& point) const
{
    const f32 s = std::sin(m_settings.m_fillUvAngle);
    const f32 c = std::cos(m_settings.m_fillUvAngle);
    const Vec2d q = point + m_settings.m_fillOffset;
    const f32 invX = m_settings.m_fillSize.x != 0.0f ? 1.0f / m_settings.m_fillSize.x : 0.0f;
    const f32 invY = m_settings.m_fillSize.y != 0.0f ? 1.0f / m_settings.m_fillSize.y : 0.0f;
    return Vec2d((c * q.x - s * q.y + m_settings.m_fillUvOffset.x) * invX,
                 (-s * q.x - c * q.y - m_settings.m_fillUvOffset.y) * invY);
}

void FriseBuilder::buildFilling(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const i32 fill = m_settings.m_fillTextureIndex;
    if (fill < 0 || u32(fill) >= m_settings.m_textures.size() || runs.empty() || m_rd.m_edgeCount == 0 ||
        u32(fill) >= m_mesh.m_staticIndexLists.size())
        return;
    std::vector<Vec2d> points;
    buildFilling_Points(points, edges, runs);
    buildFilling_VB(points, m_mesh.m_staticIndexLists[u32(fill)]);
}

void FriseBuilder::buildFilling_Points(std::vector<Vec2d>& points, const std::vector<edgeFrieze>& edges,
                                       const std::vector<edgeRun>& runs) const
{
    const u32 n = m_rd.m_edgeCount;
    if (n == 0 || runs.empty())
        return;
    const bool smooth = m_settings.m_isSmoothFill;
    // A capacity hint only: the smoothness's whole part (as validation
    // leaves it, at most 10) plus 2 points per edge.
    const f32 smoothness = m_settings.m_smoothFill;
    const u32 wholeSmoothness = smoothness >= 1.0f ? u32(std::min(smoothness, 10.0f)) : 0u;
    points.reserve(smooth ? size_t(n) * (wholeSmoothness + 2) : 3 * size_t(n) + 3);
    const edgeRun* prevRun = nullptr;
    f32 prevOffset = -1.0f;
    if (m_shape.m_loop)
    {
        prevRun = &runs.back();
        prevOffset = getFillOffset(*prevRun);
    }
    else
    {
        const std::vector<FriseBuildPoint>& shape = m_shape.m_points;
        const edgeRun& lastRun = runs.back();
        const edgeFrieze& last = edges[(lastRun.m_idEdgeStart + lastRun.m_edgeCount + n - 1) % n];
        if (isEdgeWithHoleVisual(last) && last.m_idPoint + 1 < shape.size())
            points.push_back(shape[last.m_idPoint + 1].m_pos);
        else
            points.push_back(getPosStopOnNormalEdge(last, getFillOffset(lastRun)));
        const edgeRun& firstRun = runs.front();
        const edgeFrieze& first = edges[firstRun.m_idEdgeStart % n];
        if (isEdgeWithHoleVisual(first) && first.m_idPoint < shape.size())
            points.push_back(shape[first.m_idPoint].m_pos);
        else
            points.push_back(getPosStartOnNormalEdge(first, getFillOffset(firstRun)));
    }
    for (const edgeRun& run : runs)
    {
        const f32 offset = getFillOffset(run);
        if (smooth)
        {
            buildOutline_StartEdgeRunCornerRounder(points, edges, prevRun, run, prevOffset, offset,
                                                   m_settings.m_smoothFill, false);
            buildOutline_EdgeRunWithCornerRounder(points, edges, run, offset, m_settings.m_smoothFill, 0, 0, false);
        }
        else
        {
            buildOutline_StartEdgeRunCornerSquare(points, edges, prevRun, run, offset, prevOffset, false);
            buildOutline_EdgeRunWithCornerSquare(points, edges, run, offset, 0, 0, false);
        }
        prevRun = &run;
        prevOffset = offset;
    }
}

void FriseBuilder::setFillingSafe(const std::vector<Vec2d>& points, std::vector<Vec2d>& safe) const
{
    Vec2d last(FLT_MAX, FLT_MAX);
    Vec2d beforeLast(-FLT_MAX, -FLT_MAX);
    safe.clear();
    safe.reserve(points.size());
    for (const Vec2d& point : points)
    {
        const Vec2d delta = point - last;
        if (delta.sqrnorm() < 1e-4f)
            continue;
        if (m_settings.m_fillBorderOffset != 0.0f && safe.size() >= 2 &&
            isParallelEdges(point, last, beforeLast, 0.01f))
        {
            safe.back() = point;
            last = point;
            continue;
        }
        safe.push_back(point);
        beforeLast = last;
        last = point;
    }
}

void FriseBuilder::buildFilling_VB(std::vector<Vec2d>& points, FriseIndexList& fillIndices)
{
    std::vector<Vec2d> safe;
    setFillingSafe(points, safe);
    const u32 n = u32(safe.size());
    if (n < 3)
        return;
    std::vector<u16> triangles(size_t(n) * 4u);
    const u32 triangleCount = FillNgon(safe.data(), n, triangles.data());
    if (triangleCount == 0 || !hasVertexRoom(n))
        return;
    const u32 base = u32(m_mesh.m_staticVertices.size());
    const ColorInteger color = m_settings.m_textures[u32(m_settings.m_fillTextureIndex)].m_color;
    Vec2d uvMin(FLT_MAX, FLT_MAX);
    Vec2d uvMax(-FLT_MAX, -FLT_MAX);
    for (const Vec2d& point : safe)
    {
        const Vec2d uv = getFillUv(point);
        uvMin = Vec2d(std::min(uvMin.x, uv.x), std::min(uvMin.y, uv.y));
        uvMax = Vec2d(std::max(uvMax.x, uv.x), std::max(uvMax.y, uv.y));
        addStaticVertex(point, m_settings.m_fillZ, color, uv);
    }
    const Vec2d shift(std::floor((uvMin.x + uvMax.x) * 0.5f), std::floor((uvMin.y + uvMax.y) * 0.5f));
    for (u32 k = base; k < base + n; ++k)
        m_mesh.m_staticVertices[k].m_uv -= shift;
    for (u32 k = 0; k < triangleCount * 3; ++k)
        fillIndices.m_indices.push_back(u16(base + triangles[k]));
}

void FriseBuilder::buildVB_FillGradient(std::vector<edgeFrieze>& edges)
{
    const i32 fill = m_settings.m_fillTextureIndex;
    const u32 n = m_rd.m_edgeCount;
    if (fill < 0 || u32(fill) >= m_settings.m_textures.size() || u32(fill) >= m_mesh.m_staticIndexLists.size() ||
        n == 0)
        return;
    m_rd.setFlag(RecomputeData::FlagGradientFill, true);
    const ColorInteger c0 = m_settings.m_textures[u32(fill)].m_color;
    const ColorInteger c1((c0.getAsU32() & 0x00FFFFFFu));
    FriseIndexList& list = m_mesh.m_staticIndexLists[u32(fill)];
    const ColorInteger colors[4] = {c0, c1, c0, c1};
    auto quad = [&](const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& d)
    {
        const Vec2d pos[4] = {a, b, c, d};
        const Vec2d uv[4] = {getFillUv(a), getFillUv(b), getFillUv(c), getFillUv(d)};
        buildVB_Static_Quad(list, pos, uv, colors, false);
    };
    for (u32 i = 0; i + 1 < n; ++i)
        quad(edges[i].m_interDown, edges[i].m_interUp, edges[i + 1].m_interDown, edges[i + 1].m_interUp);
    const edgeFrieze& last = edges[n - 1];
    if (m_shape.m_loop)
        quad(last.m_interDown, last.m_interUp, edges[0].m_interDown, edges[0].m_interUp);
    else
        quad(last.m_interDown, last.m_interUp, last.m_points[2], last.m_points[3]);
    for (u32 i = 0; i < n; ++i)
    {
        edgeFrieze& edge = edges[i];
        edge.m_points[0] = edge.m_interDown;
        edge.m_points[1] = edge.m_interUp;
        if (i > 0 || m_shape.m_loop)
        {
            edgeFrieze& prev = edges[(i + n - 1) % n];
            prev.m_points[2] = edge.m_interDown;
            prev.m_points[3] = edge.m_interUp;
        }
    }
}
} // namespace ZOR
