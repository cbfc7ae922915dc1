#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "engine/actors/Actor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZOR
{
QD2_DigRegionManager::QD2_DigRegionManager()
{
    _instance = this;
}

QD2_DigRegionManager::~QD2_DigRegionManager() = default;

void QD2_DigRegionManager::registerDigRegion(QD2_DigRegionComponent* region)
{
    if (region != nullptr && std::find(m_regions.begin(), m_regions.end(), region) == m_regions.end())
        m_regions.push_back(region);
}

void QD2_DigRegionManager::unregisterDigRegion(QD2_DigRegionComponent* region)
{
    const auto it = std::find(m_regions.begin(), m_regions.end(), region);
    if (it != m_regions.end())
        m_regions.erase(it);
}

void QD2_DigRegionManager::onMovingDigShape(QD2_DigShapeComponent* shape)
{
    if (shape == nullptr)
        return;
    // By index: a region may not leave the list while it digs, but the list
    // may grow.
    for (u32 i = 0; i < m_regions.size(); ++i)
        m_regions[i]->updateFromDigShape(shape);
}

bool QD2_DigRegionManager::initMirror(const Vec2d& pos, const QD2_DigRegionComponent* region,
                                      const QD2_DigShapeComponent* shape)
{
    m_points.clear();
    if (region == nullptr || shape == nullptr)
        return initMirrorFromPoints();
    const Actor* owner = region->getActor();
    const auto* polygon = shape->getDigShapePointList();
    Transform2d xf;
    shape->getDigShapeTransformFromPos(xf, pos);
    if (polygon != nullptr)
    {
        m_points.reserve(polygon->size());
        for (const Vec2d& p : *polygon)
            m_points.push_back(
                QD2_DigRegionComponent::inverseTransformPos(region->getGridToWorld(), xf.transformPos(p)));
    }
    return owner != nullptr ? initMirrorFromPoints(owner->getUserFriendly().cStr()) : initMirrorFromPoints();
}

bool QD2_DigRegionManager::initMirrorFromPoints(const char* owner)
{
    f32 minX = 3.4028235e38f;
    f32 minY = 3.4028235e38f;
    f32 maxX = -3.4028235e38f;
    f32 maxY = -3.4028235e38f;
    bool finite = true;
    for (const Vec2d& p : m_points)
    {
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    if (m_points.empty())
        minX = minY = maxX = maxY = 0.0f;
    // Coordinates far outside any grid would not fit the integers below.
    const f32 limit = 1073741824.0f;
    if (!finite ||
        !(std::fabs(minX) < limit && std::fabs(minY) < limit && std::fabs(maxX) < limit && std::fabs(maxY) < limit))
    {
        ZOR_LOG_WARNING("QD2_DigRegionManager: a dig polygon step with grid points that are not finite or out of "
                        "range is skipped");
        m_mirror.clear();
        m_mirrorCols = m_mirrorRows = 0;
        return false;
    }
    const i64 x0 = static_cast<i64>(minX);
    const i64 y0 = static_cast<i64>(minY);
    const i64 x1 = static_cast<i64>(maxX);
    const i64 y1 = static_cast<i64>(maxY);
    const i64 cols = x1 + 3 - x0;
    const i64 rows = y1 + 3 - y0;
    if (!checkDataCount(static_cast<u64>(cols) * static_cast<u64>(rows), k_maxMirrorCells, owner,
                        "dig polygon step mirror cells"))
    {
        m_mirror.clear();
        m_mirrorCols = m_mirrorRows = 0;
        return false;
    }
    m_mirrorCols = static_cast<i32>(cols);
    m_mirrorRows = static_cast<i32>(rows);
    m_mirrorOriginX = static_cast<i32>(x0 - 1);
    m_mirrorOriginY = static_cast<i32>(y0 - 1);
    m_toMirrorX = static_cast<i32>(1 - x0);
    m_toMirrorY = static_cast<i32>(1 - y0);
    m_mirror.clear();
    if (!m_mirror.resize(static_cast<u32>(cols * rows), k_mirrorFree))
    {
        ZOR_LOG_ERROR("QD2_DigRegionManager: no memory for a dig polygon mirror");
        m_mirror.clear();
        m_mirrorCols = m_mirrorRows = 0;
        return false;
    }
    return true;
}

u32 QD2_DigRegionManager::getMirror(i32 x, i32 y) const
{
    if (x < 0 || y < 0 || x >= m_mirrorCols || y >= m_mirrorRows)
        return k_mirrorOutside;
    return m_mirror[static_cast<u32>(x + y * m_mirrorCols)];
}

void QD2_DigRegionManager::markMirror(i32 x, i32 y)
{
    if (x >= 0 && y >= 0 && x < m_mirrorCols && y < m_mirrorRows)
        m_mirror[static_cast<u32>(x + y * m_mirrorCols)] = k_mirrorOutline;
}

void QD2_DigRegionManager::fullMirror()
{
    const u32 n = m_points.size();
    if (n == 0 || m_mirror.empty())
        return;
    const auto cell = [](f32 v) { return static_cast<i32>(v); };
    for (u32 i = 0; i < n; ++i)
    {
        const Vec2d& a = m_points[i];
        const Vec2d& b = m_points[i + 1 < n ? i + 1 : 0];
        bresenham(cell(a.x) + m_toMirrorX, cell(a.y) + m_toMirrorY, cell(b.x) + m_toMirrorX, cell(b.y) + m_toMirrorY);
    }
}

void QD2_DigRegionManager::bresenham(i32 x0, i32 y0, i32 x1, i32 y1)
{
    const i32 dx = std::abs(x1 - x0);
    const i32 dy = std::abs(y1 - y0);
    const i32 sx = x1 - x0 > 0 ? 1 : -1;
    const i32 sy = y1 - y0 > 0 ? 1 : -1;
    i32 x = x0;
    i32 y = y0;
    if (dx < dy)
    {
        if (y0 == y1)
            return;
        i32 err = 2 * dx - dy;
        while (y != y1)
        {
            markMirror(x, y);
            if (err > 0)
                x += sx;
            y += sy;
            err += err > 0 ? 2 * (dx - dy) : 2 * dx;
        }
    }
    else
    {
        if (x0 == x1)
            return;
        i32 err = 2 * dy - dx;
        while (x != x1)
        {
            markMirror(x, y);
            x += sx;
            if (err > 0)
                y += sy;
            err += err > 0 ? 2 * (dy - dx) : 2 * dy;
        }
    }
}

void QD2_DigRegionManager::emptyMirror()
{
    if (m_mirror.empty())
        return;
    m_fillStack.clear();
    const auto take = [this](i32 x, i32 y)
    {
        u32& value = m_mirror[static_cast<u32>(x + y * m_mirrorCols)];
        if (value != k_mirrorFree)
            return;
        value = k_mirrorOutside;
        m_fillStack.push_back(PointCoord{x, y});
    };
    take(0, 0);
    while (!m_fillStack.empty())
    {
        const PointCoord p = m_fillStack.back();
        m_fillStack.pop_back();
        if (p.x > 0)
            take(p.x - 1, p.y);
        if (p.x < m_mirrorCols - 1)
            take(p.x + 1, p.y);
        if (p.y > 0)
            take(p.x, p.y - 1);
        if (p.y < m_mirrorRows - 1)
            take(p.x, p.y + 1);
    }
}
} // namespace ZOR
