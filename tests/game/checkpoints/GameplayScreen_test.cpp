// The gameplay screen's prefetch: where it starts (the stored checkpoint of a
// continued map, else the first), the last-checkpoint data it keeps or drops,
// and the four readiness checks it waits for before it reports itself ready.

#include "../gamemanager/GameManagerTestSupport.h"
#include "CheckpointActors.h"
#include "EngineObjects.h"

#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/GameInterface.h"
#include "gameplay/Managers/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ZOR;
using namespace ZOR::CheckpointTest;
using namespace ZOR::GameManagerTest;

namespace
{
// The loading screen or main menu that follows: ready when the test says.
template <u32 Id>
class SuccessorProbe : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SuccessorProbe, LKF_GameScreen, Id)

public:
    void prepare() override { ++prepared; }
    u32 prepared = 0;
};
using LoadingProbe = SuccessorProbe<LKF_GameManager::GS_LoadingClassId>;
using MenuProbe = SuccessorProbe<LKF_GameManager::GS_MainMenuClassId>;

// The screen with its prefetch steps in reach.
class GameplayScreen : public LKF_GS_Gameplay
{
public:
    using LKF_GS_Gameplay::isPrefetchDone;
    bool pauseVoice() const { return m_pauseVoiceCommand; }
    bool clueVoice() const { return m_clueVoiceCommand; }
    bool resumeVoice() const { return m_resumeVoiceCommand; }
    ~GameplayScreen() override { m_world = nullptr; } // the test's world
};

// The level start and the encyclopaedia's close as broadcast.
class LevelEvents : public Recorder
{
public:
    explicit LevelEvents(EventManager& events) : m_events(events)
    {
        for (u32 id : kClasses)
            m_events.registerEvent(id, this);
    }
    ~LevelEvents() override
    {
        for (u32 id : kClasses)
            m_events.unregisterEvent(id, this);
    }
    void onHeard(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventStartSequence::GetClassCRCStatic()))
        {
            const auto* start = static_cast<const LKF_EventStartSequence*>(event);
            levelStart = {start->getSequence(), start->getMapOrder(), start->getEpisode(), start->getCheckpointCount()};
        }
        else if (event->IsClassCRC(LKF_EventWiki::GetClassCRCStatic()))
        {
            const auto* wiki = static_cast<const LKF_EventWiki*>(event);
            wikiClose = wiki->getShow() && !wiki->getClear() && !wiki->getCollectible() &&
                        wiki->getItemId() == 0xFFFFFFFFu && wiki->getItemIndex() == 0xFFFFFFFFu;
        }
    }
    std::vector<u32> levelStart;
    bool wikiClose = false;

private:
    static constexpr u32 kClasses[] = {LKF_EventStartSequence::GetClassCRCStatic(), LKF_EventWiki::GetClassCRCStatic()};
    EventManager& m_events;
};

// The clue, encyclopaedia, diary and sign managers of a test.
struct HudScreens
{
    HudScreens()
    {
        LKF_ClueManager::s_instance = &clues;
        LKF_WikiManager::s_instance = &wiki;
        LKF_CharDiaManager::s_instance = &diaries;
        SignFeedbackManager::s_instance = &signs;
    }
    // Every screen open, a sign shown over the target.
    void open(ObjectRef signTarget)
    {
        clues.setOpen(true);
        wiki.setOpen(true);
        diaries.setOpen(true);
        diaries.setMenuSettled(true);
        LKF_EventPlaySignFeedback sign;
        sign.setSender(signTarget);
        // The world manager deletes the sign actor when the sign goes.
        signs.showSign(ActorRef(signTarget), (new (MemoryId::mId_System) Actor())->getRef(), sign);
        ASSERT_EQ(signs.getItems().size(), 1u);
    }
    LKF_ClueManager clues;
    LKF_WikiManager wiki;
    LKF_CharDiaManager diaries;
    SignFeedbackManager signs;
};

class GameplayScreenTest : public ::testing::Test
{
protected:
    GameplayScreenTest()
    {
        m_world.addScene(&m_scene);
        m_scene.setPath(Path("world/a/map_a.isc"));
        game.config.maxLocalPlayers = 1;
        game.config.maxPlayers = 1;
        game.manager->init();
        // Made after the game manager's start-up: no players' world.
        m_worlds = std::make_unique<WorldManager>();
        m_worlds->addWorld(&m_world);
        Singletons::m_this->m_config = &m_options;
        CameraControllerManager::create<CameraControllerManager>(1);
        game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
        game.data->prepareCurrentLevelGameData(Path("world/a/map_a.isc"), 0);
        m_screen.setWorld(&m_world);
        m_first = addCheckpoint(0, 10.0f, "first");
        m_later = addCheckpoint(3, 60.0f, "later");
    }
    ~GameplayScreenTest() override
    {
        game.manager->setDog(nullptr);
        for (auto& checkpoint : m_checkpoints)
            m_scene.unregisterPickable(checkpoint.get(), false);
        m_scene.processUnregisterPending(false);
        if (Player* player = game.manager->getPlayer(0))
        {
            while (!player->getRegisteredActors().empty())
                player->unregisterActor(player->getRegisteredActors()[0].actor);
        }
        game.manager->destroyInternal();
        CameraControllerManager::destroy();
        Singletons::m_this->m_config = nullptr;
        m_worlds->removeWorld(&m_world);
    }
    NamedCheckpoint* addCheckpoint(u32 index, f32 x, const char* name)
    {
        m_checkpoints.push_back(std::make_unique<NamedCheckpoint>(index, x, name));
        m_scene.registerPickable(m_checkpoints.back().get());
        game.manager->registerCheckpoint(m_world.getRef(), m_checkpoints.back()->getRef());
        return m_checkpoints.back().get();
    }
    // The level state remembers the checkpoint, as a save point's save does.
    void storeCheckpoint(const Actor& checkpoint)
    {
        game.data->getLevelState()->m_lastCheckpointText = pathText(checkpoint);
    }
    static String8 pathText(const Actor& actor)
    {
        ObjectPath path;
        SceneObjectPathUtils::getAbsolutePathFromObject(&actor, path);
        String8 text;
        path.toString(text);
        return text;
    }
    const String8& storedText() const { return game.data->getLevelState()->m_lastCheckpointText; }
    // The played character and the dog in place, the screen prefetched,
    // ready and activated. The character is the test's to delete; the dog
    // goes through the world manager's deletion when the screen ends.
    DogPlacingPlayer* startLevel()
    {
        Player* player = game.manager->getPlayer(0);
        auto* character = new DogPlacingPlayer();
        const StringID screenId(LKF_GameManager::GS_GameplayClassId);
        player->registerActor(character->getRef(), 0, screenId, false, true, false, 0xFFFFFFFFu);
        game.manager->connectPlayer(0, 0, false, false);
        game.manager->activatePlayer(0);
        player->changeGameMode(0, screenId);
        game.manager->setMainActivePlayer(character->getRef());
        auto* dog = new Actor();
        dog->setStatusBits(Pickable::Status_PhysicalReady, true);

        m_screen.startPrefetch();
        game.manager->setDog(dog);
        m_world.setActive(true);
        m_screen.update(0.016f);
        EXPECT_TRUE(m_screen.isReady());
        m_screen.activate();
        EXPECT_FALSE(m_screen.isReady());
        m_screen.update(0.016f);
        return character;
    }

    EngineObjects m_objects{false};
    Game game;
    XMLConfig m_options;
    World m_world;
    Scene m_scene;
    std::unique_ptr<WorldManager> m_worlds;
    GameplayScreen m_screen;
    std::vector<std::unique_ptr<NamedCheckpoint>> m_checkpoints;
    NamedCheckpoint* m_first = nullptr;
    NamedCheckpoint* m_later = nullptr;
};
} // namespace

TEST_F(GameplayScreenTest, ThePrefetchStartsAtTheStoredCheckpointOnlyWhenTheMapIsContinued)
{
    struct Case
    {
        const char* name;
        bool keep;
        bool option;
        bool stored; // the later checkpoint is stored
        bool storedExists;
        bool startsLater; // else at the first checkpoint
    };
    const Case cases[] = {
        {"new start drops the stored checkpoint", false, true, true, true, false},
        {"continued map", true, true, true, true, true},
        {"continued, option off", true, false, true, true, false},
        {"continued, stored checkpoint gone", true, true, true, false, false},
        {"continued, nothing stored", true, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_options.saveCurrentCheckpoint = c.option;
        game.data->getLevelState()->m_lastCheckpointText = String8();
        if (c.stored)
            storeCheckpoint(*m_later);
        if (!c.storedExists)
            m_later->setUserFriendly(String8("renamed"));
        game.manager->setKeepCheckpointData(c.keep);
        m_screen.startPrefetch();
        EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_Prefetch));
        EXPECT_FALSE(game.manager->getKeepCheckpointData()); // consumed
        NamedCheckpoint* start = c.startsLater ? m_later : m_first;
        EXPECT_EQ(game.manager->getCurrentCheckpoint(), start);
        // The level state now names the starting checkpoint.
        EXPECT_EQ(storedText(), pathText(*start));
        EXPECT_NE(m_screen.getPrefetchView(), nullptr);
        m_later->setUserFriendly(String8("later"));
    }
}

TEST_F(GameplayScreenTest, ReadyOnlyWhenTheWorldPlayersDogAndCamerasAre)
{
    Player* player = game.manager->getPlayer(0);
    ASSERT_NE(player, nullptr);
    auto missing = std::make_unique<Actor>();
    const ActorRef missingRef = missing->getRef();
    player->registerActor(missingRef, 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
    missing.reset(); // the character is not there yet
    Actor dog;
    m_screen.startPrefetch();
    game.manager->setDog(&dog);

    // The map world's activation comes first.
    m_world.setActive(false);
    EXPECT_FALSE(m_screen.isPrefetchDone());
    m_world.setActive(true);
    EXPECT_FALSE(m_screen.isPrefetchDone()); // players
    EXPECT_TRUE(m_screen.isPrefetchViewFinished());
    EXPECT_FALSE(m_screen.arePlayersReady());

    player->unregisterActor(missingRef);
    Actor character;
    player->registerActor(character.getRef(), 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
    EXPECT_FALSE(m_screen.isPrefetchDone()); // the dog is not physically ready
    EXPECT_TRUE(m_screen.arePlayersReady());
    EXPECT_FALSE(m_screen.areCamerasReady());

    dog.setStatusBits(Pickable::Status_PhysicalReady, true);
    EXPECT_TRUE(m_screen.isPrefetchDone());
    EXPECT_TRUE(m_screen.areCamerasReady());
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_Ready));
    EXPECT_TRUE(m_screen.isReady());
    EXPECT_FALSE(m_screen.canPause()); // not while ready
    player->unregisterActor(character.getRef());
}

TEST_F(GameplayScreenTest, ActivationStartsTheLevelAndAMapLoadHandsOverToTheLoadingScreen)
{
    GameInterface screens;
    screens.getFactory(GameInterface::Factory_GameScreen)
        ->RegisterObject<LoadingProbe>(LKF_GameManager::GS_LoadingClassId);
    Singletons::m_this->setGameInterface(&screens);
    Player* player = game.manager->getPlayer(0);
    DogPlacingPlayer* character = startLevel();
    const ActorRef characterRef = character->getRef();
    EXPECT_TRUE(m_screen.isActive());
    EXPECT_EQ(game.manager->getCurrentGameScreen(), &m_screen);
    EXPECT_TRUE(game.manager->isHudEnabled());
    EXPECT_EQ(game.manager->getCurrentCheckpoint(), m_first);
    // The player stands at the first checkpoint; the dog is put beside it.
    EXPECT_EQ(player->getActor(), character);
    EXPECT_FLOAT_EQ(character->getPos().x, 10.0f);
    ASSERT_EQ(character->dogPlaces.size(), 1u);
    EXPECT_FLOAT_EQ(character->dogPlaces[0], 11.5f);
    EXPECT_TRUE(m_screen.canPause());
    EXPECT_TRUE(m_screen.canDisplayTRCMessages());
    // Not during a cinematic.
    game.manager->ReportCinePlaying(characterRef, true);
    EXPECT_FALSE(m_screen.canPause());
    EXPECT_FALSE(m_screen.allowPause());
    EXPECT_FALSE(m_screen.canDisplayTRCMessages());
    game.manager->ReportCinePlaying(characterRef, false);
    EXPECT_TRUE(m_screen.canPause());

    // A map-load request is taken at the next active frame and dropped.
    game.manager->GameManager::loadMap(Path("world/b/map_b.isc"));
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_FadeToMap));
    EXPECT_FALSE(game.manager->isMapLoadRequested());
    auto* next = static_cast<LoadingProbe*>(m_screen.getNextScreen());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->prepared, 1u);
    EXPECT_TRUE(m_screen.isFadeToMapColoured());

    // A request to go back raised while fading goes to the successor.
    m_screen.setBackToMainMenuRequest(LKF_GameScreen::BackToMainMenu_CreditsOrArtworks);
    m_screen.update(0.016f); // the successor is not ready yet
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_FadeToMap));
    next->setReady(true);
    m_screen.setWorld(nullptr); // the test's world is not the world manager's to delete
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_Deactivated));
    EXPECT_TRUE(m_screen.isToDelete());
    EXPECT_TRUE(next->isActivateRequested());
    EXPECT_EQ(next->getBackToMainMenuRequest(), LKF_GameScreen::BackToMainMenu_CreditsOrArtworks);
    EXPECT_EQ(m_screen.getBackToMainMenuRequest(), LKF_GameScreen::BackToMainMenu_None);
    EXPECT_EQ(game.manager->getCurrentGameScreen(), nullptr);
    EXPECT_EQ(game.manager->getDog(), nullptr); // gone with the screen
    EXPECT_EQ(game.manager->getCurrentCheckpoint(), nullptr);
    Singletons::m_this->setGameInterface(nullptr);
    player->unregisterActor(characterRef);
    delete character;
}

// Activation clears the clue, encyclopaedia and sign screens; while active
// the screen records the credits requests and, on the two far maps, the
// main camera sees further until the screen goes.
TEST_F(GameplayScreenTest, AnActiveLevelStartsCleanRecordsTheCreditsAndWidensTheFarMapsCamera)
{
    struct Case
    {
        u32 mapTag;
        f32 activeFar;
    };
    const Case cases[] = {
        {LKF_GS_Gameplay::FarMapTagA, 1500.0f},
        {LKF_GS_Gameplay::FarMapTagB, 1500.0f},
        {StringID("map_a").getId(), 1000.0f},
    };
    View* view = View::createView("main", 0, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    Camera* camera = view->getCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->getFar(), 1000.0f);
    HudScreens hud;
    Player* player = game.manager->getPlayer(0);
    // The map of the level is the current one (its request is not needed).
    ASSERT_TRUE(game.manager->loadMap(Path("world/a/map_a.isc")));
    game.manager->invalidateMapLoadRequest();
    ASSERT_NE(game.manager->getCurrentMapConfig(), nullptr);
    ASSERT_FALSE(m_screen.isCreditsLaunched());

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mapTag);
        game.config.m_maps[0].m_tag = StringID(c.mapTag);
        m_screen.setWorld(&m_world);
        hud.open(m_first->getRef());

        LevelEvents heard(game.events);
        DogPlacingPlayer* character = startLevel();
        ASSERT_TRUE(m_screen.isActive());
        // Sequence, level number, episode, and one more than the highest
        // checkpoint index (0 and 3).
        EXPECT_EQ(heard.levelStart, (std::vector<u32>{1u, 1u, 1u, 4u}));
        EXPECT_FALSE(hud.clues.isOpen());
        EXPECT_FALSE(hud.wiki.isOpen());
        EXPECT_TRUE(hud.diaries.isOpen()); // the diary stays as it was
        EXPECT_TRUE(hud.signs.getItems().empty());
        EXPECT_EQ(camera->getFar(), c.activeFar);

        QD2_EventLaunchCredits launch;
        launch.setFlag(true);
        game.events.broadcastEvent(&launch);
        QD2_EventStopCredits stop;
        game.events.broadcastEvent(&stop);
        EXPECT_TRUE(m_screen.isCreditsLaunched());
        EXPECT_TRUE(m_screen.getCreditsLaunchFlag());
        EXPECT_TRUE(m_screen.isCreditsStopped());

        m_screen.setWorld(nullptr); // the test's world is not the world manager's to delete
        EXPECT_FALSE(heard.wikiClose);
        m_screen.deactivate();
        EXPECT_TRUE(heard.wikiClose);
        EXPECT_EQ(camera->getFar(), 1000.0f);
        EXPECT_EQ(m_screen.getSavedCameraFar(), 0.0f);
        // No longer listening: a later launch is not seen.
        EXPECT_FALSE(game.events.isEventRegistered(QD2_EventLaunchCredits::GetClassCRCStatic(), &m_screen));
        player->unregisterActor(character->getRef());
        delete character;
    }
    View::deleteView(view);
}

// A checkpoint load closes the clue, encyclopaedia and diary screens and
// drops the signs shown.
TEST_F(GameplayScreenTest, ACheckpointLoadClosesTheHudScreensAndDropsTheSigns)
{
    HudScreens hud;
    hud.open(m_first->getRef());
    game.manager->setGameScreen(&m_screen);
    game.manager->checkpointLoad();
    EXPECT_FALSE(hud.clues.isOpen());
    EXPECT_FALSE(hud.wiki.isOpen());
    EXPECT_FALSE(hud.diaries.isOpen());
    EXPECT_TRUE(hud.signs.getItems().empty());
    game.manager->resetCurrentGameScreen(&m_screen, LKF_GS_Gameplay::GetClassCRCStatic());
}

// The voice commands follow the pause menu and the overlay screens: resume
// only in the pause menu with no overlay open, the clue command only while
// the clue screen may open (never here: the test's character has no player
// controller to allow it), pause only with no overlay open.
TEST_F(GameplayScreenTest, VoiceCommandsFollowThePauseMenuAndTheOverlays)
{
    struct Case
    {
        const char* name;
        bool paused, clueOpen, wikiOpen, diaryOpen, clueMayOpen;
        bool resume, clue, pause;
    };
    // The paused cases last: the pause menu stays open.
    const Case cases[] = {
        {"playing", false, false, false, false, true, false, false, true},
        {"clue may not open", false, false, false, false, false, false, false, true},
        {"clue screen open", false, true, false, false, true, false, false, false},
        {"encyclopaedia open", false, false, true, false, true, false, false, false},
        {"diary open", false, false, false, true, true, false, false, true},
        {"paused, diary open", true, false, false, true, true, false, false, false},
        {"paused", true, false, false, false, true, true, false, false},
    };
    HudScreens hud;
    DogPlacingPlayer* character = startLevel();
    ASSERT_TRUE(m_screen.isActive());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.paused && !game.manager->isPauseMenuDisplayed())
            game.manager->UI_StartPause();
        ASSERT_EQ(game.manager->isPauseMenuDisplayed(), c.paused);
        hud.clues.setOpen(c.clueOpen);
        // A loading screen keeps the clue screen from opening.
        game.manager->setLoadingScreenActive(!c.clueMayOpen);
        hud.wiki.setOpen(c.wikiOpen);
        hud.diaries.setOpen(c.diaryOpen);
        m_screen.update(0.016f);
        EXPECT_EQ(m_screen.resumeVoice(), c.resume);
        EXPECT_EQ(m_screen.clueVoice(), c.clue);
        EXPECT_EQ(m_screen.pauseVoice(), c.pause);
    }
    game.manager->setLoadingScreenActive(false);
    m_screen.setWorld(nullptr); // the test's world is not the world manager's to delete
    m_screen.deactivate();
    game.manager->getPlayer(0)->unregisterActor(character->getRef());
    delete character;
}

// A map without any checkpoint: the prefetch frames the 40 by 40 box around
// the origin with camera manager 1 at (0, 0, 5), no player is spawned, a
// map-load request waits for the activation, and the activation puts the
// cameras at the origin.
TEST_F(GameplayScreenTest, AMapWithoutCheckpointsStartsAtTheOrigin)
{
    World bare;
    Scene bareScene;
    bare.addScene(&bareScene);
    m_worlds->addWorld(&bare);
    m_screen.setWorld(&bare);
    Player* player = game.manager->getPlayer(0);
    ASSERT_NE(player, nullptr);
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    ASSERT_NE(cameras, nullptr);

    m_screen.startPrefetch();
    EXPECT_EQ(game.manager->getCurrentCheckpoint(), nullptr);
    ASSERT_NE(m_screen.getPrefetchView(), nullptr);
    EXPECT_EQ(m_screen.getPrefetchView()->getName(), String8("Prefetch to origin"));
    // The camera manager keeps its own depth above a teleport point.
    const Vec3d prefetchCamera = cameras->getCameraData().m_position;
    EXPECT_EQ(prefetchCamera.x, 0.0f);
    EXPECT_EQ(prefetchCamera.y, 0.0f);
    EXPECT_TRUE(player->getRegisteredActors().empty());

    bare.setActive(true);
    m_screen.update(0.016f);
    ASSERT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_Ready));
    ASSERT_TRUE(game.manager->GameManager::loadMap(Path("world/b/map_b.isc")));
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_Ready));
    EXPECT_TRUE(game.manager->isMapLoadRequested()) << "only the active screen takes it";
    game.manager->invalidateMapLoadRequest();

    m_screen.activate();
    m_screen.update(0.016f);
    ASSERT_TRUE(m_screen.isActive());
    const Vec3d activeCamera = cameras->getCameraData().m_position;
    EXPECT_EQ(activeCamera.x, 0.0f);
    EXPECT_EQ(activeCamera.y, 0.0f);
    EXPECT_FLOAT_EQ(prefetchCamera.z - activeCamera.z, 5.0f);
    m_screen.setWorld(nullptr); // the test's world is not the world manager's to delete
    m_screen.deactivate();
    m_worlds->removeWorld(&bare);
}

// On the way back to the main menu the screen fades out paused at level 1,
// makes the main menu only once the fade-out has finished, and hands over
// (resuming) once the menu is ready.
TEST_F(GameplayScreenTest, GoingBackToTheMainMenuMakesTheMenuBehindTheFadeOut)
{
    GameInterface screens;
    screens.getFactory(GameInterface::Factory_GameScreen)
        ->RegisterObject<MenuProbe>(LKF_GameManager::GS_MainMenuClassId);
    Singletons::m_this->setGameInterface(&screens);
    game.config.m_mainMenuMapPath = Path("world/menu/mainmenu_mobile.isc");
    DogPlacingPlayer* character = startLevel();
    ASSERT_TRUE(m_screen.isActive());
    EXPECT_TRUE(m_screen.allowPause());

    m_screen.requestGoToCredits();
    EXPECT_FALSE(m_screen.allowPause());
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_FadeToMap));
    EXPECT_TRUE(m_screen.isGoingToMainMenu());
    EXPECT_FALSE(game.manager->isMapLoadRequested());
    EXPECT_EQ(game.manager->getCurrentPauseLevel(), 1u);
    EXPECT_EQ(m_screen.getNextScreen(), nullptr) << "made once the fade-out has finished";

    m_screen.setWorld(nullptr); // the test's world is not the world manager's to delete
    m_screen.update(0.016f);
    auto* menu = static_cast<MenuProbe*>(m_screen.getNextScreen());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->prepared, 1u);
    EXPECT_EQ(m_screen.getBaseWorld(), nullptr);
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_FadeToMap)) << "the menu is not ready";

    menu->setReady(true);
    m_screen.update(0.016f);
    EXPECT_EQ(m_screen.getState(), u32(LKF_GS_Gameplay::State_Deactivated));
    EXPECT_TRUE(menu->isActivateRequested());
    EXPECT_EQ(game.manager->getCurrentPauseLevel(), 0u);
    Singletons::m_this->setGameInterface(nullptr);
    game.manager->getPlayer(0)->unregisterActor(character->getRef());
    delete character;
}

// The world manager deletes a dog whose spawn the loading thread refused:
// the screen drops the game manager's pointer to it (no read of the deleted
// dog) and the map goes on without the dog.
TEST_F(GameplayScreenTest, ARefusedDogSpawnLeavesTheMapWithoutTheDog)
{
    Player* player = game.manager->getPlayer(0);
    ASSERT_NE(player, nullptr);
    Actor character;
    player->registerActor(character.getRef(), 0, StringID::Invalid, false, true, false, 0xFFFFFFFFu);
    m_screen.startPrefetch();
    m_world.setActive(true);
    auto* dog = new Actor(); // in flight
    game.manager->setDog(dog);
    EXPECT_FALSE(m_screen.isPrefetchDone());
    delete dog; // refused
    EXPECT_TRUE(m_screen.isPrefetchDone());
    EXPECT_EQ(game.manager->getDog(), nullptr);
    player->unregisterActor(character.getRef());
}
