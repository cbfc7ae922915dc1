// The level-design trigger: enter and exit sends per actor, in group mode,
// with the activation delay, the repeat period and the send delay; the once
// rule and the relayed EventTrigger; disabling; checkpoint resends (at once,
// whatever the links' delays); the timer; and the queue of delayed sends
// when a delivery changes it.

#include "../trigger/TriggerTestSupport.h"

#include "engine/events/CollisionEvents.h"
#include "gameplay/Components/Trigger/LD_TriggerComponent.h"

#include <functional>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class LDTriggerTest : public TriggerWorld
{
protected:
    LDTriggerTest()
    {
        m_componentTemplates.RegisterObject<LD_TriggerComponent_Template>(
            LD_TriggerComponent_Template::GetClassCRCStatic());
        m_a = actor("a");
        m_b = actor("b");
    }

    // A zone (detector, then the trigger) whose events "enter" and "exit"
    // go to the zone itself.
    void make(const std::function<void(LD_TriggerComponent&)>& setup)
    {
        m_detector = new DetectorComponent();
        m_trigger = new LD_TriggerComponent();
        m_trigger->m_enterEvent = generic("enter");
        m_trigger->m_exitEvent = generic("exit");
        m_trigger->m_sendToSelf = true;
        m_trigger->m_sendToLinkedChildren = false;
        if (setup)
            setup(*m_trigger);
        m_zone = owner("zone", {new DetectorComponent_Template(), new LD_TriggerComponent_Template()},
                       {m_detector, m_trigger});
    }

    // One update with the detector holding the actors.
    Sends step(std::initializer_list<Actor*> inside, f32 dt = 0.5f)
    {
        setInside(m_detector, inside);
        m_trigger->Update(dt);
        return take();
    }

    Recorder* m_a = nullptr;
    Recorder* m_b = nullptr;
    Recorder* m_zone = nullptr;
    DetectorComponent* m_detector = nullptr;
    LD_TriggerComponent* m_trigger = nullptr;
};

TEST_F(LDTriggerTest, ZoneRulesPerModeDelayAndRepeat)
{
    struct Step
    {
        std::vector<int> inside; // 0 = a, 1 = b
        Sends sends;
    };
    struct Case
    {
        const char* name;
        std::function<void(LD_TriggerComponent&)> setup;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"every time",
         [](LD_TriggerComponent& t) { t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime; },
         {{{0}, {"enter:a"}}, {{0, 1}, {"enter:b"}}, {{1}, {"exit:a"}}, {{}, {"exit:b"}}}},
        {"once: exits still go out", nullptr, {{{0}, {"enter:a"}}, {{0, 1}, {}}, {{1}, {"exit:a"}}, {{}, {"exit:b"}}}},
        {"a leaver replaced on the same update gets no exit",
         [](LD_TriggerComponent& t) { t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime; },
         {{{0}, {"enter:a"}}, {{1}, {"enter:b"}}, {{}, {"exit:b"}}}},
        {"activation delay 2 s: leaving after 1.5 s sends nothing and restarts the countdown",
         [](LD_TriggerComponent& t) { t.m_activationDelay = 2.0f; },
         {{{0}, {}}, {{0}, {}}, {{0}, {}}, {{}, {}}, {{0}, {}}, {{0}, {}}, {{0}, {}}, {{0}, {"enter:a"}}}},
        {"repeat period 1 s",
         [](LD_TriggerComponent& t)
         {
             t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime;
             t.m_repeatPeriod = 1.0f;
         },
         {{{0}, {"enter:a"}}, {{0}, {}}, {{0, 1}, {}}, {{0, 1}, {"enter:a", "enter:b"}}}},
        {"group mode signals the zone on every update",
         [](LD_TriggerComponent& t)
         {
             t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime;
             t.m_groupMode = true;
         },
         {{{0, 1}, {"enter:a", "enter:b", "enter:zone"}}, {{}, {"exit:zone"}}}},
        {"group mode in once mode: the zone's sends go on after the trigger",
         [](LD_TriggerComponent& t) { t.m_groupMode = true; },
         {{{0}, {"enter:a", "enter:zone"}}, {{0}, {"enter:zone"}}, {{}, {"exit:zone"}}}},
        {"group mode with a repeat period: the zone's exit on every empty update, no zone enter",
         [](LD_TriggerComponent& t)
         {
             t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime;
             t.m_groupMode = true;
             t.m_repeatPeriod = 1.0f;
         },
         {{{0}, {"enter:a"}}, {{0}, {}}, {{0}, {}}, {{0}, {"enter:a"}}, {{}, {"exit:zone"}}, {{}, {"exit:zone"}}}},
        // The emptied zone's exits go out once, not on every update after.
        {"repeatable with an activation delay: exits once",
         [](LD_TriggerComponent& t)
         {
             t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime;
             t.m_activationDelay = 0.25f;
         },
         {{{0}, {"enter:a"}}, {{}, {"exit:a"}}, {{}, {}}, {{}, {}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        make(c.setup);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE(i);
            std::initializer_list<Actor*> none = {};
            const std::vector<int>& in = c.steps[i].inside;
            Sends got = in.empty()       ? step(none)
                        : in.size() == 2 ? step({m_a, m_b})
                        : in[0] == 0     ? step({m_a})
                                         : step({m_b});
            EXPECT_EQ(got, c.steps[i].sends);
        }
    }
}

TEST_F(LDTriggerTest, DelayedSendsGoOutOnceEachWhenDue)
{
    make(
        [](LD_TriggerComponent& t)
        {
            t.m_delay = 0.5f;
            t.m_extraEnterEvents.push_back(generic("counted"));
            t.m_extraEnterEvents.push_back(generic("result"));
        });
    // The update that queues them counts.
    EXPECT_EQ(step({m_a}, 0.25f), Sends{});
    EXPECT_EQ(step({m_a}, 0.25f), (Sends{"result:a", "counted:a", "enter:a"}));
    EXPECT_EQ(step({m_a}, 0.25f), Sends{});
    EXPECT_TRUE(m_trigger->getDelayedEvents().empty());
}

TEST_F(LDTriggerTest, ExtraListsLongerThan255AreSentWhole)
{
    make(
        [](LD_TriggerComponent& t)
        {
            for (int i = 0; i < 300; ++i)
                t.m_extraEnterEvents.push_back(generic("counted"));
        });
    const Sends sends = step({m_a});
    EXPECT_EQ(sends.size(), 301u);
}

TEST_F(LDTriggerTest, ADeliveryThatClearsTheQueueStillGetsEveryDueSend)
{
    make(
        [](LD_TriggerComponent& t)
        {
            t.m_delay = 0.5f;
            t.m_extraEnterEvents.push_back(generic("counted"));
        });
    m_zone->m_onGeneric = [this](Event*) { m_trigger->clear(); };
    setInside(m_detector, {m_a});
    m_trigger->Update(0.5f);
    EXPECT_EQ(take(), (Sends{"counted:a", "enter:a"}));
    EXPECT_TRUE(m_trigger->getDelayedEvents().empty());
}

TEST_F(LDTriggerTest, RelayedTriggersFireOnceAndDelaysCountWithoutDetector)
{
    make(
        [](LD_TriggerComponent& t)
        {
            t.m_useDetector = false;
            t.m_delay = 0.5f;
        });
    EventTrigger own;
    own.setSender(m_zone->getRef());
    m_zone->onEvent(&own);
    EXPECT_TRUE(m_trigger->getDelayedEvents().empty()) << "its own trigger is ignored";
    EventTrigger relayed;
    relayed.setSender(m_b->getRef());
    m_zone->onEvent(&relayed);
    m_trigger->Update(0.25f);
    EXPECT_EQ(take(), Sends{});
    m_trigger->Update(0.25f);
    EXPECT_EQ(take(), Sends{"enter:b"});
    // Once mode: fired.
    m_zone->onEvent(&relayed);
    m_trigger->Update(1.0f);
    EXPECT_EQ(take(), Sends{});
}

TEST_F(LDTriggerTest, DisablingForgetsWhoWasInside)
{
    make([](LD_TriggerComponent& t) { t.m_triggerMode = LD_TriggerComponent::TriggerMode_EveryTime; });
    EXPECT_EQ(step({m_a}), Sends{"enter:a"});
    EventDisableCollision disable;
    disable.setDisable(true);
    m_zone->onEvent(&disable);
    EXPECT_EQ(step({m_a}), Sends{});
    disable.setDisable(false);
    m_zone->onEvent(&disable);
    EXPECT_EQ(step({m_a}), Sends{"enter:a"});
}

TEST_F(LDTriggerTest, CheckpointModes)
{
    make(
        [](LD_TriggerComponent& t)
        {
            t.m_checkpointMode = LD_TriggerComponent::CheckpointMode_Retrigger;
            auto* on = new EventTrigger();
            on->setActivated(true);
            t.m_extraEnterEvents.push_back(on);
        });
    m_zone->m_logTriggers = true;
    EXPECT_EQ(step({m_a}), (Sends{"enter:a", "on:a"}));
    m_trigger->onCheckpointLoaded();
    EXPECT_EQ(take(), (Sends{"enter:a", "on:a:retrigger"}));
    m_zone->m_logTriggers = false;

    make(nullptr); // forgets the trigger
    EXPECT_EQ(step({m_a}), Sends{"enter:a"});
    m_trigger->onCheckpointLoaded();
    EXPECT_EQ(take(), Sends{});
    EXPECT_FALSE(m_trigger->isTriggered());
    EXPECT_EQ(step({m_a, m_b}), Sends{"enter:b"});
}

TEST_F(LDTriggerTest, TimedEventIgnoresTheZone)
{
    for (auto mode : {LD_TriggerComponent::TriggerMode_Once, LD_TriggerComponent::TriggerMode_EveryTime})
    {
        make(
            [mode](LD_TriggerComponent& t)
            {
                t.m_triggerMode = mode;
                t.m_delay = 1.0f;
                t.m_timedEvent = generic("timed");
            });
        Sends all;
        for (int i = 0; i < 6; ++i)
        {
            for (const std::string& s : step({m_a}, 0.5f))
                all.push_back(s);
        }
        EXPECT_EQ(all, mode == LD_TriggerComponent::TriggerMode_Once
                           ? Sends{"timed:zone"}
                           : (Sends{"timed:zone", "timed:zone", "timed:zone"}));
    }
}

TEST_F(LDTriggerTest, DefaultEnterEventReachesTheUntaggedLinkedChildren)
{
    m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
    Recorder* child = actor("child");
    Recorder* tagged = actor("tagged");
    child->m_logTriggers = true;
    tagged->m_logTriggers = true;
    auto* links = new LinkComponent();
    links->addChild(ObjectPath(String8("child")));
    LinkComponent::TagValue tag;
    tag.m_tag = StringID("kind");
    tag.m_value = String8("x");
    links->addChild(ObjectPath(String8("tagged"))).addTag(tag);
    Recorder* later = actor("later");
    later->m_logTriggers = true;
    later->m_prefix = "later ";
    LinkComponent::TagValue delay;
    delay.m_tag = StringID("delay");
    delay.m_value = String8("1");
    links->addChild(ObjectPath(String8("later"))).addTag(delay);
    m_detector = new DetectorComponent();
    m_trigger = new LD_TriggerComponent();
    m_trigger->m_checkpointMode = LD_TriggerComponent::CheckpointMode_Retrigger;
    m_zone = owner("zone",
                   {new LinkComponent_Template(), new DetectorComponent_Template(), new LD_TriggerComponent_Template()},
                   {links, m_detector, m_trigger});
    EXPECT_EQ(step({m_a}), Sends{"on:a"});
    EXPECT_EQ(step({}), Sends{}) << "no exit event";
    EXPECT_EQ(step({m_b}), Sends{}) << "once";
    // The checkpoint resend goes at once even to the child linked with a delay.
    m_trigger->onCheckpointLoaded();
    EXPECT_EQ(take(), (Sends{"on:a:retrigger", "later on:a:retrigger"}));
}
} // namespace
