#include "ComponentTestSupport.h"

#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/PersistentDataComponent.h"
#include "engine/actors/components/SaveActorStateComponent.h"

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
const StringID KeyA(1u);
const StringID KeyB(2u);
} // namespace

class PersistentDataTest : public ComponentWorld
{
protected:
    PersistentDataTest()
    {
        m_previousManager = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = &m_manager;
    }
    ~PersistentDataTest() override { Singletons::get().m_actorsManager = m_previousManager; }

    ActorsManager m_manager;
    ActorsManager* m_previousManager = nullptr;
};

TEST_F(PersistentDataTest, CookedLayoutIsThreeMapsInKeyOrder)
{
    PersistentDataComponent source;
    source.m_intValues[KeyB] = -1;
    source.m_intValues[KeyA] = 3;
    source.m_stringValues[KeyA] = String8("hi");
    const std::string bytes = writeFields(source, ESerialize_Data_Load);
    const std::string expected("\0\0\0\1"                    // version
                               "\0\0\0\2"                    // ints
                               "\0\0\0\1\0\0\0\3"            // key 1 -> 3
                               "\0\0\0\2\xFF\xFF\xFF\xFF"    // key 2 -> -1
                               "\0\0\0\0"                    // floats
                               "\0\0\0\1\0\0\0\1\0\0\0\2hi", // strings: key 1 -> "hi"
                               42);
    EXPECT_EQ(bytes, expected);

    // Reading replaces whole maps; a repeated key keeps the later value.
    PersistentDataComponent read;
    read.m_floatValues[KeyB] = 9.0f;
    std::string repeated = expected;
    repeated.replace(16, 4, std::string("\0\0\0\1", 4)); // second key becomes 1 too
    ASSERT_TRUE(readFields(read, repeated, ESerialize_Data_Load));
    ASSERT_EQ(read.m_intValues.size(), 1u);
    EXPECT_EQ(*read.m_intValues.getValue(KeyA), -1);
    EXPECT_EQ(read.m_floatValues.size(), 0u);
    EXPECT_EQ(*read.m_stringValues.getValue(KeyA), String8("hi"));

    // A count the data cannot hold fails the read.
    std::string damaged = expected;
    damaged[4] = '\x7F';
    PersistentDataComponent bad;
    EXPECT_FALSE(readFields(bad, damaged, ESerialize_Data_Load));
    EXPECT_FALSE(readFields(bad, expected.substr(0, 30), ESerialize_Data_Load));
}

TEST_F(PersistentDataTest, PersistentDataAndCheckpointsReplaceEachMapWhole)
{
    PersistentDataComponent* cooked = new PersistentDataComponent();
    cooked->m_intValues[KeyA] = 3;
    cooked->m_intValues[KeyB] = 4;
    cookTemplate("world/chest.tpl", {new PersistentDataComponent_Template()});
    TestActor* actor = loadActor("world/chest.tpl", {cooked});
    PersistentDataComponent* data = actor->GetComponent<PersistentDataComponent>();
    ASSERT_EQ(data, cooked);

    // Persistent pass (the save side 0x20080, read back with 0x20040).
    data->m_intValues.clear();
    data->m_intValues[KeyA] = 5;
    data->m_floatValues[KeyB] = 1.5f;
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        actor->SerializePersistent(&writer, ESerialize_Persistent | ESerialize_Data_Save);
    }
    data->m_intValues.clear();
    data->m_intValues[KeyA] = 3;
    data->m_intValues[KeyB] = 4;
    data->m_floatValues.clear();
    archive.rewindForReading();
    {
        CSerializerObjectBinary reader(&archive, false);
        actor->SerializePersistent(&reader, ESerialize_Persistent | ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
    }
    EXPECT_EQ(*data->m_intValues.getValue(KeyA), 5);
    EXPECT_EQ(data->m_intValues.getValue(KeyB), nullptr);
    EXPECT_EQ(*data->m_floatValues.getValue(KeyB), 1.5f);

    // Checkpoint save and load.
    m_manager.registerSerializeDataActor(actor);
    actor->saveCheckpointData();
    data->m_intValues[KeyB] = 8;
    data->m_stringValues[KeyA] = String8("late");
    actor->postLoadCheckpointData();
    EXPECT_EQ(data->m_intValues.size(), 1u);
    EXPECT_EQ(*data->m_intValues.getValue(KeyA), 5);
    EXPECT_EQ(data->m_stringValues.size(), 0u);
    m_manager.unregisterSerializeDataActor(actor);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(PersistentDataTest, SavedBoxFollowsTheActorOnlyWhileItUpdates)
{
    cookTemplate("world/bubble.tpl", {new SaveActorStateComponent_Template()});
    TestActor* actor = loadActor("world/bubble.tpl");
    SaveActorStateComponent* state = actor->GetComponent<SaveActorStateComponent>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_savedAABB.getMin(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(state->m_savedAABB.getMax(), Vec2d(0.0f, 0.0f));
    // Written with the super-group only.
    EXPECT_EQ(writeFields(*state, ESerialize_Data_Load), std::string("\0\0\0\1", 4));

    actor->setAABB(AABB(Vec2d(1.0f, 2.0f), Vec2d(3.0f, 4.0f)));
    state->Update(0.1f);
    EXPECT_EQ(state->m_savedAABB.getMin(), Vec2d(1.0f, 2.0f));
    EXPECT_EQ(state->m_savedAABB.getMax(), Vec2d(3.0f, 4.0f));
    // Not updated (a paused actor): the box of the last update stays.
    actor->setAABB(AABB(Vec2d(7.0f, 7.0f), Vec2d(9.0f, 9.0f)));
    EXPECT_EQ(state->m_savedAABB.getMax(), Vec2d(3.0f, 4.0f));
}
