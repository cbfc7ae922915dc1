// Level benchmarks: the engine as the shell runs it, on a level written by
// the cooking tool at start in a temporary data folder: the default level
// (data/default_level/level.json, read at start) with its textures and
// templates as they are, its scene replaced by scenes of 1,500, 3,000 and
// 6,000 actors (other sizes: --level_actors=N[,N...]), a third of them
// drawing (pictures, flipbooks, scenery), each on a place of its own of a
// grid around the view, and a second scene of 300; the packed shader groups
// beside it.
// - BM_LevelFrame/actors:N: one frame of the loaded, active level, measured
//   as the frame budget is judged: the engine's CPU time on the main thread
//   (frame start, update, gather, z-lists, draw submission, frame end) with
//   the renderer's GPU work kept out (draws, clears and waits are dropped,
//   the other GL calls made, the shell's present not timed; see
//   ShellBenchHarness.h), against the least the frame's update does: a flat
//   loop calling update on the same actors the frame updates, which one goes
//   first alternating. Counters, over the frames of a repetition:
//   "frame_median_us" and "frame_p99_us", "frame_ns_per_actor" (the median
//   frame per updated actor: the same at every size when the frame grows
//   linearly), "ratio" (the median frame against the median flat loop),
//   "flat_median_us", "world_update_median_us" (the part WorldManager::update
//   takes of the frame), and per frame "allocs_per_frame", "hashes_per_frame"
//   (names hashed at run time: goal 0), "gl_calls_per_frame",
//   "draw_calls_per_frame" and "primitives_per_frame" (the triangles of those
//   draws: 0 would mean the frame drew nothing);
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

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 DefaultLevelSizes[] = {1500, 3000, 6000};
constexpr u32 MaxLevelActors = 100000;
constexpr u32 SceneActors = 300;
constexpr const char* SceneMap = "world/bench/scene300.isc";

// The level sizes measured (--level_actors).
std::vector<u32>& levelSizes()
{
    static std::vector<u32> sizes(std::begin(DefaultLevelSizes), std::end(DefaultLevelSizes));
    return sizes;
}

std::string levelMap(u32 actors)
{
    return "world/bench/level" + std::to_string(actors) + ".isc";
}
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

// The default level's description (data/default_level/level.json) as the
// cooking tool reads it; its textures and templates are taken as they are,
// its scene replaced by the benchmark's two.
#ifndef ZOR_DEFAULT_LEVEL_DESCRIPTION
#error "ZOR_DEFAULT_LEVEL_DESCRIPTION names the default level's description"
#endif
// The packed shader groups (<group>.fxb), laid next to the cooked level where
// the host lays them, so that the GL adapter draws.
#ifndef ZOR_TEST_SHADER_FOLDER
#error "ZOR_TEST_SHADER_FOLDER names the folder of the packed shader groups"
#endif
constexpr const char* ShaderSubfolder = "enginedata/shaders_dev/compiled/ios";

using JsonPtr = std::unique_ptr<cJSON, void (*)(cJSON*)>;

JsonPtr parseJsonFile(const char* path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
    {
        error = std::string("cannot open ") + path;
        return JsonPtr(nullptr, &cJSON_Delete);
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JsonPtr root(cJSON_ParseWithLength(text.c_str(), text.size()), &cJSON_Delete);
    if (!cJSON_IsObject(root.get()))
    {
        error = std::string(path) + " holds no JSON object";
        root.reset();
    }
    return root;
}

// The roles of the default level's templates in the benchmark's scenes,
// found by their file names: the drawing ones (a graphic component each)
// and the others (a dummy component, always active, another update layer).
constexpr const char* DrawingTemplates[] = {"picture", "flipbook", "scenery"};
constexpr const char* MarkerTemplate = "marker";
constexpr const char* BeaconTemplate = "beacon";
constexpr const char* OverlayTemplate = "overlay";

// One template of the default level and the actor that stands for its
// instances: the first of the default scene's actors made from it (its
// per-instance data, say a mesh, comes along), or a bare actor.
struct Prototype
{
    std::string name;
    JsonPtr actor{nullptr, &cJSON_Delete};
};

// The template's file name without folder and extension.
std::string templateName(const char* path)
{
    std::string name(path);
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool collectPrototypes(const cJSON* level, std::vector<Prototype>& prototypes, std::string& error)
{
    const cJSON* templates = cJSON_GetObjectItemCaseSensitive(level, "templates");
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, templates)
    {
        const char* path = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(entry, "path"));
        if (path == nullptr)
        {
            error = "a template of the default level has no path";
            return false;
        }
        Prototype prototype{templateName(path)};
        const cJSON* scene = nullptr;
        cJSON_ArrayForEach(scene, cJSON_GetObjectItemCaseSensitive(level, "scenes"))
        {
            const cJSON* actor = nullptr;
            cJSON_ArrayForEach(actor, cJSON_GetObjectItemCaseSensitive(scene, "actors"))
            {
                const char* lua = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(actor, "LUA"));
                if (prototype.actor == nullptr && lua != nullptr && std::strcmp(lua, path) == 0)
                    prototype.actor.reset(cJSON_Duplicate(actor, 1));
            }
        }
        if (prototype.actor == nullptr)
        {
            prototype.actor.reset(cJSON_CreateObject());
            cJSON_AddStringToObject(prototype.actor.get(), "class", "Actor");
            cJSON_AddStringToObject(prototype.actor.get(), "LUA", path);
        }
        prototypes.push_back(std::move(prototype));
    }
    return true;
}

const cJSON* prototypeActor(const std::vector<Prototype>& prototypes, const char* name, std::string& error)
{
    for (const Prototype& prototype : prototypes)
    {
        if (prototype.name == name)
            return prototype.actor.get();
    }
    if (error.empty())
        error = std::string("the default level has no template \"") + name + "\"";
    return nullptr;
}

void setField(cJSON* object, const char* name, cJSON* value)
{
    if (cJSON_HasObjectItem(object, name))
        cJSON_ReplaceItemInObjectCaseSensitive(object, name, value);
    else
        cJSON_AddItemToObject(object, name, value);
}

// A scene of `count` actors of the default level's templates: one in three
// draws (pictures, flipbooks and scenery in turn), the others mostly markers,
// with beacons (always active) and overlays (another update layer) among
// them. They stand on a grid of 240 x 160 units around the origin, a little
// wider than the view (about 220 x 124 units at depth 0), with a place for
// each (finer for more actors), and one in seven is moved far out of every
// range.
cJSON* sceneJson(const std::vector<Prototype>& prototypes, const char* path, u32 count, std::string& error)
{
    cJSON* scene = cJSON_CreateObject();
    cJSON_AddStringToObject(scene, "path", path);
    cJSON* actors = cJSON_AddArrayToObject(scene, "actors");
    const u32 columns = std::max(1u, static_cast<u32>(std::ceil(std::sqrt(1.5 * static_cast<f64>(count)))));
    const u32 rows = std::max(1u, (count + columns - 1) / columns);
    for (u32 i = 0; i < count; ++i)
    {
        const char* name = (i % 3 == 0)    ? DrawingTemplates[(i / 3) % std::size(DrawingTemplates)]
                           : (i % 50 == 1) ? BeaconTemplate
                           : (i % 10 == 2) ? OverlayTemplate
                                           : MarkerTemplate;
        const cJSON* prototype = prototypeActor(prototypes, name, error);
        if (prototype == nullptr)
            break;
        cJSON* actor = cJSON_Duplicate(prototype, 1);
        f64 x = -120.0 + 240.0 * static_cast<f64>(i % columns) / static_cast<f64>(columns);
        const f64 y = -80.0 + 160.0 * static_cast<f64>(i / columns) / static_cast<f64>(rows);
        if (i % 7 == 5)
            x += 5000.0 + 10.0 * static_cast<f64>(i);
        const std::string userFriendly = "actor_" + std::to_string(i);
        const f64 position[2] = {x, y};
        setField(actor, "USERFRIENDLY", cJSON_CreateString(userFriendly.c_str()));
        setField(actor, "POS2D", cJSON_CreateDoubleArray(position, 2));
        setField(actor, "instanceNumber", cJSON_CreateNumber(static_cast<f64>(i)));
        cJSON_AddItemToArray(actors, actor);
    }
    return scene;
}

// The level the benchmark cooks: the default level's description with the
// benchmark's map and scenes.
bool levelDescription(std::string& text, std::string& error)
{
    JsonPtr level = parseJsonFile(ZOR_DEFAULT_LEVEL_DESCRIPTION, error);
    if (level == nullptr)
        return false;
    std::vector<Prototype> prototypes;
    if (!collectPrototypes(level.get(), prototypes, error))
        return false;
    cJSON* scenes = cJSON_CreateArray();
    for (const u32 size : levelSizes())
        cJSON_AddItemToArray(scenes, sceneJson(prototypes, levelMap(size).c_str(), size, error));
    cJSON_AddItemToArray(scenes, sceneJson(prototypes, SceneMap, SceneActors, error));
    setField(level.get(), "scenes", scenes);
    setField(level.get(), "map", cJSON_CreateString(levelMap(levelSizes().front()).c_str()));
    if (!error.empty())
        return false;
    std::unique_ptr<char, void (*)(void*)> printed(cJSON_PrintUnformatted(level.get()), &cJSON_free);
    if (printed == nullptr)
    {
        error = "the level description could not be written";
        return false;
    }
    text = printed.get();
    return true;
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
        std::string text;
        std::string error;
        if (!levelDescription(text, error))
        {
            std::fprintf(stderr, "bench_level: the level could not be described: %s\n", error.c_str());
            return false;
        }
        {
            std::ofstream out(description, std::ios::binary);
            out << text;
        }
        std::vector<std::string> written;
        if (!Cook::cookLevel(description, folder, written, error))
        {
            std::fprintf(stderr, "bench_level: the level did not cook: %s\n", error.c_str());
            return false;
        }
        return copyShaders();
    }
    bool copyShaders() const
    {
        namespace fs = std::filesystem;
        const fs::path target = fs::path(folder) / ShaderSubfolder;
        std::error_code failed;
        fs::create_directories(target, failed);
        u32 copied = 0;
        for (fs::directory_iterator it(ZOR_TEST_SHADER_FOLDER, failed), end; !failed && it != end; it.increment(failed))
        {
            if (it->path().extension() != ".fxb")
                continue;
            fs::copy_file(it->path(), target / it->path().filename(), fs::copy_options::overwrite_existing, failed);
            copied += !failed;
        }
        if (failed || copied == 0)
        {
            std::fprintf(stderr, "bench_level: no shader group copied from %s: %s\n", ZOR_TEST_SHADER_FOLDER,
                         failed ? failed.message().c_str() : "no .fxb file");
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
std::vector<Pickable*> levelUpdatedActors(const World& world)
{
    std::vector<Pickable*> updated;
    for (u32 s = 0; s < world.getSceneCount(); ++s)
    {
        const Scene* scene = world.getSceneAt(s);
        for (u32 p = 0; scene != nullptr && p < scene->getPickableCount(); ++p)
        {
            Pickable* pickable = scene->getPickableAt(p);
            const WorldUpdateElement* element = pickable->getWorldUpdateElement();
            if (element != nullptr && element->getRangeState() == RangeState_Update)
                updated.push_back(pickable);
        }
    }
    return updated;
}

// The baseline: the same actors' update calls in a flat loop.
double levelFlatUpdate(const std::vector<Pickable*>& actors)
{
    const double start = Bench::threadCpuSeconds();
    for (Pickable* actor : actors)
        actor->update(1.0f / 60.0f);
    return Bench::threadCpuSeconds() - start;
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
    World* world = Bench::loadWorldByFrames(levelMap(static_cast<u32>(state.range(0))).c_str(), MaxLoadFrames);
    if (world == nullptr)
    {
        state.SkipWithError("the level did not load");
        return;
    }
    // Warm-up: actors activate and every list reaches its size.
    for (u32 i = 0; i < 30; ++i)
        Bench::engineFrame();
    const std::vector<Pickable*> updated = levelUpdatedActors(*world);
    std::vector<double> frames;
    std::vector<double> updates;
    std::vector<double> flat;
    bool frameFirst = true;
    u64 allocations = 0;
    u64 hashes = 0;
    u64 glCalls = 0;
    u64 drawCalls = 0;
    u64 primitives = 0;
    Bench::HashCounter::names.clear();
    for (auto _ : state)
    {
        if (!frameFirst)
            flat.push_back(levelFlatUpdate(updated));
        WorldUpdateTimer::seconds = 0;
        const Bench::FrameCost cost = Bench::engineFrame();
        if (frameFirst)
            flat.push_back(levelFlatUpdate(updated));
        frameFirst = !frameFirst;
        frames.push_back(cost.seconds);
        updates.push_back(WorldUpdateTimer::seconds);
        glCalls += cost.glCalls;
        drawCalls += cost.drawCalls;
        primitives += cost.primitives;
        allocations += cost.allocations;
        hashes += cost.hashes;
    }
    if (drawCalls == 0)
        std::fprintf(stderr, "level frame: no draw was submitted (did the level's textures or shaders load?)\n");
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
    const double frameMedian = percentile(frames, 0.5);
    const double flatMedian = percentile(flat, 0.5);
    state.counters["frame_median_us"] = 1e6 * frameMedian;
    state.counters["frame_p99_us"] = 1e6 * percentile(frames, 0.99);
    state.counters["frame_ns_per_actor"] =
        updated.empty() ? 0 : 1e9 * frameMedian / static_cast<double>(updated.size());
    state.counters["flat_median_us"] = 1e6 * flatMedian;
    state.counters["world_update_median_us"] = 1e6 * percentile(updates, 0.5);
    state.counters["ratio"] = flatMedian > 0 ? frameMedian / flatMedian : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["hashes_per_frame"] = static_cast<double>(hashes) / count;
    state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls) / count;
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / count;
    state.counters["primitives_per_frame"] = static_cast<double>(primitives) / count;
    state.counters["actors"] = actorCount(*world);
    state.counters["updated_actors"] = static_cast<double>(levelUpdatedActors(*world).size());
    Bench::deleteWorldByFrames(world, MaxLoadFrames);
}

// One level frame benchmark per size, before the command line is read.
void registerLevelFrames()
{
    for (const u32 size : levelSizes())
        Bench::withIterations(benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame), 300)
            ->ArgName("actors")
            ->Arg(size)
            ->Unit(benchmark::kMicrosecond);
}

// Takes --level_actors=N[,N...] out of the arguments; false, after a
// message, on a size that is not a number from 1 to MaxLevelActors.
bool readLevelSizes(int& argc, char** argv)
{
    constexpr const char* Flag = "--level_actors=";
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], Flag, std::strlen(Flag)) != 0)
        {
            argv[kept++] = argv[i];
            continue;
        }
        std::vector<u32> sizes;
        const char* text = argv[i] + std::strlen(Flag);
        while (true)
        {
            char* end = nullptr;
            const unsigned long size = std::strtoul(text, &end, 10);
            if (end == text || size == 0 || size > MaxLevelActors || (*end != ',' && *end != '\0'))
            {
                std::fprintf(stderr, "bench_level: %s: sizes are numbers of actors from 1 to %u, comma separated\n",
                             argv[i], MaxLevelActors);
                return false;
            }
            if (std::find(sizes.begin(), sizes.end(), static_cast<u32>(size)) == sizes.end())
                sizes.push_back(static_cast<u32>(size));
            if (*end == '\0')
                break;
            text = end + 1;
        }
        levelSizes() = sizes;
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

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

ZOR_BENCH_MAIN_FUNCTION(int argc, char** argv)
{
    if (!readLevelSizes(argc, argv))
        return 1;
    registerLevelFrames();
    CookedLevel level;
    if (!level.cook())
        return 1;
    gameplay::setGameInterfaceCreator(&createTimingInterface);
    return Bench::runShellMain(argc, argv, {.repetitions = 3, .aggregatesOnly = true}, level.folder.c_str());
}
