#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"
#include "engine/physics/PhysShapes.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulationParticle.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionCellGrid.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionObstacleGrid.h"
#include "gameplay/Job/JobAsyncCheckPointSave.h"

// The particle engine under the fluid: the soft-collision simulation's
// design (grid, border zone, binning, obstacle segments and swept
// collision, the two-half force pass, integration, touch catching) with
// particles of one radius and mass kept in one storage array and compacted
// on deletion, a force law that counts neighbours and repels within a fixed
// distance, and two-sided collision. It adds the queries the fluid and the
// characters use: the water surface height over a zone, a particle's overlap
// with an actor's shape and the actors whose shapes overlap the grid.
//
// It is a class of its own (not derived from the soft-collision simulation);
// both use the same particle cell grid code (set-up and refusal, border
// zone, binning, shared parameters) and the same steps (update, spawning,
// force halves, integration, swept collision, touch catching), and each owns
// an obstacle segment grid.

namespace ZOR
{
class Actor;
class AtlasDynamicObject;
class EventDRCInteract;
class FXControllerComponent;
class PhysShape;
class SoundComponent;

class QD2_SoftCollisionSimulationFluid : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_SoftCollisionSimulationFluid, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    using Particle = QD2_FluidSimulationParticle;

    static constexpr i32 MinGridSize = QD2_SoftCollisionCellGrid::MinGridSize;

    struct ActorInShape
    {
        Actor* m_actor = nullptr;
        const PhysShape* m_shape = nullptr;
    };

    QD2_SoftCollisionSimulationFluid();
    ~QD2_SoftCollisionSimulationFluid() override;
    QD2_SoftCollisionSimulationFluid(const QD2_SoftCollisionSimulationFluid&) = delete;
    QD2_SoftCollisionSimulationFluid& operator=(const QD2_SoftCollisionSimulationFluid&) = delete;

    static const char* getObjName() { return nullptr; }

    // ---- virtual-table order
    // One step; nothing for a step <= 0 (a paused layer) or before initData.
    virtual void update(f32 dt);
    virtual void updateSpawn();
    virtual void allAtStartAddParticle();
    // Places the particle in the storage (the radius argument is unused);
    // null when full or not set up.
    virtual QD2_FluidSimulationParticle* addParticle(const Vec2d& pos, f32 radius, const Vec2d& velocity, u32 color);
    virtual void delParticle(QD2_FluidSimulationParticle* particle);
    virtual void refreshParticlesOnGrid();
    virtual void updateParticlesPosition();
    virtual bool computeOverlapAction(QD2_FluidSimulationParticle*, Actor* actor)
    {
        return actor != nullptr && m_interactWithActors;
    }
    virtual void allAtStartPostProcess() {}
    virtual void DRCJustCaughtParticles() {}
    virtual void DRCJustReleaseParticles() {}
    virtual void updateParticles();
    virtual void updateAtlas(AtlasDynamicObject&, f32) {}
    virtual void updateSound() {}

    // ---- set-up (false and a log line for a grid under 3 x 3 cells or a
    // cell size that is not positive)
    bool initSimulation(Actor* owner, f32 cellSize);
    void initData(u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor, f32 maxRadiusFactor, bool flag);
    void clearData();
    bool isGridValid() const { return m_gridValid; }
    bool isAllocated() const { return m_cellParticles != nullptr; }

    // ---- steps
    void updateCollisionBorder();
    void borderReplacement(QD2_FluidSimulationParticle* particle);
    void computeParticlesForce();
    void executeForce(const contextFluidExecuteForce& context);
    void computeRepulseForce(f32 distSq, QD2_FluidSimulationParticle* particle,
                             QD2_FluidSimulationParticle* const* cells, Vec2d* buffer);
    void getObstaclesGrid();
    void updateCollision();
    void computeCollisionIntersection(QD2_FluidSimulationParticle* particle);
    void computeSimpleCollisionIntersection(QD2_FluidSimulationParticle* particle, u32 cellIndex);
    void updateCollisionReplacement(const Vec2d& point, const Vec2d& normal, QD2_FluidSimulationParticle* particle);

    // ---- actors, touch, surface
    bool checkOverlap(QD2_FluidSimulationParticle* particle, Actor* actor, const PhysShape* shape);
    void getActorsInSimulationShape(Actor* actor);
    bool computeDRCData(EventDRCInteract* event);
    bool computeDRCDataAt(u32 state, const Vec2d& point, EventDRCInteract* event);
    void rasterizeDRCAttractionPoint();
    void releaseSimulationDRC();
    void forceReleaseDRCInteraction();
    // The fluid's surface over the box [lo, hi]: (middle x, lo.y + filled
    // rows x cell size); lo.y when nothing is set up.
    Vec2d getAverageSurfacePointOnSpecificZone(const Vec2d& lo, const Vec2d& hi, f32 fillRatio, u32 tries,
                                               u32 threshold) const;

    // ---- access
    u32 getParticleCount() const { return m_particles.size(); }
    QD2_FluidSimulationParticle* getParticle(u32 i) const { return m_particles[i]; }
    QD2_FluidSimulationParticle* getCellHead(i32 x, i32 y) const { return m_cellParticles[x + y * m_gridWidth]; }
    QD2_SoftCollisionObstacleGrid& getObstacleGrid() { return m_obstacleGrid; }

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
    QD2_FluidSimulationParticle** m_cellParticles = nullptr;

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
    f32 m_dt = 0.016666668f;
    f32 m_dtSquared = 0.00027777781f;
    f32 m_invDt = 59.999996f;

    // ---- fluid values
    SoundComponent* m_soundComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    QD2_FluidSimulationParticle* m_particleStorage = nullptr;
    f32 m_particleRadius = 0.0f;
    f32 m_particleMass = 0.0f;
    f32 m_particleInvMass = 0.0f;
    f32 m_interactionDistSq = 0.0f;
    Vec2d m_particleMin = Vec2d(3.4028235e38f, 3.4028235e38f);
    Vec2d m_particleMax = Vec2d(-3.4028235e38f, -3.4028235e38f);
    vector<ActorInShape> m_actorsInShape;
    PhysShapeCircle m_particleShape;

    // ---- run time
    vector<QD2_FluidSimulationParticle*> m_particles;
    Vec2d* m_forceBuffers[2] = {nullptr, nullptr};
    JobFluidForce m_forceJobs[2];
    Vec2d m_spawnPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_startPos = Vec2d(0.0f, 0.0f);
    Vec2d m_touchPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_prevTouchPoint = Vec2d(0.0f, 0.0f);
    bool m_touchCaught = false;
    u32 m_caughtCount = 0;
    bool m_touchSuspended = false;

protected:
    void cellRange(const Vec2d& lo, const Vec2d& hi, i32& x0, i32& x1, i32& y0, i32& y1) const;
    void unlinkFromCell(QD2_FluidSimulationParticle* particle);
    // last's cell links go to p (p takes last's place in last's list).
    void swapPointerGrid(QD2_FluidSimulationParticle* last, QD2_FluidSimulationParticle* p);

    QD2_SoftCollisionObstacleGrid m_obstacleGrid;
    bool m_gridValid = false;
};
} // namespace ZOR
