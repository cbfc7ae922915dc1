#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// A diggable region: a grid of cells laid from a corner relative to the
// actor, each cell earth (non-zero) or dug (0). Registered with the dig
// region manager while it lives. The queries measure how much of a part of
// the grid is already dug.

namespace ZOR
{
class alignas(16) QD2_DigRegionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigRegionComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Clamp mode of getGridQuadEmptinessRatio: the quad is cut to the grid.
    static constexpr u32 k_clampToGrid = 2;

    QD2_DigRegionComponent();
    ~QD2_DigRegionComponent() override;
    QD2_DigRegionComponent(const QD2_DigRegionComponent&) = delete;
    QD2_DigRegionComponent& operator=(const QD2_DigRegionComponent&) = delete;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // width x height cells of that size, the lower-left corner at origin
    // (relative to the actor); every cell earth.
    void setGrid(u32 width, u32 height, f32 cellSize, const Vec2d& origin);
    u32 getWidth() const { return m_width; }
    u32 getHeight() const { return m_height; }
    // 0 outside the grid.
    u8 getCell(u32 x, u32 y) const;
    void setCell(u32 x, u32 y, u8 value);

    // The grid's box, in world space (the actor's 2D position added) or
    // relative to the actor.
    void getGridAABB(AABB& out, bool world) const;
    // A world position in grid units (cell (i, j) covers [i, i+1) x [j, j+1)).
    Vec2d getGridCoordFromGlobalPos(const Vec2d& pos) const;
    // The share of dug cells among the cells the quad between two grid
    // positions touches. With k_clampToGrid the quad is cut to the grid;
    // with any other mode a quad leaving the grid is refused. -1 when no
    // cell remains (outside the grid).
    f32 getGridQuadEmptinessRatio(const Vec2d& a, const Vec2d& b, u32 clampMode) const;

private:
    Vec2d actorPos() const;

    bool m_enabled = true;
    u32 m_width = 0;
    u32 m_height = 0;
    f32 m_cellSize = 1.0f;
    Vec2d m_origin = Vec2d(0.0f, 0.0f);
    vector<u8, MemoryId::mId_Vector> m_cells;
};

class QD2_DigRegionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigRegionComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_DigRegionComponent)
};
} // namespace ZOR
