// Shader variant lookups: a draw sequence that alternates between two
// variants (every lookup misses the one-entry cache and goes through the
// group's table, following an alias for one of them) against the same number
// of lookups of one variant (every lookup a cache hit), interleaved in the
// same run. The figure is the counter "ratio" (alternating time / repeated
// time). "allocs_per_lookup" counts the engine allocations of the measured
// lookups: it must be 0.

#include "BenchSupport.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "cook/FxbWriter.h"
#include "core/string/String8.h"
#include "engine/display/ZOR_shader.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace ZOR;

namespace
{
constexpr u32 LookupsPerIteration = 100000;
constexpr u32 DefineCount = 8;
constexpr u32 EntryCount = 4;

// Programs are not compiled: a handle is the address of a byte of a table,
// distinct per program.
class BenchShaderAdapter final : public GFXAdapter_Recording
{
public:
    void* loadBinVShader(const u8*, u64) override { return &m_handles[m_next++ % HandleCount]; }
    void* loadBinPShader(const u8*, u64) override { return &m_handles[m_next++ % HandleCount]; }
    void releaseBinShader(void*, bool) override {}

private:
    static constexpr u32 HandleCount = 4096;
    u8 m_handles[HandleCount] = {};
    u32 m_next = 0;
};

// Every entry with every combination of the defines; the variants with the
// top define set are aliases of the same variant without it.
std::string makeGroup()
{
    Cook::FxbGroup group;
    for (u32 d = 0; d < DefineCount; ++d)
        group.defines.push_back("DEFINE" + std::to_string(d));
    for (u32 e = 0; e < EntryCount; ++e)
    {
        group.vertexEntries.push_back("entry" + std::to_string(e) + "_VS");
        group.pixelEntries.push_back("entry" + std::to_string(e) + "_PS");
    }
    const u64 aliasBit = 1ull << (DefineCount - 1);
    for (u32 e = 0; e < EntryCount; ++e)
    {
        for (u64 defines = 0; defines < (1ull << DefineCount); ++defines)
        {
            Cook::FxbRecord record;
            record.key = Cook::FxbGroup::key(static_cast<u8>(e), defines);
            if (defines & aliasBit)
                record.alias = Cook::FxbGroup::key(static_cast<u8>(e), defines & ~aliasBit);
            else
                record.program = "program " + std::to_string(record.key);
            group.vertex.push_back(record);
            group.pixel.push_back(record);
        }
    }
    return Cook::writeFxb(group);
}

void runShaderVariants(benchmark::State& state)
{
    {
        BenchShaderAdapter adapter;
        ZOR_shader group(String8("bench.fx"));
        const std::string bytes = makeGroup();
        if (!group.loadFxbFromMemory(reinterpret_cast<const u8*>(bytes.data()), bytes.size()))
        {
            state.SkipWithError("the benchmark group did not load");
            return;
        }
        // Two variants as a material switch gives them: different entries
        // and define sets, one reached through an alias.
        const u8 entryA = 1, entryB = 2;
        const u64 definesA = 0x05, definesB = 0x83;

        u64 sink = 0;
        const auto alternating = [&]
        {
            for (u32 i = 0; i < LookupsPerIteration; i += 2)
            {
                sink += reinterpret_cast<uPtr>(group.getVertexShaderBinary(entryA, definesA));
                sink += reinterpret_cast<uPtr>(group.getVertexShaderBinary(entryB, definesB));
            }
            benchmark::DoNotOptimize(sink);
        };
        const auto repeated = [&]
        {
            for (u32 i = 0; i < LookupsPerIteration; i += 2)
            {
                sink += reinterpret_cast<uPtr>(group.getVertexShaderBinary(entryA, definesA));
                sink += reinterpret_cast<uPtr>(group.getVertexShaderBinary(entryA, definesA));
            }
            benchmark::DoNotOptimize(sink);
        };
        if (group.getVertexShaderBinary(entryA, definesA) == nullptr ||
            group.getVertexShaderBinary(entryB, definesB) == nullptr)
        {
            state.SkipWithError("a benchmark variant does not resolve");
            return;
        }

        const Bench::Interleaved totals = Bench::runInterleaved(state, alternating, repeated);
        const double lookups = static_cast<double>(state.iterations()) * LookupsPerIteration;
        state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
        state.counters["allocs_per_lookup"] = static_cast<double>(totals.allocations) / lookups;
        state.counters["alternating_ns"] = totals.ours * 1e9 / lookups;
        state.counters["repeated_ns"] = totals.baseline * 1e9 / lookups;
        if (totals.allocations != 0)
            state.SkipWithError("a variant lookup allocated");
    }
}

void BM_ShaderVariantAlternatingVsRepeated(benchmark::State& state)
{
    String8::createThreadsData();
    runShaderVariants(state);
    String8::deleteThreadsData();
}
BENCHMARK(BM_ShaderVariantAlternatingVsRepeated);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
