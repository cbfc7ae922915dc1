#include <algorithm>
#include <cmath>

#include "core/math/MathTools.h"
#include "engine/display/frieze/FriseBuilder.h"

// The strip of one edge run: a column of two vertices (lower and upper
// border) at each edge end, two triangles per quad, and a fan on the outer
// side of each corner (square, rounded, or blended when the heights differ).

namespace ZOR
{
struct FriseBuilder::CornerBlock
{
    const std::vector<edgeFrieze>* edges = nullptr;
    const edgeRun* run = nullptr;
    FriseIndexList* list = nullptr;
    ColorInteger colorUp;
    ColorInteger colorDown;
    f32 uvFactor = 1.0f;
    u16* indexDown = nullptr;
    u16* indexUp = nullptr;
    Vec2d* uvUp = nullptr;
    Vec2d* uvDown = nullptr;
    f32 pendingUp = 0.0f;
    f32 pendingDown = 0.0f;
    u32 edgeIndexInRun = 0;
};

namespace
{
Vec2d rotateAbout(const Vec2d& point, const Vec2d& centre, f32 angle)
{
    return centre + (point - centre).Rotate(angle);
}
} // namespace

void FriseBuilder::addColumn(const edgeFrieze& edge, const Vec2d& posDown, const Vec2d& posUp, ColorInteger up,
                             ColorInteger down, const Vec2d& uvUp, const Vec2d& uvDown, u16& indexDown, u16& indexUp)
{
    if (!hasVertexRoom(2))
        return;
    m_edgeRunStarted = true;
    indexDown = u16(m_mesh.m_staticVertices.size());
    indexUp = u16(indexDown + 1);
    addStaticVertex(posDown, m_rd.m_zDown, down, uvDown);
    addStaticVertex(posUp, m_rd.m_zUp, up, uvUp);
    tagLastVertex(AnimTag::Sway, animAngleOnEdge(edge));
}

void FriseBuilder::addVtxOnStartPosEdge(const edgeFrieze& edge, const edgeFrieze* prev, ColorInteger up,
                                        ColorInteger down, const Vec2d& uvUp, const Vec2d& uvDown, u16& indexDown,
                                        u16& indexUp)
{
    Vec2d posDown = edge.m_points[0];
    Vec2d posUp = edge.m_points[1];
    // The static strips start exactly at a visual hole before the edge; the
    // animated ones start on the edge's own border points.
    if (prev != nullptr && !m_animRun && isEdgeWithHoleVisual(*prev))
        setPosStartOnEdgeWithHoleVisual(edge, posDown, posUp);
    addColumn(edge, posDown, posUp, up, down, uvUp, uvDown, indexDown, indexUp);
}

void FriseBuilder::addVtxOnStopPosEdge(const edgeFrieze& edge, ColorInteger up, ColorInteger down, const Vec2d& uvUp,
                                       const Vec2d& uvDown, u16& indexDown, u16& indexUp)
{
    addColumn(edge, edge.m_points[2], edge.m_points[3], up, down, uvUp, uvDown, indexDown, indexUp);
}

void FriseBuilder::besideHole(const edgeFrieze& edge, bool atStop, Vec2d& down, Vec2d& up) const
{
    // The edge's border pushed along the edge by the share of the band below
    // the line: back from its start, or on past its end.
    const Vec2d shift = edge.m_direction * (m_settings.m_visualOffset * m_rd.m_height);
    const Vec2d& borderDown = edge.m_points[atStop ? 2 : 0];
    const Vec2d& borderUp = edge.m_points[atStop ? 3 : 1];
    down = atStop ? borderDown + shift : borderDown - shift;
    up = down + (borderUp - borderDown);
}

void FriseBuilder::buildVB_Static_EdgeRun(const std::vector<edgeFrieze>& edges, const edgeRun& run,
                                          FriseIndexList& list, ColorInteger colorUp, ColorInteger colorDown,
                                          ColorInteger colorUpExtremity, f32 uvFactor, ColorInteger colorDownExtremity,
                                          u16& indexDown, u16& indexUp, Vec2d& uvUp, Vec2d& uvDown)
{
    // An animated run was offered to the mesh path by its own walk.
    if (!m_animRun && buildVB_Static_EdgeRunMesh(edges, run, uvUp, uvDown, uvFactor))
        return;
    const u32 n = m_rd.m_edgeCount;
    if (run.m_edgeCount == 0 || n == 0 || m_mesh.m_vertexLimitReached)
        return;
    const bool loop = m_shape.m_loop;
    m_edgeRunStarted = false;
    CornerBlock block;
    block.edges = &edges;
    block.run = &run;
    block.list = &list;
    block.colorUp = colorUp;
    block.colorDown = colorDown;
    block.uvFactor = uvFactor;
    block.indexDown = &indexDown;
    block.indexUp = &indexUp;
    block.uvUp = &uvUp;
    block.uvDown = &uvDown;

    const u32 start = run.m_idEdgeStart % n;
    const edgeFrieze& first = edges[start];
    const edgeFrieze* beforeFirst = (start != 0 || loop) ? &edges[getIdEdgeLast(start)] : nullptr;
    if (!isEdgeWithHoleVisual(first) && !first.isSnap() && beforeFirst != nullptr && isEdgeWithHoleVisual(*beforeFirst))
    {
        if (m_animRun)
        {
            Vec2d posDown;
            Vec2d posUp;
            besideHole(first, false, posDown, posUp);
            addColumn(first, posDown, posUp, colorUp, colorDown, uvUp, uvDown, indexDown, indexUp);
        }
        else
            addVtxOnStartPosEdge(first, beforeFirst, colorUp, colorDown, uvUp, uvDown, indexDown, indexUp);
    }
    else
        addVtxOnStartPosEdge(first, nullptr, colorUpExtremity, colorDownExtremity, uvUp, uvDown, indexDown, indexUp);

    // Corners are drawn between the run's own edges only: a run that goes
    // once round a looping frieze starts on its first edge's border and
    // closes on its last edge's, so the corner where the loop closes gets no
    // fan (the filling and the collision still go round it).
    buildVB_Static_EdgeRunCorner(block);

    const u32 idLast = (start + run.m_edgeCount - 1) % n;
    const edgeFrieze& last = edges[idLast];
    if (last.isSnap() || isEdgeWithHoleVisual(last) || m_mesh.m_vertexLimitReached)
        return;
    if (!m_edgeRunStarted)
    {
        const edgeFrieze* prev = (idLast != 0 || loop) ? &edges[getIdEdgeLast(idLast)] : nullptr;
        addVtxOnStartPosEdge(last, prev, colorUp, colorDown, uvUp, uvDown, indexDown, indexUp);
    }
    Vec2d posDown = last.m_points[2];
    Vec2d posUp = last.m_points[3];
    if ((idLast != n - 1 || loop) && isEdgeWithHoleVisual(edges[getIdEdgeNext(idLast)]))
    {
        if (m_animRun)
            besideHole(last, true, posDown, posUp);
        else
            setPosStopOnEdgeWithHoleVisual(last, posDown, posUp, edges[getIdEdgeNext(idLast)].m_idPoint);
    }
    const f32 advance = last.m_normUv * run.m_coeffUv * uvFactor;
    uvUp.x += advance + block.pendingUp;
    uvDown.x += advance + block.pendingDown;
    if (!hasVertexRoom(2))
        return;
    addStaticVertex(posDown, m_rd.m_zDown, colorDownExtremity, uvDown);
    addStaticVertex(posUp, m_rd.m_zUp, colorUpExtremity, uvUp);
    tagLastVertex(AnimTag::Sway, animAngleOnEdge(last));
    addIndex_Static_Quad(list, indexDown, indexUp, (block.pendingUp - block.pendingDown) < 0.0f);
}

void FriseBuilder::buildVB_Static_EdgeRunCorner(CornerBlock& block)
{
    const std::vector<edgeFrieze>& edges = *block.edges;
    const edgeRun& run = *block.run;
    const u32 n = m_rd.m_edgeCount;
    const u32 start = run.m_idEdgeStart % n;
    const edgeFrieze* cur = &edges[start];
    for (u32 i = 1; i < run.m_edgeCount && !m_mesh.m_vertexLimitReached; ++i)
    {
        const edgeFrieze& next = edges[(start + i) % n];
        block.edgeIndexInRun = i;
        const f32 advance = cur->m_normUv * run.m_coeffUv * block.uvFactor;
        if (isEdgeWithHoleVisual(*cur))
        {
            m_edgeRunStarted = false;
            // The hole's advance takes the pending corner halves, as a quad
            // does; kept, they would come off the next edge a second time.
            block.uvUp->x += advance + block.pendingUp;
            block.uvDown->x += advance + block.pendingDown;
            block.pendingUp = 0.0f;
            block.pendingDown = 0.0f;
        }
        else if (!cur->isSnap())
        {
            if (!m_edgeRunStarted)
                addVtxOnStartPosEdge(*cur, nullptr, block.colorUp, block.colorDown, *block.uvUp, *block.uvDown,
                                     *block.indexDown, *block.indexUp);
            block.uvUp->x += advance + block.pendingUp;
            block.uvDown->x += advance + block.pendingDown;
            Vec2d posDown = cur->m_points[2];
            Vec2d posUp = cur->m_points[3];
            if (!m_animRun && isEdgeWithHoleVisual(next))
                setPosStopOnEdgeWithHoleVisual(*cur, posDown, posUp, next.m_idPoint);
            if (!hasVertexRoom(2))
                return;
            addStaticVertex(posDown, m_rd.m_zDown, block.colorDown, *block.uvDown);
            addStaticVertex(posUp, m_rd.m_zUp, block.colorUp, *block.uvUp);
            tagLastVertex(AnimTag::Sway, animAngleOnCorner(next));
            addIndex_Static_Quad(*block.list, *block.indexDown, *block.indexUp, next.m_cornerAngle < 0.0f);
            block.pendingUp = 0.0f;
            block.pendingDown = 0.0f;
        }
        // The strip breaks before a visual hole; after one it starts again
        // from the hole edge's end, with the corner to the next edge.
        if (isEdgeWithHoleVisual(next))
            m_edgeRunStarted = false;
        else
        {
            if (!m_edgeRunStarted)
                addVtxOnStopPosEdge(*cur, block.colorUp, block.colorDown, *block.uvUp, *block.uvDown, *block.indexDown,
                                    *block.indexUp);
            buildVB_Static_Corner(block, *cur, next);
        }
        cur = &next;
    }
    if (isEdgeWithHoleVisual(*cur))
    {
        const f32 advance = cur->m_normUv * run.m_coeffUv * block.uvFactor;
        block.uvUp->x += advance + block.pendingUp;
        block.uvDown->x += advance + block.pendingDown;
        block.pendingUp = 0.0f;
        block.pendingDown = 0.0f;
    }
}

void FriseBuilder::buildVB_Static_Corner(CornerBlock& block, const edgeFrieze& edgeCur, const edgeFrieze& edgeNext)
{
    if (edgeNext.m_cornerAngle == 0.0f || m_mesh.m_vertexLimitReached)
        return;
    const bool positive = edgeNext.m_cornerAngle > 0.0f;
    const u16 idxPivot = positive ? *block.indexDown : *block.indexUp;
    u16& outerIndex = positive ? *block.indexUp : *block.indexDown;
    const f32 z = positive ? m_rd.m_zUp : m_rd.m_zDown;
    const Vec2d pointStart = positive ? edgeCur.m_points[3] : edgeCur.m_points[2];
    const Vec2d pivot = positive ? edgeNext.m_interDown : edgeNext.m_interUp;
    const Vec2d pointEnd = positive ? edgeNext.m_points[1] : edgeNext.m_points[0];
    const Vec2d pointSquare = positive ? edgeNext.m_interUp : edgeNext.m_interDown;
    Vec2d& cursor = positive ? *block.uvUp : *block.uvDown;
    f32& pending = positive ? block.pendingUp : block.pendingDown;
    std::vector<VertexPCT>& vertices = m_mesh.m_staticVertices;
    if (outerIndex >= vertices.size())
        return;
    const ColorInteger color = vertices[outerIndex].m_color;
    const f32 l = block.run->m_coeffUv * block.uvFactor;
    const u32 lastInRun = block.run->m_edgeCount - 1;
    const bool nextIsSnappedLast = edgeNext.isSnap() && block.edgeIndexInRun == lastInRun;

    // Moves the UVs around the corner: the vertex before the corner is pulled
    // back by the first half, the next edge loses the second.
    auto updateEdgeCornerUvs = [&](f32 h1, f32 h2)
    {
        if (edgeCur.isSnap())
        {
            pending -= h1 + h2;
            return;
        }
        if (nextIsSnappedLast)
            h1 += h2;
        cursor.x -= h1;
        vertices[outerIndex].m_uv.x = cursor.x;
        pending -= h2;
    };

    u32 reserve = 2;
    u32 steps = 1;
    if (m_settings.m_isSmoothVisual)
    {
        const f32 scale = edgeCur.m_heightStop == edgeNext.m_heightStart
                              ? edgeNext.m_scaleCur
                              : std::max(edgeNext.m_scaleCur,
                                         std::fabs(edgeNext.m_heightStart - edgeCur.m_heightStop) * m_rd.m_heightInv);
        steps = getCornerStepNb(std::fabs(edgeNext.m_cornerAngle), m_settings.m_smoothVisual, scale);
        reserve = std::max(steps, 1u);
    }
    if (!hasVertexRoom(reserve))
        return;
    std::vector<u16>& indices = block.list->m_indices;
    indices.push_back(idxPivot);
    indices.push_back(outerIndex);
    const u16 base = u16(vertices.size());
    vertices.resize(vertices.size() + reserve);
    if (m_animRun)
    {
        // Fan vertices move as the outer vertex before the corner.
        AnimTag copy;
        copy.m_kind = AnimTag::CopyOf;
        copy.m_source = outerIndex;
        m_animTags.insert(m_animTags.end(), reserve, copy);
    }
    auto setVertex = [&](u16 index, const Vec2d& pos, const Vec2d& uv)
    {
        VertexPCT& vertex = vertices[index];
        vertex.m_pos = Vec3d(pos.x, pos.y, z);
        vertex.m_color = color;
        vertex.m_uv = uv;
    };
    auto pushFan = [&](u16 index)
    {
        indices.push_back(index);
        indices.push_back(idxPivot);
        indices.push_back(index);
    };

    if (!m_settings.m_isSmoothVisual)
    {
        const f32 startHalf = (pointStart - pointSquare).norm() * l;
        const f32 endHalf =
            edgeCur.m_heightStop == edgeNext.m_heightStart ? startHalf : (pointEnd - pointSquare).norm() * l;
        updateEdgeCornerUvs(startHalf, endHalf);
        cursor.x += startHalf;
        setVertex(base, pointSquare, cursor);
        pushFan(base);
        outerIndex = u16(base + 1);
        cursor.x += endHalf;
    }
    else if (edgeCur.m_heightStop == edgeNext.m_heightStart)
    {
        const f32 stepAngle = std::fabs(edgeNext.m_cornerAngle) / f32(steps);
        const f32 uvStep = 2.0f * edgeNext.m_heightStart * std::sin(stepAngle * 0.5f) * l;
        const f32 half = uvStep * f32(steps) * 0.5f;
        updateEdgeCornerUvs(half, half);
        const f32 turn = edgeNext.m_cornerAngle > 0.0f ? stepAngle : -stepAngle;
        Vec2d point = pointStart;
        for (u32 k = 1; k <= steps; ++k)
        {
            point = rotateAbout(point, pivot, -turn);
            cursor.x += uvStep;
            if (k < steps)
            {
                setVertex(u16(base + k - 1), point, cursor);
                pushFan(u16(base + k - 1));
            }
        }
        outerIndex = u16(base + steps - 1);
    }
    else
    {
        Vec2d a = pointStart;
        Vec2d b = pointEnd;
        buildOutline_initPosCornerRounderBlending(edgeCur, edgeNext, a, b, 1.0f, 1.0f);
        f32 travelled = 0.0f;
        Vec2d previous = pointStart;
        const f32 cursorStart = cursor.x;
        for (u32 j = 1; j <= steps; ++j)
        {
            const f32 t = f32(j) / f32(steps);
            const f32 u = 1.0f - t;
            const Vec2d point = j == steps ? pointEnd
                                           : pointStart * (u * u * u) + a * (3.0f * u * u * t) +
                                                 b * (3.0f * u * t * t) + pointEnd * (t * t * t);
            travelled += (point - previous).norm();
            previous = point;
            if (j < steps)
                setVertex(u16(base + j - 1), point, Vec2d(cursorStart + l * travelled, cursor.y));
        }
        // The curve's length in UV units, at l per unit as the fan
        // vertices' UVs above, so the closing vertex continues them.
        const f32 total = travelled * l;
        updateEdgeCornerUvs(total * 0.5f, total * 0.5f);
        f32 shift = total * 0.5f;
        if (nextIsSnappedLast)
            shift *= 2.0f;
        if (!(edgeCur.isSnap() && steps > 1))
            for (u32 j = 1; j < steps; ++j)
                vertices[base + j - 1].m_uv.x -= shift;
        for (u32 j = 1; j < steps; ++j)
            pushFan(u16(base + j - 1));
        cursor.x += total;
        outerIndex = u16(base + steps - 1);
    }
    setVertex(outerIndex, pointEnd, cursor);
    indices.push_back(outerIndex);
}
void FriseBuilder::buildVB_Anim_EdgeRun(const std::vector<edgeFrieze>& edges, const edgeRun& run, FriseIndexList& list,
                                        ColorInteger colorUp, ColorInteger colorDown, ColorInteger colorUpExtremity,
                                        f32 uvFactor, ColorInteger colorDownExtremity, u16& indexDown, u16& indexUp,
                                        Vec2d& uvUp, Vec2d& uvDown)
{
    if (buildVB_Static_EdgeRunMesh(edges, run, uvUp, uvDown, uvFactor, true))
        return;
    // The strip is laid out as a static one in an emptied static vertex
    // list, then moved behind the animated vertices with its motion; the
    // static vertices are put back afterwards.
    std::vector<VertexPCT> keptStatic;
    keptStatic.swap(m_mesh.m_staticVertices);
    std::vector<VertexPCT>& strip = m_mesh.m_staticVertices;
    FriseIndexList stripIndices;
    m_animTags.clear();
    m_animRun = true;
    u16 down = 0;
    u16 up = 0;
    buildVB_Static_EdgeRun(edges, run, stripIndices, colorUp, colorDown, colorUpExtremity, uvFactor, colorDownExtremity,
                           down, up, uvUp, uvDown);
    m_animRun = false;
    const u32 count = u32(strip.size());
    const u32 base = u32(m_mesh.m_animVertices.size());
    if (count == m_animTags.size() && base + count <= FriseMeshBuildData::MaxVertices)
    {
        for (u32 k = 0; k < count; ++k)
        {
            const VertexPCT& source = strip[k];
            VertexPNC3T vertex;
            vertex.m_pos = source.m_pos;
            vertex.m_color = source.m_color;
            vertex.m_uv = source.m_uv;
            const AnimTag& tag = m_animTags[k];
            if (tag.m_kind == AnimTag::Sway)
                setVtxAnim(vertex, tag.m_angle);
            else if (tag.m_kind == AnimTag::CopyOf && tag.m_source < k)
            {
                const VertexPNC3T& copied = m_mesh.m_animVertices[base + tag.m_source];
                vertex.m_uv2 = copied.m_uv2;
                vertex.m_uv3 = copied.m_uv3;
                vertex.m_uv4 = copied.m_uv4;
            }
            m_mesh.m_animVertices.push_back(vertex);
        }
        for (u16 index : stripIndices.m_indices)
            list.m_indices.push_back(u16(index + base));
        indexDown = u16(down + base);
        indexUp = u16(up + base);
    }
    m_mesh.m_staticVertices.swap(keptStatic);
}
} // namespace ZOR
