#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/random/Seeder.h"
#include "core/types.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionCellGrid.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionObstacleGrid.h"

#include <algorithm>
#include <cmath>

// The steps both soft-collision simulations run alike: activation and
// release of the arrays, the update, spawning, the two-half force pass,
// integration past the forces, the swept collision with the obstacle
// segments and the touch's catching. `Sim` is the simulation (its fields
// carry the same names in both) and `Sim::Particle` its particle type.
// Included only by the simulations' sources: the headers stay light.

namespace ZOR
{
struct QD2_SoftCollisionSteps
{
    static f32 lengthSq(const Vec2d& v) { return v.x * v.x + v.y * v.y; }
    static f32 dot(const Vec2d& a, const Vec2d& b) { return a.x * b.x + a.y * b.y; }

    // ---- activation and release

    // The start of initData: what a former activation made is released (a
    // second activation starts over instead of leaking the first arrays and
    // keeping stale cell links), what initData is given is stored (gravity
    // points down) and room is made for the particle list. False when the
    // grid was refused: nothing more is made then.
    template <class Sim>
    static bool beginActivation(Sim& sim, u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor,
                                f32 maxRadiusFactor, bool flag)
    {
        sim.clearData();
        sim.m_maxParticles = maxParticles;
        sim.m_deletedCount = 0;
        sim.m_gravity = Vec2d(0.0f, -gravity);
        sim.m_density = density;
        sim.m_minRadiusFactor = minRadiusFactor;
        sim.m_maxRadiusFactor = maxRadiusFactor;
        sim.m_initFlag = flag;
        if (!sim.isGridValid())
            return false;
        sim.m_particles.reserve(maxParticles);
        return true;
    }

    // The two force buffers (cleared), the empty cell lists and the obstacle
    // lists of a set-up grid.
    template <class Sim>
    static void allocateArrays(Sim& sim, u32 maxParticles)
    {
        for (Vec2d*& buffer : sim.m_forceBuffers)
        {
            buffer = new Vec2d[maxParticles > 0 ? maxParticles : 1];
            for (u32 i = 0; i < maxParticles; ++i)
                buffer[i] = Vec2d(0.0f, 0.0f);
        }
        sim.m_cellParticles = new typename Sim::Particle*[static_cast<u32>(sim.m_cellCount)];
        for (i32 i = 0; i < sim.m_cellCount; ++i)
            sim.m_cellParticles[i] = nullptr;
        sim.getObstacleGrid().setGeometry(sim.m_gridOrigin, sim.m_cellSize, sim.m_gridWidth, sim.m_gridHeight);
        sim.getObstacleGrid().allocate();
    }

    // Releases what allocateArrays made and forgets the particles (their
    // records are the simulation's to free first) and the touch's catch.
    template <class Sim>
    static void releaseArrays(Sim& sim)
    {
        delete[] sim.m_cellParticles;
        sim.m_cellParticles = nullptr;
        sim.getObstacleGrid().release();
        sim.m_particles.clear();
        for (Vec2d*& buffer : sim.m_forceBuffers)
        {
            delete[] buffer;
            buffer = nullptr;
        }
        sim.m_deletedCount = 0;
        sim.m_touchCaught = false;
        sim.m_caughtCount = 0;
    }

    // ---- update

    // One step; nothing for a step <= 0 (a paused layer) or before initData.
    template <class Sim>
    static void update(Sim& sim, f32 dt)
    {
        if (!(dt > 0.0f) || sim.m_cellParticles == nullptr)
            return;
        sim.m_dt = dt;
        sim.m_dtSquared = dt * dt;
        sim.m_invDt = 1.0f / dt;
        sim.getObstaclesGrid();
        sim.getObstacleGrid().refreshIfDue(sim.m_staticObstacles, sim.m_depthRange.getValue());
        sim.updateParticles();
    }

    // Up to ten new particles a step at the spawn point, until full.
    template <class Sim>
    static void spawn(Sim& sim)
    {
        Seeder& seeder = Seeder::getSharedSeeder();
        const f32 m = sim.m_maxRadiusFactor;
        const f32 c = sim.m_cellSize;
        for (u32 made = 0; made < 10 && sim.m_particles.size() < sim.m_maxParticles; ++made)
        {
            const f32 u1 = seeder.getFloat();
            const f32 radius = c * (0.7f * m + 0.3f * m * u1);
            const f32 u2 = seeder.getFloat();
            const f32 u3 = seeder.getFloat();
            const Vec2d pos = sim.m_spawnPoint + Vec2d(u2 - 0.5f, u3 - 0.5f);
            const f32 u4 = seeder.getFloat();
            const f32 u5 = seeder.getFloat();
            const u32 green = static_cast<u32>(u4 * 0.2f * 256.0f);
            const u32 blue = static_cast<u32>(u5 * 0.2f * 256.0f);
            const u32 color = 0xFFu | (green << 8) | (blue << 16) | 0xFF000000u;
            if (sim.addParticle(pos, radius, Vec2d(0.0f, 0.0f), color) == nullptr)
                break;
        }
    }

    // One white particle at the start position, its radius drawn between
    // the two radius factors.
    template <class Sim>
    static void addAtStart(Sim& sim)
    {
        const f32 u = Seeder::getSharedSeeder().getFloat();
        const f32 radius =
            sim.m_cellSize * (sim.m_minRadiusFactor + (sim.m_maxRadiusFactor - sim.m_minRadiusFactor) * u);
        sim.addParticle(sim.m_startPos, radius, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
    }

    // ---- forces

    // False before initData; otherwise both buffers cleared.
    template <class Sim>
    static bool clearForceBuffers(Sim& sim)
    {
        if (sim.m_forceBuffers[0] == nullptr)
            return false;
        for (u32 i = 0; i < sim.m_maxParticles; ++i)
        {
            sim.m_forceBuffers[0][i] = Vec2d(0.0f, 0.0f);
            sim.m_forceBuffers[1][i] = Vec2d(0.0f, 0.0f);
        }
        return true;
    }

    // The first half of the particles (the larger one) runs here into
    // buffer 0, the second through the second force job into buffer 1 with
    // the context `second`. The scheduler runs the job to completion inside
    // pushJob (no worker threads); without a scheduler the half runs here.
    // Returns the number of particles the halves covered.
    template <class Sim, class Context>
    static u32 runForceHalves(Sim& sim, Context& second)
    {
        const u32 n = sim.m_particles.size();
        const u32 h = n - n / 2;
        Context first;
        first.m_start = 0;
        first.m_end = h;
        first.m_bufferIndex = 0;
        second.m_start = h;
        second.m_end = n;
        second.m_bufferIndex = 1;
        sim.m_forceJobs[1].setup(&sim, second);
        if (Scheduler* scheduler = Scheduler::getSingleton())
            scheduler->pushJob(&sim.m_forceJobs[1]);
        else
            sim.executeForce(second);
        sim.executeForce(first);
        return n;
    }

    // The buffer a force context writes to; null before initData or for a
    // context naming no buffer.
    template <class Sim, class Context>
    static Vec2d* forceBuffer(Sim& sim, const Context& context)
    {
        if (sim.m_cellParticles == nullptr || context.m_bufferIndex > 1)
            return nullptr;
        return sim.m_forceBuffers[context.m_bufferIndex];
    }

    // The heads of the nine cells around (x, y), top row first.
    template <class Sim, class P>
    static void neighbourCells(const Sim& sim, i32 x, i32 y, P** cells)
    {
        i32 at = 0;
        for (i32 dy = 1; dy >= -1; --dy)
            for (i32 dx = -1; dx <= 1; ++dx)
                cells[at++] = sim.getCellHead(x + dx, y + dy);
    }

    // ---- integration

    // Speed limits (a caught particle's follow its speed; the others ease
    // towards the simulation's and clamp the speed), motion, damping, and
    // the force cleared; the speed already holds this step's forces.
    template <class Sim, class P>
    static void limitAndMove(const Sim& sim, P* p)
    {
        const f32 dt = sim.m_dt;
        if ((p->m_flags & P::Flag_Caught) != 0)
        {
            p->m_maxSpeed[0] = std::fabs(p->m_speed.x);
            p->m_maxSpeed[1] = std::fabs(p->m_speed.y);
            p->m_maxSpeed[2] = std::fabs(p->m_speed.y);
        }
        else
        {
            easeSpeedLimits(p->m_maxSpeed, dt, sim.m_maxSpeedX, sim.m_maxSpeedUp, sim.m_maxSpeedDown);
            p->m_speed.x = std::clamp(p->m_speed.x, -p->m_maxSpeed[0], p->m_maxSpeed[0]);
            p->m_speed.y = std::clamp(p->m_speed.y, -p->m_maxSpeed[2], p->m_maxSpeed[1]);
        }
        p->m_pos += p->m_speed * dt;
        p->m_speed = p->m_speed * (1.0f - 0.5f * dt);
        p->m_force = Vec2d(0.0f, 0.0f);
    }

    // Each limit (x, up, down) moves towards its target by dt x (target -
    // limit).
    static void easeSpeedLimits(f32* limits, f32 dt, f32 maxX, f32 maxUp, f32 maxDown)
    {
        limits[0] += dt * (maxX - limits[0]);
        limits[1] += dt * (maxUp - limits[1]);
        limits[2] += dt * (maxDown - limits[2]);
    }

    // ---- collision

    // The obstacles overlapping the grid rectangle, at the owner's depth.
    template <class Sim>
    static void findObstacles(Sim& sim)
    {
        sim.m_gridMax = sim.m_gridOrigin + Vec2d(sim.m_gridWidthF, sim.m_gridHeightF) * sim.m_cellSize;
        sim.getObstacleGrid().setGeometry(sim.m_gridOrigin, sim.m_cellSize, sim.m_gridWidth, sim.m_gridHeight);
        AABB box;
        sim.m_gridShape.calculateAABB(sim.m_gridOrigin, sim.m_gridOrigin, 0.0f, box);
        sim.getObstacleGrid().getObstaclesGrid(box, sim.m_ownerActor != nullptr ? sim.m_ownerActor->getDepth() : 0.0f);
    }

    // The motion of this step from its previous position: a long one swept
    // along its cells, a short one against its own cell's segments.
    template <class Sim, class P>
    static void collide(Sim& sim, P* p)
    {
        p->m_collisionStart = p->m_prevPos;
        if (lengthSq(p->m_pos - p->m_prevPos) > sim.m_cellSizeSq)
            sim.computeCollisionIntersection(p);
        else if (p->m_binned)
            sim.computeSimpleCollisionIntersection(p, static_cast<u32>(p->m_cellX + p->m_cellY * sim.m_gridWidth));
    }

    // A long motion: the cells along it, nearest contact first, pass after
    // pass until one finds none. `normalOf(contact, segment)` gives the
    // contact's normal.
    template <class Sim, class P, class NormalOf>
    static void sweepLine(Sim& sim, P* p, f32 radius, bool twoSided, NormalOf&& normalOf)
    {
        QD2_SoftCollisionObstacleGrid& grid = sim.getObstacleGrid();
        for (u32 pass = 0; pass < QD2_SoftCollisionObstacleGrid::PassMax; ++pass)
        {
            grid.rasterizeCollisionLineSimple(p->m_collisionStart, p->m_pos);
            if (grid.getLineCells().empty())
                break;
            bool hit = false;
            for (u32 cell : grid.getLineCells())
            {
                QD2_SoftCollisionObstacleGrid::Hit contact;
                if (grid.getNearestCollision(contact, cell, p->m_collisionStart, p->m_pos, radius, twoSided))
                {
                    sim.updateCollisionReplacement(contact.m_point, normalOf(contact, contact.m_segment), p);
                    hit = true;
                    break;
                }
            }
            if (!hit)
                break;
        }
        grid.clearLineCells();
    }

    // A short motion: the segments of one cell in the order the motion
    // meets them.
    template <class Sim, class P, class NormalOf>
    static void sweepCell(Sim& sim, P* p, u32 cellIndex, f32 radius, bool twoSided, NormalOf&& normalOf)
    {
        QD2_SoftCollisionObstacleGrid& grid = sim.getObstacleGrid();
        grid.setArrayOrderComputation(cellIndex, p->m_collisionStart, p->m_pos, radius, twoSided);
        for (u32 segment : grid.getOrderedSegments())
        {
            f32 t = 0.0f;
            QD2_SoftCollisionObstacleGrid::Hit contact;
            if (grid.sweepSegment(segment, p->m_collisionStart, p->m_pos, radius, twoSided, t, contact))
                sim.updateCollisionReplacement(contact.m_point, normalOf(contact, segment), p);
        }
    }

    // Puts the particle of radius r against the contact: flags and contact
    // normal, then a slide along the surface (friction keeps part of it)
    // with a bounce, or a push out of the surface. The push adds the
    // displacement to the speed as it is, or per second when `perSecond`.
    template <class Sim, class P>
    static void replaceOnContact(const Sim& sim, P* p, const Vec2d& point, const Vec2d& normal, f32 r, bool perSecond)
    {
        p->m_flags &= static_cast<u8>(~(P::Flag_OnGround | P::Flag_Collided));
        if (normal.y < -0.5f)
            p->m_flags |= P::Flag_OnGround;
        p->m_flags |= P::Flag_Collided;
        p->m_contactNormal = normal;
        const Vec2d centre = point - normal * r;
        const Vec2d start = p->m_collisionStart;
        p->m_collisionStart = centre;
        const Vec2d move = p->m_pos - start;
        if (lengthSq(move) < 1e-5f || std::fabs(dot(move, normal)) < 1e-5f)
        {
            p->m_pos = centre;
            return;
        }
        const f32 loss = sim.m_friction * ((p->m_flags & P::Flag_Caught) != 0 ? 0.0f : 1.0f);
        const f32 keep = std::max(loss < 0.0f ? 1.0f : 1.0f - loss, 0.0f);
        if (dot(move, normal) > 0.0f)
        {
            const Vec2d rel = p->m_pos - centre;
            const Vec2d tangent = (rel - normal * dot(rel, normal)) * keep;
            const f32 nv = dot(normal, p->m_speed);
            if (nv >= 0.0f)
                p->m_speed = p->m_speed - normal * ((sim.m_restitution + 1.0f) * nv);
            p->m_pos = centre + tangent;
            return;
        }
        if (lengthSq(point - p->m_pos) > r * r)
            return;
        const Vec2d rel = centre - p->m_pos;
        const Vec2d w = rel - normal * dot(rel, normal);
        const Vec2d moved = centre - w * keep;
        if (perSecond)
            p->m_speed += (moved - p->m_pos) * sim.m_invDt;
        else
            p->m_speed += moved - p->m_pos;
        p->m_pos = moved;
    }

    // ---- touch

    // The touch event's point at the owner's depth, through computeDRCDataAt.
    template <class Sim, class Event>
    static bool touchFromEvent(Sim& sim, Event* event)
    {
        if (event == nullptr)
            return sim.m_touchCaught;
        const TouchData& touch = event->getTouch();
        const f32 z = sim.m_ownerActor != nullptr ? sim.m_ownerActor->getDepth() : 0.0f;
        const Vec3d world = TouchData::getWorldPos(touch.screenPos, z);
        return sim.computeDRCDataAt(touch.state, Vec2d(world.x, world.y), event);
    }

    // Catches the particles within the touch radius of the touch point, up
    // to the simulation's limit, among those `canGrab` accepts; `caught`
    // runs on each one caught.
    template <class Sim, class CanGrab, class Caught>
    static void catchNearTouch(Sim& sim, CanGrab&& canGrab, Caught&& caught)
    {
        using P = typename Sim::Particle;
        if (sim.m_cellParticles == nullptr || sim.m_caughtCount >= sim.m_maxCaught)
            return;
        const bool before = sim.m_caughtCount != 0;
        const Vec2d& t = sim.m_touchPoint;
        const f32 r = sim.m_touchRadius;
        const Vec2d extent(r, r);
        i32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        QD2_SoftCollisionCellGrid::cellRange(sim, t - extent, t + extent, x0, x1, y0, y1);
        const f32 reachSq = 2.0f * sim.m_cellSizeSq + r * r;
        for (i32 y = y0; y < y1; ++y)
        {
            for (i32 x = x0; x < x1; ++x)
            {
                const Vec2d centre = sim.m_gridOrigin +
                                     Vec2d(static_cast<f32>(x), static_cast<f32>(y)) * sim.m_cellSize + sim.m_halfCell;
                if (!(lengthSq(centre - t) < reachSq))
                    continue;
                for (P* p = sim.getCellHead(x, y); p != nullptr && sim.m_caughtCount < sim.m_maxCaught;
                     p = p->m_nextInCell)
                {
                    if ((p->m_flags & P::Flag_Caught) != 0 || !(lengthSq(p->m_pos - t) < r * r) || !canGrab(p))
                        continue;
                    sim.m_touchCaught = true;
                    ++sim.m_caughtCount;
                    p->m_flags |= P::Flag_Caught;
                    caught(p);
                }
            }
        }
        if (!before && sim.m_caughtCount != 0)
            sim.DRCJustCaughtParticles();
    }

    // The host actor's box: its position, grown over the grid rectangle.
    template <class Host, class Sim>
    static void growHostBox(Host* actor, const Sim& sim)
    {
        const Vec2d pos = actor->get2DPos();
        actor->setAABB(AABB(pos));
        const Vec2d a = sim.m_gridOrigin;
        const Vec2d b =
            a + Vec2d(static_cast<f32>(sim.m_gridWidth), static_cast<f32>(sim.m_gridHeight)) * sim.m_cellSize;
        actor->growAABB(
            AABB(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2d(std::max(a.x, b.x), std::max(a.y, b.y))));
    }

    // Lets go of every caught particle.
    template <class Sim>
    static void releaseTouch(Sim& sim)
    {
        if (sim.m_caughtCount != 0 || sim.m_touchCaught)
        {
            sim.DRCJustReleaseParticles();
            for (auto* p : sim.m_particles)
                p->m_flags &= static_cast<u8>(~Sim::Particle::Flag_Caught);
        }
        sim.m_caughtCount = 0;
        sim.m_touchCaught = false;
    }
};
} // namespace ZOR
