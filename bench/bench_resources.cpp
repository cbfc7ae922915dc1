// Resource benchmarks. Every figure is a ratio against a baseline measured in
// the same run:
// - loading 2,000 resources from one bundle, half of them stored compressed,
//   through the resource manager (loading thread in bundle order, inflation
//   on the decompression thread) against the same reads and inflations done
//   serially on one thread ("ratio" below 1 when inflation overlaps reading).
//   The serial work is also split into its reading part (stored bytes only)
//   and its inflating part, so that "overlap" tells how much of the shorter
//   part the threads hid: 1 when it is hidden entirely, 0 when the threads
//   gain nothing, below 0 when handing work between threads costs more than
//   it saves. Above 1 the threads also share work the reading part counts,
//   chiefly touching the fresh pages of the loaded data: the inflated
//   buffers are written on the decompression thread and kept as they are;
//   a "ratio" read without "overlap" (and the other way round) says little,
//   since both depend on how dear the system makes a first touch of a page;
// - synchronize with 10,000 loaded, idle resources against synchronize with
//   none (goal: flat, about 1, and no allocation).
#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/compression/unCompressManager.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/resources/ResourceFileData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/WWiseSoundBank.h"

#include "../tests/support/CachingFileManager.h"
#include "../tests/support/TestBundleWriter.h"
#include "BenchSupport.h"
#include "cook/BundleWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::AllocationCounter;
using Bench::timed;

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
        m_inflater->init();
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

void ensureRegistry()
{
    static Singletons registry;
    if (Singletons::m_this == nullptr)
        Singletons::m_this = &registry;
}

// All resources through the manager and its threads.
double loadThroughManager(bool& complete)
{
    Engine engine;
    ResourceManager& manager = *engine.m_manager;
    std::vector<ResourceID> ids;
    ids.reserve(ResourceCount);
    for (u32 i = 0; i < ResourceCount; ++i)
        ids.push_back(manager.newResourceFromFile(Resource::ResourceType_SoundBank, Path(fileName(i).c_str())));
    manager.launchAsyncLoad();
    const double seconds = timed(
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
            !resource->isPhysicallyLoaded() ||
            static_cast<const WWiseSoundBank*>(resource)->getData().getSize() != FileSize)
            complete = false;
    }
    for (const ResourceID& id : ids)
    {
        manager.unloadResource(id);
        manager.releaseResource(id);
    }
    return seconds;
}

// The same reads and inflations, one after the other on this thread, each
// file kept in a buffer of its own as the resources keep theirs.
double loadSerially()
{
    Engine engine;
    std::vector<ResourceFileData> kept(ResourceCount);
    return timed(
        [&]
        {
            for (u32 i = 0; i < ResourceCount; ++i)
                kept[i].load(Path(fileName(i).c_str()), MemoryId::mId_Animation);
        });
}

// Only the reading part of the serial work: every file's stored bytes (the
// compressed ones are not inflated), each kept as above.
double readStoredOnly()
{
    Engine engine;
    std::vector<Filepack*> kept(ResourceCount, nullptr);
    std::vector<ResourceFileData> keptRaw(ResourceCount);
    const double seconds = timed(
        [&]
        {
            for (u32 i = 0; i < ResourceCount; ++i)
            {
                const Path path(fileName(i).c_str());
                Filepack* file = engine.m_bundles->fileOpen(path, FilepackMode_Stored);
                // Raw entries are read (and kept) as their resources read
                // them; compressed ones were read at open.
                if (file != nullptr && !file->isCompressed())
                {
                    delete file;
                    file = nullptr;
                    keptRaw[i].load(path, MemoryId::mId_Animation);
                }
                kept[i] = file;
            }
        });
    for (Filepack* file : kept)
        delete file;
    return seconds;
}

void BM_LoadHalfCompressed(benchmark::State& state)
{
    ensureRegistry();
    BundleFixture bundle;
    if (!bundle.m_ok)
    {
        state.SkipWithError("bundle not written");
        return;
    }
    double managed = 0.0;
    double serial = 0.0;
    double reading = 0.0;
    for (auto _ : state)
    {
        // Each part starts with the memory freed by the previous one handed
        // back to the system, so that every part pays for touching fresh
        // pages alike: otherwise the part on the main thread reuses pages
        // already mapped into its heap while the loading threads map new
        // ones, which decides the comparison more than the loading itself.
        malloc_trim(0);
        reading += readStoredOnly();
        malloc_trim(0);
        serial += loadSerially();
        malloc_trim(0);
        bool complete = true;
        managed += loadThroughManager(complete);
        if (!complete)
        {
            state.SkipWithError("a resource did not load whole");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double inflating = serial > reading ? serial - reading : 0.0;
    const double hideable = reading < inflating ? reading : inflating;
    state.counters["ratio"] = serial > 0.0 ? managed / serial : 0.0;
    state.counters["overlap"] = hideable > 0.0 ? (serial - managed) / hideable : 0.0;
    state.counters["serial_ms"] = 1000.0 * serial / runs;
    state.counters["read_ms"] = 1000.0 * reading / runs;
    state.counters["managed_ms"] = 1000.0 * managed / runs;
}
BENCHMARK(BM_LoadHalfCompressed)->Iterations(2)->Repetitions(3)->Unit(benchmark::kMillisecond);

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
    const double seconds = timed(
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
    ensureRegistry();
    double idle = 0.0;
    double empty = 0.0;
    u64 allocations = 0;
    for (auto _ : state)
    {
        u64 none = 0;
        empty += synchronizeWith(0, 100000, none);
        idle += synchronizeWith(10000, 100000, allocations);
    }
    state.counters["ratio"] = empty > 0.0 ? idle / empty : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SynchronizeIdle)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
