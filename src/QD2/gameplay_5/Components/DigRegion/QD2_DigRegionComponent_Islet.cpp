// The dig region: walking each contour loop once as an islet, bevelling its
// staircases, dropping nearly collinear vertices and computing the corners
// of its border band.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "core/math/Geometry2d.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace DigIsletDetail
{
f32 crossOf(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace DigIsletDetail

u32 QD2_DigRegionComponent::insertVertex(u32 after, const Vec2d& pos)
{
    EdgeDig vertex;
    vertex.pos = pos;
    vertex.type = EdgeDig::k_noCorner;
    vertex.next = m_edges[after].next;
    const u32 index = m_edges.size();
    if (!m_edges.push_back(vertex))
        return EdgeDig::k_none;
    m_edges[after].next = index;
    return index;
}

void QD2_DigRegionComponent::buildIsletList(const QD2_DigBorder& border)
{
    m_borderEdgeCount = 0;
    const u32 n = m_edgeCount;
    u32 start = 0;
    for (u32 j = 0; start < n; ++j)
    {
        Islet islet;
        islet.start = start;
        initIslet(islet, j);
        processVectorization(islet, j);
        if (islet.valid != 0)
        {
            setEdgeListCornerDatas(border, islet);
            m_borderEdgeCount += islet.count;
        }
        if (!m_islets.push_back(islet))
            break;
        ++start;
        while (start < n && (m_edges[start].visited & 1u) != 0)
            ++start;
    }
    // Vertices are final now: the islets may point at them.
    for (Islet& islet : m_islets)
        islet.first = &m_edges[islet.start];
}

void QD2_DigRegionComponent::initIslet(Islet& islet, u32 index)
{
    islet.valid = 1;
    islet.count = 0;
    const EdgeDig& first = m_edges[islet.start];
    const bool hole = first.type == 4;
    islet.flags = hole ? Islet::Flag_Hole : 0;
    islet.level = 0;
    if (first.leftLink >= m_edges.size())
        return;
    const u32 parentIndex = m_edges[first.leftLink].leftLink;
    if (parentIndex >= index || parentIndex >= m_islets.size())
        return;
    const Islet& parent = m_islets[parentIndex];
    if (parent.isHole() && !hole)
    {
        islet.level = parent.level + 1;
        m_levelCount = std::max(m_levelCount, parent.level + 2);
    }
    else
    {
        islet.level = parent.level;
    }
}

void QD2_DigRegionComponent::processVectorization(Islet& islet, u32 index)
{
    using DigIsletDetail::crossOf;
    const u32 first = islet.start;
    const bool hole = islet.isHole();
    const f32 d = m_cellSize;
    const Vec2d holeShift(d * 2.0f / 3.0f, d * 2.0f / 3.0f);
    // Every vertex is walked once; inserted ones at most twice as many.
    const u32 maxSteps = m_edges.size() * 3 + 8;
    u32 v = first;
    u32 runStart = first;
    Vec2d runVec(0.0f, 0.0f);
    islet.count = 0;
    for (u32 step = 0; step < maxSteps; ++step)
    {
        if (m_edges[v].type != EdgeDig::k_noCorner)
        {
            m_edges[v].visited |= 1u;
            m_edges[v].leftLink = index;
            const bool shifted = hole && v == first;
            if (shifted)
                m_edges[v].pos += holeShift;
            if (processVecto_Step1(v, first))
            {
                const u32 absorbed = m_edges[v].next;
                m_edges[absorbed].visited |= 1u;
                m_edges[absorbed].leftLink = index;
                m_edges[v].next = m_edges[absorbed].next;
            }
            if (shifted)
                m_edges[v].pos -= holeShift;
        }
        const u32 w = m_edges[v].next;
        if (w >= m_edges.size())
        {
            islet.valid = 0;
            return;
        }
        const Vec2d seg = m_edges[w].pos - m_edges[v].pos;
        if (v != first && std::fabs(crossOf(runVec, seg)) < 1e-5f)
        {
            m_edges[runStart].next = w;
        }
        else
        {
            ++islet.count;
            runStart = v;
        }
        runVec = m_edges[w].pos - m_edges[runStart].pos;
        v = w;
        if (v == first)
            break;
    }
    islet.lastRunStart = runStart;
    if (v != first || islet.count < 3)
    {
        islet.valid = 0;
        return;
    }

    if (hole)
    {
        EdgeDig& f = m_edges[first];
        const u32 s = f.next;
        if (s != first && s != runStart)
        {
            if (m_edges[s].pos.x - f.pos.x < 1e-5f)
            {
                f.pos = m_edges[s].pos;
                f.next = m_edges[s].next;
            }
            else if (m_edges[s].type == 5)
            {
                f.pos.y = m_edges[s].pos.y;
            }
        }
        const u32 after = f.next;
        const Vec2d a = m_edges[islet.lastRunStart].pos;
        if (after != first && islet.lastRunStart != first &&
            std::fabs(crossOf(f.pos - a, m_edges[after].pos - a)) < 1e-5f)
        {
            if (islet.count <= 3)
            {
                islet.valid = 0;
                return;
            }
            f.pos = m_edges[after].pos;
            f.next = m_edges[after].next;
            --islet.count;
        }
    }
    processSmooth(islet);
}

bool QD2_DigRegionComponent::processVecto_Step1(u32 vi, u32 islandFirst)
{
    const u32 type = m_edges[vi].type;
    if (type > 7)
        return false;
    const u32 ni = m_edges[vi].next;
    if (ni >= m_edges.size())
        return false;
    const u32 nni = m_edges[ni].next;
    if (nni >= m_edges.size())
        return false;
    const f32 d = m_cellSize;
    const f32 c = m_bevelLength;
    const f32 e = c + 1e-5f;
    const f32 g = d + 1e-5f;
    const f32 f = d * 2.0f / 3.0f;
    const f32 h = d * m_insetRatio;
    const f32 m = d / 12.0f;
    const f32 o = f - d - 2.0f * h;
    const Vec2d v = m_edges[vi].pos;
    const Vec2d n = m_edges[ni].pos;
    const Vec2d nn = m_edges[nni].pos;
    const u32 nType = m_edges[ni].type;
    const u32 nnType = m_edges[nni].type;

    if (type <= 3)
    {
        static constexpr u32 k_concaveNext[4] = {5, 4, 6, 7};
        if (nType != k_concaveNext[type])
            return false;
        bool absorb = false;
        f32 r = 0.0f;
        Vec2d insert;
        Vec2d move;
        switch (type)
        {
        case 0:
            absorb = nn.y - v.y < g && nn.x - v.x < g && nnType == 0;
            r = nn.x - v.x;
            insert = Vec2d(n.x - c, n.y);
            move = Vec2d(-f, f);
            break;
        case 1:
            absorb = v.y - nn.y < g && nn.x - v.x < g && nnType == 1;
            r = v.y - nn.y;
            insert = Vec2d(n.x, n.y + c);
            move = Vec2d(f, f);
            break;
        case 2:
            absorb = v.y - nn.y < g && v.x - nn.x < g && nnType == 2;
            r = v.x - nn.x;
            insert = Vec2d(n.x + c, n.y);
            move = Vec2d(f, -f);
            break;
        default:
            absorb = nn.y - v.y < g && v.x - nn.x < g && nnType == 3;
            r = nn.y - v.y;
            insert = Vec2d(n.x, n.y - c);
            move = Vec2d(-f, -f);
            break;
        }
        // The loop's first vertex is never absorbed: the walk ends there.
        if (absorb && ni != islandFirst)
            return true;
        if (!absorb && r > e)
        {
            insertVertex(vi, insert);
            m_edges[ni].pos += move;
        }
        return false;
    }

    f32 r = 0.0f;
    u32 convexEnd = 0;
    switch (type)
    {
    case 4:
        r = n.x - v.x;
        convexEnd = 1;
        break;
    case 5:
        r = n.y - v.y;
        convexEnd = 0;
        break;
    case 6:
        r = v.y - n.y;
        convexEnd = 2;
        break;
    default:
        r = v.x - n.x;
        convexEnd = 3;
        break;
    }
    const f32 k = m * std::max(0.0f, o + r);
    Vec2d a;
    Vec2d b;
    Vec2d shortPos;
    Vec2d vMove;
    Vec2d nMedium;
    Vec2d nLong;
    switch (type)
    {
    case 4:
        a = Vec2d(v.x - f + c, n.y);
        b = Vec2d(n.x - c, n.y);
        shortPos = Vec2d(n.x - d * 0.5f - h, v.y);
        vMove = Vec2d(k, -k);
        nMedium = Vec2d(-f - k, f - k);
        nLong = Vec2d(-f, f);
        break;
    case 5:
        a = Vec2d(n.x, v.y - f + c);
        b = Vec2d(n.x, n.y - c);
        shortPos = Vec2d(v.x, n.y - h - d * 0.5f);
        vMove = Vec2d(k, k);
        nMedium = Vec2d(k - f, -f - k);
        nLong = Vec2d(-f, -f);
        break;
    case 6:
        a = Vec2d(n.x, v.y + f - c);
        b = Vec2d(n.x, n.y + c);
        shortPos = Vec2d(v.x, n.y + h + d * 0.5f);
        vMove = Vec2d(-k, -k);
        nMedium = Vec2d(f - k, f + k);
        nLong = Vec2d(f, f);
        break;
    default:
        a = Vec2d(v.x + f - c, n.y);
        b = Vec2d(n.x + c, n.y);
        shortPos = Vec2d(n.x + d * 0.5f + h, v.y);
        vMove = Vec2d(-k, k);
        nMedium = Vec2d(f + k, k - f);
        nLong = Vec2d(f, -f);
        break;
    }
    if (nType == convexEnd)
    {
        if (r > e)
            insertVertex(vi, a);
        return false;
    }
    if (r < g)
    {
        m_edges[vi].pos = shortPos;
        m_edges[ni].pos = shortPos;
    }
    else if (r <= 2.0f * e)
    {
        m_edges[vi].pos += vMove;
        m_edges[ni].pos += nMedium;
    }
    else
    {
        const u32 inserted = insertVertex(vi, a);
        if (inserted != EdgeDig::k_none)
            insertVertex(inserted, b);
        m_edges[ni].pos += nLong;
    }
    return false;
}

void QD2_DigRegionComponent::setPerp(Vec2d& normal, u32 vertex) const
{
    const u32 n = m_edges[vertex].next;
    const u32 nn = n < m_edges.size() ? m_edges[n].next : EdgeDig::k_none;
    if (nn >= m_edges.size())
    {
        normal = Vec2d(0.0f, 0.0f);
        return;
    }
    const Vec2d delta = m_edges[nn].pos - m_edges[vertex].pos;
    const f32 len = delta.norm();
    normal = len > 1e-5f ? Vec2d(-delta.y / len, delta.x / len) : Vec2d(0.0f, 0.0f);
}

void QD2_DigRegionComponent::processSmooth(Islet& islet)
{
    const u32 start = islet.start;
    islet.count = 1;
    u32 p = start;
    Vec2d normal;
    setPerp(normal, p);
    Vec2d boxMin = m_edges[p].pos;
    Vec2d boxMax = boxMin;
    u32 lastSkipped = EdgeDig::k_none;
    u32 candidate = m_edges[p].next;
    const u32 maxSteps = m_edges.size() * 2 + 8;
    for (u32 step = 0; step < maxSteps && candidate != start && candidate < m_edges.size(); ++step)
    {
        const f32 dist = std::fabs((m_edges[candidate].pos - m_edges[p].pos).dot(normal));
        if (dist < m_smoothTolerance)
        {
            lastSkipped = candidate;
            candidate = m_edges[candidate].next;
            continue;
        }
        if (lastSkipped != EdgeDig::k_none)
        {
            m_edges[p].next = lastSkipped;
            p = lastSkipped;
        }
        else
        {
            p = candidate;
        }
        lastSkipped = EdgeDig::k_none;
        ++islet.count;
        setPerp(normal, p);
        boxMin = Vec2d(std::min(boxMin.x, m_edges[p].pos.x), std::min(boxMin.y, m_edges[p].pos.y));
        boxMax = Vec2d(std::max(boxMax.x, m_edges[p].pos.x), std::max(boxMax.y, m_edges[p].pos.y));
        candidate = m_edges[p].next;
    }
    if (candidate != start)
    {
        islet.valid = 0;
        return;
    }
    if (lastSkipped != EdgeDig::k_none)
        m_edges[p].next = lastSkipped;
    const Vec2d size = boxMax - boxMin;
    if (islet.count <= 2 || (size.x < m_minIsletSize && size.y < m_minIsletSize))
    {
        islet.valid = 0;
        return;
    }
    removeParallelEdges(islet);
}

void QD2_DigRegionComponent::removeParallelEdges(Islet& islet)
{
    using DigIsletDetail::crossOf;
    const u32 first = islet.start;
    u32 runStart = first;
    u32 v = m_edges[first].next;
    Vec2d runVec = m_edges[v].pos - m_edges[first].pos;
    islet.count = 1;
    const u32 maxSteps = m_edges.size() + 8;
    for (u32 step = 0; step < maxSteps && v != first; ++step)
    {
        const u32 w = m_edges[v].next;
        const Vec2d next = m_edges[w].pos - m_edges[v].pos;
        if (std::fabs(crossOf(runVec, next)) < 1e-5f)
        {
            m_edges[runStart].next = w;
        }
        else
        {
            runStart = v;
            runVec = next;
            ++islet.count;
        }
        v = w;
    }
}

void QD2_DigRegionComponent::setEdgeListCornerDatas(const QD2_DigBorder& border, Islet& islet)
{
    const u32 first = islet.start;
    auto plain = [&](EdgeDig& v)
    {
        const Vec2d delta = m_edges[v.next].pos - v.pos;
        v.length = delta.norm();
        v.invLength = v.length > 0.0f ? 1.0f / v.length : 0.0f;
        v.dir = delta * v.invLength;
        const Vec2d normal(-v.dir.y, v.dir.x);
        v.outerCorner = v.pos + normal * border.outerOffset;
        v.innerCorner = v.outerCorner - normal * border.width;
        v.edgeShade = (1.0f + v.dir.x * m_lightDir.y - v.dir.y * m_lightDir.x) * 0.5f;
    };
    plain(m_edges[first]);
    u32 u = first;
    u32 v = m_edges[first].next;
    islet.count = 0;
    const u32 maxSteps = m_edges.size() + 8;
    for (u32 step = 0; step < maxSteps; ++step)
    {
        EdgeDig& ev = m_edges[v];
        if (v != first)
            plain(ev);
        const EdgeDig& eu = m_edges[u];
        const Vec2d uVec = ev.pos - eu.pos;
        const Vec2d vVec = m_edges[ev.next].pos - ev.pos;
        Vec2d point;
        if (intersectionLineLine(eu.outerCorner, eu.outerCorner + uVec, ev.outerCorner, ev.outerCorner + vVec, point))
            ev.outerCorner = point;
        if (intersectionLineLine(eu.innerCorner, eu.innerCorner + uVec, ev.innerCorner, ev.innerCorner + vVec, point))
            ev.innerCorner = point;
        const Vec2d miter = ev.outerCorner - ev.innerCorner;
        const f32 len = miter.norm();
        ev.miter = len >= 1e-5f ? miter / len : Vec2d(0.0f, 0.0f);
        ev.vertexShade = (eu.edgeShade + ev.edgeShade) * 0.5f;
        clampCorners(ev, border);
        ++islet.count;
        if (v == first)
            break;
        u = v;
        v = ev.next;
    }
}

void QD2_DigRegionComponent::clampCorners(EdgeDig& vertex, const QD2_DigBorder& border) const
{
    if ((vertex.outerCorner - vertex.pos).sqrnorm() > border.widthSq)
        vertex.outerCorner = vertex.pos + vertex.miter * border.width;
    if ((vertex.innerCorner - vertex.pos).sqrnorm() > border.widthSq)
        vertex.innerCorner = vertex.pos - vertex.miter * border.width;
}

void QD2_DigRegionComponent::setExtremityPosInit()
{
    m_initialLeftEnds.clear();
    m_initialRightEnds.clear();
    for (const Islet& islet : m_islets)
    {
        if (islet.valid == 0 || islet.start >= m_edges.size())
            continue;
        f32 left = m_edges[islet.start].pos.x;
        f32 right = left;
        u32 v = islet.start;
        for (u32 walked = 0; walked < m_edges.size(); ++walked)
        {
            left = std::min(left, m_edges[v].pos.x);
            right = std::max(right, m_edges[v].pos.x);
            v = m_edges[v].next;
            if (v == islet.start || v >= m_edges.size())
                break;
        }
        m_initialLeftEnds.push_back(left);
        m_initialRightEnds.push_back(right);
    }
}
} // namespace ZOR
