// Game-mode controllers: activation once every activator player is in the
// mode, queued mode-change requests, the mode's parameters per screen, and
// the manager handing parameters to the controller of their mode.

#include "LogLineCapture.h"

#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/scene/SceneConfigs.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameModeController.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/Player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 NoMode = 0xFFFFFFFFu;

class RecordingController : public GameModeController
{
public:
    using GameModeController::GameModeController;
    void onActivated() override { m_calls.push_back("activated"); }
    void onDesactivated() override { m_calls.push_back("desactivated"); }
    bool onGameModeParametersCreated() override
    {
        m_calls.push_back("created");
        return m_accept;
    }
    void onGameModeParametersBeforeDestroy() override { m_calls.push_back("destroy"); }
    void spawnPlayerActors(const StringID& screenId) override { m_calls.push_back("spawn " + screenName(screenId)); }
    void onPlayerActorsRemoved(const StringID& screenId) override
    {
        m_calls.push_back("removed " + screenName(screenId));
    }
    static std::string screenName(const StringID& screenId)
    {
        return screenId == StringID("ScreenA") ? "A" : screenId == StringID("ScreenB") ? "B" : "?";
    }

    bool m_accept = true;
    std::vector<std::string> m_calls;
};

class ModeEvents : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        const auto* changed = static_cast<const EventPlayerModeChanged*>(event);
        m_events.push_back({changed->getPreviousGameMode(), changed->getGameMode(), changed->getActivator()});
    }
    struct Seen
    {
        u32 previous, mode;
        ObjectRef activator;
    };
    std::vector<Seen> m_events;
};

class GameModeControllerTest : public ::testing::Test
{
protected:
    GameModeControllerTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_log.emplace();
        m_ids = new IdServer();
        Singletons::m_this->m_eventManager = &m_events;
        m_events.registerEvent(EventPlayerModeChanged::GetClassCRCStatic(), &m_modeEvents);
        m_game = new GameManager();
        GameManager::s_instance = m_game;
        m_game->init();
        m_game->setGameScreen(&m_screen);
        for (u32 mode = 0; mode < 2; ++mode)
        {
            m_controllers[mode] = GameModeController::CreateController<RecordingController>(mode);
            m_game->setGameModeController(mode, m_controllers[mode]);
        }
    }
    ~GameModeControllerTest() override
    {
        delete m_game;
        for (Actor* actor : m_actors)
            delete actor;
        m_events.unregisterEvent(EventPlayerModeChanged::GetClassCRCStatic(), &m_modeEvents);
        Singletons::m_this->m_eventManager = nullptr;
        delete m_ids;
        m_log.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Player* player(u32 index) const { return m_game->getPlayer(index); }
    // A main actor of the player for the mode in the current screen.
    Actor* giveActor(u32 index, u32 mode)
    {
        Actor* actor = new Actor();
        m_actors.push_back(actor);
        player(index)->registerActor(ActorRef(actor->getRef()), mode, m_game->getCurrentGameScreenClassId(), false,
                                     true, false, NoMode);
        return actor;
    }

    std::optional<ZOR::Test::LogLineCapture> m_log;
    IdServer* m_ids = nullptr;
    EventManager m_events;
    ModeEvents m_modeEvents;
    GameScreen m_screen;
    GameManager* m_game = nullptr;
    RecordingController* m_controllers[2] = {};
    std::vector<Actor*> m_actors;
};

using Calls = std::vector<std::string>;

// Two active activator players, one in mode 0 and one in mode 1: mode 0
// waits for the second, then activates once with one event; it goes
// inactive as soon as one of them leaves.
TEST_F(GameModeControllerTest, ModeActivatesWhenEveryActivatorIsIn)
{
    for (u32 i = 0; i < 2; ++i)
    {
        giveActor(i, 0);
        giveActor(i, 1);
        m_game->activatePlayer(i);
    }
    m_game->changePlayerGameMode(player(0), 0, false);
    m_game->changePlayerGameMode(player(1), 1, false);
    EXPECT_FALSE(m_controllers[0]->isActive());
    EXPECT_FALSE(m_controllers[1]->isActive());
    EXPECT_TRUE(m_modeEvents.m_events.empty());

    m_game->changePlayerGameMode(player(1), 0, false);
    EXPECT_TRUE(m_controllers[0]->isActive());
    EXPECT_EQ(m_controllers[0]->m_calls, (Calls{"activated"}));
    ASSERT_EQ(m_modeEvents.m_events.size(), 1u);
    EXPECT_EQ(m_modeEvents.m_events[0].previous, NoMode);
    EXPECT_EQ(m_modeEvents.m_events[0].mode, 0u);
    EXPECT_EQ(m_modeEvents.m_events[0].activator, player(1)->getCurrentActor()); // the last activator

    // A checkpoint load while active says so again, with no activator.
    m_controllers[0]->onCheckPointLoaded(ObjectRef());
    ASSERT_EQ(m_modeEvents.m_events.size(), 2u);
    EXPECT_EQ(m_modeEvents.m_events[1].activator, ObjectRef());

    m_game->changePlayerGameMode(player(0), 1, false);
    EXPECT_FALSE(m_controllers[0]->isActive());
    EXPECT_EQ(m_controllers[0]->m_calls, (Calls{"activated", "desactivated"}));
}

TEST_F(GameModeControllerTest, RequestsWaitForAnActorOfTheMode)
{
    m_game->activatePlayer(2);
    m_game->changePlayerGameMode(player(2), 0, true);
    m_game->changePlayerGameMode(player(2), 0, true);
    EXPECT_EQ(player(2)->getGameMode(), NoMode);
    ASSERT_EQ(m_controllers[0]->getPendingRequests().size(), 1u); // queued once
    m_game->update(1.0f / 30.0f);
    EXPECT_EQ(m_controllers[0]->getPendingRequests().size(), 1u);

    giveActor(2, 0);
    m_game->update(1.0f / 30.0f);
    EXPECT_TRUE(m_controllers[0]->getPendingRequests().empty());
    EXPECT_EQ(player(2)->getGameMode(), 0u);

    // A main actor being destroyed does not take the player into its mode.
    Actor* leaving = giveActor(3, 1);
    leaving->requestDestruction();
    m_game->activatePlayer(3);
    m_game->changePlayerGameMode(player(3), 1, true);
    EXPECT_EQ(player(3)->getGameMode(), NoMode);
    EXPECT_EQ(m_controllers[1]->getPendingRequests().size(), 1u);
    m_game->changePlayerGameMode(player(3), NoMode, false);

    // Changing through another controller drops the requests left elsewhere.
    m_game->changePlayerGameMode(player(2), 1, true);
    EXPECT_EQ(m_controllers[1]->getPendingRequests().size(), 1u);
    giveActor(2, 1);
    m_game->changePlayerGameMode(player(2), NoMode, false);
    EXPECT_TRUE(m_controllers[1]->getPendingRequests().empty());
}

TEST_F(GameModeControllerTest, ParametersAreCopiedOncePerScreen)
{
    DefaultCSharpClass_GameModeParameters parameters;
    parameters.gameMode = 1;
    const StringID screenA("ScreenA");
    const StringID screenB("ScreenB");
    RecordingController& controller = *m_controllers[1];

    controller.registerGameModeParameters(nullptr, screenA);
    controller.registerGameModeParameters(&parameters, StringID::Invalid);
    EXPECT_EQ(controller.getParameters(), nullptr);

    controller.registerGameModeParameters(&parameters, screenA);
    const GameModeParameters* copy = controller.getParameters();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &parameters);
    EXPECT_EQ(copy->GetObjectClassCRC(), parameters.GetObjectClassCRC());
    EXPECT_EQ(copy->gameMode, 1u);
    EXPECT_EQ(controller.getParametersScreenId(), screenA);

    controller.registerGameModeParameters(&parameters, screenA); // kept as it is
    EXPECT_EQ(controller.getParameters(), copy);

    controller.registerGameModeParameters(&parameters, screenB); // replaced
    EXPECT_EQ(controller.getParametersScreenId(), screenB);
    EXPECT_EQ(controller.m_calls, (Calls{"created", "destroy", "created"}));

    controller.unregisterGameModeParameters(screenA);
    EXPECT_NE(controller.getParameters(), nullptr);
    controller.unregisterGameModeParameters(screenB);
    EXPECT_EQ(controller.getParameters(), nullptr);

    // A controller that refuses the copy deletes it.
    controller.m_calls.clear();
    controller.m_accept = false;
    controller.registerGameModeParameters(&parameters, screenA);
    EXPECT_EQ(controller.getParameters(), nullptr);
    EXPECT_EQ(controller.m_calls, (Calls{"created", "destroy"}));
}

// Scene configurations can come from downloads: parameters naming a mode
// without a controller are skipped with a log line.
TEST_F(GameModeControllerTest, ParametersForAModeWithoutControllerAreSkipped)
{
    DefaultCSharpClass_GameModeParameters forMode0, forMode7, forNoMode;
    forMode0.gameMode = 0;
    forMode7.gameMode = 7;
    forNoMode.gameMode = NoMode;
    vector<GameModeParameters*, MemoryId::mId_Vector> list;
    list.push_back(&forMode7);
    list.push_back(&forNoMode);
    list.push_back(nullptr);
    list.push_back(&forMode0);
    m_log->clear();
    m_game->registerAllGameModeParameters(list, StringID("ScreenA"));
    EXPECT_NE(m_controllers[0]->getParameters(), nullptr);
    EXPECT_EQ(m_controllers[1]->getParameters(), nullptr);
    const std::vector<std::string> warnings = m_log->lineList(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("0x00000007"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("0xFFFFFFFF"), std::string::npos) << warnings[1];

    m_game->unregisterAllGameModeParameters(StringID("ScreenA"));
    EXPECT_EQ(m_controllers[0]->getParameters(), nullptr);
}
// Spawning the players' actors gives the scene configuration's parameters to
// the controllers of their modes, then lets every controller spawn its own;
// removing them takes the parameters back before every controller is told.
TEST_F(GameModeControllerTest, PlayerActorsSpawnAndRemovalReachEveryController)
{
    DefaultSceneConfig config;
    DefaultCSharpClass_GameModeParameters* forMode1 = new DefaultCSharpClass_GameModeParameters();
    forMode1->gameMode = 1;
    config.getGameModeParameters().push_back(forMode1);
    const StringID screenA("ScreenA");

    m_game->spawnPlayerActors(&config, screenA);
    EXPECT_EQ(m_controllers[0]->getParameters(), nullptr);
    ASSERT_NE(m_controllers[1]->getParameters(), nullptr);
    EXPECT_EQ(m_controllers[1]->getParametersScreenId(), screenA);
    EXPECT_EQ(m_controllers[0]->m_calls, (Calls{"spawn A"}));
    EXPECT_EQ(m_controllers[1]->m_calls, (Calls{"created", "spawn A"}));

    // Without a configuration the controllers still spawn theirs.
    m_game->spawnPlayerActors(nullptr, StringID("ScreenB"));
    EXPECT_EQ(m_controllers[0]->m_calls, (Calls{"spawn A", "spawn B"}));

    m_game->removePlayerActors(screenA);
    EXPECT_EQ(m_controllers[1]->getParameters(), nullptr);
    EXPECT_EQ(m_controllers[0]->m_calls, (Calls{"spawn A", "spawn B", "removed A"}));
    EXPECT_EQ(m_controllers[1]->m_calls, (Calls{"created", "spawn A", "spawn B", "destroy", "removed A"}));
}
} // namespace
} // namespace ZOR
