// The cinematic manager: nested disabling of the players around sequences
// (the option passed with the release, the camera set upright again), the
// player-lock counters and the events they send, and the sequence channels
// of the current players.

#include "GameplayHooksScope.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/CinematicManager.h"
#include "gameplay/Managers/CinematicSequenceHooks.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// A player's actor noting the sequence events it receives.
class SequenceActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
        {
            const auto* activate = static_cast<EventSequenceActorActivate*>(event);
            m_seen.push_back(std::string(activate->getControlled() ? "controlled" : "released") +
                             (activate->getActivateOption() ? " with option" : ""));
        }
        else if (event->IsClassCRC(EventSequenceActorPrepare::GetClassCRCStatic()))
        {
            const auto* prepare = static_cast<EventSequenceActorPrepare*>(event);
            m_seen.push_back(std::string(prepare->getPrepare() ? "lock " : "unlock ") +
                             std::to_string(static_cast<int>(prepare->getValue())));
        }
        Actor::onEvent(event);
    }
    std::vector<std::string> m_seen;
};

// A manager running on a configuration the test builds.
class ConfiguredGame : public GameManager
{
public:
    explicit ConfiguredGame(const GameManagerConfig_Template* config)
    {
        m_config = config;
        s_instance = this;
    }
    ~ConfiguredGame() override { m_config = nullptr; }
};

class CinematicManagerTest : public ::testing::Test
{
protected:
    CinematicManagerTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_ids = new IdServer();
        Singletons::m_this->m_eventManager = &m_events;
        const char* channels[] = {"Hero", "Dog", "Pad"};
        for (const char* channel : channels)
        {
            PlayerIDInfo* identity = new PlayerIDInfo();
            identity->idName = channel;
            identity->channelName = channel;
            m_config.playerIDInfos.push_back(identity);
        }
        m_config.nameList.push_back(String8("hero"));
        m_config.nameList.push_back(String8("Dog"));
        m_config.nameList.push_back(String8("Pad"));
        m_config.touchScreenPlayerIDName = "Pad";
        m_game = new ConfiguredGame(&m_config);
        m_game->init();
        m_cinematics = new CinematicManager();
    }
    ~CinematicManagerTest() override
    {
        delete m_cinematics;
        delete m_game;
        for (Actor* actor : m_actors)
            delete actor;
        Singletons::m_this->m_eventManager = nullptr;
        delete m_ids;
        ThreadInfo::unregisterThreadEngineIndex();
    }

    SequenceActor* activePlayerWithActor(u32 index, const Vec3d& position)
    {
        SequenceActor* actor = new SequenceActor();
        m_actors.push_back(actor);
        actor->setPos(position);
        Player* player = m_game->getPlayer(index);
        player->registerActor(ActorRef(actor->getRef()), 0, m_game->getCurrentGameScreenClassId(), true, true, false,
                              0xFFFFFFFFu);
        player->setCurrentActor(ActorRef(actor->getRef()));
        m_game->activatePlayer(index);
        return actor;
    }

    IdServer* m_ids = nullptr;
    EventManager m_events;
    GameManagerConfig_Template m_config;
    ConfiguredGame* m_game = nullptr;
    CinematicManager* m_cinematics = nullptr;
    std::vector<Actor*> m_actors;
};

using Seen = std::vector<std::string>;

TEST_F(CinematicManagerTest, NestedDisablesRestoreOnTheLastEnable)
{
    SequenceActor* hero = activePlayerWithActor(0, Vec3d(1.0f, 2.0f, 0.0f));
    SequenceActor* dog = activePlayerWithActor(1, Vec3d(5.0f, 0.0f, 0.0f));

    m_cinematics->disableSequencePlayers();
    m_cinematics->disableSequencePlayers();
    EXPECT_EQ(m_cinematics->getDisableCount(), 2u);
    EXPECT_FALSE(m_game->getPlayer(0)->isActive());
    EXPECT_FALSE(m_game->getPlayer(1)->isActive());
    ASSERT_EQ(m_cinematics->getSavedPlayers().size(), m_game->getPlayerSlotCount());
    EXPECT_TRUE(m_cinematics->getSavedPlayers()[0].hadActor);
    EXPECT_FALSE(m_cinematics->getSavedPlayers()[2].wasActive);
    // Its own lock broadcast raised both counters once and locked the
    // inputs of the active players: none are active any more.
    EXPECT_EQ(m_cinematics->getLockCount(), 1u);
    EXPECT_EQ(m_cinematics->getExtraLockCount(), 1u);
    EXPECT_EQ(hero->m_seen, (Seen{"controlled"}));

    hero->setPos(Vec3d(40.0f, 40.0f, 0.0f)); // the sequence moves it
    m_cinematics->enableSequencePlayers(false, true, false, false);
    EXPECT_EQ(m_cinematics->getDisableCount(), 1u);
    EXPECT_FALSE(m_game->getPlayer(0)->isActive());
    EXPECT_EQ(hero->getPos().x, 40.0f);

    m_cinematics->enableSequencePlayers(false, true, false, false);
    EXPECT_EQ(m_cinematics->getDisableCount(), 0u);
    EXPECT_TRUE(m_game->getPlayer(0)->isActive());
    EXPECT_TRUE(m_game->getPlayer(1)->isActive());
    EXPECT_EQ(hero->getPos().x, 1.0f);
    EXPECT_EQ(hero->getPos().y, 2.0f);
    EXPECT_TRUE(m_cinematics->getSavedPlayers().empty());
    EXPECT_EQ(m_cinematics->getLockCount(), 0u);
    EXPECT_EQ(m_cinematics->getExtraLockCount(), 0u);
    // Released, then the unlock of the players' inputs.
    EXPECT_EQ(hero->m_seen, (Seen{"controlled", "released", "unlock 1"}));
    EXPECT_EQ(dog->m_seen, (Seen{"controlled", "released", "unlock 1"}));

    m_cinematics->enableSequencePlayers(false, true, false, false); // nothing left to enable
    EXPECT_EQ(m_cinematics->getDisableCount(), 0u);
}

TEST_F(CinematicManagerTest, GivingThePlayersBackPassesTheOptionAndSetsTheCameraUpright)
{
    // The game's camera manager and the main view whose camera it drives.
    struct CameraScope
    {
        CameraScope()
        {
            CameraControllerManager::destroy();
            CameraControllerManager::create<CameraControllerManager>(1);
            View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
            if (view != nullptr)
            {
                view->createCamera();
                camera = view->getCamera();
            }
        }
        ~CameraScope()
        {
            View::deleteAll();
            CameraControllerManager::destroy();
        }
        Camera* camera = nullptr;
    } scope;
    ASSERT_NE(CameraControllerManager::getManagerFromId(1), nullptr);
    ASSERT_NE(scope.camera, nullptr);
    Camera& camera = *scope.camera;
    SequenceActor* hero = activePlayerWithActor(0, Vec3d());
    const Vec3d tilted(0.6f, 0.8f, 0.0f); // a sequence leaned the camera
    for (const bool option : {false, true})
    {
        SCOPED_TRACE(option ? "with the option" : "without the option");
        hero->m_seen.clear();
        m_cinematics->disableSequencePlayers();
        camera.setUpDir(tilted);
        m_cinematics->enableSequencePlayers(false, true, option, false);
        EXPECT_EQ(hero->m_seen, (Seen{"controlled", option ? "released with option" : "released", "unlock 1"}));
        EXPECT_EQ(camera.getUpDir(), Vec3d::YAxis());
    }

    // Only the last release of a nested control sets the camera upright.
    m_cinematics->controlCamera(1);
    m_cinematics->controlCamera(1);
    camera.setUpDir(tilted);
    EXPECT_FALSE(m_cinematics->releaseCamera(1, false));
    EXPECT_EQ(camera.getUpDir(), tilted);
    EXPECT_TRUE(m_cinematics->releaseCamera(1, false));
    EXPECT_EQ(camera.getUpDir(), Vec3d::YAxis());
    EXPECT_FALSE(m_cinematics->releaseCamera(2, false)); // no manager of that id
}

TEST_F(CinematicManagerTest, LockCountersAndTheirEvents)
{
    SequenceActor* hero = activePlayerWithActor(0, Vec3d());
    struct Step
    {
        bool lock, deactivate, lockInputs, extra;
        u32 count, extraCount;
        Seen seen;
    };
    const Step steps[] = {
        {true, true, true, true, 1, 1, {"controlled", "lock 100"}},
        {true, true, true, false, 2, 1, {}}, // nested: no events
        {false, true, true, true, 1, 0, {}},
        {false, true, true, false, 0, 0, {"released", "unlock 1"}},
        {false, false, true, false, 0, 0, {"unlock 1"}}, // already 0: the unlock is sent again
    };
    for (const Step& step : steps)
    {
        hero->m_seen.clear();
        EventLockPlayers event;
        event.setLock(step.lock);
        event.setDeactivateActors(step.deactivate);
        event.setLockInputs(step.lockInputs);
        event.setCountSeparately(step.extra);
        m_events.broadcastEvent(&event);
        EXPECT_EQ(m_cinematics->getLockCount(), step.count);
        EXPECT_EQ(m_cinematics->getExtraLockCount(), step.extraCount);
        EXPECT_EQ(hero->m_seen, step.seen);
    }
    EventLockPlayers lock;
    m_events.broadcastEvent(&lock);
    EventRevertToLastCheckpoint revert;
    m_events.broadcastEvent(&revert);
    EXPECT_EQ(m_cinematics->getLockCount(), 0u);
}

TEST_F(CinematicManagerTest, ChannelsOfTheCurrentPlayers)
{
    for (u32 i = 0; i < 3; ++i)
        activePlayerWithActor(i, Vec3d());
    m_cinematics->checkPlayersChannels();
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID("NbPlayers_3")));
    EXPECT_FALSE(m_cinematics->isActiveChannel(StringID("NbPlayers_2")));
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID::Invalid));
    // Names match the identity's channel name ignoring case and give their
    // own spelling; the touch-screen name stands alone.
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID("0_hero")));
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID("1_Dog")));
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID("Pad")));
    const CinematicManager::ChannelList& perSlot = m_cinematics->getPlayerChannels();
    ASSERT_EQ(perSlot.size(), m_game->getPlayerSlotCount());
    EXPECT_EQ(perSlot[0], StringID("0_Hero"));
    EXPECT_EQ(perSlot[1], StringID("1_Dog"));
    EXPECT_EQ(perSlot[2], StringID("Pad"));
    EXPECT_EQ(perSlot[3], StringID::Invalid);

    // A disabled sequence keeps counting the players that were active.
    m_cinematics->disableSequencePlayers();
    m_cinematics->computeActiveChannels();
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID("NbPlayers_3")));
    m_cinematics->enableSequencePlayers(false, true, false, false);
    m_game->deactivatePlayer(2);
    m_cinematics->computeActiveChannels();
    EXPECT_TRUE(m_cinematics->isActiveChannel(StringID("NbPlayers_2")));
}
} // namespace

namespace
{
// A channel names its player's actor while that player is active: as
// recorded when the players were taken, else as it is now. Sequences reach
// it through their hooks.
TEST_F(CinematicManagerTest, AChannelNamesItsActivePlayersActor)
{
    SequenceActor* hero = activePlayerWithActor(0, Vec3d());
    SequenceActor* dog = activePlayerWithActor(1, Vec3d());
    m_cinematics->checkPlayersChannels();
    SequencePlayerHooks hooks;
    fillCinematicSequenceHooks(hooks);
    ASSERT_NE(hooks.playerActorOfChannel, nullptr);
    EXPECT_EQ(hooks.playerActorOfChannel(StringID("0_Hero")), nullptr) << "no cinematic manager installed";
    CinematicManager::s_instance = m_cinematics;
    EXPECT_EQ(hooks.playerActorOfChannel(StringID("0_Hero")), hero);
    CinematicManager::s_instance = nullptr;
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("1_Dog")), dog);
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("Pad")), nullptr) << "player 2 is not active";
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID::Invalid), nullptr);
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("2_Dog")), nullptr);

    // While taken, the record decides: the dog still counts, a pad joining
    // later does not.
    m_cinematics->disableSequencePlayers();
    m_game->deactivatePlayer(1);
    SequenceActor* pad = activePlayerWithActor(2, Vec3d());
    m_cinematics->computeActiveChannels();
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("1_Dog")), dog);
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("Pad")), nullptr);
    m_cinematics->enableSequencePlayers(false, false, false, false);
    m_cinematics->computeActiveChannels();
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("1_Dog")), nullptr);
    EXPECT_EQ(m_cinematics->getActivePlayerActorOfChannel(StringID("Pad")), pad);
}

// Where the sequence last placed a player's actor is where the player comes
// back, at the depth first recorded there; an index without record is left
// alone.
TEST_F(CinematicManagerTest, PlayersComeBackWhereTheSequenceLeftThem)
{
    SequenceActor* hero = activePlayerWithActor(0, Vec3d(1.0f, 2.0f, 3.0f));
    m_cinematics->disableSequencePlayers();
    hero->setPos(Vec3d(20.0f, 30.0f, 7.0f));
    hero->setIsFlipped(true);
    m_cinematics->recordPlayerPlacement(0, hero);
    hero->setPos(Vec3d(25.0f, 31.0f, 9.0f));
    m_cinematics->recordPlayerPlacement(0, hero);
    m_cinematics->recordPlayerPlacement(9, hero);
    const CinematicManager::SavedPlayerState& saved = m_cinematics->getSavedPlayers()[0];
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.restoreZ, 7.0f) << "taken once";
    EXPECT_EQ(saved.currentZ, 9.0f);
    hero->setPos(Vec3d(-50.0f, -50.0f, -50.0f));
    hero->setIsFlipped(false);
    m_cinematics->enableSequencePlayers(false, true, false, false);
    EXPECT_EQ(hero->getPos(), Vec3d(25.0f, 31.0f, 7.0f));
    EXPECT_TRUE(hero->isFlipped());
}

// Saving the depth: an active actor is given back at its depth now, an
// inactive one at the depth it was taken at.
TEST_F(CinematicManagerTest, SavedDepthsFollowTheActiveActors)
{
    SequenceActor* hero = activePlayerWithActor(0, Vec3d(1.0f, 2.0f, 3.0f));
    SequenceActor* dog = activePlayerWithActor(1, Vec3d(5.0f, 0.0f, 4.0f));
    m_cinematics->disableSequencePlayers();
    hero->setStatusBits(Pickable::Status_Active, true);
    dog->setStatusBits(Pickable::Status_Active, false);
    hero->setPos(Vec3d(1.0f, 2.0f, 11.0f));
    dog->setPos(Vec3d(5.0f, 0.0f, 12.0f));
    m_cinematics->saveRecordedPlayersDepth();
    m_cinematics->enableSequencePlayers(false, true, false, false);
    EXPECT_EQ(hero->getPos().z, 11.0f);
    EXPECT_EQ(dog->getPos().z, 4.0f);
}

// Through the sequence player: EventSequenceSetPlayerPos puts the player's
// actor of the mode on the actor the text names; EventSequenceActorSaveZ
// saves the players' depths.
TEST_F(CinematicManagerTest, SequencesPlaceThePlayersThroughTheirEvents)
{
    const ZOR::Test::GameplayHooksScope engineHooks;
    SequenceActor* hero = activePlayerWithActor(0, Vec3d(1.0f, 2.0f, 3.0f));
    ObjectFactory eventClasses{"events"};
    registerEngineEventClasses(eventClasses);
    eventClasses.RegisterObject<EventSequenceSetPlayerPos>(EventSequenceSetPlayerPos::GetClassCRCStatic());
    ObjectFactory* previousClasses = getEventFactory();
    setEventFactory(&eventClasses);
    SequencePlayerHooks hooks;
    fillCinematicSequenceHooks(hooks);
    setSequencePlayerHooks(hooks);
    CinematicManager::s_instance = m_cinematics;
    SequencePlayerComponent_Template sequence;
    Actor owner;
    auto* player = new SequencePlayerComponent();
    owner.addComponent(player);
    player->setActor(&owner);
    player->setTemplate(&sequence);
    player->onActorLoaded(Pickable::HotReloadType_None);
    Actor target;
    target.setPos(Vec3d(40.0f, 41.0f, 2.0f));
    player->forceLinkActorByObjectID(StringID("spot"), target.getRef());

    EventSequenceSetPlayerPos place;
    place.setTargetPath(String8("spot"));
    place.setPlayerIndex(0);
    place.setPlayerMode(0);
    place.setSubtractAnimOffset(true);
    owner.onEvent(&place);
    EXPECT_EQ(hero->getPos(), Vec3d(40.0f, 41.0f, 2.0f));
    place.setTargetPath(String8("nowhere"));
    hero->setPos(Vec3d(1.0f, 2.0f, 3.0f));
    owner.onEvent(&place);
    EXPECT_EQ(hero->getPos(), Vec3d(1.0f, 2.0f, 3.0f)) << "no target, no move";

    m_cinematics->disableSequencePlayers();
    hero->setStatusBits(Pickable::Status_Active, true);
    hero->setPos(Vec3d(1.0f, 2.0f, 6.0f));
    EventSequenceActorSaveZ saveZ;
    owner.onEvent(&saveZ);
    EXPECT_EQ(m_cinematics->getSavedPlayers()[0].restoreZ, 6.0f);
    m_cinematics->enableSequencePlayers(false, true, false, false);
    CinematicManager::s_instance = nullptr;
    setEventFactory(previousClasses);
}
} // namespace
} // namespace ZOR
