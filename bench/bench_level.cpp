// Level benchmarks: the engine as the shell runs it, on a level written by
// the cooking tool at start (the default level's templates, its scene grown
// to 3,000 actors, and a second scene of 300), in a temporary data folder.
// - BM_LevelFrame: one frame of the loaded, active level, measured as the
//   frame budget is judged: the engine's CPU time on the main thread (frame
//   start, update, gather, z-lists, draw submission, frame end) with the
//   renderer's GPU work kept out (draws, clears and waits are dropped, the
//   other GL calls made, the shell's present not timed; see
//   ShellBenchHarness.h). Counters, over the
//   frames of a repetition: "frame_median_us" and "frame_p99_us", "ratio"
//   (the median of each frame against its own world update, the part
//   WorldManager::update takes of it), "world_update_median_us", and per
//   frame "allocs_per_frame", "hashes_per_frame" (names hashed at run time:
//   goal 0) and "gl_calls_per_frame";
// - BM_SceneFromBundle: the scene of 300 actors loaded from the bundle as the
//   game loads a world (read and built on the loading thread, finalized by
//   frames, until live) against reading the scene file's bytes from the
//   bundle, which one goes first alternating: "ratio" (load / read),
//   "load_ms", "read_ms".

#include "ShellBenchHarness.h"

#include "cook/LevelCooker.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "engine/file/FileManager.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"
#include "gameplay/GameInterface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 LevelActors = 3000;
constexpr u32 SceneActors = 300;
constexpr const char* LevelMap = "world/bench/level.isc";
constexpr const char* SceneMap = "world/bench/scene300.isc";
constexpr u32 MaxLoadFrames = 20000;

// The world update's share of a frame: the game interface's hooks around
// WorldManager::update, timed on this thread.
struct WorldUpdateTimer
{
    static inline double start = 0;
    static inline double seconds = 0;
};

class TimingGameInterface : public GameInterface
{
public:
    void preWorldUpdate(f32 dt) override
    {
        GameInterface::preWorldUpdate(dt);
        WorldUpdateTimer::start = Bench::threadCpuSeconds();
    }
    void postWorldUpdate(f32 dt) override
    {
        WorldUpdateTimer::seconds = Bench::threadCpuSeconds() - WorldUpdateTimer::start;
        GameInterface::postWorldUpdate(dt);
    }
};

GameInterface* createTimingInterface()
{
    return new (MemoryId::mId_System) TimingGameInterface();
}

// The default level's templates; `count` actors of them, most on a grid
// around the origin (in view), one in six far out of every range, some
// always active and some on another update layer.
std::string sceneText(const char* path, u32 count)
{
    std::string text = std::string("{\"path\": \"") + path + "\", \"actors\": [";
    char actor[256];
    for (u32 i = 0; i < count; ++i)
    {
        const char* tpl = (i % 50 == 1) ? "beacon" : (i % 10 == 3) ? "overlay" : "marker";
        f32 x = -12.0f + 0.5f * static_cast<f32>(i % 49);
        f32 y = -8.0f + 0.4f * static_cast<f32>((i / 49) % 41);
        if (i % 6 == 5)
            x += 5000.0f + 10.0f * static_cast<f32>(i);
        std::snprintf(
            actor, sizeof(actor),
            "%s{\"class\": \"Actor\", \"USERFRIENDLY\": \"actor_%u\", \"LUA\": \"world/default/actors/%s.tpl\", "
            "\"POS2D\": [%.2f, %.2f], \"instanceNumber\": %u}",
            i == 0 ? "" : ", ", i, tpl, static_cast<double>(x), static_cast<double>(y), i);
        text += actor;
    }
    return text + "]}";
}

std::string levelDescription()
{
    return std::string(R"({
  "bundle": "bundle",
  "map": ")") +
           LevelMap +
           R"(",
  "templates": [
    {"path": "world/default/actors/marker.tpl",
     "template": {"class": "Actor_Template", "tags": ["marker"], "COMPONENTS": [{"class": "DummyComponent_Template"}]}},
    {"path": "world/default/actors/beacon.tpl",
     "template": {"class": "Actor_Template", "tags": ["beacon"], "alwaysActive": true,
                  "COMPONENTS": [{"class": "DummyComponent_Template"}]}},
    {"path": "world/default/actors/overlay.tpl",
     "template": {"class": "Actor_Template", "tags": ["overlay"], "updateLayer": 2, "useUpdateGroup0": true}}
  ],
  "scenes": [)" +
           sceneText(LevelMap, LevelActors) + ", " + sceneText(SceneMap, SceneActors) + "]}";
}

// The cooked level in a temporary folder, removed at exit.
struct CookedLevel
{
    bool cook()
    {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zor_bench_level";
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder, ignored);
        const std::string description = folder + "/level.json";
        {
            std::ofstream out(description, std::ios::binary);
            out << levelDescription();
        }
        std::vector<std::string> written;
        std::string error;
        if (!Cook::cookLevel(description, folder, written, error))
        {
            std::fprintf(stderr, "bench_level: the level did not cook: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    ~CookedLevel()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

// Actors of the world in update range.
u32 updatedActors(const World& world)
{
    u32 count = 0;
    for (u32 s = 0; s < world.getSceneCount(); ++s)
    {
        const Scene* scene = world.getSceneAt(s);
        for (u32 p = 0; scene != nullptr && p < scene->getPickableCount(); ++p)
        {
            const WorldUpdateElement* element = scene->getPickableAt(p)->getWorldUpdateElement();
            count += element != nullptr && element->getRangeState() == RangeState_Update;
        }
    }
    return count;
}

u32 actorCount(const World& world)
{
    u32 count = 0;
    for (u32 s = 0; s < world.getSceneCount(); ++s)
        count += world.getSceneAt(s) != nullptr ? world.getSceneAt(s)->getPickableCount() : 0;
    return count;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

bool engineRunning(benchmark::State& state)
{
    if (Bench::shellDelegate() == nullptr || MXL_IOSEngine::m_MXLInitComplete == 0)
    {
        state.SkipWithError("the engine did not start (no GL context?)");
        return false;
    }
    return true;
}

void BM_LevelFrame(benchmark::State& state)
{
    if (!engineRunning(state))
        return;
    World* world = Bench::loadWorldByFrames(LevelMap, MaxLoadFrames);
    if (world == nullptr)
    {
        state.SkipWithError("the level did not load");
        return;
    }
    // Warm-up: actors activate and every list reaches its size.
    for (u32 i = 0; i < 30; ++i)
        Bench::engineFrame();
    std::vector<double> frames;
    std::vector<double> updates;
    std::vector<double> ratios;
    u64 allocations = 0;
    u64 hashes = 0;
    u64 glCalls = 0;
    Bench::HashCounter::names.clear();
    for (auto _ : state)
    {
        WorldUpdateTimer::seconds = 0;
        const Bench::FrameCost cost = Bench::engineFrame();
        frames.push_back(cost.seconds);
        updates.push_back(WorldUpdateTimer::seconds);
        ratios.push_back(WorldUpdateTimer::seconds > 0 ? cost.seconds / WorldUpdateTimer::seconds : 0);
        glCalls += cost.glCalls;
        allocations += cost.allocations;
        hashes += cost.hashes;
    }
    static bool printed = false;
    if (hashes != 0 && !printed)
    {
        printed = true;
        std::fprintf(stderr, "level frame: names hashed per frame include:");
        for (const std::string& name : Bench::HashCounter::names)
            std::fprintf(stderr, " \"%s\"", name.c_str());
        std::fprintf(stderr, "\n");
    }
    const double count = static_cast<double>(frames.size());
    state.counters["frame_median_us"] = 1e6 * percentile(frames, 0.5);
    state.counters["frame_p99_us"] = 1e6 * percentile(frames, 0.99);
    state.counters["world_update_median_us"] = 1e6 * percentile(updates, 0.5);
    state.counters["ratio"] = percentile(ratios, 0.5);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["hashes_per_frame"] = static_cast<double>(hashes) / count;
    state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls) / count;
    state.counters["actors"] = actorCount(*world);
    state.counters["updated_actors"] = updatedActors(*world);
    Bench::deleteWorldByFrames(world, MaxLoadFrames);
}
benchmark::internal::Benchmark* const g_levelFrame =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame), 300)
        ->Unit(benchmark::kMicrosecond);

// The scene file's bytes, read whole through the file manager (the bundle)
// as the scene loader opens it.
bool readSceneBytes(std::vector<u8>& bytes)
{
    FileManager* files = FileManager::getptr();
    File* file = files != nullptr
                     ? files->openFile(FileServer::getPathNameByContext(Path(SceneMap)), FileManager::OpenMode_Read)
                     : nullptr;
    if (file == nullptr)
        return false;
    bytes.resize(static_cast<size_t>(file->getLength()));
    const bool ok = file->read(bytes.data(), static_cast<u32>(bytes.size()));
    files->closeFile(file);
    benchmark::DoNotOptimize(bytes.data());
    return ok;
}

void BM_SceneFromBundle(benchmark::State& state)
{
    if (!engineRunning(state))
        return;
    std::vector<u8> bytes;
    // Warm-up: the templates are read into the template database by the
    // first load and shared by the later ones, as in a running game.
    World* first = Bench::loadWorldByFrames(SceneMap, MaxLoadFrames);
    if (first == nullptr)
    {
        state.SkipWithError("the scene did not load");
        return;
    }
    if (!readSceneBytes(bytes))
    {
        state.SkipWithError("the scene file could not be read");
        return;
    }
    const u32 actors = actorCount(*first);
    Bench::deleteWorldByFrames(first, MaxLoadFrames);
    double loading = 0;
    double reading = 0;
    bool ok = true;
    bool loadFirst = true;
    const auto load = [&]
    {
        World* world = nullptr;
        loading += Bench::timed([&] { world = Bench::loadWorldByFrames(SceneMap, MaxLoadFrames); });
        ok = ok && world != nullptr;
        Bench::deleteWorldByFrames(world, MaxLoadFrames);
    };
    for (auto _ : state)
    {
        if (loadFirst)
            load();
        reading += Bench::timed([&] { ok = readSceneBytes(bytes) && ok; });
        if (!loadFirst)
            load();
        loadFirst = !loadFirst;
    }
    if (!ok)
    {
        state.SkipWithError("a load or read failed");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = reading > 0 ? loading / reading : 0;
    state.counters["load_ms"] = 1e3 * loading / runs;
    state.counters["read_ms"] = 1e3 * reading / runs;
    state.counters["actors"] = actors;
    state.counters["scene_bytes"] = static_cast<double>(bytes.size());
}
benchmark::internal::Benchmark* const g_sceneFromBundle =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_SceneFromBundle", BM_SceneFromBundle), 20)
        ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    CookedLevel level;
    if (!level.cook())
        return 1;
    gameplay::setGameInterfaceCreator(&createTimingInterface);
    return Bench::runShellMain(argc, argv, {.repetitions = 3, .aggregatesOnly = true}, level.folder.c_str());
}
