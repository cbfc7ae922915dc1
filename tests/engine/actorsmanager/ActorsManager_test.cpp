#include "LogLineCapture.h"
#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/GhostManager.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Reads an actor back from an archive written with 0x80 (as hot reload does).
void readInto(Actor& actor, ArchiveMemory& archive)
{
    archive.rewindForReading();
    CSerializerObjectBinary serializer(&archive, false);
    actor.Serialize(&serializer, ESerialize_Data_Load);
    ASSERT_FALSE(serializer.hasFailed());
}
} // namespace

class ActorsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_manager = std::make_unique<ActorsManager>();
        m_errorLog.emplace(m_errors);
    }
    void TearDown() override
    {
        m_errorLog.reset();
        m_manager.reset();
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<ActorsManager> m_manager;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
};

TEST_F(ActorsManagerTest, OnlyLevelDataActorsAreRegisteredAndEachOnce)
{
    Actor spawned;
    spawned.setStatusBits(Pickable::Status_LevelData, false);
    m_manager->registerSerializeDataActor(&spawned);
    EXPECT_FALSE(m_manager->isActorRegistered(&spawned));
    EXPECT_EQ(m_manager->getSerializeDataActor(&spawned), nullptr);

    Actor level;
    ASSERT_TRUE(level.hasStatus(Pickable::Status_LevelData));
    level.setUserFriendly("first");
    m_manager->registerSerializeDataActor(&level);
    ActorsManager::ActorDataContainer* record = m_manager->getSerializeDataActor(&level);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(m_manager->isActorRegistered(&level));
    ASSERT_NE(record->m_reinitData, nullptr);
    EXPECT_EQ(record->m_spareData, nullptr);
    ASSERT_NE(record->m_checkpointData, nullptr);
    EXPECT_EQ(record->m_checkpointData->getLength(), 0);
    EXPECT_EQ(record->m_checkpointData->getCapacity(), ActorsManager::ActorCheckpointReserve);

    // A second registration keeps the first record and its reinit data.
    level.setUserFriendly("second");
    m_manager->registerSerializeDataActor(&level);
    EXPECT_EQ(m_manager->getSerializeDataActor(&level), record);
    EXPECT_EQ(m_manager->getActorRecordCount(), 1u);
    Actor reader;
    readInto(reader, *record->m_reinitData);
    EXPECT_STREQ(reader.getUserFriendly().cStr(), "first");
}

TEST_F(ActorsManagerTest, UnregisteringTouchesOnlyLevelDataRecords)
{
    Actor actor;
    m_manager->registerSerializeDataActor(&actor);
    ASSERT_TRUE(m_manager->isActorRegistered(&actor));

    // An actor no longer marked as level data is not unregistered.
    actor.setStatusBits(Pickable::Status_LevelData, false);
    m_manager->unregisterSerializeDataActor(&actor);
    EXPECT_TRUE(m_manager->isActorRegistered(&actor));

    actor.setStatusBits(Pickable::Status_LevelData, true);
    m_manager->unregisterSerializeDataActor(&actor);
    EXPECT_FALSE(m_manager->isActorRegistered(&actor));
    EXPECT_EQ(m_manager->getSerializeDataActor(&actor), nullptr);
    // Again, and with null: nothing.
    m_manager->unregisterSerializeDataActor(&actor);
    m_manager->unregisterSerializeDataActor(nullptr);
    EXPECT_EQ(m_manager->getActorRecordCount(), 0u);
}

TEST_F(ActorsManagerTest, RecordsAreKeyedPerObject)
{
    Actor a;
    Actor b;
    a.setUserFriendly("a");
    b.setUserFriendly("b");
    m_manager->registerSerializeDataActor(&a);
    m_manager->registerSerializeDataActor(&b);
    ASSERT_EQ(m_manager->getActorRecordCount(), 2u);
    ActorsManager::ActorDataContainer* recordA = m_manager->getSerializeDataActor(&a);
    ActorsManager::ActorDataContainer* recordB = m_manager->getSerializeDataActor(&b);
    ASSERT_NE(recordA, nullptr);
    ASSERT_NE(recordB, nullptr);
    EXPECT_NE(recordA, recordB);
    Actor reader;
    readInto(reader, *recordB->m_reinitData);
    EXPECT_STREQ(reader.getUserFriendly().cStr(), "b");
    // Records of the other actor survive an unregistration.
    m_manager->unregisterSerializeDataActor(&a);
    EXPECT_EQ(m_manager->getSerializeDataActor(&b), recordB);
}

TEST_F(ActorsManagerTest, FriezeRecords)
{
    Frise frise;
    Frise never;
    m_manager->unregisterSerializeDataFrise(&never);
    EXPECT_FALSE(m_manager->isFriseRegistered(&never));
    EXPECT_EQ(m_manager->getFriseRecordCount(), 0u);

    // Friezes need no level-data bit.
    frise.setStatusBits(Pickable::Status_LevelData, false);
    m_manager->registerSerializeDataFrise(&frise);
    ActorsManager::FriseDataContainer* record = m_manager->getSerializeDataFrise(&frise);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->m_checkpointData, nullptr);
    EXPECT_EQ(record->m_checkpointData->getCapacity(), ActorsManager::FriseCheckpointReserve);
    m_manager->registerSerializeDataFrise(&frise);
    EXPECT_EQ(m_manager->getSerializeDataFrise(&frise), record);
    EXPECT_EQ(m_manager->getFriseRecordCount(), 1u);

    m_manager->unregisterSerializeDataFrise(&frise);
    EXPECT_FALSE(m_manager->isFriseRegistered(&frise));
    EXPECT_EQ(m_manager->getSerializeDataFrise(&frise), nullptr);
}

TEST_F(ActorsManagerTest, FriezeCheckpointRoundTripsThroughItsRecord)
{
    Singletons& registry = Singletons::get();
    ActorsManager* previous = registry.m_actorsManager;
    registry.m_actorsManager = m_manager.get();

    Frise frise;
    frise.saveCheckpointData(); // no record: nothing
    m_manager->registerSerializeDataFrise(&frise);
    frise.setIsRunning(false);
    frise.saveCheckpointData();
    EXPECT_GT(m_manager->getSerializeDataFrise(&frise)->m_checkpointData->getLength(), 0);
    frise.setIsRunning(true);
    frise.postLoadCheckpointData();
    EXPECT_FALSE(frise.isRunning());

    registry.m_actorsManager = previous;
}

TEST_F(ActorsManagerTest, ObjectsWithoutReferenceAreRefusedWithALogLine)
{
    // Objects made while no id server exists carry handle 0: one record
    // would stand for all of them.
    std::unique_ptr<IdServer> server = std::move(m_idServer);
    server.reset();
    Actor actor;
    Frise frise;
    ASSERT_FALSE(actor.getRef().isValid());
    m_manager->registerSerializeDataActor(&actor);
    m_manager->registerSerializeDataFrise(&frise);
    EXPECT_EQ(m_manager->getActorRecordCount(), 0u);
    EXPECT_EQ(m_manager->getFriseRecordCount(), 0u);
    EXPECT_EQ(m_errors.size(), 2u);
}

namespace
{
// While installed, keeps the blocks that are live in the categories of the
// records' archives: the archive objects and their buffers.
class LiveArchiveBlocks
{
public:
    LiveArchiveBlocks()
        : m_previousMalloc(Memory::m_mallocCategoryFunction), m_previousRealloc(Memory::m_reallocFunction),
          m_previousFree(Memory::m_freeFunction)
    {
        s_this = this;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_reallocFunction = &reallocate;
        Memory::m_freeFunction = &release;
    }
    ~LiveArchiveBlocks()
    {
        Memory::m_mallocCategoryFunction = m_previousMalloc;
        Memory::m_reallocFunction = m_previousRealloc;
        Memory::m_freeFunction = m_previousFree;
        s_this = nullptr;
    }
    LiveArchiveBlocks(const LiveArchiveBlocks&) = delete;
    LiveArchiveBlocks& operator=(const LiveArchiveBlocks&) = delete;

    u32 count() const
    {
        u32 live = 0;
        for (const void* block : m_blocks)
            live += block != nullptr ? 1u : 0u;
        return live;
    }
    bool overflowed() const { return m_overflow; }

private:
    static bool tracked(MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        return category == MemoryId::mId_Checkpoint || category == MemoryId::mId_ActorSerializeData ||
               category == MemoryId::mId_Archive;
    }
    // Fixed slots: the hooks must not allocate.
    void add(void* block)
    {
        for (void*& slot : m_blocks)
            if (slot == nullptr)
            {
                slot = block;
                return;
            }
        m_overflow = true;
    }
    bool remove(void* block)
    {
        for (void*& slot : m_blocks)
            if (slot == block)
            {
                slot = nullptr;
                return true;
            }
        return false;
    }
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        void* block = s_this->m_previousMalloc(size, category);
        if (block != nullptr && tracked(category))
            s_this->add(block);
        return block;
    }
    static void* reallocate(void* block, u64 size)
    {
        const bool wasTracked = block != nullptr && s_this->remove(block);
        void* moved = s_this->m_previousRealloc(block, size);
        if (wasTracked)
            s_this->add(moved != nullptr ? moved : block);
        return moved;
    }
    static void release(void* block)
    {
        s_this->remove(block);
        s_this->m_previousFree(block);
    }

    static inline LiveArchiveBlocks* s_this = nullptr;
    Memory::MallocCategoryFunction m_previousMalloc;
    Memory::ReallocFunction m_previousRealloc;
    Memory::FreeFunction m_previousFree;
    void* m_blocks[64] = {};
    bool m_overflow = false;
};
} // namespace

TEST_F(ActorsManagerTest, DestructionReleasesEveryRecord)
{
    Actor actor;
    Frise frise;
    LiveArchiveBlocks blocks;
    m_manager->registerSerializeDataActor(&actor);
    m_manager->registerSerializeDataFrise(&frise);
    ASSERT_EQ(m_manager->getActorRecordCount(), 1u);
    ASSERT_EQ(m_manager->getFriseRecordCount(), 1u);
    // At least the actor's reinit and checkpoint archives and the frieze's
    // checkpoint archive.
    EXPECT_GE(blocks.count(), 3u);
    m_manager.reset();
    EXPECT_EQ(blocks.count(), 0u);
    EXPECT_FALSE(blocks.overflowed());
}

// Spawn pools that note when they were made and what the manager still held
// when they went.
struct NotingSpawnPools : ActorSpawnPoolsBase
{
    static inline int s_made = 0;
    static inline ActorsManager* s_owner = nullptr;
    static inline u32 s_recordsLeftAtDeletion = 0xFFFFFFFFu;
    ~NotingSpawnPools() override { s_recordsLeftAtDeletion = s_owner->getActorRecordCount(); }
    static ActorSpawnPoolsBase* make()
    {
        ++s_made;
        return new NotingSpawnPools();
    }
};

TEST_F(ActorsManagerTest, SpawnPoolsComeWithTheManagerAndGoAfterItsRecords)
{
    const WorldGameplayHooks previous = worldGameplayHooks();
    WorldGameplayHooks hooks = previous;
    hooks.makeSpawnPools = &NotingSpawnPools::make;
    setWorldGameplayHooks(hooks);
    NotingSpawnPools::s_made = 0;

    auto manager = std::make_unique<ActorsManager>();
    EXPECT_EQ(NotingSpawnPools::s_made, 1);
    Actor actor;
    manager->registerSerializeDataActor(&actor);
    ASSERT_EQ(manager->getActorRecordCount(), 1u);
    EXPECT_NE(manager->getSpawnPools(), nullptr);
    EXPECT_EQ(NotingSpawnPools::s_made, 1);

    NotingSpawnPools::s_owner = manager.get();
    manager.reset();
    EXPECT_EQ(NotingSpawnPools::s_recordsLeftAtDeletion, 0u);
    setWorldGameplayHooks(previous);
}

TEST(GhostManagerTest, PauseWithoutAnInstanceChangesNothing)
{
    ASSERT_EQ(GhostManager::m_instance, nullptr);
    GhostManager::enterPause();
    GhostManager::leavePause();
    EXPECT_EQ(GhostManager::m_instance, nullptr);

    GhostManager ghosts;
    GhostManager::m_instance = &ghosts;
    GhostManager::enterPause();
    EXPECT_TRUE(ghosts.isRecordPaused());
    EXPECT_TRUE(ghosts.isPlayPaused());
    GhostManager::leavePause();
    EXPECT_FALSE(ghosts.isRecordPaused());
    EXPECT_FALSE(ghosts.isPlayPaused());
    GhostManager::m_instance = nullptr;
}
