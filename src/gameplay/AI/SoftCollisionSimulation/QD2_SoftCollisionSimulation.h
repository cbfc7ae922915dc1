#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"
#include "engine/physics/PhysShapes.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionCellGrid.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionObstacleGrid.h"
#include "gameplay/Job/JobAsyncCheckPointSave.h"

// The soft-collision simulation: a crowd of small circular particles inside
// a fixed rectangle of square cells placed at the owner's position when the
// simulation is set up. Particles appear at a spawn point, fall, push each
// other apart, collide with the level, gather in a swarm in which random
// pairs attract each other, can be caught by a touch, splash into water
// regions and are drawn as rotating sprite quads of one dynamic atlas.
//
// Every binned particle lies in columns 1 to width - 2 and rows 1 to
// height - 2 (the border zone keeps it 1.5 cells inside the grid), so the
// force pass reads its eight neighbour cells without bounds tests; grids
// narrower or lower than 3 cells are refused for that reason.

namespace ZOR
{
class Actor;
class AtlasDynamicObject;
class EventDRCInteract;
class FXControllerComponent;
class PolyLine;
class Vec3d;
struct SCollidableContact;

class QD2_SoftCollisionParticle
{
public:
    // Flags.
    static constexpr u8 Flag_InWater = 0x02;
    static constexpr u8 Flag_OnGround = 0x04;
    static constexpr u8 Flag_Collided = 0x08;
    static constexpr u8 Flag_PairSecond = 0x10;
    static constexpr u8 Flag_Caught = 0x20;

    QD2_SoftCollisionParticle(i32 index, const Vec2d& pos, f32 mass, f32 radius, f32 weight, u32 color);
    virtual ~QD2_SoftCollisionParticle() = default;

    virtual void neighbourDataSet(const QD2_SoftCollisionParticle*, f32) {}
    virtual void updateOrientation(f32 dt);
    virtual void checkTargetOrientation(const Vec2d& target, bool useMotion);
    virtual f32 canBeComputeInSwarm() { return 1.0f; }
    virtual bool canBeUsedAsChaosTarget() { return true; }
    virtual bool canCheckOverlap() { return true; }
    virtual void resetData() {}
    virtual bool updateBehavior(f32) { return false; }
    virtual bool canBeGrabByDRC() const { return true; }
    virtual void JustCaughtByDRC() {}
    // Repulsion fade-in, slow start during the first second, collided flag
    // cleared.
    virtual void update(f32 dt);

    // Each limit moves towards its target by dt x (target - limit).
    void updateSpeedLimit(f32 dt, f32 maxX, f32 maxUp, f32 maxDown);

    i32 m_index;
    f32 m_mass;
    f32 m_invMass;
    f32 m_radius;
    f32 m_age = 0.0f;
    Vec2d m_pos;
    Vec2d m_prevPos;
    Vec2d m_collisionStart;
    Vec2d m_force = Vec2d(0.0f, 0.0f);
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    Vec2d m_contactNormal = Vec2d(0.0f, 1.0f);
    f32 m_maxSpeed[3] = {0.0f, 0.0f, 0.0f};
    f32 m_repulsion = 0.0f;
    f32 m_weight;
    f32 m_rampTimer = 1.0f;
    u8 m_flags = 0;
    PolyLine* m_waterPolyline = nullptr;
    QD2_SoftCollisionParticle* m_nextInCell = nullptr;
    QD2_SoftCollisionParticle* m_prevInCell = nullptr;
    i32 m_cellX = 0;
    i32 m_cellY = 0;
    Vec2d m_side = Vec2d(0.0f, 1.0f);
    Vec2d m_orientation = Vec2d(1.0f, 0.0f);
    Vec2d m_targetOrientation = Vec2d(1.0f, 0.0f);
    Vec2d m_lastOrientation = Vec2d(1.0f, 0.0f);
    f32 m_orientationTimer = 0.0f;
    QD2_SoftCollisionParticle* m_partner = nullptr;
    i32 m_pairSlot = -1;
    f32 m_pairTime = 0.0f;
    f32 m_inSwarm = 0.0f;
    f32 m_angularSpeed = 0.0f;
    u32 m_color;
    // Listed in a cell's list (a new particle is not until its first binning).
    bool m_binned = false;
};

class QD2_SoftCollisionSimulation : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_SoftCollisionSimulation, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    using CollisionData = QD2_SoftCollisionObstacleGrid::CollisionData;
    using CollisionOrder = QD2_SoftCollisionObstacleGrid::CollisionOrder;
    using PhysObstacle = QD2_SoftCollisionObstacleGrid::PhysObstacle;
    using Particle = QD2_SoftCollisionParticle;

    // Grids need three cells each way for a particle's nine cells to exist.
    static constexpr i32 MinGridSize = QD2_SoftCollisionCellGrid::MinGridSize;

    QD2_SoftCollisionSimulation();
    ~QD2_SoftCollisionSimulation() override;
    QD2_SoftCollisionSimulation(const QD2_SoftCollisionSimulation&) = delete;
    QD2_SoftCollisionSimulation& operator=(const QD2_SoftCollisionSimulation&) = delete;

    static const char* getObjName() { return nullptr; }

    // ---- hooks and steps (virtual-table order)
    virtual void postForceComputation() {}
    virtual void specificComputationFromParticleState(QD2_SoftCollisionParticle*) {}
    virtual void preForceComputation() {}
    // One step; nothing for a step <= 0 (a paused layer) or before initData.
    virtual void update(f32 dt);
    virtual void updateSpawn();
    virtual void allAtStartAddParticle();
    // Null when the simulation is full or not set up.
    virtual QD2_SoftCollisionParticle* addParticle(const Vec2d& pos, f32 radius, const Vec2d& velocity, u32 color);
    virtual void delParticle(QD2_SoftCollisionParticle* particle);
    virtual void refreshParticlesOnGrid();
    virtual void updateParticlesPosition();
    virtual bool computeOverlapAction(QD2_SoftCollisionParticle*, Actor* actor)
    {
        return actor != nullptr && m_interactWithActors;
    }
    virtual void allAtStartPostProcess() {}
    virtual void DRCJustCaughtParticles() {}
    virtual void DRCJustReleaseParticles() {}
    virtual void updateParticles();
    virtual void updateAtlas(AtlasDynamicObject& atlas, f32 z);
    virtual void updateSound() {}

    // ---- set-up (false and a log line for a grid smaller than 3 x 3 cells
    // or a cell size that is not positive; the simulation then stays idle)
    bool initSimulation(Actor* owner, f32 cellSize);
    void initData(u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor, f32 maxRadiusFactor, bool flag);
    void clearData();
    bool isGridValid() const { return m_gridValid; }
    bool isAllocated() const { return m_cellParticles != nullptr; }

    // ---- grid and border
    void updateCollisionBorder();
    void borderReplacement(QD2_SoftCollisionParticle* particle);
    bool isInEdgeZone(const Vec2d& p) const;

    // ---- force pass, swarm, pairs
    void computeParticlesForce();
    void executeForce(const contextSoftCollisionExecuteForce& context);
    void computeRepulseForce(QD2_SoftCollisionParticle* particle, QD2_SoftCollisionParticle* const* cells,
                             Vec2d* buffer);
    void computeSwarmCenter();
    void updateSwarmRadius();
    void refreshSwarmGrid();
    void computeNoiseChaos();
    void removeFromNoiseList(QD2_SoftCollisionParticle* particle);

    // ---- collision
    void getObstaclesGrid();
    void refreshObstaclesGrid();
    void updateCollision();
    void computeCollisionIntersection(QD2_SoftCollisionParticle* particle);
    void computeSimpleCollisionIntersection(QD2_SoftCollisionParticle* particle, u32 cellIndex);
    void updateCollisionReplacement(const Vec2d& point, const Vec2d& normal, QD2_SoftCollisionParticle* particle);

    // ---- touch and water
    bool computeDRCData(EventDRCInteract* event);
    // Touch handling from a point already at the owner's depth.
    bool computeDRCDataAt(u32 state, const Vec2d& point, EventDRCInteract* event);
    void rasterizeDRCAttractionPoint();
    void releaseSimulationDRC();
    void worldPerturbationCheck(const StringID& fx);
    void worldPerturbationPlayFXOnSurface(PolyLine* polyline, const Vec3d& pos, const StringID& fx);

    // ---- access
    u32 getParticleCount() const { return m_particles.size(); }
    QD2_SoftCollisionParticle* getParticle(u32 i) const { return m_particles[i]; }
    QD2_SoftCollisionParticle* getCellHead(i32 x, i32 y) const { return m_cellParticles[x + y * m_gridWidth]; }
    const Vec2d* getForceBuffer(u32 i) const { return m_forceBuffers[i]; }
    const contextSoftCollisionExecuteForce& getJobContext() const { return m_jobContext; }
    QD2_SoftCollisionObstacleGrid& getObstacleGrid() { return m_obstacleGrid; }
    void setSpawnPoint(const Vec2d& p) { m_spawnPoint = p; }

    // ---- grid geometry
    Actor* m_ownerActor = nullptr;
    DepthRange m_depthRange;
    Vec2d m_gridOrigin = Vec2d(0.0f, 0.0f);
    i32 m_gridWidth = 20;
    i32 m_gridHeight = 10;
    f32 m_gridWidthF = 20.0f;
    f32 m_gridHeightF = 10.0f;
    i32 m_cellCount = 200;
    f32 m_cellSize = 1.0f;
    f32 m_cellSizeSq = 1.0f;
    f32 m_invCellSize = 1.0f;
    Vec2d m_halfCell = Vec2d(0.5f, 0.5f);
    Vec2d m_gridMax = Vec2d(20.0f, 10.0f);
    PhysShapePolygon m_gridShape;
    QD2_SoftCollisionParticle** m_cellParticles = nullptr;

    // ---- parameter record
    bool m_interactWithActors = false;
    bool m_staticObstacles = true;
    f32 m_stiffness = 50.0f;
    f32 m_restitution = 0.0f;
    f32 m_rotationFactor = 0.0f;
    f32 m_friction = 0.0f;
    f32 m_maxSpeedX = 10.0f;
    f32 m_maxSpeedUp = 10.0f;
    f32 m_maxSpeedDown = 25.0f;
    bool m_waterSplash = false;
    f32 m_splashStrength = 15.0f;
    f32 m_atlasScale = 1.0f;
    f32 m_swarmRadiusFactor = 0.5f;
    f32 m_chaosRatio = 0.05f;
    f32 m_chaosForce = 10.0f;
    u32 m_maxCaught = 30;
    f32 m_touchRadius = 2.0f;
    f32 m_repulsionScale = 0.5f;

    // ---- set at activation
    u32 m_maxParticles = 0;
    i32 m_deletedCount = 0;
    Vec2d m_gravity = Vec2d(0.0f, 0.0f);
    f32 m_density = 1.0f;
    f32 m_minRadiusFactor = 0.5f;
    f32 m_maxRadiusFactor = 0.5f;
    bool m_initFlag = false;

    // ---- step
    f32 m_dt = 0.016666668f;
    f32 m_dtSquared = 0.00027777781f;
    f32 m_invDt = 59.999996f;

    // ---- run time
    vector<QD2_SoftCollisionParticle*> m_particles;
    Vec2d* m_forceBuffers[2] = {nullptr, nullptr};
    JobSoftCollisionForce m_forceJobs[2];
    Vec2d m_spawnPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_startPos = Vec2d(0.0f, 0.0f);
    FXControllerComponent* m_fxController = nullptr;
    Vec2d m_swarmCenter = Vec2d(0.0f, 0.0f);
    f32 m_swarmRadius = 0.0f;
    vector<QD2_SoftCollisionParticle*> m_swarmParticles;
    vector<QD2_SoftCollisionParticle*> m_pairs;
    u32 m_splashCursor = 0;
    Vec2d m_touchPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_prevTouchPoint = Vec2d(0.0f, 0.0f);
    bool m_touchCaught = false;
    u32 m_caughtCount = 0;
    bool m_touchSuspended = false;

protected:
    // The cell range of the box [lo, hi], widened by one cell each side and
    // clipped to the grid.
    void cellRange(const Vec2d& lo, const Vec2d& hi, i32& x0, i32& x1, i32& y0, i32& y1) const;
    void unlinkFromCell(QD2_SoftCollisionParticle* particle);

    QD2_SoftCollisionObstacleGrid m_obstacleGrid;
    contextSoftCollisionExecuteForce m_jobContext;
    bool m_gridValid = false;
};
} // namespace ZOR
