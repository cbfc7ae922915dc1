#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
QD2_DigRegionComponent::QD2_DigRegionComponent()
{
    if (QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr())
        manager->getRegions().push_back(this);
}

QD2_DigRegionComponent::~QD2_DigRegionComponent()
{
    if (QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr())
    {
        auto& regions = manager->getRegions();
        regions.erase(std::remove(regions.begin(), regions.end(), this), regions.end());
    }
}

void QD2_DigRegionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void QD2_DigRegionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void QD2_DigRegionComponent::setGrid(u32 width, u32 height, f32 cellSize, const Vec2d& origin)
{
    m_width = width;
    m_height = height;
    m_cellSize = cellSize > 0.0f ? cellSize : 1.0f;
    m_origin = origin;
    m_cells.clear();
    if (!m_cells.resize(width * height, 1))
    {
        ZOR_LOG_ERROR("QD2_DigRegionComponent: no memory for a %ux%u grid", width, height);
        m_width = 0;
        m_height = 0;
    }
}

u8 QD2_DigRegionComponent::getCell(u32 x, u32 y) const
{
    return x < m_width && y < m_height ? m_cells[static_cast<size_t>(y) * m_width + x] : 0;
}

void QD2_DigRegionComponent::setCell(u32 x, u32 y, u8 value)
{
    if (x < m_width && y < m_height)
        m_cells[static_cast<size_t>(y) * m_width + x] = value;
}

Vec2d QD2_DigRegionComponent::actorPos() const
{
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

void QD2_DigRegionComponent::getGridAABB(AABB& out, bool world) const
{
    const Vec2d min = m_origin + (world ? actorPos() : Vec2d(0.0f, 0.0f));
    out = AABB(min, min + Vec2d(m_width * m_cellSize, m_height * m_cellSize));
}

Vec2d QD2_DigRegionComponent::getGridCoordFromGlobalPos(const Vec2d& pos) const
{
    const Vec2d local = pos - actorPos() - m_origin;
    return Vec2d(local.x / m_cellSize, local.y / m_cellSize);
}

f32 QD2_DigRegionComponent::getGridQuadEmptinessRatio(const Vec2d& a, const Vec2d& b, u32 clampMode) const
{
    // The cells the quad touches: [x0, x1) x [y0, y1), at least one cell.
    f32 x0 = std::floor(std::min(a.x, b.x));
    f32 y0 = std::floor(std::min(a.y, b.y));
    f32 x1 = std::max(x0 + 1.0f, std::ceil(std::max(a.x, b.x)));
    f32 y1 = std::max(y0 + 1.0f, std::ceil(std::max(a.y, b.y)));
    const f32 w = static_cast<f32>(m_width);
    const f32 h = static_cast<f32>(m_height);
    if (clampMode == k_clampToGrid)
    {
        x0 = std::max(x0, 0.0f);
        y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, w);
        y1 = std::min(y1, h);
    }
    else if (x0 < 0.0f || y0 < 0.0f || x1 > w || y1 > h)
        return -1.0f;
    if (!(x0 < x1 && y0 < y1))
        return -1.0f;
    u32 total = 0;
    u32 empty = 0;
    for (u32 y = static_cast<u32>(y0); y < static_cast<u32>(y1); ++y)
    {
        for (u32 x = static_cast<u32>(x0); x < static_cast<u32>(x1); ++x)
        {
            ++total;
            if (getCell(x, y) == 0)
                ++empty;
        }
    }
    return static_cast<f32>(empty) / static_cast<f32>(total);
}
} // namespace ZOR
