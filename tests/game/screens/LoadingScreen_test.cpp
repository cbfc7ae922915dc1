// The loading screen: its steps from preloading to the hand-over, what holds
// it back (the successor not ready, the pause), the way back to the main
// menu, the loading icon and when a load sequence counts as done.

#include "ScreensFixture.h"

#include "EngineObjects.h"
#include "NullAudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"

#include <vector>

namespace ZOR::ScreensTest
{
namespace
{
class RecordingAudio : public NullAudioMiddleware
{
public:
    bool isGlobalBankLoaded() override { return bankLoaded; }
    bool loadGlobalBank() override
    {
        ++bankLoads;
        return bankAccepted;
    }
    bool loadPackage(u32 package) override
    {
        packages.push_back(package);
        return true;
    }
    void signal(AudioSignal value) override { signals.push_back(value); }

    bool bankLoaded = false;
    bool bankAccepted = true;
    u32 bankLoads = 0;
    std::vector<u32> packages;
    std::vector<u32> signals;
};

class LoadingScreen : public ScreensTest
{
protected:
    // A loading screen for the map, prepared, then run to Ready and
    // activated by its predecessor.
    LKF_GS_Loading* readyAndActivated()
    {
        auto* loading = static_cast<LKF_GS_Loading*>(manager().createLoadingScreen(Path("world/a/map_a.isc"), false));
        loading->prepare();
        frame();
        EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_LoadingSound);
        EXPECT_EQ(audio.bankLoads, 1u);
        frame();
        EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_LoadingSound) << "the bank is loading";
        audio.bankLoaded = true;
        frame();
        EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_Ready);
        EXPECT_TRUE(loading->isReady());
        loading->activate();
        return loading;
    }
    GameplayProbe* gameplay() const { return live<GameplayProbe>(LKF_GameManager::GS_GameplayClassId); }
    MenuProbe* menu() const { return live<MenuProbe>(LKF_GameManager::GS_MainMenuClassId); }

    RecordingAudio audio;
    ClockSystem clock;
};

// A global sound bank the audio adapter refuses never reports itself loaded:
// the screen goes on without it (logged) instead of waiting for ever.
TEST_F(LoadingScreen, ARefusedGlobalSoundBankDoesNotHoldTheLoading)
{
    audio.bankAccepted = false;
    auto* loading = static_cast<LKF_GS_Loading*>(manager().createLoadingScreen(Path("world/a/map_a.isc"), false));
    loading->prepare();
    for (u32 i = 0; i < 3 && !loading->isReady(); ++i)
        frame();
    EXPECT_EQ(audio.bankLoads, 1u);
    EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_Ready);
    EXPECT_TRUE(loading->isReady());
}

TEST_F(LoadingScreen, AMapWithoutConfigurationHandsOverOnceTheGameplayScreenIsReady)
{
    LKF_GS_Loading* loading = readyAndActivated();
    EXPECT_EQ(audio.packages, std::vector<u32>{1u});
    EXPECT_TRUE(manager().isLoadingScreenActive());
    EXPECT_EQ(gameplay(), nullptr) << "made when the screen becomes active";

    frame();
    EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_Active);
    EXPECT_EQ(manager().getCurrentGameScreen(), loading);
    ASSERT_NE(gameplay(), nullptr);
    EXPECT_EQ(gameplay()->prepared, 1u);
    const auto* parameters = IRTTIObject::SafeDynamicCast<const LKF_GSInitializationParameters>(
        gameplay()->getInitializationParameters(), LKF_GSInitializationParameters::GetClassCRCStatic());
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->m_mapPath, Path("world/a/map_a.isc"));
    EXPECT_EQ(parameters->m_mapArgument, 0xFFFFFFFFu);

    // Nothing finishes while the successor is not ready or the game paused.
    frame();
    EXPECT_FALSE(loading->isToDelete());
    gameplay()->setReady(true);
    ASSERT_TRUE(manager().pause(static_cast<GamePauseLevel>(2), false, 0xFFFFFFFFu));
    frame();
    EXPECT_FALSE(loading->isToDelete());
    manager().resume(static_cast<GamePauseLevel>(2), false, 0xFFFFFFFFu);
    frame();
    EXPECT_TRUE(loading->isToDelete());
    EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_Done);
    EXPECT_TRUE(gameplay()->isActivateRequested());
    EXPECT_FALSE(manager().isLoadingScreenActive());
    EXPECT_EQ(manager().getCurrentGameScreen(), nullptr);
}

TEST_F(LoadingScreen, AUserChangeThrowsTheGameplayScreenAwayForTheMainMenu)
{
    LKF_GS_Loading* loading = readyAndActivated();
    frame();
    manager().setSaveAllowed(true);
    EXPECT_TRUE(loading->onUserSignedInOut(manager().getMainPlayerControllerId(), false, false));
    gameplay()->setReady(true);
    frame();
    EXPECT_FALSE(manager().isSaveAllowed());
    EXPECT_TRUE(loading->isGoingToMainMenu());
    EXPECT_EQ(loading->getBackToMainMenuRequest(), 0u);
    EXPECT_EQ(gameplay(), nullptr) << "marked for deletion";
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->prepared, 1u);
    EXPECT_FALSE(loading->isToDelete()) << "until the menu is ready";

    frame();
    EXPECT_EQ(g_probesDestroyed, 1u);
    menu()->setReady(true);
    frame();
    EXPECT_TRUE(loading->isToDelete());
    EXPECT_TRUE(menu()->isActivateRequested());
}

TEST_F(LoadingScreen, TheLoadingIconShowsAfterFourSecondsUntilTheHandOver)
{
    clock.now = 100.0;
    LKF_GS_Loading* loading = readyAndActivated();
    frame();
    EXPECT_FALSE(loading->isLoadingIconShown());
    clock.now = 104.5;
    frame();
    EXPECT_TRUE(loading->isLoadingIconShown());
    gameplay()->setReady(true);
    frame();
    EXPECT_TRUE(loading->isToDelete());
    EXPECT_FALSE(loading->isLoadingIconShown());
}

// The gameplay interface shows during the load only without a game pad.
TEST_F(LoadingScreen, TheGameplayInterfaceShowsOnlyWithoutAGamePad)
{
    GameManagerTest::PadInput pad;
    for (bool connected : {true, false})
    {
        SCOPED_TRACE(connected);
        pad.connected = connected;
        audio.bankLoaded = false;
        audio.bankLoads = 0;
        manager().setHudEnabled(false);
        LKF_GS_Loading* loading = readyAndActivated();
        frame();
        ASSERT_EQ(loading->getState(), LKF_GS_Loading::State_Active);
        EXPECT_EQ(manager().isHudEnabled(), !connected);
        // Both screens go before the next round.
        loading->setToDelete(true);
        gameplay()->setToDelete(true);
        frame();
    }
}

class SequenceLoading : public LKF_GS_Loading
{
public:
    void useLoadSequenceActor(const ObjectRef& actor) { m_loadSequenceActor = actor; }
};

// A sequence that holds its last frame ends paused; one that does not ends
// stopped after playing: both count as done.
TEST_F(LoadingScreen, ALoadSequenceIsDoneOncePausedOrStoppedOrSkipped)
{
    EngineObjects engine(false);
    Actor actor;
    auto* player = new SequencePlayerComponent();
    actor.addComponent(player);
    SequenceLoading loading;
    loading.useLoadSequenceActor(actor.getRef());
    EXPECT_TRUE(loading.canPause());
    EXPECT_TRUE(loading.canDisplayTRCMessages());

    struct Case
    {
        u32 state;
        bool done;
    };
    const Case cases[] = {{SequencePlayerComponent::State_Playing, false},
                          {SequencePlayerComponent::State_Paused, true},
                          {SequencePlayerComponent::State_Stopped, true}};
    for (const Case& c : cases)
    {
        player->setState(c.state);
        EXPECT_EQ(loading.isLoadSequenceDone(), c.done) << c.state;
    }
    EXPECT_TRUE(audio.signals.empty());

    player->setState(SequencePlayerComponent::State_Playing);
    engineConfig.autoSkipCinematics = true;
    EXPECT_TRUE(loading.isLoadSequenceDone());
    EXPECT_EQ(audio.signals, std::vector<u32>{AudioSignal_SequenceSkipped});

    // Playing starts the player (through the actor's EventSequenceControl),
    // marks the loading sequence and offers the skip; stopping stops the
    // player and takes the skip back.
    ObjectFactory events("events");
    events.RegisterObject<EventSequenceControl>(EventSequenceControl::GetClassCRCStatic());
    ObjectFactory* previousEvents = getEventFactory();
    setEventFactory(&events);
    player->setActor(&actor);
    player->onActorLoaded(Pickable::HotReloadType_None);
    player->setState(SequencePlayerComponent::State_Stopped);
    engineConfig.autoSkipCinematics = false;
    ASSERT_TRUE(loading.playLoadSequence());
    EXPECT_TRUE(player->isStartRequested());
    EXPECT_FALSE(loading.isLoadSequenceDone()) << "the start has not run yet";
    EXPECT_TRUE(player->isLoadingSequence());
    EXPECT_TRUE(manager().isSkipCineAvailable());
    loading.stopLoadSequence();
    EXPECT_EQ(player->getState(), u32(SequencePlayerComponent::State_Stopped));
    EXPECT_FALSE(player->isStartRequested()) << "the stop drops the start not run yet";
    EXPECT_FALSE(manager().isSkipCineAvailable());
    actor.unregisterEvent(EventSequenceControl::GetClassCRCStatic(), player);
    setEventFactory(previousEvents);
    loading.useLoadSequenceActor(ObjectRef());
}

// A loading screen given its load-sequence world by the test (the world
// manager is not there to load one).
class SequenceWorldLoading : public LKF_GS_Loading
{
public:
    explicit SequenceWorldLoading(const World& world)
    {
        LKF_GSLoading_InitializationParameters parameters;
        parameters.m_nextMapPath = Path("world/a/map_a.isc");
        setInitializationParameters(parameters.clone());
        m_loadSequenceWorld = world.getRef();
    }
};

// The load-sequence scene, finalised, with one actor that plays a long
// sequence (a label far away keeps it playing).
class LoadSequenceScene
{
public:
    LoadSequenceScene()
    {
        auto* hold = new Label_evtTemplate();
        hold->m_startFrame = 100000;
        sequenceTemplate.m_events.push_back(hold);
        world.addScene(&scene);
        world.setFlag(World::Flag_Finalized, true);
        actor.setUserFriendly(String8("loadsequence"));
        player = new SequencePlayerComponent();
        actor.addComponent(player);
        player->setActor(&actor);
        player->setTemplate(&sequenceTemplate);
        player->onActorLoaded(Pickable::HotReloadType_None);
        scene.registerPickable(&actor);
        actor.setStatusBits(Pickable::Status_PhysicalReady, true);
    }
    ~LoadSequenceScene()
    {
        actor.unregisterEvent(EventSequenceControl::GetClassCRCStatic(), player);
        scene.unregisterPickable(&actor, false);
        scene.processUnregisterPending(false);
    }
    EngineObjects engine{false};
    SequencePlayerComponent_Template sequenceTemplate;
    World world;
    Scene scene;
    Actor actor;
    SequencePlayerComponent* player = nullptr;
};

class LoadSequence : public LoadingScreen
{
protected:
    LoadSequence()
    {
        game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_2, 1);
        events.RegisterObject<EventSequenceControl>(EventSequenceControl::GetClassCRCStatic());
        previousEvents = getEventFactory();
        setEventFactory(&events);
        audio.bankLoaded = true;
    }
    ~LoadSequence() override { setEventFactory(previousEvents); }
    void name(const char* actorName) { game.config.m_maps[0].m_loadSequenceActorId = StringID(actorName); }

    ObjectFactory events{"events"};
    ObjectFactory* previousEvents = nullptr;
};

// The actor named by the map's configuration is looked up once the world is
// finalised; a name that matches nothing (or none) lets the screen go on
// without a load sequence.
TEST_F(LoadSequence, TheConfiguredActorIsFoundInTheSequenceWorld)
{
    struct Case
    {
        const char* actorName;
        bool found;
    };
    const Case cases[] = {{"loadsequence", true}, {"elsewhere", false}, {nullptr, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.actorName != nullptr ? c.actorName : "no name");
        LoadSequenceScene sequence;
        game.config.m_maps[0].m_loadSequenceActorId = c.actorName != nullptr ? StringID(c.actorName) : StringID();
        SequenceWorldLoading loading(sequence.world);
        loading.prepare();
        EXPECT_EQ(audio.packages.back(), 2u) << "the episode's audio package";
        loading.update(0.016f);
        EXPECT_TRUE(sequence.world.isActive());
        EXPECT_TRUE(sequence.world.getAlwaysActiveContents());
        EXPECT_FALSE(sequence.world.getAllowUpdate());
        EXPECT_EQ(loading.getLoadSequenceActor().getObject() != nullptr, c.found);
        // Found: the next frame waits for the world's physical readiness.
        EXPECT_EQ(loading.getState(), c.found ? LKF_GS_Loading::State_Preloading : LKF_GS_Loading::State_LoadingSound);
        loading.update(0.016f);
        EXPECT_NE(loading.getState(), LKF_GS_Loading::State_Preloading);
        loading.unloadLoadSequence(); // the test's world is not the world manager's
    }
}

// With a load sequence the screen plays it once active, offers the skip,
// waits until it ends, fades out and then hands over; the sequence is
// stopped on the way out.
TEST_F(LoadSequence, TheSequencePlaysUntilItEndsThenTheScreenFadesOut)
{
    LoadSequenceScene sequence;
    name("loadsequence");
    clock.now = 10.0;
    SequenceWorldLoading loading(sequence.world);
    loading.prepare();
    clock.now = 20.0; // the icon's delay runs out before the sequence starts
    for (u32 i = 0; i < 3 && loading.getState() != LKF_GS_Loading::State_Ready; ++i)
        loading.update(0.016f);
    ASSERT_EQ(loading.getState(), LKF_GS_Loading::State_Ready);
    EXPECT_TRUE(loading.isLoadingIconShown());

    loading.activate();
    loading.update(0.016f);
    ASSERT_EQ(loading.getState(), LKF_GS_Loading::State_Active);
    EXPECT_TRUE(sequence.player->isStartRequested());
    sequence.player->Update(0.016f); // the sequence world's update
    EXPECT_EQ(sequence.player->getState(), u32(SequencePlayerComponent::State_Playing));
    EXPECT_TRUE(sequence.world.getAllowUpdate());
    EXPECT_FALSE(loading.isLoadingIconShown()) << "switched off when the sequence starts";
    EXPECT_TRUE(manager().isSkipCineAvailable());
    EXPECT_TRUE(loading.canPause());
    ASSERT_NE(gameplay(), nullptr);
    gameplay()->setReady(true);

    loading.update(0.016f);
    EXPECT_EQ(loading.getState(), LKF_GS_Loading::State_Active) << "the sequence still plays";
    sequence.player->setState(SequencePlayerComponent::State_Paused); // held on its last frame
    loading.update(0.016f);
    EXPECT_EQ(loading.getState(), LKF_GS_Loading::State_FadeOut);
    EXPECT_FALSE(manager().isSkipCineAvailable());

    loading.update(0.016f);
    EXPECT_EQ(loading.getState(), LKF_GS_Loading::State_Done);
    EXPECT_TRUE(loading.isToDelete());
    EXPECT_TRUE(gameplay()->isActivateRequested());
    EXPECT_EQ(sequence.player->getState(), u32(SequencePlayerComponent::State_Stopped));
    EXPECT_EQ(loading.getLoadSequenceActor().getObject(), nullptr);
    EXPECT_EQ(loading.getLoadSequenceWorld().getObject(), nullptr);
}
} // namespace
} // namespace ZOR::ScreensTest
