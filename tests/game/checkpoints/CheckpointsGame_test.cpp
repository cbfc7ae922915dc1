// The game manager's checkpoints: one reached checkpoint per frame and its
// queued checkpoint save, the save point's persistent save, the dog's moves
// along checkpoints, the dog's spawn from its alias, and character switches
// handing an item over.

#include "../gamemanager/GameManagerTestSupport.h"
#include "EngineObjects.h"
#include "LogLineCapture.h"

#include "../gamemanager/TrackingModuleOn.h"
#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Managers/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
class CheckpointActor : public Actor
{
public:
    CheckpointActor(u32 index, f32 x)
    {
        component = new (MemoryId::mId_Component) CheckpointComponent();
        component->setActor(this);
        component->setIndex(index);
        addComponent(component);
        setPos(Vec3d(x, 2.0f, 0.0f));
    }
    CheckpointComponent* component;
};

// Counts the checkpoint's flags and the triggers it receives.
class CountingActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventMPCFlag::GetClassCRCStatic()))
            ++reachFlags;
        else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        {
            const auto* trigger = static_cast<const EventTrigger*>(event);
            triggers.push_back(trigger->getActivator());
            EXPECT_TRUE(trigger->getActivated());
            EXPECT_EQ(trigger->getSender(), trigger->getActivator());
        }
        Actor::onEvent(event);
    }
    u32 reachFlags = 0;
    std::vector<ObjectRef> triggers;
};

// The played character: notes the dog teleports and the dog news it hears.
class PlayerActor : public Actor
{
public:
    PlayerActor()
    {
        tavish = new (MemoryId::mId_Component) LKF_Tavish();
        tavish->setActor(this);
        addComponent(tavish);
    }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventTeleportDog::GetClassCRCStatic()))
        {
            const auto* teleport = static_cast<LKF_EventTeleportDog*>(event);
            dogTeleports.push_back({teleport->getPosition().x, teleport->getDogActive()});
        }
        else if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            dogNews.push_back(static_cast<EventGeneric*>(event)->getId().getId());
        Actor::onEvent(event);
    }
    struct Teleport
    {
        f32 x;
        bool dogActive;
    };
    LKF_Tavish* tavish;
    std::vector<Teleport> dogTeleports;
    std::vector<u32> dogNews;
};

class CheckpointsGame : public ::testing::Test
{
protected:
    CheckpointsGame()
    {
        m_world.addScene(&m_scene);
        game.config.maxLocalPlayers = 1;
        game.config.maxPlayers = 1;
        game.manager->init();
        Singletons::m_this->m_config = &m_options;
        m_errorLog.emplace(m_errors);
    }
    ~CheckpointsGame() override
    {
        m_errorLog.reset();
        Singletons::m_this->m_config = nullptr;
        for (Pickable* pickable : m_placed)
            m_scene.unregisterPickable(pickable, false);
        m_scene.processUnregisterPending(false);
        if (Player* player = manager().getPlayer(0))
        {
            while (!player->getRegisteredActors().empty())
                player->unregisterActor(player->getRegisteredActors()[0].actor);
        }
        game.manager->destroyInternal();
    }
    LKF_GameManager& manager() { return *game.manager; }
    void place(Actor& actor)
    {
        m_scene.registerPickable(&actor);
        m_placed.push_back(&actor);
    }
    template <typename T>
    T& addActor(const char* name)
    {
        m_actors.push_back(std::make_unique<T>());
        T& actor = static_cast<T&>(*m_actors.back());
        actor.setUserFriendly(String8(name));
        place(actor);
        return actor;
    }
    CheckpointActor& addCheckpoint(u32 index, f32 x)
    {
        m_checkpoints.push_back(std::make_unique<CheckpointActor>(index, x));
        CheckpointActor& checkpoint = *m_checkpoints.back();
        place(checkpoint);
        manager().registerCheckpoint(m_world.getRef(), checkpoint.getRef());
        return checkpoint;
    }
    // The player's actor becomes the main active player, playing character 2
    // (the checkpoints' default).
    void join()
    {
        manager().getPlayer(0)->registerActor(m_player.getRef(), 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
        manager().getPlayer(0)->setCurrentActor(m_player.getRef());
        manager().setMainActivePlayer(m_player.getRef());
        manager().setCurrentCharacter(MainChar2, false, Vec3d(NAN, NAN, NAN), StringID::Invalid, false, false,
                                      ActorRef());
    }
    // One frame's follow-up of a reached checkpoint.
    void reach(Actor& checkpoint)
    {
        manager().onReachedCheckpoint(checkpoint.getRef(), m_player.getRef(), true);
        manager().updateReachedCheckpoint();
    }

    EngineObjects m_objects{false};
    Game game;
    XMLConfig m_options;
    World m_world;
    Scene m_scene;
    PlayerActor m_player;
    std::vector<std::unique_ptr<CheckpointActor>> m_checkpoints;
    std::vector<std::unique_ptr<Actor>> m_actors; // placed; left by the scene first
    std::vector<Pickable*> m_placed;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
};

// A dog whose running flag the test reads; the manager only points at it.
class DogGame : public CheckpointsGame
{
protected:
    DogGame()
    {
        m_dog.setIsRunning(false);
        manager().setDog(&m_dog);
    }
    ~DogGame() override { manager().setDog(nullptr); }
    Actor m_dog;
};
} // namespace

TEST_F(CheckpointsGame, OneCheckpointPerFrameQueuesACheckpointSaveAndNoPersistentSave)
{
    join();
    CheckpointActor& first = addCheckpoint(0, 10.0f);
    CheckpointActor& second = addCheckpoint(1, 20.0f);
    first.component->setSaveGameOnReach(true);
    first.component->setSaveOnlyOnce(false);

    manager().onReachedCheckpoint(first.getRef(), m_player.getRef(), false);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &first);
    EXPECT_EQ(manager().getNextCheckpointOperation(), u32(GameManager::CheckpointOperation_Save));
    EXPECT_TRUE(game.manager->saves.empty()); // the save waits for the scene's checkpoint data

    // The second of the frame is ignored.
    manager().setNextCheckpointOperation(GameManager::CheckpointOperation_None);
    manager().onReachedCheckpoint(second.getRef(), m_player.getRef(), true);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &first);
    EXPECT_EQ(manager().getNextCheckpointOperation(), u32(GameManager::CheckpointOperation_None));

    manager().updateReachedCheckpoint();
    EXPECT_FALSE(manager().getReachedCheckpoint().isValid());
    // The current one again: nothing unless forced.
    manager().onReachedCheckpoint(first.getRef(), m_player.getRef(), false);
    EXPECT_EQ(manager().getNextCheckpointOperation(), u32(GameManager::CheckpointOperation_None));
    manager().onReachedCheckpoint(second.getRef(), m_player.getRef(), false);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &second);
    EXPECT_EQ(manager().getNextCheckpointOperation(), u32(GameManager::CheckpointOperation_Save));
}

TEST_F(CheckpointsGame, AReachedCheckpointWaitsForThePlayerAndIsDroppedWhenGone)
{
    CheckpointActor& first = addCheckpoint(0, 10.0f);
    CheckpointActor& second = addCheckpoint(1, 20.0f);
    manager().onReachedCheckpoint(first.getRef(), ObjectRef(), true);
    manager().updateReachedCheckpoint();
    EXPECT_EQ(manager().getReachedCheckpoint(), first.getRef()); // no player yet: kept

    join();
    // The checkpoint's actor goes before the next update: later checkpoints
    // must still be handled.
    m_scene.unregisterPickable(&first, false);
    m_scene.processUnregisterPending(false);
    m_placed.erase(m_placed.begin());
    m_checkpoints.erase(m_checkpoints.begin());
    manager().updateReachedCheckpoint();
    EXPECT_FALSE(manager().getReachedCheckpoint().isValid());
    manager().onReachedCheckpoint(second.getRef(), m_player.getRef(), true);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &second);
}

TEST_F(DogGame, TheDogJoinsOnceAlongCheckpointsWithItAndStopsWithoutIt)
{
    join();
    const bool withDog[] = {true, true, false, true};
    std::vector<CheckpointActor*> run;
    for (u32 i = 0; i < 4; ++i)
    {
        run.push_back(&addCheckpoint(i, 10.0f * static_cast<f32>(i + 1)));
        run.back()->component->setDogPresent(withDog[i]);
    }
    const u32 teleportsAfter[] = {1, 1, 1, 2};
    const bool runningAfter[] = {true, true, false, true};
    for (u32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        reach(*run[i]);
        EXPECT_EQ(m_player.dogTeleports.size(), teleportsAfter[i]);
        EXPECT_EQ(m_dog.isRunning(), runningAfter[i]);
        ASSERT_EQ(m_player.dogNews.size(), i + 1);
        EXPECT_EQ(m_player.dogNews.back(),
                  withDog[i] ? LKF_GameManager::DogPresentEventId : LKF_GameManager::DogAbsentEventId);
    }
    // Without a "dog" link the dog lands 1.5 right of the checkpoint.
    EXPECT_FLOAT_EQ(m_player.dogTeleports[0].x, 11.5f);
    EXPECT_FLOAT_EQ(m_player.dogTeleports[1].x, 41.5f);
    EXPECT_TRUE(m_player.dogTeleports[1].dogActive);
}

TEST_F(DogGame, TheDogIsPutAtAPlainActorAsItIs)
{
    join();
    CheckpointActor& away = addCheckpoint(0, 30.0f);
    away.component->setDogPresent(false);
    Actor plain;
    plain.setPos(Vec3d(-4.0f, 1.0f, 0.0f));
    manager().teleportDoggy(&away);
    manager().teleportDoggy(&plain);
    ASSERT_EQ(m_player.dogTeleports.size(), 2u);
    EXPECT_FLOAT_EQ(m_player.dogTeleports[0].x, 31.5f);
    EXPECT_FALSE(m_player.dogTeleports[0].dogActive);
    EXPECT_FLOAT_EQ(m_player.dogTeleports[1].x, -4.0f);
    EXPECT_TRUE(m_player.dogTeleports[1].dogActive);
}

TEST_F(CheckpointsGame, SavePointsWriteTheSaveGameOnlyWhenTheirSceneDataIsDone)
{
    struct Case
    {
        const char* name;
        bool option;
        bool saveOnReach;
        bool saveOnce;
        size_t saves; // after the checkpoint is saved twice
    };
    const Case cases[] = {
        {"save once", true, true, true, 1},
        {"save every time", true, true, false, 2},
        {"no save point", true, false, false, 0},
        {"option off", false, true, false, 0},
    };
    game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
    game.data->prepareCurrentLevelGameData(Path("world/a/map_a.isc"), 0);
    u32 index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        game.manager->saves.clear();
        m_options.saveCurrentCheckpoint = c.option;
        CheckpointActor& checkpoint = addCheckpoint(index++, 5.0f);
        checkpoint.component->setSaveGameOnReach(c.saveOnReach);
        checkpoint.component->setSaveOnlyOnce(c.saveOnce);
        manager().setCurrentCheckpoint(&checkpoint);
        manager().onCheckpointSceneOperationDone();
        manager().onCheckpointSceneOperationDone();
        EXPECT_EQ(game.manager->saves.size(), c.saves);
        for (u32 tag : game.manager->saves)
            EXPECT_EQ(tag, LKF_GameManager::SaveTag_Progress);
        if (c.saves == 0)
            continue;
        // The level record of the universe names the checkpoint.
        ObjectPath expected;
        SceneObjectPathUtils::getAbsolutePathFromObject(&checkpoint, expected);
        String8 text;
        expected.toString(text);
        EXPECT_STREQ(game.level("map_a")->m_lastCheckpointText.cStr(), text.cStr());
    }
}

namespace
{
// An actor whose persistent data is one word, noting when it is restored.
class PersistentActor : public Actor
{
public:
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override
    {
        Actor::SerializePersistent(serializer, flags);
        serializer->Serialize("word", word);
    }
    void onLoadedPersistentData() override
    {
        ++restores;
        Actor::onLoadedPersistentData();
    }
    u32 word = 0;
    u32 restores = 0;
};
} // namespace

// The actors' data recorded at the level's last save point goes back into
// the world only while "savCurrentCheckPoint" is on.
TEST_F(CheckpointsGame, SavedActorDataReturnsToTheWorldOnlyWithTheOptionOn)
{
    game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
    game.data->prepareCurrentLevelGameData(Path("world/a/map_a.isc"), 0);
    PersistentActor& lever = addActor<PersistentActor>("lever");
    lever.word = 7;
    GameManager::PickableList recorded;
    recorded.push_back(&lever);
    LKF_PersistentGameData_Level* level = game.data->getLevelState();
    manager().RecordPersistentActorData(level->m_checkpointActorData, recorded);
    ASSERT_EQ(level->m_checkpointActorData.size(), 1u);
    for (bool option : {false, true})
    {
        SCOPED_TRACE(option ? "option on" : "option off");
        m_options.saveCurrentCheckpoint = option;
        lever.word = 0;
        lever.restores = 0;
        manager().applyPersistentCheckPoint(&m_world);
        EXPECT_EQ(lever.restores, option ? 1u : 0u);
        EXPECT_EQ(lever.word, option ? 7u : 0u);
    }
}

// The checkpoint archive holds the level state of the gameplay screen's map:
// a load brings it back, resumes a paused game and resets the camera zoom.
TEST_F(CheckpointsGame, ACheckpointLoadRestoresTheLevelStateAndResumesTheGame)
{
    game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
    game.data->prepareCurrentLevelGameData(Path("world/a/map_a.isc"), 0);
    LKF_GS_Gameplay screen;
    screen.setWorld(&m_world);
    manager().setGameScreen(&screen);
    CheckpointActor& checkpoint = addCheckpoint(0, 5.0f);
    manager().setCurrentCheckpoint(&checkpoint);
    LKF_PersistentGameData_Level* level = game.data->getLevelState();
    level->m_lastCheckpointText = String8("at the save");
    manager().checkpointSave();
    level->m_lastCheckpointText = String8("later");
    manager().setCameraZoomTarget(2.0f);
    ASSERT_TRUE(manager().pause(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu));

    manager().checkpointLoad();
    EXPECT_STREQ(level->m_lastCheckpointText.cStr(), "at the save");
    EXPECT_FALSE(manager().isPaused());
    EXPECT_FLOAT_EQ(manager().getCameraZoomTarget(), 1.0f);
    screen.setWorld(nullptr);
    manager().setGameScreen(nullptr);
}

TEST_F(CheckpointsGame, TheDogSpawnReportsAMissingAliasOrWorld)
{
    AliasManager aliases;
    manager().spawnDoggy();
    EXPECT_EQ(manager().getDog(), nullptr);
    EXPECT_FALSE(manager().checkDoggy());
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("dogactor"), std::string::npos) << m_errors[0];

    aliasSlot slot;
    slot.m_path = Path("world/default/actors/dog.tpl");
    aliases.getContainer().setSlot(String8(LKF_GameManager::DogActorAlias), slot);
    manager().spawnDoggy(); // no world manager in this game
    EXPECT_EQ(manager().getDog(), nullptr);
    EXPECT_EQ(m_errors.size(), 2u);
}

// Spawning leaves the dog the manager had alone: only killDoggy destroys it.
TEST_F(DogGame, SpawningTheDogDoesNotDestroyTheOneItHad)
{
    AliasManager aliases;
    aliasSlot slot;
    slot.m_path = Path("world/default/actors/dog.tpl");
    aliases.getContainer().setSlot(String8(LKF_GameManager::DogActorAlias), slot);
    manager().spawnDoggy(); // no world manager in this game: nothing is spawned
    EXPECT_FALSE(m_dog.hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(manager().getDog(), &m_dog);

    manager().killDoggy();
    EXPECT_TRUE(m_dog.hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(manager().getDog(), nullptr);
}

TEST_F(CheckpointsGame, ASwitchedCharacterReplacesTheOldOneOnceLoadedAndTakesTheItem)
{
    join();
    Actor item;
    m_player.setPos(Vec3d(1.0f, 1.0f, 0.0f));
    Player* player = manager().getPlayer(0);
    player->setSpawnPosition(Vec3d(7.0f, 0.0f, 0.0f));
    // No character list for this screen: nothing is spawned here, the test
    // registers the new character itself.
    manager().setCurrentCharacter(MainChar3, true, Vec3d(NAN, 0.0f, 0.0f), StringID("gameplay"), false, false,
                                  item.getRef());
    EXPECT_EQ(manager().getCurrentCharacter(), MainChar3);
    EXPECT_TRUE(manager().isCharacterSwitchPending());
    EXPECT_FLOAT_EQ(player->getSpawnPosition().x, 7.0f); // NaN: kept

    PlayerActor newcomer;
    newcomer.setStatusBits(Pickable::Status_Loading, true);
    newcomer.setIsRunning(false);
    player->registerActor(newcomer.getRef(), 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
    manager().update(0.016f);
    EXPECT_TRUE(manager().isCharacterSwitchPending()); // still loading
    EXPECT_EQ(player->getRegisteredActors().size(), 2u);

    newcomer.setStatusBits(Pickable::Status_Loading, false);
    manager().update(0.016f);
    EXPECT_FALSE(manager().isCharacterSwitchPending());
    EXPECT_TRUE(newcomer.isRunning());
    ASSERT_EQ(player->getRegisteredActors().size(), 1u);
    EXPECT_EQ(player->getActor(), &newcomer);
    EXPECT_TRUE(m_player.hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(newcomer.tavish->getCarriedItem(), item.getRef());
    EXPECT_TRUE(newcomer.tavish->m_carriedItemPending);

    // The same character again only changes the item in hand.
    Actor other;
    manager().setMainActivePlayer(newcomer.getRef());
    manager().setCurrentCharacter(MainChar3, true, Vec3d(3.0f, 0.0f, 0.0f), StringID("gameplay"), false, false,
                                  other.getRef());
    EXPECT_FALSE(manager().isCharacterSwitchPending());
    EXPECT_EQ(newcomer.tavish->getCarriedItem(), other.getRef());
    EXPECT_FLOAT_EQ(player->getSpawnPosition().x, 7.0f);
    player->unregisterActor(newcomer.getRef());
}

// The characters' player takes the new controller: connected at once when
// there was no main controller, else disconnected from the old one first.
TEST_F(CheckpointsGame, ChangingTheControllerReconnectsTheCharactersPlayer)
{
    Player* player = manager().getPlayer(0);
    ASSERT_NE(player, nullptr);
    manager().setMainIndexPlayer(0, 0xFFFFFFFFu);
    for (u32 controller : {2u, 2u, 3u})
    {
        SCOPED_TRACE(controller);
        manager().changeController(controller);
        EXPECT_EQ(manager().getMainPlayerControllerId(), controller);
        EXPECT_EQ(manager().getMainIndexPlayer(), 0u);
        EXPECT_EQ(player->getControllerId(), controller);
        EXPECT_TRUE(player->isActive());
    }

    // Back on the press-start page the controller goes, the characters'
    // player stays the main one, and the next press connects again.
    TRCManagerAdapter* const previousMessages = TRCManagerAdapter::getptr();
    {
        LKF_TRCManagerAdapter messages;
        messages.onBacktoPressStartInMainMenu();
    }
    TRCManagerAdapter::_instance = previousMessages;
    EXPECT_EQ(manager().getMainPlayerControllerId(), 0xFFFFFFFFu);
    EXPECT_EQ(manager().getMainIndexPlayer(), 0u);
    manager().changeController(4);
    EXPECT_EQ(manager().getMainPlayerControllerId(), 4u);
    EXPECT_EQ(player->getControllerId(), 4u);
    EXPECT_TRUE(player->isActive());
}

// A teleport of the player takes the dog along only when asked and when the
// dog is active; the dog goes where the player went.
TEST_F(DogGame, ATeleportTakesTheActiveDogAlongWhenAsked)
{
    join();
    manager().activatePlayer(0);
    manager().getPlayer(0)->setCurrentActor(m_player.getRef());
    struct Case
    {
        const char* name;
        bool withDog;
        bool dogActive;
        bool dogMoved;
    };
    const Case cases[] = {
        {"asked, dog active", true, true, true},
        {"asked, dog inactive", true, false, false},
        {"not asked", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_player.dogTeleports.clear();
        m_dog.setStatusBits(Pickable::Status_Active, c.dogActive);
        Actor* moved = manager().teleportPlayer(0, Vec2d(12.0f, 4.0f), 0.0f, 0.0f, false, true, true, false, c.withDog);
        ASSERT_EQ(moved, &m_player);
        EXPECT_FLOAT_EQ(m_player.getPos().x, 12.0f);
        ASSERT_EQ(m_player.dogTeleports.size(), c.dogMoved ? 1u : 0u);
        if (c.dogMoved)
        {
            EXPECT_FLOAT_EQ(m_player.dogTeleports[0].x, 12.0f);
            EXPECT_TRUE(m_player.dogTeleports[0].dogActive);
        }
    }
}

// A teleport to a checkpoint: the character played there is moved (with
// the dog beside it), another character is switched to there, a checkpoint
// that spawns nobody only becomes current, a plain actor takes the player
// facing its way.
TEST_F(DogGame, ATeleportToACheckpointPlacesItsCharacter)
{
    join();
    manager().activatePlayer(0);
    manager().getPlayer(0)->setCurrentActor(m_player.getRef());
    CheckpointComponent_Template noSpawn;
    noSpawn.m_canSpawnPlayer = false;
    struct Case
    {
        const char* name;
        i32 character; // -1: a plain actor
        bool spawns;
        f32 playerX; // where the player ends
        bool dogMoved;
        e_LKF_MainChar played;
    };
    const Case cases[] = {
        {"the played character", MainChar2, true, 40.0f, true, MainChar2},
        {"spawning refused", MainChar2, false, 0.0f, false, MainChar2},
        {"a plain actor", -1, true, 40.0f, false, MainChar2},
        {"another character", MainChar4, true, 0.0f, true, MainChar4},
    };
    u32 index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_player.setPos(Vec3d(0.0f, 0.0f, 0.0f));
        m_player.dogTeleports.clear();
        manager().setCurrentCheckpoint(nullptr);
        Actor* target = nullptr;
        if (c.character < 0)
        {
            Actor& plain = addActor<Actor>("plain");
            plain.setPos(Vec3d(40.0f, 0.0f, 0.0f));
            target = &plain;
        }
        else
        {
            CheckpointActor& checkpoint = addCheckpoint(index++, 40.0f);
            checkpoint.component->setMainCharacter(c.character);
            if (!c.spawns)
                checkpoint.component->setTemplate(&noSpawn);
            target = &checkpoint;
        }
        manager().teleportToCheckpoint(target);
        EXPECT_FLOAT_EQ(m_player.getPos().x, c.playerX);
        EXPECT_EQ(m_player.dogTeleports.size(), c.dogMoved ? 1u : 0u);
        if (c.dogMoved)
        {
            EXPECT_FLOAT_EQ(m_player.dogTeleports[0].x, 41.5f);
        }
        EXPECT_EQ(manager().getCurrentCharacter(), c.played);
        EXPECT_EQ(manager().getCurrentCheckpoint(), c.character < 0 ? nullptr : target);
    }
}

// The game's flag asks for the previous checkpoint when set, the next one
// when not (wrapping at either end, as the engine picks them).
TEST_F(CheckpointsGame, StepsToTheNextCheckpointOnlyWhenItsTeleportStarts)
{
    join();
    CheckpointActor& first = addCheckpoint(0, 10.0f);
    CheckpointActor& second = addCheckpoint(1, 20.0f);
    CheckpointActor& third = addCheckpoint(2, 30.0f);
    struct Case
    {
        CheckpointActor* from;
        bool previous;
        CheckpointActor* to;
    };
    const Case cases[] = {
        {&second, true, &first},
        {&second, false, &third},
        {&first, true, &third},
        {&third, false, &first},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.from->component->getIndex() << (c.previous ? " back" : " on"));
        manager().stopAllSequences(true);
        manager().setCurrentCheckpoint(c.from);
        manager().requestTeleportToNextCheckpoint(c.previous);
        EXPECT_EQ(manager().getCurrentCheckpoint(), c.to);
        EXPECT_TRUE(manager().isPlayingTeleportSequence());
        // While that teleport plays, no other starts: the checkpoint stays.
        manager().requestTeleportToNextCheckpoint(c.previous);
        EXPECT_EQ(manager().getCurrentCheckpoint(), c.to);
    }
}

// A trigger firing on an enabled checkpoint reaches it for its activator; the
// reached checkpoint is disarmed by the manager, so its next trigger is
// ignored until it is activated again.
TEST_F(CheckpointsGame, AFiringTriggerReachesAnEnabledCheckpointOnly)
{
    // Actors take listeners only for the classes of the current event factory.
    ObjectFactory events("testEvents");
    registerEngineEventClasses(events);
    ObjectFactory* previousEvents = getEventFactory();
    setEventFactory(&events);
    join();
    CheckpointActor& first = addCheckpoint(0, 10.0f);
    CheckpointActor& second = addCheckpoint(1, 20.0f);
    first.component->onActorLoaded(Pickable::HotReloadType_None);
    second.component->onActorLoaded(Pickable::HotReloadType_None);

    EventTrigger off;
    off.setActivated(false);
    off.setActivator(m_player.getRef());
    first.onEvent(&off);
    EXPECT_EQ(manager().getCurrentCheckpoint(), nullptr);

    EventTrigger on;
    on.setActivated(true);
    on.setActivator(m_player.getRef());
    first.onEvent(&on);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &first);
    EXPECT_FALSE(first.component->isEnabled());
    manager().updateReachedCheckpoint();

    second.onEvent(&on);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &second);
    EXPECT_TRUE(first.component->isEnabled()); // re-armed by the manager
    manager().updateReachedCheckpoint();
    first.component->onEvent(&on);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &first);

    // Disabled by data: a firing trigger does nothing.
    manager().updateReachedCheckpoint();
    EventActivateCheckpoint disable;
    disable.setActivate(false);
    second.onEvent(&disable);
    second.onEvent(&on);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &first);

    // Enabled again, it re-arms its actor's trigger so that it can fire
    // again; disabling leaves the trigger as it is.
    auto* trigger = new (MemoryId::mId_Component) TriggerComponent();
    trigger->setActor(&second);
    second.addComponent(trigger);
    trigger->setTriggered(true);
    second.onEvent(&disable);
    EXPECT_TRUE(trigger->isTriggered());
    EventActivateCheckpoint enable;
    second.onEvent(&enable);
    EXPECT_TRUE(second.component->isEnabled());
    EXPECT_FALSE(trigger->isTriggered());
    second.onEvent(&on);
    EXPECT_EQ(manager().getCurrentCheckpoint(), &second);
    setEventFactory(previousEvents);
}

// A checkpoint lists itself once loaded and while its scene is active, and
// leaves the list when the scene goes inactive or the actor is destroyed; out
// of any world it counts as listed without being listed.
TEST_F(CheckpointsGame, ACheckpointListsItselfWhileItsSceneIsActive)
{
    CheckpointActor loose(0, 0.0f);
    loose.component->onFinalizeLoad();
    EXPECT_TRUE(loose.component->isRegistered());
    EXPECT_TRUE(manager().getCheckpoints().empty());

    // Owned by the fixture: the scene lets go of it first.
    m_checkpoints.push_back(std::make_unique<CheckpointActor>(1, 5.0f));
    CheckpointActor& placed = *m_checkpoints.back();
    place(placed);
    placed.component->onFinalizeLoad();
    placed.component->onSceneActive();
    ASSERT_EQ(manager().getCheckpoints().size(), 1u);
    EXPECT_EQ(manager().getCheckpoints()[0].checkpoint, placed.getRef());
    placed.component->onSceneInactive();
    EXPECT_TRUE(manager().getCheckpoints().empty());
    EXPECT_FALSE(placed.component->isRegistered());
    placed.component->onSceneActive();
    EXPECT_EQ(manager().getCheckpoints().size(), 1u);
    placed.component->onStartDestroy(false);
    EXPECT_TRUE(manager().getCheckpoints().empty());
}

namespace
{
// The event classes of the game for the length of a test.
struct GameEventClasses
{
    GameEventClasses()
    {
        registerEngineEventClasses(factory);
        factory.RegisterObject<LKF_EventMPCFlag>(LKF_EventMPCFlag::GetClassCRCStatic());
        setEventFactory(&factory);
    }
    ~GameEventClasses() { setEventFactory(previous); }
    ObjectFactory factory{"testEvents"};
    ObjectFactory* previous = getEventFactory();
};
} // namespace

// Reaching a checkpoint records the character being played and hands the
// checkpoint's flags to the activator and, once, to the main player.
TEST_F(CheckpointsGame, AReachedCheckpointRecordsTheCharacterAndHandsItsFlagsOver)
{
    GameEventClasses classes;
    join();
    manager().setCurrentCharacter(MainChar5, false, Vec3d(NAN, NAN, NAN), StringID::Invalid, false, false, ActorRef());
    CountingActor& player = addActor<CountingActor>("player");
    CountingActor& helper = addActor<CountingActor>("helper");
    manager().setMainActivePlayer(player.getRef());
    CheckpointActor& first = addCheckpoint(0, 10.0f);
    CheckpointActor& second = addCheckpoint(1, 20.0f);
    for (CheckpointActor* checkpoint : {&first, &second})
    {
        checkpoint->component->setForceMainCharacter(false);
        checkpoint->component->onActorLoaded(Pickable::HotReloadType_None);
    }

    EventTrigger on;
    on.setActivated(true);
    on.setActivator(player.getRef());
    first.onEvent(&on);
    EXPECT_EQ(first.component->getReachedCharacter(), MainChar5);
    EXPECT_EQ(first.component->getPlayerIndex(false), MainChar5);
    EXPECT_EQ(player.reachFlags, 1u); // the activator is the main player
    manager().updateReachedCheckpoint();

    on.setActivator(helper.getRef());
    second.onEvent(&on);
    EXPECT_EQ(second.component->getReachedCharacter(), MainChar5);
    EXPECT_EQ(helper.reachFlags, 1u);
    EXPECT_EQ(player.reachFlags, 2u);
}

// A checkpoint that triggers its children on teleport listens only while it
// is loaded, and only to teleports to itself; unresolved links are skipped.
TEST_F(CheckpointsGame, ATeleportToTheCheckpointTriggersItsLinkedChildren)
{
    CheckpointActor& target = addCheckpoint(0, 10.0f);
    CheckpointActor& other = addCheckpoint(1, 20.0f);
    CountingActor& door = addActor<CountingActor>("door");
    LinkComponent* links = new (MemoryId::mId_Component) LinkComponent();
    links->setActor(&target);
    target.addComponent(links);
    links->addChild(ObjectPath(String8("missing")));
    links->addChild(ObjectPath(String8("door")));
    target.component->setTriggerChildrenOnTeleport(true);
    target.component->onFinalizeLoad();
    other.component->onFinalizeLoad();

    manager().teleportToCheckpoint(&other);
    EXPECT_TRUE(door.triggers.empty());
    manager().teleportToCheckpoint(&target);
    EXPECT_EQ(door.triggers, std::vector<ObjectRef>{target.getRef()});

    target.component->onStartDestroy(false);
    manager().teleportToCheckpoint(&target);
    EXPECT_EQ(door.triggers.size(), 1u);
}

// Tracking hears of each reached checkpoint by its index: the first only
// starts the count, the same one again changes nothing, a new one moves the
// current one to the last one and starts the death count again.
TEST_F(CheckpointsGame, ReachedCheckpointsAreReportedToTracking)
{
    TrackingModuleOn module;
    LKF_Tracking tracking;
    join();
    CheckpointActor& first = addCheckpoint(4, 10.0f);
    CheckpointActor& second = addCheckpoint(7, 20.0f);
    LKF_EventPlayerDeath death;

    reach(first);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 4u);
    EXPECT_EQ(tracking.getLastCheckpointId(), 0xFFFFFFFFu);
    tracking.onEvent(&death);
    reach(first);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 4u);
    EXPECT_EQ(tracking.getDeathCount(), 1u);
    reach(second);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 7u);
    EXPECT_EQ(tracking.getLastCheckpointId(), 4u);
    EXPECT_EQ(tracking.getDeathCount(), 0u);

    // A new sequence forgets them.
    LKF_EventStartSequence start;
    tracking.onEvent(&start);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 0xFFFFFFFFu);
    EXPECT_EQ(tracking.getLastCheckpointId(), 0xFFFFFFFFu);
}

namespace
{
class TrackingClock : public SystemAdapter
{
public:
    f64 getTime() override { return now; }
    String8 userName() const override { return String8("player"); }
    String8 dateTime() const override { return String8("now"); }
    f64 now = 100.0;
};
} // namespace

// Tracking's clock runs from a sequence start or a resume to a pause, a quit
// or the progression, and only its running time reaches the save's total
// play time (each flush rounded). A restart or a quit ends the time at the
// current checkpoint; the progression ends it at the sequence's end id.
TEST_F(CheckpointsGame, TrackingCountsPlayTimeAndEndsTheCheckpointTime)
{
    TrackingClock clock;
    TrackingModuleOn module;
    LKF_Tracking tracking;
    LKF_PersistentGameData_Universe& universe = *game.data->getGameUniverse();
    const u32 total = universe.m_globalPlayTime;
    LKF_EventStartSequence start;
    start.setEpisode(2);
    start.setSequence(3);
    start.setCheckpointCount(9);
    tracking.onEvent(&start);
    EXPECT_TRUE(tracking.isClockRunning());
    EXPECT_EQ(tracking.getSequenceId(), 23u);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 4);

    clock.now += 10.4;
    LKF_EventPauseSequence pause;
    tracking.onEvent(&pause);
    EXPECT_FALSE(tracking.isClockRunning());
    EXPECT_EQ(universe.m_globalPlayTime, total + 10);
    clock.now += 50.0; // paused
    LKF_EventResumeSequence resume;
    tracking.onEvent(&resume);
    clock.now += 2.6;
    LKF_EventPlayerDeath death;
    tracking.onEvent(&death);
    EXPECT_NEAR(tracking.getCheckpointPlaytime(), 10.4, 1e-4); // the pause flushed
    tracking.appendTime();
    EXPECT_NEAR(tracking.getCheckpointPlaytime(), 13.0, 1e-4);

    LKF_EventRestartSequence restart;
    tracking.onEvent(&restart);
    EXPECT_EQ(tracking.getRestartCount(), 1u);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 4u);
    EXPECT_EQ(tracking.getLastCheckpointId(), 4u);
    EXPECT_EQ(tracking.getDeathCount(), 0u);
    EXPECT_EQ(tracking.getCheckpointPlaytime(), 0.0);
    EXPECT_EQ(universe.m_globalPlayTime, total + 13);

    clock.now += 1.0;
    LKF_EventQuitSequence quit;
    tracking.onEvent(&quit);
    EXPECT_FALSE(tracking.isClockRunning());
    EXPECT_EQ(universe.m_globalPlayTime, total + 14);
    EXPECT_NEAR(tracking.getSessionPlaytime(), 14.0f, 1e-3f);

    tracking.onEvent(&start);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 2);
    clock.now += 5.0;
    LKF_EventProgression progression;
    tracking.onEvent(&progression);
    EXPECT_FALSE(tracking.isClockRunning());
    EXPECT_EQ(tracking.getLastCheckpointId(), 2u);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 9u);
    EXPECT_EQ(universe.m_globalPlayTime, total + 19);
}

namespace
{
// A played character that notes the checkpoints whose state it takes.
class RecordingTavish : public LKF_Tavish
{
public:
    void onCheckpointReached(Actor* checkpoint, bool fromLoad) override
    {
        EXPECT_FALSE(fromLoad);
        reached.push_back(checkpoint);
    }
    std::vector<Actor*> reached;
};

class RecordingPlayer : public Actor
{
public:
    RecordingPlayer()
    {
        tavish = new (MemoryId::mId_Component) RecordingTavish();
        tavish->setActor(this);
        addComponent(tavish);
    }
    RecordingTavish* tavish;
};
} // namespace

// The character played at a reached checkpoint takes its state; a checkpoint
// made for another character switches to it instead.
TEST_F(CheckpointsGame, TheCharacterPlayedAtAReachedCheckpointTakesItsState)
{
    join();
    RecordingPlayer& player = addActor<RecordingPlayer>("recording");
    manager().setMainActivePlayer(player.getRef());
    CheckpointActor& same = addCheckpoint(0, 10.0f);
    CheckpointActor& other = addCheckpoint(1, 20.0f);
    other.component->setMainCharacter(MainChar3);

    reach(same);
    EXPECT_EQ(player.tavish->reached, std::vector<Actor*>{&same});
    reach(other);
    EXPECT_EQ(player.tavish->reached.size(), 1u);
    EXPECT_EQ(manager().getCurrentCharacter(), MainChar3);
}
