#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"

#include "core/container/SafeArray.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSteps.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr f32 FluidBaseFloatMax = 3.4028235e38f;
constexpr f32 FluidBasePi = 3.14159265f;

// Collision here is two-sided: a contact's normal is its segment's
// direction turned a quarter clockwise, whichever side was met.
auto segmentNormal(const QD2_SoftCollisionObstacleGrid& grid)
{
    return [&grid](const QD2_SoftCollisionObstacleGrid::Hit&, u32 segment)
    {
        const Vec2d& dir = grid.getSegments()[segment].m_dir;
        return Vec2d(dir.y, -dir.x);
    };
}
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
    if (!QD2_SoftCollisionSteps::beginActivation(*this, maxParticles, gravity, density, minRadiusFactor,
                                                 maxRadiusFactor, flag))
        return;
    m_actorsInShape.reserve(20);
    m_particleStorage = new QD2_FluidSimulationParticle[maxParticles > 0 ? maxParticles : 1];
    QD2_SoftCollisionSteps::allocateArrays(*this, maxParticles);
}

void QD2_SoftCollisionSimulationFluid::clearData()
{
    delete[] m_particleStorage;
    m_particleStorage = nullptr;
    QD2_SoftCollisionSteps::releaseArrays(*this);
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
    QD2_SoftCollisionSteps::update(*this, dt);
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
    QD2_SoftCollisionSteps::spawn(*this);
}

void QD2_SoftCollisionSimulationFluid::allAtStartAddParticle()
{
    QD2_SoftCollisionSteps::addAtStart(*this);
}

QD2_FluidSimulationParticle* QD2_SoftCollisionSimulationFluid::addParticle(const Vec2d& pos, f32, const Vec2d& velocity,
                                                                           u32 color)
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
    if (!QD2_SoftCollisionSteps::clearForceBuffers(*this))
        return;
    contextFluidExecuteForce second;
    const u32 n = QD2_SoftCollisionSteps::runForceHalves(*this, second);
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
    Vec2d* buffer = QD2_SoftCollisionSteps::forceBuffer(*this, context);
    if (buffer == nullptr)
        return;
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
        QD2_FluidSimulationParticle* cells[9];
        QD2_SoftCollisionSteps::neighbourCells(*this, x, y, cells);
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
            const f32 dSq = QD2_SoftCollisionSteps::lengthSq(d);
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
        QD2_SoftCollisionSteps::limitAndMove(*this, p);
    }
}

void QD2_SoftCollisionSimulationFluid::getObstaclesGrid()
{
    QD2_SoftCollisionSteps::findObstacles(*this);
}

void QD2_SoftCollisionSimulationFluid::updateCollision()
{
    m_particleMin = Vec2d(FluidBaseFloatMax, FluidBaseFloatMax);
    m_particleMax = Vec2d(-FluidBaseFloatMax, -FluidBaseFloatMax);
    for (QD2_FluidSimulationParticle* p : m_particles)
    {
        QD2_SoftCollisionSteps::collide(*this, p);
        m_particleMin.x = std::min(m_particleMin.x, p->m_pos.x);
        m_particleMin.y = std::min(m_particleMin.y, p->m_pos.y);
        m_particleMax.x = std::max(m_particleMax.x, p->m_pos.x);
        m_particleMax.y = std::max(m_particleMax.y, p->m_pos.y);
    }
}

void QD2_SoftCollisionSimulationFluid::computeCollisionIntersection(QD2_FluidSimulationParticle* p)
{
    QD2_SoftCollisionSteps::sweepLine(*this, p, m_particleRadius, true, segmentNormal(m_obstacleGrid));
}

void QD2_SoftCollisionSimulationFluid::computeSimpleCollisionIntersection(QD2_FluidSimulationParticle* p, u32 cellIndex)
{
    QD2_SoftCollisionSteps::sweepCell(*this, p, cellIndex, m_particleRadius, true, segmentNormal(m_obstacleGrid));
}

void QD2_SoftCollisionSimulationFluid::updateCollisionReplacement(const Vec2d& point, const Vec2d& normal,
                                                                  QD2_FluidSimulationParticle* p)
{
    QD2_SoftCollisionSteps::replaceOnContact(*this, p, point, normal, m_particleRadius, true);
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
    return QD2_SoftCollisionSteps::touchFromEvent(*this, event);
}

bool QD2_SoftCollisionSimulationFluid::computeDRCDataAt(u32 state, const Vec2d& point, EventDRCInteract* event)
{
    return QD2_SoftCollisionCellGrid::touchAt(*this, state, point, event);
}

void QD2_SoftCollisionSimulationFluid::rasterizeDRCAttractionPoint()
{
    QD2_SoftCollisionSteps::catchNearTouch(
        *this, [](QD2_FluidSimulationParticle*) { return true; }, [](QD2_FluidSimulationParticle*) {});
}

void QD2_SoftCollisionSimulationFluid::releaseSimulationDRC()
{
    QD2_SoftCollisionSteps::releaseTouch(*this);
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
