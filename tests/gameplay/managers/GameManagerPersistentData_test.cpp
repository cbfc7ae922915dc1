#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PersistentDataComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
const StringID Key(1u);

class CountingActor : public Actor
{
public:
    void onLoadedPersistentData() override
    {
        ++m_told;
        Actor::onLoadedPersistentData();
    }
    u32 m_told = 0;
};

// A game manager with one player's actor.
class PlayersGameManager : public GameManager
{
public:
    PlayersGameManager() { s_instance = this; }
    u32 getPlayerActorCount() const override { return m_player != nullptr ? 1u : 0u; }
    Actor* getPlayerActor(u32) const override { return m_player; }
    Actor* m_player = nullptr;
};
} // namespace

class GameManagerPersistentDataTest : public ::testing::Test
{
protected:
    GameManagerPersistentDataTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_errorLog.emplace(m_errors);
    }
    ~GameManagerPersistentDataTest() override
    {
        m_errorLog.reset();
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // An actor named 'name' with a persistent-data component holding value.
    PersistentDataComponent* addData(CountingActor& actor, const char* name, i32 value)
    {
        actor.setUserFriendly(String8(name));
        PersistentDataComponent* data = new (MemoryId::mId_Component) PersistentDataComponent();
        data->setActor(&actor);
        data->m_intValues[Key] = value;
        actor.addComponent(data);
        return data;
    }

    std::unique_ptr<IdServer> m_idServer;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
};

TEST_F(GameManagerPersistentDataTest, RecordedValuesComeBackWholeForSceneActorsAndPlayers)
{
    PlayersGameManager manager;
    CountingActor door, chest, hero, stranger;
    PersistentDataComponent* doorData = addData(door, "door", 3);
    doorData->m_floatValues[Key] = 2.0f;
    PersistentDataComponent* chestData = addData(chest, "chest", 1);
    PersistentDataComponent* heroData = addData(hero, "hero", 7);
    PersistentDataComponent* strangerData = addData(stranger, "stranger", 9);
    Frise frieze; // a placed object that is not an actor: not recorded
    frieze.setUserFriendly(String8("frieze"));
    // The ids name the actors by their place: they are in the scene when
    // recorded and when restored.
    World world;
    Scene scene;
    scene.registerPickable(&door);
    scene.registerPickable(&chest);
    world.addScene(&scene);

    GameManager::PersistentActorDataMap data;
    data.Reference(StringID(123u)); // emptied by the recording
    GameManager::PickableList pickables;
    pickables.push_back(&door);
    pickables.push_back(&hero);
    pickables.push_back(&frieze);
    pickables.push_back(nullptr);
    manager.RecordPersistentActorData(data, pickables);
    EXPECT_EQ(data.size(), 2u);
    EXPECT_NE(data.getValue(StringID(door.computePersistentID())), nullptr);

    // Values changed after the recording; the door's float map gained a key
    // the record does not hold.
    doorData->m_intValues[Key] = 5;
    doorData->m_floatValues.clear();
    doorData->m_floatValues[StringID(2u)] = 4.0f;
    heroData->m_intValues[Key] = 0;

    manager.m_player = &hero;
    manager.RestorePersistentActorData(data, &world);

    EXPECT_EQ(*doorData->m_intValues.getValue(Key), 3);
    ASSERT_EQ(doorData->m_floatValues.size(), 1u);
    EXPECT_EQ(*doorData->m_floatValues.getValue(Key), 2.0f);
    EXPECT_EQ(*heroData->m_intValues.getValue(Key), 7);
    EXPECT_EQ(door.m_told, 1u);
    EXPECT_EQ(hero.m_told, 1u);
    // Without a record: unchanged, not told.
    EXPECT_EQ(*chestData->m_intValues.getValue(Key), 1);
    EXPECT_EQ(chest.m_told, 0u);
    EXPECT_EQ(*strangerData->m_intValues.getValue(Key), 9);
    EXPECT_TRUE(m_errors.empty());
    // The actors live on the stack: out of the scene before it goes.
    scene.unregisterPickable(&door, false);
    scene.unregisterPickable(&chest, false);
    scene.processUnregisterPending(false);
}

TEST_F(GameManagerPersistentDataTest, DamagedRecordIsLoggedAndTheActorIsNotTold)
{
    PlayersGameManager manager;
    CountingActor door;
    addData(door, "door", 3);
    GameManager::PersistentActorDataMap data;
    GameManager::PickableList pickables;
    pickables.push_back(&door);
    manager.RecordPersistentActorData(data, pickables);
    ArchiveMemory* archive = data.getValue(StringID(door.computePersistentID()));
    ASSERT_NE(archive, nullptr);
    // Keep only the version, the running flag and the start of the int map.
    ArchiveMemory truncated(archive->getData(), 10);
    *archive = truncated;

    manager.m_player = &door;
    World empty;
    manager.RestorePersistentActorData(data, &empty);
    EXPECT_EQ(door.m_told, 0u);
    EXPECT_FALSE(m_errors.empty());
}

// Without a world there is nothing to restore: the players' actors are left
// as they are too.
TEST_F(GameManagerPersistentDataTest, WithoutAWorldNothingIsRestored)
{
    PlayersGameManager manager;
    CountingActor hero;
    PersistentDataComponent* heroData = addData(hero, "hero", 7);
    GameManager::PersistentActorDataMap data;
    GameManager::PickableList pickables;
    pickables.push_back(&hero);
    manager.RecordPersistentActorData(data, pickables);
    ASSERT_EQ(data.size(), 1u);
    heroData->m_intValues[Key] = 2;

    manager.m_player = &hero;
    manager.RestorePersistentActorData(data, nullptr);
    EXPECT_EQ(*heroData->m_intValues.getValue(Key), 2);
    EXPECT_EQ(hero.m_told, 0u);
}
