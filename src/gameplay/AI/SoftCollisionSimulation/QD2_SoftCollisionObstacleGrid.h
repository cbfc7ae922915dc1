#pragma once

#include "core/container/vector.h"
#include "core/math/DataBounds.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// The level collision of the particle simulations: the physics collidables
// that overlap the simulation rectangle, cut into line segments filed per
// grid cell (each segment in the cells it crosses and in their neighbours),
// and the swept tests of a particle's motion against the segments of the
// cells it walks. The soft-collision simulation and its fluid variant each
// own one; they differ only in how they answer a hit.
//
// Segments of a cell are linked by index into the segment store, so the
// store may grow during a rebuild without leaving stale links.

namespace ZOR
{
class AABB;
class PhysShape;
class PolyLine;

class QD2_SoftCollisionObstacleGrid
{
public:
    static constexpr i32 NoSegment = -1;
    static constexpr u32 PassMax = 11;

    // One filed segment.
    struct CollisionData
    {
        Vec2d m_p0 = Vec2d(0.0f, 0.0f);
        Vec2d m_p1 = Vec2d(0.0f, 0.0f);
        f32 m_length = 0.0f;
        Vec2d m_dir = Vec2d(0.0f, 0.0f);
        // Next segment of the same cell's list (store index), or NoSegment.
        i32 m_next = NoSegment;
    };
    // A hit of one short motion: the fraction of the motion at the first
    // touch and the segment (store index).
    struct CollisionOrder
    {
        f32 m_time = 0.0f;
        u32 m_segment = 0;
    };
    struct PhysObstacle
    {
        const PhysShape* m_shape = nullptr;
    };
    // One swept hit: contact point on the segment, the test's unit normal
    // (from the circle's centre to the contact) and the segment.
    struct Hit
    {
        Vec2d m_point = Vec2d(0.0f, 0.0f);
        Vec2d m_normal = Vec2d(0.0f, 0.0f);
        u32 m_segment = 0;
    };

    QD2_SoftCollisionObstacleGrid() = default;
    ~QD2_SoftCollisionObstacleGrid() { release(); }
    QD2_SoftCollisionObstacleGrid(const QD2_SoftCollisionObstacleGrid&) = delete;
    QD2_SoftCollisionObstacleGrid& operator=(const QD2_SoftCollisionObstacleGrid&) = delete;

    // The grid the segments are filed in; the origin may change between
    // updates (the fluid's follows its actor).
    void setGeometry(const Vec2d& origin, f32 cellSize, i32 width, i32 height);
    // Reserves the order lists (8 ordered segments, 16 hits).
    void reserveOrderLists();
    // Per-cell heads, empty, and room for 5 segments per cell.
    void allocate();
    void release();
    bool isAllocated() const { return m_cellSegments != nullptr; }

    // The collidables whose filter shares a bit with 0x42 and whose box
    // overlaps gridBox, on the island of depth z, each shape once. The
    // physics broadphase returns at most its fixed candidate count.
    void getObstaclesGrid(const AABB& gridBox, f32 z);
    // Rebuilds the segments when due: with static obstacles only when the
    // obstacle count changed or nothing was built yet; else every time.
    void refreshIfDue(bool staticObstacles, f32 depthRangeValue);
    // Empties every cell and files the obstacles' segments again: polygon
    // points as stored (no closing segment), polylines of the same depth
    // range by their point positions; other shapes add nothing.
    void refreshObstaclesGrid(f32 depthRangeValue);
    void rasterizeShape(const Vec2d* points, u32 count);
    void rasterizeShape(const PolyLine& polyline);
    // Files the segment a-b in every cell it passes through (both cells of
    // a diagonal step), with the neighbours; end cells with corners.
    void rasterizeLineAndres(const Vec2d& a, const Vec2d& b);
    // Offers the segment to (x, y) and its 4 (or, with corners, 8)
    // neighbours; cells outside the grid and cells already holding the same
    // segment (same direction) are skipped.
    void setCollisionData(i32 x, i32 y, const Vec2d& a, const Vec2d& b, bool withCorners);
    // The cells of a long motion, in walking order (coordinates below 0
    // count as 0; cells beyond the grid are not added).
    void rasterizeCollisionLineSimple(const Vec2d& a, const Vec2d& b);
    void addCollisionGridPointIndex(i32 x, i32 y);

    // The nearest hit among the segments of one cell (one-sided unless
    // twoSided); false when none.
    bool getNearestCollision(Hit& out, u32 cellIndex, const Vec2d& start, const Vec2d& end, f32 radius,
                             bool twoSided) const;
    // The hits of one cell's segments, ordered by one bubble pass, into
    // m_orderedSegments.
    void setArrayOrderComputation(u32 cellIndex, const Vec2d& start, const Vec2d& end, f32 radius, bool twoSided);
    // The swept test of one segment; false when the segment is one-sided to
    // the motion or not touched.
    bool sweepSegment(u32 segment, const Vec2d& start, const Vec2d& end, f32 radius, bool twoSided, f32& t,
                      Hit& out) const;

    u32 getCellCount() const { return m_cellCount; }
    i32 getCellHead(u32 cellIndex) const { return m_cellSegments[cellIndex]; }
    const vector<CollisionData>& getSegments() const { return m_segmentStore; }
    const vector<PhysObstacle>& getObstacles() const { return m_obstacles; }
    vector<PhysObstacle>& getObstacles() { return m_obstacles; }
    const vector<u32>& getLineCells() const { return m_lineCells; }
    void clearLineCells() { m_lineCells.clear(); }
    const vector<u32>& getOrderedSegments() const { return m_orderedSegments; }
    bool isObstacleGridValid() const { return m_obstacleGridValid; }
    i32 getLastObstacleCount() const { return m_lastObstacleCount; }
    // Forgets the built grid (the next refresh rebuilds it).
    void invalidate()
    {
        m_obstacleGridValid = false;
        m_lastObstacleCount = -1;
    }
    // Cell coordinate of a position, truncated towards zero.
    i32 cellX(f32 x) const { return cellOf((x - m_origin.x) * m_invCellSize); }
    i32 cellY(f32 y) const { return cellOf((y - m_origin.y) * m_invCellSize); }
    // No grid reaches this many cells from its origin: a coordinate beyond
    // (or not finite: NaN gives 0) is held there, so a line's walk over the
    // cells stays bounded and its sums cannot overflow.
    static constexpr f32 MaxCellReach = 1048576.0f;
    static i32 cellOf(f32 cells)
    {
        return Math::checkedFloatToInt<i32>(cells < -MaxCellReach  ? -MaxCellReach
                                            : cells > MaxCellReach ? MaxCellReach
                                                                   : cells);
    }

private:
    Vec2d m_origin = Vec2d(0.0f, 0.0f);
    f32 m_cellSize = 1.0f;
    f32 m_invCellSize = 1.0f;
    i32 m_width = 0;
    i32 m_height = 0;
    u32 m_cellCount = 0;

    vector<PhysObstacle> m_obstacles;
    i32 m_lastObstacleCount = -1;
    bool m_obstacleGridValid = false;
    i32* m_cellSegments = nullptr;
    vector<CollisionData> m_segmentStore;
    vector<u32> m_lineCells;
    vector<CollisionOrder> m_segmentOrder;
    vector<u32> m_orderedSegments;
};
} // namespace ZOR
