#include "LogLineCapture.h"

#include "EngineObjects.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/file/FileManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLogicLoader.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

std::string text(const Path& path)
{
    String8 out;
    path.toString8(out);
    return out.cStr();
}

// A file read from memory.
class MemoryFile : public File
{
public:
    explicit MemoryFile(const Bytes& bytes) : m_bytes(bytes) {}
    bool read(void* dst, u32 n, u32* got) override
    {
        const u32 left = static_cast<u32>(m_bytes.size()) - m_position;
        const u32 count = n < left ? n : left;
        std::memcpy(dst, m_bytes.data() + m_position, count);
        m_position += count;
        if (got != nullptr)
            *got = count;
        return true;
    }
    bool read(void* dst, u32 n) override
    {
        u32 got = 0;
        return read(dst, n, &got) && got == n;
    }
    bool close() override { return true; }
    u64 getLength() override { return m_bytes.size(); }
    u64 seek(i64 offset, u16) override
    {
        m_position = static_cast<u32>(offset);
        return m_position;
    }

private:
    Bytes m_bytes;
    u32 m_position = 0;
};

// Serves files from memory and counts how often each one is opened.
class MemoryFileManager : public FileManager
{
public:
    File* openFile(const Path& path, u32) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_opens[text(path)];
        auto it = m_files.find(text(path));
        return it == m_files.end() ? nullptr : new MemoryFile(it->second);
    }
    void takeExclusiveAccess() override { ++m_exclusive; }
    void releaseExclusiveAccess() override { --m_exclusive; }
    // Map bundles: every registration and unregistration is recorded; a
    // registration succeeds when m_acceptBundles is set.
    Path getMapBundle(const Path& mapPath) override
    {
        return Path(("bundles/" + std::string(mapPath.getBasenameWithoutExtension().cStr()) + "_map").c_str());
    }
    bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                        HddCachingPriority caching) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bundleCalls.push_back("register " + text(name) + " type " + std::to_string(type) + " priority " +
                                std::to_string(priority) + (tag == nullptr ? " no tag" : " tag") + " caching " +
                                std::to_string(caching));
        return m_acceptBundles;
    }
    bool unregisterBundle(const Path& name) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bundleCalls.push_back("unregister " + text(name));
        return true;
    }

    int opens(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_opens[path];
    }

    std::map<std::string, Bytes> m_files;
    std::map<std::string, int> m_opens;
    std::vector<std::string> m_bundleCalls;
    bool m_acceptBundles = true;
    std::mutex m_lock;
    std::atomic<int> m_exclusive{0};
};

Bytes bytesOf(const ArchiveMemory& archive)
{
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

// A scene file with one actor per name; a name ending in ".isc" makes a
// sub-scene actor holding that file.
Bytes sceneFile(const std::vector<std::string>& names)
{
    Scene scene;
    for (const std::string& name : names)
    {
        Actor* actor = nullptr;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".isc") == 0)
        {
            SubSceneActor* holder = new SubSceneActor();
            holder->setSubScenePath(Path(name.c_str()));
            actor = holder;
        }
        else
        {
            actor = new Actor();
        }
        actor->setTemplatePath(Path("actors/plain.tpl"));
        actor->setUserFriendly(name.c_str());
        scene.addActor(actor);
    }
    ArchiveMemory archive;
    EXPECT_TRUE(scene.writeSceneFile(archive));
    return bytesOf(archive);
}

// A template request whose load can be held until the test lets it go.
class HeldRequest : public TemplateLoadRequestBase
{
public:
    explicit HeldRequest(bool hold) : m_hold(hold) {}
    void load() override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_started = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_hold; });
        ++m_loads;
    }
    void waitStarted()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_started; });
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hold = false;
        m_changed.notify_all();
    }
    int loads()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_loads;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_started = false;
    int m_loads = 0;
};
} // namespace

class SceneLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<EngineObjects>(false);
        m_files = std::make_unique<MemoryFileManager>();
        m_log.emplace();
    }
    void TearDown() override
    {
        WorldLogicLoaderInterface::clearLoadingHistory();
        // A loading thread left to finish on its own may still log: once the
        // capture is gone its lines go to the default sink.
        m_log.reset();
        m_files.reset();
        m_engine.reset();
    }

    // A new world whose scene file is read here as the loading thread reads
    // it, with World::onLoaded run.
    static World* loadWorldHere(const char* path)
    {
        World* world = new World();
        LoadWorldInfo info;
        info.path = Path(path);
        info.world = world;
        info.flags = LoadWorldInfo::Flag_LoadOnThread;
        WorldLogicLoaderInterface::loadWorld(info);
        return world;
    }

    // Whether an error line held the text (loading threads log too: the
    // capture's member functions take its lock).
    bool logged(const char* part) const { return m_log->contains(part, LogLevel::Error); }

    std::unique_ptr<EngineObjects> m_engine;
    std::unique_ptr<MemoryFileManager> m_files;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(SceneLoaderTest, RequestBatchesAppendMergeAndClear)
{
    World world;
    Pickable pickable;
    WorldLogicLoaderRequests batch;
    EXPECT_FALSE(batch.hasRequests());

    // Deletions are recorded once; a repeated one asks for nothing.
    batch.addWorldToDelete(&world);
    batch.addWorldToDelete(&world);
    batch.addPickableToDelete(&pickable);
    batch.addPickableToDelete(&pickable);
    EXPECT_EQ(batch.m_worldsToDelete.size(), 1u);
    EXPECT_EQ(batch.m_pickablesToDelete.size(), 1u);
    EXPECT_TRUE(batch.hasRequests());

    WorldLogicLoaderRequests other;
    LoadWorldInfo load;
    load.path = Path("maps/a.isc");
    other.addWorldToLoad(load);
    SpawnActorInfo spawn;
    spawn.path = Path("actors/a.tpl");
    other.addActorToLoad(spawn);
    batch += other;
    EXPECT_EQ(batch.m_worldsToLoad.size(), 1u);
    EXPECT_EQ(batch.m_actorsToLoad.size(), 1u);
    EXPECT_EQ(text(batch.m_worldsToLoad[0].path), "maps/a.isc");

    // A clean request alone is a request.
    WorldLogicLoaderRequests clean;
    clean.setCleanTemplateDatabase();
    WorldLogicLoaderRequests empty;
    empty += clean;
    EXPECT_TRUE(empty.hasRequests());
    EXPECT_TRUE(empty.getCleanTemplateDatabase());
    WorldLogicLoaderRequests none;
    empty.clear();
    empty += none;
    EXPECT_FALSE(empty.hasRequests());
    EXPECT_FALSE(empty.getCleanTemplateDatabase());

    // Taking hands the records over and empties the source, into an empty
    // batch or onto what a batch already holds.
    WorldLogicLoaderRequests taken;
    taken.takeFrom(batch);
    EXPECT_FALSE(batch.hasRequests());
    EXPECT_EQ(batch.m_worldsToLoad.size(), 0u);
    EXPECT_TRUE(taken.hasRequests());
    EXPECT_EQ(text(taken.m_worldsToLoad[0].path), "maps/a.isc");
    WorldLogicLoaderRequests more;
    more.addActorToLoad(spawn);
    taken.takeFrom(more);
    EXPECT_EQ(taken.m_actorsToLoad.size(), 2u);
    EXPECT_EQ(taken.m_worldsToDelete.size(), 1u);
    EXPECT_FALSE(more.hasRequests());
    batch.takeFrom(taken);

    batch.clear();
    EXPECT_FALSE(batch.hasRequests());
    EXPECT_EQ(batch.m_worldsToDelete.size() + batch.m_actorsToLoad.size() + batch.m_worldsToLoad.size(), 0u);
}

TEST_F(SceneLoaderTest, EveryCreatedSceneGetsAUniqueLowerCaseName)
{
    World world;
    const u32 first = WorldLogicLoaderInterface::getUniqueCount();
    Scene* a = WorldLogicLoaderInterface::createScene(Path("Maps/Level_A.isc"), &world);
    Scene* b = WorldLogicLoaderInterface::createScene(Path("Maps/Level_A.isc"), nullptr);
    EXPECT_STREQ(a->getName().cStr(), ("level_a_" + std::to_string(first)).c_str());
    EXPECT_STREQ(b->getName().cStr(), ("level_a_" + std::to_string(first + 1)).c_str());
    EXPECT_EQ(a->getWorld(), &world);
    EXPECT_EQ(world.getSceneCount(), 0u); // not added to the world
    EXPECT_EQ(text(a->getPath()), "maps/level_a.isc");
    a->setWorld(nullptr);
    delete a;
    delete b;
}

TEST_F(SceneLoaderTest, ASubSceneFileUsedThreeTimesIsReadOnce)
{
    m_files->m_files["maps/top.isc"] = sceneFile({"first", "maps/sub.isc", "maps/sub.isc", "maps/sub.isc"});
    m_files->m_files["maps/sub.isc"] = sceneFile({"inner"});

    World* world = loadWorldHere("maps/top.isc");
    EXPECT_TRUE(world->isLoaded());

    EXPECT_EQ(m_files->opens("maps/top.isc"), 1);
    EXPECT_EQ(m_files->opens("maps/sub.isc"), 1);
    EXPECT_EQ(WorldLogicLoaderInterface::getHistorySize(), 0u); // emptied after the load
    EXPECT_TRUE(WorldLogicLoaderInterface::getCurrentLoadPath().isEmpty());

    Scene* root = world->getRootScene();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getActors().size(), 4u);
    std::vector<std::string> subNames;
    for (u32 i = 1; i < 4; ++i)
    {
        const SubSceneActor* holder =
            IRTTIObject::SafeDynamicCast<SubSceneActor>(root->getActors()[i], SubSceneActor::s_classCRC);
        ASSERT_NE(holder, nullptr);
        const Scene* sub = holder->getSubScene();
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->getActors().size(), 1u);
        EXPECT_STREQ(sub->getActors()[0]->getUserFriendly().cStr(), "inner");
        EXPECT_EQ(sub->getSubSceneActorHolder(), holder);
        subNames.push_back(sub->getName().cStr());
    }
    // Every scene of the load has its own name.
    EXPECT_NE(subNames[0], subNames[1]);
    EXPECT_NE(subNames[1], subNames[2]);
    // Once loaded, the root scene and the three sub scenes are in the world,
    // root first.
    EXPECT_EQ(world->getSceneCount(), 4u);
    EXPECT_EQ(world->getSceneAt(0), root);
    EXPECT_EQ(world->getName(), root->getName());
    WorldLogicLoaderInterface::deleteWorld(world);
}

// A sub-scene actor whose file cannot be read keeps the empty scene made for
// it (linked, so it goes with its actor) and the load reports the failure.
TEST_F(SceneLoaderTest, ASubSceneThatCannotBeReadStaysLinkedAndEmpty)
{
    m_files->m_files["maps/top.isc"] = sceneFile({"first", "maps/missing.isc"});
    World* world = new World();
    Scene* root = WorldLogicLoaderInterface::createScene(Path("maps/top.isc"), world);
    world->addScene(root);
    EXPECT_FALSE(WorldLogicLoaderInterface::serializeSceneRecursive(Path("maps/top.isc"), root, nullptr));
    ASSERT_EQ(root->getActors().size(), 2u);
    const SubSceneActor* holder =
        IRTTIObject::SafeDynamicCast<SubSceneActor>(root->getActors()[1], SubSceneActor::s_classCRC);
    ASSERT_NE(holder, nullptr);
    const Scene* sub = holder->getSubScene();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getActors().size(), 0u);
    EXPECT_EQ(sub->getSubSceneActorHolder(), holder);
    WorldLogicLoaderInterface::clearLoadingHistory();
    WorldLogicLoaderInterface::deleteWorld(world);
}

TEST_F(SceneLoaderTest, ASceneThatEmbedsItselfStopsAtTheNestingBound)
{
    m_files->m_files["maps/loop.isc"] = sceneFile({"maps/loop.isc"});
    World* world = new World();
    Scene* scene = WorldLogicLoaderInterface::createScene(Path("maps/loop.isc"), world);
    EXPECT_FALSE(WorldLogicLoaderInterface::serializeSceneRecursive(Path("maps/loop.isc"), scene, nullptr));
    EXPECT_TRUE(logged("nest deeper"));
    // Read from disk once, then from the history.
    EXPECT_EQ(m_files->opens("maps/loop.isc"), 1);
    world->addScene(scene);
    WorldLogicLoaderInterface::clearLoadingHistory();
    delete world;
}

TEST_F(SceneLoaderTest, UnreadableOrDamagedSceneFilesLeaveAnEmptyRootScene)
{
    Bytes damaged = sceneFile({"a", "b"});
    damaged.resize(damaged.size() - 6);
    m_files->m_files["maps/damaged.isc"] = damaged;
    m_files->m_files["maps/empty.isc"] = Bytes();

    for (const char* path : {"maps/missing.isc", "maps/damaged.isc", "maps/empty.isc"})
    {
        SCOPED_TRACE(path);
        u32 size = 0;
        Scene* probe = WorldLogicLoaderInterface::createScene(Path(path), nullptr);
        EXPECT_FALSE(WorldLogicLoaderInterface::serializeScene(Path(path), probe, size));
        EXPECT_EQ(probe->getActors().size(), 0u);
        delete probe;

        World* world = loadWorldHere(path);
        ASSERT_NE(world->getRootScene(), nullptr);
        EXPECT_EQ(world->getRootScene()->getActors().size(), 0u);
        EXPECT_TRUE(world->isLoaded());
        EXPECT_EQ(WorldLogicLoaderInterface::getHistorySize(), 0u);
        WorldLogicLoaderInterface::deleteWorld(world);
    }
}

// A world load registers the bundle of its map (type 0, priority 3, no tag,
// no caching); destroying the root scene unregisters it again, but only when
// that registration took place.
TEST_F(SceneLoaderTest, AWorldLoadRegistersItsMapBundleAndItsRootSceneGivesItBack)
{
    m_files->m_files["maps/harbour.isc"] = sceneFile({"crane"});
    // As in the program, the registry's file manager is the instance.
    FileManager*& slot = Singletons::get().m_fileManager;
    FileManager* const previous = slot;
    slot = m_files.get();
    for (const bool accepted : {true, false})
    {
        SCOPED_TRACE(accepted ? "registered" : "refused");
        m_files->m_bundleCalls.clear();
        m_files->m_acceptBundles = accepted;
        World* world = loadWorldHere("maps/harbour.isc");
        ASSERT_NE(world->getRootScene(), nullptr);
        EXPECT_EQ(world->getRootScene()->ownsMapBundle(), accepted);
        ASSERT_EQ(m_files->m_bundleCalls.size(), 1u);
        EXPECT_EQ(m_files->m_bundleCalls[0], "register bundles/harbour_map type 0 priority 3 no tag caching 0");
        WorldLogicLoaderInterface::deleteWorld(world);
        const std::vector<std::string> expected =
            accepted ? std::vector<std::string>{"register bundles/harbour_map type 0 priority 3 no tag caching 0",
                                                "unregister bundles/harbour_map"}
                     : std::vector<std::string>{"register bundles/harbour_map type 0 priority 3 no tag caching 0"};
        EXPECT_EQ(m_files->m_bundleCalls, expected);
    }
    slot = previous;
}

TEST_F(SceneLoaderTest, AWorldReadFromAnArchiveReadsNoFile)
{
    m_files->m_files["maps/sub.isc"] = sceneFile({"inner"});
    const Bytes bytes = sceneFile({"maps/sub.isc", "other"});
    World* world = new World();
    LoadWorldInfo info;
    info.path = Path("maps/inline.isc");
    info.world = world;
    info.archive = ArchiveMemory(bytes.data(), static_cast<i32>(bytes.size()));
    WorldLogicLoaderInterface::loadWorld(info);
    EXPECT_EQ(m_files->opens("maps/inline.isc"), 0);
    EXPECT_EQ(m_files->opens("maps/sub.isc"), 1);
    ASSERT_NE(world->getRootScene(), nullptr);
    EXPECT_EQ(world->getRootScene()->getActors().size(), 2u);
    EXPECT_EQ(text(world->getRootScene()->getPath()), "maps/inline.isc");
    WorldLogicLoaderInterface::deleteWorld(world);
}

TEST_F(SceneLoaderTest, SpawnRequestsAreRefusedOrPlaceTheActor)
{
    // An actor file: an actor written with the scene-data flags.
    Actor written;
    written.setUserFriendly("from file");
    ArchiveMemory actorArchive;
    {
        CSerializerObjectBinary serializer(&actorArchive, false);
        written.Serialize(&serializer, ESerialize_Data_Save);
    }
    const Bytes actorBytes = bytesOf(actorArchive);
    m_files->m_files["actors/thing.act"] = actorBytes;
    Bytes cut = actorBytes;
    cut.resize(cut.size() / 2);
    m_files->m_files["actors/cut.act"] = cut;

    struct Case
    {
        const char* path;
        int archive; // 0 none, 1 whole actor, 2 damaged
        bool gone;
        bool accepted;
    };
    const Case cases[] = {
        {"actors/thing.tpl", 0, false, true},
        {"actors/thing.act", 0, false, true},
        {"", 1, false, true},
        {"actors/thing.xyz", 0, false, false},
        {"", 0, false, false},
        {"actors/thing.tpl", 0, true, false},
        {"actors/none.act", 0, false, false},
        {"actors/cut.act", 0, false, false},
        {"", 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " archive " + std::to_string(c.archive));
        Actor* actor = new Actor();
        SpawnActorInfo info;
        info.path = Path(c.path);
        info.position = Vec3d(3.0f, 4.0f, 5.0f);
        info.angle = 0.5f;
        info.flip = true;
        info.flags = SpawnActorInfo::Flag_SceneContent;
        info.setFriendlyName("spawned");
        if (c.archive != 0)
        {
            Bytes bytes = actorBytes;
            if (c.archive == 2)
                bytes.resize(bytes.size() / 2);
            info.archive = ArchiveMemory(bytes.data(), static_cast<i32>(bytes.size()));
        }
        info.setActor(actor);
        if (c.gone)
        {
            delete actor;
            actor = nullptr;
        }
        EXPECT_EQ(WorldLogicLoaderInterface::spawnActor(info), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(actor->getLocalInitialPos(), Vec2d(3.0f, 4.0f));
            EXPECT_FLOAT_EQ(actor->getLocalInitialRot(), 0.5f);
            EXPECT_TRUE(actor->getLocalInitialFlip());
            EXPECT_TRUE(actor->hasStatus(Pickable::Status_LevelData));
            EXPECT_STREQ(actor->getUserFriendly().cStr(), "spawned");
            EXPECT_EQ(actor->getAABB().getMin(), Vec2d(3.0f, 4.0f));
        }
        if (std::strcmp(c.path, "actors/thing.tpl") == 0 && c.accepted)
        {
            EXPECT_EQ(text(actor->getTemplatePath()), "actors/thing.tpl");
        }
        if (std::strcmp(c.path, "actors/thing.act") == 0)
        {
            EXPECT_EQ(text(actor->getInstanceDataFile()), "actors/thing.act");
        }
        if (actor != nullptr)
            WorldLogicLoaderInterface::deletePickable(actor);
    }
    EXPECT_TRUE(logged("neither a template nor an actor file"));
    EXPECT_TRUE(logged("damaged"));
}

TEST_F(SceneLoaderTest, StopRunsEverythingHandedOverAndAnEmptyBatchWakesNothing)
{
    WorldLogicLoaderThread* loader = new WorldLogicLoaderThread(nullptr);
    ASSERT_TRUE(loader->start());
    EXPECT_TRUE(loader->isRunning());

    WorldLogicLoaderRequests empty;
    loader->syncRequests(empty);
    EXPECT_FALSE(loader->isLoading());

    std::vector<std::unique_ptr<HeldRequest>> requests;
    WorldLogicLoaderRequests batch;
    for (int i = 0; i < 5; ++i)
    {
        requests.push_back(std::make_unique<HeldRequest>(false));
        batch.addTemplateToLoad(requests.back().get());
    }
    Pickable* doomed = new Pickable();
    batch.addPickableToDelete(doomed);
    loader->syncRequests(batch);
    EXPECT_FALSE(batch.hasRequests()); // handed over and cleared

    EXPECT_TRUE(loader->stop(false));
    EXPECT_FALSE(loader->isRunning());
    EXPECT_TRUE(loader->hasLeft());
    for (const auto& request : requests)
        EXPECT_EQ(request->loads(), 1);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(m_files->m_exclusive.load(), 0); // the file access was given back
    WorldLogicLoaderThread::destroy(loader);
}

TEST_F(SceneLoaderTest, FastStopOfABusyThreadReturnsAndDropsTheRest)
{
    WorldLogicLoaderThread* loader = new WorldLogicLoaderThread(nullptr);
    ASSERT_TRUE(loader->start());

    HeldRequest held(true);
    HeldRequest afterInBatch(false);
    HeldRequest nextBatch(false);
    WorldLogicLoaderRequests first;
    first.addTemplateToLoad(&held);
    first.addTemplateToLoad(&afterInBatch);
    loader->syncRequests(first);
    held.waitStarted();
    WorldLogicLoaderRequests second;
    second.addTemplateToLoad(&nextBatch);
    loader->syncRequests(second);
    EXPECT_TRUE(loader->isLoading());

    // The thread is busy: the bounded wait runs out and the object is left
    // to the thread, which frees it when it ends.
    EXPECT_FALSE(loader->stop(true));
    EXPECT_FALSE(loader->isRunning());
    WorldLogicLoaderThread::destroy(loader);
    const u32 before = WorldLogicLoaderThread::getLiveCount();
    EXPECT_GE(before, 1u);

    held.letGo();
    while (WorldLogicLoaderThread::getLiveCount() >= before)
        std::this_thread::yield();
    EXPECT_EQ(held.loads(), 1);
    EXPECT_EQ(afterInBatch.loads(), 0);
    EXPECT_EQ(nextBatch.loads(), 0);
}

TEST_F(SceneLoaderTest, ARefusedSpawnComesBackFailedAndASynchronousSpawnGetsNull)
{
    auto manager = std::make_unique<WorldManager>();
    manager->init();
    ASSERT_NE(manager->getLoaderThread(), nullptr);
    ASSERT_TRUE(manager->getLoaderThread()->isRunning());

    SpawnActorInfo info;
    info.path = Path("actors/thing.xyz");
    info.flags = 0; // synchronous
    EXPECT_EQ(manager->spawnActor(info), nullptr);
    EXPECT_EQ(manager->getPendingSpawnCount(), 0u);
    EXPECT_TRUE(logged("neither a template nor an actor file"));
    manager->destroy();
    manager.reset();
}
