// The screens' hand-over through the game manager's screen lists, the
// current-screen slot a leaving screen gives back, and the base's readiness
// checks and back-to-main-menu requests.

#include "ScreensFixture.h"

#include "EngineObjects.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/math/AABB3d.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <string>

namespace ZOR::ScreensTest
{
namespace
{
using GameScreenBase = ScreensTest;

TEST_F(GameScreenBase, ScreensJoinOnTheNextFrameAndMarkedOnesGoAtTheNextUpdate)
{
    LKF_GameScreen* menu = manager().createMainMenuScreen();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(manager().getGameScreens().empty());
    frame();
    ASSERT_EQ(manager().getGameScreens().size(), 1u);

    menu->setReady(true);
    menu->activate();
    EXPECT_TRUE(menu->isActivateRequested());
    EXPECT_FALSE(menu->isReady());

    menu->setToDelete(true);
    EXPECT_EQ(g_probesDestroyed, 0u);
    frame();
    EXPECT_EQ(g_probesDestroyed, 1u);
    EXPECT_TRUE(manager().getGameScreens().empty());
}

TEST_F(GameScreenBase, ResettingTheCurrentScreenClearsItWhicheverScreenAsks)
{
    LKF_GameScreen* leaving = manager().createMainMenuScreen();
    LKF_GameScreen* successor = manager().addGameScreen(Path());
    manager().setGameScreen(successor);
    manager().resetCurrentGameScreen(leaving, leaving->GetObjectClassCRC());
    EXPECT_EQ(manager().getCurrentGameScreen(), nullptr);
    manager().setGameScreen(successor);
    manager().resetCurrentGameScreen(successor, successor->GetObjectClassCRC());
    EXPECT_EQ(manager().getCurrentGameScreen(), nullptr);
}

class FlaggedActor : public Actor
{
public:
    using Actor::setActorFlag;
};

class ReadinessScreen : public LKF_GameScreen
{
public:
    void useCamera(const ObjectRef& camera) { m_cameraActor = camera; }
};

TEST_F(GameScreenBase, ReadinessChecksLatchOnceTrue)
{
    EngineObjects engine(false);
    ReadinessScreen screen;
    // No players at all: ready at once.
    EXPECT_TRUE(screen.checkPlayersReady());
    EXPECT_TRUE(screen.arePlayersReady());
    // No prefetch view: never finished.
    EXPECT_FALSE(screen.checkPrefetchViewFinished());

    auto* camera = new FlaggedActor();
    camera->setActorFlag(0x01, true);
    screen.useCamera(camera->getRef());
    EXPECT_FALSE(screen.checkCamerasReady());
    camera->setActorFlag(0x01, false);
    EXPECT_TRUE(screen.checkCamerasReady());
    camera->setActorFlag(0x01, true);
    EXPECT_TRUE(screen.checkCamerasReady()) << "latched";

    // A camera actor that was destroyed counts as ready.
    ReadinessScreen other;
    other.useCamera(camera->getRef());
    delete camera;
    EXPECT_TRUE(other.checkCamerasReady());
    // Without a world there is nothing to destroy.
    other.destroyWorld();
    EXPECT_EQ(other.getWorld(), nullptr);
}

TEST_F(GameScreenBase, APrefetchViewFramesTheBoxAndGoesWithTheScreen)
{
    const size_t viewsBefore = View::m_views.size();
    {
        ReadinessScreen screen;
        screen.createPrefetchViewFromAABB3D(AABB3d(Vec3d(-10.0f, -5.0f, 0.0f), Vec3d(10.0f, 5.0f, 0.0f)));
        EXPECT_EQ(screen.getPrefetchView(), nullptr) << "no camera manager 1";
    }
    CameraControllerManager::destroy();
    ASSERT_NE(CameraControllerManager::create<CameraControllerManager>(1), nullptr);
    {
        ReadinessScreen screen;
        const AABB3d box(Vec3d(-10.0f, -5.0f, 0.0f), Vec3d(10.0f, 5.0f, 0.0f));
        screen.createPrefetchViewFromAABB3D(box);
        screen.createPrefetchViewFromAABB3D(box);
        const View* view = screen.getPrefetchView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(View::m_views.size(), viewsBefore + 1) << "the second replaces the first";
        EXPECT_EQ(view->getName(), String8("Prefetch to origin"));
        EXPECT_TRUE(view->isActive());
        EXPECT_FALSE(view->isMainView());
        FrustumDesc expected;
        CameraControllerManager::predictViewFrustum(expected, box, 1.0f, LKF_GameScreen::PrefetchFieldOfView, 0.0f);
        for (u32 i = 0; i < FrustumDesc::PlaneCount; ++i)
            EXPECT_FLOAT_EQ(view->getTargetFrustum().m_planes[i].m_dist, expected.m_planes[i].m_dist) << i;
    }
    EXPECT_EQ(View::m_views.size(), viewsBefore);
    CameraControllerManager::destroy();
}

// The root scene is named after the screen's class, made unique and in
// lower case; a prefetch view made for an actor carries the actor's name.
TEST_F(GameScreenBase, TheBaseSceneAndAnActorsPrefetchViewAreNamed)
{
    EngineObjects engine(false);
    World world;
    Scene scene;
    world.addScene(&scene);
    ReadinessScreen screen;
    screen.setBaseSceneName(&world);
    const std::string first = scene.getName().cStr();
    EXPECT_EQ(first.rfind("basescene_lkf_gamescreen_", 0), 0u) << first;
    EXPECT_EQ(first.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << first;
    screen.setBaseSceneName(&world);
    EXPECT_NE(std::string(scene.getName().cStr()), first) << "unique";
    World bare;
    screen.setBaseSceneName(&bare); // no root scene: nothing

    ASSERT_NE(CameraControllerManager::create<CameraControllerManager>(1), nullptr);
    struct Case
    {
        const char* actorName;
        const char* viewName;
    };
    const Case cases[] = {{"checkpoint_a", "Prefetch to: checkpoint_a"}, {"", "Prefetch to: "}};
    for (const Case& c : cases)
    {
        Actor actor;
        actor.setUserFriendly(String8(c.actorName));
        screen.createPrefetchViewFromActor(&actor);
        ASSERT_NE(screen.getPrefetchView(), nullptr);
        EXPECT_EQ(screen.getPrefetchView()->getName(), String8(c.viewName));
        EXPECT_TRUE(screen.getPrefetchView()->isActive());
    }
    CameraControllerManager::destroy();
}

TEST_F(GameScreenBase, OnlyTheMainUsersChangeRaisesTheRequest)
{
    const u32 mainUser = manager().getMainPlayerControllerId();
    struct Case
    {
        u32 user;
        bool third;
        bool answer;
        u32 request;
    };
    const Case cases[] = {{mainUser, false, true, 1u}, {mainUser, true, false, 0u}, {mainUser + 1, false, false, 0u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.user);
        LKF_GS_Loading screen;
        EXPECT_EQ(screen.onUserSignedInOut(c.user, true, c.third), c.answer);
        EXPECT_EQ(screen.getBackToMainMenuRequest(), c.request);
    }
    // A pending request keeps answering true.
    LKF_GS_Loading pending;
    pending.requestGoToCredits();
    EXPECT_TRUE(pending.onUserSignedInOut(mainUser, true, true));
}

TEST_F(GameScreenBase, ARequestSendsTheGameBackToTheMainMenuMap)
{
    struct Case
    {
        const char* name;
        void (*raise)(LKF_GameScreen&);
        bool saveAllowedAfter;
    };
    const Case cases[] = {
        {"user changed", [](LKF_GameScreen& s) { s.setBackToMainMenuRequest(1); }, false},
        {"credits", [](LKF_GameScreen& s) { s.requestGoToCredits(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager().invalidateMapLoadRequest();
        manager().setSaveAllowed(true);
        LKF_GS_Loading screen;
        screen.checkGoBackToMainMenu();
        EXPECT_FALSE(manager().isMapLoadRequested()) << "no request, nothing done";

        c.raise(screen);
        screen.checkGoBackToMainMenu();
        EXPECT_TRUE(manager().isMapLoadRequested());
        EXPECT_EQ(manager().getMapToLoad(), game.config.m_mainMenuMapPath);
        EXPECT_TRUE(screen.isGoingToMainMenu());
        EXPECT_EQ(screen.getBackToMainMenuRequest(), 0u);
        EXPECT_EQ(manager().isSaveAllowed(), c.saveAllowedAfter);
    }
    EXPECT_TRUE(manager().isCreditsRequested());
}
} // namespace
} // namespace ZOR::ScreensTest

namespace ZOR::ScreensTest
{
namespace
{
// The session event's payload as broadcast.
class SessionRecorder : public GameManagerTest::Recorder
{
public:
    void onHeard(Event* event) override
    {
        if (const auto* session =
                IRTTIObject::SafeDynamicCast<EventPlayerSession>(event, EventPlayerSession::GetClassCRCStatic()))
        {
            value = session->getSessionValue();
            start = session->getStart();
        }
    }
    u32 value = 0xFFFFFFFFu;
    bool start = false;
};

// On the way back the encyclopaedia (and its shortcut) and the clue screen
// close, the session is reported and the comic-strip mode ends.
TEST_F(GameScreenBase, GoingBackClosesTheOverlaysAndReportsTheSession)
{
    LKF_WikiManager wiki;
    wiki.init();
    LKF_WikiManager::s_instance = &wiki;
    LKF_ClueManager clues;
    clues.init();
    LKF_ClueManager::s_instance = &clues;
    SessionRecorder sessions;
    game.events.registerEvent(EventPlayerSession::GetClassCRCStatic(), &sessions);
    // The encyclopaedia's close goes to it alone; the clue screen's is heard.
    GameManagerTest::Recorder touches;
    game.events.registerEvent(LKF_EventWikiTouch::GetClassCRCStatic(), &touches);
    game.events.registerEvent(LKF_EventClueTouch::GetClassCRCStatic(), &touches);

    wiki.setOpen(true);
    wiki.ShortcutCollectibleForMenu_Activate(true);
    clues.setOpen(true);
    manager().setIsInBDMode(true);
    LKF_GS_Loading screen;
    screen.requestGoToArtWorkMenu();
    screen.checkGoBackToMainMenu();

    EXPECT_FALSE(wiki.isOpenedShortcutCollectible());
    EXPECT_FALSE(wiki.isOpen());
    EXPECT_FALSE(clues.isOpen());
    EXPECT_FALSE(manager().isInBDMode());
    EXPECT_TRUE(manager().isArtworksRequested());
    EXPECT_EQ(sessions.count(EventPlayerSession::GetClassCRCStatic()), 1u);
    EXPECT_EQ(sessions.value, 0u);
    EXPECT_TRUE(sessions.start);
    EXPECT_EQ(touches.count(LKF_EventWikiTouch::GetClassCRCStatic()), 0u);
    EXPECT_EQ(touches.count(LKF_EventClueTouch::GetClassCRCStatic()), 1u);
    game.events.unregisterEvent(EventPlayerSession::GetClassCRCStatic(), &sessions);
    game.events.unregisterEvent(LKF_EventWikiTouch::GetClassCRCStatic(), &touches);
    game.events.unregisterEvent(LKF_EventClueTouch::GetClassCRCStatic(), &touches);
}
} // namespace
} // namespace ZOR::ScreensTest
