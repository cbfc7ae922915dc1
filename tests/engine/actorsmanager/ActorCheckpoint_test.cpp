#include "EngineObjects.h"
#include "LogLineCapture.h"
#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorHotReload.h"
#include "engine/actors/ActorsManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// A component with one runtime/checkpoint field and one persistent field.
class StateComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(StateComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event*) override {}
    void onCheckpointLoaded() override { ++m_checkpointLoaded; }
    void SerializePersistent(CSerializerObject* serializer, u32) override { serializer->Serialize("saved", m_saved); }

    u32 m_value = 0;
    u32 m_saved = 0;
    u32 m_checkpointLoaded = 0;
};

void StateComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data | ESerializeGroup_Checkpoint))
        serializer->Serialize("value", m_value);
}

class ReloadActor : public Actor
{
public:
    void finalizeReload(bool running, HotReloadType kind) override
    {
        ++m_finalized;
        m_finalizedRunning = running;
        m_finalizedKind = kind;
    }
    u32 m_finalized = 0;
    bool m_finalizedRunning = false;
    HotReloadType m_finalizedKind = HotReloadType_None;
};

StateComponent* addState(Actor& actor)
{
    StateComponent* component = new (MemoryId::mId_Component) StateComponent();
    component->setActor(&actor);
    actor.addComponent(component);
    return component;
}
} // namespace

class ActorCheckpointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<EngineObjects>(false);
        m_errorLog.emplace(m_errors);
    }
    void TearDown() override
    {
        m_errorLog.reset();
        m_engine.reset();
    }

    std::unique_ptr<EngineObjects> m_engine;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
};

TEST_F(ActorCheckpointTest, SaveTwiceReusesTheArchiveAndRestoresTheSecondState)
{
    Actor actor;
    StateComponent* state = addState(actor);
    m_engine->actors->registerSerializeDataActor(&actor);
    ArchiveMemory* archive = m_engine->actors->getSerializeDataActor(&actor)->m_checkpointData;
    ASSERT_NE(archive, nullptr);

    state->m_value = 5;
    actor.saveCheckpointData();
    const i32 firstLength = archive->getLength();
    EXPECT_GT(firstLength, 0);

    state->m_value = 7;
    actor.setIsRunning(false);
    actor.saveCheckpointData();
    EXPECT_EQ(m_engine->actors->getSerializeDataActor(&actor)->m_checkpointData, archive);
    EXPECT_EQ(archive->getLength(), firstLength);

    state->m_value = 9;
    actor.setIsRunning(true);
    actor.postLoadCheckpointData();
    EXPECT_EQ(state->m_value, 7u);
    EXPECT_FALSE(actor.isRunning());
    EXPECT_EQ(state->m_checkpointLoaded, 1u);
    ASSERT_EQ(actor.getComponents().size(), 1u);
    EXPECT_EQ(actor.getComponents()[0], state);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ActorCheckpointTest, WithoutStateOnlyTheComponentsAreTold)
{
    // No record at all (a spawned actor), then a record whose checkpoint
    // archive is still empty (registered after the last save).
    Actor spawned;
    spawned.setStatusBits(Pickable::Status_LevelData, false);
    StateComponent* spawnedState = addState(spawned);
    spawnedState->m_value = 3;
    spawned.saveCheckpointData();
    spawnedState->m_value = 4;
    spawned.postLoadCheckpointData();
    EXPECT_EQ(spawnedState->m_value, 4u);
    EXPECT_EQ(spawnedState->m_checkpointLoaded, 1u);

    Actor late;
    StateComponent* lateState = addState(late);
    m_engine->actors->registerSerializeDataActor(&late);
    lateState->m_value = 6;
    late.postLoadCheckpointData();
    EXPECT_EQ(lateState->m_value, 6u);
    EXPECT_EQ(lateState->m_checkpointLoaded, 1u);
}

TEST_F(ActorCheckpointTest, DamagedCheckpointIsLoggedAndNeverOverrun)
{
    Actor actor;
    StateComponent* state = addState(actor);
    m_engine->actors->registerSerializeDataActor(&actor);
    state->m_value = 5;
    actor.saveCheckpointData();
    ArchiveMemory* archive = m_engine->actors->getSerializeDataActor(&actor)->m_checkpointData;
    // Keep only the first bytes: the component's value is missing.
    ArchiveMemory truncated(archive->getData(), archive->getLength() - 2);
    *archive = truncated;
    actor.postLoadCheckpointData();
    EXPECT_FALSE(m_errors.empty());
    EXPECT_EQ(state->m_checkpointLoaded, 1u);
}

TEST_F(ActorCheckpointTest, HotReloadRestoresTheRegisteredState)
{
    struct Case
    {
        bool finalizeLater;
        bool running;
        u32 expectedFinalized;
    };
    const Case cases[] = {{false, true, 1}, {false, false, 1}, {true, true, 0}};
    for (const Case& c : cases)
    {
        ReloadActor actor;
        StateComponent* state = addState(actor);
        state->m_value = 3;
        m_engine->actors->registerSerializeDataActor(&actor);
        state->m_value = 8;
        actor.setIsRunning(c.running);

        ActorHotReload reload;
        reload.flags = 0xF8; // bits 3 to 7 are the caller's
        actor.fillHotReloadData(reload, c.finalizeLater, true);
        EXPECT_EQ(reload.actor, &actor);
        EXPECT_EQ(reload.flags, u8(0xF8 | (c.running ? 1 : 0) | 2 | (c.finalizeLater ? 4 : 0)));

        actor.hotReload(reload, Pickable::HotReloadType_World);
        ASSERT_EQ(actor.getComponents().size(), 1u);
        EXPECT_EQ(static_cast<StateComponent*>(actor.getComponents()[0])->m_value, 3u);
        EXPECT_EQ(actor.m_finalized, c.expectedFinalized);
        if (c.expectedFinalized != 0)
        {
            EXPECT_EQ(actor.m_finalizedRunning, c.running);
            EXPECT_EQ(actor.m_finalizedKind, Pickable::HotReloadType_World);
        }
        m_engine->actors->unregisterSerializeDataActor(&actor);
    }
}

TEST_F(ActorCheckpointTest, ReplaceReinitDataRecordsTheCurrentState)
{
    Actor actor;
    StateComponent* state = addState(actor);
    state->m_value = 1;
    m_engine->actors->registerSerializeDataActor(&actor);
    state->m_value = 2;
    actor.replaceReinitDataByCurrent();
    ASSERT_TRUE(m_engine->actors->isActorRegistered(&actor));

    Actor reader;
    StateComponent* read = addState(reader);
    ArchiveMemory* reinit = m_engine->actors->getSerializeDataActor(&actor)->m_reinitData;
    reinit->rewindForReading();
    CSerializerObjectBinary serializer(reinit, false);
    reader.Serialize(&serializer, ESerialize_Data_Load);
    EXPECT_FALSE(serializer.hasFailed());
    EXPECT_EQ(read->m_value, 2u);

    // Actors outside the level data are left alone.
    Actor spawned;
    spawned.setStatusBits(Pickable::Status_LevelData, false);
    spawned.replaceReinitDataByCurrent();
    EXPECT_FALSE(m_engine->actors->isActorRegistered(&spawned));
}

TEST_F(ActorCheckpointTest, PersistentDataOfActorAndComponents)
{
    Actor actor;
    StateComponent* state = addState(actor);
    state->m_saved = 42;
    actor.setIsRunning(false);
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        actor.SerializePersistent(&writer, ESerialize_Data_Save | ESerialize_Persistent);
    }
    state->m_saved = 0;
    actor.setIsRunning(true);
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    actor.SerializePersistent(&reader, ESerialize_Data_Load | ESerialize_Persistent);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(state->m_saved, 42u);
    EXPECT_FALSE(actor.isRunning());
    actor.onLoadedPersistentData();
    EXPECT_EQ(state->m_checkpointLoaded, 1u); // persistent-loaded defaults to checkpoint-loaded
}

class PersistentRefTest : public ActorCheckpointTest
{
protected:
    void SetUp() override
    {
        ActorCheckpointTest::SetUp();
        m_worlds = std::make_unique<WorldManager>();
        m_scene.setPath(Path("world/level_a.isc"));
        m_world.addScene(&m_scene);
        m_worlds->addWorld(&m_world);
    }
    void TearDown() override
    {
        m_worlds.reset();
        ActorCheckpointTest::TearDown();
    }

    u32 write(ActorRef ref)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary writer(&archive, false);
        ActorComponent::SerializePersistentActorRef(&writer, ESerialize_Data_Save | ESerialize_Persistent, "ref", ref,
                                                    nullptr);
        archive.rewindForReading();
        u32 version = 0;
        u32 id = 0;
        archive.serialize(version);
        archive.serialize(id);
        EXPECT_EQ(archive.getBytesLeft(), 0);
        return id;
    }
    void read(u32 id, ActorRef& ref)
    {
        ArchiveMemory archive;
        u32 version = 1;
        archive.serialize(version);
        archive.serialize(id);
        archive.rewindForReading();
        CSerializerObjectBinary reader(&archive, false);
        ActorComponent::SerializePersistentActorRef(&reader, ESerialize_Data_Load | ESerialize_Persistent, "ref", ref,
                                                    nullptr);
    }

    std::unique_ptr<WorldManager> m_worlds;
    World m_world;
    Scene m_scene;
};

TEST_F(PersistentRefTest, ReferencesGoThroughPersistentIds)
{
    Actor target;
    target.setUserFriendly("door");
    target.setTemplatePath(Path("actors/door.act"));
    target.setInstanceNumber(3);
    target.setScene(&m_scene);
    m_scene.registerPickable(&target);

    char text[Pickable::PersistentStrSize];
    target.computePersistentStr(text);
    // "%s[%s](%s)%u": absolute object path, template and scene file names
    // without extension, instance number.
    EXPECT_STREQ(text, "world/level_a.isc|door[door](level_a)3");

    const u32 id = write(ActorRef(target.getRef()));
    EXPECT_EQ(id, target.computePersistentID());
    EXPECT_NE(id, 0u);

    ActorRef resolved;
    read(id, resolved);
    EXPECT_EQ(resolved, ActorRef(target.getRef()));

    // Not loaded: written as 0, read back as invalid.
    ActorRef gone;
    {
        Actor temporary;
        gone = ActorRef(temporary.getRef());
    }
    EXPECT_EQ(write(gone), 0u);
    ActorRef cleared = resolved;
    read(0, cleared);
    EXPECT_FALSE(cleared.isValid());

    // An id no loaded actor has keeps the previous value.
    ActorRef kept = resolved;
    read(id + 1, kept);
    EXPECT_EQ(kept, resolved);

    m_scene.unregisterPickable(&target, false);
    m_scene.processUnregisterPending(false);
}

TEST_F(PersistentRefTest, TruncatedReferenceKeepsThePreviousValue)
{
    Actor target;
    ActorRef ref(target.getRef());
    ArchiveMemory archive;
    u32 version = 1;
    archive.serialize(version);
    u16 half = 7;
    archive.serialize(half);
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    ActorComponent::SerializePersistentActorRef(&reader, ESerialize_Data_Load, "ref", ref, nullptr);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(ref, ActorRef(target.getRef()));
    EXPECT_FALSE(m_errors.empty());
}
