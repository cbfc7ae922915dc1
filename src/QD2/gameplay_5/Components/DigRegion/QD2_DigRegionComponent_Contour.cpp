// The dig region: merging thin runs of cells, and the contour scan that
// turns the grid into closed loops of vertices.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "engine/actors/Actor.h"

#include <algorithm>

namespace ZOR
{
void QD2_DigRegionComponent::initMergeCount()
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    if (tpl != nullptr && tpl->m_extremityMode)
        m_mergeRunLength = static_cast<i32>(m_rows) - 3;
    else
        m_mergeRunLength = tpl != nullptr ? static_cast<i32>(std::min<u32>(tpl->m_mergeRunLength, 0x7FFFFFFFu)) : 1;
}

void QD2_DigRegionComponent::mergeGridArea(bool value, i32 col0, i32 col1, i32 row0, i32 row1)
{
    if (m_cellCount == 0)
        return;
    col0 = std::max(col0, 0);
    row0 = std::max(row0, 0);
    col1 = std::min(col1, static_cast<i32>(m_cols) - 1);
    row1 = std::min(row1, static_cast<i32>(m_rows) - 1);
    const i32 h = m_mergeRunLength;
    if (h <= 0 || col0 > col1 || row0 > row1)
        return;
    auto flip = [&](u32 index)
    {
        BoxDatas& cell = m_grid[index];
        cell.flags = static_cast<u8>(cell.flags ^ (BoxDatas::Solid | BoxDatas::Changed));
        resetBoxRegenerationFromMerge(index);
    };
    // One line of cells: from first, count cells, step apart.
    auto mergeLine = [&](u32 first, i32 count, u32 step)
    {
        i32 i = 0;
        while (i < count && m_grid[first + static_cast<u32>(i) * step].isSolid() == value)
            ++i;
        while (i < count)
        {
            while (i < count && m_grid[first + static_cast<u32>(i) * step].isSolid() != value)
                ++i;
            const i32 start = i;
            while (i < count && m_grid[first + static_cast<u32>(i) * step].isSolid() == value)
                ++i;
            // A run that still continues at the end of the area is kept.
            if (i < count && i - start <= h)
                for (i32 k = start; k < i; ++k)
                    flip(first + static_cast<u32>(k) * step);
        }
    };
    for (i32 r = row0; r <= row1; ++r)
        mergeLine(cellIndex(static_cast<u32>(col0), static_cast<u32>(r)), col1 - col0 + 1, 1);
    for (i32 c = col0; c <= col1; ++c)
        mergeLine(cellIndex(static_cast<u32>(c), static_cast<u32>(row0)), row1 - row0 + 1, m_cols);
}

void QD2_DigRegionComponent::processMergeGrid()
{
    const bool natural = m_naturalSolid != 0;
    const i32 lastCol = static_cast<i32>(m_cols) - 1;
    const i32 lastRow = static_cast<i32>(m_rows) - 1;
    mergeGridArea(natural, 0, lastCol, 0, lastRow);
    mergeGridArea(!natural, 0, lastCol, 0, lastRow);
}

void QD2_DigRegionComponent::buildEdgeList()
{
    const i32 spacing = static_cast<i32>(m_particleSpacingCells);
    for (i32& row : m_lastParticleRow)
        row = -spacing;
    m_edgeRelay.clear();
    if (m_cols < 3 || m_rows < 3 || !m_edgeRelay.resize(m_cols, EdgeRelay()))
        return;
    constexpr u32 none = EdgeDig::k_none;
    const f32 d = m_cellSize;
    const f32 H = m_insetRatio * d;
    for (u32 r = 1; r + 1 < m_rows; ++r)
    {
        m_lastParticleColumn = -spacing;
        // Vertex reached by an edge going left along the row's upper corner
        // line, and vertex whose edge goes right along its lower line.
        u32 pendingLeft = none;
        u32 pendingRight = none;
        // Nearest column line left of the current cell where earth and
        // empty cells meet in this row.
        u32 leftLine = 0;
        for (u32 c = 1; c + 1 < m_cols; ++c)
        {
            BoxDatas& cell = m_grid[cellIndex(c, r)];
            auto solidAt = [&](u32 col, u32 row) { return m_grid[cellIndex(col, row)].isSolid() ? 1u : 0u; };
            const bool lineHere = solidAt(c - 1, r) != solidAt(c, r);
            // A vertex of the contour crossed by that line: the end of an
            // upward edge when the earth lies left of it, the start of a
            // downward edge otherwise.
            auto contourAt = [&](u32 line) -> u32
            {
                if (line == 0)
                    return none;
                return solidAt(line - 1, r) != 0 ? m_edgeRelay[line].up : m_edgeRelay[line].down;
            };
            if (cell.isSolid())
            {
                const u32 L = solidAt(c - 1, r), R = solidAt(c + 1, r);
                const u32 P = solidAt(c, r - 1), N = solidAt(c, r + 1);
                const u32 PL = solidAt(c - 1, r - 1), PR = solidAt(c + 1, r - 1);
                const u32 NL = solidAt(c - 1, r + 1), NR = solidAt(c + 1, r + 1);
                const f32 x0 = static_cast<f32>(c) * d + H;
                const f32 x1 = static_cast<f32>(c + 1) * d - H;
                const f32 y0 = static_cast<f32>(r) * d + H;
                const f32 y1 = static_cast<f32>(r + 1) * d - H;
                auto add = [&](u32 type, const Vec2d& pos, u32 line)
                {
                    const u32 index = m_edges.size();
                    EdgeDig vertex;
                    vertex.pos = pos;
                    vertex.type = type;
                    if (!m_edges.push_back(vertex))
                        return;
                    EdgeRelay& relay = m_edgeRelay[line];
                    auto link = [&](u32 from)
                    {
                        if (from != none)
                            m_edges[from].next = index;
                    };
                    switch (type)
                    {
                    case 0: // in going down, out going right
                        link(relay.down);
                        pendingRight = index;
                        break;
                    case 1: // in going right, out going up
                        link(pendingRight);
                        m_edges[index].next = relay.up;
                        break;
                    case 2: // in going up, out going left
                        relay.up = index;
                        m_edges[index].next = pendingLeft;
                        break;
                    case 3: // in going left, out going down
                        pendingLeft = index;
                        relay.down = index;
                        m_edges[index].leftLink = contourAt(leftLine);
                        break;
                    case 4: // in going up, out going right
                        relay.up = index;
                        pendingRight = index;
                        m_edges[index].leftLink = contourAt(lineHere ? c : leftLine);
                        break;
                    case 5: // in going right, out going down
                        link(pendingRight);
                        relay.down = index;
                        break;
                    case 6: // in going left, out going up
                        pendingLeft = index;
                        m_edges[index].next = relay.up;
                        break;
                    default: // 7: in going down, out going left
                        link(relay.down);
                        m_edges[index].next = pendingLeft;
                        break;
                    }
                };
                auto corner = [&](u32 code, u32 convexType, u32 concaveType, const Vec2d& pos, u32 line)
                {
                    if (code <= 1)
                        add(convexType, pos, line);
                    else if (code == 6)
                        add(concaveType, pos, line);
                };
                corner(4 * L + 2 * P + PL, 3, 7, Vec2d(x0, y0), c);
                corner(4 * P + 2 * R + PR, 2, 6, Vec2d(x1, y0), c + 1);
                corner(4 * N + 2 * L + NL, 0, 5, Vec2d(x0, y1), c);
                corner(4 * R + 2 * N + NR, 1, 4, Vec2d(x1, y1), c + 1);
            }
            if (lineHere)
                leftLine = c;
            if ((cell.flags & BoxDatas::Changed) != 0)
            {
                cell.flags &= static_cast<u8>(~BoxDatas::Changed);
                checkPlayParticles(cell, static_cast<i32>(c), static_cast<i32>(r));
            }
            const bool requested = (cell.flags & BoxDatas::ProtectRequested) != 0;
            cell.flags = static_cast<u8>(
                (cell.flags & ~(BoxDatas::Protected | BoxDatas::ProtectRequested | BoxDatas::Reserved)) |
                (requested ? BoxDatas::Protected : 0));
        }
    }
}

void QD2_DigRegionComponent::checkPlayParticles(BoxDatas& cell, i32 col, i32 row)
{
    const i32 spacing = static_cast<i32>(m_particleSpacingCells);
    if (col - m_lastParticleColumn < spacing || !checkPlayParticlesAxeY(col, row))
        return;
    updateParticlesStillPlayedAxeY(col, row);
    m_lastParticleColumn = col;
    const Vec2d pos = m_gridToWorld.transformPos(Vec2d(static_cast<f32>(col) + 0.5f, static_cast<f32>(row) + 0.5f));
    playParticles(Vec3d(pos.x, pos.y, m_actor != nullptr ? m_actor->getDepth() : 0.0f), cell.isSolid(), cell.digAngle);
}

bool QD2_DigRegionComponent::checkPlayParticlesAxeY(i32 col, i32 row) const
{
    const i32 spacing = static_cast<i32>(m_particleSpacingCells);
    const i32 j0 = std::max(1, col - spacing + 1);
    const i32 j1 = std::min(col + spacing - 1, static_cast<i32>(m_cols) - 1);
    for (i32 j = j0; j <= j1; ++j)
        if (static_cast<u32>(j) < m_lastParticleRow.size() && row - m_lastParticleRow[static_cast<u32>(j)] < spacing)
            return false;
    return true;
}

void QD2_DigRegionComponent::updateParticlesStillPlayedAxeY(i32 col, i32 row)
{
    const i32 spacing = static_cast<i32>(m_particleSpacingCells);
    const i32 j0 = std::max(1, col - spacing + 1);
    const i32 j1 = std::min(col + spacing - 1, static_cast<i32>(m_cols) - 1);
    for (i32 j = j0; j <= j1; ++j)
        if (static_cast<u32>(j) < m_lastParticleRow.size())
            m_lastParticleRow[static_cast<u32>(j)] = row;
}
} // namespace ZOR
