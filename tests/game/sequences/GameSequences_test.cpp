// The game sequences the game manager runs over the gameplay: the page turn
// through a pair of portals, the simple teleport and the restore after a
// death, on the game-manager tests' small game with a fade actor, portal
// actors in a scene and a main active player.

#include "../gamemanager/GameManagerTestSupport.h"
#include "EngineObjects.h"

#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "QD2/gameplay_1/Teleport/QD2_TeleportPortalComponent.h"
#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "core/object/ObjectPath.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/View.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
const StringID kDefault("Default");
const StringID kDeath("Death");
const StringID kPage(LKF_GameSequence_Page::PageFadeId);
constexpr f32 Frame = 0.1f;

// An actor that keeps what the sequences send it.
class TracedActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
        {
            const auto* teleport = static_cast<const EventTeleport*>(event);
            teleports.push_back(teleport->getPosition());
            lastFlip = teleport->getFlipped();
        }
        else if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
        {
            alphas.push_back(static_cast<const EventShow*>(event)->getAlpha());
        }
        Actor::onEvent(event);
    }
    std::vector<Vec3d> teleports;
    std::vector<f32> alphas;
    bool lastFlip = false;
};

// A door that answers the page sequence itself: an exit and a walk-out
// point, a camera move when asked, busy until told otherwise.
class DoorActor : public TracedActor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(QD2_EventQueryDoorData::GetClassCRCStatic()))
        {
            auto* query = static_cast<QD2_EventQueryDoorData*>(event);
            query->m_exitPosition = exit;
            query->m_walkOutPosition = walkOut;
            query->m_hasExitPositions = true;
            query->m_flipped = true;
            query->m_hasFlip = true;
            query->m_cameraTransition = camera;
            askedDepth = query->m_useDepth ? query->m_depth : -1.0f;
        }
        else if (event->IsClassCRC(QD2_EventQueryDoorState::GetClassCRCStatic()))
        {
            ++stateQueries;
            if (busy)
                static_cast<QD2_EventQueryDoorState*>(event)->setCanProceed(false);
        }
        TracedActor::onEvent(event);
    }
    Vec3d exit{0.0f, 0.0f, 0.0f};
    Vec3d walkOut{0.0f, 0.0f, 0.0f};
    bool camera = false;
    bool busy = true;
    f32 askedDepth = 0.0f;
    u32 stateQueries = 0;
};

// The gameplay screen as the restore sees it.
class DeathScreen : public LKF_GS_Gameplay
{
public:
    bool onStartDeathSequence(ObjectRef) override { return allowRestore; }
    bool isDeathSequenceFinished() const override { return deathOver; }
    void allowWorldsUpdate(bool allow) override { worldsUpdate.push_back(allow); }
    bool allowRestore = true;
    bool deathOver = false;
    std::vector<bool> worldsUpdate;
};

class SequenceGameManager : public TestGameManager
{
public:
    void setCurrentMap(const MapConfig* map) { m_currentMapConfig = map; }
    void checkpointLoad() override { ++checkpointLoads; }
    void teleportToCheckpoint(Actor* checkpoint) override { teleportedTo = checkpoint; }
    u32 checkpointLoads = 0;
    Actor* teleportedTo = nullptr;
};

class SequenceTest : public ::testing::Test
{
protected:
    SequenceTest()
    {
        m_game.manager = std::make_unique<SequenceGameManager>();
        m_game.manager->useConfig(&m_game.config);
        for (const auto& [id, duration] : {std::pair{kDefault, 1.0f}, {kDeath, 0.5f}, {kPage, 0.5f}})
        {
            UIFadeEntry entry;
            entry.m_fadeName = id;
            entry.m_duration = duration;
            m_fadeTemplate.m_fades.push_back(entry);
        }
        Actor* fadeActor = own(std::make_unique<Actor>());
        // The fade art's animation: without it the actor has no valid fade.
        m_fadeArt = new AnimatedComponent();
        m_fadeArt->setActor(fadeActor);
        // Outlives the actors the base fixture owns.
        static AnimatedComponent_Template fadeArtTemplate;
        m_fadeArt->setTemplate(&fadeArtTemplate);
        fadeActor->addComponent(m_fadeArt);
        m_fadeArt->onActorLoaded(Pickable::HotReloadType_None);
        m_fade = new QD2_UIFadeScreenComponent();
        m_fade->setActor(fadeActor);
        m_fade->setTemplate(&m_fadeTemplate);
        fadeActor->addComponent(m_fade);
        m_fade->onActorLoaded(Pickable::HotReloadType_None);

        CameraControllerManager::create<CameraControllerManager>(1);
        m_player = place<TracedActor>("player", Vec3d(0.0f, 0.0f, 0.0f));
        game().setMainActivePlayer(m_player->getRef());
        m_game.events.registerEvent(QD2_FadeInStartedEvent::GetClassCRCStatic(), &m_heard);
        m_game.events.registerEvent(QD2_EventStartingPortalSequence::GetClassCRCStatic(), &m_heard);
        m_game.events.registerEvent(LKF_EventPlayerDeath::GetClassCRCStatic(), &m_heard);
    }
    ~SequenceTest() override
    {
        game().stopAllSequences(true);
        game().setGameScreen(nullptr);
        std::vector<Actor*> held(m_scene.getActors().begin(), m_scene.getActors().end());
        for (Actor* actor : held)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        CameraControllerManager::destroy();
        View::deleteAll();
    }

    SequenceGameManager& game() { return static_cast<SequenceGameManager&>(*m_game.manager); }

    template <typename A>
    A* own(std::unique_ptr<A> actor)
    {
        A* raw = actor.get();
        m_actors.push_back(std::move(actor));
        return raw;
    }

    // An actor of the scene, found by its name from links.
    template <typename A = TracedActor>
    A* place(const char* name, const Vec3d& pos)
    {
        A* actor = own(std::make_unique<A>());
        actor->setUserFriendly(String8(name));
        actor->setPos(pos);
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        return actor;
    }

    // Links the portal to its destination (an untagged link).
    void link(Actor* portal, const char* destination)
    {
        auto* links = new LinkComponent();
        links->setActor(portal);
        portal->addComponent(links);
        links->addChild(ObjectPath(String8(destination)));
    }

    // One frame: the fades advance, then the sequences.
    void frame(f32 dt = Frame)
    {
        m_fade->Update(dt);
        game().updateSequences(dt);
    }

    // The fade runs until it has covered the screen; the sequence sees it
    // on its next frame.
    void coverWith(const StringID& fadeId)
    {
        for (u32 i = 0; i < 30 && !game().isFadeOutFinished(fadeId); ++i)
            m_fade->Update(Frame);
    }

    EngineObjects m_objects{false};
    Game m_game;
    Scene m_scene;
    QD2_UIFadeScreenComponent_Template m_fadeTemplate;
    AnimatedComponent* m_fadeArt = nullptr;
    QD2_UIFadeScreenComponent* m_fade = nullptr;
    std::vector<std::unique_ptr<Actor>> m_actors;
    TracedActor* m_player = nullptr;
    Recorder m_heard;
};

// ---- page turn

TEST_F(SequenceTest, APageTurnPlacesThePlayerOnTheThirdCountedUpdateAfterThePrefetch)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    DoorActor* destination = place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    destination->exit = destination->walkOut = Vec3d(50.0f, 4.0f, 0.0f);
    link(start, "destination");
    LKF_GameSequence_Page& page = game().getPageSequence();

    game().triggerPageSequence(start->getRef(), start->getRef());
    ASSERT_TRUE(game().isPlayingPageSequence());
    EXPECT_EQ(game().getPlayingPageSequenceInitPortal(), start->getRef());
    EXPECT_EQ(page.getState(), LKF_GameSequence_Page::State_WaitFadeOut);
    EXPECT_EQ(page.getFadeState(), LKF_GameSequenceWithFade::FadingOut);
    ASSERT_FALSE(m_player->alphas.empty());
    EXPECT_FLOAT_EQ(m_player->alphas.back(), 0.0f); // the player fades away

    coverWith(kPage);
    frame(); // covered: the prefetch starts waiting
    EXPECT_EQ(page.getState(), LKF_GameSequence_Page::State_WaitPrefetch);
    frame(); // nothing to stream in: done
    ASSERT_EQ(page.getState(), LKF_GameSequence_Page::State_WaitCollision);
    EXPECT_EQ(page.getCollisionDelay(), LKF_GameSequence_Page::CollisionDelay);

    frame(0.0f); // a paused frame does not count
    frame();
    frame();
    EXPECT_TRUE(m_player->teleports.empty());
    EXPECT_TRUE(game().isPlayingPageSequence());
    frame();
    ASSERT_EQ(m_player->teleports.size(), 1u);
    EXPECT_FLOAT_EQ(m_player->teleports[0].x, 50.0f);
    EXPECT_FLOAT_EQ(m_player->teleports[0].y, 4.0f);
    EXPECT_TRUE(m_player->lastFlip);
    EXPECT_FLOAT_EQ(destination->askedDepth, 0.0f); // the player's depth in the destination's scene
    // Exit and walk-out agree: it ends with the placement, the screen
    // uncovering.
    EXPECT_FALSE(game().isPlayingPageSequence());
    EXPECT_EQ(page.getFadeState(), LKF_GameSequenceWithFade::FadingIn);
    EXPECT_EQ(m_heard.count(QD2_FadeInStartedEvent::GetClassCRCStatic()), 1u);
    EXPECT_FALSE(page.isCameraSequenceRunning());
}

TEST_F(SequenceTest, AWalkOutWaitsForTheDoorAndRunsTheCameraSequenceItAskedFor)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    DoorActor* destination = place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    destination->exit = Vec3d(50.0f, 4.0f, 0.0f);
    destination->walkOut = Vec3d(53.0f, 4.0f, 0.0f);
    destination->camera = true;
    link(start, "destination");
    LKF_GameSequence_Page& page = game().getPageSequence();
    game().triggerPageSequence(start->getRef(), start->getRef());
    coverWith(kPage);
    for (u32 i = 0; i < 5; ++i) // covered, prefetched, two counted updates, placed
        frame();
    ASSERT_EQ(m_player->teleports.size(), 1u);
    ASSERT_EQ(page.getState(), LKF_GameSequence_Page::State_WaitWalkOut);
    EXPECT_FLOAT_EQ(page.getCameraSequenceDelay(), LKF_GameSequence_Page::CameraSequenceDelay);
    EXPECT_EQ(m_heard.count(QD2_FadeInStartedEvent::GetClassCRCStatic()), 0u);

    frame(); // the delay runs out: the camera sequence starts
    EXPECT_TRUE(page.isCameraSequenceRunning());
    frame(); // and stops on the next walk-out update
    EXPECT_FALSE(page.isCameraSequenceRunning());
    EXPECT_TRUE(game().isPlayingPageSequence()); // the door is still busy
    EXPECT_GE(destination->stateQueries, 2u);

    destination->busy = false;
    frame();
    EXPECT_FALSE(game().isPlayingPageSequence());
    EXPECT_EQ(m_heard.count(QD2_FadeInStartedEvent::GetClassCRCStatic()), 1u);
}

TEST_F(SequenceTest, ATeleportModeStartAnnouncesThePortalSequenceWithoutHidingThePlayer)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    link(start, "destination");
    LKF_GameSequence_Page& page = game().getPageSequence();
    page.setFirstPortal(start->getRef());
    page.setStartPortal(start->getRef());
    page.setTeleportMode(true);
    game().playSequence(&page);
    EXPECT_EQ(m_heard.count(QD2_EventStartingPortalSequence::GetClassCRCStatic()), 1u);
    EXPECT_TRUE(m_player->alphas.empty());
    EXPECT_EQ(page.getState(), LKF_GameSequence_Page::State_WaitFadeOut);
}

TEST_F(SequenceTest, MissingPortalsEndThePageBeforeAnyFade)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    link(start, "destination");
    struct Case
    {
        ActorRef first;
        ActorRef startPortal;
    };
    for (const Case& c : {Case{start->getRef(), ActorRef()}, Case{ActorRef(), start->getRef()}})
    {
        game().triggerPageSequence(c.first, c.startPortal);
        frame();
        EXPECT_FALSE(game().isPlayingPageSequence());
        EXPECT_EQ(game().getPageSequence().getFadeState(), LKF_GameSequenceWithFade::FadeNone);
        EXPECT_TRUE(game().isFadeOutFinished(kPage));
        EXPECT_EQ(game().getPageSequence().getPrefetchView(), nullptr); // nothing left streaming
    }
}

TEST_F(SequenceTest, StoppingACoveredPageUncoversTheScreenAndShowsThePlayer)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    link(start, "destination");
    game().triggerPageSequence(start->getRef(), start->getRef());
    coverWith(kPage);
    m_player->setIsRunning(false);
    game().stopAllSequences(true);
    EXPECT_TRUE(game().getPageSequence().isAborted());
    EXPECT_TRUE(m_player->isRunning());
    EXPECT_FLOAT_EQ(m_player->alphas.back(), 1.0f);
    EXPECT_FALSE(game().isFadeInFinished(kPage)); // uncovering
}

TEST_F(SequenceTest, PortalsGoneWhileTheScreenIsCoveredEndThePageUncovered)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    link(start, "destination");
    game().triggerPageSequence(start->getRef(), start->getRef());
    coverWith(kPage);
    frame();
    frame();
    ASSERT_EQ(game().getPageSequence().getState(), LKF_GameSequence_Page::State_WaitCollision);
    // The map unloads both portals before the player is placed.
    for (auto it = m_actors.begin(); it != m_actors.end();)
    {
        const String8& name = (*it)->getUserFriendly();
        if (name == String8("start") || name == String8("destination"))
        {
            m_scene.unregisterPickable(it->get(), false);
            m_scene.processUnregisterPending(false);
            it = m_actors.erase(it);
        }
        else
            ++it;
    }
    for (u32 i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(game().isPlayingPageSequence());
    EXPECT_TRUE(m_player->teleports.empty());
    EXPECT_EQ(game().getPageSequence().getFadeState(), LKF_GameSequenceWithFade::FadingIn);
}

// ---- the teleport portal answers the page sequence

TEST_F(SequenceTest, ThroughTeleportPortalsThePlayerLeavesAtTheDestinationPortal)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    TracedActor* destination = place("destination", Vec3d(-20.0f, 3.0f, 0.0f));
    destination->setIsFlipped(true);
    link(start, "destination");
    for (Actor* portal : {static_cast<Actor*>(start), static_cast<Actor*>(destination)})
    {
        auto* component = new QD2_TeleportPortalComponent();
        component->setActor(portal);
        portal->addComponent(component);
        component->onActorLoaded(Pickable::HotReloadType_None);
    }
    game().triggerPageSequence(start->getRef(), start->getRef());
    coverWith(kPage);
    for (u32 i = 0; i < 5; ++i)
        frame();
    ASSERT_EQ(m_player->teleports.size(), 1u);
    EXPECT_FLOAT_EQ(m_player->teleports[0].x, -20.0f);
    EXPECT_FLOAT_EQ(m_player->teleports[0].y, 3.0f); // no ground below: the portal's height
    EXPECT_TRUE(m_player->lastFlip);
    EXPECT_FALSE(game().isPlayingPageSequence());
}

// ---- simple teleport

TEST_F(SequenceTest, ASimpleTeleportMovesThePlayerWithoutAFade)
{
    TracedActor* target = place("target", Vec3d(7.0f, 2.0f, 0.0f));
    EXPECT_TRUE(game().triggerTeleportSequence(target->getRef()));
    EXPECT_FALSE(game().triggerTeleportSequence(target->getRef())); // already running
    frame();                                                        // prefetched
    frame();
    frame();
    EXPECT_TRUE(m_player->teleports.empty());
    frame();
    ASSERT_EQ(m_player->teleports.size(), 1u);
    EXPECT_FLOAT_EQ(m_player->teleports[0].x, 7.0f);
    EXPECT_FALSE(game().isPlayingTeleportSequence());
    EXPECT_TRUE(game().isFadeOutFinished(kDefault));
    EXPECT_TRUE(game().isFadeInFinished(kDefault));

    EXPECT_TRUE(game().triggerTeleportSequence(ActorRef())); // no target: ends at once
    frame();
    EXPECT_FALSE(game().isPlayingTeleportSequence());
}

// ---- restore after death

TEST_F(SequenceTest, ARestoreReloadsTheCheckpointAndEndsWithAForcedFadeInWhilePaused)
{
    DeathScreen screen;
    game().setGameScreen(&screen);
    Actor* checkpoint = place("checkpoint", Vec3d(3.0f, 0.0f, 0.0f));
    game().setCurrentCheckpoint(checkpoint);
    game().triggerRestoreDeath(m_player->getRef());
    LKF_GameSequence_RestoreDeath& restore = game().getRestoreDeathSequence();
    ASSERT_TRUE(game().isSequencePlaying(&restore));
    EXPECT_EQ(restore.getFadeId(), kDeath);
    EXPECT_TRUE(game().isPlayerInSequence(m_player->getRef()));

    // The pause stops neither the restore nor the fade it waits for.
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu));
    frame();
    EXPECT_EQ(restore.getState(), LKF_GameSequence_RestoreDeath::State_WaitDeathSequence);
    screen.deathOver = true;
    frame();
    EXPECT_EQ(restore.getState(), LKF_GameSequence_RestoreDeath::State_WaitFadeOut);
    coverWith(kDeath);
    frame();
    EXPECT_EQ(game().checkpointLoads, 1u);
    EXPECT_EQ(restore.getState(), LKF_GameSequence_RestoreDeath::State_WaitPrefetch);
    frame();
    EXPECT_EQ(game().teleportedTo, checkpoint);
    EXPECT_FALSE(game().isSequencePlaying(&restore));
    EXPECT_EQ(screen.worldsUpdate, (std::vector<bool>{false, true}));
    EXPECT_FALSE(game().isFadeOutFinished(kDeath) && game().isFadeInFinished(kDeath));
    m_fade->Update(1.0f);
    EXPECT_TRUE(game().isFadeInFinished(kDeath));
    game().resume(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
}

TEST_F(SequenceTest, ARestoreWithNothingToReturnToStillUncoversTheScreen)
{
    // Neither checkpoint nor player: the restore ends right after its fade
    // started, and the screen must not stay black.
    game().setMainActivePlayer(ActorRef());
    game().triggerRestoreDeath(ObjectRef());
    LKF_GameSequence_RestoreDeath& restore = game().getRestoreDeathSequence();
    EXPECT_EQ(restore.getFadeId(), kDefault);
    frame();
    EXPECT_FALSE(game().isSequencePlaying(&restore));
    for (u32 i = 0; i < 30; ++i)
        m_fade->Update(Frame);
    EXPECT_TRUE(game().isFadeInFinished(kDefault));
    EXPECT_FALSE(m_fade->isFading());
}

TEST_F(SequenceTest, TheGameplayScreenMayRefuseARestore)
{
    DeathScreen screen;
    screen.allowRestore = false;
    game().setGameScreen(&screen);
    const MapConfig map = makeMap("level", "world/level.isc", 7, EpisodeID_1, 1);
    game().setCurrentMap(&map);
    // The analytics hear of the death even when the restore is refused.
    game().triggerRestoreDeath(m_player->getRef());
    EXPECT_FALSE(game().isSequencePlaying(&game().getRestoreDeathSequence()));
    EXPECT_EQ(m_heard.count(LKF_EventPlayerDeath::GetClassCRCStatic()), 1u);
    screen.allowRestore = true;
    game().triggerRestoreDeath(m_player->getRef());
    EXPECT_TRUE(game().isSequencePlaying(&game().getRestoreDeathSequence()));
    game().triggerRestoreDeath(m_player->getRef()); // running: nothing more
    EXPECT_EQ(m_heard.count(LKF_EventPlayerDeath::GetClassCRCStatic()), 2u);
    game().setCurrentMap(nullptr);
}

TEST_F(SequenceTest, PausingHoldsThePageButNotTheRestore)
{
    TracedActor* start = place("start", Vec3d(0.0f, 0.0f, 0.0f));
    place<DoorActor>("destination", Vec3d(50.0f, 5.0f, 0.0f));
    link(start, "destination");
    game().triggerPageSequence(start->getRef(), start->getRef());
    coverWith(kPage);
    ASSERT_TRUE(game().pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu));
    for (u32 i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(game().getPageSequence().getState(), LKF_GameSequence_Page::State_WaitFadeOut);
    EXPECT_TRUE(m_player->teleports.empty());
    game().resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    frame();
    EXPECT_EQ(game().getPageSequence().getState(), LKF_GameSequence_Page::State_WaitPrefetch);
}
} // namespace
