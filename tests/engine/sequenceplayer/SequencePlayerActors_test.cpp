#include "core/object/ObjectFactory.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim3D_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlayCheckInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGameplay_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTimeFactor_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"

#include "EngineObjects.h"
#include "SequenceTestSupport.h"

#include <gtest/gtest.h>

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
        SequencePlayerComponent::GameHooks hooks;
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
        SequencePlayerComponent::setGameHooks(hooks);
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
        SequencePlayerComponent::setGameHooks(SequencePlayerComponent::GameHooks());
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

// An input check holds its window until the input comes (frame 129 goes
// back to 100); an input of the main controller jumps to the label, one of
// another controller does nothing.
TEST_F(SequenceActors, AnInputCheckWaitsThenJumpsToItsLabel)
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
} // namespace SequenceActorsTests
} // namespace ZOR
