// Save-game benchmark, with 16 KiB and 256 KiB of content (a universe whose
// level record carries a checkpoint block of the size needed). Two
// comparisons, each interleaved with its baseline in the same run:
// - the whole saveGameState (statistics backup, serialisation, CRC, the
//   adapter's header and its safe write: temporary file, fsync, rename,
//   folder sync) against a plain write + fsync + rename of the same bytes;
// - serialisation of the universe and its CRC against a memcpy of the same
//   number of bytes.
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/CRC.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "platform/files/HomeFolders.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ZOR;

namespace
{
// Room left under the content size for the rest of the universe.
constexpr u32 kOtherBytes = 1024;

struct SaveSetup
{
    explicit SaveSetup(u32 contentBytes)
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_bench_save_XXXXXX";
        home = mkdtemp(pattern);
        HomeFolders::create(home.c_str());
        system = std::make_unique<SystemAdapter_iOS>();
        system->getDeviceInfo().setAppHomeDirectory(home.c_str());
        registerPersistentGameDataClasses(factory);
        setPersistentGameDataFactory(&factory);
        saves.setInitialized(true);
        Singletons::m_this->m_savegameAdapter = &saves;
        stats = std::make_unique<GameStatsManager>();
        stats->init();
        manager = std::make_unique<LKF_GameManager>();
        GameManager::s_instance = manager.get();
        manager->setMainIndexPlayer(0, 0);
        manager->setSaveAllowed(true);
        LKF_GameDataManager::create();
        data = LKF_GameDataManager::get();
        data->init();
        manager->onSaveGameInit();

        std::vector<u8> block(contentBytes - kOtherBytes, 0x5A);
        LKF_PersistentGameData_Level* level = data->getGameUniverse()->getGameLevel(StringID("map_bench"));
        level->m_checkpointActorData.Reference(StringID("actor")) =
            ArchiveMemory(block.data(), static_cast<i32>(block.size()));
        level->m_lastCheckpointText = String8("root|checkpoint_1");
    }
    ~SaveSetup()
    {
        delete GameDataManager::s_instance;
        manager.reset();
        stats.reset();
        Singletons::m_this->m_savegameAdapter = nullptr;
        setPersistentGameDataFactory(nullptr);
        system.reset();
        std::filesystem::remove_all(home);
        String8::deleteThreadsData();
    }

    std::string home;
    std::unique_ptr<SystemAdapter_iOS> system;
    ObjectFactory factory{"persistentGameData"};
    Adapter_Savegame_iOS saves;
    std::unique_ptr<GameStatsManager> stats;
    std::unique_ptr<LKF_GameManager> manager;
    LKF_GameDataManager* data = nullptr;
};

// The least a durable replacement of a file does.
void writeSyncRename(const std::string& folder, const std::vector<u8>& bytes)
{
    const std::string temporary = folder + "/plain.tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(temporary.c_str(), (folder + "/plain.sav").c_str()) != 0)
        std::abort();
}

void BM_SaveGameStateVsWriteSyncRename(benchmark::State& state)
{
    SaveSetup setup(static_cast<u32>(state.range(0)) * 1024u);
    const std::string slot = setup.home + "/Documents/Larkfall_0.sav";
    if (!setup.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0))
    {
        state.SkipWithError("the save was refused");
        return;
    }
    std::vector<u8> file(std::filesystem::file_size(slot));
    {
        FILE* in = std::fopen(slot.c_str(), "rb");
        if (!in || std::fread(file.data(), 1, file.size(), in) != file.size())
            std::abort();
        std::fclose(in);
    }
    const std::string folder = setup.home + "/Documents";
    bool saved = true;
    auto ours = [&] { saved = setup.manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0) && saved; };
    auto baseline = [&] { writeSyncRename(folder, file); };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    if (!saved)
        state.SkipWithError("a save failed");
    const double saves = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["save_us"] = totals.ours * 1e6 / saves;
    state.counters["plain_us"] = totals.baseline * 1e6 / saves;
    state.counters["allocs_per_save"] = static_cast<double>(totals.allocations) / saves;
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_SerialiseAndCrcVsMemcpy(benchmark::State& state)
{
    SaveSetup setup(static_cast<u32>(state.range(0)) * 1024u);
    ArchiveMemory probe;
    // The tests check the save; here only its cost counts.
    static_cast<void>(setup.data->saveUniverseFromArchive(&probe));
    const std::vector<u8> source(probe.getData(), probe.getData() + probe.getLength());
    std::vector<u8> target(source.size());
    u32 sink = 0;
    auto ours = [&]
    {
        ArchiveMemory archive;
        archive.reserve(static_cast<i32>(LKF_GameManager::SavegameMaxSize));
        // The tests check the save; here only its cost counts.
        static_cast<void>(setup.data->saveUniverseFromArchive(&archive));
        sink ^= CRC::compute32(archive.getData(), archive.getLength());
    };
    auto baseline = [&]
    {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    };
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    benchmark::DoNotOptimize(sink);
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["serialise_us"] = totals.ours * 1e6 / runs;
    state.counters["allocs_per_run"] = static_cast<double>(totals.allocations) / runs;
    state.counters["content_bytes"] = static_cast<double>(source.size());
}
} // namespace

BENCHMARK(BM_SaveGameStateVsWriteSyncRename)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialiseAndCrcVsMemcpy)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
