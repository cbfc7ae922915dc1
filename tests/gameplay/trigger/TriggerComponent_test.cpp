// The trigger: enter and exit sends for every per-actor / continuous /
// all-players combination, the once rule and its re-arming, delays (with or
// without a detector, and deliveries that change the queue), checkpoint
// modes, the event-driven firing and the timer.

#include "TriggerTestSupport.h"

#include "engine/events/CollisionEvents.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <functional>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class TriggerTest : public TriggerWorld
{
protected:
    struct Made
    {
        Recorder* owner = nullptr;
        DetectorComponent* detector = nullptr;
        TriggerComponent* trigger = nullptr;
    };

    // A trigger with enter and exit events "enter" and "exit", after a plain
    // detector unless withDetector is false.
    Made make(const std::function<void(TriggerComponent_Template&)>& setup, u32 mode = 0, f32 delay = 0.0f,
              bool withDetector = true, std::vector<ActorComponent*> extra = {},
              std::vector<ActorComponent_Template*> extraTemplates = {})
    {
        auto* tpl = new TriggerComponent_Template();
        tpl->m_onEnterEvent = generic("enter");
        tpl->m_onExitEvent = generic("exit");
        if (setup)
            setup(*tpl);
        Made made;
        made.trigger = new TriggerComponent();
        made.trigger->m_mode = mode;
        made.trigger->m_delay = delay;
        std::vector<ActorComponent_Template*> templates;
        std::vector<ActorComponent*> instance;
        if (withDetector)
        {
            made.detector = new DetectorComponent();
            templates.push_back(new DetectorComponent_Template());
            instance.push_back(made.detector);
        }
        templates.push_back(tpl);
        instance.push_back(made.trigger);
        templates.insert(templates.end(), extraTemplates.begin(), extraTemplates.end());
        instance.insert(instance.end(), extra.begin(), extra.end());
        made.owner = owner("zone", templates, instance);
        return made;
    }
};

TEST_F(TriggerTest, EntryAndExitRulesForEveryCombination)
{
    // Two counted players. The detector holds {a}, {a, b}, {b}, {} in turn.
    struct Case
    {
        const char* name;
        bool perActor, continuous, allPlayers, resetOnExit;
        u32 mode;
        std::vector<Sends> steps;
    };
    const Case cases[] = {
        {"per actor", true, false, false, false, 4, {{"enter:a"}, {"enter:b"}, {"exit:a"}, {"exit:b"}}},
        {"per actor, all players changes nothing",
         true,
         false,
         true,
         false,
         4,
         {{"enter:a"}, {"enter:b"}, {"exit:a"}, {"exit:b"}}},
        {"per actor continuous",
         true,
         true,
         false,
         false,
         4,
         {{"enter:a"}, {"enter:a", "enter:b"}, {"enter:b", "exit:a"}, {"exit:b"}}},
        {"group", false, false, false, false, 4, {{"enter:a"}, {}, {}, {"exit:b"}}},
        {"group, all players", false, false, true, false, 4, {{}, {"enter:a"}, {"exit:a"}, {}}},
        {"group continuous",
         false,
         true,
         false,
         false,
         4,
         {{"enter:a", "enter:zone"}, {"enter:a", "enter:zone"}, {"enter:b", "enter:zone"}, {"exit:zone"}}},
        {"group continuous, all players",
         false,
         true,
         true,
         false,
         4,
         {{"exit:zone"}, {"enter:a"}, {"exit:zone"}, {"exit:zone"}}},
        {"once: later arrivals send nothing, exits still go",
         true,
         false,
         false,
         false,
         0,
         {{"enter:a"}, {}, {"exit:a"}, {"exit:b"}}},
        {"once, re-armed by each exit", true, false, false, true, 0, {{"enter:a"}, {}, {"exit:a"}, {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Made t = make(
            [&](TriggerComponent_Template& tpl)
            {
                tpl.m_perActor = c.perActor;
                tpl.m_continuous = c.continuous;
                tpl.m_allPlayers = c.allPlayers;
                tpl.m_resetOnExit = c.resetOnExit;
            },
            c.mode);
        Recorder* a = actor("a");
        Recorder* b = actor("b");
        const std::vector<std::vector<Actor*>> lists = {{a}, {a, b}, {b}, {}};
        take();
        for (size_t i = 0; i < lists.size(); ++i)
        {
            t.detector->m_actorsInside.resize(0);
            for (Actor* inside : lists[i])
                t.detector->m_actorsInside.push_back(ActorRef(inside->getRef()));
            t.trigger->Update(0.1f);
            EXPECT_EQ(take(), c.steps[i]) << "step " << i;
        }
    }
}

TEST_F(TriggerTest, ResetOnExitForgetsTheActorsStillInside)
{
    Made t = make([](TriggerComponent_Template& tpl) { tpl.m_resetOnExit = true; });
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    setInside(t.detector, {a, b});
    t.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"enter:a", "enter:b"}));
    setInside(t.detector, {b});
    t.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"exit:a"}));
    EXPECT_TRUE(t.trigger->getPreviousActors().empty());
    EXPECT_FALSE(t.trigger->isTriggered());
    t.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"enter:b"}));
}

TEST_F(TriggerTest, DelayedSendsCountAsFiredOnDelivery)
{
    Made t = make(nullptr, 0, 0.5f);
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    setInside(t.detector, {a});
    t.trigger->Update(0.1f);
    setInside(t.detector, {a, b});
    t.trigger->Update(0.1f); // not fired yet: b is queued too
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(t.trigger->isTriggered());
    EXPECT_EQ(t.trigger->getDelayedEvents().size(), 2u);
    t.trigger->Update(0.3f);
    EXPECT_EQ(take(), (Sends{"enter:a"}));
    t.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"enter:b"}));
    EXPECT_TRUE(t.trigger->isTriggered());
    EXPECT_TRUE(t.trigger->getDelayedEvents().empty());
    t.trigger->Update(5.0f);
    EXPECT_TRUE(take().empty()); // each is sent once
}

TEST_F(TriggerTest, DelayedSendsAreCountedDownWithoutADetector)
{
    struct Case
    {
        const char* name;
        bool withDetector;
        bool useDetector;
    };
    for (const Case& c : {Case{"no detector", false, true}, Case{"detector not used", true, false}})
    {
        SCOPED_TRACE(c.name);
        Made t = make(
            [&](TriggerComponent_Template& tpl)
            {
                tpl.m_triggerOnEventTrigger = true;
                tpl.m_useDetector = c.useDetector;
            },
            4, 0.5f, c.withDetector);
        Recorder* a = actor("a");
        take();
        EventTrigger poke;
        poke.setSender(a->getRef());
        t.owner->onEvent(&poke);
        t.trigger->Update(0.25f);
        EXPECT_TRUE(take().empty());
        t.trigger->Update(0.25f);
        EXPECT_EQ(take(), (Sends{"enter:a"}));
        EXPECT_TRUE(t.trigger->getDelayedEvents().empty());
    }
}

TEST_F(TriggerTest, ADeliveryMayRefillOrEmptyTheQueue)
{
    // The owner relays each enter as an EventTrigger to itself: the delivery
    // queues a new send while the due ones are being delivered.
    Made relay = make([](TriggerComponent_Template& tpl) { tpl.m_triggerOnEventTrigger = true; }, 4, 0.5f);
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    Recorder* c = actor("c");
    relay.owner->m_onGeneric = [&](Event*)
    {
        EventTrigger again;
        again.setSender(c->getRef());
        relay.owner->onEvent(&again);
    };
    setInside(relay.detector, {a, b});
    relay.trigger->Update(0.1f);
    take();
    relay.trigger->Update(0.5f);
    EXPECT_EQ(take(), (Sends{"enter:b", "enter:a"})); // due sends go from the last queued
    ASSERT_EQ(relay.trigger->getDelayedEvents().size(), 2u);
    EXPECT_FLOAT_EQ(relay.trigger->getDelayedEvents()[0].m_remaining, 0.5f);
    relay.owner->m_onGeneric = nullptr;

    // A target that clears the trigger drops the sends not made yet.
    Made clearing = make(nullptr, 4, 0.5f);
    clearing.owner->m_onGeneric = [&](Event*) { clearing.trigger->clear(); };
    setInside(clearing.detector, {a, b});
    clearing.trigger->Update(0.1f);
    take();
    clearing.trigger->Update(0.5f);
    EXPECT_EQ(take(), (Sends{"enter:b"}));
    EXPECT_TRUE(clearing.trigger->getDelayedEvents().empty());
}

TEST_F(TriggerTest, CheckpointModes)
{
    // Mode 2: the enter event again to the stored activator, marked, and at
    // once to a linked child whose link has a delay.
    Recorder* child = actor("child");
    child->m_prefix = "child ";
    auto* link = new LinkComponent();
    LinkComponent::TagValue delayTag;
    delayTag.m_tag = StringID(LinkComponent::DelayTagId);
    delayTag.m_value = String8("3");
    link->addChild(ObjectPath(String8("child"))).addTag(delayTag);
    child->m_logTriggers = true;
    Made retrigger = make(
        [](TriggerComponent_Template& tpl)
        {
            delete tpl.m_onEnterEvent;
            auto* on = new EventTrigger();
            on->setActivated(true);
            tpl.m_onEnterEvent = on;
            tpl.m_sendToLinkedChildren = true;
        },
        2, 0.0f, true, {link}, {new LinkComponent_Template()});
    retrigger.owner->m_logTriggers = true;
    Recorder* a = actor("a");
    setInside(retrigger.detector, {a});
    retrigger.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"on:a"})); // the child's copy waits for its delay
    retrigger.trigger->onCheckpointLoaded();
    EXPECT_EQ(take(), (Sends{"on:a:retrigger", "child on:a:retrigger"}));

    // Mode 3 re-arms on a checkpoint load; mode 0 does not; the checkpoint
    // component re-arms any mode when its checkpoint is activated.
    for (u32 mode : {3u, 0u})
    {
        SCOPED_TRACE(mode);
        Made t = make(nullptr, mode);
        setInside(t.detector, {a});
        t.trigger->Update(0.1f);
        setInside(t.detector, {});
        t.trigger->Update(0.1f);
        take();
        t.trigger->onCheckpointLoaded();
        setInside(t.detector, {a});
        t.trigger->Update(0.1f);
        EXPECT_EQ(take(), mode == 3 ? Sends{"enter:a"} : Sends{});
        if (mode != 0)
            continue;
        CheckpointComponent checkpoint;
        checkpoint.setActor(t.owner);
        EventActivateCheckpoint activate;
        activate.setActivate(false);
        checkpoint.onEvent(&activate);
        EXPECT_TRUE(t.trigger->isTriggered());
        activate.setActivate(true);
        checkpoint.onEvent(&activate);
        EXPECT_FALSE(t.trigger->isTriggered());
    }
}

TEST_F(TriggerTest, DisablingForgetsTheActorsWithoutExits)
{
    Made t = make(nullptr, 4);
    Recorder* a = actor("a");
    setInside(t.detector, {a});
    t.trigger->Update(0.1f);
    take();
    EventDisableCollision off;
    off.setDisable(true);
    t.owner->onEvent(&off);
    t.trigger->Update(0.1f);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(t.detector->isDisabled());
    off.setDisable(false);
    t.owner->onEvent(&off);
    t.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"enter:a"}));
}

TEST_F(TriggerTest, EventDrivenFiring)
{
    Made t = make(
        [](TriggerComponent_Template& tpl)
        {
            tpl.m_triggerOnHitStim = true;
            tpl.m_triggerOnCrush = true;
            tpl.m_triggerOnEventTrigger = true;
            tpl.m_useDetector = false;
        },
        4);
    Recorder* shooter = actor("shooter");
    Recorder* owner = actor("owner");
    take();

    // A stim's origin is the activator; its sender hears of the hit.
    struct SuccessCounter : IEventListener
    {
        void onEvent(Event*) override { ++m_count; }
        u32 m_count = 0;
    } successes;
    shooter->registerEvent(EventHitSuccessful::GetClassCRCStatic(), &successes);
    HitStim stim;
    stim.setSender(shooter->getRef());
    stim.setHitSource(owner->getRef());
    t.owner->onEvent(&stim);
    EXPECT_EQ(take(), (Sends{"enter:owner"}));
    EXPECT_EQ(successes.m_count, 1u);
    shooter->unregisterEvent(EventHitSuccessful::GetClassCRCStatic(), &successes);

    // Its own EventTrigger does not set it off.
    EventTrigger own;
    own.setSender(t.owner->getRef());
    t.owner->onEvent(&own);
    EXPECT_TRUE(take().empty());

    struct Angle
    {
        f32 angle;
        u32 answer;
    };
    for (const Angle& c : {Angle{0.78f, 0u}, Angle{0.77f, 1u}, Angle{-0.77f, 1u}, Angle{3.0f, 0u}})
    {
        t.owner->setAngle(c.angle);
        EventInteractionQuery query;
        t.owner->onEvent(&query);
        EXPECT_EQ(query.getInteraction(), c.answer) << c.angle;
    }
    EventCrushed crushed;
    crushed.setSender(shooter->getRef());
    t.owner->onEvent(&crushed);
    EXPECT_EQ(take(), (Sends{"enter:shooter"}));
}

TEST_F(TriggerTest, TimedEventRepeatsOnlyInModeFour)
{
    for (u32 mode : {4u, 0u})
    {
        SCOPED_TRACE(mode);
        Made t = make(nullptr, mode, 2.0f);
        t.trigger->m_timedEvent = generic("timed");
        t.trigger->onActorLoaded(Pickable::HotReloadType_None);
        take();
        u32 sends = 0;
        for (int i = 0; i < 12; ++i)
        {
            t.trigger->Update(0.5f);
            const Sends log = take();
            sends += static_cast<u32>(log.size());
            if (i == 3)
            {
                EXPECT_EQ(log, (Sends{"timed:zone"}));
            }
        }
        EXPECT_EQ(sends, mode == 4 ? 3u : 1u);
    }
}

TEST_F(TriggerTest, MissingEventsSendNothingAndDoNotFire)
{
    Made t = make(
        [](TriggerComponent_Template& tpl)
        {
            delete tpl.m_onEnterEvent;
            tpl.m_onEnterEvent = nullptr;
        });
    Recorder* a = actor("a");
    setInside(t.detector, {a});
    t.trigger->Update(0.1f);
    EXPECT_FALSE(t.trigger->isTriggered());
    setInside(t.detector, {});
    t.trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"exit:a"}));
    EXPECT_TRUE(t.trigger->isTriggered());
}
} // namespace

namespace
{
TEST(TriggerCooked, InstanceIsModeDelayOptionsThenTheTimedEvent)
{
    String8::createThreadsData();
    TriggerComponent trigger;
    trigger.m_mode = TriggerComponent::Mode_RearmOnCheckpoint;
    trigger.m_delay = 0.5f;
    trigger.m_extraFlag = true;
    // Written by hand, big-endian words after the object's opening word:
    // mode, delay (0.5f), the two options, no timed event (the invalid id).
    std::string expected;
    for (u32 v : {3u, 0x3F000000u, 1u, 0u, 0xFFFFFFFFu})
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<char>((v >> shift) & 0xFF));
    const std::string bytes = writeFields(trigger, ESerialize_Data_Save);
    ASSERT_EQ(bytes.size(), expected.size() + 4);
    EXPECT_EQ(bytes.substr(4), expected);

    TriggerComponent read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_EQ(read.m_mode, 3u);
    EXPECT_EQ(read.m_delay, 0.5f);
    EXPECT_TRUE(read.m_extraFlag);
    EXPECT_EQ(read.m_timedEvent, nullptr);
    String8::deleteThreadsData();
}
} // namespace
