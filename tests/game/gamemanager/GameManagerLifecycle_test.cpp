// The game manager's frame: the start event, the screen list, the camera
// zoom, and the events it answers.

#include "EngineHookEntry.h"
#include "EngineObjects.h"
#include "GameManagerTestSupport.h"
#include "GameplayHooksScope.h"

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Mobile/LKF_iRate_Manager.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/UI/UIMenuManager_Template.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

namespace ZOR::GameManagerTest
{
namespace
{
// A screen that counts its updates and, on its first one, may make a
// successor through the manager.
class CountingScreen : public LKF_GameScreen
{
public:
    CountingScreen(TestGameManager& manager, int* deleted) : m_manager(manager), m_deleted(deleted) {}
    ~CountingScreen() override
    {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }
    void update(f32) override
    {
        if (++updates == 1 && makeSuccessor)
        {
            successor = new CountingScreen(m_manager, nullptr);
            m_manager.adoptScreen(successor);
        }
    }
    int updates = 0;
    bool makeSuccessor = false;
    CountingScreen* successor = nullptr;

private:
    TestGameManager& m_manager;
    int* m_deleted;
};

class ExitRecorder : public Recorder
{
public:
    void onHeard(Event* event) override { pages.push_back(static_cast<EventExitComicStrip*>(event)->getPageNumber()); }
    std::vector<u32> pages;
};

class GameManagerLifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
        game.addMap("map_hub", "world/hub/map_hub.isc", 0, EpisodeID_None, 0);
        game.config.m_mainMenuMapPath = Path("world/menu/mainmenu_mobile.isc");
    }
    void TearDown() override
    {
        if (started)
            game.manager->destroyInternal();
    }
    void start()
    {
        game.manager->init();
        started = true;
    }

    Game game;
    bool started = false;
};

TEST_F(GameManagerLifecycle, TheStartEventIsBroadcastOnceOnTheFirstUpdate)
{
    EventGeneric* startEvent = new EventGeneric();
    startEvent->setId(StringID("game_start"));
    game.config.m_startEvent = startEvent;
    Recorder heard;
    game.events.registerEvent(EventGeneric::GetClassCRCStatic(), &heard);
    start();
    EXPECT_EQ(heard.count(EventGeneric::GetClassCRCStatic()), 0u);
    game.manager->update(0.016f);
    EXPECT_EQ(heard.count(EventGeneric::GetClassCRCStatic()), 1u);
    game.manager->update(0.016f);
    EXPECT_EQ(heard.count(EventGeneric::GetClassCRCStatic()), 1u);
}

TEST_F(GameManagerLifecycle, ScreensJoinOnTheNextFrameAndLeaveWhenMarked)
{
    int deleted = 0;
    CountingScreen* first = new CountingScreen(*game.manager, &deleted);
    first->makeSuccessor = true;
    CountingScreen* doomed = new CountingScreen(*game.manager, &deleted);
    doomed->setToDelete(true);
    game.manager->adoptScreen(first);
    game.manager->adoptScreen(doomed);

    game.manager->updateGameScreen(0.016f);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(deleted, 1); // the marked screen, never updated
    ASSERT_NE(first->successor, nullptr);
    EXPECT_EQ(first->successor->updates, 0); // made during the walk: waits
    EXPECT_EQ(game.manager->getGameScreens().size(), 1u);

    game.manager->updateGameScreen(0.016f);
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(first->successor->updates, 1);

    // A marked current screen is deleted and no longer current.
    game.manager->setGameScreen(first);
    first->setToDelete(true);
    game.manager->updateGameScreen(0.016f);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(game.manager->getCurrentGameScreen(), nullptr);
    EXPECT_EQ(game.manager->getGameScreens().size(), 1u);

    // Unloading the game's resources deletes the live screens and those
    // waiting for the next frame.
    game.manager->adoptScreen(new CountingScreen(*game.manager, &deleted));
    game.manager->unloadGameResources();
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(game.manager->getGameScreens().empty());
    EXPECT_TRUE(game.manager->getNewGameScreens().empty());
}

TEST_F(GameManagerLifecycle, TheCameraZoomWaitsForItsDelayThenApproachesTheTarget)
{
    start();
    game.manager->setCameraZoomTarget(2.0f);
    game.manager->setCameraZoomDelay(0.5f);
    game.manager->update(0.25f);
    game.manager->update(0.25f);
    EXPECT_FLOAT_EQ(game.manager->getCameraZoom(), 1.0f);
    game.manager->update(0.1f);
    EXPECT_FLOAT_EQ(game.manager->getCameraZoom(), 1.0f + 0.1f * 1.2f * 1.0f);
    game.manager->update(0.1f);
    EXPECT_FLOAT_EQ(game.manager->getCameraZoom(), 1.12f + 0.1f * 1.2f * (2.0f - 1.12f));
}

TEST_F(GameManagerLifecycle, TheMainMenuMapInComicStripModeLeavesTheStripAndNeverLoads)
{
    start();
    ExitRecorder exits;
    game.events.registerEvent(EventExitComicStrip::GetClassCRCStatic(), &exits);
    LKF_GameScreen screen;
    game.manager->setGameScreen(&screen);
    game.manager->setIsInBDMode(true);
    LKF_EventComicStrip strip;
    strip.setPage(7);
    game.events.broadcastEvent(&strip);

    EventLoadMap toMenu;
    toMenu.setMap(game.config.m_mainMenuMapPath);
    game.manager->onEvent(&toMenu);

    EXPECT_EQ(exits.pages, std::vector<u32>{7});
    EXPECT_FALSE(game.manager->isMapLoadRequested());
    EXPECT_TRUE(game.manager->isBackToMainMenuRequested());
    EXPECT_EQ(screen.getBackToMainMenuRequest(), 2u);
    EXPECT_TRUE(game.manager->getCurrentMapPath().isEmpty());

    // Any other map is loaded.
    EventLoadMap toMap;
    toMap.setMap(Path("world/a/map_a.isc"));
    game.manager->onEvent(&toMap);
    EXPECT_TRUE(game.manager->isMapLoadRequested());
    EXPECT_EQ(game.manager->getMapToLoad(), Path("world/a/map_a.isc"));
    game.manager->setGameScreen(nullptr);
}

// The network and online-account modules, not connected after start-up.
void registerAccountModules(online::OLS_ModuleManager_Base& modules)
{
    modules.networkModuleIndex = modules.addModule(new online::Module());
    modules.loginModuleIndex = modules.addModule(new online::Module(modules.getModule(modules.networkModuleIndex)));
}

TEST_F(GameManagerLifecycle, ComingBackWithoutTheOnlineAccountHoldsThePauseMenuOffers)
{
    start();
    EventSetForeground foreground;
    // Without online modules nothing tells of a lost connection.
    game.manager->onEvent(&foreground);
    EXPECT_TRUE(game.manager->onlineOffersAllowed());

    ZOR::Test::GameplayHooksScope hooks;
    ZOR::Test::setEngineHookEntry(&OnlineModuleHooks::registerBaseModules, &registerAccountModules);
    ZOR::Test::setEngineHookEntry(&OnlineModuleHooks::registerGameModules, nullptr);
    NetworkServices services;
    services.initialize(0, 0, false, 0, online::ConfigurationType_Default, false);
    Singletons::m_this->m_networkServices = &services;
    online::OLS_ModuleManager_LKF* modules = services.getModuleManager();
    ASSERT_NE(modules, nullptr);
    online::Module* network = modules->getModule(modules->networkModuleIndex);
    online::Module* account = modules->getModule(modules->loginModuleIndex);
    ASSERT_NE(account, nullptr);
    struct Case
    {
        bool networkConnected;
        bool accountConnected;
        bool offersAllowed;
    };
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}})
    {
        network->setState(c.networkConnected ? online::Module::State_Connected : online::Module::State_Disconnected);
        account->setState(c.accountConnected ? online::Module::State_Connected : online::Module::State_Disconnected);
        game.manager->allowOnlineOffers();
        game.manager->onEvent(&foreground);
        EXPECT_EQ(game.manager->onlineOffersAllowed(), c.offersAllowed) << c.networkConnected << c.accountConnected;
    }

    Singletons::m_this->m_networkServices = nullptr;
    services.terminate();
}

TEST_F(GameManagerLifecycle, TheReusedLoadEventLoadsOnlyMapsOfAnEpisode)
{
    start();
    struct Case
    {
        const char* path;
        bool loads;
    };
    for (const Case& c :
         {Case{"world/hub/map_hub.isc", false}, Case{"world/x/none.isc", false}, Case{"world/a/map_a.isc", true}})
    {
        game.manager->invalidateMapLoadRequest();
        QD2_EventLoadMap event;
        event.setMapPath(Path(c.path));
        game.events.broadcastEvent(&event);
        EXPECT_EQ(game.manager->isMapLoadRequested(), c.loads) << c.path;
    }
}

TEST_F(GameManagerLifecycle, GenericEventsPauseAndResumeThroughTheCurrentScreen)
{
    start();
    EventGeneric pause;
    pause.setId(StringID("pause"));
    game.events.broadcastEvent(&pause);
    EXPECT_EQ(game.manager->getCurrentPauseLevel(), 0u); // no screen: ignored

    LKF_GameScreen screen;
    game.manager->setGameScreen(&screen);
    game.events.broadcastEvent(&pause);
    EXPECT_EQ(game.manager->getCurrentPauseLevel(), 1u);
    EventGeneric other;
    other.setId(StringID("other"));
    game.events.broadcastEvent(&other);
    EXPECT_EQ(game.manager->getCurrentPauseLevel(), 1u);
    EventGeneric resume;
    resume.setId(StringID("resume"));
    game.events.broadcastEvent(&resume);
    EXPECT_EQ(game.manager->getCurrentPauseLevel(), 0u);
    game.manager->setGameScreen(nullptr);
}

TEST_F(GameManagerLifecycle, CreditsCompleteTheCurrentLevelAndAskForTheCredits)
{
    start();
    ASSERT_TRUE(game.manager->loadMap(Path("world/a/map_a.isc")));
    game.manager->saves.clear();
    LKF_GameScreen screen;
    game.manager->setGameScreen(&screen);
    Recorder heard;
    game.events.registerEvent(LKF_EventProgression::GetClassCRCStatic(), &heard);

    EventCreditsStart credits;
    game.events.broadcastEvent(&credits);

    EXPECT_TRUE(game.manager->getIsLevelCompleted(Path("world/a/map_a.isc")));
    EXPECT_EQ(heard.count(LKF_EventProgression::GetClassCRCStatic()), 1u);
    EXPECT_EQ(game.manager->saves, std::vector<u32>{LKF_GameManager::SaveTag_Completion});
    EXPECT_EQ(screen.getBackToMainMenuRequest(), 2u);
    EXPECT_TRUE(game.manager->isCreditsRequested());
    game.manager->setGameScreen(nullptr);
}

TEST_F(GameManagerLifecycle, AVisitedLevelIsRecordedAndSaved)
{
    start();
    EventLevelVisited visited;
    visited.setLevelName(StringID("map_a"));
    game.events.broadcastEvent(&visited);
    EXPECT_TRUE(game.manager->getIsLevelVisited(Path("world/a/map_a.isc")));
    EXPECT_EQ(game.manager->saves, std::vector<u32>{LKF_GameManager::SaveTag_Progress});
}

TEST_F(GameManagerLifecycle, StartUpWithoutARegisteredBootScreenSkipsIt)
{
    start();
    EXPECT_TRUE(game.manager->getNewGameScreens().empty());
    EXPECT_TRUE(game.manager->getGameScreens().empty());
    EXPECT_TRUE(game.events.isEventRegistered(EventCreditsStart::GetClassCRCStatic(), game.manager.get()));
    game.manager->update(0.016f);
    EXPECT_EQ(game.manager->getCurrentGameScreen(), nullptr);
}

TEST_F(GameManagerLifecycle, StartUpShowsTheFirstViewOnly)
{
    View* first = View::createView("game_first", View::MASK_MAIN, false, 0u, nullptr);
    View* second = View::createView("game_second", View::MASK_1, false, 0xFFFFFFFFu, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(View::m_views[0], first);
    first->setActive(false);
    second->setActive(false);
    start();
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(second->isActive());
    View::deleteView(second);
    View::deleteView(first);
}

TEST_F(GameManagerLifecycle, TheLoadingIconIsFoundInTheMenusOnceAndKeepsRunning)
{
    EngineObjects objects{false};
    WorldManager worlds;
    WorldManager* previousWorlds = Singletons::m_this->m_worldManager;
    Singletons::m_this->m_worldManager = &worlds;
    UIMenuManager_Template menuConfig;
    UIMenuManager_Template::MenuInfo info;
    info.scenePath = Path("menus/loading.isc");
    menuConfig.menuInfos.push_back(info);
    UIMenuManager menus;
    menus.setConfig(&menuConfig);
    menus.loadMenus();
    for (u32 frame = 0; frame < 10 && worlds.isLoadingPending(); ++frame)
    {
        worlds.update(0.016f);
        worlds.endFrame();
    }
    ASSERT_EQ(menus.getMenuWorlds().size(), 1u);
    World* world = menus.getMenuWorlds()[0];
    ASSERT_NE(world->getRootScene(), nullptr);
    Actor* icon = new Actor();
    icon->setUserFriendly("dog_loading");
    icon->setIsRunning(false);
    world->getRootScene()->addActor(icon);
    Singletons::m_this->m_menuManager = &menus;

    start();
    game.manager->update(0.016f);
    EXPECT_TRUE(icon->isRunning()); // it plays while the game is paused for loading
    icon->setIsRunning(false);
    game.manager->update(0.016f);
    EXPECT_FALSE(icon->isRunning()); // found once: not set up again

    game.manager->destroyInternal();
    started = false;
    game.manager->unloadGameResources(); // the player world
    Singletons::m_this->m_menuManager = nullptr;
    menus.unloadMenus();
    worlds.flushPendingDelete();
    Singletons::m_this->m_worldManager = previousWorlds;
}

TEST_F(GameManagerLifecycle, ShutDownStopsListening)
{
    start();
    game.manager->destroyInternal();
    started = false;
    EXPECT_FALSE(game.events.isEventRegistered(EventCreditsStart::GetClassCRCStatic(), game.manager.get()));
    EXPECT_FALSE(game.events.isEventRegistered(LKF_EventComicStrip::GetClassCRCStatic(), game.manager.get()));
    EXPECT_EQ(game.manager->getGameConfig(), nullptr);
}

// The input manager and the touch surfaces outlive the game manager at
// shut-down: neither may keep calling it once it is gone.
TEST_F(GameManagerLifecycle, ShutDownLeavesTheInputAndTouchListeners)
{
    ZInputManager input;
    PadInput pad;
    ZInputManager* previous = Singletons::m_this->m_inputManager;
    Singletons::m_this->m_inputManager = &input;
    TouchSurfacesManager& touches = pad.getTouchSurfacesManager();
    start();
    EXPECT_EQ(input.getListenerCount(ZInputManager::Category_Gameplay), 1u);
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Gameplay), 1u);

    game.manager->destroyInternal();
    started = false;
    EXPECT_FALSE(game.manager->registered);
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Gameplay), 0u);
    Singletons::m_this->m_inputManager = previous;
}
} // namespace
} // namespace ZOR::GameManagerTest

namespace ZOR::GameManagerTest
{
namespace
{
// The service managers the game's interface makes; the manager starts and
// runs the ones that exist.
class ServiceManagers
{
public:
    ServiceManagers()
    {
        LKF_ClueManager::s_instance = &clues;
        LKF_CharDiaManager::s_instance = &diary;
        LKF_iRate_Manager::s_instance = &rating;
    }
    ~ServiceManagers()
    {
        LKF_ClueManager::s_instance = nullptr;
        LKF_CharDiaManager::s_instance = nullptr;
        LKF_iRate_Manager::s_instance = nullptr;
    }
    LKF_ClueManager clues;
    LKF_CharDiaManager diary;
    LKF_iRate_Manager rating;
};

TEST_F(GameManagerLifecycle, StartUpAndFrameRunTheServiceManagersThatExist)
{
    ServiceManagers services;
    EXPECT_FALSE(services.rating.isListening());
    start();
    EXPECT_TRUE(services.rating.isListening()); // its init ran

    // Started: the clue manager hears its zones.
    LKF_EventClue zone;
    zone.getBatch().items.resize(2);
    game.events.broadcastEvent(&zone);
    EXPECT_EQ(services.clues.getItems().size(), 2u);

    game.manager->update(0.25f);
    EXPECT_TRUE(services.clues.isClosingFinished());
    game.manager->destroyInternal();
    started = false;
}
} // namespace
} // namespace ZOR::GameManagerTest
