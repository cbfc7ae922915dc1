#include "BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/PersistentGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZOR;

namespace
{
// A game's universe: it makes level records.
class GameUniverse : public PersistentGameData_Universe
{
public:
    PersistentGameData_Level* createNewLevel() override
    {
        ++m_made;
        return new PersistentGameData_Level();
    }
    u32 m_made = 0;
};

class GameDataManagerWithUniverse : public GameDataManager
{
public:
    void allocGameData() override { m_universe = new GameUniverse(); }
};

ArchiveMemory archiveOf(const std::string& bytes)
{
    return ArchiveMemory(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
}

template <typename T>
std::string write(T& object, u32 flags)
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        object.Serialize(&writer, flags);
    }
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

template <typename T>
bool read(T& object, const std::string& bytes, u32 flags)
{
    ArchiveMemory archive = archiveOf(bytes);
    CSerializerObjectBinary reader(&archive, false);
    object.Serialize(&reader, flags);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

ArchiveMemory archiveHolding(u32 word)
{
    ArchiveMemory archive;
    archive.serialize(word);
    return archive;
}
} // namespace

class PersistentGameDataTest : public ::testing::Test
{
protected:
    PersistentGameDataTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
    }
    ~PersistentGameDataTest() override
    {
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    std::unique_ptr<IdServer> m_idServer;
};

TEST_F(PersistentGameDataTest, GetLevelInsertsOnlyRecordsTheUniverseMakes)
{
    // The base universe makes no records: nothing is stored for the id.
    PersistentGameData_Universe base;
    EXPECT_EQ(base.getLevel(StringID(7u)), nullptr);
    EXPECT_EQ(base.getLevel(StringID(7u)), nullptr);
    EXPECT_EQ(base.getLevels().size(), 0u);
    EXPECT_EQ(write(base, ESerialize_Data_Save),
              write(*std::make_unique<PersistentGameData_Universe>(), ESerialize_Data_Save));

    GameUniverse game;
    PersistentGameData_Level* level = game.getLevel(StringID(7u));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_levelId, StringID(7u));
    EXPECT_EQ(game.getLevel(StringID(7u)), level);
    EXPECT_EQ(game.getLevels().size(), 1u);
    EXPECT_EQ(game.m_made, 1u);
}

TEST_F(PersistentGameDataTest, LevelCarriesCheckpointDataOnlyOnBinaryDataPasses)
{
    PersistentGameData_Level level;
    level.m_levelId = StringID(0x11223344u);
    level.m_lastCheckpointText = "cp2";
    level.m_checkpointActorData.Reference(StringID(5u)) = archiveHolding(0xCAFEF00Du);

    BigEndianBytes withData;
    withData.u32be(1).u32be(0x11223344u).u32be(3);
    withData.data += "cp2";
    const std::string idAndText = withData.data;
    withData.u32be(1).u32be(5).u32be(4).u32be(0xCAFEF00Du);
    EXPECT_EQ(write(level, ESerialize_Data_Save), withData.data);
    // A checkpoint pass meets no 0x400 condition: only the id and the text.
    EXPECT_EQ(write(level, ESerialize_Checkpoint_Save), idAndText);

    PersistentGameData_Level copy;
    ASSERT_TRUE(read(copy, withData.data, ESerialize_Data_Load));
    EXPECT_EQ(copy.m_levelId, level.m_levelId);
    EXPECT_STREQ(copy.m_lastCheckpointText.cStr(), "cp2");
    ASSERT_NE(copy.m_checkpointActorData.getValue(StringID(5u)), nullptr);
    EXPECT_EQ(copy.m_checkpointActorData.getValue(StringID(5u))->getLength(), 4);

    // Read without the condition, the actor data is left as it was.
    PersistentGameData_Level other;
    other.m_checkpointActorData.Reference(StringID(9u)) = archiveHolding(1);
    BigEndianBytes bare;
    bare.u32be(1).u32be(3).u32be(0);
    ASSERT_TRUE(read(other, bare.data, ESerialize_Checkpoint_Load));
    EXPECT_EQ(other.m_levelId, StringID(3u));
    EXPECT_EQ(other.m_checkpointActorData.size(), 1u);
}

TEST_F(PersistentGameDataTest, CopyIsDeepAndClearingDropsTheCheckpoint)
{
    PersistentGameData_Level source;
    source.m_levelId = StringID(4u);
    source.m_lastCheckpointText = "gate";
    source.m_checkpointActorData.Reference(StringID(1u)) = archiveHolding(10);
    PersistentGameData_Level copy;
    copy.copyFrom_Base(&source);
    copy.copyFrom_Base(&copy);
    // Changing the source's archive leaves the copy's bytes.
    source.m_checkpointActorData.Reference(StringID(1u)).getData()[3] = 99;
    ASSERT_NE(copy.m_checkpointActorData.getValue(StringID(1u)), nullptr);
    EXPECT_EQ(copy.m_checkpointActorData.getValue(StringID(1u))->getData()[3], 10);
    EXPECT_EQ(copy.m_levelId, StringID(4u));
    EXPECT_STREQ(copy.m_lastCheckpointText.cStr(), "gate");

    copy.clearLastCheckPointData();
    EXPECT_EQ(copy.m_lastCheckpointText.getLen(), 0u);
    EXPECT_EQ(copy.m_checkpointActorData.size(), 0u);
    EXPECT_EQ(copy.m_levelId, StringID(4u));
}

TEST_F(PersistentGameDataTest, SequencesSeenAreListedOnceInOrder)
{
    Scene scene;
    scene.setPath(Path("world/intro.isc"));
    Actor first, second, third;
    first.setUserFriendly("seqA");
    second.setUserFriendly("seqB");
    third.setUserFriendly("seqC");
    for (Actor* actor : {&first, &second, &third})
        scene.registerPickable(actor);

    GameUniverse universe;
    universe.setSequenceAlreadySeen(nullptr, true);
    universe.setSequenceAlreadySeen(&first, true);
    universe.setSequenceAlreadySeen(&second, true);
    universe.setSequenceAlreadySeen(&first, true);
    universe.setSequenceAlreadySeen(&third, true);
    universe.setSequenceAlreadySeen(&third, false);
    universe.setSequenceAlreadySeen(&third, false); // not listed: nothing
    universe.setSequenceAlreadySeen(&first, false);
    universe.setSequenceAlreadySeen(&third, true);

    const auto& seen = universe.getSequencesAlreadySeen();
    ASSERT_EQ(seen.size(), 2u);
    std::string text;
    seen[0].toString(text);
    EXPECT_EQ(text, "world/intro.isc|seqB");
    text.clear();
    seen[1].toString(text);
    EXPECT_EQ(text, "world/intro.isc|seqC");
    // The actors live on the stack: out of the scene before it goes.
    for (Actor* actor : {&first, &second, &third})
        scene.unregisterPickable(actor, false);
    scene.processUnregisterPending(false);
}

TEST_F(PersistentGameDataTest, UniverseRoundTripsItsLevelsThroughTheFactory)
{
    GameUniverse universe;
    universe.getLevel(StringID(2u))->m_lastCheckpointText = "two";
    PersistentGameData_Level* first = universe.getLevel(StringID(1u));
    first->m_checkpointActorData.Reference(StringID(8u)) = archiveHolding(3);
    universe.getSaveSession().m_rewardActionState.Reference(StringID(6u)) = 4;

    const std::string bytes = write(universe, ESerialize_Data_Save);
    // The levels come first: their count, then per level (ascending ids)
    // its class id, the key and its fields.
    BigEndianBytes head;
    head.u32be(1).u32be(2).u32be(PersistentGameData_Level::GetClassCRCStatic()).u32be(1).u32be(1);
    EXPECT_EQ(bytes.substr(0, head.data.size()), head.data);

    PersistentGameData_Universe copy;
    ASSERT_TRUE(read(copy, bytes, ESerialize_Data_Load));
    ASSERT_EQ(copy.getLevels().size(), 2u);
    const PersistentGameData_Level* const* two = copy.getLevels().getValue(StringID(2u));
    ASSERT_TRUE(two != nullptr && *two != nullptr);
    EXPECT_STREQ((*two)->m_lastCheckpointText.cStr(), "two");
    EXPECT_EQ((*two)->m_levelId, StringID(2u));
    EXPECT_EQ(copy.getSaveSession().m_rewardActionState.size(), 1u);
    EXPECT_EQ(write(copy, ESerialize_Data_Save), bytes);
    // The factory holds the two base classes, universe first.
    ASSERT_EQ(getPersistentGameDataFactory()->getClassCount(), 2u);
    EXPECT_EQ(getPersistentGameDataFactory()->getClassList()[0].m_classCRC,
              PersistentGameData_Universe::GetClassCRCStatic());
}

TEST_F(PersistentGameDataTest, DataManagerOwnsWhatItsGameAllocates)
{
    GameDataManager base;
    base.init();
    EXPECT_EQ(base.getUniverse(), nullptr);
    base.clearUniverse();
    base.destroyInternal();
    ArchiveMemory archive = archiveHolding(1);
    EXPECT_FALSE(base.loadUniverseFromArchive(&archive));
    EXPECT_FALSE(base.saveUniverseFromArchive(&archive));
    EXPECT_EQ(archive.getLength(), 4);

    GameDataManagerWithUniverse game;
    GameDataManager::s_instance = &game;
    game.init();
    ASSERT_NE(game.getUniverse(), nullptr);
    game.getUniverse()->getLevel(StringID(1u));
    game.clearUniverse();
    ASSERT_NE(game.getUniverse(), nullptr);
    EXPECT_EQ(game.getUniverse()->getLevels().size(), 0u);
    game.destroyInternal();
    EXPECT_EQ(game.getUniverse(), nullptr);
    game.init();
    {
        GameDataManagerWithUniverse other; // not the instance
    }
    EXPECT_EQ(GameDataManager::s_instance, &game);
}
