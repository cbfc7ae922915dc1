#include "core/math/Triangulate.h"

#include "core/memory/Memory.h"

namespace ZOR
{
namespace
{
f32 areaOf(const Vec2d* points, u32 n)
{
    f32 area = 0.0f;
    for (u32 q = 0, p = n - 1; q < n; p = q++)
        area += points[p].x * points[q].y - points[q].x * points[p].y;
    return area * 0.5f;
}

template <typename Order>
bool snipAt(const Vec2d* points, u32 u, u32 v, u32 w, u32 n, const Order* order)
{
    const Vec2d& A = points[order[u]];
    const Vec2d& B = points[order[v]];
    const Vec2d& C = points[order[w]];
    if ((B - A).cross(C - A) < 0.00001f)
        return false;
    for (u32 p = 0; p < n; ++p)
    {
        if (p == u || p == v || p == w)
            continue;
        const Vec2d& P = points[order[p]];
        if (Triangulate::InsideTriangle(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y))
            return false;
    }
    return true;
}
} // namespace

f32 Triangulate::Area(const vector<Vec2d>& points)
{
    return areaOf(points.data(), points.size());
}

bool Triangulate::InsideTriangle(f32 Ax, f32 Ay, f32 Bx, f32 By, f32 Cx, f32 Cy, f32 Px, f32 Py)
{
    const f32 aCrossBP = (Cx - Bx) * (Py - By) - (Cy - By) * (Px - Bx);
    const f32 cCrossAP = (Ax - Cx) * (Py - Cy) - (Ay - Cy) * (Px - Cx);
    const f32 bCrossCP = (Bx - Ax) * (Py - Ay) - (By - Ay) * (Px - Ax);
    return aCrossBP >= 0.0f && bCrossCP >= 0.0f && cCrossAP >= 0.0f;
}

bool Triangulate::Snip(const vector<Vec2d>& points, u32 u, u32 v, u32 w, u32 n, const u32* order)
{
    return snipAt(points.data(), u, v, w, n, order);
}

bool Triangulate::ProcessIndexes(const vector<Vec2d>& points, vector<u16>& indices)
{
    const u32 n = points.size();
    if (n < 3 || n > MaxPoints)
        return false;
    u16* order = static_cast<u16*>(Memory::mallocCategory(sizeof(u16) * n, MemoryId::mId_Vector));
    if (!order)
        return false;
    const bool simple = ProcessIndexes(points.data(), n, order, indices, 0);
    Memory::free(order);
    return simple;
}

bool Triangulate::ProcessIndexes(const Vec2d* points, u32 n, u16* order, vector<u16>& indices, u32 base)
{
    if (n < 3 || n > MaxPoints || base > MaxPoints - n)
        return false;
    // A counter-clockwise working order whatever the polygon's orientation.
    if (areaOf(points, n) > 0.0f)
    {
        for (u32 i = 0; i < n; ++i)
            order[i] = static_cast<u16>(i);
    }
    else
    {
        for (u32 i = 0; i < n; ++i)
            order[i] = static_cast<u16>(n - 1 - i);
    }

    bool simple = true;
    u32 nv = n;
    u32 attempts = 2 * nv;
    u32 v = nv - 1;
    while (nv > 2)
    {
        if (attempts == 0)
        {
            // No ear within the limit: the polygon is not simple.
            simple = false;
            break;
        }
        --attempts;
        u32 u = v;
        if (u >= nv)
            u = 0;
        v = u + 1;
        if (v >= nv)
            v = 0;
        u32 w = v + 1;
        if (w >= nv)
            w = 0;
        if (snipAt(points, u, v, w, nv, order))
        {
            if (!indices.push_back(static_cast<u16>(base + order[u])) ||
                !indices.push_back(static_cast<u16>(base + order[v])) ||
                !indices.push_back(static_cast<u16>(base + order[w])))
            {
                simple = false;
                break;
            }
            for (u32 s = v, t = v + 1; t < nv; ++s, ++t)
                order[s] = order[t];
            --nv;
            attempts = 2 * nv;
        }
    }
    return simple;
}
} // namespace ZOR
