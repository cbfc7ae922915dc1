// The dig region: the textured band along every contour edge, cut at tile
// boundaries into start, middle and end pieces, and in extremity mode the
// one horizontal band per islet with a cap at each end.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace DigBorderDetail
{
// Names of the nine vertices of a subdivided quad in m_subdivided.
enum Subdivided : u32
{
    A = 0,
    B,
    C,
    D,
    AB,
    CD,
    AD,
    BC,
    M,
};

f32 dot(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.x + a.y * b.y;
}

Vec2d middle(const Vec2d& a, const Vec2d& b)
{
    return Vec2d((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

// The main row of the texture (v 0.5 on the inner line, 0 on the outer).
void mainRow(QD2_DigBorderBuild& quad, const QD2_DigBorder& border, f32 u0, f32 u1)
{
    quad.uStart = u0;
    quad.uEnd = u1;
    quad.vInner = border.mainV0;
    quad.vOuter = border.mainV1;
}

// The second row: short tiles (v 1 on the inner line, 0.5 on the outer).
void cornerRow(QD2_DigBorderBuild& quad, const QD2_DigBorder& border, f32 u0)
{
    quad.uStart = u0;
    quad.uEnd = u0 + border.cornerTileU;
    quad.vInner = border.cornerV0;
    quad.vOuter = border.cornerV1;
}

// A horizontal piece of an extremity band from x0 to x1.
void horizontal(QD2_DigBorderBuild& quad, f32 x0, f32 x1, f32 innerY, f32 outerY)
{
    quad.innerStart = Vec2d(x0, innerY);
    quad.outerStart = Vec2d(x0, outerY);
    quad.innerEnd = Vec2d(x1, innerY);
    quad.outerEnd = Vec2d(x1, outerY);
    quad.alphaStart = 1.0f;
    quad.alphaEnd = 1.0f;
}
} // namespace DigBorderDetail

// ---- vertices and quads

void QD2_DigRegionComponent::addBorderVertex(const Vec2d& pos, f32 u, f32 v, f32 alpha)
{
    const f32 scaled = alpha * 256.0f;
    const u32 a = scaled > 0.0f ? (scaled < 255.0f ? static_cast<u32>(scaled) : 255u) : 0u;
    VertexPCT vertex;
    vertex.setData(Vec3d(pos.x, pos.y, 0.0f), Vec2d(u, v), 0x00FFFFFFu | (a << 24));
    m_vertices.push_back(vertex);
}

bool QD2_DigRegionComponent::keepWithinIndexRange(u32 vertexMark, u32 indexMark)
{
    if (m_vertices.size() <= k_maxMeshVertices)
        return true;
    m_vertices.resize(vertexMark);
    m_borderIndices.resize(indexMark);
    return false;
}

void QD2_DigRegionComponent::buildBorderSimpleQuad(const BorderBuild& q)
{
    const u32 first = m_vertices.size();
    addBorderVertex(q.innerStart, q.uStart, q.vInner, q.alphaStart);
    addBorderVertex(q.outerStart, q.uStart, q.vOuter, q.alphaStart);
    addBorderVertex(q.outerEnd, q.uEnd, q.vOuter, q.alphaEnd);
    addBorderVertex(q.innerEnd, q.uEnd, q.vInner, q.alphaEnd);
    for (const u32 corner : {0u, 1u, 3u, 1u, 2u, 3u})
        m_borderIndices.push_back(static_cast<u16>(first + corner));
}

void QD2_DigRegionComponent::buildBorderSubdividedVertexBuffer(const BorderBuild& q)
{
    using namespace DigBorderDetail;
    const f32 uMid = (q.uStart + q.uEnd) * 0.5f;
    const f32 vMid = (q.vInner + q.vOuter) * 0.5f;
    const f32 alphaMid = (q.alphaStart + q.alphaEnd) * 0.5f;
    const u32 first = m_vertices.size();
    for (u32 i = 0; i < 9; ++i)
        m_subdivided[i] = first + i;
    addBorderVertex(q.innerStart, q.uStart, q.vInner, q.alphaStart);
    addBorderVertex(q.outerStart, q.uStart, q.vOuter, q.alphaStart);
    addBorderVertex(q.outerEnd, q.uEnd, q.vOuter, q.alphaEnd);
    addBorderVertex(q.innerEnd, q.uEnd, q.vInner, q.alphaEnd);
    addBorderVertex(middle(q.innerStart, q.outerStart), q.uStart, vMid, q.alphaStart);
    addBorderVertex(middle(q.outerEnd, q.innerEnd), q.uEnd, vMid, q.alphaEnd);
    addBorderVertex(middle(q.innerStart, q.innerEnd), uMid, q.vInner, alphaMid);
    addBorderVertex(middle(q.outerStart, q.outerEnd), uMid, q.vOuter, alphaMid);
    addBorderVertex(middle(middle(q.innerStart, q.outerEnd), middle(q.outerStart, q.innerEnd)), uMid, vMid, alphaMid);
}

namespace DigBorderDetail
{
using Triangles = u32[4][3];
constexpr Triangles k_leftDown = {{A, M, AD}, {A, AB, M}, {AB, BC, M}, {AB, B, BC}};
constexpr Triangles k_leftUp = {{A, AB, AD}, {AB, M, AD}, {AB, B, M}, {B, BC, M}};
constexpr Triangles k_rightDown = {{AD, CD, D}, {AD, M, CD}, {M, C, CD}, {M, BC, C}};
constexpr Triangles k_rightUp = {{AD, M, D}, {M, CD, D}, {M, BC, CD}, {BC, C, CD}};

void addTriangles(QD2_DigRegionComponent::IndexList& indices, const u32 (&vertices)[9], const Triangles& pattern)
{
    for (const auto& triangle : pattern)
        for (const u32 corner : triangle)
            indices.push_back(static_cast<u16>(vertices[corner]));
}
} // namespace DigBorderDetail

void QD2_DigRegionComponent::buildBorderSubdividedIndexBufferOnLeftPartDown()
{
    DigBorderDetail::addTriangles(m_borderIndices, m_subdivided, DigBorderDetail::k_leftDown);
}

void QD2_DigRegionComponent::buildBorderSubdividedIndexBufferOnLeftPartUp()
{
    DigBorderDetail::addTriangles(m_borderIndices, m_subdivided, DigBorderDetail::k_leftUp);
}

void QD2_DigRegionComponent::buildBorderSubdividedIndexBufferOnRightPartDown()
{
    DigBorderDetail::addTriangles(m_borderIndices, m_subdivided, DigBorderDetail::k_rightDown);
}

void QD2_DigRegionComponent::buildBorderSubdividedIndexBufferOnRightPartUp()
{
    DigBorderDetail::addTriangles(m_borderIndices, m_subdivided, DigBorderDetail::k_rightUp);
}

// ---- the band along the contours

void QD2_DigRegionComponent::buildMeshBorderBuffer(const QD2_DigBorder& border)
{
    m_vertices.reserve(m_vertices.size() + 22 * m_borderEdgeCount);
    m_borderIndices.reserve(m_borderIndices.size() + 54 * m_borderEdgeCount);
    for (Islet& islet : m_islets)
    {
        if (islet.valid == 0 || (islet.flags & Islet::Flag_NoBand) != 0)
            continue;
        const u32 vertexMark = m_vertices.size();
        const u32 indexMark = m_borderIndices.size();
        u32 v = islet.start;
        for (u32 edge = 0; edge < islet.count; ++edge)
        {
            const u32 n = m_edges[v].next;
            if (n >= m_edges.size())
                break;
            buildBorder(v, n, border);
            v = n;
            if (v == islet.start)
                break;
        }
        if (!keepWithinIndexRange(vertexMark, indexMark))
        {
            // Its fill stays; its band is left out.
            islet.flags |= Islet::Flag_NoBand;
            ++m_meshDroppedIslets;
        }
    }
}

void QD2_DigRegionComponent::setBorderDatasOnStart(f32 uS, f32& b0, f32& r0, const QD2_DigBorder& border)
{
    using namespace DigBorderDetail;
    if (r0 >= border.minStartTileU)
    {
        mainRow(m_startBuild, border, b0 - border.mainTileU, b0);
    }
    else if (r0 >= border.minCornerTileU)
    {
        cornerRow(m_startBuild, border, std::floor(uS * border.cornerTilesPerRepeat) * border.cornerTileU);
    }
    else
    {
        // Too short a rest: the start piece takes the whole next tile.
        mainRow(m_startBuild, border, b0, b0 + border.mainTileU);
        b0 += border.mainTileU;
        r0 += border.mainTileU;
    }
}

void QD2_DigRegionComponent::setBorderDatasOnStop(f32 uE, f32& b1, f32& r1, const QD2_DigBorder& border)
{
    using namespace DigBorderDetail;
    if (r1 >= border.minStartTileU)
    {
        mainRow(m_endBuild, border, b1, b1 + border.mainTileU);
    }
    else if (r1 >= border.minCornerTileU)
    {
        cornerRow(m_endBuild, border, std::floor(uE * border.cornerTilesPerRepeat) * border.cornerTileU);
    }
    else
    {
        // Too short a rest: the end piece takes the whole tile before it.
        b1 -= border.mainTileU;
        r1 += border.mainTileU;
        mainRow(m_endBuild, border, b1, b1 + border.mainTileU);
    }
}

void QD2_DigRegionComponent::buildStartBorder(const Vec2d& dir, const EdgeDig& vertex)
{
    const f32 t = DigBorderDetail::dot(dir, vertex.miter);
    if (t > 0.5f)
    {
        buildBorderSubdividedVertexBuffer(m_startBuild);
        buildBorderSubdividedIndexBufferOnLeftPartUp();
        buildBorderSubdividedIndexBufferOnRightPartUp();
    }
    else if (t < -0.5f)
    {
        buildBorderSubdividedVertexBuffer(m_startBuild);
        buildBorderSubdividedIndexBufferOnLeftPartDown();
        buildBorderSubdividedIndexBufferOnRightPartDown();
    }
    else
    {
        buildBorderSimpleQuad(m_startBuild);
    }
}

void QD2_DigRegionComponent::buildEndBorder(const Vec2d& dir, const EdgeDig& next)
{
    const f32 t = DigBorderDetail::dot(dir, next.miter);
    if (t > 0.5f)
    {
        buildBorderSubdividedVertexBuffer(m_endBuild);
        buildBorderSubdividedIndexBufferOnLeftPartUp();
        buildBorderSubdividedIndexBufferOnRightPartUp();
    }
    else if (t < -0.5f)
    {
        buildBorderSubdividedVertexBuffer(m_endBuild);
        buildBorderSubdividedIndexBufferOnLeftPartDown();
        buildBorderSubdividedIndexBufferOnRightPartDown();
    }
    else
    {
        buildBorderSimpleQuad(m_endBuild);
    }
}

void QD2_DigRegionComponent::buildSingleBorder(const Vec2d& dir, const EdgeDig& vertex, const EdgeDig& next)
{
    const f32 a = DigBorderDetail::dot(dir, vertex.miter);
    const f32 b = DigBorderDetail::dot(dir, next.miter);
    if (std::fabs(a - b) <= 0.5f)
    {
        buildBorderSimpleQuad(m_middleBuild);
        return;
    }
    buildBorderSubdividedVertexBuffer(m_middleBuild);
    if (a > 0.0f)
        buildBorderSubdividedIndexBufferOnLeftPartUp();
    else
        buildBorderSubdividedIndexBufferOnLeftPartDown();
    if (b > 0.0f)
        buildBorderSubdividedIndexBufferOnRightPartUp();
    else
        buildBorderSubdividedIndexBufferOnRightPartDown();
}

void QD2_DigRegionComponent::buildBorder(u32 vi, u32 ni, const QD2_DigBorder& border)
{
    using namespace DigBorderDetail;
    const EdgeDig& v = m_edges[vi];
    const EdgeDig& n = m_edges[ni];
    const Vec2d dir = v.dir;
    const Vec2d normal(-dir.y, dir.x);
    const f32 o = border.outerOffset;
    const f32 w = border.width;

    // u grows along every edge: edges heading left or down count from the
    // far side of the diagonal.
    f32 s = v.pos.x + v.pos.y;
    if (dir.x > 0.0f ? dir.y < -0.70710677f : dir.y < 0.70710677f)
        s = -s;
    const f32 uS = s * border.invRepeatLength;
    const f32 uE = uS + v.length * border.invRepeatLength;

    f32 b0 = std::floor(uS * border.mainTilesPerRepeat + 1.0f) * border.mainTileU;
    f32 r0 = std::max(b0 - uS, 0.0f);
    setBorderDatasOnStart(uS, b0, r0, border);
    f32 b1 = std::floor(uE * border.mainTilesPerRepeat) * border.mainTileU;
    f32 r1 = std::max(uE - b1, 0.0f);
    setBorderDatasOnStop(uE, b1, r1, border);

    if (b0 <= b1)
    {
        const Vec2d a = v.pos + dir * (r0 * border.repeatLength) + normal * o;
        const Vec2d b = a - normal * w;
        m_startBuild.innerStart = v.innerCorner;
        m_startBuild.outerStart = v.outerCorner;
        m_startBuild.innerEnd = b;
        m_startBuild.outerEnd = a;
        m_startBuild.alphaStart = v.vertexShade;
        m_startBuild.alphaEnd = v.edgeShade;
        buildStartBorder(dir, v);

        const Vec2d c = n.pos - dir * (r1 * border.repeatLength) + normal * o;
        const Vec2d d = c - normal * w;
        m_endBuild.innerStart = d;
        m_endBuild.outerStart = c;
        m_endBuild.innerEnd = n.innerCorner;
        m_endBuild.outerEnd = n.outerCorner;
        m_endBuild.alphaStart = v.edgeShade;
        m_endBuild.alphaEnd = n.vertexShade;
        buildEndBorder(dir, n);

        if (b0 != b1)
        {
            m_middleBuild.innerStart = b;
            m_middleBuild.outerStart = a;
            m_middleBuild.innerEnd = d;
            m_middleBuild.outerEnd = c;
            m_middleBuild.alphaStart = v.edgeShade;
            m_middleBuild.alphaEnd = v.edgeShade;
            mainRow(m_middleBuild, border, b0, b1);
            buildBorderSimpleQuad(m_middleBuild);
        }
        return;
    }

    // The edge ends before the next tile boundary: one piece.
    m_middleBuild.innerStart = v.innerCorner;
    m_middleBuild.outerStart = v.outerCorner;
    m_middleBuild.innerEnd = n.innerCorner;
    m_middleBuild.outerEnd = n.outerCorner;
    m_middleBuild.alphaStart = v.vertexShade;
    m_middleBuild.alphaEnd = n.vertexShade;
    if (v.length * border.invRepeatLength <= border.minStartTileU)
    {
        cornerRow(m_middleBuild, border, std::floor(uS * border.cornerTilesPerRepeat) * border.cornerTileU);
    }
    else
    {
        const f32 u0 = std::floor(uS * border.mainTilesPerRepeat) * border.mainTileU;
        mainRow(m_middleBuild, border, u0, u0 + border.mainTileU);
    }
    buildSingleBorder(dir, v, n);
}

// ---- extremity mode

void QD2_DigRegionComponent::buildMeshExtremityBuffer(const QD2_DigBorder& border)
{
    m_vertices.reserve(m_vertices.size() + 20 * m_islets.size());
    m_borderIndices.reserve(m_borderIndices.size() + 30 * m_islets.size());
    for (Islet& islet : m_islets)
    {
        if (islet.valid == 0)
            continue;
        AABB box(m_edges[islet.start].pos);
        u32 v = islet.start;
        for (u32 k = 0; k < islet.count; ++k)
        {
            box.grow(m_edges[v].pos);
            v = m_edges[v].next;
            if (v == islet.start || v >= m_edges.size())
                break;
        }
        const u32 vertexMark = m_vertices.size();
        const u32 indexMark = m_borderIndices.size();
        buildExtremity(box, border);
        if (!keepWithinIndexRange(vertexMark, indexMark))
        {
            islet.flags |= Islet::Flag_NoBand;
            ++m_meshDroppedIslets;
        }
    }
}

void QD2_DigRegionComponent::setBorderDatasOnStartExtremity(f32, f32& b0, f32& r0, const QD2_DigBorder& border)
{
    if (r0 >= border.minStartTileU)
    {
        DigBorderDetail::mainRow(m_startBuild, border, b0 - border.mainTileU, b0);
        return;
    }
    DigBorderDetail::mainRow(m_startBuild, border, b0, b0 + border.mainTileU);
    b0 += border.mainTileU;
    r0 += border.mainTileU;
}

void QD2_DigRegionComponent::setBorderDatasOnStopExtremity(f32, f32& b1, f32& r1, const QD2_DigBorder& border)
{
    if (r1 < border.minStartTileU)
    {
        b1 -= border.mainTileU;
        r1 += border.mainTileU;
    }
    DigBorderDetail::mainRow(m_endBuild, border, b1, b1 + border.mainTileU);
}

void QD2_DigRegionComponent::buildExtremity(const AABB& box, const QD2_DigBorder& border)
{
    using namespace DigBorderDetail;
    const f32 x0 = box.getMin().x;
    const f32 x1 = box.getMax().x;
    const f32 yc = (box.getMin().y + box.getMax().y) * 0.5f;
    const f32 outerY = yc + border.outerOffset;
    const f32 innerY = outerY - border.width;
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    const f32 initialCap = tpl != nullptr ? tpl->m_initialCapLength : 0.0f;
    const f32 cutCap = tpl != nullptr ? tpl->m_cutCapLength : 0.0f;
    const auto isInitial = [](const vector<f32, MemoryId::mId_Vector>& ends, f32 x)
    {
        for (const f32 end : ends)
            if (std::fabs(end - x) <= 1e-5f)
                return true;
        return false;
    };

    // An end that was there when the grid was built, or one cut by digging.
    const bool leftInitial = isInitial(m_initialLeftEnds, x0);
    const bool rightInitial = isInitial(m_initialRightEnds, x1);
    const f32 cl = leftInitial ? initialCap : cutCap;
    const f32 cr = rightInitial ? initialCap : cutCap;
    const f32 leftCapU = leftInitial ? 0.25f : 0.75f;
    const f32 rightCapU = rightInitial ? 0.0f : 0.5f;

    const f32 hS = x0 + cl;
    const f32 hE = x1 - cr;
    const f32 uS = hS * border.invRepeatLength;
    const f32 uE = uS + (hE - hS) * border.invRepeatLength;
    f32 b0 = std::floor(uS * border.mainTilesPerRepeat + 1.0f) * border.mainTileU;
    f32 r0 = std::max(b0 - uS, 0.0f);
    setBorderDatasOnStartExtremity(uS, b0, r0, border);
    f32 b1 = std::floor(uE * border.mainTilesPerRepeat) * border.mainTileU;
    f32 r1 = std::max(uE - b1, 0.0f);
    setBorderDatasOnStopExtremity(uE, b1, r1, border);

    f32 f = 0.0f;
    if (b0 <= b1)
    {
        const f32 startEnd = hS + r0 * border.repeatLength;
        const f32 endStart = hE - r1 * border.repeatLength;
        horizontal(m_startBuild, hS, startEnd, innerY, outerY);
        buildBorderSimpleQuad(m_startBuild);
        horizontal(m_endBuild, endStart, hE, innerY, outerY);
        buildBorderSimpleQuad(m_endBuild);
        if (b0 != b1)
        {
            horizontal(m_middleBuild, startEnd, endStart, innerY, outerY);
            mainRow(m_middleBuild, border, b0, b1);
            buildBorderSimpleQuad(m_middleBuild);
        }
    }
    else if ((hE - hS) * border.invRepeatLength >= border.minStartTileU)
    {
        const f32 u0 = std::floor(uS * border.mainTilesPerRepeat) * border.mainTileU;
        horizontal(m_middleBuild, hS, hE, innerY, outerY);
        mainRow(m_middleBuild, border, u0, u0 + border.mainTileU);
        buildBorderSimpleQuad(m_middleBuild);
    }
    else
    {
        // Too short for a band: the caps meet in the middle.
        f = (hE - hS) * 0.5f;
    }

    horizontal(m_startBuild, hS - border.cornerTileLength, hS + f, innerY, outerY);
    m_startBuild.uStart = leftCapU;
    m_startBuild.uEnd = leftCapU + 0.25f;
    m_startBuild.vInner = border.cornerV0;
    m_startBuild.vOuter = border.cornerV1;
    buildBorderSimpleQuad(m_startBuild);
    horizontal(m_endBuild, hE - f, hE + border.cornerTileLength, innerY, outerY);
    m_endBuild.uStart = rightCapU;
    m_endBuild.uEnd = rightCapU + 0.25f;
    m_endBuild.vInner = border.cornerV0;
    m_endBuild.vOuter = border.cornerV1;
    buildBorderSimpleQuad(m_endBuild);
}
} // namespace ZOR
