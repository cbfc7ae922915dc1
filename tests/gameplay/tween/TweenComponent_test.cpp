// The tween component on an actor: passes, chained and queued sets,
// checkpoint replay, and the sets that cooked data can get wrong (empty,
// zero duration, not matching the template, a stop that leaves a stale index).

#include "../../engine/components/ComponentTestSupport.h"

#include "FxPlayRecorder.h"
#include "LogLineCapture.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Tweening/TweenActions.h"
#include "gameplay/Components/Tweening/TweenComponent.h"
#include "gameplay/Components/Tweening/TweenRenderComponent.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
TweenLine_Template* line(f32 x, f32 y, f32 duration = 1.0f)
{
    auto* step = new TweenLine_Template();
    step->m_offset = Vec3d(x, y, 0.0f);
    step->m_duration = duration;
    return step;
}

TweenComponent_Template::InstructionSet set(const char* name, std::initializer_list<TweenInstruction_Template*> steps,
                                            u32 iterations = 1, const char* next = nullptr)
{
    TweenComponent_Template::InstructionSet s;
    s.m_name = StringID(name);
    for (TweenInstruction_Template* step : steps)
        s.m_instructions.push_back(step);
    s.m_iterations = iterations;
    if (next)
        s.m_nextSet = StringID(next);
    return s;
}

class TweenComponentTest : public ComponentWorld
{
protected:
    TweenComponentTest()
    {
        m_components.RegisterObject<TweenComponent>(TweenComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TweenComponent_Template>(TweenComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
    }

    // An actor whose tween template holds the sets (cooked and loaded back).
    TweenComponent* load(TweenComponent_Template* tpl, TweenComponent* instance = nullptr)
    {
        const std::string path = freshTemplatePath("tween");
        cookTemplate(path.c_str(), {tpl});
        TweenComponent* component = instance ? instance : new TweenComponent();
        m_actor = loadActor(path.c_str(), {component});
        component->onSceneActive();
        return component;
    }

    // Runs the component for the given seconds in steps of dt.
    void run(TweenComponent* component, f32 seconds, f32 dt = 0.25f)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += dt)
            component->Update(dt);
    }

    void expectPos(f32 x, f32 y)
    {
        EXPECT_NEAR(m_actor->getPos().x, x, 1e-4f);
        EXPECT_NEAR(m_actor->getPos().y, y, 1e-4f);
    }

    Actor* m_actor = nullptr;
};

TEST_F(TweenComponentTest, PassesThenNextSetWithTheRemainderCarriedOver)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("right", {line(1.0f, 0.0f)}, 3, "up"));
    tpl->m_instructionSets.push_back(set("up", {line(0.0f, 2.0f)}, 1));
    TweenComponent* tween = load(tpl);
    tween->Update(0.0f); // leaves the (absent) pre-set
    run(tween, 1.5f);
    expectPos(1.5f, 0.0f);
    run(tween, 1.25f);
    EXPECT_EQ(tween->getCurrentSet(), 0u);
    expectPos(2.75f, 0.0f);
    tween->Update(0.75f); // ends the third pass with 0.5 s carried into the next set
    EXPECT_EQ(tween->getCurrentSet(), 1u);
    expectPos(3.0f, 1.0f);
    run(tween, 1.0f);
    EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
    expectPos(3.0f, 2.0f);
}

TEST_F(TweenComponentTest, QueuedSetWaitsForTheEndOfAPassUnlessInterruptible)
{
    for (bool interruptible : {false, true})
    {
        auto* tpl = new TweenComponent_Template();
        tpl->m_instructionSets.push_back(set("loop", {line(2.0f, 0.0f, 2.0f)}, 0));
        tpl->m_instructionSets.back().m_interruptible = interruptible;
        tpl->m_instructionSets.push_back(set("up", {line(0.0f, 1.0f)}, 1));
        TweenComponent* tween = load(tpl);
        tween->Update(0.0f);
        run(tween, 1.0f);
        tween->queueSet(1);
        EXPECT_EQ(tween->getCurrentSet(), interruptible ? 1u : 0u);
        run(tween, 1.0f);
        if (interruptible)
            expectPos(1.0f, 1.0f); // from the coordinates last applied
        else
        {
            EXPECT_EQ(tween->getCurrentSet(), 1u);
            expectPos(2.0f, 0.0f); // the pass finished first
        }
    }
}

TEST_F(TweenComponentTest, CheckpointReplayRunsTheRetriggeredSetToItsEnd)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("a", {line(1.0f, 0.0f)}, 1));
    tpl->m_instructionSets.push_back(set("b", {line(0.0f, 2.0f)}, 2, "c"));
    tpl->m_instructionSets.push_back(set("c", {line(1.0f, 0.0f)}, 1));
    auto* tween = new TweenComponent();
    tween->m_autoStart = false;
    const std::string path = freshTemplatePath("tween");
    cookTemplate(path.c_str(), {tpl});
    m_actor = loadActor(path.c_str(), {tween});
    for (int i = 0; i < 2; ++i)
    {
        EventTrigger trigger;
        trigger.setActivated(true);
        trigger.setFromRetriggerOnCheckpoint(true);
        m_actor->onEvent(&trigger);
    }
    tween->onSceneActive();
    // The second re-sent trigger selects set 1; its two passes and set 2.
    EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
    expectPos(1.0f, 4.0f);
    EXPECT_TRUE(tween->hasFlag(TweenComponent::Flag_ApplyActions));
}

// A counted set is replayed at once at a checkpoint reload: its pass count
// from data is cut so that the replay ends (0 alone means forever, which is
// not replayed); ordinary counts replay exactly.
TEST_F(TweenComponentTest, CheckpointReplayOfAHugePassCountEnds)
{
    struct Row
    {
        u32 iterations;
        u32 steps; // lines per pass
        f32 x;     // where the replay ends
        const char* logged;
    } rows[] = {
        {0xFFFFFFFFu, 1u, 65536.0f, "\"tween\" asks m_iterations = 4294967295, above the limit of 65536; 65536 used"},
        {0xFFFFFFFFu, 2u, 65536.0f, "asks m_iterations = 4294967295, above the limit of 32768; 32768 used"},
        {65536u, 1u, 65536.0f, ""},
        {3u, 2u, 6.0f, ""}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.iterations);
        auto* tpl = new TweenComponent_Template();
        tpl->m_instructionSets.push_back(set("a", {line(1.0f, 0.0f)}, row.iterations));
        for (u32 i = 1; i < row.steps; ++i)
            tpl->m_instructionSets.back().m_instructions.push_back(line(1.0f, 0.0f));
        auto* tween = new TweenComponent();
        tween->m_autoStart = false;
        const std::string path = freshTemplatePath("tween");
        cookTemplate(path.c_str(), {tpl});
        m_actor = loadActor(path.c_str(), {tween});
        m_actor->setUserFriendly(String8("tween"));
        EventTrigger trigger;
        trigger.setActivated(true);
        trigger.setFromRetriggerOnCheckpoint(true);
        m_actor->onEvent(&trigger);
        ZOR::Test::LogLineCapture log;
        tween->onSceneActive();
        EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
        expectPos(row.x, 0.0f);
        EXPECT_EQ(log.errors, row.logged[0] != '\0' ? 1 : 0) << log.lines;
        EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
    }
}

TEST_F(TweenComponentTest, UnsoundSetsNeitherHangNorOverrun)
{
    // A pass far shorter than an update: its time no longer decreases when
    // the pass is subtracted, so only the bound of one update ends the loop.
    const char* passBound = "asks passes in one update = ";
    struct Case
    {
        const char* what;
        std::function<void(TweenComponent_Template&)> build;
        const char* logged; // empty: no line
    } cases[] = {
        {"empty set", [](TweenComponent_Template& t) { t.m_instructionSets.push_back(set("none", {}, 0)); }, ""},
        {"endless zero-duration set",
         [](TweenComponent_Template& t)
         {
             auto* jump = new TweenTeleport_Template();
             jump->m_position = Vec3d(1.0f, 1.0f, 0.0f);
             t.m_instructionSets.push_back(set("jump", {jump}, 0));
         },
         ""},
        {"endless zero-duration pre-set",
         [](TweenComponent_Template& t)
         {
             t.m_preInstructionSets.push_back(set("pre", {new TweenTeleport_Template()}, 0));
             t.m_instructionSets.push_back(set("main", {line(1.0f, 0.0f)}, 0));
         },
         ""},
        {"endless set of a 1e-12 s line",
         [](TweenComponent_Template& t) { t.m_instructionSets.push_back(set("fast", {line(1.0f, 0.0f, 1e-12f)}, 0)); },
         passBound},
        {"0xFFFFFFFF passes of a 1e-12 s line",
         [](TweenComponent_Template& t)
         { t.m_instructionSets.push_back(set("fast", {line(1.0f, 0.0f, 1e-12f)}, 0xFFFFFFFFu)); },
         passBound},
        {"endless pre-set of a 1e-12 s line",
         [](TweenComponent_Template& t)
         {
             t.m_preInstructionSets.push_back(set("pre", {line(1.0f, 0.0f, 1e-12f)}, 0));
             t.m_instructionSets.push_back(set("main", {line(1.0f, 0.0f)}, 0));
         },
         passBound},
        {"endless set of a 0.01 s line (100 passes a second)",
         [](TweenComponent_Template& t) { t.m_instructionSets.push_back(set("quick", {line(1.0f, 0.0f, 0.01f)}, 0)); },
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* tpl = new TweenComponent_Template();
        c.build(*tpl);
        ZOR::Test::LogLineCapture log;
        TweenComponent* tween = load(tpl);
        run(tween, 1.0f); // returns at all
        // One line for the component, however many updates it cuts.
        EXPECT_EQ(log.errors, c.logged[0] != '\0' ? 1 : 0) << log.lines;
        EXPECT_NE(log.lines.find(c.logged), std::string::npos) << log.lines;
        if (std::string(c.what) == "empty set")
        {
            EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
        }
        if (std::string(c.what) == "endless zero-duration set")
            expectPos(1.0f, 1.0f);
    }
}

TEST_F(TweenComponentTest, InstanceSetsNotMatchingTheTemplateAreRebuilt)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("right", {line(1.0f, 0.0f), line(0.0f, 1.0f)}, 1));
    auto* tween = new TweenComponent();
    // One set with a single instruction of the wrong class, and a second set.
    tween->m_instructionSets.resize(2);
    tween->m_instructionSets[0].m_instructions.push_back(new TweenWait());
    load(tpl, tween);
    ASSERT_EQ(tween->getInstructionSets().size(), 1u);
    ASSERT_EQ(tween->getInstructionSets()[0].m_instructions.size(), 2u);
    EXPECT_TRUE(tween->getInstructionSets()[0].m_instructions[0]->IsClassCRC(TweenLine::GetClassCRCStatic()));
    tween->Update(0.0f);
    run(tween, 1.5f);
    expectPos(1.0f, 0.5f);
}

TEST_F(TweenComponentTest, EditablePassesChooseTheStartSetAndLeaveTheInstructionsOut)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("left", {line(-1.0f, 0.0f)}));
    tpl->m_instructionSets.push_back(set("right", {line(1.0f, 0.0f)}));
    auto* tween = new TweenComponent();
    tween->m_startSet = StringID("right");
    load(tpl, tween);
    const std::string cooked = writeFields(*tween, ESerialize_Data_Save);
    const std::string editable = writeFields(*tween, 2);
    // The same fields up to the start set, which ends the editable form.
    ASSERT_LT(editable.size(), cooked.size());
    EXPECT_EQ(cooked.substr(0, editable.size()), editable);
    const u32 id = StringID("right").getId();
    const char idBytes[] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    EXPECT_EQ(editable.substr(editable.size() - 4), std::string(idBytes, 4));

    tween->m_startSet = StringID("left");
    ASSERT_TRUE(readFields(*tween, editable, 1));
    EXPECT_EQ(tween->m_startSet, StringID("right"));
    EXPECT_EQ(tween->getInstructionSets().size(), 2u);
}

TEST_F(TweenComponentTest, BoundsReachAsFarAsTheAnimationAroundThePath)
{
    m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<AnimLightComponent_Template>(AnimLightComponent_Template::GetClassCRCStatic());
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("right", {line(3.0f, 0.0f)}));
    const std::string path = freshTemplatePath("animated tween");
    cookTemplate(path.c_str(), {new AnimLightComponent_Template(), tpl});
    auto* tween = new TweenComponent();
    m_actor = loadActor(path.c_str(), {new AnimLightComponent(), tween});
    // The track's box is (-1, -1) to (1, 1); the actor's scale (-2, 1)
    // stretches it to 2 on either side in x: a margin of 2.
    test::SkeletalRig rig({"root"});
    test::RigTrackDesc idle;
    idle.name = "idle";
    idle.bones = {{{0, 0, 0, 0}}};
    idle.lastFrame = 10;
    rig.addTrack(idle);
    rig.attach(*m_actor->GetComponent<AnimLightComponent>());
    m_actor->setScale(Vec2d(-2.0f, 1.0f));
    tween->initAABB();
    const AABB& box = m_actor->getAABB();
    EXPECT_LE(box.m_min.x, -2.0f);
    EXPECT_LE(box.m_min.y, -2.0f);
    EXPECT_GE(box.m_max.x, 5.0f);
    EXPECT_GE(box.m_max.y, 2.0f);
}

TEST_F(TweenComponentTest, StopThenStartWithAStaleIndexRestartsTheSet)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("long", {line(1.0f, 0.0f), line(1.0f, 0.0f), line(1.0f, 0.0f)}, 0));
    auto* stop = new EventGeneric();
    stop->setId(StringID("stop"));
    tpl->m_instructionSets.back().m_stopEvent = stop;
    auto* start = new EventGeneric();
    start->setId(StringID("short"));
    tpl->m_instructionSets.push_back(set("short", {line(0.0f, 1.0f)}, 1));
    tpl->m_instructionSets.back().m_startEvent = start;
    TweenComponent* tween = load(tpl);
    tween->Update(0.0f);
    run(tween, 2.5f);
    EXPECT_EQ(tween->getInstructionIndex(), 2u);
    EventGeneric stopNow;
    stopNow.setId(StringID("stop"));
    m_actor->onEvent(&stopNow);
    EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
    EventGeneric startShort;
    startShort.setId(StringID("short"));
    m_actor->onEvent(&startShort);
    EXPECT_EQ(tween->getCurrentSet(), 1u);
    run(tween, 2.0f);
    EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
}

// A mirrored, turned initial placement at (10, 5, 2), angle 0.5: the line
// (2, 0) runs along the mirrored x axis (-cos 0.5, -sin 0.5) and the set's
// quarter radian turns the other way (0.5 - 0.25). The anchor follows the
// path whether or not the position is written.
TEST_F(TweenComponentTest, MirroredPlacementMirrorsThePathAndTheAnchorFollowsIt)
{
    m_events.RegisterObject<EventQueryAnchorTransform>(EventQueryAnchorTransform::GetClassCRCStatic());
    for (bool applyPosition : {true, false})
    {
        SCOPED_TRACE(applyPosition);
        auto* tpl = new TweenComponent_Template();
        tpl->m_applyPosition = applyPosition;
        tpl->m_instructionSets.push_back(set("out", {line(2.0f, 0.0f)}, 1));
        tpl->m_instructionSets.back().m_angle = AngleAmount(0.25f);
        const std::string path = freshTemplatePath("tween");
        cookTemplate(path.c_str(), {tpl});
        auto* tween = new TweenComponent();
        m_actor = loadActor(path.c_str(), {tween});
        m_actor->setLocalInitialPos(Vec3d(10.0f, 5.0f, 2.0f));
        m_actor->setLocalInitialRot(0.5f);
        m_actor->setLocalInitialFlip(true);
        m_actor->setPos(Vec3d(10.0f, 5.0f, 2.0f));
        tween->onSceneActive();
        tween->Update(0.0f);
        tween->Update(0.5f);
        tween->Update(0.75f); // the set ends on the end of the line
        EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
        if (applyPosition)
            expectPos(8.2448349f, 4.0411489f);
        else
            expectPos(10.0f, 5.0f);
        EXPECT_NEAR(m_actor->getPos().z, 2.0f, 1e-5f);
        EXPECT_NEAR(m_actor->getAngle(), 0.25f, 1e-5f);
        EventQueryAnchorTransform query;
        m_actor->onEvent(&query);
        EXPECT_TRUE(query.getHasAnchor());
        EXPECT_NEAR(query.getAnchorPos().x, 8.2448349f, 1e-4f);
        EXPECT_NEAR(query.getAnchorPos().y, 4.0411489f, 1e-4f);
        EXPECT_NEAR(query.getAnchorAngle(), 0.25f, 1e-5f);
    }
}

// The default metronome beats 4/4 at 120: a bar lasts 2 s. A synchronised
// set of 4 s plays one pass every two bars; pausing and resuming through the
// group keeps its phase although the bars went on meanwhile.
TEST_F(TweenComponentTest, BeatSynchronisedSetFollowsTheBarsAndResumesInPhase)
{
    MetronomeManager metronomes;
    struct Installed
    {
        MetronomeManager* previous;
        ~Installed() { Singletons::m_this->m_metronomeManager = previous; }
    } installed{Singletons::m_this->m_metronomeManager};
    Singletons::m_this->m_metronomeManager = &metronomes;
    metronomes.start(MetronomeType_Default);
    auto* tpl = new TweenComponent_Template();
    tpl->m_syncWithMetronome = true;
    tpl->m_instructionSets.push_back(set("beat", {line(4.0f, 0.0f, 4.0f)}, 0));
    auto* tween = new TweenComponent();
    tween->m_groupId = 7;
    load(tpl, tween);
    tween->Update(0.0f);
    auto advance = [&](f32 seconds)
    {
        metronomes.updateFromDT(seconds, MetronomeType_Default);
        tween->Update(seconds);
    };
    advance(1.0f); // a quarter of the pass
    expectPos(1.0f, 0.0f);
    advance(2.0f);
    expectPos(3.0f, 0.0f);
    advance(2.0f); // the bars wrapped: the pass is completed, then a quarter more
    expectPos(5.0f, 0.0f);
    EXPECT_EQ(tween->getLoopCount(), 1u);

    EventGroupAction pause;
    pause.setGroup(7);
    pause.setAction(StringID(0x673ED4D0u));
    tween->onEvent(&pause);
    advance(2.0f);
    expectPos(5.0f, 0.0f);
    EventGroupAction resume = pause;
    resume.setAction(StringID(0x25CD9A2Du));
    tween->onEvent(&resume);
    advance(0.0f);
    expectPos(5.0f, 0.0f);
    advance(1.0f);
    expectPos(6.0f, 0.0f);
}

// A set driven by an input plays the time the input asks; a time lower
// than the last one is a wrap: the pass is completed first.
TEST_F(TweenComponentTest, InputDrivenSetWrapsWhenTheInputGoesBack)
{
    auto* tpl = new TweenComponent_Template();
    InputDesc desc;
    desc.m_name = StringID("progress");
    desc.m_type = InputType_Float;
    tpl->m_inputs.push_back(desc);
    tpl->m_instructionSets.push_back(set("driven", {line(2.0f, 0.0f, 2.0f)}, 0));
    tpl->m_instructionSets.back().m_input.setInputName(StringID("progress"));
    TweenComponent* tween = load(tpl);
    tween->Update(0.0f);
    EventSetFloatInput input;
    input.setInputId(StringID("progress"));
    for (const f32 value : {0.5f, 0.25f})
    {
        input.setValue(value);
        m_actor->onEvent(&input);
        tween->Update(0.1f);
    }
    expectPos(2.5f, 0.0f);
    EXPECT_EQ(tween->getLoopCount(), 1u);
}

// The pre-set plays once from the start; its end drops the time left over
// and the main set then starts from where the pre-set left the actor.
TEST_F(TweenComponentTest, PreSetPlaysOnceBeforeTheMainSet)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_preInstructionSets.push_back(set("pre", {line(1.0f, 0.0f)}, 1));
    tpl->m_instructionSets.push_back(set("main", {line(0.0f, 1.0f)}, 1));
    TweenComponent* tween = load(tpl);
    tween->Update(0.0f);
    tween->Update(0.5f);
    expectPos(0.5f, 0.0f);
    tween->Update(0.75f);
    expectPos(1.0f, 0.0f);
    tween->Update(0.5f);
    expectPos(1.0f, 0.5f);
}

// With autoStart off the first trigger only lets the start set play; later
// triggers cycle the triggable sets (1, 4): from set 4 the cursor wraps to
// set 1. A trigger that does not activate is not taken as one and can start
// the set whose start event it matches.
TEST_F(TweenComponentTest, TriggersStartTheWaitingSetThenCycleTheTriggableSets)
{
    m_events.RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
    auto* tpl = new TweenComponent_Template();
    const char* names[] = {"s0", "s1", "s2", "s3", "s4"};
    for (u32 i = 0; i < 5; ++i)
    {
        tpl->m_instructionSets.push_back(set(names[i], {line(static_cast<f32>(i + 1), 0.0f)}, 0));
        tpl->m_instructionSets.back().m_interruptible = true;
        tpl->m_instructionSets.back().m_triggable = i == 1 || i == 4;
    }
    auto* inactive = new EventTrigger();
    inactive->setActivated(false);
    tpl->m_instructionSets[2].m_startEvent = inactive;
    auto* tween = new TweenComponent();
    tween->m_autoStart = false;
    tween->m_startSet = StringID("s4");
    load(tpl, tween);
    tween->Update(0.0f);
    tween->Update(0.5f);
    expectPos(0.0f, 0.0f); // waiting
    EventTrigger trigger;
    trigger.setActivated(true);
    m_actor->onEvent(&trigger);
    EXPECT_EQ(tween->getCurrentSet(), 4u);
    tween->Update(0.0f);
    tween->Update(0.5f);
    expectPos(2.5f, 0.0f);
    m_actor->onEvent(&trigger);
    EXPECT_EQ(tween->getCurrentSet(), 1u);
    EventTrigger off;
    off.setActivated(false);
    m_actor->onEvent(&off);
    EXPECT_EQ(tween->getCurrentSet(), 2u);
}

// A full reset puts the actor back on its initial position and restarts
// the start set, continuing from the coordinates the tween kept.
TEST_F(TweenComponentTest, FullResetReturnsToTheStartButKeepsTheCoordinates)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("slide", {line(2.0f, 0.0f, 2.0f)}, 0));
    const std::string path = freshTemplatePath("tween");
    cookTemplate(path.c_str(), {tpl});
    auto* tween = new TweenComponent();
    m_actor = loadActor(path.c_str(), {tween});
    m_actor->setLocalInitialPos(Vec3d(1.0f, 1.0f, 0.0f));
    m_actor->setPos(Vec3d(1.0f, 1.0f, 0.0f));
    tween->onSceneActive();
    tween->Update(0.0f);
    tween->Update(1.5f);
    expectPos(2.5f, 1.0f);
    EventTweeningFullReset reset;
    m_actor->onEvent(&reset);
    expectPos(1.0f, 1.0f);
    EXPECT_EQ(tween->getInstructionIndex(), 0u);
    tween->Update(0.5f);
    expectPos(1.5f, 1.0f);
}
} // namespace

namespace
{
class TweenRenderTest : public TweenComponentTest
{
protected:
    TweenRenderTest()
    {
        m_components.RegisterObject<TweenRenderComponent>(TweenRenderComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TweenRenderComponent_Template>(
            TweenRenderComponent_Template::GetClassCRCStatic());
    }
};

TEST_F(TweenRenderTest, OneTrailPerSetSampledFromTheSetStart)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("line", {line(1.2f, 0.0f)}, 1));
    tpl->m_instructionSets.push_back(set("wait", {new TweenWait_Template()}, 1));
    auto* render = new TweenRenderComponent();
    auto* look = new TweenRenderComponent_Template();
    look->m_trail.m_nbFrames = 64;
    look->m_trail.m_splineStep = Trail_Template::NoSplineStep;
    const std::string path = freshTemplatePath("render");
    cookTemplate(path.c_str(), {tpl, look});
    m_actor = loadActor(path.c_str(), {new TweenComponent(), render});
    render->onBecomeActive();
    ASSERT_EQ(render->getTrails().size(), 2u);
    EXPECT_EQ(render->getTrails()[0].getCount(), 5u); // 1.2 units every 0.3
    EXPECT_EQ(render->getTrails()[1].getCount(), 0u);
    EXPECT_NEAR(render->getTrailsBox().getWidth(), 1.2f, 0.5f);
}

// Without a tween, or with a tween of no sets, there is no trail and the
// actor's box, away from the origin, stays as it was.
TEST_F(TweenRenderTest, WithoutTweenNothingIsBuiltOrGrown)
{
    for (bool withTween : {false, true})
    {
        SCOPED_TRACE(withTween);
        auto* render = new TweenRenderComponent();
        const std::string path = freshTemplatePath("render");
        std::vector<ActorComponent_Template*> templates{new TweenRenderComponent_Template()};
        std::vector<ActorComponent*> components{render};
        if (withTween)
        {
            templates.push_back(new TweenComponent_Template());
            components.push_back(new TweenComponent());
        }
        cookTemplate(path.c_str(), templates);
        m_actor = loadActor(path.c_str(), components);
        m_actor->setAABB(AABB(Vec2d(9.0f, 9.0f), Vec2d(11.0f, 11.0f)));
        render->onBecomeActive();
        render->Update(0.1f);
        EXPECT_TRUE(render->getTrails().empty());
        EXPECT_FLOAT_EQ(m_actor->getAABB().m_min.x, 9.0f);
        EXPECT_FLOAT_EQ(m_actor->getAABB().m_min.y, 9.0f);
        EXPECT_FLOAT_EQ(m_actor->getAABB().m_max.x, 11.0f);
    }
}
} // namespace

namespace
{
// Logs the generic events and the input events the actor receives.
class LoggingActor : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            m_log.push_back(static_cast<EventGeneric*>(event)->getId() == StringID("ping") ? "ping" : "other");
        else if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
            m_log.push_back("float");
        else if (event->IsClassCRC(EventSetUintInput::GetClassCRCStatic()))
            m_log.push_back("uint");
        TestActor::onEvent(event);
    }
    std::vector<std::string> m_log;
};

class TweenActionsTest : public TweenComponentTest
{
protected:
    LoggingActor* loadLogging(TweenComponent_Template* tpl, TweenComponent* tween)
    {
        const std::string path = freshTemplatePath("actions");
        cookTemplate(path.c_str(), {tpl});
        auto* actor = loadActor<LoggingActor>(path.c_str(), {tween});
        m_actor = actor;
        tween->onSceneActive();
        return actor;
    }

    static TweenEvent_Template* ping()
    {
        auto* step = new TweenEvent_Template();
        auto* event = new EventGeneric();
        event->setId(StringID("ping"));
        step->m_event = event;
        return step;
    }
};

TEST_F(TweenActionsTest, EventsAndInputsAreSentWhenTheirInstructionStarts)
{
    auto* tpl = new TweenComponent_Template();
    auto* wait = new TweenWait_Template();
    auto* input = new TweenInput_Template();
    input->m_inputId = StringID("speed");
    input->m_floatValue = 0.5f;
    input->m_uintValue = 3;
    tpl->m_instructionSets.push_back(set("pings", {ping(), wait, input, ping()}, 2));
    auto* tween = new TweenComponent();
    LoggingActor* actor = loadLogging(tpl, tween);
    tween->Update(0.0f);
    tween->Update(0.1f);
    EXPECT_EQ(actor->m_log, (std::vector<std::string>{"ping"}));
    tween->Update(1.0f);
    EXPECT_EQ(actor->m_log, (std::vector<std::string>{"ping", "float", "uint", "ping", "ping"}));
    tween->Update(1.0f);
    EXPECT_EQ(actor->m_log.size(), 8u);
    EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
}

TEST_F(TweenActionsTest, FlipToggleTwiceRestoresAndReplaySkipsIt)
{
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("flip", {new TweenFlip_Template(), ping()}, 2));
    tpl->m_instructionSets.back().m_instructions[0]->m_duration = 1.0f;
    auto* tween = new TweenComponent();
    LoggingActor* actor = loadLogging(tpl, tween);
    const bool before = actor->isFlipped();
    tween->Update(0.0f);
    tween->Update(0.5f);
    EXPECT_NE(actor->isFlipped(), before);
    tween->Update(1.0f); // the second pass toggles back
    EXPECT_EQ(actor->isFlipped(), before);

    // A checkpoint replay sends the event again but leaves the flip alone.
    actor->m_log.clear();
    tween->m_currentSet = 0;
    tween->processRetriggerFromCheckpoint();
    EXPECT_EQ(actor->isFlipped(), before);
    EXPECT_EQ(actor->m_log, (std::vector<std::string>{"ping", "ping"}));
}
} // namespace

namespace
{
TEST_F(TweenActionsTest, LoopingEffectStartsOnceAndStopsWithTheSet)
{
    // The effect plays the sound "loop" (the recorder lets it start).
    FxPlayRecorder audio;
    m_components.RegisterObject<FXControllerComponent>(FXControllerComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<FXControllerComponent_Template>(
        FXControllerComponent_Template::GetClassCRCStatic());
    auto* sounds = new SoundComponent_Template();
    SoundDescriptor_Template sound;
    sound.m_name = StringID("loop");
    sound.m_soundGUID = StringID("loop");
    sounds->m_soundList.push_back(sound);
    auto* effects = new FXControllerComponent_Template();
    FXControl loop;
    loop.m_name = StringID("loop");
    loop.m_soundNames.push_back(StringID("loop"));
    loop.m_stopOnAnimChange = true; // stop-list flag
    loop.m_oncePerAnim = true;      // once-per-animation flag
    effects->m_controls.push_back(loop);
    auto* play = new TweenFX_Template();
    play->m_fxName = StringID("loop");
    auto* tpl = new TweenComponent_Template();
    tpl->m_instructionSets.push_back(set("glow", {play, new TweenWait_Template()}, 2));

    const std::string path = freshTemplatePath("fx");
    cookTemplate(path.c_str(), {sounds, effects, tpl});
    auto* controller = new FXControllerComponent();
    auto* tween = new TweenComponent();
    m_actor = loadActor(path.c_str(), {controller, tween});
    tween->onSceneActive();
    tween->Update(0.0f);
    tween->Update(0.5f);
    ASSERT_EQ(controller->getInstanceCount(), 1u);
    tween->Update(1.0f); // second pass: the single instance is kept
    EXPECT_EQ(controller->getInstanceCount(), 1u);
    tween->Update(1.0f); // the set ends: the stop-list control is stopped
    EXPECT_EQ(tween->getCurrentSet(), TweenComponent::None);
    EXPECT_FALSE(controller->isPlayingFromName(StringID("loop")));
    controller->Update(0.0f); // and collected
    EXPECT_EQ(controller->getInstanceCount(), 0u);
}
} // namespace
