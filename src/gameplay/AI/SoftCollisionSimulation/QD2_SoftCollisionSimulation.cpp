#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"

#include "core/log/Log.h"
#include "core/math/Vec3d.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/frieze/Frise.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSteps.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
f32 softCollisionLengthSq(const Vec2d& v)
{
    return v.x * v.x + v.y * v.y;
}

Vec2d softCollisionNormalized(const Vec2d& v)
{
    const f32 length = std::sqrt(softCollisionLengthSq(v));
    return length > 1e-5f ? v * (1.0f / length) : Vec2d(0.0f, 0.0f);
}

f32 softCollisionDot(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.x + a.y * b.y;
}

// Collision here is one-sided: the contact gives its own normal.
Vec2d contactNormal(const QD2_SoftCollisionObstacleGrid::Hit& contact, u32)
{
    return contact.m_normal;
}
} // namespace

// ---------------------------------------------------------------- particle

QD2_SoftCollisionParticle::QD2_SoftCollisionParticle(i32 index, const Vec2d& pos, f32 mass, f32 radius, f32 weight,
                                                     u32 color)
    : m_index(index), m_mass(mass), m_invMass(mass != 0.0f ? 1.0f / mass : 0.0f), m_radius(radius), m_pos(pos),
      m_prevPos(pos), m_collisionStart(pos), m_weight(weight), m_color(color)
{
}

void QD2_SoftCollisionParticle::update(f32 dt)
{
    m_rampTimer = std::max(0.0f, m_rampTimer - dt);
    m_repulsion = m_weight * (1.0f - m_rampTimer) * 10.0f;
    if (m_age < 1.0f)
    {
        m_speed = m_speed * (0.8f + 0.2f * m_age);
        m_age = std::min(1.0f, m_age + dt);
    }
    m_flags &= static_cast<u8>(~Flag_Collided);
}

void QD2_SoftCollisionParticle::updateSpeedLimit(f32 dt, f32 maxX, f32 maxUp, f32 maxDown)
{
    QD2_SoftCollisionSteps::easeSpeedLimits(m_maxSpeed, dt, maxX, maxUp, maxDown);
}

void QD2_SoftCollisionParticle::updateOrientation(f32 dt)
{
    m_orientationTimer = std::max(0.0f, m_orientationTimer - dt);
    Vec2d o = m_orientation;
    const Vec2d& t = m_targetOrientation;
    if (softCollisionDot(o, t) > 0.0f)
    {
        o = o + (t - o) * 0.5f;
        if (softCollisionLengthSq(o - t) < 1e-5f)
            o = t;
    }
    else
    {
        o = t;
    }
    if (softCollisionLengthSq(o) > 1e-5f)
    {
        o = softCollisionNormalized(o);
        m_lastOrientation = o;
    }
    m_orientation = o;
    m_side = o.x < 0.05f ? Vec2d(o.y, -o.x) : Vec2d(-o.y, o.x);
}

void QD2_SoftCollisionParticle::checkTargetOrientation(const Vec2d& target, bool useMotion)
{
    if ((m_flags & Flag_Caught) != 0)
        return;
    const bool onGround = (m_flags & Flag_OnGround) != 0;
    const Vec2d d = onGround || useMotion ? m_pos - m_prevPos : target - m_pos;
    if (softCollisionLengthSq(d) > 0.0025f)
        m_targetOrientation = softCollisionNormalized(d);
    else
        m_targetOrientation = Vec2d(m_lastOrientation.x < 0.0f ? -1.0f : 1.0f, 0.0f);
    if (onGround)
    {
        Vec2d t = m_targetOrientation;
        t = t - m_contactNormal * softCollisionDot(t, m_contactNormal);
        m_targetOrientation = t * (1.0f / (std::sqrt(softCollisionLengthSq(t)) + 1e-5f));
    }
}

// ---------------------------------------------------------------- set-up

QD2_SoftCollisionSimulation::QD2_SoftCollisionSimulation()
{
    m_forceJobs[0].setup(this, contextSoftCollisionExecuteForce());
    m_forceJobs[1].setup(this, contextSoftCollisionExecuteForce());
}

QD2_SoftCollisionSimulation::~QD2_SoftCollisionSimulation()
{
    clearData();
}

void QD2_SoftCollisionSimulation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        QD2_SoftCollisionCellGrid::serializeLeadingParams(serializer, *this);
        serializer->Serialize("swarmRadiusFactor", m_swarmRadiusFactor);
        serializer->Serialize("chaosRatio", m_chaosRatio);
        serializer->Serialize("chaosForce", m_chaosForce);
        QD2_SoftCollisionCellGrid::serializeTrailingParams(serializer, *this);
    }
    serializer->endMeetsConditionFlags();
}

bool QD2_SoftCollisionSimulation::initSimulation(Actor* owner, f32 cellSize)
{
    m_gridValid =
        QD2_SoftCollisionCellGrid::setUp(*this, owner, cellSize, "QD2_SoftCollisionSimulation", "the simulation");
    if (!m_gridValid)
        return false;
    m_obstacleGrid.setGeometry(m_gridOrigin, m_cellSize, m_gridWidth, m_gridHeight);
    m_obstacleGrid.reserveOrderLists();
    m_forceJobs[0].setup(this, contextSoftCollisionExecuteForce());
    m_forceJobs[1].setup(this, contextSoftCollisionExecuteForce());
    return true;
}

void QD2_SoftCollisionSimulation::initData(u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor,
                                           f32 maxRadiusFactor, bool flag)
{
    if (!QD2_SoftCollisionSteps::beginActivation(*this, maxParticles, gravity, density, minRadiusFactor,
                                                 maxRadiusFactor, flag))
        return;
    m_swarmParticles.reserve(maxParticles);
    m_pairs.reserve(maxParticles);
    QD2_SoftCollisionSteps::allocateArrays(*this, maxParticles);
}

void QD2_SoftCollisionSimulation::clearData()
{
    for (QD2_SoftCollisionParticle* particle : m_particles)
        delete particle;
    m_swarmParticles.clear();
    m_pairs.clear();
    QD2_SoftCollisionSteps::releaseArrays(*this);
}

// ---------------------------------------------------------------- grid

void QD2_SoftCollisionSimulation::cellRange(const Vec2d& lo, const Vec2d& hi, i32& x0, i32& x1, i32& y0, i32& y1) const
{
    QD2_SoftCollisionCellGrid::cellRange(*this, lo, hi, x0, x1, y0, y1);
}

void QD2_SoftCollisionSimulation::unlinkFromCell(QD2_SoftCollisionParticle* p)
{
    QD2_SoftCollisionCellGrid::unlinkFromCell(*this, p);
}

void QD2_SoftCollisionSimulation::refreshParticlesOnGrid()
{
    QD2_SoftCollisionCellGrid::refreshParticlesOnGrid(*this, [](QD2_SoftCollisionParticle* p) { p->resetData(); });
}

void QD2_SoftCollisionSimulation::updateCollisionBorder()
{
    for (QD2_SoftCollisionParticle* p : m_particles)
        borderReplacement(p);
}

void QD2_SoftCollisionSimulation::borderReplacement(QD2_SoftCollisionParticle* p)
{
    QD2_SoftCollisionCellGrid::borderReplacement(*this, p);
}

bool QD2_SoftCollisionSimulation::isInEdgeZone(const Vec2d& p) const
{
    const f32 c = m_cellSize;
    return p.x < m_gridOrigin.x + 3.5f * c || p.x > m_gridOrigin.x + m_gridWidthF * c - 3.5f * c ||
           p.y < m_gridOrigin.y + 3.5f * c || p.y > m_gridOrigin.y + m_gridHeightF * c - 3.5f * c;
}

// ---------------------------------------------------------------- step

void QD2_SoftCollisionSimulation::update(f32 dt)
{
    QD2_SoftCollisionSteps::update(*this, dt);
}

void QD2_SoftCollisionSimulation::updateParticles()
{
    updateCollisionBorder();
    updateSpawn();
    refreshParticlesOnGrid();
    computeParticlesForce();
    updateSwarmRadius();
    refreshSwarmGrid();
    computeNoiseChaos();
    updateParticlesPosition();
    updateCollision();
    worldPerturbationCheck(StringID());
}

void QD2_SoftCollisionSimulation::updateSpawn()
{
    QD2_SoftCollisionSteps::spawn(*this);
}

void QD2_SoftCollisionSimulation::allAtStartAddParticle()
{
    QD2_SoftCollisionSteps::addAtStart(*this);
}

QD2_SoftCollisionParticle* QD2_SoftCollisionSimulation::addParticle(const Vec2d& pos, f32 radius, const Vec2d& velocity,
                                                                    u32 color)
{
    if (m_cellParticles == nullptr || m_particles.size() >= m_maxParticles)
        return nullptr;
    auto* p = new QD2_SoftCollisionParticle(static_cast<i32>(m_particles.size()), pos, m_density * radius, radius,
                                            m_stiffness, color);
    p->m_force = velocity * m_invDt;
    m_particles.push_back(p);
    borderReplacement(p);
    return p;
}

void QD2_SoftCollisionSimulation::delParticle(QD2_SoftCollisionParticle* p)
{
    if (p == nullptr || p->m_index < 0 || static_cast<u32>(p->m_index) >= m_particles.size() ||
        m_particles[p->m_index] != p)
        return;
    unlinkFromCell(p);
    if (p->m_partner != nullptr)
        removeFromNoiseList(p);
    QD2_SoftCollisionParticle* last = m_particles[m_particles.size() - 1];
    last->m_index = p->m_index;
    m_particles[p->m_index] = last;
    m_particles.pop_back();
    delete p;
    ++m_deletedCount;
}

// ---------------------------------------------------------------- forces

void QD2_SoftCollisionSimulation::computeParticlesForce()
{
    if (!QD2_SoftCollisionSteps::clearForceBuffers(*this))
        return;
    preForceComputation();
    const u32 n = QD2_SoftCollisionSteps::runForceHalves(*this, m_jobContext);
    for (u32 i = 0; i < n; ++i)
    {
        QD2_SoftCollisionParticle* p = m_particles[i];
        Vec2d f(0.0f, 0.0f);
        f += m_forceBuffers[0][i];
        f += m_forceBuffers[1][i];
        p->m_force += f + m_gravity * p->m_mass;
    }
    postForceComputation();
}

void QD2_SoftCollisionSimulation::executeForce(const contextSoftCollisionExecuteForce& context)
{
    Vec2d* buffer = QD2_SoftCollisionSteps::forceBuffer(*this, context);
    if (buffer == nullptr)
        return;
    const u32 end = std::min(context.m_end, m_particles.size());
    for (u32 i = context.m_start; i < end; ++i)
    {
        QD2_SoftCollisionParticle* p = m_particles[i];
        if (!p->m_binned)
            continue;
        QD2_SoftCollisionParticle* cells[9];
        QD2_SoftCollisionSteps::neighbourCells(*this, p->m_cellX, p->m_cellY, cells);
        computeRepulseForce(p, cells, buffer);
        specificComputationFromParticleState(p);
    }
}

void QD2_SoftCollisionSimulation::computeRepulseForce(QD2_SoftCollisionParticle* p,
                                                      QD2_SoftCollisionParticle* const* cells, Vec2d* buffer)
{
    for (u32 c = 0; c < 9; ++c)
    {
        if (cells[c] == nullptr)
            continue;
        p->neighbourDataSet(cells[c], m_cellSizeSq);
        for (QD2_SoftCollisionParticle* q = cells[c]; q != nullptr; q = q->m_nextInCell)
        {
            if (q == p)
                continue;
            const Vec2d d = q->m_pos - p->m_pos;
            const f32 dSq = softCollisionLengthSq(d);
            const f32 sum = q->m_radius + p->m_radius;
            const f32 k = m_repulsionScale * (sum * sum - dSq);
            if (k >= 0.0f)
                buffer[q->m_index] += d * (k / std::sqrt(dSq + 1e-5f)) * p->m_repulsion * q->m_invMass;
        }
    }
}

void QD2_SoftCollisionSimulation::computeSwarmCenter()
{
    Vec2d sum(0.0f, 0.0f);
    f32 count = 0.0f;
    const bool all = m_particles.size() < 3;
    for (QD2_SoftCollisionParticle* p : m_particles)
    {
        if (all || p->canBeComputeInSwarm() > 1e-5f)
        {
            sum += p->m_pos;
            count += 1.0f;
        }
    }
    m_swarmCenter = m_particles.empty() ? Vec2d(0.0f, 0.0f) : sum * (1.0f / (count + 1e-5f));
}

void QD2_SoftCollisionSimulation::updateSwarmRadius()
{
    computeSwarmCenter();
    f32 rSq = 0.0f;
    for (QD2_SoftCollisionParticle* p : m_particles)
    {
        const f32 dSq = softCollisionLengthSq(p->m_pos - m_swarmCenter);
        const f32 w = p->canBeComputeInSwarm() * (dSq <= 225.0f ? 1.0f : 0.0f) * (dSq >= rSq ? 1.0f : 0.0f);
        if (w > 1e-5f)
            rSq = dSq;
    }
    m_swarmRadius = std::sqrt(rSq) * m_swarmRadiusFactor;
    m_swarmRadius = std::max(m_swarmRadius, 1.5f * m_cellSize);
    m_swarmRadius = std::min(m_swarmRadius, 225.0f);
}

void QD2_SoftCollisionSimulation::refreshSwarmGrid()
{
    m_swarmParticles.clear();
    if (m_cellParticles == nullptr)
        return;
    const Vec2d r(m_swarmRadius, m_swarmRadius);
    i32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    cellRange(m_swarmCenter - r, m_swarmCenter + r, x0, x1, y0, y1);
    const f32 rSq = m_swarmRadius * m_swarmRadius;
    for (i32 y = y0; y < y1; ++y)
    {
        for (i32 x = x0; x < x1; ++x)
        {
            const Vec2d centre =
                m_gridOrigin + Vec2d(static_cast<f32>(x), static_cast<f32>(y)) * m_cellSize + m_halfCell;
            if (!(softCollisionLengthSq(centre - m_swarmCenter) < rSq))
                continue;
            for (QD2_SoftCollisionParticle* p = getCellHead(x, y); p != nullptr; p = p->m_nextInCell)
            {
                p->m_inSwarm = 1.0f;
                if (p->canBeUsedAsChaosTarget())
                    m_swarmParticles.push_back(p);
            }
        }
    }
}

void QD2_SoftCollisionSimulation::computeNoiseChaos()
{
    const u32 m = m_swarmParticles.size();
    if (m > 2 && static_cast<f32>(m_pairs.size()) < static_cast<f32>(m) * m_chaosRatio * 0.5f)
    {
        Seeder& seeder = Seeder::getSharedSeeder();
        QD2_SoftCollisionParticle* a = m_swarmParticles[static_cast<u32>(seeder.getFloat() * static_cast<f32>(m - 1))];
        if (a->m_partner == nullptr)
        {
            QD2_SoftCollisionParticle* b =
                m_swarmParticles[static_cast<u32>(seeder.getFloat() * static_cast<f32>(m - 1))];
            if (b != a && b->m_partner == nullptr)
            {
                a->m_partner = b;
                a->m_pairTime = 5.0f;
                a->m_pairSlot = static_cast<i32>(m_pairs.size());
                b->m_partner = a;
                b->m_flags |= QD2_SoftCollisionParticle::Flag_PairSecond;
                m_pairs.push_back(a);
            }
        }
    }
    for (u32 i = 0; i < m_pairs.size();)
    {
        QD2_SoftCollisionParticle* a = m_pairs[i];
        QD2_SoftCollisionParticle* b = a->m_partner;
        const f32 sum = a->m_radius + b->m_radius;
        const Vec2d d = b->m_pos - a->m_pos;
        const f32 s =
            (1.0f - a->m_inSwarm) + (1.0f - b->m_inSwarm) + (softCollisionLengthSq(d) <= sum * sum ? 1.0f : 0.0f);
        if (a->m_pairTime >= 0.0f && s == 0.0f)
        {
            a->m_force += softCollisionNormalized(d) * m_chaosForce;
            a->m_pairTime -= m_dt;
            ++i;
        }
        else
        {
            removeFromNoiseList(a);
        }
    }
}

void QD2_SoftCollisionSimulation::removeFromNoiseList(QD2_SoftCollisionParticle* p)
{
    QD2_SoftCollisionParticle* first =
        (p->m_flags & QD2_SoftCollisionParticle::Flag_PairSecond) != 0 ? p->m_partner : p;
    if (first == nullptr || first->m_pairSlot < 0 || static_cast<u32>(first->m_pairSlot) >= m_pairs.size())
        return;
    QD2_SoftCollisionParticle* last = m_pairs[m_pairs.size() - 1];
    last->m_pairSlot = first->m_pairSlot;
    m_pairs[first->m_pairSlot] = last;
    m_pairs.pop_back();
    QD2_SoftCollisionParticle* second = first->m_partner;
    first->m_pairSlot = -1;
    first->m_flags &= static_cast<u8>(~QD2_SoftCollisionParticle::Flag_PairSecond);
    first->m_partner = nullptr;
    if (second != nullptr)
    {
        second->m_flags &= static_cast<u8>(~QD2_SoftCollisionParticle::Flag_PairSecond);
        second->m_partner = nullptr;
    }
}

void QD2_SoftCollisionSimulation::updateParticlesPosition()
{
    for (QD2_SoftCollisionParticle* p : m_particles)
    {
        p->update(m_dt);
        p->m_prevPos = p->m_pos;
        p->m_speed += p->m_force * m_dt;
        QD2_SoftCollisionSteps::limitAndMove(*this, p);
    }
}

// ---------------------------------------------------------------- collision

void QD2_SoftCollisionSimulation::getObstaclesGrid()
{
    QD2_SoftCollisionSteps::findObstacles(*this);
}

void QD2_SoftCollisionSimulation::refreshObstaclesGrid()
{
    m_obstacleGrid.refreshObstaclesGrid(m_depthRange.getValue());
}

void QD2_SoftCollisionSimulation::updateCollision()
{
    for (QD2_SoftCollisionParticle* p : m_particles)
        QD2_SoftCollisionSteps::collide(*this, p);
}

void QD2_SoftCollisionSimulation::computeCollisionIntersection(QD2_SoftCollisionParticle* p)
{
    QD2_SoftCollisionSteps::sweepLine(*this, p, p->m_radius, false, contactNormal);
}

void QD2_SoftCollisionSimulation::computeSimpleCollisionIntersection(QD2_SoftCollisionParticle* p, u32 cellIndex)
{
    QD2_SoftCollisionSteps::sweepCell(*this, p, cellIndex, p->m_radius, false, contactNormal);
}

void QD2_SoftCollisionSimulation::updateCollisionReplacement(const Vec2d& point, const Vec2d& normal,
                                                             QD2_SoftCollisionParticle* p)
{
    QD2_SoftCollisionSteps::replaceOnContact(*this, p, point, normal, p->m_radius, false);
}

// ---------------------------------------------------------------- touch

bool QD2_SoftCollisionSimulation::computeDRCData(EventDRCInteract* event)
{
    return QD2_SoftCollisionSteps::touchFromEvent(*this, event);
}

bool QD2_SoftCollisionSimulation::computeDRCDataAt(u32 state, const Vec2d& point, EventDRCInteract* event)
{
    return QD2_SoftCollisionCellGrid::touchAt(*this, state, point, event);
}

void QD2_SoftCollisionSimulation::rasterizeDRCAttractionPoint()
{
    QD2_SoftCollisionSteps::catchNearTouch(
        *this, [](QD2_SoftCollisionParticle* p) { return p->canBeGrabByDRC(); },
        [](QD2_SoftCollisionParticle* p) { p->JustCaughtByDRC(); });
}

void QD2_SoftCollisionSimulation::releaseSimulationDRC()
{
    QD2_SoftCollisionSteps::releaseTouch(*this);
}

// ---------------------------------------------------------------- drawing

void QD2_SoftCollisionSimulation::updateAtlas(AtlasDynamicObject& atlas, f32 z)
{
    atlas.dropQuads();
    for (u32 i = 0; i < m_particles.size(); ++i)
    {
        QD2_SoftCollisionParticle* p = m_particles[i];
        const f32 half = p->m_radius * m_atlasScale;
        p->m_angularSpeed =
            0.9f * p->m_angularSpeed - 0.1f * m_rotationFactor * (p->m_pos.x - p->m_prevPos.x) * m_invDt;
        const f32 angle = m_dt * p->m_angularSpeed;
        const f32 c = std::cos(angle);
        const f32 s = std::sin(angle);
        const Vec2d o(c * p->m_orientation.x - s * p->m_orientation.y, s * p->m_orientation.x + c * p->m_orientation.y);
        p->m_orientation = o;
        p->m_side = Vec2d(-o.y, o.x);
        const Vec2d u = o * half;
        const Vec2d v = p->m_side * half;
        atlas.addQuad(static_cast<i32>(i), p->m_pos + u + v, p->m_pos + u - v, p->m_pos - u - v, p->m_pos - u + v, z,
                      0xFFFFFFFFu);
    }
}

// ---------------------------------------------------------------- water

void QD2_SoftCollisionSimulation::worldPerturbationCheck(const StringID& fx)
{
    const u32 n = m_particles.size();
    if (n == 0 || !m_waterSplash)
        return;
    static const StringID swim("SWIM");
    for (u32 i = 0; i < 5; ++i)
    {
        m_splashCursor = (m_splashCursor + 107) % n;
        QD2_SoftCollisionParticle* p = m_particles[m_splashCursor];
        PolyLine* region = AIUtils::getPolylineRegion(m_depthRange, swim, p->m_pos);
        const bool inWater = (p->m_flags & QD2_SoftCollisionParticle::Flag_InWater) != 0;
        PolyLine* target = nullptr;
        if (region != nullptr && !inWater)
        {
            p->m_waterPolyline = region;
            p->m_flags |= QD2_SoftCollisionParticle::Flag_InWater;
            target = region;
        }
        else if (region == nullptr && inWater)
        {
            p->m_flags &= static_cast<u8>(~QD2_SoftCollisionParticle::Flag_InWater);
            target = p->m_waterPolyline;
            p->m_waterPolyline = nullptr;
            if (target == nullptr)
                continue;
        }
        else
        {
            continue;
        }
        EventSwimingPlouf splash;
        splash.setPos(p->m_pos);
        splash.setSplashA(m_splashStrength);
        splash.setSplashB(1.0f);
        splash.setSplashFlag(false);
        if (Frise* frieze = target->getOwnerFrieze())
            frieze->onEvent(&splash);
        worldPerturbationPlayFXOnSurface(region, Vec3d(p->m_pos.x, p->m_pos.y, 0.0f), fx);
    }
}

void QD2_SoftCollisionSimulation::worldPerturbationPlayFXOnSurface(PolyLine* polyline, const Vec3d& pos,
                                                                   const StringID& fx)
{
    if (polyline == nullptr || m_fxController == nullptr || !fx.isValid())
        return;
    u32 surfaceEdge = 0, closestEdge = 0;
    f32 surfaceT = 0.0f, closestT = 0.0f;
    bool atSurface = false, inside = false;
    AIUtils::getSwimingPolylineData(polyline, pos, Vec2d(0.0f, -1.0f), 1.0f, surfaceEdge, surfaceT, atSurface,
                                    closestEdge, closestT, inside);
    if (surfaceEdge + 1 >= polyline->getPosCount())
        return;
    const Vec2d a = polyline->getPosAt(surfaceEdge);
    const Vec2d at = a + (polyline->getPosAt(surfaceEdge + 1) - a) * surfaceT;
    const u32 handle = m_fxController->playFX(fx);
    m_fxController->setFXPosFromHandle(handle, Vec3d(at.x, at.y, 0.0f), true);
}
} // namespace ZOR
