#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

namespace ZOR
{
// Working set of FillNgon: the polygon's points (borrowed), its edges as
// parallel arrays of vertex indexes, and its signed area. Every clipped ear
// appends its diagonal, so the arrays hold the polygon's edges plus one per
// ear: 2 MaxPoints - 3 at most.
class Space_HACH_2DLInes
{
public:
    static constexpr u32 MaxPoints = 1024;
    static constexpr u32 MaxEdges = 2 * MaxPoints;

    // Records the points, edge i as (i, i - 1) (edge 0 as (0, count - 1)) and
    // the signed area (positive counter-clockwise, y up). count is at most
    // MaxPoints.
    void Build(const Vec2d* points, u32 count);
    // Appends the edge (from, to); false when the list is full.
    bool AddEdge(u32 from, u32 to);
    // Whether the segment between vertices i and j crosses a listed edge
    // (touching counts; edges with an end on vertex i or j are skipped).
    bool IsCut(u32 i, u32 j) const;

    f32 getArea() const { return m_area; }
    u32 getEdgeCount() const { return m_edgeCount; }

private:
    const Vec2d* m_points = nullptr;
    u32 m_pointCount = 0;
    u16 m_start[MaxEdges];
    u16 m_end[MaxEdges];
    u32 m_edgeCount = 0;
    f32 m_area = 0.0f;
};

// Triangulates the simple polygon points[0..count) (3 to 1024 points) into
// triples of vertex indexes, each triangle clockwise (y up) whatever the
// polygon's orientation. indices has room for 3 (count - 2) entries. Returns
// the number of triangles, 0 for a count out of range or when no ear can be
// found.
u32 FillNgon(const Vec2d* points, u32 count, u16* indices);
} // namespace ZOR
