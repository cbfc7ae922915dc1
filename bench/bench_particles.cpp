// Particle update: one frame of a complex-mode generator holding 5,000 live
// particles (gravity, damping, spin; the update job moving every particle,
// growing the generator's box by it and writing its four vertices into the
// generator's CPU vertex array), against a naive loop doing the same
// movement, box growth and quad arithmetic on a plain array of the same
// particles, in the same run, interleaved with it.
// Counters: "ratio" (ours / naive loop), "ns_per_particle" (ours, update and
// fill, per live particle), "naive_ns_per_particle", "allocs_per_frame" (engine
// allocations of the measured frames: goal 0), "particles" (live during the
// measure), "quads" (written by the last frame).

#include "BenchSupport.h"

#include "../tests/support/PlainGFXAdapter.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/string/String8.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Texture.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 ParticleCount = 5000;
constexpr f32 FrameStep = 1.0f / 60.0f;

class BenchAdapter : public Test::PlainGFXAdapter
{
public:
    ~BenchAdapter() override
    {
        removeSpriteIndexBuffer();
        for (u32 frame = 0; frame < 4; ++frame)
            m_vertexBufferManager.cleanEndOfFrame();
        m_vertexBufferManager.deleteDynamicRingVB();
    }
};

// A texture the generator takes as loaded (without one it writes nothing).
class LoadedTexture : public Texture
{
public:
    LoadedTexture() : Texture(Path("particle.tga"))
    {
        m_physicallyLoaded = true;
        m_width = 16;
        m_height = 16;
    }
};

// The same particle, as a plain loop keeps it.
struct PlainParticle
{
    Vec3d position;
    Vec3d velocity;
    Vec3d force;
    Vec3d totalVelocity;
    f32 angle;
    f32 angularSpeed;
    Vec2d size;
    u32 color;
};

void BM_ParticlesComplexFrame(benchmark::State& state)
{
    String8::createThreadsData();
    {
        BenchAdapter adapter;
        LoadedTexture texture;
        ZOR_ParticleGenerator::randomLCG.setSeed(2024);
        ZOR_ParticleGenerator_Template tpl;
        ParticleGeneratorParameters& p = tpl.getParameters();
        p.m_maxParticles = ParticleCount;
        ParPhase phase;
        phase.m_duration = 1000.0f;
        phase.m_blendToNext = false;
        p.m_phases.push_back(phase);
        p.m_phaseCount = 1;
        p.m_emitInterval = 0.0001f;
        p.m_gravity = Vec3d(0.0f, -9.8f, 0.0f);
        p.m_velocityDamping = 0.99f;
        p.m_angularSpeed = Angle(1.0f);
        p.m_angularSpeedVariation = Angle(2.0f);

        ZOR_ParticleGenerator generator;
        generator.init(&tpl);
        GFX_MATERIAL material;
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        generator.setMaterial(material);
        generator.getParameters().setVelocity(Vec3d(1.0f, 0.0f, 0.0f));
        for (u32 i = 0; i < 100 && generator.getAliveCount() < ParticleCount; ++i)
            generator.update(FrameStep, false);

        // The naive loop starts from the same particles.
        std::vector<PlainParticle> plain;
        plain.reserve(ParticleCount);
        for (u32 i = 0; i < generator.getCapacity(); ++i)
        {
            const ZOR_Particle& q = generator.getParticles()[i];
            if (q.isAlive())
                plain.push_back(PlainParticle{q.m_position, q.m_velocity, q.m_forceVelocity, q.m_totalVelocity,
                                              q.m_angle, q.m_angularSpeed, q.m_size, q.m_color});
        }
        std::vector<VertexPCT> vertices(4 * plain.size());
        const Vec3d acceleration = generator.getParameters().m_gravity;
        const f32 damping = generator.getParameters().m_velocityDamping;

        const auto ours = [&]
        {
            generator.update(FrameStep, false);
            benchmark::DoNotOptimize(generator.getVertices());
            benchmark::ClobberMemory();
        };
        AABB naiveBox;
        const auto naive = [&]
        {
            VertexPCT* out = vertices.data();
            const Vec2d origin = generator.getParameters().m_position.truncateTo2D();
            f32 minX = origin.x;
            f32 minY = origin.y;
            f32 maxX = origin.x;
            f32 maxY = origin.y;
            for (PlainParticle& q : plain)
            {
                q.force += acceleration * FrameStep;
                q.velocity *= damping;
                q.totalVelocity = q.velocity + q.force;
                q.position += q.totalVelocity * FrameStep;
                q.angle += q.angularSpeed * FrameStep;
                const f32 halfX = q.size.x * 0.70710677f;
                const f32 halfY = q.size.y * 0.70710677f;
                minX = std::min(minX, q.position.x - halfX);
                minY = std::min(minY, q.position.y - halfY);
                maxX = std::max(maxX, q.position.x + halfX);
                maxY = std::max(maxY, q.position.y + halfY);
                const f32 hx = q.size.x * 0.5f;
                const f32 hy = q.size.y * 0.5f;
                const f32 cs = std::cos(q.angle);
                const f32 sn = std::sin(q.angle);
                const Vec3d& c = q.position;
                auto corner = [&](f32 x, f32 y) { return Vec3d(c.x + x * cs - y * sn, c.y + x * sn + y * cs, c.z); };
                out[0].setData(corner(-hx, hy), Vec2d(0.0f, 0.0f), q.color);
                out[1].setData(corner(-hx, -hy), Vec2d(0.0f, 1.0f), q.color);
                out[2].setData(corner(hx, -hy), Vec2d(1.0f, 1.0f), q.color);
                out[3].setData(corner(hx, hy), Vec2d(1.0f, 0.0f), q.color);
                out += 4;
            }
            naiveBox = AABB(Vec2d(minX, minY), Vec2d(maxX, maxY));
            benchmark::DoNotOptimize(naiveBox);
            benchmark::DoNotOptimize(vertices.data());
            benchmark::ClobberMemory();
        };

        const Bench::Interleaved totals = Bench::runInterleaved(state, ours, naive);
        const double frames = static_cast<double>(state.iterations());
        state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
        const double live = static_cast<double>(generator.getAliveCount());
        state.counters["ns_per_particle"] = live > 0 ? totals.ours * 1e9 / frames / live : 0;
        state.counters["naive_ns_per_particle"] = live > 0 ? totals.baseline * 1e9 / frames / live : 0;
        state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
        state.counters["particles"] = live;
        state.counters["quads"] = static_cast<double>(generator.getQuadCount());
    }
    String8::deleteThreadsData();
}
} // namespace

BENCHMARK(BM_ParticlesComplexFrame)->Unit(benchmark::kMicrosecond);

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
