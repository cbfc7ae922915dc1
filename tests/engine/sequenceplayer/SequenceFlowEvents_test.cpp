#include "EngineHooksScope.h"
#include "core/math/Spline.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/IEventListener.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/SequenceGameHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGoto_evt.h"
#include "engine/sequenceplayer/seq_events/PlayInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayLoop_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWait_evt.h"
#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"

#include "EngineObjects.h"
#include "SequenceTestSupport.h"
#include "SkeletalRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ZOR
{
namespace SequenceFlowTests
{
using namespace SequenceTest;

std::vector<std::string> g_flowLog;

// A plain kind that logs what the player does to it (it stands for the
// kind of type 6 at run time).
class FlowProbe_evtTemplate : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FlowProbe_evtTemplate, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_ExecuteLUA; }
    String8 m_name;
};

void FlowProbe_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("name", m_name);
}

using FlowProbeLog = LoggingEvent<SequenceEvent, FlowProbe_evtTemplate, g_flowLog>;
class FlowProbe_evt : public FlowProbeLog
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FlowProbe_evt, SequenceEvent)

public:
    using FlowProbeLog::FlowProbeLog;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    {
        return new FlowProbe_evt(player, eventTemplate);
    }
    bool prefetchResources(int frame) override
    {
        if (frame >= 0 && logPrefetch)
            g_flowLog.push_back("prefetch " + std::string(name()) + " " + std::to_string(frame));
        return ready;
    }
    static inline bool ready = true;
    static inline bool logPrefetch = false;
};

// A blackboard held in the test.
class TestFacts : public SequenceFactSource
{
public:
    struct Fact
    {
        u32 kind = 0;
        bool b = false;
        i32 i = 0;
        u32 u = 0;
        f32 f = 0.0f;
        StringID id;
        Vec3d v = Vec3d(0.0f, 0.0f, 0.0f);
    };
    static inline std::map<u32, Fact> facts;
    static SequenceFactSource* create() { return new TestFacts(); }

    bool getFactKind(const StringID& name, u32& kind) const override
    {
        const Fact* fact = find(name);
        if (fact == nullptr)
            return false;
        kind = fact->kind;
        return true;
    }
    bool getFact(const StringID& name, bool& value) const override { return read(name, Kind_Bool, value, &Fact::b); }
    bool getFact(const StringID& name, i32& value) const override { return read(name, Kind_Int, value, &Fact::i); }
    bool getFact(const StringID& name, u32& value) const override { return read(name, Kind_UInt, value, &Fact::u); }
    bool getFact(const StringID& name, f32& value) const override { return read(name, Kind_Float, value, &Fact::f); }
    bool getFact(const StringID& name, StringID& value) const override
    {
        return read(name, Kind_StringID, value, &Fact::id);
    }
    bool getFact(const StringID& name, Vec2d& value) const override
    {
        const Fact* fact = find(name);
        if (fact == nullptr || fact->kind != Kind_Vector)
            return false;
        value = Vec2d(fact->v.x, fact->v.y);
        return true;
    }
    bool getFact(const StringID& name, Vec3d& value) const override { return read(name, Kind_Vector, value, &Fact::v); }

private:
    static const Fact* find(const StringID& name)
    {
        const auto it = facts.find(name.getId());
        return it != facts.end() ? &it->second : nullptr;
    }
    template <typename T>
    static bool read(const StringID& name, u32 kind, T& value, T Fact::*member)
    {
        const Fact* fact = find(name);
        if (fact == nullptr || fact->kind != kind)
            return false;
        value = fact->*member;
        return true;
    }
};

// Records the events a test listens to.
struct FlowListener : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventSequenceChangeState::GetClassCRCStatic()))
            g_flowLog.push_back("state " +
                                std::to_string(static_cast<const EventSequenceChangeState*>(event)->getState()));
        else if (event->IsClassCRC(EventWaitForActor::GetClassCRCStatic()))
            g_flowLog.push_back("wait for actor");
        else if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
        {
            const auto* input = static_cast<const EventSetFloatInput*>(event);
            g_flowLog.push_back("input " + std::to_string(input->getInputId() == StringID("blend")) + " " +
                                std::to_string(input->getValue()));
        }
    }
};

class SequenceFlowRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_eventScope.events.registerEvent(EventSequenceChangeState::GetClassCRCStatic(), &m_listener);
        m_eventScope.events.registerEvent(EventSetFloatInput::GetClassCRCStatic(), &m_listener);
        SequencePlayerHooks hooks;
        hooks.createFactSource = &TestFacts::create;
        setSequencePlayerHooks(hooks);
        TestFacts::facts.clear();
        FlowProbe_evt::ready = true;
        FlowProbe_evt::logPrefetch = false;
        g_flowLog.clear();
    }
    void TearDown() override
    {
        delete m_actor;
        m_actor = nullptr;
    }
    template <typename T>
    T* add(T* event, i32 start, i32 duration, u32 track = 1)
    {
        return addEvent(m_sequence, event, start, duration, track);
    }
    FlowProbe_evtTemplate* probe(const char* name, i32 start, i32 duration, u32 track = 1)
    {
        auto* event = add(new FlowProbe_evtTemplate(), start, duration, track);
        event->m_name = String8(name);
        return event;
    }
    void label(const char* name, i32 frame) { add(new Label_evtTemplate(), frame, 1)->m_labelName = String8(name); }
    PlayGoto_evtTemplate* goTo(const char* target, i32 start, i32 duration)
    {
        auto* event = add(new PlayGoto_evtTemplate(), start, duration, 3);
        event->m_targetLabel = String8(target);
        return event;
    }
    void load()
    {
        m_sequence.updateHierarchy();
        m_actor = new Actor();
        m_player = attachPlayer(m_actor, m_sequence);
        m_actor->registerEvent(EventWaitForActor::GetClassCRCStatic(), &m_listener);
        g_flowLog.clear();
    }
    void play() { sendControl(m_actor, EventSequenceControl::Command_Play); }
    // Updates at 1/30 s, each logged.
    void run(u32 updates) { runUpdates(m_player, updates, &g_flowLog); }
    std::vector<std::string> takeLog() { return takeLines(g_flowLog); }

    EngineObjects m_engine{false};
    ScopedSequenceKinds<Label_evtTemplate, FlowProbe_evtTemplate, PlayGoto_evtTemplate, PlayLoop_evtTemplate,
                        PlaySkip_evtTemplate, PlayWait_evtTemplate, PlayInput_evtTemplate>
        m_kinds;
    ScopedEventCreate m_probeCreate{SequenceEventType_ExecuteLUA, &FlowProbe_evt::create};
    ZOR::Test::EngineHooksScope m_engineHooks;
    SequenceEventScope m_eventScope;
    FlowListener m_listener;
    SequencePlayerComponent_Template m_sequence;
    Actor* m_actor = nullptr;
    SequencePlayerComponent* m_player = nullptr;
};

// A kind of the game logging each call the player makes to it, as
// "<frame> <name> <what>": entering ("+") and leaving ("-") as the call
// comes; each frame it is forced to ("f<frame>") as the call comes, or, for
// a trajectory and an animation, once forced with what it did to its actor
// (its x, or the animation frame).
template <typename Base>
class LoggedKind : public Base
{
public:
    using Base::Base;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    {
        return new LoggedKind(player, eventTemplate);
    }
    void onBecomeActive() override
    {
        log("+");
        Base::onBecomeActive();
    }
    void onBecomeInactive() override
    {
        log("-");
        Base::onBecomeInactive();
    }
    void forceCurrentFrame(int frame) override
    {
        const std::string forced = "f" + std::to_string(frame);
        if constexpr (std::is_same_v<Base, PlayTrajectory_evt>)
        {
            Base::forceCurrentFrame(frame);
            char x[32];
            std::snprintf(x, sizeof(x), " x%.2f", static_cast<double>(this->getBindedActor()->getPos().x));
            log(forced + x);
        }
        else if constexpr (std::is_same_v<Base, PlayAnim_evt>)
        {
            Base::forceCurrentFrame(frame);
            log(forced + " a" + std::to_string(this->getLastFrame()));
        }
        else
        {
            log(forced);
            Base::forceCurrentFrame(frame);
        }
    }

    static inline std::map<const SequenceEvent_Template*, std::string> names;

private:
    void log(const std::string& what)
    {
        g_flowLog.push_back(std::to_string(this->m_player->getCurrentFrame()) + " " + names[this->m_template] + " " +
                            what);
    }
};

// Notes the sequence's take and release of its actor.
struct TakeListener : public IEventListener
{
    void onEvent(Event* event) override
    {
        g_flowLog.push_back(static_cast<EventSequenceActorActivate*>(event)->getControlled() ? "take" : "release");
    }
};

// One run at 1/30 s (two frames an update) with a probe, a loop, a goto on
// a fact, its label, a trajectory and an animation of a puppet and a wait:
// - frame 6 ends the goto, then the loop (end then track, descending); the
//   loop sends the clock back to 2 and the rest of frame 6 runs at 2;
// - the goto fires once its fact holds, at the end of its frame: the jump's
//   refresh takes the loop out and the trajectory in at the label;
// - the trajectory takes the puppet and walks it from the sequence's x 10
//   (keys 0 at local frame 0, 2 at local frame 2), the animation plays its
//   frames on the puppet taken twice, given back at the second release;
// - the wait pauses at its start; the refresh after that jump repairs the
//   puppet: its trajectory, ended at 24, is forced to its end, taking the
//   puppet again until the next processed frame lets it go;
// - a trigger goes on, the last frame stops the sequence.
TEST_F(SequenceFlowRun, AHeadlessRunGivesThePerFrameLogOfFlowTrajectoryAndAnimation)
{
    using Names = std::map<const SequenceEvent_Template*, std::string>;
    ScopedEventCreate loops{SequenceEventType_PlayLoop, &LoggedKind<PlayLoop_evt>::create};
    ScopedEventCreate gotos{SequenceEventType_PlayGoto, &LoggedKind<PlayGoto_evt>::create};
    ScopedEventCreate waits{SequenceEventType_PlayWait, &LoggedKind<PlayWait_evt>::create};
    ScopedEventCreate walks{SequenceEventType_PlayTrajectory, &LoggedKind<PlayTrajectory_evt>::create};
    ScopedEventCreate anims{SequenceEventType_PlayAnim, &LoggedKind<PlayAnim_evt>::create};
    Names names;

    // The puppet with an animation "wave" of 11 frames.
    test::SkeletalRig rig({"root"});
    test::RigTrackDesc wave;
    wave.name = "wave";
    wave.bones = {{{0, 0, 0, 0}}};
    wave.lastFrame = 10;
    rig.addTrack(wave);
    std::unique_ptr<Actor> puppet = std::make_unique<Actor>();
    auto* anim = new AnimLightComponent();
    anim->setActor(puppet.get());
    puppet->addComponent(anim);
    rig.attach(*anim);
    ASSERT_TRUE(anim->isLoaded());
    puppet->setStatusBits(Pickable::Status_Loaded, true);
    TakeListener takes;
    puppet->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), &takes);

    probe("P", 0, 34);
    names[add(new PlayLoop_evtTemplate(), 2, 4, 2)] = "L";
    PlayGoto_evtTemplate* out = goTo("out", 4, 2);
    out->m_factName = StringID("go");
    out->m_condition = PlayGoto_evtTemplate::Condition_Bool;
    out->m_factValue = String8("1");
    names[out] = "G";
    label("out", 20);
    auto* walk = add(new PlayTrajectory_evtTemplate(), 20, 4, 2);
    walk->m_actorId = StringID("puppet");
    walk->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 0.0f), true);
    walk->m_trajectory.m_positionSpline.AddSplinePoint(Spline::SplinePoint(Vec3d(2.0f, 0.0f, 0.0f), 2.0f), true);
    names[walk] = "T";
    auto* waving = add(new PlayAnim_evtTemplate(), 21, 4, 3);
    waving->m_actorId = StringID("puppet");
    waving->m_animPath = Path("anim/wave.anm");
    waving->computeAnimName();
    names[waving] = "A";
    auto* wait = add(new PlayWait_evtTemplate(), 28, 1, 2);
    wait->m_actorId = StringID("myself");
    names[wait] = "W";
    LoggedKind<PlayLoop_evt>::names = names;
    LoggedKind<PlayGoto_evt>::names = names;
    LoggedKind<PlayWait_evt>::names = names;
    LoggedKind<PlayTrajectory_evt>::names = names;
    LoggedKind<PlayAnim_evt>::names = names;
    load();
    m_actor->setPos(Vec3d(10.0f, 0.0f, 0.0f));
    m_player->forceLinkActorByObjectID(StringID("puppet"), puppet->getRef());
    play();
    run(4);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{
                             "update", "state 1", "1 P +",  "1 P f1", "2 L +",  "2 P f2", "2 L f2",           // 1, 2
                             "update", "3 P f3",  "3 L f3", "4 G +",  "4 P f4", "4 L f4", "4 G f4",           // 3, 4
                             "update", "5 P f5",  "5 L f5", "5 G f5", "6 G -",  "6 L -",  "2 L +",  "2 P f2", // 5, 6
                             "2 L f2", "2 P f2",  "2 L f2",                                                   // -> 2
                             "update", "3 P f3",  "3 L f3", "4 G +",  "4 P f4", "4 L f4", "4 G f4"}));        // 3, 4

    TestFacts::facts[StringID("go").getId()].kind = SequenceFactSource::Kind_Bool;
    TestFacts::facts[StringID("go").getId()].b = true;
    run(5);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"update",
                                                   "5 P f5",
                                                   "5 L f5",
                                                   "5 G f5",
                                                   "5 G -", // 5
                                                   "20 L -",
                                                   "20 T +",
                                                   "take",
                                                   "20 P f20",
                                                   "20 T f20 x10.00", // -> 20
                                                   "update",
                                                   "21 A +",
                                                   "21 P f21",
                                                   "21 T f21 x11.00",
                                                   "21 A f21 a0", // 21
                                                   "22 P f22",
                                                   "22 T f22 x12.00",
                                                   "22 A f22 a1", // 22
                                                   "update",
                                                   "23 P f23",
                                                   "23 T f23 x12.00",
                                                   "23 A f23 a2", // 23
                                                   "24 T -",
                                                   "24 P f24",
                                                   "24 A f24 a3", // 24
                                                   "update",
                                                   "25 A -",
                                                   "release",
                                                   "25 P f25",
                                                   "26 P f26", // 25, 26
                                                   "update",
                                                   "27 P f27",
                                                   "28 W +",
                                                   "wait for actor",
                                                   "state 2", // 27, 28
                                                   "28 P f28",
                                                   "28 W f28",
                                                   "28 T +",
                                                   "take",
                                                   "28 T f24 x12.00", // refresh
                                                   "28 P f28",
                                                   "28 W f28"})); // 28
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Paused));
    run(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"update"})) << "held by the wait";
    EXPECT_EQ(m_player->getActiveEvents().size(), 2u) << "the wait stays in the table while paused";

    EventTrigger on;
    on.setActivated(true);
    m_actor->onEvent(&on);
    run(3);
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"update", "state 1", "29 W -", "29 T -", "release", "29 P f29", "30 P f30",
                                        "update", "31 P f31", "32 P f32", "update", "33 P f33", "state 0", "34 P -"}));
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
    delete m_actor;
    m_actor = nullptr;
}

// A loop never loops at the sequence's last frame, and one whose start lies
// before frame 0 restarts at 0; a loop left by a jump does not loop.
TEST_F(SequenceFlowRun, LoopsLoopOnlyWhenReachingTheirEndWhilePlaying)
{
    probe("P", 0, 10);
    PlayLoop_evtTemplate* early = add(new PlayLoop_evtTemplate(), -2, 6); // [-2,4)
    early->m_refreshOnLoop = false;
    add(new PlayLoop_evtTemplate(), 6, 4); // ends with the sequence at 10
    load();
    play();
    run(2);
    EXPECT_EQ(m_player->getCurrentFrame(), 0) << "frame 4 went back to max(-2, 0)";
    run(3); // frames 1..6
    m_player->setCurrentFrame(8, false, false, true, false);
    run(1); // 9, 10: the end
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
}

// The goto's conditions on the blackboard's facts, value by value.
TEST_F(SequenceFlowRun, GotoConditionsCompareTheFactsExactly)
{
    auto& facts = TestFacts::facts;
    const u32 name = StringID("fact").getId();
    struct Case
    {
        u32 kind;
        TestFacts::Fact value;
        i32 condition;
        const char* text;
        bool holds;
    };
    auto fact = [](u32 kind)
    {
        TestFacts::Fact f;
        f.kind = kind;
        return f;
    };
    TestFacts::Fact isFalse = fact(1);
    TestFacts::Fact isTrue = fact(1);
    isTrue.b = true;
    TestFacts::Fact seven = fact(2);
    seven.i = 7;
    TestFacts::Fact big = fact(3);
    big.u = 0xFFFFFFFFu;
    TestFacts::Fact half = fact(4);
    half.f = 0.1f;
    TestFacts::Fact id = fact(5);
    id.id = StringID("walk");
    TestFacts::Fact flat = fact(6);
    flat.v = Vec3d(1.5f, 0.0f, 0.0f);
    TestFacts::Fact deep = fact(6);
    deep.v = Vec3d(1.0f, 2.0f, 3.0f);
    const Case cases[] = {
        {1, isFalse, 0, "", true},       {1, isFalse, 8, "x", true}, {1, isFalse, 9, "", true},
        {1, isFalse, 1, "0", false},     {1, isFalse, 1, "", true},  {1, isTrue, 1, "0", true},
        {2, seven, 2, "7", true},        {2, seven, 2, "8", false},  {2, seven, 3, "7", false},
        {3, big, 3, "4294967295", true}, {4, half, 4, "0.1", true},  {4, half, 4, "0.10001", false},
        {5, id, 5, "walk", true},        {5, id, 5, "run", false},   {6, flat, 6, "1.5", true},
        {6, flat, 6, "1.5 1", false},    {6, flat, 7, "1.5", true},  {6, deep, 7, "1 2 3", true},
        {6, deep, 6, "1 2", true},       {6, deep, 7, "1 2", false}, {1, isTrue, 6, "", false},
        {1, isTrue, 42, "", false},
    };
    PlayGoto_evtTemplate* goTo = this->goTo("x", 0, 10);
    goTo->m_factName = StringID("fact");
    load();
    auto* event = static_cast<PlayGoto_evt*>(m_player->getEvents()[0]);
    for (const Case& c : cases)
    {
        facts[name] = c.value;
        goTo->m_condition = c.condition;
        goTo->m_factValue = String8(c.text);
        EXPECT_EQ(event->conditionHolds(), c.holds)
            << "kind " << c.kind << " condition " << c.condition << " \"" << c.text << "\"";
    }
    facts.clear();
    goTo->m_condition = 0;
    EXPECT_FALSE(event->conditionHolds()) << "a missing fact";
    goTo->m_factName = StringID();
    EXPECT_TRUE(event->conditionHolds()) << "no fact asked";
}

// Two skip zones open together count 2, the last activated being current;
// leaving either clears the current one, offers the skip no more and
// records the sequence as seen. A skip event prefetches where a skip of its
// zone lands.
TEST_F(SequenceFlowRun, SkipZonesCountAndPrefetchTheirLandingFrame)
{
    static std::vector<std::string>* log = &g_flowLog;
    SequencePlayerHooks hooks = sequencePlayerHooks();
    hooks.skipSetAvailable = [](bool available) { log->push_back(available ? "skip on" : "skip off"); };
    setSequencePlayerHooks(hooks);
    SequenceGameHooks game;
    game.alreadySeen = [](Actor*) { log->push_back("seen"); };
    setSequenceGameHooks(game);
    m_player = nullptr;
    add(new PlaySkip_evtTemplate(), 2, 10, 1); // [2,12)
    add(new PlaySkip_evtTemplate(), 4, 4, 2);  // [4,8)
    probe("L", 8, 10, 3);                      // holds the landing frames 8 and 12
    probe("Z", 30, 1, 1);
    load();
    FlowProbe_evt::logPrefetch = true;
    play();
    run(2);
    EXPECT_EQ(m_player->getSkipZoneCount(), 2u);
    EXPECT_EQ(m_player->getSkipEventIndex(), 1);
    const std::vector<std::string> log4 = takeLog();
    EXPECT_NE(std::find(log4.begin(), log4.end(), "prefetch L 8"), log4.end());
    EXPECT_NE(std::find(log4.begin(), log4.end(), "prefetch L 12"), log4.end());
    FlowProbe_evt::ready = false;
    run(1);
    EXPECT_FALSE(static_cast<PlaySkip_evt*>(m_player->getEvents()[0])->areResourcesReady());
    run(1); // frame 8: the inner zone ends
    EXPECT_EQ(m_player->getSkipZoneCount(), 1u);
    EXPECT_EQ(m_player->getSkipEventIndex(), -1);
    const std::vector<std::string> log8 = takeLog();
    EXPECT_NE(std::find(log8.begin(), log8.end(), "skip off"), log8.end());
    EXPECT_NE(std::find(log8.begin(), log8.end(), "seen"), log8.end());
    run(2);
    EXPECT_EQ(m_player->getSkipZoneCount(), 0u);
}

// An input event sends its curve's value at the event's local time to its
// actor, or broadcasts it without one; an empty curve sends nothing.
TEST_F(SequenceFlowRun, InputEventsFeedTheirCurve)
{
    auto* input = add(new PlayInput_evtTemplate(), 50, 50);
    input->m_inputName = String8("blend");
    input->m_curve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 0.0f), true);
    input->m_curve.AddSplinePoint(Spline::SplinePoint(Vec3d(100.0f, 0.0f, 0.0f), 50.0f), true);
    add(new PlayInput_evtTemplate(), 50, 50, 2)->m_inputName = String8("none");
    auto* bound = add(new PlayInput_evtTemplate(), 70, 10, 3);
    bound->m_inputName = String8("blend");
    bound->m_actorId = StringID("myself");
    bound->m_curve = input->m_curve;
    load();
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &m_listener);
    play();
    run(1);
    m_player->setCurrentFrame(59, false, false, false, false);
    takeLog();
    run(1);
    const std::vector<std::string> log = takeLog();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "input 1 20.000000"}))
        << "entered at 60 (time 10); without a bound actor it is not forced again";

    m_player->setCurrentFrame(69, false, false, false, false);
    takeLog();
    run(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"update", "input 1 0.000000", "input 1 2.000000"}))
        << "bound to its actor it sends on every frame";

    input->m_curve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.0f, 0.0f, 0.0f), 60.0f), true);
    EXPECT_TRUE(input->insertTimeAtPos(10, 5));
    EXPECT_FLOAT_EQ(input->m_curve.GetPointAt(1).m_time, 55.0f);
    EXPECT_TRUE(input->removeTimeAtPos(10, 5));
    EXPECT_FLOAT_EQ(input->m_curve.GetPointAt(1).m_time, 50.0f);
}

} // namespace SequenceFlowTests
} // namespace ZOR
