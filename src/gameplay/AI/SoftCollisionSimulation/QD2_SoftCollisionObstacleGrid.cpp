#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionObstacleGrid.h"

#include "core/container/FixedArray.h"
#include "core/math/AABB.h"
#include "engine/physics/Collision/Intersection.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionCellGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZOR
{
namespace
{
constexpr u32 ObstacleGridFilterMask = 0x42u;
constexpr f32 ObstacleGridSameEndSq = 1e-5f;

bool obstacleGridSamePoint(const Vec2d& a, const Vec2d& b)
{
    const Vec2d d = a - b;
    return d.x * d.x + d.y * d.y < ObstacleGridSameEndSq;
}
} // namespace

void QD2_SoftCollisionObstacleGrid::setGeometry(const Vec2d& origin, f32 cellSize, i32 width, i32 height)
{
    m_origin = origin;
    m_cellSize = cellSize;
    m_invCellSize = cellSize > 0.0f ? 1.0f / cellSize : 0.0f;
    m_width = width;
    m_height = height;
    // The cell grid keeps at most MaxCells cells; sizes beyond that (never
    // handed over by the cell grid) give no obstacle cells.
    const i64 cells = static_cast<i64>(width) * height;
    m_cellCount =
        width > 0 && height > 0 && cells <= QD2_SoftCollisionCellGrid::MaxCells ? static_cast<u32>(cells) : 0u;
}

void QD2_SoftCollisionObstacleGrid::reserveOrderLists()
{
    m_orderedSegments.reserve(8);
    m_segmentOrder.reserve(16);
}

void QD2_SoftCollisionObstacleGrid::allocate()
{
    release();
    if (m_cellCount == 0)
        return;
    m_cellSegments = new i32[m_cellCount];
    for (u32 i = 0; i < m_cellCount; ++i)
        m_cellSegments[i] = NoSegment;
    m_segmentStore.clear();
    m_segmentStore.reserve(5 * m_cellCount);
    invalidate();
}

void QD2_SoftCollisionObstacleGrid::release()
{
    delete[] m_cellSegments;
    m_cellSegments = nullptr;
    m_segmentStore.clear();
    m_lineCells.clear();
    m_segmentOrder.clear();
    m_orderedSegments.clear();
    invalidate();
}

void QD2_SoftCollisionObstacleGrid::getObstaclesGrid(const AABB& gridBox, f32 z)
{
    m_obstacles.clear();
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    FixedArray<PhysCollidable*, BroadphaseCandidateMax> candidates;
    world->checkEncroachmentBroadphase(gridBox, z, ObstacleGridFilterMask, candidates);
    for (u32 i = 0; i < candidates.size(); ++i)
    {
        const PhysShape* shape = candidates[i] != nullptr ? candidates[i]->m_shape : nullptr;
        if (shape == nullptr)
            continue;
        bool known = false;
        for (const PhysObstacle& obstacle : m_obstacles)
            known = known || obstacle.m_shape == shape;
        if (!known)
            m_obstacles.push_back(PhysObstacle{shape});
    }
}

void QD2_SoftCollisionObstacleGrid::refreshIfDue(bool staticObstacles, f32 depthRangeValue)
{
    if (m_cellSegments == nullptr)
        return;
    if (!staticObstacles)
    {
        refreshObstaclesGrid(depthRangeValue);
        return;
    }
    const i32 count = static_cast<i32>(m_obstacles.size());
    if (count != m_lastObstacleCount || !m_obstacleGridValid)
    {
        m_lastObstacleCount = count;
        m_obstacleGridValid = false;
        refreshObstaclesGrid(depthRangeValue);
        m_obstacleGridValid = true;
    }
}

void QD2_SoftCollisionObstacleGrid::refreshObstaclesGrid(f32 depthRangeValue)
{
    if (m_cellSegments == nullptr)
        return;
    for (u32 i = 0; i < m_cellCount; ++i)
        m_cellSegments[i] = NoSegment;
    m_segmentStore.clear();
    for (const PhysObstacle& obstacle : m_obstacles)
    {
        const PhysShape* shape = obstacle.m_shape;
        if (shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()))
        {
            const PhysShapePolygon::Points& points = static_cast<const PhysShapePolygon*>(shape)->getVertex();
            rasterizeShape(points.data(), points.size());
        }
        else if (shape->IsClassCRC(PhysShapePolyline::GetClassCRCStatic()))
        {
            const PolyLine* polyline = static_cast<const PhysShapePolyline*>(shape)->getPolyline();
            if (polyline != nullptr && DepthRange(polyline->getDepth()).getValue() == depthRangeValue)
                rasterizeShape(*polyline);
        }
    }
}

void QD2_SoftCollisionObstacleGrid::rasterizeShape(const Vec2d* points, u32 count)
{
    for (u32 i = 0; i + 1 < count; ++i)
        rasterizeLineAndres(points[i], points[i + 1]);
}

void QD2_SoftCollisionObstacleGrid::rasterizeShape(const PolyLine& polyline)
{
    const u32 count = polyline.getPosCount();
    for (u32 i = 0; i + 1 < count; ++i)
        rasterizeLineAndres(polyline.getPosAt(i), polyline.getPosAt(i + 1));
}

void QD2_SoftCollisionObstacleGrid::rasterizeLineAndres(const Vec2d& a, const Vec2d& b)
{
    const i32 x0 = cellX(a.x);
    const i32 y0 = cellY(a.y);
    const i32 dx = cellX(b.x) - x0;
    const i32 dy = cellY(b.y) - y0;
    // The walk runs along the major axis (the one with more cells to cross)
    // and steps the minor one when the error term says so; `mark` takes
    // (major, minor) cells back to (x, y).
    const bool yMajor = std::abs(dx) < std::abs(dy);
    const i32 n = yMajor ? std::abs(dy) : std::abs(dx);
    const i32 m = yMajor ? std::abs(dx) : std::abs(dy);
    const i32 sMajor = (yMajor ? dy : dx) < 0 ? -1 : 1;
    const i32 sMinor = (yMajor ? dx : dy) < 0 ? -1 : 1;
    const auto mark = [&](i32 major, i32 minor, bool withCorners)
    {
        if (yMajor)
            setCollisionData(minor, major, a, b, withCorners);
        else
            setCollisionData(major, minor, a, b, withCorners);
    };
    setCollisionData(x0, y0, a, b, true);
    i32 major = yMajor ? y0 : x0;
    i32 minor = yMajor ? x0 : y0;
    i32 e = n;
    for (i32 step = 0; step < n; ++step)
    {
        const bool last = step + 1 == n;
        const i32 major1 = major + sMajor;
        const i32 t = e + 2 * m;
        if (t - 2 * n <= 0)
        {
            e = t;
            mark(major1, minor, last);
            major = major1;
            continue;
        }
        const i32 minor1 = minor + sMinor;
        const i32 previous = e;
        e = t - 2 * n;
        const i32 k = e + previous;
        // Where the line crosses near a cell corner, both cells beside the
        // diagonal step are marked.
        if (k <= 2 * n)
            mark(major1, minor, false);
        if (k >= 2 * n)
            mark(major, minor1, false);
        mark(major1, minor1, last);
        major = major1;
        minor = minor1;
    }
}

void QD2_SoftCollisionObstacleGrid::setCollisionData(i32 x, i32 y, const Vec2d& a, const Vec2d& b, bool withCorners)
{
    static constexpr i32 Offsets[9][2] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    if (m_cellSegments == nullptr)
        return;
    const u32 count = withCorners ? 9u : 5u;
    for (u32 i = 0; i < count; ++i)
    {
        const i32 cx = x + Offsets[i][0];
        const i32 cy = y + Offsets[i][1];
        if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height)
            continue;
        const u32 cell = static_cast<u32>(cx + cy * m_width);
        bool known = false;
        for (i32 s = m_cellSegments[cell]; s != NoSegment && !known; s = m_segmentStore[s].m_next)
            known =
                obstacleGridSamePoint(m_segmentStore[s].m_p0, a) && obstacleGridSamePoint(m_segmentStore[s].m_p1, b);
        if (known)
            continue;
        CollisionData data;
        data.m_p0 = a;
        data.m_p1 = b;
        const Vec2d d = b - a;
        data.m_length = std::sqrt(d.x * d.x + d.y * d.y);
        data.m_dir = d * (1.0f / (data.m_length + 1e-5f));
        data.m_next = m_cellSegments[cell];
        m_cellSegments[cell] = static_cast<i32>(m_segmentStore.size());
        m_segmentStore.push_back(data);
    }
}

void QD2_SoftCollisionObstacleGrid::rasterizeCollisionLineSimple(const Vec2d& a, const Vec2d& b)
{
    m_lineCells.clear();
    const i32 x = std::max(cellX(a.x), 0);
    const i32 y = std::max(cellY(a.y), 0);
    const i32 dx = std::max(cellX(b.x), 0) - x;
    const i32 dy = std::max(cellY(b.y), 0) - y;
    // One cell per step along the major axis, as in rasterizeLineAndres.
    const bool yMajor = std::abs(dx) < std::abs(dy);
    const i32 n = yMajor ? std::abs(dy) : std::abs(dx);
    const i32 m = yMajor ? std::abs(dx) : std::abs(dy);
    const i32 sMajor = (yMajor ? dy : dx) < 0 ? -1 : 1;
    const i32 sMinor = (yMajor ? dx : dy) < 0 ? -1 : 1;
    addCollisionGridPointIndex(x, y);
    i32 major = (yMajor ? y : x) + sMajor;
    i32 minor = yMajor ? x : y;
    i32 e = n;
    for (i32 step = 0; step < n; ++step)
    {
        const i32 t = e + 2 * m;
        if (t - 2 * n > 0)
        {
            minor += sMinor;
            e = t - 2 * n;
        }
        else
        {
            e = t;
        }
        if (yMajor)
            addCollisionGridPointIndex(minor, major);
        else
            addCollisionGridPointIndex(major, minor);
        major += sMajor;
    }
}

void QD2_SoftCollisionObstacleGrid::addCollisionGridPointIndex(i32 x, i32 y)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_lineCells.push_back(static_cast<u32>(x + y * m_width));
}

bool QD2_SoftCollisionObstacleGrid::sweepSegment(u32 segment, const Vec2d& start, const Vec2d& end, f32 radius,
                                                 bool twoSided, f32& t, Hit& out) const
{
    const CollisionData& data = m_segmentStore[segment];
    const Vec2d move = end - start;
    const f32 length = std::sqrt(move.x * move.x + move.y * move.y);
    const Vec2d dir = move * (1.0f / (length + 1e-5f));
    if (!twoSided && !(data.m_dir.x * dir.y - data.m_dir.y * dir.x < 0.0f))
        return false;
    if (length <= 0.0f)
        return false;
    Vec2d centre;
    if (!IntersectionMath::intersectMovingCircleWithSegment(data.m_p0, data.m_p1, data.m_dir, data.m_length, start, end,
                                                            dir, length, radius, t, centre, out.m_point, out.m_normal))
        return false;
    out.m_segment = segment;
    return true;
}

bool QD2_SoftCollisionObstacleGrid::getNearestCollision(Hit& out, u32 cellIndex, const Vec2d& start, const Vec2d& end,
                                                        f32 radius, bool twoSided) const
{
    out = Hit();
    if (m_cellSegments == nullptr || cellIndex >= m_cellCount)
        return false;
    f32 best = 99999.9f;
    bool found = false;
    for (i32 s = m_cellSegments[cellIndex]; s != NoSegment; s = m_segmentStore[s].m_next)
    {
        f32 t = 0.0f;
        Hit hit;
        if (sweepSegment(static_cast<u32>(s), start, end, radius, twoSided, t, hit) && t < best)
        {
            best = t;
            out = hit;
            found = true;
        }
    }
    return found;
}

void QD2_SoftCollisionObstacleGrid::setArrayOrderComputation(u32 cellIndex, const Vec2d& start, const Vec2d& end,
                                                             f32 radius, bool twoSided)
{
    m_segmentOrder.clear();
    m_orderedSegments.clear();
    if (m_cellSegments == nullptr || cellIndex >= m_cellCount)
        return;
    for (i32 s = m_cellSegments[cellIndex]; s != NoSegment; s = m_segmentStore[s].m_next)
    {
        f32 t = 0.0f;
        Hit hit;
        if (sweepSegment(static_cast<u32>(s), start, end, radius, twoSided, t, hit))
            m_segmentOrder.push_back(CollisionOrder{t, static_cast<u32>(s)});
    }
    // One bubble pass, not a full sort.
    for (u32 i = 0; i + 1 < m_segmentOrder.size(); ++i)
    {
        if (m_segmentOrder[i].m_time > m_segmentOrder[i + 1].m_time)
        {
            const CollisionOrder swap = m_segmentOrder[i];
            m_segmentOrder[i] = m_segmentOrder[i + 1];
            m_segmentOrder[i + 1] = swap;
        }
    }
    for (const CollisionOrder& order : m_segmentOrder)
        m_orderedSegments.push_back(order.m_segment);
}
} // namespace ZOR
