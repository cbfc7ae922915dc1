#include "../resources/ResourceTestSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/dependencies/MetaPreres.h"
#include "engine/resources/PreloadManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "LogLineCapture.h"
#include "engine/hooks/GameMaterialHooks.h"
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
// Bytes of the map-dependency form, built by hand so that a mistake shared by
// the table's writer and reader shows.
struct DependencyBytes
{
    std::vector<u8> data;
    DependencyBytes& u32be(u32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            data.push_back(static_cast<u8>(v >> s));
        return *this;
    }
    DependencyBytes& u64be(u64 v)
    {
        u32be(static_cast<u32>(v >> 32));
        return u32be(static_cast<u32>(v));
    }
    DependencyBytes& text(const char* s)
    {
        u32be(static_cast<u32>(std::strlen(s)));
        data.insert(data.end(), s, s + std::strlen(s));
        return *this;
    }
    // Path form: directory, name, id, flags.
    DependencyBytes& path(const char* dir, const char* name)
    {
        text(dir);
        text(name);
        String8 full(dir);
        full += name;
        return u32be(StringID(full).getId()).u32be(0);
    }
    DependencyBytes& file(const char* dir, const char* name, u32 type, u64 size, u64 position)
    {
        return path(dir, name).u32be(type).u64be(size).u64be(position);
    }
    ArchiveMemory archive() const { return ArchiveMemory(data.data(), static_cast<i32>(data.size())); }
};

// Two maps ("level1" twice: the first wins) and two files.
DependencyBytes sampleTable()
{
    DependencyBytes b;
    b.u32be(3);
    b.text("world/level1.isc").u32be(StringID("level1").getId()).u32be(2).u32be(1).u32be(0);
    b.text("other").u32be(StringID("level1").getId()).u32be(0);
    b.text("empty").u32be(StringID("empty").getId()).u32be(0);
    b.u32be(2);
    b.file("actors/", "hero.tpl", 7, 1234, 0x100000000ull);
    b.file("actors/", "hero.act", 0, 56, 78);
    return b;
}
} // namespace

TEST(MetaPreresTest, ReadsHandBuiltTableAndFindsMaps)
{
    MetaPreres table;
    ArchiveMemory archive = sampleTable().archive();
    ASSERT_TRUE(table.loadFromArchive(archive));
    ASSERT_EQ(3u, table.getMapCount());
    ASSERT_EQ(2u, table.getDependencyCount());
    EXPECT_STREQ("world/level1.isc", table.getMaps()[0].mapName.cStr());
    ASSERT_EQ(2u, table.getMaps()[0].fileIndices.size());
    EXPECT_EQ(1u, table.getMaps()[0].fileIndices[0]);
    EXPECT_EQ(0u, table.getMaps()[0].fileIndices[1]);
    EXPECT_TRUE(table.getFiles()[0].filePath == Path("actors/hero.tpl"));
    EXPECT_EQ(7u, table.getFiles()[0].fileType);
    EXPECT_EQ(1234u, table.getFiles()[0].fileSize);
    EXPECT_EQ(0x100000000ull, table.getFiles()[0].filePosition);

    EXPECT_EQ(0u, table.findMap(StringID("LEVEL1"))); // ids ignore case; the first record wins
    EXPECT_EQ(2u, table.findMap(StringID("empty")));
    EXPECT_TRUE(table.getMaps()[2].fileIndices.empty());
    EXPECT_EQ(MetaPreres::InvalidMap, table.findMap(StringID("absent")));

    // Written back by the table's own writer, the same bytes come out.
    ArchiveMemory written;
    ASSERT_TRUE(table.saveToArchive(written));
    const DependencyBytes expected = sampleTable();
    ASSERT_EQ(static_cast<i32>(expected.data.size()), written.getLength());
    EXPECT_EQ(0, std::memcmp(expected.data.data(), written.getData(), expected.data.size()));
}

TEST(MetaPreresTest, EmptyTableLoads)
{
    MetaPreres table;
    DependencyBytes b;
    b.u32be(0).u32be(0);
    ArchiveMemory archive = b.archive();
    EXPECT_TRUE(table.loadFromArchive(archive));
    EXPECT_EQ(0u, table.getMapCount());
    EXPECT_EQ(0u, table.getDependencyCount());
}

TEST(MetaPreresTest, DamagedDataIsRejectedAndTableKept)
{
    struct Case
    {
        const char* what;
        DependencyBytes bytes;
    };
    std::vector<Case> cases;
    {
        DependencyBytes full = sampleTable();
        DependencyBytes cut;
        cut.data.assign(full.data.begin(), full.data.end() - 5);
        cases.push_back({"truncated file record", cut});
    }
    cases.push_back({"huge map count", DependencyBytes().u32be(0x40000000)});
    cases.push_back({"huge index count", DependencyBytes().u32be(1).text("m").u32be(1).u32be(0xFFFFFFF0)});
    cases.push_back({"huge file count", DependencyBytes().u32be(0).u32be(0x10000000)});
    cases.push_back(
        {"index past the file table",
         DependencyBytes().u32be(1).text("m").u32be(1).u32be(1).u32be(1).u32be(1).file("", "a.tpl", 0, 0, 0)});
    cases.push_back({"empty", DependencyBytes()});

    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZOR::Test::LogLineCapture log;
        MetaPreres table;
        ArchiveMemory good = sampleTable().archive();
        ASSERT_TRUE(table.loadFromArchive(good));
        ArchiveMemory bad = c.bytes.archive();
        EXPECT_FALSE(table.loadFromArchive(bad));
        EXPECT_FALSE(log.lineList().empty());
        EXPECT_EQ(3u, table.getMapCount());
        EXPECT_EQ(2u, table.getDependencyCount());
    }
}

// Each count is held against the bytes after it: one record more than they
// can hold is refused by the count, before any record is read.
TEST(MetaPreresTest, CountOnePastTheBytesLeftIsRefused)
{
    struct Case
    {
        const char* what;
        DependencyBytes bytes;
        const char* logged; // nullptr: the table loads
    };
    const Case cases[] = {
        // A map record takes 12 bytes at least, a file record 36.
        {"two maps, room for one", DependencyBytes().u32be(2).text("").u32be(0).u32be(0).u32be(0),
         "map dependencies: 2 map records do not fit in the 16 bytes left"},
        {"three indices, room for two", DependencyBytes().u32be(1).text("").u32be(0).u32be(3).u32be(0).u32be(0),
         "map dependencies: 3 file indices do not fit in the 8 bytes left"},
        {"two files, room for one", DependencyBytes().u32be(0).u32be(2).file("", "", 0, 0, 0),
         "map dependencies: 2 file records do not fit in the 36 bytes left"},
        {"one file filling the bytes left", DependencyBytes().u32be(0).u32be(1).file("", "", 0, 0, 0), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZOR::Test::LogLineCapture log;
        MetaPreres table;
        ArchiveMemory archive = c.bytes.archive();
        EXPECT_EQ(table.loadFromArchive(archive), c.logged == nullptr);
        bool logged = false;
        for (const std::string& line : log.lineList())
            logged = logged || (c.logged != nullptr && line.find(c.logged) != std::string::npos);
        EXPECT_EQ(logged, c.logged != nullptr);
    }
}

TEST(MetaPreresTest, MissingFileAnswersFalse)
{
    MetaPreres::ResourceList out;
    EXPECT_FALSE(MetaPreres::loadPreresFile(out, Path("persistentloading.preres")));
    EXPECT_TRUE(out.empty());
}

// ---------------------------------------------------------------- preload manager

namespace
{
// A game material request that blocks until the test lets it go: keeps the
// preload thread busy.
struct Gate
{
    static inline std::atomic<bool> open{false};
    static inline std::atomic<int> entered{0};
    static inline std::atomic<int> released{0};
    static const void* request(const Path&)
    {
        ++entered;
        while (!open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        static int material = 0;
        return &material;
    }
    static void release(const void*) { ++released; }
};

class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gate::open = false;
        Gate::entered = 0;
        Gate::released = 0;
        ZOR::Test::setEngineHookEntry(&GameMaterialHooks::request, &Gate::request);
        ZOR::Test::setEngineHookEntry(&GameMaterialHooks::release, &Gate::release);
        DependencyBytes b;
        b.u32be(1).text("map.isc").u32be(StringID("map").getId()).u32be(1).u32be(0);
        b.u32be(1).file("mat/", "stone.gmt", 0, 0, 0);
        ArchiveMemory archive = b.archive();
        ASSERT_TRUE(m_mapList.loadFromArchive(archive));
        m_previousMapList = Singletons::m_this->m_metaPreres;
        Singletons::m_this->m_metaPreres = &m_mapList;
        PreloadManager::create();
        ASSERT_NE(nullptr, PreloadManager::getInstance());
    }
    void TearDown() override
    {
        Gate::open = true;
        PreloadManager::destroy();
        Singletons::m_this->m_metaPreres = m_previousMapList;
    }

    ZOR::Test::EngineHooksScope m_engineHooks;
    static void waitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    MetaPreres m_mapList;
    MetaPreres* m_previousMapList = nullptr;
};
} // namespace

TEST_F(PreloadManagerTest, PreloadsMapAndReleasesIt)
{
    PreloadManager* manager = PreloadManager::getInstance();
    manager->preLoadLogicData(Path("world/map.isc"));
    waitFor([] { return Gate::entered.load() == 1; });
    EXPECT_TRUE(manager->isLoading());
    Gate::open = true;
    waitFor([manager] { return !manager->isLoading(); });
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(nullptr, manager->getActorInstanceArchive(Path("mat/stone.gmt"))); // no actor-instance bytes
    manager->unLoadLogicData(Path("world/map.isc"));
    EXPECT_EQ(1, Gate::released.load());
    EXPECT_EQ(0u, manager->getLogicDataCount());
    manager->unLoadLogicData(Path("world/map.isc")); // not held: nothing
}

TEST_F(PreloadManagerTest, UnloadWhilePreloadingIsLeftToTheThread)
{
    PreloadManager* manager = PreloadManager::getInstance();
    manager->preLoadLogicData(Path("world/map.isc"));
    waitFor([] { return Gate::entered.load() == 1; });
    manager->unLoadLogicData(Path("world/map.isc"));
    EXPECT_TRUE(manager->isLoading());
    EXPECT_EQ(1u, manager->getLogicDataCount());
    Gate::open = true;
    waitFor([manager] { return manager->getLogicDataCount() == 0; });
    EXPECT_EQ(0u, manager->getLogicDataCount());
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(1, Gate::released.load());
}

TEST_F(PreloadManagerTest, MapNotInListStillFinishes)
{
    PreloadManager* manager = PreloadManager::getInstance();
    manager->preLoadLogicData(Path("world/unknown.isc"));
    waitFor([manager] { return !manager->isLoading(); });
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(0, Gate::entered.load());
}

TEST_F(PreloadManagerTest, TimedStopReturnsWhileThreadIsBusyAndFreesNothingItUses)
{
    PreloadManager* manager = PreloadManager::getInstance();
    manager->preLoadLogicData(Path("world/map.isc"));
    waitFor([] { return Gate::entered.load() == 1; });
    ASSERT_EQ(1, Gate::entered.load());

    const auto before = std::chrono::steady_clock::now();
    PreloadManager::stopThread(true);
    const auto waited = std::chrono::steady_clock::now() - before;
    // The stop waits its second for the busy thread, then gives up on it
    // instead of staying stuck behind it.
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_FALSE(manager->getThread()->hasLeft());

    // Destroyed while the thread still works on the map: the thread frees
    // what it used once it leaves (ASan reports any use after free or leak).
    PreloadManager::destroy();
    EXPECT_EQ(nullptr, PreloadManager::getInstance());
    Gate::open = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(PreloadManagerTest, TimedStopOfIdleThreadJoinsIt)
{
    PreloadManager::stopThread(true);
    EXPECT_TRUE(PreloadManager::getInstance()->getThread()->hasLeft());
    PreloadManager::getInstance()->preLoadLogicData(Path("world/map.isc")); // no thread: nothing
    EXPECT_EQ(0u, PreloadManager::getInstance()->getLogicDataCount());
}

// ---------------------------------------------------------------- with files and resources

namespace
{
class PreloadFilesTest : public PreloadManagerTest
{
protected:
    void SetUp() override
    {
        PreloadManagerTest::SetUp();
        m_resources.setUnloadDelay(ResourceManager::StateMode_Default, 0.0f);
    }
    void TearDown() override
    {
        PreloadManagerTest::TearDown();
        for (int i = 0; i < 4; ++i)
        {
            m_resources.synchronize();
            if (m_resources.getQueuedCount() != 0)
                m_resources.processPendingLoading();
            m_resources.synchronize();
        }
        EXPECT_EQ(0u, m_resources.getPendingCount()) << "a reference was not given back";
    }

    ResourceTest::MemoryFileManager m_files;
    ResourceManager m_resources;
};
} // namespace

TEST_F(PreloadFilesTest, PersistentSetSkipsResourcesThatAlreadyExist)
{
    const u32 track = Resource::ResourceType_AnimTrack;
    DependencyBytes description;
    description.u32be(1).text("ignored").u32be(1).u32be(1).u32be(0); // map records are dropped
    description.u32be(2).file("anim/", "a.anm", track, 1, 0).file("anim/", "b.anm", track, 1, 0);
    m_files.put(Path(PreloadManager::PersistentDescriptionFile),
                std::string(description.data.begin(), description.data.end()));
    m_files.put(Path("anim/a.anm"), "a");
    m_files.put(Path("anim/b.anm"), "b");

    ResourceContainer existing;
    m_resources.registerResourceContainer(&existing, "existing");
    const ResourceID a = existing.addResourceFromFile(Resource::ResourceType_AnimTrack, Path("anim/a.anm"));

    PreloadManager* manager = PreloadManager::getInstance();
    manager->initPersistentResources();
    ASSERT_NE(nullptr, manager->getPersistentDescription());
    EXPECT_EQ(2u, manager->getPersistentDescription()->files.size());
    manager->startLoadPersistentResources();
    EXPECT_EQ(nullptr, manager->getPersistentDescription());
    ASSERT_EQ(1u, manager->getLockedSetCount());
    const ResourceContainer& set = manager->getLockedSet(0)->container;
    ASSERT_EQ(1u, set.getResourceCount());
    EXPECT_FALSE(set.getResources()[0] == a);
    EXPECT_EQ(1, set.getResources()[0].getResource()->getLoadCount());

    existing.clear();
    m_resources.unregisterResourceContainer(&existing);
}

TEST_F(PreloadFilesTest, MissingDescriptionLocksNothing)
{
    PreloadManager* manager = PreloadManager::getInstance();
    manager->initPersistentResources();
    EXPECT_EQ(nullptr, manager->getPersistentDescription());
    manager->startLoadPersistentResources();
    EXPECT_EQ(0u, manager->getLockedSetCount());
}

TEST_F(PreloadFilesTest, WorldLockUnderTheSameNameReplacesTheFirst)
{
    PreloadManager* manager = PreloadManager::getInstance();
    const vector<Pickable*, MemoryId::mId_Vector> none;
    manager->lockResources(String8("world1"), none);
    manager->lockResources(String8("world1"), none);
    manager->lockResources(String8("world2"), none);
    EXPECT_EQ(2u, manager->getLockedSetCount());
    manager->unlockResources(String8("world1"));
    ASSERT_EQ(1u, manager->getLockedSetCount());
    EXPECT_TRUE(manager->getLockedSet(0)->name == Path("world2"));
    manager->unlockResources(String8("absent"));
    EXPECT_EQ(1u, manager->getLockedSetCount());
}

TEST_F(PreloadFilesTest, ActorInstanceFileIsReadWholeOnceTheMapIsDone)
{
    DependencyBytes b;
    b.u32be(1).text("map2.isc").u32be(StringID("map2").getId()).u32be(2).u32be(0).u32be(1);
    b.u32be(2).file("actors/", "hero.act", 0, 5, 0).file("actors/", "ghost.act", 0, 5, 0);
    ArchiveMemory archive = b.archive();
    ASSERT_TRUE(m_mapList.loadFromArchive(archive));
    m_files.put(Path("actors/hero.act"), "HERO!");

    PreloadManager* manager = PreloadManager::getInstance();
    manager->preLoadLogicData(Path("world/map2.isc"));
    waitFor([manager] { return !manager->isLoading(); });
    ASSERT_FALSE(manager->isLoading());
    ArchiveMemory* hero = manager->getActorInstanceArchive(Path("actors/hero.act"));
    ASSERT_NE(nullptr, hero);
    ASSERT_EQ(5, hero->getLength());
    EXPECT_EQ(0, hero->getPosition());
    EXPECT_TRUE(hero->isReading());
    EXPECT_EQ(0, std::memcmp("HERO!", hero->getData(), 5));
    EXPECT_EQ(nullptr, manager->getActorInstanceArchive(Path("actors/ghost.act"))); // could not be opened
    manager->unLoadLogicData(Path("world/map2.isc"));
    EXPECT_EQ(nullptr, manager->getActorInstanceArchive(Path("actors/hero.act")));
}
