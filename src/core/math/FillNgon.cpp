#include "core/math/FillNgon.h"

namespace ZOR
{
void Space_HACH_2DLInes::Build(const Vec2d* points, u32 count)
{
    m_points = points;
    m_pointCount = count > MaxPoints ? MaxPoints : count;
    m_edgeCount = 0;
    f32 area = 0.0f;
    for (u32 i = 0; i < m_pointCount; ++i)
    {
        const u32 previous = i == 0 ? m_pointCount - 1 : i - 1;
        m_start[i] = static_cast<u16>(i);
        m_end[i] = static_cast<u16>(previous);
        area += (points[previous].x - points[i].x) * (points[i].y + points[previous].y);
    }
    m_edgeCount = m_pointCount;
    m_area = 0.5f * area;
}

bool Space_HACH_2DLInes::AddEdge(u32 from, u32 to)
{
    if (m_edgeCount >= MaxEdges)
        return false;
    m_start[m_edgeCount] = static_cast<u16>(from);
    m_end[m_edgeCount] = static_cast<u16>(to);
    ++m_edgeCount;
    return true;
}

bool Space_HACH_2DLInes::IsCut(u32 i, u32 j) const
{
    constexpr f32 tolerance = 0.0005f;
    const Vec2d& p = m_points[i];
    const Vec2d& q = m_points[j];
    const Vec2d pq = q - p;
    for (u32 k = 0; k < m_edgeCount; ++k)
    {
        const Vec2d& c = m_points[m_start[k]];
        const Vec2d& d = m_points[m_end[k]];
        if ((c - p).sqrnorm() == 0.0f || (c - q).sqrnorm() == 0.0f || (d - p).sqrnorm() == 0.0f ||
            (d - q).sqrnorm() == 0.0f)
            continue;
        const Vec2d cd = d - c;
        const f32 sideP = cd.cross(p - c);
        const f32 sideQ = cd.cross(q - c);
        if ((sideP > tolerance && sideQ > tolerance) || (sideP < -tolerance && sideQ < -tolerance))
            continue;
        const f32 sideC = pq.cross(c - p);
        const f32 sideD = pq.cross(d - p);
        if ((sideC > tolerance && sideD > tolerance) || (sideC < -tolerance && sideD < -tolerance))
            continue;
        return true;
    }
    return false;
}

namespace
{
// Bit set of the clipped vertices.
struct ClippedSet
{
    u32 m_bits[Space_HACH_2DLInes::MaxPoints / 32] = {};
    bool test(u32 i) const { return (m_bits[i >> 5] >> (i & 31)) & 1u; }
    void set(u32 i) { m_bits[i >> 5] |= 1u << (i & 31); }
};
} // namespace

u32 FillNgon(const Vec2d* points, u32 count, u16* indices)
{
    if (count < 3 || count - 3 > Space_HACH_2DLInes::MaxPoints - 3)
        return 0;
    ClippedSet clipped;
    Space_HACH_2DLInes space;
    space.Build(points, count);
    const bool ccw = space.getArea() >= 0.0f;

    // The next unclipped vertex after i, counting a lap at each wrap.
    u32 laps = 0;
    auto next = [&](u32 i, bool countLap)
    {
        do
        {
            if (++i == count)
            {
                i = 0;
                if (countLap)
                    ++laps;
            }
        } while (clipped.test(i));
        return i;
    };

    u32 earsLeft = count - 3;
    u32 step = 0;
    u32 triangles = 0;
    u32 b = count - 2;
    u32 d = count - 1;
    u32 c = 0;
    while (earsLeft > 0)
    {
        bool accepted = false;
        if (laps > 2 || step % 8 == 0)
        {
            const Vec2d& pb = points[b];
            const Vec2d& pd = points[d];
            const Vec2d& pc = points[c];
            const f32 turn = (pc - pd).cross(pb - pd);
            if ((ccw ? turn >= 0.0f : turn <= 0.0f) && !space.IsCut(c, b))
            {
                const Vec2d& pn = points[next(c, false)];
                const f32 s0 = (pc - pb).cross(pn - pb);
                const f32 s1 = (pb - pd).cross(pn - pd);
                const f32 s2 = (pd - pc).cross(pn - pc);
                accepted = ccw ? (s0 > 0.0f || s1 > 0.0f || s2 > 0.0f) : (s0 < 0.0f || s1 < 0.0f || s2 < 0.0f);
            }
        }
        if (accepted)
        {
            u16* out = indices + 3 * triangles;
            out[0] = static_cast<u16>(c);
            out[1] = static_cast<u16>(ccw ? d : b);
            out[2] = static_cast<u16>(ccw ? b : d);
            ++triangles;
            // Room for every diagonal is reserved (MaxEdges), so this holds.
            space.AddEdge(d, b);
            clipped.set(d);
            --earsLeft;
            step = 1;
            laps = 0;
            d = c;
        }
        else
        {
            ++step;
            b = d;
            d = c;
        }
        c = next(c, true);
        if (laps > 5)
            return 0;
    }

    // The last three unclipped vertices, in ascending order g, e, f.
    u32 e = 0;
    u32 f = 0;
    u32 g = 0;
    for (u32 pass = 0; pass < 2; ++pass)
    {
        for (u32 i = 0; i < count; ++i)
        {
            if (clipped.test(i))
                continue;
            g = e;
            e = f;
            f = i;
        }
    }
    u16* out = indices + 3 * triangles;
    out[0] = static_cast<u16>(f);
    out[1] = static_cast<u16>(ccw ? e : g);
    out[2] = static_cast<u16>(ccw ? g : e);
    return triangles + 1;
}
} // namespace ZOR
