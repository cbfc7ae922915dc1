#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// The registry of the dig regions active in the world, and the scratch
// raster (the mirror) into which a polygon dig shape is drawn in a region's
// grid coordinates before the region applies it: the outline is drawn with
// lines, the outside flood-filled, and every cell left below 2 lies on or
// inside the polygon. The game interface makes it at start-up (memory
// category 18); constructing it makes it the singleton, and its destructor
// forgets the singleton when it is this object.

namespace ZOR
{
class QD2_DigRegionComponent;
class QD2_DigShapeComponent;

class QD2_DigRegionManager : public TemplateSingleton<QD2_DigRegionManager>
{
public:
    // Mirror cell values.
    static constexpr u32 k_mirrorFree = 0;
    static constexpr u32 k_mirrorOutline = 1;
    static constexpr u32 k_mirrorOutside = 2;
    // Largest mirror a polygon step may need; a bigger one is refused.
    static constexpr u32 k_maxMirrorCells = 1u << 22;

    struct PointCoord
    {
        i32 x = 0;
        i32 y = 0;
    };

    QD2_DigRegionManager();
    virtual ~QD2_DigRegionManager();
    QD2_DigRegionManager(const QD2_DigRegionManager&) = delete;
    QD2_DigRegionManager& operator=(const QD2_DigRegionManager&) = delete;

    vector<QD2_DigRegionComponent*, MemoryId::mId_Vector>& getRegions() { return m_regions; }
    // Appends the region unless it is already listed.
    void registerDigRegion(QD2_DigRegionComponent* region);
    // Removes the first entry equal to the region, if any.
    void unregisterDigRegion(QD2_DigRegionComponent* region);
    // Hands the shape to every registered region, in registration order.
    void onMovingDigShape(QD2_DigShapeComponent* shape);

    // ---- mirror of one polygon brush step
    // Sizes and clears the mirror for the shape placed at pos, in the
    // region's grid coordinates; false (and an empty mirror) when a point is
    // not finite or the mirror would be too big.
    bool initMirror(const Vec2d& pos, const QD2_DigRegionComponent* region, const QD2_DigShapeComponent* shape);
    void fullMirror();
    void emptyMirror();
    void bresenham(i32 x0, i32 y0, i32 x1, i32 y1);

    const vector<Vec2d, MemoryId::mId_Vector>& getPoints() const { return m_points; }
    vector<Vec2d, MemoryId::mId_Vector>& getPoints() { return m_points; }
    u32 getMirror(i32 x, i32 y) const;
    i32 getMirrorCols() const { return m_mirrorCols; }
    i32 getMirrorRows() const { return m_mirrorRows; }
    i32 getMirrorOriginX() const { return m_mirrorOriginX; }
    i32 getMirrorOriginY() const { return m_mirrorOriginY; }
    // Sizes the mirror from the points as initMirror does once they are in
    // grid coordinates; `owner` names the digging region in the log line of
    // a mirror above the limit.
    bool initMirrorFromPoints(const char* owner = "QD2_DigRegionManager");

private:
    void markMirror(i32 x, i32 y);

    vector<QD2_DigRegionComponent*, MemoryId::mId_Vector> m_regions;
    vector<Vec2d, MemoryId::mId_Vector> m_points;
    vector<u32, MemoryId::mId_Vector> m_mirror;
    i32 m_mirrorCols = 0;
    i32 m_mirrorRows = 0;
    i32 m_mirrorOriginX = 0;
    i32 m_mirrorOriginY = 0;
    i32 m_toMirrorX = 0;
    i32 m_toMirrorY = 0;
    vector<PointCoord, MemoryId::mId_Vector> m_fillStack;
};
} // namespace ZOR
