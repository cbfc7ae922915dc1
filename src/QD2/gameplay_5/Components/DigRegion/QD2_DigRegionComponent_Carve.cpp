// The dig region: carving the starting grid from the dig friezes of its
// scene.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Triangulate.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace DigCarveDetail
{
// Farthest a carved point may lie from the region, in cells; farther ones
// could not be placed in the grid's integers.
constexpr f32 k_maxCarveCoord = 1073741824.0f;

i64 truncCarve(f32 v)
{
    return Math::checkedFloatToInt<i64>(std::clamp(v, -k_maxCarveCoord, k_maxCarveCoord), -1073741824);
}

void clearLowBits(vector<QD2_DigBoxDatas, MemoryId::mId_Vector>& cells)
{
    const u8 keep = static_cast<u8>(~(QD2_DigBoxDatas::Locked | QD2_DigBoxDatas::Solid | QD2_DigBoxDatas::Changed));
    for (QD2_DigBoxDatas& cell : cells)
        cell.flags &= keep;
}
} // namespace DigCarveDetail

void QD2_DigRegionComponent::initGridFromDigFriezes()
{
    resetGrid();
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    if (scene != nullptr)
    {
        Scene::FriseList friezes;
        scene->getFriezes(friezes);
        const DepthRange depth(m_actor->getDepth());
        for (const Frise* frieze : friezes)
        {
            const FriseConfig* config = frieze != nullptr ? frieze->getConfig() : nullptr;
            if (config == nullptr || !config->isDigFrieze())
                continue;
            if (DepthRange(frieze->getDepth()) != depth || !frieze->getAABB().checkOverlap(m_bounds))
                continue;
            processDigFrieze(frieze, config->isDigLock());
        }
    }
    processMergeGrid();
    initBoxRegenerationState();
    recomputeData(getBorder());
    if (isExtremityMode())
    {
        setExtremityPosInit();
        recomputeData(getBorder());
    }
}

bool QD2_DigRegionComponent::processDigFrieze(const Frise* frieze, bool lock)
{
    if (frieze == nullptr || m_cellCount == 0)
        return false;
    const PolyPointList& list = frieze->getPointList();
    u32 n = list.getPosCount();
    if (n <= 2)
        return false;
    if (list.isLooping())
    {
        if (n < 4)
            return false;
        --n;
    }

    Transform2d friezeXf;
    const f32 angle = frieze->getAngle();
    friezeXf.setFrom(frieze->get2DPos(), Vec2d(std::cos(angle), std::sin(angle)), frieze->getScale(),
                     frieze->isFlipped());
    vector<Vec2d> points;
    points.reserve(n);
    Vec2d lo(3.4028235e38f, 3.4028235e38f);
    Vec2d hi(-3.4028235e38f, -3.4028235e38f);
    for (u32 i = 0; i < n; ++i)
    {
        const Vec2d local = inverseTransformPos(m_localToWorld, friezeXf.transformPos(list.getPosAt(i)));
        if (!std::isfinite(local.x) || !std::isfinite(local.y))
        {
            ZOR_LOG_WARNING("QD2_DigRegionComponent: a dig frieze with points that are not finite is ignored");
            return false;
        }
        points.push_back(local);
        lo = Vec2d(std::min(lo.x, local.x), std::min(lo.y, local.y));
        hi = Vec2d(std::max(hi.x, local.x), std::max(hi.y, local.y));
    }
    vector<u16> indices;
    indices.reserve(3 * n);
    if (!Triangulate::ProcessIndexes(points, indices))
        return false;

    // A margin of one world unit on every side.
    const Vec2d origin(lo.x - 1.0f, lo.y - 1.0f);
    // Divided, not multiplied by a rounded reciprocal: the origin's
    // truncation to a cell must not move a tunnel by a column.
    const Vec2d originCells(origin.x / m_cellSize, origin.y / m_cellSize);
    if (!(std::fabs(originCells.x) < DigCarveDetail::k_maxCarveCoord &&
          std::fabs(originCells.y) < DigCarveDetail::k_maxCarveCoord))
    {
        ZOR_LOG_WARNING("QD2_DigRegionComponent: a dig frieze far outside the region is ignored");
        return false;
    }
    for (Vec2d& p : points)
        p = Vec2d((p.x - origin.x) / m_cellSize, (p.y - origin.y) / m_cellSize);

    QD2_DigRegionComponent shapeGrid;
    shapeGrid.m_width = hi.x + 1.0f - origin.x;
    shapeGrid.m_height = hi.y + 1.0f - origin.y;
    shapeGrid.m_cellSize = m_cellSize;
    shapeGrid.initParams();
    if (shapeGrid.m_cellCount == 0)
    {
        ZOR_LOG_WARNING("QD2_DigRegionComponent: a dig frieze's carving grid is too big; the frieze is ignored");
        return false;
    }
    DigCarveDetail::clearLowBits(shapeGrid.m_grid);
    vector<BoxDatas, MemoryId::mId_Vector> finalCells;
    if (!finalCells.resize(shapeGrid.m_grid.size(), BoxDatas()))
    {
        ZOR_LOG_ERROR("QD2_DigRegionComponent: no memory to carve a dig frieze");
        return false;
    }
    for (u32 first = 0; first + 2 < indices.size(); first += 3)
    {
        processTriangleRasterization(&shapeGrid, points, indices, first);
        copyTempShapeGridOnFinalShapeGrid(shapeGrid.m_grid, finalCells);
        DigCarveDetail::clearLowBits(shapeGrid.m_grid);
    }
    applyFinalShapeGrid(&shapeGrid, finalCells, originCells, lock);
    return true;
}

void QD2_DigRegionComponent::setOutlineCell(i64 col, i64 row)
{
    // A cheap range check on every outline write.
    if (col < 0 || row < 0 || col >= static_cast<i64>(m_cols) || row >= static_cast<i64>(m_rows))
        return;
    m_grid[cellIndex(static_cast<u32>(col), static_cast<u32>(row))].flags |= BoxDatas::Solid;
}

void QD2_DigRegionComponent::processTriangleRasterization(QD2_DigRegionComponent* shapeGrid,
                                                          const vector<Vec2d>& points, const vector<u16>& indices,
                                                          u32 first)
{
    using DigCarveDetail::truncCarve;
    if (shapeGrid == nullptr || first + 2 >= indices.size())
        return;
    const u32 ia = indices[first];
    const u32 ib = indices[first + 1];
    const u32 ic = indices[first + 2];
    if (ia >= points.size() || ib >= points.size() || ic >= points.size())
        return;
    const Vec2d corners[3] = {points[ia], points[ib], points[ic]};
    const i64 rows = shapeGrid->m_rows;
    const i64 cols = shapeGrid->m_cols;
    i64 minRow = rows;
    i64 minCol = cols;
    i64 maxRow = 0;
    i64 maxCol = 0;
    // Longest edge walked: the carving grid's diagonal bounds every edge.
    const f32 maxLength = static_cast<f32>(rows + cols);
    for (u32 e = 0; e < 3; ++e)
    {
        const Vec2d& a = corners[e];
        const Vec2d& b = corners[(e + 1) % 3];
        const Vec2d d = b - a;
        const f32 length = std::min(d.norm(), maxLength);
        const Vec2d dir = length > 0.0f ? d * (1.0f / d.norm()) : Vec2d(0.0f, 0.0f);
        // std::min lets a NaN length through: its edge is one step.
        const u32 steps = Math::checkedFloatToInt<u32>(length) + 1;
        for (u32 s = 0; s < steps; ++s)
        {
            const f32 t = static_cast<f32>(s);
            shapeGrid->setOutlineCell(truncCarve(a.x + dir.x * t), truncCarve(a.y + dir.y * t));
        }
        minRow = std::min(minRow, truncCarve(a.y));
        maxRow = std::max(maxRow, truncCarve(a.y));
        minCol = std::min(minCol, truncCarve(a.x));
        maxCol = std::max(maxCol, truncCarve(a.x));
    }
    const i64 rowFirst = std::max<i64>(1, minRow);
    const i64 rowLast = std::min<i64>(maxRow, rows - 1);
    const i64 colFirst = std::max<i64>(1, minCol);
    const i64 colLast = std::min<i64>(maxCol, cols - 1);
    for (i64 r = rowFirst; r <= rowLast; ++r)
    {
        i64 left = -1;
        i64 right = -1;
        for (i64 c = colFirst; c <= colLast; ++c)
        {
            if (!shapeGrid->m_grid[shapeGrid->cellIndex(static_cast<u32>(c), static_cast<u32>(r))].isSolid())
                continue;
            if (left < 0)
                left = c;
            right = c;
        }
        if (left < 0 || right - left <= 1)
            continue;
        for (i64 c = left + 1; c < right; ++c)
            shapeGrid->m_grid[shapeGrid->cellIndex(static_cast<u32>(c), static_cast<u32>(r))].flags |= BoxDatas::Solid;
    }
}

void QD2_DigRegionComponent::copyTempShapeGridOnFinalShapeGrid(const vector<BoxDatas, MemoryId::mId_Vector>& source,
                                                               vector<BoxDatas, MemoryId::mId_Vector>& target)
{
    const u32 count = std::min(source.size(), target.size());
    for (u32 i = 0; i < count; ++i)
        if (source[i].isSolid())
            target[i].flags |= BoxDatas::Solid;
}

void QD2_DigRegionComponent::applyFinalShapeGrid(const QD2_DigRegionComponent* shapeGrid,
                                                 const vector<BoxDatas, MemoryId::mId_Vector>& finalCells,
                                                 const Vec2d& originCells, bool lock)
{
    if (shapeGrid == nullptr || finalCells.size() < shapeGrid->m_cellCount)
        return;
    const i64 ox = DigCarveDetail::truncCarve(originCells.x);
    const i64 oy = DigCarveDetail::truncCarve(originCells.y);
    for (u32 i = 0; i < shapeGrid->m_rows; ++i)
    {
        const i64 r = oy + i;
        if (r <= 0 || r >= static_cast<i64>(m_rows) - 1)
            continue;
        for (u32 j = 0; j < shapeGrid->m_cols; ++j)
        {
            const i64 c = ox + j;
            if (c <= 0 || c >= static_cast<i64>(m_cols) - 1)
                continue;
            if (!finalCells[shapeGrid->cellIndex(j, i)].isSolid())
                continue;
            BoxDatas& cell = m_grid[cellIndex(static_cast<u32>(c), static_cast<u32>(r))];
            cell.flags ^= BoxDatas::Solid;
            if (lock)
                cell.flags |= BoxDatas::Locked;
        }
    }
}
} // namespace ZOR
