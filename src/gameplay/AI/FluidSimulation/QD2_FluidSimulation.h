#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"

// The fluid (water) of a level: a pool of disc particles that an emitter
// pours into the grid, that push each other apart, fall, collide with the
// level, fade away when alone, can be dug away, carry effects and drive the
// sound input "fluid". Hosted by QD2_FluidSimulationComponent, which steps
// it and draws its particles as one quad each.

namespace ZOR
{
class EventDigging;
class ZOR_Mesh;

// One actor whose shape overlaps the grid this update.
struct FluidPoolPlayerData
{
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    Actor* m_actor = nullptr;
    const PhysShape* m_shape = nullptr;
};

class QD2_FluidSimulation : public QD2_SoftCollisionSimulationFluid
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FluidSimulation, QD2_SoftCollisionSimulationFluid)
    ZOR_DECLARE_SERIALIZE()

public:
    // Bytes of one particle's four vertices in the mesh.
    static constexpr u32 ParticleVertexBytes = 112;

    QD2_FluidSimulation() = default;
    ~QD2_FluidSimulation() override = default;

    static const char* getObjName() { return nullptr; }

    void updateSpawn() override;
    void allAtStartAddParticle() override;
    void DRCJustCaughtParticles() override;
    void DRCJustReleaseParticles() override;
    void updateParticles() override;
    void updateSound() override;
    virtual void preForceComputation() {}
    virtual void postForceComputation() {}

    void initSound(const StringID& flowFx, const StringID& emitFx, const StringID& catchFx, const StringID& releaseFx,
                   f32 speedMax);
    void initFluidSimulationData(u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor, f32 maxRadiusFactor,
                                 bool flag);
    void getActorsInSimulation(Actor* actor);
    // Null when the pool is full or not allocated.
    QD2_FluidSimulationParticle* addFluidParticle(const Vec2d& position, f32, const Vec2d& velocity, u32 colour);
    void processDigging(const EventDigging* event);
    void processDiggingRasterizationCapsuleShape(const Vec2d& start, const Vec2d& end, f32 radius);
    // Fills the mesh's current vertex buffer with four vertices per
    // particle and sets the element's index count.
    void updateFluidParticlesMesh(ZOR_Mesh& mesh, f32 depth);

    // Steps of the update.
    void updateCollisionBorderSpecific();
    // False when the particle was removed (below the floor line).
    bool fluidBorderReplacement(QD2_FluidSimulationParticle* particle);
    void refreshPlayersGrid();
    void updateStateAndCommunication();
    void updateSpecificFX();

    vector<FluidPoolPlayerData> m_playersData;
    bool m_specificFxEnabled = false;
    StringID m_specificFxName;
    u32 m_specificFxMax = 1;
    vector<u32> m_specificFxHandles;
    u32 m_fxParticleCursor = 0;
    f32 m_soundSpeedMax = 5.0f;
    StringID m_emitSoundFx;
    StringID m_flowSoundFx;
    StringID m_catchFx;
    StringID m_releaseFx;
    f32 m_meanSpeed = 0.0f;
    i32 m_emitSoundHandle = -1;
    i32 m_flowSoundHandle = -1;
    f32 m_spawnJitter = 0.15f;
    f32 m_spawnAngle = 360.0f;
    f32 m_spawnSpeed = 0.0f;
    Vec2d m_spawnDir = Vec2d(0.0f, 0.0f);
    Vec2d m_spawnPos = Vec2d(0.0f, 0.0f);
    i32 m_spawnRate = 10;
    f32 m_spawnAccumulator = 0.0f;
    i32 m_maxSpawned = -1;
    u32 m_spawnedCount = 0;
    bool m_isEmitting = false;
    f32 m_emitTimer = 0.0f;
    f32 m_refillTimer = 0.0f;
    f32 m_refillDelay = 0.0f;
    f32 m_particleBlend = 0.5f;
    Vec2d m_soundPos = Vec2d(0.0f, 0.0f);

private:
    void checkAndDestroyParticles(i32 x, i32 y, const Vec2d& point, f32 radius);
    void digColumnsRows(f32 loX, f32 hiX, f32 loY, f32 hiY, i32& x0, i32& x1, i32& y0, i32& y1) const;
};
} // namespace ZOR
