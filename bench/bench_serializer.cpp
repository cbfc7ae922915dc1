// Serializer benchmarks. Every figure is a ratio against memcpy of the same
// bytes, measured in the same run and interleaved with it:
// - reading a large vector of u32 and of f32 with the binary serializer;
// - reading a tree of small polymorphic objects (shapes with a name, a scale,
//   a radius and a colour, and small point records with a string) into a new
//   root, allocations counted through the engine's memory hooks;
// - the same tree loaded in place into one block.
#include "../tests/core/serializer/SerializerTestObjects.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

using namespace ZOR;
using namespace ZOR::SerializerTest;

namespace
{
using Bench::AllocationCounter;
using Bench::timed;
// Runs ours and the memcpy baseline alternately, first one then the other.
template <typename Ours, typename Baseline>
void interleave(benchmark::State& state, Ours&& ours, Baseline&& baseline, double& oursTime, double& baseTime)
{
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (oursFirst)
        {
            oursTime += timed(ours);
            baseTime += timed(baseline);
        }
        else
        {
            baseTime += timed(baseline);
            oursTime += timed(ours);
        }
        oursFirst = !oursFirst;
    }
}

template <typename T>
std::vector<u8> writeValues(u32 count)
{
    std::mt19937 random(4321);
    vector<T> values;
    values.resize(count);
    for (u32 i = 0; i < count; ++i)
        values[i] = static_cast<T>(random() % 100000) / static_cast<T>(3);
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    writer.Serialize("values", values, ESerialize_Data_Save);
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

template <typename T>
void BM_ReadVector(benchmark::State& state)
{
    const u32 count = 256 * 1024;
    const std::vector<u8> bytes = writeValues<T>(count);
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    std::vector<u8> copy(bytes.size());
    vector<T> values;
    values.resize(count); // storage kept between reads: the read itself allocates nothing
    double ours = 0;
    double baseline = 0;
    bool failed = false;
    interleave(
        state,
        [&]
        {
            archive.setPosition(0);
            CSerializerObjectBinary reader(&archive, false);
            reader.Serialize("values", values, ESerialize_Data_Load);
            failed |= reader.hasFailed();
            benchmark::DoNotOptimize(values.data());
        },
        [&]
        {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
        },
        ours, baseline);
    if (failed)
        state.SkipWithError("the values could not be read back");
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}
BENCHMARK_TEMPLATE(BM_ReadVector, u32);
BENCHMARK_TEMPLATE(BM_ReadVector, f32);

// A tree of many small objects.
class BenchTree : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BenchTree, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~BenchTree() override
    {
        if (m_ownsObjects)
            for (TestShape* shape : m_shapes)
                delete shape;
    }
    vector<TestShape*> m_shapes;
    vector<TestPoint> m_points;
    bool m_ownsObjects = true;
};

void BenchTree::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("shapes", m_shapes, &shapeFactory(), flags);
    serializer->Serialize("points", m_points, flags);
}

// Times `read` against a memcpy of the same bytes, counting the engine
// allocations `read` makes, and writes "ratio" and "allocs_per_read". `read`
// returns whether it failed; a failure skips the benchmark with `failure`.
template <typename Read>
void readAgainstMemcpy(benchmark::State& state, const std::vector<u8>& bytes, Read&& read, const char* failure)
{
    std::vector<u8> copy(bytes.size());
    double ours = 0;
    double baseline = 0;
    u64 allocations = 0;
    bool failed = false;
    interleave(
        state,
        [&]
        {
            AllocationCounter::count = 0;
            AllocationCounter::install();
            failed |= read();
            AllocationCounter::restore();
            allocations += AllocationCounter::count;
        },
        [&]
        {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
        },
        ours, baseline);
    if (failed)
        state.SkipWithError(failure);
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["allocs_per_read"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void fillTree(BenchTree& tree, u32 count)
{
    std::mt19937 random(99);
    for (u32 i = 0; i < count; ++i)
    {
        TestCircle* circle = new TestCircle();
        circle->m_name = StringID(random());
        circle->m_radius = static_cast<f32>(random() % 1000);
        circle->m_color = Color(0.1f, 0.2f, 0.3f, 1.0f);
        tree.m_shapes.push_back(circle);
        TestPoint point;
        point.pos = Vec2d(static_cast<f32>(i), 1.0f);
        point.weight = i;
        point.label = "p";
        tree.m_points.push_back(point);
    }
}

void BM_ReadObjectTree(benchmark::State& state)
{
    BenchTree source;
    fillTree(source, 4096);
    ArchiveMemory written;
    {
        CSerializerObjectBinary writer(&written, false);
        source.Serialize(&writer, ESerialize_Data_Save);
    }
    const std::vector<u8> bytes(written.getData(), written.getData() + written.getLength());
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    readAgainstMemcpy(
        state, bytes,
        [&]
        {
            archive.setPosition(0);
            CSerializerObjectBinary reader(&archive, false);
            BenchTree tree;
            tree.Serialize(&reader, ESerialize_Data_Load);
            benchmark::DoNotOptimize(tree.m_shapes.data());
            return reader.hasFailed() || tree.m_shapes.size() != source.m_shapes.size();
        },
        "the tree could not be read back");
}
BENCHMARK(BM_ReadObjectTree);

void BM_LoadObjectTreeInPlace(benchmark::State& state)
{
    BenchTree source;
    fillTree(source, 4096);
    ArchiveMemory written;
    {
        CSerializerLoadInPlace counter;
        counter.Init(&written, false, nullptr);
        source.Serialize(&counter, ESerialize_Data_Save);
        counter.close();
    }
    const std::vector<u8> bytes(written.getData(), written.getData() + written.getLength());
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    readAgainstMemcpy(
        state, bytes,
        [&]
        {
            archive.setPosition(0);
            CSerializerLoadInPlace loader;
            loader.Init(&archive, false);
            u8* block = loader.getBlock();
            if (BenchTree* tree = loader.allocRoot<BenchTree>())
            {
                tree->Serialize(&loader, ESerialize_Data_Load);
                benchmark::DoNotOptimize(tree->m_shapes.data());
                tree->m_ownsObjects = false;
                tree->~BenchTree();
            }
            loader.close();
            const bool failed = loader.hasFailed();
            Memory::free(block);
            return failed;
        },
        "the tree could not be loaded in place");
}
BENCHMARK(BM_LoadObjectTreeInPlace);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
