// The dig region: cells that grow back after a delay, and the safe areas
// that level events keep around a point.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "core/math/DataBounds.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZOR
{
namespace DigRegenDetail
{
i64 truncRegen(f32 v)
{
    return Math::checkedFloatToInt<i64>(std::clamp(v, -1073741824.0f, 1073741824.0f), -1073741824);
}
} // namespace DigRegenDetail

void QD2_DigRegionComponent::resetBoxRegenerationFromMerge(u32 cell)
{
    if (!isRegenerationOn() || cell >= m_regenStates.size())
        return;
    RegenState& state = m_regenStates[cell];
    if (state.state == 0)
        return;
    state.state = 2;
    state.timer = 0.0f;
}

void QD2_DigRegionComponent::updateBoxRegeneration(f32 dt)
{
    if (!isRegenerationOn() || m_regenStates.size() != m_cellCount || m_cols < 3 || m_rows < 3)
        return;
    const bool natural = m_naturalSolid != 0;
    for (u32 r = 1; r + 1 < m_rows; ++r)
    {
        for (u32 c = 1; c + 1 < m_cols; ++c)
        {
            const u32 index = cellIndex(c, r);
            RegenState& state = m_regenStates[index];
            switch (state.state)
            {
            case 4:
            {
                // The cell grew back at the last update: tell the world now.
                state.state = 1;
                const Vec2d centre =
                    m_gridToWorld.transformPos(Vec2d(static_cast<f32>(c) + 0.5f, static_cast<f32>(r) + 0.5f));
                EventDigging event;
                if (m_actor != nullptr)
                    event.setSender(m_actor->getRef());
                event.setIsRefill(natural);
                event.setDigFrom(centre);
                event.setDigTo(centre);
                event.setDigZ(m_actor != nullptr ? m_actor->getDepth() : 0.0f);
                event.setDigRadius(m_cellSize * 0.25f);
                if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
                    Singletons::m_this->m_eventManager->broadcastEvent(&event);
                break;
            }
            case 3:
                state.timer -= dt;
                state.state = 2;
                break;
            case 2:
                if (state.timer <= 0.0f)
                {
                    BoxDatas& cell = m_grid[index];
                    cell.flags =
                        static_cast<u8>((natural ? (cell.flags | BoxDatas::Solid) : (cell.flags & ~BoxDatas::Solid)) |
                                        BoxDatas::Changed);
                    m_dirtyFlags |= Dirty_GridChanged;
                    state.state = 4;
                }
                else
                {
                    state.timer -= dt;
                }
                break;
            default:
                break;
            }
        }
    }
}

void QD2_DigRegionComponent::processRegenerationSafeGPE(const Vec2d& position, f32 radius, f32 depthBelow)
{
    if (!isRegenerationOn() || m_regenStates.size() != m_cellCount || m_cols < 3 || m_rows < 3)
        return;
    using DigRegenDetail::truncRegen;
    const i64 R = transformLengthFromWorldToGridUnity(radius);
    const Vec2d grid = inverseTransformPos(m_gridToWorld, position);
    const i64 cx = truncRegen(grid.x);
    const i64 cy = truncRegen(grid.y);
    const i64 V = depthBelow == std::numeric_limits<f32>::max() ? R : transformLengthFromWorldToGridUnity(depthBelow);
    const i64 c0 = std::max<i64>(1, cx - R);
    const i64 c1 = std::min<i64>(static_cast<i64>(m_cols) - 2, cx + R);
    const i64 r0 = std::max<i64>(1, cy - V);
    const i64 r1 = std::min<i64>(static_cast<i64>(m_rows) - 2, cy + R);
    if (c0 > c1 || r0 > r1)
        return;
    const i64 sc = std::min(std::max(cx, c0), c1);
    const i64 sr = std::min(std::max(cy, r0), r1);
    const f32 rSq = static_cast<f32>(R) * static_cast<f32>(R);
    const f32 limit = rSq + 1e-5f;
    const bool natural = m_naturalSolid != 0;

    auto distSq = [&](i64 c, i64 r)
    {
        const f32 dx = static_cast<f32>(c) + 0.5f - static_cast<f32>(sc);
        const f32 dy = static_cast<f32>(r) + 0.5f - static_cast<f32>(sr);
        return dx * dx + dy * dy;
    };
    auto postpone = [&](i64 c, i64 r)
    {
        const f32 dSq = distSq(c, r);
        RegenState& state = m_regenStates[cellIndex(static_cast<u32>(c), static_cast<u32>(r))];
        if (dSq < limit && state.state == 2)
        {
            state.state = 3;
            const f32 falloff = rSq > 0.0f ? std::max(0.0f, 1.0f - dSq / rSq) : 0.0f;
            state.timer = std::max(state.timer, m_regenBaseDelay + m_regenFalloffDelay * falloff);
        }
    };
    auto isNatural = [&](i64 c, i64 r)
    { return m_grid[cellIndex(static_cast<u32>(c), static_cast<u32>(r))].isSolid() == natural; };
    auto column = [&](i64 c)
    {
        postpone(c, sr);
        for (i64 r = sr - 1; r >= r0; --r)
        {
            if (isNatural(c, r) || distSq(c, r) >= limit)
                break;
            postpone(c, r);
        }
        for (i64 r = sr + 1; r <= r1; ++r)
        {
            if (isNatural(c, r) || distSq(c, r) >= limit)
                break;
            postpone(c, r);
        }
    };
    for (i64 c = sc; c >= c0; --c)
    {
        if (isNatural(c, sr))
            break;
        column(c);
    }
    for (i64 c = sc + 1; c <= c1; ++c)
    {
        if (isNatural(c, sr))
            break;
        column(c);
    }
}

void QD2_DigRegionComponent::processFillingSafeGPE(const Vec2d& position, f32 radius)
{
    if (m_cols < 3 || m_rows < 3)
        return;
    using DigRegenDetail::truncRegen;
    const i64 R = transformLengthFromWorldToGridUnity(m_cellSize + radius);
    const Vec2d grid = inverseTransformPos(m_gridToWorld, position);
    const i64 cx = truncRegen(grid.x);
    const i64 cy = truncRegen(grid.y);
    const f32 limit = static_cast<f32>(R) * static_cast<f32>(R) + 1e-5f;
    const i64 c0 = std::max<i64>(1, cx - R);
    const i64 c1 = std::min<i64>(static_cast<i64>(m_cols) - 2, cx + R);
    const i64 r0 = std::max<i64>(1, cy - R);
    const i64 r1 = std::min<i64>(static_cast<i64>(m_rows) - 2, cy + R);
    for (i64 r = r0; r <= r1; ++r)
    {
        for (i64 c = c0; c <= c1; ++c)
        {
            const f32 dy = static_cast<f32>(r) + 0.5f - static_cast<f32>(cy);
            const f32 dx = static_cast<f32>(c) + 0.5f - static_cast<f32>(cx);
            if (dx * dx + dy * dy < limit)
                m_grid[cellIndex(static_cast<u32>(c), static_cast<u32>(r))].flags |=
                    static_cast<u8>(BoxDatas::Protected | BoxDatas::ProtectRequested);
        }
    }
    m_dirtyFlags |= Dirty_ProtectionDue | Dirty_ProtectionRequested;
}

void QD2_DigRegionComponent::updateStateBoxList()
{
    if (m_rows < 3)
        return;
    for (u32 r = 1; r + 1 < m_rows; ++r)
    {
        for (u32 c = 0; c < m_cols; ++c)
        {
            BoxDatas& cell = m_grid[cellIndex(c, r)];
            const bool requested = (cell.flags & BoxDatas::ProtectRequested) != 0;
            cell.flags = static_cast<u8>(
                (cell.flags & ~(BoxDatas::Protected | BoxDatas::ProtectRequested | BoxDatas::Reserved)) |
                (requested ? BoxDatas::Protected : 0));
        }
    }
}
} // namespace ZOR
