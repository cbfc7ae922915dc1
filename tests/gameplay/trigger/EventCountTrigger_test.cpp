// The event-count trigger: counting a class and its subclasses, the single
// send of one event object, from the counter, to the linked actors, and a
// threshold of 0.

#include "TriggerTestSupport.h"

#include "gameplay/Components/Trigger/TriggerEventCountComponent.h"

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class EventCountTest : public TriggerWorld
{
protected:
    EventCountTest()
    {
        m_components.RegisterObject<TriggerEventCountComponent>(TriggerEventCountComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TriggerEventCountComponent_Template>(
            TriggerEventCountComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventPlayerModeChanged>(EventPlayerModeChanged::GetClassCRCStatic());
    }

    TriggerEventCountComponent* make(u32 threshold, bool withCounted = true)
    {
        auto* tpl = new TriggerEventCountComponent_Template();
        if (withCounted)
            tpl->m_countedEvent = new EventTrigger();
        tpl->m_resultEvent = generic("result");
        auto* counter = new TriggerEventCountComponent();
        counter->m_countThreshold = threshold;
        m_counter = owner("counter", {new LinkComponent_Template(), tpl},
                          {links({{"x", {}}, {"gone", {}}, {"y", {"delay"}}}), counter});
        return counter;
    }
    Recorder* m_counter = nullptr;
};

TEST_F(EventCountTest, SendsOnceWhenTheCountIsReached)
{
    Recorder* x = actor("x");
    Recorder* y = actor("y");
    x->m_prefix = "x ";
    y->m_prefix = "y ";
    // Every child gets the same event object, sent by the counter.
    std::vector<std::pair<const Event*, ObjectRef>> received;
    auto keep = [&received](Event* event) { received.push_back({event, event->getSender()}); };
    x->m_onGeneric = keep;
    y->m_onGeneric = keep;
    TriggerEventCountComponent* counter = make(3);
    EventTrigger trigger;
    EventPlayerModeChanged derived;
    EventGeneric other;
    other.setId(StringID("counted"));
    m_counter->onEvent(&trigger);
    m_counter->onEvent(&other);
    m_counter->onEvent(&derived); // a subclass counts
    take();
    counter->Update(0.1f);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(counter->getCount(), 2u);
    m_counter->onEvent(&trigger);
    EXPECT_TRUE(take().empty()); // sent by the next update
    counter->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"x result:?", "y result:?"}));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, received[1].first);
    EXPECT_EQ(received[0].second, m_counter->getRef());
    EXPECT_EQ(received[1].second, m_counter->getRef());
    m_counter->onEvent(&trigger);
    counter->Update(0.1f);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(counter->getCount(), 4u);
    EXPECT_TRUE(counter->isDone());
}

TEST_F(EventCountTest, ThresholdZeroFiresOnTheFirstUpdate)
{
    actor("x")->m_prefix = "x ";
    TriggerEventCountComponent* counter = make(0, false);
    counter->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"x result:?"}));
}
} // namespace
