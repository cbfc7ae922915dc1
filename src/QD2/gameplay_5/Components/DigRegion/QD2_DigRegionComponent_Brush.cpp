// The dig region: sweeping dig shapes over the grid with circle and polygon
// brushes.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace DigBrushDetail
{
// Longest sweep, in cells, one update may apply; a longer one (a teleport,
// broken positions) is not swept.
constexpr f32 k_maxSweepCells = 1048576.0f;

i64 truncCell(f32 v)
{
    return Math::checkedFloatToInt<i64>(std::clamp(v, -1073741824.0f, 1073741824.0f), -1073741824);
}

// The step key of a grid position: its cell's index (also for cells outside
// the grid).
i32 stepCell(const Vec2d& p, u32 cols)
{
    const i64 index = truncCell(p.x) + static_cast<i64>(cols) * truncCell(p.y);
    return static_cast<i32>(std::min<i64>(std::max<i64>(index, -2147483647), 2147483647));
}

struct Sweep
{
    Vec2d start;
    Vec2d dir = Vec2d(0.0f, 0.0f);
    f32 length = 0.0f;
    f32 angle = 0.0f;
};

// The sweep from prev to cur in grid units; false when it cannot be swept.
bool makeSweep(const Transform2d& gridToWorld, const Vec2d& prev, const Vec2d& cur, bool moving, Sweep& out)
{
    out.start = QD2_DigRegionComponent::inverseTransformPos(gridToWorld, prev);
    const Vec2d end = QD2_DigRegionComponent::inverseTransformPos(gridToWorld, cur);
    if (!std::isfinite(out.start.x) || !std::isfinite(out.start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
    {
        ZOR_LOG_WARNING("QD2_DigRegionComponent: a dig step with positions that are not finite is skipped");
        return false;
    }
    const f32 dx = cur.x - prev.x;
    const f32 dy = cur.y - prev.y;
    if (moving && (std::fabs(dx) > 1e-5f || std::fabs(dy) > 1e-5f))
    {
        out.angle = std::atan2(dy, dx);
        const Vec2d delta = end - out.start;
        out.length = delta.norm();
        out.dir = out.length > 0.0f ? delta * (1.0f / out.length) : Vec2d(0.0f, 0.0f);
        if (!(out.length <= k_maxSweepCells))
        {
            ZOR_LOG_WARNING("QD2_DigRegionComponent: a dig step of %g cells is too long and skipped", out.length);
            return false;
        }
    }
    return true;
}
} // namespace DigBrushDetail

bool QD2_DigRegionComponent::checkOverlap(const QD2_DigShapeComponent* shape) const
{
    const Actor* shapeActor = shape != nullptr ? shape->getActor() : nullptr;
    if (shapeActor == nullptr || m_actor == nullptr)
        return false;
    if (DepthRange(m_actor->getDepth()) != DepthRange(shapeActor->getDepth()))
        return false;
    if (shapeActor->getAABB().checkOverlap(m_bounds))
        return true;
    return shape->getTrail().region == m_actor->getRef();
}

void QD2_DigRegionComponent::updateFromDigShape(QD2_DigShapeComponent* shape)
{
    if (!checkOverlap(shape))
        return;
    m_pulseDig = shape->isPulse();
    Actor* eventActor = shape->getSendEventToSelf() ? shape->getActor() : nullptr;
    const bool fill = shape->getMode() == QD2_DigShapeComponent::Fill;
    const Vec3d& cur = shape->getCurrentPos();
    if (shape->isDigShapePolygon())
    {
        if (processInteractPolygon(shape))
            playComputationSound(cur, fill);
    }
    else
    {
        const Vec3d& prev = shape->getPrevPos();
        const f32 scaleX = shape->getActor() != nullptr ? shape->getActor()->getScale().x : 1.0f;
        if (processInteractCircle(Vec2d(prev.x, prev.y), Vec2d(cur.x, cur.y), fill, shape->getRadius() * scaleX, false,
                                  shape->getTrail(), eventActor))
            checkSoundEnemy(cur);
    }
    m_pulseDig = false;
}

void QD2_DigRegionComponent::initAndGetManageInteract(DiggingInteract& trail, bool& owned)
{
    if (m_actor == nullptr)
    {
        owned = false;
        return;
    }
    if (trail.region.isValid() || !isRegenerationOn())
    {
        owned = trail.region == m_actor->getRef();
        return;
    }
    trail.region = m_actor->getRef();
    trail.lastCell = trail.nextCell = -2147483647 - 1;
    trail.delay = trail.nextDelay = (m_regenRampStep > 0.0f ? 0.0f : m_regenBaseDelay) - m_regenDelayPerCell;
    trail.rampCellsLeft = m_regenRampCells;
    owned = true;
}

template <typename Brush>
bool QD2_DigRegionComponent::sweepBrush(const DigBrushDetail::Sweep& sweep, DiggingInteract& trail, Brush&& brush)
{
    bool owned = false;
    initAndGetManageInteract(trail, owned);

    i32 current = owned ? trail.lastCell : DigBrushDetail::stepCell(sweep.start, m_cols);
    m_lastBrushCell = current;
    m_trailDelay = trail.delay;
    f32 ramp = trail.rampCellsLeft;
    bool changed = false;
    const u32 steps = static_cast<u32>(sweep.length) + 1;
    for (u32 s = 0; s < steps; ++s)
    {
        const Vec2d p = sweep.start + sweep.dir * static_cast<f32>(s);
        const i32 cell = DigBrushDetail::stepCell(p, m_cols);
        if (cell != current)
        {
            const f32 r = ramp * m_regenRampStep;
            m_trailDelay += m_regenDelayPerCell + m_regenBaseDelay * r * r;
            ramp = std::max(ramp - 1.0f, 0.0f);
        }
        brush(p, changed);
        m_lastBrushCell = current = cell;
    }
    if (owned)
    {
        trail.nextDelay = m_trailDelay;
        trail.nextCell = current;
        trail.rampCellsLeft = ramp;
    }
    return changed;
}

bool QD2_DigRegionComponent::processInteractCircle(const Vec2d& prevPos, const Vec2d& currentPos, bool fill, f32 radius,
                                                   bool, DiggingInteract& trail, Actor* eventActor)
{
    DigBrushDetail::Sweep sweep;
    if (!DigBrushDetail::makeSweep(m_gridToWorld, prevPos, currentPos, true, sweep))
        return false;
    const u32 radiusCells = transformLengthFromWorldToGridUnity(radius);
    const bool changed = sweepBrush(sweep, trail,
                                    [&](const Vec2d& p, bool& changedOut) {
                                        applyBrushCircle(p, static_cast<i32>(std::min<u32>(radiusCells, 1073741824u)),
                                                         fill, changedOut, sweep.angle);
                                    });
    if (changed)
        sendEventDigging(fill, prevPos, currentPos, radius, eventActor);
    return changed;
}

bool QD2_DigRegionComponent::processInteractPolygon(QD2_DigShapeComponent* shape)
{
    const Vec3d& prev3 = shape->getPrevPos();
    const Vec3d& cur3 = shape->getCurrentPos();
    DigBrushDetail::Sweep sweep;
    if (!DigBrushDetail::makeSweep(m_gridToWorld, Vec2d(prev3.x, prev3.y), Vec2d(cur3.x, cur3.y), !m_pulseDig, sweep))
        return false;
    DiggingInteract& trail = shape->getTrail();
    return sweepBrush(sweep, trail,
                      [&](const Vec2d& p, bool& changedOut)
                      { applyBrushPolygon(m_gridToWorld.transformPos(p), shape, changedOut, sweep.angle); });
}

void QD2_DigRegionComponent::changeCell(u32 index, bool solid, f32 angle, bool& changed)
{
    BoxDatas& cell = m_grid[index];
    if (cell.isSolid() == solid)
        return;
    cell.flags =
        static_cast<u8>((solid ? (cell.flags | BoxDatas::Solid) : (cell.flags & ~BoxDatas::Solid)) | BoxDatas::Changed);
    cell.digAngle = angle;
    m_dirtyFlags |= Dirty_GridChanged;
    changed = true;
}

void QD2_DigRegionComponent::applyBrushCircle(const Vec2d& gridCentre, i32 radiusCells, bool fill, bool& changed,
                                              f32 angle)
{
    if (m_cols < 3 || m_rows < 3)
        return;
    const i64 cx = DigBrushDetail::truncCell(gridCentre.x);
    const i64 cy = DigBrushDetail::truncCell(gridCentre.y);
    const i64 r = radiusCells;
    const f32 rSq = static_cast<f32>(r) * static_cast<f32>(r);
    const f32 k = m_pulseDig && r > 0 ? 1.0f / rSq : 0.0f;
    const f32 falloff = m_pulseDig ? m_regenFalloffDelay : 0.0f;
    const i64 rowFirst = std::max<i64>(1, cy - r);
    const i64 rowLast = std::min<i64>(static_cast<i64>(m_rows) - 2, cy + r);
    const i64 colFirst = std::max<i64>(1, cx - r);
    const i64 colLast = std::min<i64>(static_cast<i64>(m_cols) - 2, cx + r);
    for (i64 i = rowFirst; i <= rowLast; ++i)
    {
        const f32 di = static_cast<f32>(i) + 0.5f - static_cast<f32>(cy);
        for (i64 c = colFirst; c <= colLast; ++c)
        {
            const f32 dc = static_cast<f32>(c) + 0.5f - static_cast<f32>(cx);
            const f32 dSq = di * di + dc * dc;
            if (!(dSq < rSq + 1e-5f))
                continue;
            const u32 index = cellIndex(static_cast<u32>(c), static_cast<u32>(i));
            if (m_grid[index].isFrozen())
                continue;
            changeCell(index, fill, angle, changed);
            resetBoxRegeneration(index, fill, falloff * std::max(0.0f, 1.0f - k * dSq) + m_trailDelay);
        }
    }
}

void QD2_DigRegionComponent::applyBrushPolygon(const Vec2d& worldPos, QD2_DigShapeComponent* shape, bool& changed,
                                               f32 angle)
{
    QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr();
    if (manager == nullptr || shape == nullptr || m_cols < 3 || m_rows < 3)
        return;
    if (!manager->initMirror(worldPos, this, shape))
        return;
    manager->fullMirror();
    manager->emptyMirror();
    const f32 falloff = m_pulseDig ? m_regenFalloffDelay : 0.0f;
    const i32 w = manager->getMirrorCols();
    const i32 h = manager->getMirrorRows();
    const f32 half = static_cast<f32>(std::max(w, h) - 2) * 0.5f;
    const f32 k = half > 0.0f ? 1.0f / (half * half) : 0.0f;
    const bool fill = shape->getMode() == QD2_DigShapeComponent::Fill;
    for (i32 j = 1; j <= h - 2; ++j)
    {
        for (i32 i = 1; i <= w - 2; ++i)
        {
            if (manager->getMirror(i, j) >= QD2_DigRegionManager::k_mirrorOutside)
                continue;
            const i64 g = static_cast<i64>(i) + manager->getMirrorOriginX();
            const i64 row = static_cast<i64>(j) + manager->getMirrorOriginY();
            if (!(g > 0 && g < static_cast<i64>(m_cols) - 1 && row > 0 && row < static_cast<i64>(m_rows) - 1))
                continue;
            const u32 index = cellIndex(static_cast<u32>(g), static_cast<u32>(row));
            if (m_grid[index].isFrozen())
                continue;
            const f32 di = static_cast<f32>(i) - static_cast<f32>(w) * 0.5f;
            const f32 dj = static_cast<f32>(j) - static_cast<f32>(h) * 0.5f;
            const f32 delay = falloff * std::max(0.0f, 1.0f - k * (di * di + dj * dj)) + m_trailDelay;
            changeCell(index, fill, angle, changed);
            resetBoxRegeneration(index, fill, delay);
        }
    }
}

void QD2_DigRegionComponent::sendEventDigging(bool fill, const Vec2d& from, const Vec2d& to, f32 radius, Actor* actor)
{
    EventDigging event;
    if (m_actor != nullptr)
        event.setSender(m_actor->getRef());
    event.setIsRefill(fill);
    event.setDigFrom(from);
    event.setDigTo(to);
    event.setDigZ(m_actor != nullptr ? m_actor->getDepth() : 0.0f);
    event.setDigRadius(radius);
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&event);
    if (actor != nullptr)
        actor->onEvent(&event);
}
} // namespace ZOR
