// Resource benchmarks. Every figure is a ratio against a baseline measured in
// the same run:
// - loading 2,000 resources (movies kept in memory, each holding its file
//   whole) from one bundle, half of them stored compressed,
//   through the resource manager (loading thread in bundle order, inflation
//   on the decompression thread, which the loading thread joins once it has
//   read everything) against the same work done serially on one worker
//   thread. Every part runs on a thread started for it, as the
//   manager's threads are, so that the comparison is not decided by where
//   page faults and heap arenas fall; the parts run once untimed first, and
//   their order turns round from one iteration to the next. The serial work
//   is also measured in its two halves: reading alone (the stored bytes of
//   every file, the compressed ones not inflated) and inflating alone (the
//   compressed files' stored bytes, already in memory). Counters:
//   "ratio" (managed / serial), "ratio_to_max" (managed / the longer half:
//   1 when the shorter half is hidden entirely behind the longer one) and
//   "ratio_to_sum" (managed / both halves: 1 when the threads gain nothing),
//   beside the times in ms and the page faults the whole process took while
//   each part ran (per run);
// - synchronize with 10,000 loaded, idle resources against synchronize with
//   none (goal: flat, about 1, and no allocation), which goes first
//   alternating.
#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/compression/unCompressManager.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/video/VideoResource.h"

#include "../tests/support/CachingFileManager.h"
#include "../tests/support/TestBundleWriter.h"
#include "BenchSupport.h"
#include "cook/BundleWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::AllocationCounter;

// Page faults of the whole process taken while the timed parts run (every
// thread's, the manager's included), summed over the run.
u64 g_faults = 0;

u64 processFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<u64>(usage.ru_minflt + usage.ru_majflt);
}

template <typename F>
double timedCountingFaults(F&& f)
{
    const u64 before = processFaults();
    const double seconds = Bench::timed(f);
    g_faults += processFaults() - before;
    return seconds;
}

constexpr u32 ResourceCount = 2000;
constexpr u32 FileSize = 16 * 1024;

std::string fileName(u32 i)
{
    return "bench/res" + std::to_string(i) + ".anm";
}

// A bundle of 2,000 files: even ones compressible text (stored compressed),
// odd ones random bytes (stored raw).
struct BundleFixture
{
    BundleFixture()
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_bench_resources_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_folder = std::string(pattern) + "/";
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());
        Cook::BundleWriter writer;
        std::mt19937 random(1234);
        std::vector<u8> content(FileSize);
        for (u32 i = 0; i < ResourceCount; ++i)
        {
            for (u32 b = 0; b < FileSize; ++b)
                content[b] =
                    (i % 2 == 0) ? static_cast<u8>("resource text "[(b + i) % 14]) : static_cast<u8>(random() & 0xFF);
            writer.addFile(Path(fileName(i).c_str()), content.data(), FileSize);
        }
        m_bundleFile = TestBundle::bundleFileIn(m_folder, "benchres");
        m_ok = writer.writeToFile(m_bundleFile);
    }
    ~BundleFixture()
    {
        std::remove(m_bundleFile.c_str());
        rmdir(m_folder.c_str());
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }
    std::string m_folder;
    std::string m_bundleFile;
    bool m_ok = false;
};

// The engine pieces of one run, created and destroyed around it.
struct Engine
{
    Engine()
    {
        m_bundles = new BundleManager();
        Singletons::get().m_bundleManager = m_bundles;
        m_files = new CachingFileManager();
        m_bundles->registerBundle(Path("benchres"), BundleType_Default, 1, nullptr, HddCachingPriority_None);
        m_inflater = new unCompressManager();
        unCompressManager::_instance = m_inflater;
        // Without its thread the inflater is measured inline.
        static_cast<void>(m_inflater->init());
        m_manager = new ResourceManager();
    }
    ~Engine()
    {
        delete m_manager;
        delete m_inflater;
        delete m_files;
        delete m_bundles;
        Singletons::get().m_bundleManager = nullptr;
    }
    BundleManager* m_bundles;
    CachingFileManager* m_files;
    unCompressManager* m_inflater;
    ResourceManager* m_manager;
};

void ensureResourceRegistry()
{
    static Singletons registry;
    if (Singletons::m_this == nullptr)
        Singletons::m_this = &registry;
}

// Runs f on a thread of its own and returns what it returns.
template <typename F>
double onWorkerThread(F&& f)
{
    double seconds = 0.0;
    std::thread worker([&] { seconds = f(); });
    worker.join();
    return seconds;
}

// All resources through the manager and its threads; the calling thread only
// asks and waits.
double loadThroughManager(bool& complete)
{
    Engine engine;
    ResourceManager& manager = *engine.m_manager;
    std::vector<ResourceID> ids;
    ids.reserve(ResourceCount);
    for (u32 i = 0; i < ResourceCount; ++i)
        ids.push_back(manager.newResourceFromFile(Resource::ResourceType_Video, Path(fileName(i).c_str())));
    manager.launchAsyncLoad();
    const double seconds = timedCountingFaults(
        [&]
        {
            for (const ResourceID& id : ids)
                manager.loadResource(id);
            // Loaded resources leave the pending list once handed back.
            manager.synchronize();
            while (manager.getPendingCount() != 0)
            {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                manager.synchronize();
            }
        });
    manager.stopAsyncLoad(false);
    // A run that did not load every file whole measures nothing.
    for (const ResourceID& id : ids)
    {
        const Resource* resource = id.getResource();
        if (resource == nullptr || resource->getState() != Resource::ResourceState_Ready ||
            !resource->isPhysicallyLoaded() || static_cast<const VideoResource*>(resource)->getVideoSize() != FileSize)
            complete = false;
    }
    for (const ResourceID& id : ids)
    {
        manager.unloadResource(id);
        manager.releaseResource(id);
    }
    return seconds;
}

// The same reads and inflations, one after the other on a worker thread,
// each file kept in a buffer of its own as the resources keep theirs.
double loadSerially()
{
    Engine engine;
    std::vector<std::unique_ptr<VideoResource>> kept(ResourceCount);
    for (u32 i = 0; i < ResourceCount; ++i)
        kept[i] = std::make_unique<VideoResource>(Path(fileName(i).c_str()));
    return onWorkerThread(
        [&]
        {
            return timedCountingFaults(
                [&]
                {
                    // The tests check the loads; here only their cost counts.
                    for (u32 i = 0; i < ResourceCount; ++i)
                        static_cast<void>(kept[i]->tryLoadFile());
                });
        });
}

// Only the reading part of the serial work, on a worker thread: every file's
// stored bytes (the compressed ones are not inflated), each kept as above.
double readStoredOnly()
{
    Engine engine;
    std::vector<Filepack*> kept(ResourceCount, nullptr);
    std::vector<std::unique_ptr<VideoResource>> keptRaw(ResourceCount);
    // Which files are stored compressed is known before (the manager learns
    // it when it orders its batch): each file is opened once, as there.
    std::vector<bool> compressed(ResourceCount);
    for (u32 i = 0; i < ResourceCount; ++i)
    {
        compressed[i] = engine.m_bundles->fileGetCompressedSize(Path(fileName(i).c_str())) != 0;
        if (!compressed[i])
            keptRaw[i] = std::make_unique<VideoResource>(Path(fileName(i).c_str()));
    }
    const double seconds = onWorkerThread(
        [&]
        {
            return timedCountingFaults(
                [&]
                {
                    for (u32 i = 0; i < ResourceCount; ++i)
                    {
                        // Compressed entries are read as the decompression
                        // manager takes them (stored bytes, kept); raw ones
                        // as their resources read them.
                        const Path path(fileName(i).c_str());
                        if (compressed[i])
                            kept[i] = engine.m_bundles->fileOpen(path, FilepackMode_Stored);
                        else
                            static_cast<void>(keptRaw[i]->tryLoadFile());
                    }
                });
        });
    for (Filepack* file : kept)
        delete file;
    return seconds;
}

// Only the inflating part, on a worker thread: the compressed files' stored
// bytes are read first (untimed), then inflated in place, each kept.
double inflateOnly(bool& complete)
{
    Engine engine;
    std::vector<Filepack*> stored;
    for (u32 i = 0; i < ResourceCount; ++i)
    {
        Filepack* file = engine.m_bundles->fileOpen(Path(fileName(i).c_str()), FilepackMode_Stored);
        if (file != nullptr && file->isCompressed())
            stored.push_back(file);
        else
            delete file;
    }
    if (stored.size() != ResourceCount / 2)
        complete = false;
    const double seconds = onWorkerThread(
        [&]
        {
            return timedCountingFaults(
                [&]
                {
                    for (Filepack* file : stored)
                        complete = file->uncompress() && complete;
                });
        });
    for (Filepack* file : stored)
        delete file;
    return seconds;
}

void BM_LoadHalfCompressed(benchmark::State& state)
{
    ensureResourceRegistry();
    BundleFixture bundle;
    if (!bundle.m_ok)
    {
        state.SkipWithError("bundle not written");
        return;
    }
    double managed = 0.0;
    double serial = 0.0;
    double reading = 0.0;
    double inflating = 0.0;
    bool complete = true;
    // Each part starts with the memory freed by the previous one handed back
    // to the system, so that every part pays for touching fresh pages alike.
    u64 faults[4] = {0, 0, 0, 0};
    const auto part = [&](u32 which, double& total)
    {
        malloc_trim(0);
        g_faults = 0;
        switch (which)
        {
        case 0:
            total += readStoredOnly();
            break;
        case 1:
            total += inflateOnly(complete);
            break;
        case 2:
            total += loadSerially();
            break;
        default:
            total += loadThroughManager(complete);
            break;
        }
        faults[which] += g_faults;
    };
    // Warm-up, untimed: the first run of each part pays for the bundle's
    // pages and the heap's first growth.
    for (u32 which = 0; which < 4; ++which)
    {
        double ignored = 0.0;
        part(which, ignored);
    }
    std::fill(std::begin(faults), std::end(faults), 0);
    double* totals[4] = {&reading, &inflating, &serial, &managed};
    u32 first = 0;
    for (auto _ : state)
    {
        for (u32 k = 0; k < 4; ++k)
        {
            const u32 which = (first + k) % 4;
            part(which, *totals[which]);
        }
        first = (first + 1) % 4;
        if (!complete)
        {
            state.SkipWithError("a resource did not load whole");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double longer = std::max(reading, inflating);
    state.counters["ratio"] = serial > 0.0 ? managed / serial : 0.0;
    state.counters["ratio_to_max"] = longer > 0.0 ? managed / longer : 0.0;
    state.counters["ratio_to_sum"] = reading + inflating > 0.0 ? managed / (reading + inflating) : 0.0;
    state.counters["managed_ms"] = 1000.0 * managed / runs;
    state.counters["serial_ms"] = 1000.0 * serial / runs;
    state.counters["read_ms"] = 1000.0 * reading / runs;
    state.counters["inflate_ms"] = 1000.0 * inflating / runs;
    state.counters["read_faults"] = static_cast<double>(faults[0]) / runs;
    state.counters["inflate_faults"] = static_cast<double>(faults[1]) / runs;
    state.counters["serial_faults"] = static_cast<double>(faults[2]) / runs;
    state.counters["managed_faults"] = static_cast<double>(faults[3]) / runs;
}
benchmark::internal::Benchmark* const g_load =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_LoadHalfCompressed", BM_LoadHalfCompressed), 4)
        ->Unit(benchmark::kMillisecond);

// Loaded, idle resources leave the pending list: synchronize then returns
// before any lock whatever their number.
double synchronizeWith(u32 count, u32 calls, u64& allocations)
{
    ResourceManager manager;
    manager.setUnloadDelay(ResourceManager::StateMode_Default, 5.0f);
    std::vector<ResourceID> ids;
    ids.reserve(count);
    for (u32 i = 0; i < count; ++i)
    {
        const ResourceID id =
            manager.newResourceFromFile(Resource::ResourceType_VideoStreamed, Path(fileName(i).c_str()));
        manager.loadResource(id);
        ids.push_back(id);
    }
    manager.synchronize();
    if (manager.getQueuedCount() != 0)
        manager.processPendingLoading();
    manager.synchronize();
    manager.synchronize();
    AllocationCounter::count = 0;
    AllocationCounter::install();
    const double seconds = Bench::timed(
        [&]
        {
            for (u32 i = 0; i < calls; ++i)
                manager.synchronize();
        });
    AllocationCounter::restore();
    allocations = AllocationCounter::count;
    {
        ResourceStateScope scope(ResourceManager::StateMode_WorldDestroy);
        for (const ResourceID& id : ids)
        {
            manager.unloadResource(id);
            manager.releaseResource(id);
        }
    }
    manager.synchronize();
    if (manager.getQueuedCount() != 0)
        manager.processPendingLoading();
    manager.synchronize();
    return seconds;
}

void BM_SynchronizeIdle(benchmark::State& state)
{
    ensureResourceRegistry();
    double idle = 0.0;
    double empty = 0.0;
    u64 allocations = 0;
    bool idleFirst = false;
    for (auto _ : state)
    {
        u64 none = 0;
        if (idleFirst)
            idle += synchronizeWith(10000, 100000, allocations);
        empty += synchronizeWith(0, 100000, none);
        if (!idleFirst)
            idle += synchronizeWith(10000, 100000, allocations);
        idleFirst = !idleFirst;
    }
    state.counters["ratio"] = empty > 0.0 ? idle / empty : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
}
benchmark::internal::Benchmark* const g_synchronize =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_SynchronizeIdle", BM_SynchronizeIdle), 4)
        ->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = false})
