#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

namespace ZOR
{
// Ear-clipping triangulation of simple polygons.
class Triangulate
{
public:
    // Signed area, positive counter-clockwise (y up).
    static f32 Area(const vector<Vec2d>& points);
    // Whether P lies in the counter-clockwise triangle A, B, C (edges
    // included).
    static bool InsideTriangle(f32 Ax, f32 Ay, f32 Bx, f32 By, f32 Cx, f32 Cy, f32 Px, f32 Py);
    // Whether order[u], order[v], order[w] form an ear among the n listed
    // points: convex and holding none of the others.
    static bool Snip(const vector<Vec2d>& points, u32 u, u32 v, u32 w, u32 n, const u32* order);
    // Appends three indexes per counter-clockwise triangle (the vector is not
    // cleared); false for fewer than 3 points, more points than 16-bit
    // indexes reach, or a polygon that is not simple (the triangles found so
    // far stay).
    static bool ProcessIndexes(const vector<Vec2d>& points, vector<u16>& indices);
    // The same over 'count' points with the caller's working storage
    // ('order', 'count' entries), each index offset by 'base'; false without
    // a triangle when base + count passes 65536: indexes never wrap.
    static bool ProcessIndexes(const Vec2d* points, u32 count, u16* order, vector<u16>& indices, u32 base);
    // Most points one polygon may have: its indexes fit in 16 bits.
    static constexpr u32 MaxPoints = 65536;
};
} // namespace ZOR
