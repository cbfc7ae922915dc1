#pragma once

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/scene/DepthRange.h"
#include "engine/zinput/TouchData.h"

#include <algorithm>

// The particle cell grid the soft-collision simulations share: set-up and
// refusal of the grid, the border zone, binning particles into per-cell
// lists, cell ranges, the parameter record they have in common and the
// touch's catch-and-release states. Each simulation keeps its own grid
// fields (same names in both) and calls these on itself, so `Sim` is the
// simulation class and its particle type is the one listed in the cells
// (m_nextInCell / m_prevInCell, m_cellX / m_cellY, m_binned). Templates
// throughout, so the header stays light for the simulations' headers.

namespace ZOR
{
struct QD2_SoftCollisionCellGrid
{
    // Grids need three cells each way for a particle's nine cells to exist.
    static constexpr i32 MinGridSize = 3;
    // Most cells a grid may hold (a pointer each, plus the obstacle lists).
    static constexpr u32 MaxCells = 1u << 20;
    // Most particles a simulation's pool (and its drawn quads) may hold.
    static constexpr u32 MaxParticles = 65536;

    // Lays the grid out at the owner's position. False and a log line (the
    // grid stays idle) for a grid under 3 x 3 cells or a cell size that is
    // not positive; a grid of more than MaxCells cells keeps the rows that
    // fit, with a log line.
    template <class Sim, class Owner>
    static bool setUp(Sim& sim, Owner* owner, f32 cellSize, const char* who, const char* idle)
    {
        sim.m_ownerActor = owner;
        sim.m_gridOrigin = owner != nullptr ? owner->get2DPos() : Vec2d(0.0f, 0.0f);
        sim.m_cellSize = cellSize;
        sim.m_cellSizeSq = cellSize * cellSize;
        sim.m_invCellSize = cellSize > 0.0f ? 1.0f / cellSize : 0.0f;
        sim.m_halfCell = Vec2d(cellSize * 0.5f, cellSize * 0.5f);
        if (!(cellSize > 0.0f && sim.m_gridWidth >= MinGridSize && sim.m_gridHeight >= MinGridSize))
        {
            ZOR_LOG_ERROR("%s: grid %d x %d of cell size %f refused (at least %d x %d cells of a positive size); %s "
                          "stays idle",
                          who, sim.m_gridWidth, sim.m_gridHeight, static_cast<double>(cellSize), MinGridSize,
                          MinGridSize, idle);
            sim.m_cellCount = 0;
            return false;
        }
        // The sizes come from data: a grid of more than MaxCells cells keeps
        // the rows that fit (at least three, of at most MaxCells / 3 columns).
        const char* name = owner != nullptr ? owner->getUserFriendly().cStr() : who;
        sim.m_gridWidth = static_cast<i32>(
            boundDataCount(static_cast<u64>(sim.m_gridWidth), MaxCells / MinGridSize, name, "gridWidth"));
        sim.m_gridHeight = static_cast<i32>(boundDataCount(
            static_cast<u64>(sim.m_gridHeight), MaxCells / static_cast<u32>(sim.m_gridWidth), name, "gridHeight"));
        sim.m_cellCount = sim.m_gridWidth * sim.m_gridHeight;
        sim.m_depthRange = DepthRange(owner != nullptr ? owner->getDepth() : 0.0f);
        sim.m_gridWidthF = static_cast<f32>(sim.m_gridWidth);
        sim.m_gridHeightF = static_cast<f32>(sim.m_gridHeight);
        sim.m_gridMax = sim.m_gridOrigin + Vec2d(sim.m_gridWidthF, sim.m_gridHeightF) * sim.m_cellSize;
        const f32 w = sim.m_gridWidthF * sim.m_cellSize;
        const f32 h = sim.m_gridHeightF * sim.m_cellSize;
        const Vec2d points[4] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, h), Vec2d(w, h), Vec2d(w, 0.0f)};
        sim.m_gridShape.setPoints(points, 4);
        return true;
    }

    // Parameters both simulations read, in record order: the ones before
    // the simulation's own, then the ones after.
    template <class Serializer, class Sim>
    static void serializeLeadingParams(Serializer* serializer, Sim& sim)
    {
        serializer->Serialize("interactWithActors", sim.m_interactWithActors);
        serializer->Serialize("gridWidth", sim.m_gridWidth);
        serializer->Serialize("gridHeight", sim.m_gridHeight);
        serializer->Serialize("staticObstacles", sim.m_staticObstacles);
        serializer->Serialize("stiffness", sim.m_stiffness);
        serializer->Serialize("restitution", sim.m_restitution);
        serializer->Serialize("rotationFactor", sim.m_rotationFactor);
        serializer->Serialize("friction", sim.m_friction);
        serializer->Serialize("maxSpeedX", sim.m_maxSpeedX);
        serializer->Serialize("maxSpeedUp", sim.m_maxSpeedUp);
        serializer->Serialize("maxSpeedDown", sim.m_maxSpeedDown);
        serializer->Serialize("waterSplash", sim.m_waterSplash);
        serializer->Serialize("splashStrength", sim.m_splashStrength);
        serializer->Serialize("atlasScale", sim.m_atlasScale);
    }

    template <class Serializer, class Sim>
    static void serializeTrailingParams(Serializer* serializer, Sim& sim)
    {
        serializer->Serialize("maxCaught", sim.m_maxCaught);
        serializer->Serialize("touchRadius", sim.m_touchRadius);
        serializer->Serialize("repulsionScale", sim.m_repulsionScale);
    }

    // The cell range of the box [lo, hi], widened by one cell each side and
    // clipped to the grid.
    template <class Sim>
    static void cellRange(const Sim& sim, const Vec2d& lo, const Vec2d& hi, i32& x0, i32& x1, i32& y0, i32& y1)
    {
        const f32 c = sim.m_cellSize;
        const Vec2d& o = sim.m_gridOrigin;
        x0 = Math::checkedFloatToInt<i32>(std::clamp((lo.x - o.x - c) / c, 0.0f, sim.m_gridWidthF));
        x1 = Math::checkedFloatToInt<i32>(std::clamp((hi.x - o.x + 2.0f * c) / c, 0.0f, sim.m_gridWidthF));
        y0 = Math::checkedFloatToInt<i32>(std::clamp((lo.y - o.y - c) / c, 0.0f, sim.m_gridHeightF));
        y1 = Math::checkedFloatToInt<i32>(std::clamp((hi.y - o.y + 2.0f * c) / c, 0.0f, sim.m_gridHeightF));
    }

    // Keeps the particle 1.5 cells inside the grid, reflecting and damping
    // its speed on the wall it met. The far walls are tested whatever the
    // near ones say: on grids under 5 cells the zones overlap and a particle
    // could otherwise rest on the outer ring, where its neighbour cells
    // leave the grid.
    template <class Sim, class P>
    static void borderReplacement(const Sim& sim, P* p)
    {
        const f32 c = sim.m_cellSize;
        const f32 left = sim.m_gridOrigin.x + 1.5f * c;
        const f32 right = sim.m_gridOrigin.x + sim.m_gridWidthF * c - 1.5f * c;
        const f32 bottom = sim.m_gridOrigin.y + 1.5f * c;
        const f32 top = sim.m_gridOrigin.y + sim.m_gridHeightF * c - 1.5f * c;
        if (p->m_pos.x < left)
        {
            p->m_pos.x = left;
            p->m_speed = Vec2d(-p->m_speed.x, p->m_speed.y) * 0.1f;
        }
        else if (p->m_pos.x > right)
        {
            p->m_pos.x = right;
            p->m_speed = Vec2d(-p->m_speed.x, p->m_speed.y) * 0.1f;
        }
        if (p->m_pos.y < bottom)
        {
            p->m_pos.y = bottom;
            p->m_speed = Vec2d(p->m_speed.x, -p->m_speed.y) * 0.1f;
        }
        else if (p->m_pos.y > top)
        {
            p->m_pos.y = top;
            p->m_speed = Vec2d(p->m_speed.x, -p->m_speed.y) * 0.1f;
        }
    }

    template <class Sim, class P>
    static void unlinkFromCell(Sim& sim, P* p)
    {
        if (!p->m_binned)
            return;
        if (p->m_prevInCell != nullptr)
            p->m_prevInCell->m_nextInCell = p->m_nextInCell;
        else
            sim.m_cellParticles[p->m_cellX + p->m_cellY * sim.m_gridWidth] = p->m_nextInCell;
        if (p->m_nextInCell != nullptr)
            p->m_nextInCell->m_prevInCell = p->m_prevInCell;
        p->m_nextInCell = nullptr;
        p->m_prevInCell = nullptr;
        p->m_binned = false;
    }

    // Moves each particle whose cell changed to the head of its new cell's
    // list; a particle outside the grid (or not a number) is listed in no
    // cell. `visit` runs on every particle first.
    template <class Sim, class Visit>
    static void refreshParticlesOnGrid(Sim& sim, Visit&& visit)
    {
        if (sim.m_cellParticles == nullptr)
            return;
        for (auto* p : sim.m_particles)
        {
            visit(p);
            const f32 fx = (p->m_pos.x - sim.m_gridOrigin.x) * sim.m_invCellSize;
            const f32 fy = (p->m_pos.y - sim.m_gridOrigin.y) * sim.m_invCellSize;
            const bool inside = fx >= 0.0f && fy >= 0.0f && fx < sim.m_gridWidthF && fy < sim.m_gridHeightF;
            const i32 x = inside ? static_cast<i32>(fx) : -1;
            const i32 y = inside ? static_cast<i32>(fy) : -1;
            if (p->m_binned && inside && x == p->m_cellX && y == p->m_cellY)
                continue;
            unlinkFromCell(sim, p);
            if (!inside)
                continue;
            auto*& head = sim.m_cellParticles[x + y * sim.m_gridWidth];
            if (head != nullptr)
                head->m_prevInCell = p;
            p->m_nextInCell = head;
            p->m_prevInCell = nullptr;
            head = p;
            p->m_cellX = x;
            p->m_cellY = y;
            p->m_binned = true;
        }
    }
    // The touch's state machine: a touch that begins or moves catches the
    // particles near it (up to the simulation's limit); one that moves
    // without catching anything lets go of all; an ended one, or a move after
    // the touch was suspended, releases them. True while particles are held.
    template <class Sim, class Event>
    static bool touchAt(Sim& sim, u32 state, const Vec2d& point, Event* event)
    {
        if (state == TouchData::State_Moved && sim.m_touchSuspended)
            state = TouchData::State_Ended;
        switch (state)
        {
        case TouchData::State_None:
            sim.m_touchCaught = false;
            break;
        case TouchData::State_Began:
            sim.m_touchSuspended = false;
            sim.m_prevTouchPoint = point;
            sim.m_touchPoint = point;
            sim.m_touchCaught = false;
            sim.m_caughtCount = 0;
            sim.rasterizeDRCAttractionPoint();
            if (sim.m_touchCaught && event != nullptr)
                event->setResult(4);
            break;
        case TouchData::State_Moved:
            sim.m_prevTouchPoint = sim.m_touchPoint;
            sim.m_touchPoint = point;
            sim.rasterizeDRCAttractionPoint();
            if (sim.m_touchCaught)
            {
                if (event != nullptr)
                    event->setResult(4);
                if (sim.m_caughtCount != 0)
                    break;
            }
            sim.m_touchCaught = false;
            sim.m_caughtCount = 0;
            for (auto* p : sim.m_particles)
                p->m_flags &= static_cast<u8>(~Sim::Particle::Flag_Caught);
            break;
        case TouchData::State_Ended:
            sim.releaseSimulationDRC();
            break;
        default:
            break;
        }
        return sim.m_touchCaught;
    }
};
} // namespace ZOR
