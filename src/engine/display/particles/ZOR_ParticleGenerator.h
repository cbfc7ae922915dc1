#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/BezierCurve4.h"
#include "core/math/Color.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/particles/JobUpdateParticle.h"
#include "engine/display/particles/ParticleGeneratorInstanceParameters.h"
#include "engine/display/particles/RandomLCG.h"
#include "engine/display/particles/ZOR_Particle.h"

// The particle engine: one generator runs one effect described by a
// ZOR_ParticleGenerator_Template. It owns a fixed pool of particles, emits
// them, moves them in one of three modes (follow, complex, manual), runs
// them through phases and life curves, keeps a bounding box and writes four
// vertices per live particle into a CPU array for drawing.
//
// Generators are embedded in their owners or taken from a global pool of
// 512 entries; a pooled generator that is given back is destroyed by the
// third pool flush that follows (the frame may still draw it meanwhile).

namespace ZOR
{
class BezierBranch;
class GraphicComponent;
class Texture;
class View;
class ZOR_ParticleGenerator_Template;

class ZOR_ParticleGenerator
{
public:
    // Pool capacity, and the particle count a generator may hold.
    static constexpr u32 PoolSize = 512;
    static constexpr u32 MaxParticles = 5000;
    // Pool entry states: free, in use, given back (counting down flushes).
    static constexpr i32 PoolEntryFree = 0;
    static constexpr i32 PoolEntryInUse = -1;
    static constexpr i32 PoolEntryFreed = 3;
    static constexpr u32 ResetCountdownOff = 0xFFFFFFFFu;
    static constexpr u32 NoLimit = 0xFFFFFFFFu;

    struct ParticleGeneratorPoolEntry
    {
        ZOR_ParticleGenerator* m_generator = nullptr;
        i32 m_state = PoolEntryFree;
    };

    // The shared random generator of every particle.
    static RandomLCG randomLCG;

    // Pool of generators ------------------------------------------------
    // 512 empty entries, all free (the first taken is 511). A second call
    // keeps the pool as it is. False when it cannot be allocated.
    static bool initPool();
    // Flushes until nothing given back is left, then destroys what is still
    // handed out (with a log line) and empties the pool.
    static void freePool();
    // A new generator from a free entry, with its index; null and -1 when
    // every entry is taken or there is no pool.
    static ZOR_ParticleGenerator* getGenerator(i32& index);
    // Gives a generator back (index -1: searched). A generator the entry
    // does not hold is ignored.
    static void freeGenerator(ZOR_ParticleGenerator* generator, i32 index);
    // Once per frame: entries given back count down; the third flush after
    // freeGenerator destroys the generator and frees the entry.
    static void FlushGenerators();
    static bool isPoolCreated() { return s_pool.size() == PoolSize; }
    static u32 getFreePoolEntryCount() { return s_freeIndexes.size(); }
    // The entry's state (PoolEntryFree for an index out of range).
    static i32 getPoolEntryState(i32 index);

    ZOR_ParticleGenerator();
    ~ZOR_ParticleGenerator();
    ZOR_ParticleGenerator(const ZOR_ParticleGenerator&) = delete;
    ZOR_ParticleGenerator& operator=(const ZOR_ParticleGenerator&) = delete;

    // Life cycle --------------------------------------------------------
    void init(const ZOR_ParticleGenerator_Template* tpl);
    void initTemplate();
    // The pool of n particles (1..5000). Needs a graphics adapter for the
    // mesh; does nothing without one.
    void setMaxParticles(u32 n);
    // Every particle removed, countdown off, colour factor from the
    // template's default colour.
    void reInit();
    // Frees particles, vertices, the mesh's vertex buffer and the circle
    // table.
    void clear();
    void setMaterial(const GFX_MATERIAL& material);
    // Emission ends; live particles finish their lifetime; with a reset
    // delay >= 0 the reset countdown starts.
    void stopGeneration();
    // The same, but the countdown always starts (0 without a positive
    // delay: the next update removes every particle).
    void stop();
    void setFlip(bool flipped);
    // Resolves the animation-mesh animations of the generator and of its
    // phases once the template's animation-mesh resource is loaded.
    void computeAMVInfos();
    void releaseAMVInfos();

    // Per frame -----------------------------------------------------------
    // Runs one update of dt seconds; noEmission suppresses new particles.
    void update(f32 dt, bool noEmission);

    // Drawing ------------------------------------------------------------
    // Copies the quads of the last update into the mesh (alternating between
    // its two buffers) and queues it in the views' z-lists, or draws it at
    // once with direct; anim-mesh generators hand their instances to the
    // animation manager. False when nothing was drawn (not updated, texture
    // not loaded, no live particle, no quad written).
    bool drawParticles(const GraphicComponent* owner, const vector<View*>& views, bool direct);
    // drawParticles, queued; always true.
    bool render(const GraphicComponent* owner, const vector<View*>& views);
    // Unlit generators draw with a white light colour.
    void lightProcess();
    // The colour factor of the mesh: global colour x emit colour curve, the
    // alpha also x the owner's alpha, the emit alpha curve and the reset
    // fade.
    Color computeColorFactor() const;
    // Alpha factor while the reset countdown runs: countdown / (delay x 60),
    // falling to 0 at the reset; 0 without a positive delay; 1 when no reset
    // is pending.
    f32 getResetFade() const;

    // Manual mode (simulations that move the particles themselves) ------
    void spawnNParticle(u32 n, f32 timeSpread);
    void startManualUpdate(const Vec3d& position);
    void updateManualParticle(u32 i, const Vec3d& position, const Vec3d& velocity, f32 angle);
    void changeManualParticleState(u32 i, bool alive);

    // Emission and spawning ---------------------------------------------
    u32 computeParticleToEmitCount(bool noEmission);
    void initNewParticleComplex(ZOR_Particle* p);
    void addOneNewComplexParticle();
    void initNewParticleFollow(ZOR_Particle* p);
    void spawnAtTime(f32 T);

    // Helpers of the update job -----------------------------------------
    ZOR_Particle* allocateParticle();
    void deallocateParticle(ZOR_Particle* p);
    void initFromPhase(ZOR_Particle* p, f32 t) { m_params.initFromPhase(p, t, m_primitiveParam.m_colorFactor); }
    void initToNextPhase(ZOR_Particle* p, f32 t) { m_params.initToNextPhase(p, t, m_primitiveParam.m_colorFactor); }
    void updateParticleAnim(ZOR_Particle* p, f32 timeInPhase) const;
    void transformBoundingBoxWithMatrix();
    Vec3d getParticlesSpawnPoint() const;
    void computeTransformMatrix();
    void updateZSort();
    // UV flags 4 and 8: flip U or V while the particle moves toward negative
    // x or y.
    void SetUVFromUVmode(ZOR_Particle* p) const;
    // Writes the particle's four vertices.
    void fillNormal(const ZOR_Particle* p, const Texture* texture, VertexPCT* out, const Vec2d& uvScale) const;
    // The life fraction of a particle (1 without a positive lifetime).
    f32 getLifeFraction(const ZOR_Particle* p) const;
    // The material's diffuse texture when it is loaded, else null.
    const Texture* getLoadedTexture() const;
    // The frame count of the texture's UV atlas (0 without one).
    u32 computeAtlasFrameCount() const;
    bool hasAMVResource() const;
    const AnimMeshVertex* getAMVData() const;
    // Whether the matrix follows the owner (mode 1, or mode 2 while no
    // particle is alive).
    bool isTransformActive() const
    {
        return m_params.m_transformMode == 1 || (m_params.m_transformMode == 2 && m_aliveCount == 0);
    }
    bool computesBoundsFromParticles() const { return m_boundsFromParticles != 0; }

    // Access ---------------------------------------------------------------
    const ZOR_ParticleGenerator_Template* getTemplate() const { return m_template; }
    ParticleGeneratorInstanceParameters& getParameters() { return m_params; }
    const ParticleGeneratorInstanceParameters& getParameters() const { return m_params; }
    const ZOR_Particle* getParticles() const { return m_particles.data(); }
    ZOR_Particle* getParticles() { return m_particles.data(); }
    u32 getCapacity() const { return m_capacity; }
    u32 getAliveCount() const { return m_aliveCount; }
    u32 getEmittedCount() const { return m_emittedCount; }
    u32 getQuadCount() const { return m_quadCount; }
    const VertexPCT* getVertices() const { return m_vertices.data(); }
    f32 getTime() const { return m_time; }
    const vector<SingleAnimDataRuntime>& getAMVInstances() const { return m_amvInstances; }
    bool isEmitting() const { return m_emitting; }
    u32 getResetCountdown() const { return m_resetCountdown; }
    const AABB& getBoundingBox() const { return m_params.m_publishedBounds; }
    void setPath(const BezierCurve4<Vec3d>* path)
    {
        m_path = path;
        m_branch = nullptr;
    }
    // Emits along the branch's current curve, within its grown length (null:
    // no branch, no path).
    void setBranch(const BezierBranch* branch);
    // Every pooled generator emitting along the branch lets go of it (the
    // branch is going away).
    static void detachBranch(const BezierBranch* branch);
    const BezierBranch* getBranch() const { return m_branch; }
    // The length of the path particles are placed on and ride: the grown
    // length of a branch, the whole path otherwise.
    f32 getPathLength() const;

    // Generator state (public for the update job and the owners) ----------
    u32 m_aliveCount = 0;
    f32 m_lastEmitTime = 0.0f;
    f32 m_emitAccumulator = 0.0f;
    bool m_emitting = true;
    u32 m_resetCountdown = ResetCountdownOff;
    u32 m_emittedCount = 0;
    u32 m_liveLimit = NoLimit;
    u32 m_capacity = 0;
    vector<ZOR_Particle> m_particles;
    const ZOR_ParticleGenerator_Template* m_template = nullptr;
    SafeArray<u32> m_freeParticles;
    ParticleGeneratorInstanceParameters m_params;
    vector<VertexPCT> m_vertices;
    u32 m_vertexCapacity = 0;
    u32 m_quadCount = 0;
    u32 m_boundsFromParticles = 0;
    JobUpdateParticle m_job;
    f32 m_time = 0.0f;
    f32 m_defaultLifetime = 0.0f;
    bool m_updated = false;
    ZOR_Mesh m_mesh;
    Color m_lightColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_globalColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    GFXPrimitiveParam m_primitiveParam;
    f32 m_alpha = 1.0f;
    bool m_firstUpdate = true;
    bool m_animated = false;
    u32 m_circleSlot = 0;
    vector<f32> m_circleAngles;
    f32 m_rotation = 0.0f;
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    Vec2d m_templateScale = Vec2d(1.0f, 1.0f);
    Vec2d m_spawnScale = Vec2d(1.0f, 1.0f);
    Matrix44 m_matrix;
    Vec3d m_inverseRows[3] = {Vec3d(1.0f, 0.0f, 0.0f), Vec3d(0.0f, 1.0f, 0.0f), Vec3d(0.0f, 0.0f, 1.0f)};
    Vec3d m_localGravity = Vec3d(0.0f, 0.0f, 0.0f);
    u32 m_amvAnimIndex = 0xFFFFFFFFu;
    u32 m_atlasFrameCount = 0;
    const BezierCurve4<Vec3d>* m_path = nullptr;
    const BezierBranch* m_branch = nullptr;
    vector<SingleAnimDataRuntime> m_amvInstances;

private:
    void freeParticles();
    bool drawAnimMesh(const GraphicComponent* owner, const vector<View*>& views);
    void buildCircleAngles(u32 count);
    f32 nextCircleAngle();
    // Rotates a vector by the inverse rows kept for the frozen transform.
    Vec3d throughInverseRows(const Vec3d& v) const;

    static vector<ParticleGeneratorPoolEntry> s_pool;
    static SafeArray<u32, 8> s_freeIndexes;
    static SafeArray<u32, 8> s_indexesToFree;
};

// A random unit vector ((2u - 1) on each axis, normalised; zero when all
// three draws are 0).
Vec3d getRandomVector();
// A unit vector at height z in [z0, z1] and azimuth in [a0, a1].
Vec3d getRandomVectorInter(f32 a0, f32 a1, f32 z0, f32 z1);
// Path look-ups on a Bezier chain: the edge holding distance d (cursors
// advance; past the end, the last edge at its last sample).
void getEdgeIndexAtDistance(const BezierCurve4<Vec3d>& path, u32& edge, u32& sample, f32 d);
// The point and the unit tangent of the path at distance d.
void getPathPointAtDistance(const BezierCurve4<Vec3d>& path, f32 d, Vec3d& point, Vec3d& tangent);
} // namespace ZOR
