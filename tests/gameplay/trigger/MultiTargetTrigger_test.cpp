// The multi-target trigger: enter, stay and exit sends per detected actor
// (exits when it becomes inactive in an active world), stay periods,
// send-once, checkpoint policies, children selections and the cooked form of
// an event entry.

#include "TriggerTestSupport.h"

#include "engine/scene/World.h"
#include "gameplay/Components/Trigger/TriggerMultiTargetComponent.h"

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class MultiTargetTest : public TriggerWorld
{
protected:
    MultiTargetTest()
    {
        m_components.RegisterObject<TriggerMultiTargetComponent>(TriggerMultiTargetComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TriggerMultiTargetComponent_Template>(
            TriggerMultiTargetComponent_Template::GetClassCRCStatic());
    }

    // An entry sending the events to the owner.
    template <typename E = MultiTargetEvent>
    static E entry(Event* event, bool once = false, i32 checkpointMode = 0)
    {
        E e;
        e.m_events.push_back(event);
        e.m_sendToSelf = true;
        e.m_sendOnce = once;
        e.m_checkpointMode = checkpointMode;
        return e;
    }

    void make(TriggerMultiTargetComponent* multi, LinkComponent* link = nullptr)
    {
        m_detector = new DetectorComponent();
        std::vector<ActorComponent_Template*> templates = {new DetectorComponent_Template(),
                                                           new TriggerMultiTargetComponent_Template()};
        std::vector<ActorComponent*> instance = {m_detector, multi};
        if (link != nullptr)
        {
            templates.push_back(new LinkComponent_Template());
            instance.push_back(link);
        }
        m_owner = owner("zone", templates, instance);
        m_multi = multi;
    }

    void step(std::initializer_list<Actor*> inside, f32 dt = 0.1f)
    {
        setInside(m_detector, inside);
        m_multi->Update(dt);
    }

    DetectorComponent* m_detector = nullptr;
    TriggerMultiTargetComponent* m_multi = nullptr;
    Recorder* m_owner = nullptr;
};

TEST_F(MultiTargetTest, EachActorIsATargetOfItsOwn)
{
    auto* multi = new TriggerMultiTargetComponent();
    multi->m_onEnterEvents.push_back(entry(generic("enter")));
    multi->m_onStayEvents.push_back(entry<MultiTargetUpdateEvent>(generic("timed")));
    multi->m_onExitEvents.push_back(entry(generic("exit")));
    make(multi);
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    take();
    step({a, b});
    EXPECT_EQ(take(), (Sends{"enter:a", "enter:b"}));
    step({b});
    EXPECT_EQ(take(), (Sends{"timed:b", "exit:a"}));
    m_multi->onBecomeInactive(); // no active world: no exits
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(m_multi->getInsideActors().empty());
    step({b});
    EXPECT_EQ(take(), (Sends{"enter:b"}));
    // While the world stays active, becoming inactive sends the exits at once.
    World world;
    world.setActive(true);
    m_scene.setWorld(&world);
    m_multi->onBecomeInactive();
    EXPECT_EQ(take(), (Sends{"exit:b"}));
    m_scene.setWorld(nullptr);
}

TEST_F(MultiTargetTest, StayEventsWaitForTheirPeriod)
{
    auto* multi = new TriggerMultiTargetComponent();
    MultiTargetUpdateEvent stay = entry<MultiTargetUpdateEvent>(generic("timed"));
    stay.m_period = 1.0f;
    multi->m_onStayEvents.push_back(std::move(stay));
    make(multi);
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    for (int i = 0; i < 45; ++i) // the timer runs while nobody is inside
        step({}, 1.0f / 30.0f);
    step({a, b}, 1.0f / 30.0f);
    EXPECT_TRUE(take().empty());
    step({a, b}, 1.0f / 30.0f);
    EXPECT_EQ(take(), (Sends{"timed:a"})); // one send per period, whoever comes first
    u32 sends = 0;
    for (int i = 0; i < 45; ++i)
    {
        step({a, b}, 1.0f / 30.0f);
        sends += static_cast<u32>(take().size());
    }
    EXPECT_EQ(sends, 1u);
}

TEST_F(MultiTargetTest, SendOnceAndCheckpointPolicies)
{
    auto* multi = new TriggerMultiTargetComponent();
    multi->m_onEnterEvents.push_back(entry(generic("enter"), true, 2));
    auto* on = new EventTrigger();
    on->setActivated(true);
    multi->m_onEnterEvents.push_back(entry(on, false, 1));
    make(multi);
    m_owner->m_logTriggers = true;
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    take();
    step({a});
    step({});
    step({b});
    EXPECT_EQ(take(), (Sends{"enter:a", "on:a", "on:b"}));
    m_multi->onCheckpointLoaded();
    EXPECT_EQ(take(), (Sends{"on:b:retrigger"}));
    step({});
    step({a});
    EXPECT_EQ(take(), (Sends{"enter:a", "on:a"}));
}

TEST_F(MultiTargetTest, ChildrenSelections)
{
    struct Case
    {
        const char* tag;
        Sends expected;
    };
    const Case cases[] = {
        {"_AllChildren", {"plain enter:a", "tagged enter:a", "door enter:a"}},
        {"_DiscardWithTag", {"plain enter:a"}},
        {"door", {"door enter:a"}},
    };
    Recorder* plain = actor("plain");
    Recorder* tagged = actor("tagged");
    Recorder* door = actor("door");
    plain->m_prefix = "plain ";
    tagged->m_prefix = "tagged ";
    door->m_prefix = "door ";
    Recorder* a = actor("a");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        auto* multi = new TriggerMultiTargetComponent();
        MultiTargetEvent e = entry(generic("enter"));
        e.m_sendToSelf = false;
        e.m_sendToLinkedChildren = true;
        ChildrenTagParam param;
        param.m_tag = StringID(c.tag);
        e.m_childrenTags.push_back(param);
        multi->m_onEnterEvents.push_back(std::move(e));
        make(multi, links({{"plain", {}}, {"tagged", {"other"}}, {"door", {"door"}}}));
        take();
        step({a});
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(MultiTargetTest, CookedEntryHoldsTagsOnlyWhenChildrenAreUsed)
{
    MultiTargetEvent e = entry(generic("enter"));
    const std::string without = writeFields(e, ESerialize_Data_Save);
    e.m_sendToLinkedChildren = true;
    ChildrenTagParam param;
    param.m_tag = StringID("door");
    e.m_childrenTags.push_back(param);
    const std::string with = writeFields(e, ESerialize_Data_Save);
    // Written by hand, big-endian u32 words after the object's one-word
    // opening: six bools, the tag list (count 1, the tag), two bools, the
    // checkpoint mode, then the event list (count 1).
    std::string head;
    auto word = [&head](u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            head.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    for (u32 v : {0u, 1u, 0u, 0u, 0u, 1u, 1u, StringID("door").getId(), 0u, 0u, 0u, 1u})
        word(v);
    ASSERT_GE(with.size(), head.size() + 4);
    EXPECT_EQ(with.substr(4, head.size()), head);
    EXPECT_EQ(with.size(), without.size() + 8);

    MultiTargetEvent read;
    ASSERT_TRUE(readFields(read, with, ESerialize_Data_Load));
    ASSERT_EQ(read.m_childrenTags.size(), 1u);
    EXPECT_EQ(read.m_childrenTags[0].m_tag, StringID("door"));
    ASSERT_EQ(read.m_events.size(), 1u);
    EXPECT_EQ(static_cast<EventGeneric*>(read.m_events[0])->getId(), StringID("enter"));
}
} // namespace
