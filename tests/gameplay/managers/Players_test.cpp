#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <gtest/gtest.h>

#include "GameplayHooksScope.h"
#include "LogLineCapture.h"

#include <algorithm>
#include <cfloat>
#include <optional>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// A manager whose configuration is given by the test (null: none).
class ConfiguredGameManager : public GameManager
{
public:
    explicit ConfiguredGameManager(const GameManagerConfig_Template* config) : m_given(config) { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return m_given; }
    // Game-mode controllers that take every mode below the count.
    u32 getGameModeControllerCount() const override { return m_modes; }
    bool requestPlayerModeChange(u32, Player*) override { return m_accept; }
    void onPlayerGameModeHasChanged(Player*) override { ++m_modeChanges; }
    void onPlayerActivationChanged(Player*, bool active) override { m_activations.push_back(active); }

    const GameManagerConfig_Template* m_given;
    u32 m_modes = 2;
    bool m_accept = true;
    u32 m_modeChanges = 0;
    std::vector<bool> m_activations;
};

class ActivationListener : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        const EventPlayerActivationChanged* changed = static_cast<EventPlayerActivationChanged*>(event);
        m_seen.push_back({changed->getPlayer(), changed->getHadJoinedBefore(), changed->getConnectOption()});
    }
    struct Seen
    {
        Player* player;
        bool hadJoinedBefore;
        bool connectOption;
    };
    std::vector<Seen> m_seen;
};

class TwoPads : public InputAdapter
{
public:
    TwoPads() : InputAdapter(false)
    {
        m_pads[0].padCount = 1;
        m_pads[1].padCount = 1;
        addController(&m_pads[0]);
        addController(&m_pads[1]);
    }
    Controller m_pads[2];
};

PlayerIDInfo* identity(const char* name, const char* channel)
{
    PlayerIDInfo* info = new PlayerIDInfo();
    info->idName = String8(name);
    info->channelName = String8(channel);
    return info;
}

std::vector<u32> visit(const PlayerIterator& it, u32 base)
{
    std::vector<u32> slots;
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, base);
    for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
        slots.push_back(it.slotOf(index, end, offset));
    return slots;
}
} // namespace

class PlayersTest : public ::testing::Test
{
protected:
    PlayersTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        Singletons::get().m_eventManager = &m_events;
        m_log.emplace();
        m_config.maxLocalPlayers = 5;
        m_config.maxPlayers = 10;
    }
    ~PlayersTest() override
    {
        m_log.reset();
        Singletons::get().m_eventManager = nullptr;
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    EventManager m_events;
    GameManagerConfig_Template m_config;
    std::optional<ZOR::Test::LogLineCapture> m_log;
    std::unique_ptr<IdServer> m_idServer;

    // The warning and error lines.
    std::vector<std::string> lines() const { return m_log->lineList(LogLevel::Warning); }
};

// Local walks wrap inside the local slots and non-local walks inside the
// non-local ones, whatever base they start from.
TEST_F(PlayersTest, IterationWrapsInsideItsRange)
{
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    ASSERT_EQ(manager.getPlayerSlotCount(), 10u);

    struct Case
    {
        u32 flags;
        u32 base;
        std::vector<u32> slots;
    };
    const Case cases[] = {
        {PlayerIterator::Flag_Local, 2, {2, 3, 4, 0, 1}},
        {PlayerIterator::Flag_Local, 0, {0, 1, 2, 3, 4}},
        {PlayerIterator::Flag_NonLocal, 0, {5, 6, 7, 8, 9}},
        {PlayerIterator::Flag_NonLocal, 7, {7, 8, 9, 5, 6}},
        {0, 8, {8, 9, 0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visit(PlayerIterator(c.flags), c.base), c.slots) << "flags " << c.flags << " base " << c.base;
    EXPECT_EQ(PlayerIterator(PlayerIterator::Flag_NonLocal).getOccurrenceNum(), 5u);
}

TEST_F(PlayersTest, IterationFilters)
{
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    manager.getPlayer(1)->setGroupMask(0x2);
    manager.getPlayer(3)->setGroupMask(0x6);
    manager.connectPlayer(3, 0, false, false);
    manager.connectPlayer(4, 1, false, false);
    manager.deactivatePlayer(4);

    struct Case
    {
        u32 flags;
        u32 include;
        u32 exclude;
        std::vector<u32> slots;
    };
    const Case cases[] = {
        {PlayerIterator::Flag_Local | PlayerIterator::Flag_Active, 0, 0, {3}},
        {PlayerIterator::Flag_Local | PlayerIterator::Flag_HasController, 0, 0, {3, 4}},
        {PlayerIterator::Flag_Local | PlayerIterator::Flag_Inactive | PlayerIterator::Flag_NoController,
         0,
         0,
         {0, 1, 2}},
        {PlayerIterator::Flag_Local, 0x2, 0, {1, 3}},
        {PlayerIterator::Flag_Local, 0x2, 0x4, {1}},
        {PlayerIterator::Flag_Local | PlayerIterator::Flag_Dead, 0, 0, {}},
        {PlayerIterator::Flag_Local | Player::TypeMask_TouchScreen, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visit(PlayerIterator(c.flags, c.include, c.exclude), 0), c.slots) << "flags " << c.flags;
}

// Without a configuration the manager runs on the template's defaults and
// says so once.
TEST_F(PlayersTest, WithoutConfigurationTheDefaultsServeAndAreLoggedOnce)
{
    ConfiguredGameManager manager(nullptr);
    manager.loadTemplate();
    manager.init();
    EXPECT_EQ(manager.getPlayerSlotCount(), 10u);
    EXPECT_EQ(manager.getMaxLocalPlayers(), 5u);
    EXPECT_EQ(manager.getDefaultSequenceBlendTime(), 2.0f);
    EXPECT_TRUE(manager.getTouchScreenPlayerIDName().isEmpty());
    EXPECT_EQ(manager.getNameCount(), 0u);
    EXPECT_EQ(manager.getPlayerIDInfoFromPlayerIndex(0), nullptr);
    EXPECT_EQ(manager.getDRCPlayer(), nullptr);
    EXPECT_EQ(visit(PlayerIterator(PlayerIterator::Flag_Local), 0).size(), 5u);
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_TRUE(manager.isInitDone());
}

// Player counts beyond the stated bound are used as the bound, and a
// configuration asking for more says so in one line; the slots (a player
// each) follow the bounded counts.
TEST_F(PlayersTest, PlayerCountsBeyondTheBoundAreClampedAndLoggedOnce)
{
    constexpr u32 bound = GameManagerConfig_Template::MaxPlayerCount;
    ASSERT_EQ(bound, 32u);
    struct Case
    {
        u32 local;
        u32 players;
        u32 usedLocal;
        u32 usedPlayers;
        size_t lines;
    };
    const Case cases[] = {
        {5, 0xFFFFFFFFu, 5, 32, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu, 32, 32, 1}, {33, 2, 32, 2, 1}, {32, 32, 32, 32, 0},
        {4, 31, 4, 31, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.local << " local, " << c.players << " players");
        m_log->clear();
        m_config.maxLocalPlayers = c.local;
        m_config.maxPlayers = c.players;
        ConfiguredGameManager manager(&m_config);
        manager.loadTemplate();
        manager.init();
        EXPECT_EQ(manager.getMaxLocalPlayers(), c.usedLocal);
        EXPECT_EQ(manager.getMaxPlayers(), c.usedPlayers);
        EXPECT_EQ(manager.getPlayerSlotCount(), std::max(c.usedLocal, c.usedPlayers));
        EXPECT_EQ(visit(PlayerIterator(PlayerIterator::Flag_Local), 0).size(), c.usedLocal);
        ASSERT_EQ(lines().size(), c.lines);
        if (c.lines != 0)
        {
            EXPECT_NE(lines()[0].find("limited to 32"), std::string::npos) << lines()[0];
        }
    }
}

TEST_F(PlayersTest, IdentitiesAndTheTouchScreenSlotComeFromTheConfiguration)
{
    m_config.maxLocalPlayers = 3;
    m_config.maxPlayers = 2;
    m_config.playerIDInfos.push_back(identity("hero", "main"));
    m_config.playerIDInfos.push_back(identity("tablet", "DRC"));
    m_config.touchScreenPlayerIDName = String8("drc");
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();

    ASSERT_EQ(manager.getPlayerSlotCount(), 3u);
    EXPECT_EQ(manager.getPlayer(0)->getIdName(), StringID("hero"));
    EXPECT_EQ(manager.getPlayerIDInfoFromPlayerIndex(1), m_config.playerIDInfos[1]);
    // Only slots below both the identity count and the local count get one.
    EXPECT_FALSE(manager.getPlayer(2)->getIdName().isValid());
    EXPECT_EQ(manager.getPlayerIDInfoFromPlayerIndex(2), nullptr);
    // The channel matches ignoring case: slot 1 is the touch-screen player.
    Player* drc = manager.getDRCPlayer();
    ASSERT_EQ(drc, manager.getPlayer(1));
    EXPECT_FALSE(drc->isAvailable());
    EXPECT_EQ(drc->getKind(), Player::Kind_TouchScreen);
    EXPECT_EQ(visit(PlayerIterator(Player::TypeMask_TouchScreen), 0), std::vector<u32>{1});
    EXPECT_TRUE(lines().empty());
}

TEST_F(PlayersTest, ConnectingBindsTheControllerAndDisconnectingGivesItBack)
{
    TwoPads pads;
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    ActivationListener listener;
    m_events.registerEvent(EventPlayerActivationChanged::GetClassCRCStatic(), &listener);
    ASSERT_EQ(manager.getFreeControllerIds().size(), 2u);
    EXPECT_EQ(manager.getNextAvailablePlayerConnectedController(), 0u);

    manager.changePlayerConnection(true, 0xFFFFFFFFu, 1, true); // the default index, 0
    Player* first = manager.getPlayer(0);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(first->getControllerId(), 1u);
    EXPECT_EQ(manager.getFreeControllerIds().size(), 1u);
    EXPECT_EQ(manager.getLocalPlayerFromControllerId(1), first);
    EXPECT_EQ(manager.getLocalPlayerIndexFromControllerId(1), 0);
    EXPECT_EQ(manager.getNumActivePlayers(), 1u);
    // With one local player active, the next free one is offered.
    EXPECT_EQ(manager.getNextAvailablePlayerIndex(true), 1u);

    // A controller that is not free still binds; the free list keeps its ids.
    manager.connectPlayer(2, 7, false, false);
    EXPECT_EQ(manager.getPlayer(2)->getControllerId(), 7u);
    EXPECT_EQ(manager.getFreeControllerIds().size(), 1u);

    manager.disconnectPlayer(0);
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(first->hasController());
    EXPECT_EQ(manager.getFreeControllerIds().size(), 2u);
    EXPECT_EQ(manager.getLocalPlayerIndexFromControllerId(1), -1);

    ASSERT_EQ(listener.m_seen.size(), 3u);
    EXPECT_EQ(listener.m_seen[0].player, first);
    EXPECT_FALSE(listener.m_seen[0].hadJoinedBefore);
    EXPECT_TRUE(listener.m_seen[0].connectOption);
    EXPECT_TRUE(listener.m_seen[2].hadJoinedBefore);
    EXPECT_EQ(manager.m_activations, (std::vector<bool>{true, true, false}));
    m_events.unregisterEvent(EventPlayerActivationChanged::GetClassCRCStatic(), &listener);
}

// A player on a real controller counts in the statistics while active; one
// bound to a controller the input adapter does not have never does.
TEST_F(PlayersTest, ActivePlayersOnRealControllersCountInTheStatistics)
{
    TwoPads pads;
    GameStatsManager stats;
    stats.init();
    const StringID jump("jump");
    stats.AddAction(jump);
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    // What an action adds to this session for each player shows who counts.
    auto counted = [&](u32 player)
    {
        const f32 before = stats.GetTotalOf(jump, player, false);
        stats.ActionAddValue(jump, player, 1.0f);
        return stats.GetTotalOf(jump, player, false) > before;
    };

    manager.connectPlayer(0, 1, false, false);
    manager.connectPlayer(2, 7, false, false);
    EXPECT_TRUE(counted(0));
    EXPECT_FALSE(counted(2));
    EXPECT_FALSE(counted(1));

    manager.deactivatePlayer(0);
    EXPECT_FALSE(counted(0));
    manager.activatePlayer(0);
    EXPECT_TRUE(counted(0));
    manager.disconnectPlayer(0);
    EXPECT_FALSE(counted(0));
}

// The statistics have a slot per player of the game's configuration, and
// their default of 5 while no configuration is loaded.
TEST_F(PlayersTest, StatisticsTakeTheirPlayerSlotsFromTheConfiguration)
{
    // The statistics read the game's configuration through the rewards' table.
    const ZOR::Test::GameplayHooksScope hooks;
    setRewardGameHooks(GameManager::makeRewardHooks());
    m_config.maxPlayers = 3;
    ConfiguredGameManager manager(&m_config);
    {
        GameStatsManager stats;
        stats.init();
        EXPECT_EQ(stats.getPlayerCount(), 5u);
    }
    manager.loadTemplate();
    GameStatsManager stats;
    stats.init();
    EXPECT_EQ(stats.getPlayerCount(), 3u);
}

TEST_F(PlayersTest, TheCurrentActorIsTheMainActorOfTheModeOnTheScreen)
{
    const StringID screen("GS_Gameplay");
    Player player;
    Actor runner, swimmer, helper;
    player.registerActor(runner.getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
    player.registerActor(runner.getRef(), 1, screen, false, true, false, 0xFFFFFFFFu);
    player.registerActor(swimmer.getRef(), 2, screen, false, true, false, 0xFFFFFFFFu);
    player.registerActor(helper.getRef(), 2, screen, true, false, false, 0xFFFFFFFFu);
    ASSERT_EQ(player.getRegisteredActors().size(), 3u);
    EXPECT_EQ(player.getRegisteredActors()[0].gameModes.size(), 2u);

    player.setActive(true, screen);
    player.changeGameMode(1, screen);
    EXPECT_EQ(player.getActor(), &runner);
    EXPECT_TRUE(runner.isRunning());
    EXPECT_FALSE(swimmer.isRunning());
    EXPECT_TRUE(helper.isRunning()); // active in all modes

    player.changeGameMode(2, screen);
    EXPECT_EQ(player.getActor(), &swimmer);
    EXPECT_FALSE(runner.isRunning());

    // A mode served by no main actor leaves the player without one.
    player.changeGameMode(3, screen);
    EXPECT_EQ(player.getActor(), nullptr);
    EXPECT_FALSE(player.getCurrentActor().isValid());

    // Removing the current entry forgets it; a later entry keeps its place.
    player.changeGameMode(0, screen);
    player.unregisterActor(runner.getRef());
    EXPECT_EQ(player.getActor(), nullptr);
    player.changeGameMode(2, screen);
    player.unregisterActor(runner.getRef()); // already gone: nothing
    EXPECT_EQ(player.getActor(), &swimmer);
    EXPECT_TRUE(player.isRegisteredActor(helper.getRef()));
    // The stack actors are not the player's to destroy.
    player.unregisterActor(swimmer.getRef());
    player.unregisterActor(helper.getRef());
}

// A mode change through the controllers sends EventPlayerModeChanged to the
// player's actors; a refused or unknown mode changes nothing.
TEST_F(PlayersTest, ModeChangesGoThroughTheControllers)
{
    class ModeListener : public Actor
    {
    public:
        void onEvent(Event* event) override
        {
            if (event->IsClassCRC(EventPlayerModeChanged::GetClassCRCStatic()))
            {
                const auto* changed = static_cast<EventPlayerModeChanged*>(event);
                m_changes.push_back({changed->getPreviousGameMode(), changed->getGameMode()});
            }
            Actor::onEvent(event);
        }
        std::vector<std::pair<u32, u32>> m_changes;
    };
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    Player* player = manager.getPlayer(0);
    ModeListener actor;
    player->registerActor(actor.getRef(), 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
    player->registerActor(actor.getRef(), 1, StringID::Invalid, false, true, false, 0xFFFFFFFFu);

    manager.changePlayerGameModeWithControllers(player, 1, true);
    EXPECT_EQ(player->getGameMode(), 1u);
    manager.changePlayerGameModeWithControllers(player, 5, true); // no controller for it
    manager.m_accept = false;
    manager.changePlayerGameModeWithControllers(player, 0, true); // refused: stays queued
    EXPECT_EQ(player->getGameMode(), 1u);
    ASSERT_EQ(actor.m_changes.size(), 1u);
    EXPECT_EQ(actor.m_changes[0], std::make_pair(0xFFFFFFFFu, 1u));
    EXPECT_EQ(manager.m_modeChanges, 1u);
    player->unregisterActor(actor.getRef());
}

// The player world is loaded so that it goes live: its scene's load hook
// runs, the world is finalized and kept with the others.
TEST_F(PlayersTest, ThePlayerWorldGoesLiveOnceLoaded)
{
    WorldManager worlds;
    {
        ConfiguredGameManager manager(&m_config);
        manager.postLoadInit();
        World* world = manager.getPlayerWorld();
        ASSERT_NE(world, nullptr);
        for (u32 frames = 0; frames < 100 && worlds.isLoadingPending(); ++frames)
        {
            worlds.update(0.016f);
            worlds.endFrame();
        }
        EXPECT_TRUE(world->isLoaded());
        EXPECT_TRUE(world->isFinalized());
        EXPECT_EQ(worlds.getWorldCount(), 1u);
        manager.unloadGameResources();
        worlds.update(0.016f);
        worlds.endFrame();
    }
    worlds.destroy();
}

// The players' actors come from their identity's entry for the screen: the
// ordinary ones for every slot with an identity, a game mode's own on
// request; removing them asks each to go.
TEST_F(PlayersTest, ActorsAreSpawnedFromTheIdentityOfTheScreen)
{
    class WorldGameManager : public ConfiguredGameManager
    {
    public:
        using ConfiguredGameManager::ConfiguredGameManager;
        void setPlayerWorld(World* world)
        {
            m_playerWorld = world;
            m_playerWorldRef = world != nullptr ? world->getRef() : ObjectRef();
        }
    };
    auto actorInfo = [](const char* path, std::vector<u32> modes, bool main, bool allModes, bool byMode, u32 modeIndex)
    {
        PlayerIDInfo::ActorInfo info;
        info.path = Path(path);
        for (u32 mode : modes)
            info.gameModes.push_back(mode);
        info.isMainActor = main;
        info.activeInAllModes = allModes;
        info.spawnedByGameMode = byMode;
        info.gameModeIndex = modeIndex;
        return info;
    };
    const StringID screen("GS_Gameplay");
    PlayerIDInfo* hero = identity("hero", "main");
    PlayerIDInfo::GameScreenInfo gameplay;
    gameplay.gameScreenId = screen;
    gameplay.actorInfos.push_back(actorInfo("actors/hero.tpl", {0, 1}, true, false, false, 0xFFFFFFFFu));
    gameplay.actorInfos.push_back(actorInfo("actors/cape.tpl", {0}, false, true, false, 0xFFFFFFFFu));
    gameplay.actorInfos.push_back(actorInfo("actors/boat.tpl", {1}, true, false, true, 1));
    hero->gameScreenInfos.push_back(gameplay);
    m_config.maxLocalPlayers = 2;
    m_config.maxPlayers = 2;
    m_config.playerIDInfos.push_back(hero);

    WorldManager worlds;
    LoadWorldInfo load;
    load.path = Path("levels/players.isc");
    load.flags = LoadWorldInfo::Flag_Empty;
    World* playerWorld = worlds.createAndLoadWorld(load);
    ASSERT_NE(playerWorld, nullptr);
    {
        WorldGameManager manager(&m_config);
        manager.setPlayerWorld(playerWorld);
        manager.loadTemplate();
        manager.init();
        EXPECT_EQ(manager.getPlayerWorld(), playerWorld);
        manager.spawnPlayerActors(nullptr, screen);
        Player* player = manager.getPlayer(0);
        // Slot 1 has no identity: nothing spawned for it.
        EXPECT_TRUE(manager.getPlayer(1)->getRegisteredActors().empty());
        ASSERT_EQ(player->getRegisteredActors().size(), 2u);
        EXPECT_EQ(player->getRegisteredActors()[0].gameModes.size(), 2u);
        EXPECT_TRUE(player->getRegisteredActors()[1].activeInAllModes);
        manager.connectPlayer(0, 0, false, false);
        manager.setCurrentGameScreenClassId(screen);
        manager.changePlayerGameModeWithControllers(player, 1, false);
        Actor* heroActor = player->getActor();
        ASSERT_NE(heroActor, nullptr);
        EXPECT_EQ(heroActor->getRef(), player->getRegisteredActors()[0].actor);

        manager.spawnGameModePlayersActors(1, screen);
        ASSERT_EQ(player->getRegisteredActors().size(), 3u);
        EXPECT_TRUE(player->getRegisteredActors()[2].spawnedByGameMode);
        EXPECT_EQ(player->getRegisteredActors()[2].gameModeIndex, 1u);

        // A second spawn for the screen keeps the game mode's actor and
        // replaces the others.
        manager.spawnPlayerActors(nullptr, screen);
        EXPECT_EQ(player->getRegisteredActors().size(), 3u);
        EXPECT_TRUE(heroActor->hasStatus(Pickable::Status_DestructionRequested));

        manager.removePlayerActors(screen);
        EXPECT_TRUE(player->getRegisteredActors().empty());
        EXPECT_EQ(player->getActor(), nullptr);
        manager.destroyInternal();
    }
    worlds.destroy();
}

// The pursuer closest along the camera direction (no camera manager: +x):
// the dead, the inactive and the touch-screen kind (unless asked) are passed
// over; reverse measures from the actor to the players.
class DeadActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventQueryIsDead::GetClassCRCStatic()))
            static_cast<EventQueryIsDead*>(event)->setIsDead(true);
        Actor::onEvent(event);
    }
};

TEST_F(PlayersTest, ClosestPursuerAlongTheCameraDirection)
{
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    const StringID screen("GS_Gameplay");
    Actor self, far, near, touch;
    DeadActor dead;
    self.set2DPos(Vec2d(0.0f, 0.0f));
    Actor* actors[] = {&far, &near, &dead, &touch};
    const f32 xs[] = {-5.0f, -2.0f, -1.0f, -0.5f};
    manager.getPlayer(3)->makeTouchScreenPlayer();
    for (u32 i = 0; i < 4; ++i)
    {
        actors[i]->set2DPos(Vec2d(xs[i], 0.0f));
        Player* player = manager.getPlayer(i);
        player->registerActor(actors[i]->getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
        player->registerActor(actors[i]->getRef(), 1, screen, false, true, false, 0xFFFFFFFFu);
        player->setActive(true, screen);
        player->changeGameMode(1, screen);
        ASSERT_EQ(manager.getActivePlayer(i), actors[i]);
    }
    struct Case
    {
        bool includeKind4, reverse;
        const Actor* pursuer;
        f32 distance;
    };
    const Case cases[] = {
        {false, false, &near, 2.0f},
        {true, false, &touch, 0.5f},
        {false, true, &far, -5.0f},
    };
    for (const Case& c : cases)
    {
        f32 distance = 0.0f;
        EXPECT_EQ(AIUtils::getClosestPursuer(&self, distance, c.includeKind4, c.reverse), c.pursuer);
        EXPECT_EQ(distance, c.distance);
    }
    f32 distance = 0.0f;
    EXPECT_EQ(AIUtils::getClosestPursuer(nullptr, distance, true, false), nullptr);
    EXPECT_EQ(distance, FLT_MAX);
    for (u32 i = 0; i < 4; ++i)
        manager.getPlayer(i)->unregisterActor(actors[i]->getRef());
}

// The player queries of the AI helpers: every active player's actor, those
// of one depth layer, and the lead living player of the asking actor's
// layer (no camera manager, so no map direction: the nearest one).
TEST_F(PlayersTest, PlayerActorsByLayerAndTheLeadLivingPlayer)
{
    ConfiguredGameManager manager(&m_config);
    manager.loadTemplate();
    manager.init();
    const StringID screen("GS_Gameplay");
    Actor self, far, near, deep, idle;
    Actor* actors[] = {&far, &near, &deep, &idle};
    const Vec3d places[] = {Vec3d(-6, 0, 0.2f), Vec3d(3, 0, -0.4f), Vec3d(1, 0, 2), Vec3d(0.5f, 0, 0)};
    for (u32 i = 0; i < 4; ++i)
    {
        actors[i]->setPos(places[i]);
        Player* player = manager.getPlayer(i);
        player->registerActor(actors[i]->getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
        player->registerActor(actors[i]->getRef(), 1, screen, false, true, false, 0xFFFFFFFFu);
        // The last player stays inactive.
        player->setActive(i < 3, screen);
        player->changeGameMode(1, screen);
    }
    ASSERT_EQ(manager.getActivePlayer(3), nullptr);

    SafeArray<Actor*, 8> all;
    all.push_back(&self); // kept: the array is appended to
    AIUtils::getPlayers(all);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1], &far);
    EXPECT_EQ(all[2], &near);
    EXPECT_EQ(all[3], &deep);

    struct Layer
    {
        f32 depth;
        std::vector<Actor*> actors;
    };
    for (const Layer& l : {Layer{0.0f, {&far, &near}}, Layer{2.0f, {&deep}}, Layer{5.0f, {}}})
    {
        SafeArray<Actor*, 8> found;
        AIUtils::getPlayersWithFilter(DepthRange(l.depth), found, PlayerIterator::Flag_Active);
        EXPECT_EQ(std::vector<Actor*>(found.begin(), found.end()), l.actors) << l.depth;
    }

    struct Lead
    {
        Vec3d self;
        const Actor* lead;
    };
    for (const Lead& l : {Lead{Vec3d(0, 0, 0), &near}, Lead{Vec3d(-4, 0, 0), &far}, Lead{Vec3d(9, 0, 2), &deep},
                          Lead{Vec3d(0, 0, 5), nullptr}})
    {
        self.setPos(l.self);
        EXPECT_EQ(AIUtils::getLeadLivePlayer(&self, 0), l.lead) << l.self.x << " " << l.self.z;
    }
    EXPECT_EQ(AIUtils::getLeadLivePlayer(nullptr, 0), nullptr);
    for (u32 i = 0; i < 4; ++i)
        manager.getPlayer(i)->unregisterActor(actors[i]->getRef());
}
