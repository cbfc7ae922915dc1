// Anim-mesh-vertex batching: one frame of 10,000 instances across 20
// components (20 computeAnimMeshVertex calls of 500 instances, then
// fillAnimMeshVertex, which lays the instances out in runs and writes their
// vertices into the batch's locked vertex buffer), against a plain copy of
// the same vertex bytes, in the same run, interleaved with it.
// Counters: "ratio" (ours / plain copy), "allocs_per_frame" (engine
// allocations of the measured frames: none once batches, runs, jobs and
// buffers have grown), "vertices", "runs".

#include "BenchSupport.h"

#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/VertexFormat.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 ComponentCount = 20;
constexpr u32 InstancesPerComponent = 500;
constexpr u32 AnimationCount = 4;
constexpr u32 FramesPerAnimation = 8;
constexpr u32 PatchesPerFrame = 2;

// Vertex buffers are CPU memory that a lock hands out as it is, as a mapped
// device buffer would be.
class MemoryAdapter : public GFXAdapter
{
public:
    using GFXAdapter::createVertexBuffer;
    using GFXAdapter::UnlockVertexBuffer;

    bool init() override { return true; }
    const char* getRenderName() override { return "memory"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    void createVertexBuffer(ZOR_VertexBuffer* buffer) override { buffer->m_deviceHandle = ++m_nextHandle; }
    void releaseVertexBuffer(ZOR_VertexBuffer* buffer) override { m_memory.erase(buffer); }
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32, u32, u32) override
    {
        std::vector<u8>& memory = m_memory[buffer];
        if (memory.size() < buffer->m_size)
            memory.resize(buffer->m_size);
        *out = memory.data();
    }
    void UnlockVertexBuffer(ZOR_VertexBuffer*) override {}

    std::map<ZOR_VertexBuffer*, std::vector<u8>> m_memory;
    u64 m_nextHandle = 0;
};

// Animations of eight frames of two quads each.
void makeFlipbook(AnimMeshVertex& data)
{
    data.m_animFrames.resize(AnimationCount);
    for (u32 a = 0; a < AnimationCount; ++a)
    {
        for (u32 f = 0; f < FramesPerAnimation; ++f)
        {
            data.m_animFrames[a].push_back(AnimMeshVertex::FrameMeshInfo{data.m_patches.size(), PatchesPerFrame});
            for (u32 p = 0; p < PatchesPerFrame; ++p)
            {
                AnimMeshVertex::PatchData patch;
                patch.m_uvIndex = static_cast<u16>(4 * p);
                patch.m_alphaIndices = static_cast<u16>(0x80FF + f);
                for (u32 k = 0; k < 4; ++k)
                    patch.m_corners[k] = Vec2d(static_cast<f32>(f + (k & 1)), static_cast<f32>(p + (k >> 1)));
                data.m_patches.push_back(patch);
            }
        }
        data.m_animBounds.push_back(AABB(Vec2d(0, 0), Vec2d(9, 2)));
    }
    for (u32 i = 0; i < 4 * PatchesPerFrame; ++i)
        data.m_uvs.push_back(Vec2d(static_cast<f32>(i & 1), static_cast<f32>(i >> 1) * 0.25f));
}

void BM_AnimMeshVertexFrame(benchmark::State& state)
{
    String8::createThreadsData();
    {
        MemoryAdapter adapter;
        adapter.postInitDriver();
        AnimManager anims;
        AnimMeshVertex data;
        makeFlipbook(data);
        GFX_MATERIAL material;
        AMVRenderData key;
        key.m_amvId = anims.getAnimMeshVertexIdFromMaterial(material);
        key.m_viewMask = 1;
        key.m_aabb = AABB(Vec2d(0, 0), Vec2d(100, 100));

        std::vector<std::vector<SingleAnimDataRuntime>> components(ComponentCount);
        std::vector<Transform3d> placements;
        for (u32 c = 0; c < ComponentCount; ++c)
        {
            components[c].resize(InstancesPerComponent);
            for (u32 i = 0; i < InstancesPerComponent; ++i)
            {
                SingleAnimDataRuntime& instance = components[c][i];
                instance.m_anim = (c + i) % AnimationCount;
                instance.m_frame = i;
                instance.m_color = Color(1.0f, 0.5f + 0.001f * static_cast<f32>(i), 1.0f, 1.0f);
                instance.m_transform.m_pos = Vec3d(static_cast<f32>(i % 25), static_cast<f32>(i / 25), 0.01f);
            }
            placements.push_back(Transform3d(matrix2d(Vec2d(c % 2 ? -1.0f : 1.0f, 0), Vec2d(0, 1)),
                                             Vec3d(static_cast<f32>(c) * 30.0f, 0.0f, 0.0f)));
        }

        const auto frame = [&]
        {
            anims.animMeshVertexStart(true);
            for (u32 c = 0; c < ComponentCount; ++c)
            {
                const SingleAnimDataRuntime* begin = components[c].data();
                anims.computeAnimMeshVertex(data, begin, begin + InstancesPerComponent, key, placements[c], false);
            }
            anims.fillAnimMeshVertex();
            benchmark::ClobberMemory();
        };
        // Warm-up: batches, runs, jobs and both vertex buffers grow to size.
        frame();
        frame();

        const AMVInfo& batch = anims.getBatchList(AnimManager::List3D).m_batches[0];
        u32 vertices = 0;
        for (const AMVMeshEmelementInfo& run : batch.m_runs)
            vertices += run.m_vertexCount;
        const std::vector<u8>& written = adapter.m_memory[batch.m_mesh.m_vertexBuffer];
        const u64 bytes = static_cast<u64>(vertices) * sizeof(VertexPCT);
        std::vector<u8> source(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(bytes));
        std::vector<u8> target(bytes);
        const auto baseline = [&]
        {
            std::memcpy(target.data(), source.data(), bytes);
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        };

        const Bench::Interleaved totals = Bench::runInterleaved(state, frame, baseline);
        const double frames = static_cast<double>(state.iterations());
        state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
        state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
        state.counters["vertices"] = static_cast<double>(vertices);
        state.counters["runs"] = static_cast<double>(batch.m_runs.size());
    }
    String8::deleteThreadsData();
}
} // namespace

BENCHMARK(BM_AnimMeshVertexFrame)->Unit(benchmark::kMicrosecond);

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
