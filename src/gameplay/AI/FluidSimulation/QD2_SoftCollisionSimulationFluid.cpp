#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"

#include "core/container/SafeArray.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/Vec3d.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
f32 fluidBaseLengthSq(const Vec2d& v)
{
    return v.x * v.x + v.y * v.y;
}

f32 fluidBaseDot(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.x + a.y * b.y;
}

constexpr f32 FluidBaseFloatMax = 3.4028235e38f;
constexpr f32 FluidBasePi = 3.14159265f;
} // namespace

QD2_SoftCollisionSimulationFluid::QD2_SoftCollisionSimulationFluid()
{
    m_forceJobs[0].setup(this, contextFluidExecuteForce());
    m_forceJobs[1].setup(this, contextFluidExecuteForce());
}

QD2_SoftCollisionSimulationFluid::~QD2_SoftCollisionSimulationFluid()
{
    clearData();
}

void QD2_SoftCollisionSimulationFluid::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        QD2_SoftCollisionCellGrid::serializeLeadingParams(serializer, *this);
        QD2_SoftCollisionCellGrid::serializeTrailingParams(serializer, *this);
    }
    serializer->endMeetsConditionFlags();
}

bool QD2_SoftCollisionSimulationFluid::initSimulation(Actor* owner, f32 cellSize)
{
    m_gridValid =
        QD2_SoftCollisionCellGrid::setUp(*this, owner, cellSize, "QD2_SoftCollisionSimulationFluid", "the fluid");
    if (!m_gridValid)
        return false;
    m_obstacleGrid.setGeometry(m_gridOrigin, m_cellSize, m_gridWidth, m_gridHeight);
    m_obstacleGrid.reserveOrderLists();
    return true;
}

void QD2_SoftCollisionSimulationFluid::initData(u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor,
                                                f32 maxRadiusFactor, bool flag)
{
    // A second activation starts over instead of leaking the first arrays
    // and keeping stale cell links.
    clearData();
    m_maxParticles = maxParticles;
    m_deletedCount = 0;
    m_gravity = Vec2d(0.0f, -gravity);
    m_density = density;
    m_minRadiusFactor = minRadiusFactor;
    m_maxRadiusFactor = maxRadiusFactor;
    m_initFlag = flag;
    if (!m_gridValid)
        return;
    m_particles.reserve(maxParticles);
    m_actorsInShape.reserve(20);
    m_particleStorage = new QD2_FluidSimulationParticle[maxParticles > 0 ? maxParticles : 1];
    for (Vec2d*& buffer : m_forceBuffers)
    {
        buffer = new Vec2d[maxParticles > 0 ? maxParticles : 1];
        for (u32 i = 0; i < maxParticles; ++i)
            buffer[i] = Vec2d(0.0f, 0.0f);
    }
    m_cellParticles = new QD2_FluidSimulationParticle*[static_cast<u32>(m_cellCount)];
    for (i32 i = 0; i < m_cellCount; ++i)
        m_cellParticles[i] = nullptr;
    m_obstacleGrid.setGeometry(m_gridOrigin, m_cellSize, m_gridWidth, m_gridHeight);
    m_obstacleGrid.allocate();
}

void QD2_SoftCollisionSimulationFluid::clearData()
{
    delete[] m_cellParticles;
    m_cellParticles = nullptr;
    m_obstacleGrid.release();
    delete[] m_particleStorage;
    m_particleStorage = nullptr;
    m_particles.clear();
    for (Vec2d*& buffer : m_forceBuffers)
    {
        delete[] buffer;
        buffer = nullptr;
    }
    m_deletedCount = 0;
    m_touchCaught = false;
    m_caughtCount = 0;
}

void QD2_SoftCollisionSimulationFluid::cellRange(const Vec2d& lo, const Vec2d& hi, i32& x0, i32& x1, i32& y0,
                                                 i32& y1) const
{
    QD2_SoftCollisionCellGrid::cellRange(*this, lo, hi, x0, x1, y0, y1);
}

void QD2_SoftCollisionSimulationFluid::unlinkFromCell(QD2_FluidSimulationParticle* p)
{
    QD2_SoftCollisionCellGrid::unlinkFromCell(*this, p);
}

void QD2_SoftCollisionSimulationFluid::swapPointerGrid(QD2_FluidSimulationParticle* last,
                                                       QD2_FluidSimulationParticle* p)
{
    p->m_nextInCell = last->m_nextInCell;
    p->m_prevInCell = last->m_prevInCell;
    if (!last->m_binned)
        return;
    if (last->m_prevInCell != nullptr)
        last->m_prevInCell->m_nextInCell = p;
    else
        m_cellParticles[last->m_cellX + last->m_cellY * m_gridWidth] = p;
    if (last->m_nextInCell != nullptr)
        last->m_nextInCell->m_prevInCell = p;
}

void QD2_SoftCollisionSimulationFluid::refreshParticlesOnGrid()
{
    QD2_SoftCollisionCellGrid::refreshParticlesOnGrid(*this, [](QD2_FluidSimulationParticle*) {});
}

void QD2_SoftCollisionSimulationFluid::updateCollisionBorder()
{
    for (QD2_FluidSimulationParticle* p : m_particles)
        borderReplacement(p);
}

void QD2_SoftCollisionSimulationFluid::borderReplacement(QD2_FluidSimulationParticle* p)
{
    QD2_SoftCollisionCellGrid::borderReplacement(*this, p);
}

void QD2_SoftCollisionSimulationFluid::update(f32 dt)
{
    if (!(dt > 0.0f) || m_cellParticles == nullptr)
        return;
    m_dt = dt;
    m_dtSquared = dt * dt;
    m_invDt = 1.0f / dt;
    getObstaclesGrid();
    m_obstacleGrid.refreshIfDue(m_staticObstacles, m_depthRange.getValue());
    updateParticles();
}

void QD2_SoftCollisionSimulationFluid::updateParticles()
{
    updateCollisionBorder();
    updateSpawn();
    refreshParticlesOnGrid();
    computeParticlesForce();
    updateParticlesPosition();
    updateCollision();
}

void QD2_SoftCollisionSimulationFluid::updateSpawn()
{
    Seeder& seeder = Seeder::getSharedSeeder();
    const f32 m = m_maxRadiusFactor;
    for (u32 made = 0; made < 10 && m_particles.size() < m_maxParticles; ++made)
    {
        const f32 radius = m_cellSize * (0.7f * m + 0.3f * m * seeder.getFloat());
        const f32 u2 = seeder.getFloat();
        const f32 u3 = seeder.getFloat();
        const u32 green = static_cast<u32>(seeder.getFloat() * 0.2f * 256.0f);
        const u32 blue = static_cast<u32>(seeder.getFloat() * 0.2f * 256.0f);
        if (addParticle(m_spawnPoint + Vec2d(u2 - 0.5f, u3 - 0.5f), radius, Vec2d(0.0f, 0.0f),
                        0xFF0000FFu | (green << 8) | (blue << 16)) == nullptr)
            break;
    }
}

void QD2_SoftCollisionSimulationFluid::allAtStartAddParticle()
{
    const f32 u = Seeder::getSharedSeeder().getFloat();
    addParticle(m_startPos, m_cellSize * (m_minRadiusFactor + (m_maxRadiusFactor - m_minRadiusFactor) * u),
                Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
}

QD2_FluidSimulationParticle* QD2_SoftCollisionSimulationFluid::addParticle(const Vec2d& pos, f32,
                                                                           const Vec2d& velocity, u32 color)
{
    // Records live in the storage like every other particle, so deletion
    // and clearData release them.
    if (m_particleStorage == nullptr || m_particles.size() >= m_maxParticles)
        return nullptr;
    const u32 index = m_particles.size();
    QD2_FluidSimulationParticle* p = &m_particleStorage[index];
    *p = QD2_FluidSimulationParticle(static_cast<i32>(index), pos, m_stiffness, color);
    p->m_force = velocity * m_invDt;
    m_particles.push_back(p);
    borderReplacement(p);
    return p;
}

void QD2_SoftCollisionSimulationFluid::delParticle(QD2_FluidSimulationParticle* p)
{
    if (p == nullptr || p->m_index < 0 || static_cast<u32>(p->m_index) >= m_particles.size() ||
        m_particles[p->m_index] != p)
        return;
    unlinkFromCell(p);
    QD2_FluidSimulationParticle* last = m_particles[m_particles.size() - 1];
    if (last != p)
    {
        swapPointerGrid(last, p);
        const i32 index = p->m_index;
        QD2_FluidSimulationParticle* next = p->m_nextInCell;
        QD2_FluidSimulationParticle* prev = p->m_prevInCell;
        *p = *last;
        p->m_index = index;
        p->m_nextInCell = next;
        p->m_prevInCell = prev;
    }
    m_particles.pop_back();
    ++m_deletedCount;
}

void QD2_SoftCollisionSimulationFluid::computeParticlesForce()
{
    if (m_forceBuffers[0] == nullptr)
        return;
    for (u32 i = 0; i < m_maxParticles; ++i)
    {
        m_forceBuffers[0][i] = Vec2d(0.0f, 0.0f);
        m_forceBuffers[1][i] = Vec2d(0.0f, 0.0f);
    }
    const u32 n = m_particles.size();
    const u32 h = n - n / 2;
    contextFluidExecuteForce first;
    first.m_start = 0;
    first.m_end = h;
    first.m_bufferIndex = 0;
    contextFluidExecuteForce second;
    second.m_start = h;
    second.m_end = n;
    second.m_bufferIndex = 1;
    m_forceJobs[1].setup(this, second);
    // The scheduler runs the job to completion inside pushJob.
    if (Scheduler* scheduler = Scheduler::getSingleton())
        scheduler->pushJob(&m_forceJobs[1]);
    else
        executeForce(second);
    executeForce(first);
    for (u32 i = 0; i < n; ++i)
    {
        Vec2d f(0.0f, 0.0f);
        f += m_forceBuffers[0][i];
        f += m_forceBuffers[1][i];
        m_particles[i]->m_force += m_gravity * m_particleMass + f * (m_repulsionScale * m_particleInvMass);
    }
}

void QD2_SoftCollisionSimulationFluid::executeForce(const contextFluidExecuteForce& context)
{
    if (m_cellParticles == nullptr || context.m_bufferIndex > 1 || m_forceBuffers[context.m_bufferIndex] == nullptr)
        return;
    Vec2d* buffer = m_forceBuffers[context.m_bufferIndex];
    const u32 end = std::min(context.m_end, m_particles.size());
    for (u32 i = context.m_start; i < end; ++i)
    {
        QD2_FluidSimulationParticle* p = m_particles[i];
        p->m_neighbourCount = 0;
        const i32 x = p->m_cellX;
        const i32 y = p->m_cellY;
        // The border zone keeps binned particles off the outer ring; an
        // unbinned one has no neighbours.
        if (!p->m_binned || x < 1 || y < 1 || x > m_gridWidth - 2 || y > m_gridHeight - 2)
            continue;
        QD2_FluidSimulationParticle* cells[9] = {getCellHead(x - 1, y + 1), getCellHead(x, y + 1),
                                                 getCellHead(x + 1, y + 1), getCellHead(x - 1, y),
                                                 getCellHead(x, y),         getCellHead(x + 1, y),
                                                 getCellHead(x - 1, y - 1), getCellHead(x, y - 1),
                                                 getCellHead(x + 1, y - 1)};
        computeRepulseForce(m_interactionDistSq, p, cells, buffer);
    }
}

void QD2_SoftCollisionSimulationFluid::computeRepulseForce(f32 distSq, QD2_FluidSimulationParticle* p,
                                                           QD2_FluidSimulationParticle* const* cells, Vec2d* buffer)
{
    i32 counted = 0;
    for (u32 c = 0; c < 9; ++c)
    {
        for (QD2_FluidSimulationParticle* q = cells[c]; q != nullptr; q = q->m_nextInCell)
        {
            if (q == p)
                continue;
            ++counted;
            const Vec2d d = q->m_pos - p->m_pos;
            const f32 dSq = fluidBaseLengthSq(d);
            if (dSq <= distSq)
                buffer[q->m_index] += d * ((distSq - dSq) * p->m_repulsion / std::sqrt(dSq + 1e-5f));
        }
    }
    p->m_neighbourCount += counted;
}

void QD2_SoftCollisionSimulationFluid::updateParticlesPosition()
{
    for (QD2_FluidSimulationParticle* p : m_particles)
    {
        p->m_rampTimer = std::max(0.0f, p->m_rampTimer - m_dt);
        p->m_repulsion = p->m_weight * (1.0f - p->m_rampTimer) * 10.0f;
        p->m_flags &= static_cast<u8>(~QD2_FluidSimulationParticle::Flag_Collided);
        p->m_prevPos = p->m_pos;
        p->m_speedDelta = p->m_force * m_dt;
        p->m_speed += p->m_speedDelta;
        if ((p->m_flags & QD2_FluidSimulationParticle::Flag_Caught) != 0)
        {
            p->m_maxSpeed[0] = std::fabs(p->m_speed.x);
            p->m_maxSpeed[1] = std::fabs(p->m_speed.y);
            p->m_maxSpeed[2] = std::fabs(p->m_speed.y);
        }
        else
        {
            p->m_maxSpeed[0] += m_dt * (m_maxSpeedX - p->m_maxSpeed[0]);
            p->m_maxSpeed[1] += m_dt * (m_maxSpeedUp - p->m_maxSpeed[1]);
            p->m_maxSpeed[2] += m_dt * (m_maxSpeedDown - p->m_maxSpeed[2]);
            p->m_speed.x = std::clamp(p->m_speed.x, -p->m_maxSpeed[0], p->m_maxSpeed[0]);
            p->m_speed.y = std::clamp(p->m_speed.y, -p->m_maxSpeed[2], p->m_maxSpeed[1]);
        }
        p->m_pos += p->m_speed * m_dt;
        p->m_speed = p->m_speed * (1.0f - 0.5f * m_dt);
        p->m_force = Vec2d(0.0f, 0.0f);
    }
}

void QD2_SoftCollisionSimulationFluid::getObstaclesGrid()
{
    m_gridMax = m_gridOrigin + Vec2d(m_gridWidthF, m_gridHeightF) * m_cellSize;
    m_obstacleGrid.setGeometry(m_gridOrigin, m_cellSize, m_gridWidth, m_gridHeight);
    AABB box;
    m_gridShape.calculateAABB(m_gridOrigin, m_gridOrigin, 0.0f, box);
    m_obstacleGrid.getObstaclesGrid(box, m_ownerActor != nullptr ? m_ownerActor->getDepth() : 0.0f);
}

void QD2_SoftCollisionSimulationFluid::updateCollision()
{
    m_particleMin = Vec2d(FluidBaseFloatMax, FluidBaseFloatMax);
    m_particleMax = Vec2d(-FluidBaseFloatMax, -FluidBaseFloatMax);
    for (QD2_FluidSimulationParticle* p : m_particles)
    {
        p->m_collisionStart = p->m_prevPos;
        if (fluidBaseLengthSq(p->m_pos - p->m_prevPos) > m_cellSizeSq)
            computeCollisionIntersection(p);
        else if (p->m_binned)
            computeSimpleCollisionIntersection(p, static_cast<u32>(p->m_cellX + p->m_cellY * m_gridWidth));
        m_particleMin.x = std::min(m_particleMin.x, p->m_pos.x);
        m_particleMin.y = std::min(m_particleMin.y, p->m_pos.y);
        m_particleMax.x = std::max(m_particleMax.x, p->m_pos.x);
        m_particleMax.y = std::max(m_particleMax.y, p->m_pos.y);
    }
}

void QD2_SoftCollisionSimulationFluid::computeCollisionIntersection(QD2_FluidSimulationParticle* p)
{
    for (u32 pass = 0; pass < QD2_SoftCollisionObstacleGrid::PassMax; ++pass)
    {
        m_obstacleGrid.rasterizeCollisionLineSimple(p->m_collisionStart, p->m_pos);
        if (m_obstacleGrid.getLineCells().empty())
            break;
        bool hit = false;
        for (u32 cell : m_obstacleGrid.getLineCells())
        {
            QD2_SoftCollisionObstacleGrid::Hit contact;
            if (m_obstacleGrid.getNearestCollision(contact, cell, p->m_collisionStart, p->m_pos, m_particleRadius,
                                                   true))
            {
                const Vec2d& dir = m_obstacleGrid.getSegments()[contact.m_segment].m_dir;
                updateCollisionReplacement(contact.m_point, Vec2d(dir.y, -dir.x), p);
                hit = true;
                break;
            }
        }
        if (!hit)
            break;
    }
    m_obstacleGrid.clearLineCells();
}

void QD2_SoftCollisionSimulationFluid::computeSimpleCollisionIntersection(QD2_FluidSimulationParticle* p,
                                                                          u32 cellIndex)
{
    m_obstacleGrid.setArrayOrderComputation(cellIndex, p->m_collisionStart, p->m_pos, m_particleRadius, true);
    for (u32 segment : m_obstacleGrid.getOrderedSegments())
    {
        f32 t = 0.0f;
        QD2_SoftCollisionObstacleGrid::Hit contact;
        if (m_obstacleGrid.sweepSegment(segment, p->m_collisionStart, p->m_pos, m_particleRadius, true, t, contact))
        {
            const Vec2d& dir = m_obstacleGrid.getSegments()[segment].m_dir;
            updateCollisionReplacement(contact.m_point, Vec2d(dir.y, -dir.x), p);
        }
    }
}

void QD2_SoftCollisionSimulationFluid::updateCollisionReplacement(const Vec2d& point, const Vec2d& normal,
                                                                  QD2_FluidSimulationParticle* p)
{
    using P = QD2_FluidSimulationParticle;
    p->m_flags &= static_cast<u8>(~(P::Flag_OnGround | P::Flag_Collided));
    if (normal.y < -0.5f)
        p->m_flags |= P::Flag_OnGround;
    p->m_flags |= P::Flag_Collided;
    p->m_contactNormal = normal;
    const f32 r = m_particleRadius;
    const Vec2d centre = point - normal * r;
    const Vec2d start = p->m_collisionStart;
    p->m_collisionStart = centre;
    const Vec2d move = p->m_pos - start;
    if (fluidBaseLengthSq(move) < 1e-5f || std::fabs(fluidBaseDot(move, normal)) < 1e-5f)
    {
        p->m_pos = centre;
        return;
    }
    const f32 loss = m_friction * ((p->m_flags & P::Flag_Caught) != 0 ? 0.0f : 1.0f);
    const f32 keep = std::max(loss < 0.0f ? 1.0f : 1.0f - loss, 0.0f);
    if (fluidBaseDot(move, normal) > 0.0f)
    {
        const Vec2d rel = p->m_pos - centre;
        const Vec2d tangent = (rel - normal * fluidBaseDot(rel, normal)) * keep;
        const f32 nv = fluidBaseDot(normal, p->m_speed);
        if (nv >= 0.0f)
            p->m_speed = p->m_speed - normal * ((m_restitution + 1.0f) * nv);
        p->m_pos = centre + tangent;
        return;
    }
    if (fluidBaseLengthSq(point - p->m_pos) > r * r)
        return;
    const Vec2d rel = centre - p->m_pos;
    const Vec2d w = rel - normal * fluidBaseDot(rel, normal);
    const Vec2d moved = centre - w * keep;
    p->m_speed += (moved - p->m_pos) * m_invDt;
    p->m_pos = moved;
}

bool QD2_SoftCollisionSimulationFluid::checkOverlap(QD2_FluidSimulationParticle* p, Actor* actor,
                                                    const PhysShape* shape)
{
    m_particleShape.setRadius(m_particleRadius - 0.01f);
    if (p == nullptr || actor == nullptr || DepthRange(actor->getDepth()) != m_depthRange)
        return false;
    AABB circleBox;
    m_particleShape.calculateAABB(p->m_pos, p->m_pos, 0.0f, circleBox);
    PhysSweepInfo circle;
    PhysCollisionSolver::calculateSweepInfo(p->m_pos, p->m_pos, 0.0f, &m_particleShape, circle);
    if (shape == nullptr)
        return false;
    const Vec2d at = actor->get2DPos();
    AABB shapeBox;
    shape->calculateAABB(at, at, actor->getAngle(), shapeBox);
    if (!shapeBox.checkOverlap(circleBox))
        return false;
    PhysSweepInfo other;
    PhysCollisionSolver::calculateSweepInfo(at, at, actor->getAngle(), shape, other);
    PhysContactsContainer contacts;
    PhysCollisionSolver::collide(other, circle, contacts);
    return contacts.size() > 0 && computeOverlapAction(p, actor);
}

void QD2_SoftCollisionSimulationFluid::getActorsInSimulationShape(Actor*)
{
    m_actorsInShape.clear();
    if (m_particles.empty() || AIManager::s_instance == nullptr || m_ownerActor == nullptr)
        return;
    SafeArray<Actor*> actors;
    AIManager::s_instance->getActorsFromLayer(m_depthRange, actors);
    PhysSweepInfo grid;
    PhysCollisionSolver::calculateSweepInfo(m_gridOrigin, m_gridOrigin, 0.0f, &m_gridShape, grid);
    for (u32 i = 0; i < actors.size() && actors[i] != nullptr; ++i)
    {
        Actor* actor = actors[i];
        EventQueryPhysShape query;
        actor->onEvent(&query);
        const PhysShape* shape = query.getShape();
        if (shape == nullptr)
            continue;
        AABB box;
        shape->calculateAABB(query.getPosition(), query.getPosition(), query.getAngle(), box);
        if (!box.checkOverlap(m_ownerActor->getAABB()))
            continue;
        PhysSweepInfo other;
        PhysCollisionSolver::calculateSweepInfo(query.getPosition(), query.getPosition(), query.getAngle(), shape,
                                                other);
        PhysContactsContainer contacts;
        PhysCollisionSolver::collide(grid, other, contacts);
        if (contacts.size() > 0)
            m_actorsInShape.push_back(ActorInShape{actor, shape});
    }
}

bool QD2_SoftCollisionSimulationFluid::computeDRCData(EventDRCInteract* event)
{
    if (event == nullptr)
        return m_touchCaught;
    const TouchData& touch = event->getTouch();
    const Vec3d world = TouchData::getWorldPos(touch.screenPos, m_ownerActor != nullptr ? m_ownerActor->getDepth() : 0.0f);
    return computeDRCDataAt(touch.state, Vec2d(world.x, world.y), event);
}

bool QD2_SoftCollisionSimulationFluid::computeDRCDataAt(u32 state, const Vec2d& point, EventDRCInteract* event)
{
    return QD2_SoftCollisionCellGrid::touchAt(*this, state, point, event);
}

void QD2_SoftCollisionSimulationFluid::rasterizeDRCAttractionPoint()
{
    if (m_cellParticles == nullptr || m_caughtCount >= m_maxCaught)
        return;
    const bool before = m_caughtCount != 0;
    const Vec2d& t = m_touchPoint;
    const f32 r = m_touchRadius;
    i32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    cellRange(t - Vec2d(r, r), t + Vec2d(r, r), x0, x1, y0, y1);
    const f32 reachSq = 2.0f * m_cellSizeSq + r * r;
    for (i32 y = y0; y < y1; ++y)
    {
        for (i32 x = x0; x < x1; ++x)
        {
            const Vec2d centre = m_gridOrigin + Vec2d(static_cast<f32>(x), static_cast<f32>(y)) * m_cellSize + m_halfCell;
            if (!(fluidBaseLengthSq(centre - t) < reachSq))
                continue;
            for (QD2_FluidSimulationParticle* p = getCellHead(x, y); p != nullptr && m_caughtCount < m_maxCaught;
                 p = p->m_nextInCell)
            {
                if ((p->m_flags & QD2_FluidSimulationParticle::Flag_Caught) != 0 ||
                    !(fluidBaseLengthSq(p->m_pos - t) < r * r))
                    continue;
                m_touchCaught = true;
                ++m_caughtCount;
                p->m_flags |= QD2_FluidSimulationParticle::Flag_Caught;
            }
        }
    }
    if (!before && m_caughtCount != 0)
        DRCJustCaughtParticles();
}

void QD2_SoftCollisionSimulationFluid::releaseSimulationDRC()
{
    if (m_caughtCount != 0 || m_touchCaught)
    {
        DRCJustReleaseParticles();
        for (QD2_FluidSimulationParticle* p : m_particles)
            p->m_flags &= static_cast<u8>(~QD2_FluidSimulationParticle::Flag_Caught);
    }
    m_caughtCount = 0;
    m_touchCaught = false;
}

void QD2_SoftCollisionSimulationFluid::forceReleaseDRCInteraction()
{
    m_touchSuspended = true;
    releaseSimulationDRC();
}

Vec2d QD2_SoftCollisionSimulationFluid::getAverageSurfacePointOnSpecificZone(const Vec2d& lo, const Vec2d& hi,
                                                                             f32 fillRatio, u32 tries,
                                                                             u32 threshold) const
{
    const Vec2d none((lo.x + hi.x) * 0.5f, lo.y);
    if (m_cellParticles == nullptr)
        return none;
    i32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    cellRange(lo, hi, x0, x1, y0, y1);
    const f32 needed = m_cellSizeSq * fillRatio;
    const f32 area = FluidBasePi * m_particleRadius * m_particleRadius;
    u32 filledRows = 0;
    u32 gap = 0;
    // Rows are walked from the box's first row up to the top of the grid.
    for (i32 y = y0; y < m_gridHeight; ++y)
    {
        i32 filled = x1 - x0;
        for (i32 x = x0; x < x1; ++x)
        {
            const QD2_FluidSimulationParticle* p = getCellHead(x, y);
            bool full = p != nullptr;
            if (full && needed > 0.0f)
            {
                f32 sum = 0.0f;
                for (; p != nullptr && sum < needed; p = p->m_nextInCell)
                    sum += area;
                full = sum >= needed;
            }
            if (!full)
                --filled;
        }
        if (filled > static_cast<i32>(threshold))
        {
            ++filledRows;
            gap = 0;
        }
        else if (filledRows > 0)
        {
            if (++gap > 2)
                break;
        }
        else
        {
            --tries;
            if (tries == 0)
            {
                filledRows = 0;
                break;
            }
        }
    }
    return Vec2d((lo.x + hi.x) * 0.5f, lo.y + static_cast<f32>(filledRows) * m_cellSize);
}
} // namespace ZOR
