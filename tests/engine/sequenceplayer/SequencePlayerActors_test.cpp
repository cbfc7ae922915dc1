#include "EngineHooksScope.h"
#include "core/archive/ArchiveMemory.h"
#include "core/math/Transform3d.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/EngineComponents.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/View.h"
#include "engine/events/IEventListener.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequenceGameHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/physics/PhysShapes.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim3D_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlayBTNode_evt.h"
#include "engine/sequenceplayer/seq_events/PlayCheckInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGameplay_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTimeFactor_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"
#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"
#include "engine/singleton/XMLConfig.h"

#include "EngineObjects.h"
#include "NullAudioMiddleware.h"
#include "SequenceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace SequenceActorsTests
{
using namespace SequenceTest;

std::vector<std::string> g_log;

// Notes the sequence's take and release of its actor.
class ActivateRecorder : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActivateRecorder, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
            g_log.push_back(static_cast<EventSequenceActorActivate*>(event)->getControlled() ? "take" : "release");
        if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
            g_log.push_back(static_cast<EventTrigger*>(event)->getActivated() ? "on" : "off");
    }
};

bool g_skipOrdered = false;
f32 g_fadeSeconds = 0.5f;

class SequenceActors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SequencePlayerHooks hooks;
        hooks.skipIsOrdered = []() { return g_skipOrdered; };
        hooks.skipSetAvailable = [](bool on) { g_log.push_back(on ? "available" : "unavailable"); };
        hooks.fadeDuration = [](const StringID& id, f32& seconds)
        {
            seconds = g_fadeSeconds;
            return id == StringID("cineSkip") && g_fadeSeconds > 0.0f;
        };
        hooks.startFadeInstant = [](const StringID&, bool fadeIn, bool instant)
        { g_log.push_back(std::string(fadeIn ? "fade in" : "fade out") + (instant ? " instant" : "")); };
        hooks.mainPlayerActor = []() -> Actor* { return s_mainChar; };
        setSequencePlayerHooks(hooks);
        g_skipOrdered = false;
        g_fadeSeconds = 0.5f;
        g_log.clear();
        m_puppet = new Actor();
        m_puppet->setPos(Vec3d(-5.0f, -5.0f, 0.0f));
        auto* recorder = new ActivateRecorder();
        recorder->setActor(m_puppet);
        m_puppet->addComponent(recorder);
        m_puppet->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), recorder);
        m_puppet->registerEvent(EventTrigger::GetClassCRCStatic(), recorder);
    }
    void TearDown() override
    {
        delete m_actor;
        delete m_puppet;
        s_mainChar = nullptr;
    }
    SequencePlayerComponent* load()
    {
        m_sequence.updateHierarchy();
        m_actor = new Actor();
        m_actor->setPos(Vec3d(100.0f, 50.0f, 0.0f));
        m_player = attachPlayer(m_actor, m_sequence);
        m_player->forceLinkActorByObjectID(StringID("puppet"), m_puppet->getRef());
        return m_player;
    }
    void play() { sendControl(m_actor, EventSequenceControl::Command_Play); }
    // An input check on "jump" over frames 100 to 129 whose label "after"
    // is at frame 200, and a last label at 300 that keeps the sequence on.
    PlayCheckInput_evtTemplate* inputCheckToLabel()
    {
        auto* check = new PlayCheckInput_evtTemplate();
        check->m_startFrame = 100;
        check->m_duration = 30;
        check->m_labelName = String8("after");
        check->m_inputAction = StringID("jump");
        m_sequence.m_events.push_back(check);
        auto* after = new Label_evtTemplate();
        after->m_labelName = String8("after");
        after->m_startFrame = 200;
        m_sequence.m_events.push_back(after);
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 300;
        return check;
    }
    // Updates at 1/30 s (two frames each) until the frame is reached.
    void runTo(i32 frame)
    {
        for (u32 guard = 0; guard < 200 && m_player->getCurrentFrame() < frame; ++guard)
            m_player->Update(1.0f / 30.0f);
        ASSERT_EQ(m_player->getCurrentFrame(), frame);
    }
    // A walk of the puppet relative to the sequence's actor: keys at local
    // frames 10 (0, 0) and 30 (20, 0), flipped from local frame 15 on.
    PlayTrajectory_evtTemplate* walk(i32 start, i32 duration)
    {
        auto* event = new PlayTrajectory_evtTemplate();
        event->m_startFrame = start;
        event->m_duration = duration;
        event->m_actorId = StringID("puppet");
        event->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 10.0f), true);
        event->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(20.0f, 0.0f, 0.0f), 30.0f), true);
        event->m_flipKeys.addKey(15, true);
        return event;
    }

    static inline Actor* s_mainChar = nullptr;
    ZOR::Test::EngineHooksScope m_engineHooks;
    EngineObjects m_engine{false};
    SequenceEventScope m_eventScope;
    ScopedEventCreate m_skipCreate{SequenceEventType_PlaySkip};
    SequencePlayerComponent_Template m_sequence;
    Actor* m_actor = nullptr;
    Actor* m_puppet = nullptr;
    SequencePlayerComponent* m_player = nullptr;
};

// Forced actors come first ("mainchar" through the game, "myself" the
// player's own, ids linked from outside); a removed link is gone. Two takes
// of one actor give it back at the second release, with one activation
// event each way.
TEST_F(SequenceActors, ActorsAreFoundByIdAndTakenCounted)
{
    load();
    Actor mainChar;
    s_mainChar = &mainChar;
    ObjectPath nowhere(String8("nowhere"));
    EXPECT_EQ(m_player->getActorFromObjectPath(nowhere, StringID("mainchar")), &mainChar);
    EXPECT_EQ(m_player->getActorFromObjectPath(nowhere, StringID("myself")), m_actor);
    EXPECT_EQ(m_player->getActorFromObjectPath(nowhere, StringID("puppet")), m_puppet);
    EXPECT_EQ(m_player->getActorFromObjectPath(nowhere, StringID("ghost")), nullptr);
    EXPECT_TRUE(m_player->removeForcedActor(StringID("puppet")));
    EXPECT_FALSE(m_player->removeForcedActor(StringID("puppet")));
    EXPECT_EQ(m_player->getActorFromObjectPath(nowhere, StringID("puppet")), nullptr);

    m_player->controlActor(m_puppet->getRef(), true, false);
    m_player->controlActor(m_puppet->getRef(), true, false);
    m_player->controlActor(m_actor->getRef(), true, false);
    ASSERT_EQ(m_player->getControlledActors().size(), 1u) << "never the player's own actor";
    EXPECT_EQ(m_player->getControlledActors()[0].m_count, 2);
    EXPECT_FALSE(m_player->releaseActor(m_puppet->getRef(), true));
    EXPECT_TRUE(m_player->releaseActor(m_puppet->getRef(), true));
    EXPECT_FALSE(m_player->releaseActor(m_puppet->getRef(), true)) << "never taken now";
    EXPECT_EQ(g_log, (std::vector<std::string>{"take", "release"}));
}

// A trajectory moves its actor frame by frame relative to the sequence's
// actor: untouched before the first key, along the keys, held at the last
// key after it; flipped from its flip key on. Leaving, it gives the actor
// back.
TEST_F(SequenceActors, ATrajectoryMovesItsActorFrameByFrame)
{
    m_sequence.m_events.push_back(walk(0, 40));
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 60;
    load();
    play();
    struct Step
    {
        i32 frame;
        f32 x;
        f32 y;
        bool flipped;
    };
    const Step steps[] = {{2, -5.0f, -5.0f, false},  {10, 100.0f, 50.0f, false}, {14, 104.0f, 50.0f, false},
                          {16, 106.0f, 50.0f, true}, {20, 110.0f, 50.0f, true},  {30, 120.0f, 50.0f, true},
                          {38, 120.0f, 50.0f, true}};
    for (const Step& step : steps)
    {
        runTo(step.frame);
        const Vec3d pos = m_puppet->getPos();
        EXPECT_NEAR(pos.x, step.x, 1e-4f) << "frame " << step.frame;
        EXPECT_NEAR(pos.y, step.y, 1e-4f) << "frame " << step.frame;
        EXPECT_EQ(m_puppet->isFlipped(), step.flipped) << "frame " << step.frame;
    }
    EXPECT_EQ(m_player->getControlledActors().size(), 1u);
    runTo(42);
    EXPECT_TRUE(m_player->getControlledActors().empty());
    EXPECT_EQ(g_log, (std::vector<std::string>{"take", "release"}));
}

// Under a flipped parent frame a flip key is inverted: the walk's key at
// local frame 15 (flipped) unflips the puppet; before it the puppet's own
// flip is left alone.
TEST_F(SequenceActors, AFlippedParentInvertsTheFlipKeys)
{
    m_sequence.m_events.push_back(walk(0, 40));
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 60;
    load();
    m_actor->setIsFlipped(true);
    m_puppet->setIsFlipped(true);
    play();
    for (const auto& [frame, flipped] :
         {std::pair{10, true}, std::pair{14, true}, std::pair{16, false}, std::pair{30, false}})
    {
        runTo(frame);
        EXPECT_EQ(m_puppet->isFlipped(), flipped) << "frame " << frame;
    }
}

// A skip lands at the zone's start plus its duration (its start offset left
// out). With a "cineSkip" fade of 0.5 s, ordered 21 frames before the
// landing it sets no delay and no fade-out and jumps on the next skip step;
// ordered 101 frames before, it fades out and jumps after 30 more skip
// steps, fading back in as it lands. An actor whose trajectory ended before
// the landing is put at its end.
TEST_F(SequenceActors, ASkipLandsAtTheZoneEndAfterItsFade)
{
    struct Case
    {
        i32 orderedAt;
        i32 lastFrameBefore;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {179, 179, {"available", "unavailable"}},
        {99, 128, {"available", "unavailable", "fade out"}},
    };
    for (const Case& c : cases)
    {
        auto* zone = new PlaySkip_evtTemplate();
        zone->m_startFrame = 10;
        zone->m_startOffset = 5;
        zone->m_duration = 190; // active [15, 205); lands at 200
        m_sequence.m_events.push_back(zone);
        m_sequence.m_events.push_back(walk(0, 40));
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 300;
        load();
        play();
        runTo(c.orderedAt - 1);
        EXPECT_EQ(m_player->getSkipZoneCount(), 1u);
        m_puppet->setPos(Vec3d(-5.0f, -5.0f, 0.0f));
        g_log.clear();
        // One frame per update from here: the order is taken on its frame.
        g_skipOrdered = true;
        m_player->Update(1.0f / 60.0f);
        g_skipOrdered = false;
        while (m_player->getCurrentFrame() < c.lastFrameBefore)
            m_player->Update(1.0f / 60.0f);
        EXPECT_EQ(m_player->getCurrentFrame(), c.lastFrameBefore) << "not yet";
        EXPECT_EQ(m_player->getSkipTarget(), 200);
        m_player->Update(1.0f / 60.0f);
        EXPECT_EQ(m_player->getCurrentFrame(), 200) << "ordered at " << c.orderedAt;
        EXPECT_FALSE(m_player->isSkipping());
        std::vector<std::string> log = c.log;
        log.push_back("fade in instant");
        log.push_back("take"); // the ended walk is run at its end frame
        EXPECT_EQ(g_log, log) << "ordered at " << c.orderedAt;
        const Vec3d pos = m_puppet->getPos();
        EXPECT_NEAR(pos.x, 120.0f, 1e-4f) << "the walk's end";
        EXPECT_NEAR(pos.y, 50.0f, 1e-4f);
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
    }
}

// EventSequenceActivatePlayers acts only when its flag equals the player's
// disabling: giving back (with its option) and no longer disabling, or
// starting to disable; one of the other flag does nothing.
TEST_F(SequenceActors, ActivatePlayersEventsFlipTheDisabling)
{
    SequencePlayerHooks hooks = sequencePlayerHooks();
    hooks.disablePlayers = []() { g_log.push_back("disable"); };
    hooks.enablePlayers = [](bool, bool, bool activation, bool)
    { g_log.push_back(activation ? "enable with option" : "enable"); };
    setSequencePlayerHooks(hooks);
    auto send = [this](bool activate, bool option)
    {
        EventSequenceActivatePlayers event;
        event.setActivate(activate);
        event.setPlayerOption(option);
        m_actor->onEvent(&event);
    };
    for (bool disabling : {true, false})
    {
        m_sequence.m_disablePlayers = disabling;
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 30;
        load();
        play();
        runTo(2);
        EXPECT_EQ(m_player->arePlayersDisabled(), disabling);
        g_log.clear();
        send(!disabling, true);
        EXPECT_TRUE(g_log.empty()) << "the other flag, disabling " << disabling;
        send(disabling, true);
        send(!disabling, false);
        const std::vector<std::string> flips = disabling ? std::vector<std::string>{"enable with option", "disable"}
                                                         : std::vector<std::string>{"disable", "enable"};
        EXPECT_EQ(g_log, flips) << "disabling " << disabling;
        EXPECT_EQ(m_player->arePlayersDisabled(), disabling);
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
    }
}

bool g_canInterrupt = false;

// The audio adapter's signals, in order.
class SignalAudio : public NullAudioMiddleware
{
public:
    void signal(AudioSignal value) override { signals.push_back(value); }
    std::vector<AudioSignal> signals;
};

// An ordered skip asks the game whether the sequence may be interrupted,
// unless the zone's mode is 1 or the "autoskipcine" option is on.
TEST_F(SequenceActors, AnOrderedSkipAsksTheGameUnlessItsModeOrTheOptionSaysNot)
{
    SequenceGameHooks game;
    game.canInterrupt = [](Actor*) { return g_canInterrupt; };
    setSequenceGameHooks(game);
    XMLConfig config;
    XMLConfig* const previousConfig = Singletons::get().m_config;
    Singletons::get().m_config = &config;
    SequencePlayerHooks hooks = sequencePlayerHooks();
    hooks.skipSetReady = [](bool ready) { g_log.push_back(ready ? "ready" : "not ready"); };
    setSequencePlayerHooks(hooks);
    struct Case
    {
        i32 mode;
        bool canInterrupt;
        bool autoSkip;
        bool skips;
    };
    const Case cases[] = {
        {3, false, false, false}, {3, true, false, true}, {1, false, false, true}, {3, false, true, true}};
    g_fadeSeconds = 0.0f;
    for (const Case& c : cases)
    {
        g_canInterrupt = c.canInterrupt;
        config.autoSkipCinematics = c.autoSkip;
        auto* zone = new PlaySkip_evtTemplate();
        zone->m_startFrame = 10;
        zone->m_duration = 50;
        zone->m_mode = c.mode;
        m_sequence.m_events.push_back(zone);
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 100;
        load();
        play();
        runTo(20);
        g_log.clear();
        g_skipOrdered = true;
        m_player->Update(1.0f / 60.0f);
        g_skipOrdered = false;
        EXPECT_EQ(m_player->getCurrentFrame(), c.skips ? 60 : 21)
            << "mode " << c.mode << " can " << c.canInterrupt << " auto " << c.autoSkip;
        // The order hides the skip, and the zone left by the jump hides it
        // again while it still counts.
        const std::vector<std::string> log =
            c.skips ? std::vector<std::string>{"available", "ready", "unavailable", "unavailable"}
                    : std::vector<std::string>{"available"};
        EXPECT_EQ(g_log, log) << "mode " << c.mode << " can " << c.canInterrupt << " auto " << c.autoSkip;
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
    }
    g_canInterrupt = false;
    Singletons::get().m_config = previousConfig;
}

// A skip ends every open zone, with or without its fade: landing where a
// second zone starts (frame 100) leaves no zone counted.
TEST_F(SequenceActors, ASkipLandingInAnotherZoneLeavesNoZoneCounted)
{
    SignalAudio audio;
    Adapter_AudioMiddleware* const previousAudio = Singletons::get().m_audioAdapter;
    Singletons::get().m_audioAdapter = &audio;
    for (f32 fade : {0.5f, 0.0f})
    {
        audio.signals.clear();
        g_fadeSeconds = fade;
        for (i32 start : {10, 100})
        {
            auto* zone = new PlaySkip_evtTemplate();
            zone->m_startFrame = start;
            zone->m_duration = 90;
            m_sequence.m_events.push_back(zone);
        }
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 300;
        load();
        play();
        runTo(20);
        EventSkipSequence skip;
        m_actor->onEvent(&skip);
        for (u32 guard = 0; guard < 40 && m_player->getCurrentFrame() < 100; ++guard)
            m_player->Update(1.0f / 60.0f);
        EXPECT_EQ(m_player->getCurrentFrame(), 100) << "fade " << fade;
        EXPECT_FALSE(m_player->isSkipping());
        EXPECT_EQ(m_player->getSkipZoneCount(), 0u) << "fade " << fade;
        // A skip that lands after its fade is the audio adapter's signal 7
        // (its skip sound); one without the fade jumps at once, unsignalled.
        EXPECT_EQ(audio.signals, fade > 0.0f ? std::vector<AudioSignal>{7u} : std::vector<AudioSignal>{})
            << "fade " << fade;
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
    }
    Singletons::get().m_audioAdapter = previousAudio;
}

// A skip ordered without a zone does nothing; without the fade the jump is
// immediate.
TEST_F(SequenceActors, ASkipWithoutFadeJumpsAtOnce)
{
    auto* zone = new PlaySkip_evtTemplate();
    zone->m_startFrame = 10;
    zone->m_duration = 50;
    m_sequence.m_events.push_back(zone);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 100;
    load();
    play();
    EventSkipSequence skip;
    runTo(4);
    m_actor->onEvent(&skip);
    EXPECT_EQ(m_player->getCurrentFrame(), 4) << "no zone yet";
    g_fadeSeconds = 0.0f;
    runTo(20);
    m_actor->onEvent(&skip);
    EXPECT_EQ(m_player->getCurrentFrame(), 60);
    EXPECT_EQ(m_player->getSkipZoneCount(), 0u);
}

// A gameplay event sends its start event once per activation, or on every
// frame of its window without the once flag, and its end event on leaving.
TEST_F(SequenceActors, GameplayEventsAreSentOnceOrEveryFrame)
{
    for (bool once : {true, false})
    {
        auto* gameplay = new PlayGameplay_evtTemplate();
        gameplay->m_startFrame = 2;
        gameplay->m_duration = 10;
        gameplay->m_actorPath.setId(String8("puppet"));
        gameplay->m_actorId = StringID("puppet");
        gameplay->m_once = once;
        auto* on = new EventTrigger();
        on->setActivated(true);
        gameplay->m_startEvent = on;
        gameplay->m_endEvent = new EventTrigger();
        static_cast<EventTrigger*>(gameplay->m_endEvent)->setActivated(false);
        m_sequence.m_events.push_back(gameplay);
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 30;
        load();
        play();
        g_log.clear();
        runTo(14);
        std::vector<std::string> log(once ? 1 : 10, "on");
        log.push_back("off");
        EXPECT_EQ(g_log, log) << "once " << once;
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
    }
}

// A time factor follows its curve on the bound actor; once the curve is at
// 0 the actor keeps the last factor above it.
TEST_F(SequenceActors, ATimeFactorFollowsItsCurve)
{
    auto* slow = new PlayTimeFactor_evtTemplate();
    slow->m_startFrame = 0;
    slow->m_duration = 30;
    slow->m_actorId = StringID("puppet");
    slow->m_timeFactorCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(1.0f, 0.0f, 0.0f), 0.0f), true);
    slow->m_timeFactorCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 20.0f), true);
    m_sequence.m_events.push_back(slow);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 40;
    load();
    play();
    runTo(10);
    EXPECT_NEAR(m_puppet->getTimeFactor(), 0.5f, 1e-5f);
    runTo(24);
    EXPECT_NEAR(m_puppet->getTimeFactor(), 0.05f, 1e-5f) << "frame 19's";
}

// Game speeds broadcast by a time factor without bound actor.
class SpeedRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventTimeFactor::GetClassCRCStatic()))
            speeds.push_back(static_cast<EventTimeFactor*>(event)->getWorldSpeedFactor());
    }
    std::vector<f32> speeds;
};

// The gameplay and time-factor kinds act on every frame of their window, with
// or without a bound actor: the game speed follows the curve from 1 at local
// frame 0 to 0 at 20 (frame 10 gives 0.5); a gameplay event whose named
// actor turns up only after its activation is delivered once it is there.
TEST_F(SequenceActors, ActorlessEventsActOnEveryFrameOfTheirWindow)
{
    auto* speed = new PlayTimeFactor_evtTemplate();
    speed->m_startFrame = 0;
    speed->m_duration = 30;
    speed->m_timeFactorCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(1.0f, 0.0f, 0.0f), 0.0f), true);
    speed->m_timeFactorCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 20.0f), true);
    auto* late = new PlayGameplay_evtTemplate();
    late->m_startFrame = 2;
    late->m_duration = 10;
    late->m_actorPath.setId(String8("latecomer"));
    late->m_actorId = StringID("latecomer");
    auto* on = new EventTrigger();
    on->setActivated(true);
    late->m_startEvent = on;
    late->m_endEvent = new EventTrigger();
    static_cast<EventTrigger*>(late->m_endEvent)->setActivated(false);
    m_sequence.m_events.push_back(speed);
    m_sequence.m_events.push_back(late);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 40;
    SpeedRecorder recorder;
    m_eventScope.events.registerEvent(EventTimeFactor::GetClassCRCStatic(), &recorder);
    load();
    play();
    g_log.clear();
    runTo(6);
    EXPECT_TRUE(g_log.empty()) << "no latecomer yet";
    m_player->forceLinkActorByObjectID(StringID("latecomer"), m_puppet->getRef());
    runTo(10);
    EXPECT_GE(recorder.speeds.size(), 10u);
    EXPECT_FLOAT_EQ(recorder.speeds.empty() ? 1.0f : recorder.speeds.back(), 0.5f);
    runTo(14);
    EXPECT_EQ(g_log, (std::vector<std::string>{"on", "off"}));
    m_eventScope.events.unregisterEvent(EventTimeFactor::GetClassCRCStatic(), &recorder);
}

// An input check holds its window until the input comes (frame 129 goes
// back to 100); an input of the main controller jumps to the label, one of
// another controller does nothing.
TEST_F(SequenceActors, AnInputCheckWaitsThenJumpsToItsLabel)
{
    inputCheckToLabel();
    load();
    play();
    runTo(128);
    m_player->Update(1.0f / 60.0f);
    EXPECT_EQ(m_player->getCurrentFrame(), 100) << "frame 129 starts the window over";
    auto* event = static_cast<PlayCheckInput_evt*>(m_player->getEvents()[0]);
    ASSERT_TRUE(event->isActive());
    event->Receive(1, 1.0f, StringID("jump"));
    event->Receive(0, 1.0f, StringID("other"));
    EXPECT_FALSE(event->hasReceived());
    event->Receive(0, 1.0f, StringID("jump"));
    m_player->Update(1.0f / 60.0f);
    EXPECT_EQ(m_player->getCurrentFrame(), 200);
}

// The main controller is the game manager's, read from the system messages'
// table; while that table says there is no game manager, controller 0 is the
// main one, as without the table.
TEST_F(SequenceActors, AnInputCheckListensToTheGameManagersMainController)
{
    PlayCheckInput_evtTemplate* check = inputCheckToLabel();
    load();
    static bool s_gameExists = false;
    TRCGameManagerHooks game;
    game.exists = []() { return s_gameExists; };
    game.getMainIndexPlayerControllerId = []() -> u32 { return 3; };
    setTRCGameManagerHooks(game);
    struct Case
    {
        const char* name;
        bool gameExists;
        u32 controller;
        bool received;
    };
    const Case cases[] = {
        {"the game's main controller", true, 3, true},
        {"another controller", true, 0, false},
        {"no game manager: controller 0", false, 0, true},
        {"no game manager: not the table's answer", false, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_gameExists = c.gameExists;
        const std::unique_ptr<SequenceEvent> made(PlayCheckInput_evt::create(m_player, check));
        auto* event = static_cast<PlayCheckInput_evt*>(made.get());
        event->Receive(c.controller, 1.0f, StringID("jump"));
        EXPECT_EQ(event->hasReceived(), c.received);
    }
}

// An input while the sequence is paused is ignored; one that comes after the
// window's last processed frame is still honoured when the window is left.
TEST_F(SequenceActors, AnInputCheckHonoursALateInputButNoneWhilePaused)
{
    inputCheckToLabel()->m_waitForInput = false;
    load();
    play();
    runTo(110);
    auto* event = static_cast<PlayCheckInput_evt*>(m_player->getEvents()[0]);
    sendControl(m_actor, EventSequenceControl::Command_ChangeState);
    event->Receive(0, 1.0f, StringID("jump"));
    EXPECT_FALSE(event->hasReceived()) << "paused";
    play();
    while (m_player->getCurrentFrame() < 129)
        m_player->Update(1.0f / 60.0f);
    ASSERT_EQ(m_player->getCurrentFrame(), 129);
    event->Receive(0, 1.0f, StringID("jump"));
    m_player->Update(1.0f / 60.0f);
    EXPECT_EQ(m_player->getCurrentFrame(), 200) << "left at frame 130 with the input pending";
}

// A spawn event takes its actor (running, controlled, activated) while it
// is active; after it the actor is paused and given back, unless kept.
TEST_F(SequenceActors, ASpawnEventTakesItsActorWhileActive)
{
    for (bool keep : {false, true})
    {
        auto* spawn = new PlaySpawn_evtTemplate();
        spawn->m_startFrame = 2;
        spawn->m_duration = 6;
        spawn->m_actorId = StringID("puppet");
        spawn->m_keepAfterEnd = keep;
        m_sequence.m_events.push_back(spawn);
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 30;
        m_puppet->setIsRunning(false);
        load();
        play();
        g_log.clear();
        runTo(4);
        EXPECT_TRUE(m_puppet->isRunning());
        EXPECT_EQ(m_player->getControlledActors().size(), 1u);
        runTo(10);
        EXPECT_EQ(m_puppet->isRunning(), keep);
        EXPECT_EQ(m_player->getControlledActors().size(), keep ? 1u : 0u);
        EXPECT_EQ(g_log, (std::vector<std::string>{"take"})) << "the release goes without its event";
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
    }
}

// A template holding the animation, trajectory and gameplay kinds, written
// and read back, writes the same bytes again; reading derives the animation
// name, the camera role and the blend-out; the written box holds the
// trajectory's keys grown by a tenth.
TEST_F(SequenceActors, EventTemplatesReadBackAndWriteTheSameBytes)
{
    ScopedSequenceKinds<Label_evtTemplate, PlayAnim_evtTemplate, PlayTrajectory_evtTemplate, PlayGameplay_evtTemplate,
                        PlaySpawn_evtTemplate, PlayTimeFactor_evtTemplate, PlayCheckInput_evtTemplate>
        kinds;

    auto* anim = new PlayAnim_evtTemplate();
    anim->m_animPath = Path("anim/wave.anm");
    anim->m_nameIdA = StringID(3u);
    anim->m_nameIdB = StringID(4u);
    anim->m_animSource = PlayAnim_evtTemplate::AnimSource_Path;
    anim->m_weightCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.5f, 0.0f, 0.0f), 2.0f), true);
    anim->m_usePatchesKeys.addKey(4, false);
    auto* camera = walk(5, 40);
    camera->m_actorPath.setId(String8("camera"));
    camera->m_blendIn = 0.25f;
    camera->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(-10.0f, 5.0f, 0.0f), 35.0f), true);
    auto* gameplay = new PlayGameplay_evtTemplate();
    gameplay->m_startEvent = new EventTrigger();
    gameplay->m_once = false;
    auto* spawn = new PlaySpawn_evtTemplate();
    spawn->m_spawnOffset = Vec2d(2.0f, -1.0f);
    spawn->m_actorFile = Path("world/actor.act");
    auto* factor = new PlayTimeFactor_evtTemplate();
    factor->m_timeFactorCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.5f, 0.0f, 0.0f), 0.0f), true);
    auto* check = new PlayCheckInput_evtTemplate();
    check->m_labelName = String8("after");
    check->m_inputAction = StringID("jump");
    SequencePlayerComponent_Template written;
    for (SequenceEvent_Template* event :
         std::vector<SequenceEvent_Template*>{anim, camera, gameplay, spawn, factor, check})
        written.m_events.push_back(event);
    written.updateHierarchy();
    const std::string first = templateBytes(written);
    EXPECT_FLOAT_EQ(written.m_aabb.m_min.x, -11.0f);
    EXPECT_FLOAT_EQ(written.m_aabb.m_max.x, 22.0f);
    EXPECT_FLOAT_EQ(written.m_aabb.m_max.y, 5.5f);

    // Reading derives the blend-out, so the written bytes are stable from
    // the first read on.
    SequencePlayerComponent_Template read;
    ASSERT_TRUE(readTemplate(first, read));
    const std::string second = templateBytes(read);
    SequencePlayerComponent_Template again;
    ASSERT_TRUE(readTemplate(second, again));
    EXPECT_EQ(templateBytes(again), second);
    ASSERT_EQ(read.getEvents().size(), 6u);
    for (const SequenceEvent_Template* event : read.getEvents())
    {
        if (const auto* a = IRTTIObject::SafeDynamicCast<const PlayAnim_evtTemplate>(
                event, PlayAnim_evtTemplate::GetClassCRCStatic()))
        {
            EXPECT_EQ(a->m_animId, StringID("wave_3_4"));
            EXPECT_EQ(a->m_usePatchesKeys.size(), 1u);
        }
        if (const auto* t = IRTTIObject::SafeDynamicCast<const PlayTrajectory_evtTemplate>(
                event, PlayTrajectory_evtTemplate::GetClassCRCStatic()))
        {
            EXPECT_TRUE(t->m_isCamera);
            EXPECT_FLOAT_EQ(t->m_blendOut, 0.25f) << "a zero blend-out takes the blend-in";
            EXPECT_EQ(t->m_trajectory.m_positionSpline.GetNumPoints(), 3u);
        }
    }
}

// A camera trajectory is the main controller of the camera managers of its
// mask while active: the camera follows its keys (raw before the first key),
// is given back with its blend-out (a cut at 1) and a trajectory relative to
// "camera" follows it.
TEST_F(SequenceActors, ACameraTrajectoryDrivesTheManagersOfItsMask)
{
    CameraControllerManager* first = CameraControllerManager::create<CameraControllerManager>(1);
    CameraControllerManager* second = CameraControllerManager::create<CameraControllerManager>(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* camera = new PlayTrajectory_evtTemplate();
    camera->m_startFrame = 0;
    camera->m_duration = 20;
    camera->m_actorPath.setId(String8("camera"));
    camera->m_cameraMask = 0x1;
    camera->m_blendOut = 1.0f;
    camera->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(3.0f, 4.0f, 10.0f), 5.0f), true);
    camera->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(13.0f, 4.0f, 10.0f), 15.0f), true);
    camera->postLoad();
    auto* follower = walk(0, 20);
    follower->m_parentPath.setId(String8("camera"));
    m_sequence.m_events.push_back(camera);
    m_sequence.m_events.push_back(follower);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 40;
    load();
    play();
    runTo(2);
    auto* event = static_cast<PlayTrajectory_evt*>(m_player->getEvents()[0]);
    EXPECT_EQ(first->getMainCameraController(), static_cast<ICameraController*>(event));
    EXPECT_EQ(second->getMainCameraController(), nullptr) << "outside the mask";
    EXPECT_EQ(m_player->getCameraTrajectoryEvent(), event);
    EXPECT_EQ(event->getCameraPos(), Vec3d(3.0f, 4.0f, 10.0f)) << "the first key, raw";
    runTo(10);
    EXPECT_NEAR(event->getCameraPos().x, 108.0f, 1e-4f) << "through the sequence actor's frame";
    EXPECT_NEAR(event->getCameraPos().y, 54.0f, 1e-4f);
    CameraData data;
    event->getCameraData(data);
    EXPECT_EQ(data.m_deltaFogZ, data.m_depth);
    EXPECT_NEAR(m_puppet->getPos().x, 108.0f, 1e-4f) << "the follower's key (0, 0) at the camera's place";
    EXPECT_NEAR(m_puppet->getPos().y, 54.0f, 1e-4f);
    runTo(22);
    EXPECT_EQ(first->getMainCameraController(), nullptr);
    EXPECT_EQ(m_player->getCameraTrajectoryEvent(), nullptr);
    EXPECT_TRUE(m_player->getCameraReleaseFlag()) << "a blend-out of 1 cuts";
    delete m_actor;
    m_actor = nullptr;
    CameraControllerManager::destroy();
}

// The 3D animation frame: scaled by the animation's frequency and always
// wrapped; without a known length the local frame itself. An actor without
// a mesh component leaves the event inert.
TEST(SequenceAnim3D, FramesFollowTheFrequencyAndWrap)
{
    struct Case
    {
        i32 d;
        u32 duration;
        f32 frequency;
        u32 frame;
    };
    const Case cases[] = {{50, 20, 30.0f, 5},
                          {50, 20, 60.0f, 10},
                          {7, 0, 60.0f, 0},
                          {75, PlayAnim3D_evt::NoDuration, PlayAnim3D_evt::NoFrequency, 75}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayAnim3D_evt::animationFrame(c.d, c.duration, c.frequency), c.frame) << c.d << " " << c.duration;
}

TEST_F(SequenceActors, A3DAnimationWithoutMeshIsInert)
{
    auto* dance = new PlayAnim3D_evtTemplate();
    dance->m_animPath = Path("anim/dance.m3d");
    dance->m_actorId = StringID("puppet");
    dance->m_duration = 10;
    m_sequence.m_events.push_back(dance);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 20;
    load();
    play();
    runTo(4);
    auto* event = static_cast<PlayAnim3D_evt*>(m_player->getEvents()[0]);
    EXPECT_FALSE(event->getForceAnim());
    EXPECT_TRUE(m_player->getAnimControlledActors().empty());
    ASSERT_EQ(m_player->getControlledActors().size(), 1u) << "taken, without its clock";
    EXPECT_TRUE(g_log.empty()) << "no activation event when the animation is not found";
}

// A kind without a runtime event before the walk in the template: the jump
// still repairs the walk's actor (the zones count template events).
TEST_F(SequenceActors, AJumpRepairsActorsPastKindsWithoutRuntimeEvents)
{
    auto* script = new PlaySkip_evtTemplate();
    m_sequence.m_events.push_back(script);
    m_sequence.m_events.push_back(walk(0, 40));
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 100;
    m_skipCreate.set(nullptr);
    load();
    ASSERT_EQ(m_player->getEvents().size(), 2u);
    play();
    runTo(2);
    m_player->setCurrentFrame(60, false, true, true, false);
    EXPECT_NEAR(m_puppet->getPos().x, 120.0f, 1e-4f) << "the walk's end";
    EXPECT_NEAR(m_puppet->getPos().y, 50.0f, 1e-4f);
}

// A bound actor still being spawned (or destroyed) holds the whole player:
// no start, no frame set, until it is ready; then its resources join the
// player's. A spawn event whose id is already linked spawns nothing; one
// without archived copy and without file fails.
TEST_F(SequenceActors, ABoundActorStillSpawningHoldsThePlayer)
{
    m_sequence.m_events.push_back(walk(0, 40));
    auto* spawn = new PlaySpawn_evtTemplate();
    spawn->m_actorId = StringID("double");
    spawn->m_startFrame = 50;
    m_sequence.m_events.push_back(spawn);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 60;
    load();
    for (u32 bit : {u32(Pickable::Status_Loading), u32(Pickable::Status_DestructionRequested)})
    {
        m_puppet->setStatusBits(bit, true);
        play();
        m_player->Update(1.0f / 30.0f);
        EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped)) << bit;
        m_player->setCurrentFrame(20, false, true, true, false);
        EXPECT_EQ(m_player->getCurrentFrame(), 0) << bit;
        EXPECT_NEAR(m_puppet->getPos().x, -5.0f, 1e-4f) << "no walk while held";
        m_puppet->setStatusBits(bit, false);
    }
    EXPECT_FALSE(m_actor->getResourceContainer().hasChild(&m_puppet->getResourceContainer()));
    m_player->Update(1.0f / 30.0f);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Playing));
    EXPECT_EQ(m_player->getCurrentFrame(), 2);
    EXPECT_TRUE(m_actor->getResourceContainer().hasChild(&m_puppet->getResourceContainer()));

    auto* spawnEvent = static_cast<PlaySpawn_evt*>(m_player->getEvents()[1]);
    EXPECT_FALSE(m_player->spawnActor(spawnEvent)) << "the sequence's actor is in no scene";
    EXPECT_TRUE(m_player->getSpawnedActors().empty());
    m_actor->getResourceContainer().removeChild(&m_puppet->getResourceContainer());
}

namespace
{
Actor* g_channelPlayer = nullptr;

TextureBankPath bankOf(const char* name, const char* path)
{
    TextureBankPath bank;
    bank.m_name = StringID(name);
    bank.m_bankPath = Path(path);
    return bank;
}

AnimLightComponent* addAnimation(Actor* actor, const std::vector<TextureBankPath>& banks)
{
    auto* animation = new AnimLightComponent();
    animation->setActor(actor);
    for (const TextureBankPath& bank : banks)
        animation->getSubAnimSet().m_localPackage.m_textureBanks.push_back(bank);
    actor->addComponent(animation);
    return animation;
}

// The banks of the actor's animation, as "name path" lines in order.
std::vector<std::string> banksOf(const Actor* actor)
{
    std::vector<std::string> lines;
    const AnimLightComponent* animation = actor->GetComponent<AnimLightComponent>();
    if (animation == nullptr)
        return lines;
    for (const TextureBankPath& bank : animation->getSubAnimSet().m_localPackage.m_textureBanks)
    {
        String8 path;
        bank.m_bankPath.toString8(path);
        const char* name = bank.m_name == StringID("body")   ? "body"
                           : bank.m_name == StringID("eyes") ? "eyes"
                           : bank.m_name == StringID("hat")  ? "hat"
                                                             : "?";
        lines.push_back(std::string(name) + " " + path.cStr());
    }
    return lines;
}
} // namespace

// A spawned double of a game player (the spawn event's id is the player's
// channel) is reloaded at the start wearing the banks the player's animation
// draws from (its own, then its template's not overridden), ahead of its
// own; its other banks stay and its resources join the sequence's again.
// Without an active player of that channel, without an animation or banks
// on the player, or with the spawn event disabled, the double is left as is.
TEST_F(SequenceActors, ASpawnedDoubleWearsItsPlayersBanks)
{
    ObjectFactory components{"components"};
    ObjectFactory componentTemplates{"componentTemplates"};
    registerComponentPair<AnimLightComponent, AnimLightComponent_Template>(components, componentTemplates);
    setComponentFactories(&components, &componentTemplates);
    AnimLightComponent_Template playerLook;
    playerLook.m_subAnimSetTemplate.m_package.m_textureBanks.push_back(bankOf("body", "hero/plain.pbk"));
    playerLook.m_subAnimSetTemplate.m_package.m_textureBanks.push_back(bankOf("hat", "hero/hat.pbk"));

    struct Case
    {
        const char* name;
        bool playerActive;
        bool playerAnimated;
        std::vector<TextureBankPath> playerBanks;
        bool withTemplate;
        bool disabled;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> untouched{"body double/plain.pbk", "eyes double/eyes.pbk"};
    const Case cases[] = {
        {"player's own and template banks",
         true,
         true,
         {bankOf("body", "hero/gold.pbk")},
         true,
         false,
         {"body hero/gold.pbk", "hat hero/hat.pbk", "eyes double/eyes.pbk"}},
        {"own banks only",
         true,
         true,
         {bankOf("hat", "hero/cap.pbk")},
         false,
         false,
         {"hat hero/cap.pbk", "body double/plain.pbk", "eyes double/eyes.pbk"}},
        {"no active player", false, true, {bankOf("body", "hero/gold.pbk")}, false, false, untouched},
        {"player without animation", true, false, {}, false, false, untouched},
        {"player without banks", true, true, {}, false, false, untouched},
        {"spawn disabled", true, true, {bankOf("body", "hero/gold.pbk")}, false, true, untouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SequencePlayerHooks hooks = sequencePlayerHooks();
        hooks.playerActorOfChannel = [](const StringID& id) -> Actor*
        { return id == StringID("1_hero") ? g_channelPlayer : nullptr; };
        setSequencePlayerHooks(hooks);
        Actor player;
        if (c.playerAnimated)
        {
            AnimLightComponent* animation = addAnimation(&player, c.playerBanks);
            if (c.withTemplate)
                animation->setTemplate(&playerLook);
        }
        g_channelPlayer = c.playerActive ? &player : nullptr;
        auto twin = std::make_unique<Actor>();
        addAnimation(twin.get(), {bankOf("body", "double/plain.pbk"), bankOf("eyes", "double/eyes.pbk")});
        // Loaded, as a spawned double is: a reload builds its components anew.
        twin->onLoaded(Pickable::HotReloadType_None);
        const AnimLightComponent* before = twin->GetComponent<AnimLightComponent>();

        SequencePlayerComponent_Template sequence;
        auto* spawn = new PlaySpawn_evtTemplate();
        spawn->m_actorId = StringID("1_hero");
        spawn->m_startFrame = 50;
        spawn->m_disableForTesting = c.disabled;
        sequence.m_events.push_back(spawn);
        sequence.updateHierarchy();
        auto owner = std::make_unique<Actor>();
        SequencePlayerComponent* sequencePlayer = attachPlayer(owner.get(), sequence);
        sequencePlayer->forceLinkActorByObjectID(StringID("1_hero"), twin->getRef());
        sendControl(owner.get(), EventSequenceControl::Command_Play);
        sequencePlayer->Update(1.0f / 30.0f);

        EXPECT_EQ(sequencePlayer->getState(), u32(SequencePlayerComponent::State_Playing));
        EXPECT_EQ(banksOf(twin.get()), c.expected);
        EXPECT_EQ(twin->GetComponent<AnimLightComponent>() != before, c.expected != untouched)
            << "the double is reloaded only when it changes";
        EXPECT_TRUE(owner->getResourceContainer().hasChild(&twin->getResourceContainer()));
        EXPECT_EQ(banksOf(&player).size(), c.playerAnimated ? c.playerBanks.size() : 0u) << "the player keeps its own";
        owner->getResourceContainer().removeChild(&twin->getResourceContainer());
        owner.reset();
    }
    g_channelPlayer = nullptr;
    setComponentFactories(nullptr, nullptr);
}

namespace
{
// A parent's moving-children component as the trajectory sees it.
struct MovingParent
{
    bool active = true;
    std::vector<std::string> calls;
    Transform3d last;
    i32 lastFlip = -1;
};
MovingParent* g_movingParent = nullptr;
Actor* g_movingParentActor = nullptr;

SequenceEventHooks movingParentHooks()
{
    SequenceEventHooks hooks;
    hooks.findMoveChildren = [](Actor* parent) -> ActorComponent*
    {
        // Any non-null handle stands for the component.
        return parent == g_movingParentActor ? reinterpret_cast<ActorComponent*>(g_movingParent) : nullptr;
    };
    hooks.isMoveChildrenActive = [](const ActorComponent*) { return g_movingParent->active; };
    hooks.addMovingChild = [](ActorComponent*, const ObjectRef&, const StringID& anchor)
    { g_movingParent->calls.push_back(anchor == StringID("hand") ? "add hand" : "add"); };
    hooks.removeMovingChild = [](ActorComponent*, const ObjectRef&) { g_movingParent->calls.push_back("remove"); };
    hooks.setChildTransform = [](ActorComponent*, const ObjectRef&, const Transform3d& local, i32 flip)
    {
        g_movingParent->last = local;
        g_movingParent->lastFlip = flip;
    };
    return hooks;
}

std::vector<std::pair<u32, f32>> g_placements;
} // namespace

// A parent with an active moving-children component takes the bound actor
// once as its child (under the bone) and receives every frame the placement
// in its own space, with the flip left alone until a flip key applies; the
// actor is not moved directly. The child is given back when the event ends.
// A bound player's record follows the placement.
TEST_F(SequenceActors, ATrajectoryHandsItsPlacementToAMovingParent)
{
    MovingParent parent;
    g_movingParent = &parent;
    Actor parentActor;
    parentActor.setPos(Vec3d(200.0f, 0.0f, 0.0f));
    g_movingParentActor = &parentActor;
    setSequenceEventHooks(movingParentHooks());
    auto* event = walk(0, 40);
    event->m_parentId = StringID("parent");
    event->m_parentBone = String8("hand");
    m_sequence.m_events.push_back(event);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 60;
    load();
    m_player->forceLinkActorByObjectID(StringID("parent"), parentActor.getRef());
    play();
    runTo(12);
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"add hand"}));
    EXPECT_NEAR(parent.last.m_pos.x, 2.0f, 1e-4f) << "in the parent's space";
    EXPECT_EQ(parent.lastFlip, 2) << "no flip key yet";
    runTo(20);
    EXPECT_NEAR(parent.last.m_pos.x, 10.0f, 1e-4f);
    EXPECT_EQ(parent.lastFlip, 1);
    EXPECT_LT(parent.last.m_rot.m_xAxis.x, 0.0f) << "the flipped transform's x axis";
    EXPECT_NEAR(m_puppet->getPos().x, -5.0f, 1e-4f) << "placed by its parent only";
    runTo(42);
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"add hand", "remove"}));

    // Without an active component the parent's own frame applies.
    parent.active = false;
    sendControl(m_actor, EventSequenceControl::Command_Stop);
    play();
    m_player->Update(1.0f / 30.0f);
    runTo(20);
    EXPECT_NEAR(m_puppet->getPos().x, 210.0f, 1e-4f);
    delete m_actor;
    m_actor = nullptr;
    g_movingParent = nullptr;
    g_movingParentActor = nullptr;
}

// A trajectory whose actor is a player's records the place it leaves it in
// that player's record, every frame.
TEST_F(SequenceActors, ATrajectoryRecordsWhereItLeavesAPlayer)
{
    SequencePlayerHooks hooks = sequencePlayerHooks();
    hooks.recordPlayerPlacement = [](u32 index, const Actor* actor)
    { g_placements.emplace_back(index, actor->getPos().x); };
    hooks.activeChannels = [](vector<StringID, MemoryId::mId_Vector>& ids)
    {
        ids.push_back(StringID("0_dog"));
        ids.push_back(StringID("puppet"));
    };
    setSequencePlayerHooks(hooks);
    g_placements.clear();
    m_sequence.m_events.push_back(walk(0, 40));
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 60;
    load();
    play();
    runTo(20);
    ASSERT_FALSE(g_placements.empty());
    EXPECT_EQ(g_placements.back().first, 1u) << "the index of the player's channel";
    EXPECT_NEAR(g_placements.back().second, 110.0f, 1e-4f);
}

// Answers where the "head" bone of its actor is.
class HeadAnswer : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HeadAnswer, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        auto* query = event->IsClassCRC(EventQueryPosition::GetClassCRCStatic())
                          ? static_cast<EventQueryPosition*>(event)
                          : nullptr;
        if (query != nullptr && query->getBoneId() == StringID("head"))
            query->answer(Vec3d(500.0f, 0.0f, 0.0f), 0.0f, Vec2d(1.0f, 1.0f));
    }
};

// The prefetch of a trajectory placed on a parent's bone aims from that
// bone, as the trajectory itself is placed.
TEST_F(SequenceActors, APrefetchAimsFromTheParentsBone)
{
    View* main = View::createView("main", -1, true, 0xFFFFFFFFu, nullptr);
    ASSERT_NE(main, nullptr);
    main->createCamera();
    auto* head = new HeadAnswer();
    head->setActor(m_puppet);
    m_puppet->addComponent(head);
    m_puppet->registerEvent(EventQueryPosition::GetClassCRCStatic(), head);
    auto* camera = new PlayTrajectory_evtTemplate();
    camera->m_duration = 20;
    camera->m_actorPath.setId(String8("camera"));
    camera->m_parentId = StringID("puppet");
    camera->m_parentBone = String8("head");
    camera->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 10.0f), 0.0f), true);
    camera->postLoad();
    m_sequence.m_events.push_back(camera);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 40;
    load();
    auto* event = static_cast<PlayTrajectory_evt*>(m_player->getEvents()[0]);
    event->onBecomeActive();
    EXPECT_TRUE(event->prefetchResources(5));
    View* prefetch = event->getPrefetchView();
    ASSERT_NE(prefetch, nullptr);
    EXPECT_TRUE(prefetch->getTargetFrustum().isBoxInside(Vec3d(500.0f, 0.0f, 0.0f), Vec3d(500.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(prefetch->getTargetFrustum().isBoxInside(Vec3d(-5.0f, -5.0f, 0.0f), Vec3d(-5.0f, -5.0f, 0.0f)))
        << "not the parent's own place";
    event->onBecomeInactive();
    delete m_actor;
    m_actor = nullptr;
    View::deleteView(main);
}

// The system adapter whose camera-jumped flag a camera trajectory raises.
class JumpSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

// A camera trajectory that takes the camera at once (a blend-in of exactly 1)
// tells the system the camera jumped; one that blends in does not.
TEST_F(SequenceActors, ACameraTakenAtOnceRaisesTheCameraJumpedFlag)
{
    for (f32 blendIn : {1.0f, 0.5f, 0.99999f})
    {
        JumpSystemAdapter system;
        ASSERT_EQ(SystemAdapter::getptr(), &system);
        ASSERT_NE(CameraControllerManager::create<CameraControllerManager>(1), nullptr);
        auto* camera = new PlayTrajectory_evtTemplate();
        camera->m_duration = 20;
        camera->m_actorPath.setId(String8("camera"));
        camera->m_blendIn = blendIn;
        camera->postLoad();
        m_sequence.m_events.push_back(camera);
        m_sequence.m_events.push_back(new Label_evtTemplate());
        m_sequence.m_events.back()->m_startFrame = 40;
        load();
        play();
        runTo(2);
        EXPECT_EQ(system.getSkipDisplay(), blendIn == 1.0f) << "blend-in " << blendIn;
        delete m_actor;
        m_actor = nullptr;
        for (SequenceEvent_Template* event : m_sequence.m_events)
            delete event;
        m_sequence.m_events.clear();
        CameraControllerManager::destroy();
    }
}

// The camera trajectory prefetches through a hidden view named after the
// sequence's actor, aimed where the camera will be; -1 only deactivates it
// and the stop of the sequence deletes it. A trajectory relative to
// "camera" or without keys at the frame has nothing to aim at.
TEST_F(SequenceActors, ACameraTrajectoryPrefetchesThroughAHiddenView)
{
    View* main = View::createView("main", -1, true, 0xFFFFFFFFu, nullptr);
    ASSERT_NE(main, nullptr);
    main->createCamera();
    ASSERT_EQ(View::m_mainView, main);
    auto* camera = new PlayTrajectory_evtTemplate();
    camera->m_duration = 20;
    camera->m_actorPath.setId(String8("camera"));
    camera->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(3.0f, 4.0f, 10.0f), 5.0f), true);
    camera->postLoad();
    m_sequence.m_events.push_back(camera);
    m_sequence.m_events.push_back(new Label_evtTemplate());
    m_sequence.m_events.back()->m_startFrame = 40;
    load();
    m_actor->setUserFriendly(String8("intro"));
    auto* event = static_cast<PlayTrajectory_evt*>(m_player->getEvents()[0]);
    EXPECT_TRUE(event->prefetchResources(-1));
    EXPECT_EQ(event->getPrefetchView(), nullptr) << "-1 makes no view";
    EXPECT_TRUE(event->prefetchResources(2)) << "before the first key: nothing to aim at";
    View* prefetch = event->getPrefetchView();
    ASSERT_NE(prefetch, nullptr);
    EXPECT_EQ(std::string(prefetch->getName().cStr()), "PrefetchCam_intro");
    EXPECT_TRUE(prefetch->isActive());
    EXPECT_TRUE(event->prefetchResources(10)) << "no world manager: nothing to wait for";
    // The camera sits at the key through the sequence actor's frame, looking
    // down the depth axis: that point is inside the aimed frustum.
    EXPECT_TRUE(prefetch->getTargetFrustum().isBoxInside(Vec3d(103.0f, 54.0f, 0.0f), Vec3d(103.0f, 54.0f, 0.0f)));
    EXPECT_FALSE(prefetch->getTargetFrustum().isBoxInside(Vec3d(-900.0f, 54.0f, 0.0f), Vec3d(-900.0f, 54.0f, 0.0f)));
    EXPECT_TRUE(event->prefetchResources(-1));
    EXPECT_FALSE(prefetch->isActive());
    // Leaving its window puts the hidden view to sleep as well.
    EXPECT_TRUE(event->prefetchResources(10));
    EXPECT_TRUE(prefetch->isActive());
    event->onBecomeActive();
    event->onBecomeInactive();
    EXPECT_FALSE(prefetch->isActive());
    play();
    runTo(4);
    sendControl(m_actor, EventSequenceControl::Command_Stop);
    EXPECT_EQ(event->getPrefetchView(), nullptr);
    delete m_actor;
    m_actor = nullptr;
    View::deleteView(main);
}

namespace
{
std::vector<std::string> g_nodeLog;

class TestNode_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestNode_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 m_value = 0;
};

void TestNode_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("value", m_value);
}

class TestNode : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestNode, IRTTIObject)
};

// A player's tree that runs test nodes and logs each call with the tree's
// actor.
class NodeTree : public SequenceFactSource
{
public:
    bool getFactKind(const StringID&, u32&) const override { return false; }
    bool getFact(const StringID&, bool&) const override { return false; }
    bool getFact(const StringID&, i32&) const override { return false; }
    bool getFact(const StringID&, u32&) const override { return false; }
    bool getFact(const StringID&, f32&) const override { return false; }
    bool getFact(const StringID&, StringID&) const override { return false; }
    bool getFact(const StringID&, Vec2d&) const override { return false; }
    bool getFact(const StringID&, Vec3d&) const override { return false; }
    IRTTIObject* createNode(const IRTTIObject* nodeTemplate) override
    {
        g_nodeLog.push_back("create " + std::to_string(static_cast<const TestNode_Template*>(nodeTemplate)->m_value));
        return new TestNode();
    }
    void setTreeActor(Actor* actor) override { m_actor = actor; }
    void initNode(IRTTIObject*, const IRTTIObject*) override { log("init"); }
    void activateNode(IRTTIObject*) override { log("activate"); }
    void updateNode(IRTTIObject*, f32 dt) override { log(dt == 0.0f ? "update" : "update dt"); }
    void deactivateNode(IRTTIObject*) override { log("deactivate"); }

    static inline Actor* s_puppet = nullptr;

private:
    void log(const char* what)
    {
        g_nodeLog.push_back(std::string(what) + (m_actor == s_puppet ? " on puppet" : " on sequence"));
    }
    Actor* m_actor = nullptr;
};
} // namespace

// A behaviour-tree node event makes its node once on the player's tree; the
// node runs on the bound actor: initialised every frame of the window,
// activated once, updated with a zero step, deactivated at the end. The
// template with its node reads back and writes the same bytes.
TEST_F(SequenceActors, ABehaviorTreeNodeRunsOnTheBoundActor)
{
    SequencePlayerHooks hooks = sequencePlayerHooks();
    hooks.createFactSource = []() -> SequenceFactSource* { return new NodeTree(); };
    setSequencePlayerHooks(hooks);
    NodeTree::s_puppet = m_puppet;
    g_nodeLog.clear();
    ObjectFactory nodes{"btNodes"};
    nodes.RegisterObject<TestNode_Template>(TestNode_Template::GetClassCRCStatic());
    static ObjectFactory* s_nodes = nullptr;
    s_nodes = &nodes;
    SequenceEventHooks events;
    events.btNodeTemplateFactory = []() { return s_nodes; };
    setSequenceEventHooks(events);
    ScopedSequenceKinds<Label_evtTemplate, PlayBTNode_evtTemplate> kinds;

    SequencePlayerComponent_Template written;
    auto* node = new PlayBTNode_evtTemplate();
    node->m_nodeText = String8("wave");
    node->m_actorId = StringID("puppet");
    auto* nodeTemplate = new TestNode_Template();
    nodeTemplate->m_value = 7;
    node->m_node = nodeTemplate;
    addEvent(written, node, 2, 4);
    addEvent(written, new Label_evtTemplate(), 20, 1);
    const std::string bytes = templateBytes(written);
    ASSERT_TRUE(readTemplate(bytes, m_sequence));
    EXPECT_EQ(templateBytes(m_sequence), bytes);
    const auto* read = static_cast<const PlayBTNode_evtTemplate*>(m_sequence.getEvents()[0]);
    ASSERT_NE(read->m_node, nullptr);
    EXPECT_EQ(static_cast<const TestNode_Template*>(read->m_node)->m_value, 7u);

    m_actor = new Actor();
    m_player = attachPlayer(m_actor, m_sequence);
    m_player->forceLinkActorByObjectID(StringID("puppet"), m_puppet->getRef());
    EXPECT_EQ(g_nodeLog, (std::vector<std::string>{"create 7"}));
    g_nodeLog.clear();
    play();
    runTo(8);
    // Frame 1 before the window; frames 2 to 5 in it; the start's init of
    // every event comes first.
    const std::vector<std::string> expected = {"init on sequence", "init on sequence",    "activate on puppet",
                                               "update on puppet", "init on puppet",      "update on puppet",
                                               "init on puppet",   "update on puppet",    "init on puppet",
                                               "update on puppet", "deactivate on puppet"};
    EXPECT_EQ(g_nodeLog, expected);
    delete m_actor;
    m_actor = nullptr;
}

// With the shape switched on, the sequence's box is the shape's, scaled and
// moved with the actor; the instance fields write and read back.
TEST_F(SequenceActors, TheShapeGivesTheBoxWhenAsked)
{
    load();
    m_player->m_useShape = true;
    PhysShapeBox box;
    box.setExtent(Vec2d(2.0f, 1.0f));
    m_player->m_shape.initialize(m_actor, &box);
    m_actor->setScale(Vec2d(2.0f, 1.0f));
    m_player->m_setAABB = true;
    m_player->computeAABB();
    EXPECT_FLOAT_EQ(m_actor->getAABB().m_min.x, 96.0f);
    EXPECT_FLOAT_EQ(m_actor->getAABB().m_max.x, 104.0f);
    EXPECT_FLOAT_EQ(m_actor->getAABB().m_min.y, 49.0f);
    EXPECT_FLOAT_EQ(m_actor->getAABB().m_max.y, 51.0f);

    m_player->m_prefetchEnabled = false;
    m_player->m_animCommitParam = 5;
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        m_player->Serialize(&writer, ESerialize_Data_Save);
    }
    archive.rewindForReading();
    SequencePlayerComponent read;
    CSerializerObjectBinary reader(&archive, false);
    read.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    EXPECT_EQ(read.m_animCommitParam, 5u);
    EXPECT_FALSE(read.m_prefetchEnabled);
    EXPECT_TRUE(read.m_useShape);
    EXPECT_TRUE(read.m_setAABB);
}
// Cutting a 100-frame trajectory at its local frame 40: the first part
// keeps the keys up to the cut, the second starts at the cut with its keys
// shifted and its flips starting as the first part ends. Frames outside the
// window, or nothing with keys, cut nothing.
TEST(SequenceTrajectorySplit, TheSecondPartStartsWhereTheFirstEnds)
{
    PlayTrajectory_evtTemplate first;
    first.m_startFrame = 200;
    first.m_duration = 100;
    first.m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 0.0f), true);
    first.m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(10.0f, 0.0f, 0.0f), 40.0f), true);
    first.m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(30.0f, 0.0f, 0.0f), 90.0f), true);
    first.m_flipKeys.addKey(10, true);
    first.m_flipKeys.addKey(60, false);
    bool flag = true;
    EXPECT_EQ(first.split(200, flag), nullptr) << "the window's first frame";
    EXPECT_FALSE(flag);
    EXPECT_EQ(first.split(300, flag), nullptr) << "past the window";

    std::unique_ptr<SequenceEvent_Template> cut(first.split(240, flag));
    ASSERT_NE(cut, nullptr);
    auto* second = static_cast<PlayTrajectory_evtTemplate*>(cut.get());
    EXPECT_EQ(first.m_duration, 40);
    EXPECT_EQ(second->m_startFrame, 240);
    EXPECT_EQ(second->m_startOffset, 0);
    EXPECT_EQ(second->m_duration, 60);
    ASSERT_EQ(first.m_trajectory.m_positionSpline.GetNumPoints(), 2u) << "the key at the cut stays too";
    ASSERT_EQ(second->m_trajectory.m_positionSpline.GetNumPoints(), 2u);
    EXPECT_EQ(second->m_trajectory.m_positionSpline.GetPointAt(0).m_time, 0.0f);
    EXPECT_EQ(second->m_trajectory.m_positionSpline.GetPointAt(1).m_time, 50.0f);
    ASSERT_EQ(first.m_flipKeys.size(), 1u);
    EXPECT_EQ(first.m_flipKeys.getAt(0).m_frame, 10);
    ASSERT_EQ(second->m_flipKeys.size(), 2u);
    EXPECT_EQ(second->m_flipKeys.getAt(0).m_frame, -30);
    EXPECT_TRUE(second->m_flipKeys.getAt(0).m_value);
    EXPECT_EQ(second->m_flipKeys.getAt(1).m_frame, 20);
    EXPECT_FALSE(second->m_flipKeys.getAt(1).m_value);

    PlayTrajectory_evtTemplate bare;
    bare.m_duration = 10;
    EXPECT_EQ(bare.split(5, flag), nullptr) << "nothing to cut";
    EXPECT_EQ(bare.m_duration, 10);
}

// A binary serializer without the binary kind bit, as editable data is read.
class EditableSerializer : public CSerializerObjectBinary
{
public:
    EditableSerializer() : CSerializerObjectBinary(ESerializerKind_ClassId) {}
};

template <typename S>
std::string trajectoryBytes(PlayTrajectory_evtTemplate& event)
{
    ArchiveMemory archive;
    S writer;
    writer.Init(&archive, false);
    event.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// Editable data holds the two camera blends once more, ahead of the parent
// path; cooked data does not.
TEST(SequenceTrajectoryTemplate, EditableDataCarriesTheBlendsAheadOfTheParent)
{
    PlayTrajectory_evtTemplate event;
    event.m_blendIn = 0.5f;
    event.m_blendOut = 0.25f;
    event.m_cameraMask = 0x5u;
    event.m_useInitialPlacement = true;
    const std::string cooked = trajectoryBytes<CSerializerObjectBinary>(event);
    const std::string editable = trajectoryBytes<EditableSerializer>(event);
    EXPECT_EQ(editable.size(), cooked.size() + 2 * sizeof(f32));

    PlayTrajectory_evtTemplate read;
    ArchiveMemory archive(reinterpret_cast<const u8*>(editable.data()), static_cast<i32>(editable.size()));
    EditableSerializer reader;
    reader.Init(&archive, false);
    read.Serialize(&reader, ESerialize_Data_Load);
    EXPECT_FALSE(reader.hasFailed());
    EXPECT_EQ(archive.getBytesLeft(), 0);
    EXPECT_EQ(read.m_blendIn, 0.5f);
    EXPECT_EQ(read.m_blendOut, 0.25f);
    EXPECT_EQ(read.m_cameraMask, 0x5u);
    EXPECT_TRUE(read.m_useInitialPlacement);
}
} // namespace SequenceActorsTests
} // namespace ZOR
