// The trigger test component and its selections and tests: verdict changes
// and the three lists, the period accumulated in single precision, the
// activator, how selections combine, the test modes, where the lists go,
// and each selection and test on its own, with their cooked forms.

#include "../trigger/TriggerTestSupport.h"
#include "BigEndianBytes.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimLightComponent.h"

#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/LevelLogicRegistration.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"
#include "gameplay/Components/Trigger/Test/TriggerTest.h"
#include "gameplay/Components/Trigger/Test/TriggerTestComponent.h"
#include "gameplay/GameInterface.h"

#include <memory>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// A selection of fixed actors.
class FixedSelection : public TriggerSelectionAbstract
{
public:
    void update(Actor*) override { ++m_updates; }
    void set(std::initializer_list<Actor*> actors)
    {
        m_selectedActors.clear();
        for (Actor* a : actors)
            m_selectedActors.push_back(a->getRef());
    }
    u32 m_updates = 0;
};

// A test with a set answer that counts its runs and keeps what it saw.
class FixedTest : public TriggerTestAbstract
{
public:
    explicit FixedTest(bool pass) : m_pass(pass) {}
    bool test(TriggerActorList& actors) override
    {
        ++m_runs;
        m_seen = actors;
        return m_pass;
    }
    bool m_pass;
    u32 m_runs = 0;
    TriggerActorList m_seen;
};

TriggerActorList listOf(std::initializer_list<ObjectRef> refs)
{
    TriggerActorList out;
    for (const ObjectRef& ref : refs)
        out.push_back(ref);
    return out;
}

sEventData* record(Event* event, f32 delay = 0.0f, bool toSelf = false)
{
    auto* r = new sEventData();
    r->setEvent(event);
    r->setDelay(delay);
    r->setSendToSelf(toSelf);
    return r;
}

// A polyline component holding the given polylines (taken), as if its
// animation showed them.
class HeldPolylines : public PolylineComponent
{
public:
    void hold(PolyLine* polyline)
    {
        auto* record = new ProceduralPolyline();
        record->m_polyline = polyline;
        m_procPolylines.push_back(record);
    }
};

class TriggerTestComponentTest : public TriggerWorld
{
protected:
    TriggerTestComponentTest()
    {
        m_componentTemplates.RegisterObject<TriggerTestComponent_Template>(
            TriggerTestComponent_Template::GetClassCRCStatic());
        m_a = actor("a");
        m_b = actor("b");
        m_c = actor("c");
    }

    // An owner without links (its lists come back to it), with template
    // lists "enter" (activation), "exit" (deactivation), "timed" (period).
    TriggerTestComponent* make(const std::function<void(TriggerTestComponent&)>& setup)
    {
        auto* tpl = new TriggerTestComponent_Template();
        tpl->m_onActivateEvents.push_back(record(generic("enter")));
        tpl->m_onDeactivateEvents.push_back(record(generic("exit")));
        tpl->m_onPeriodEvents.push_back(record(generic("timed")));
        auto* component = new TriggerTestComponent();
        if (setup)
            setup(*component);
        m_owner = owner("zone", {tpl}, {component});
        component->onFinalizeLoad();
        return component;
    }

    FixedSelection* select(TriggerTestComponent& c, std::initializer_list<Actor*> actors)
    {
        auto* s = new FixedSelection();
        s->set(actors);
        c.m_selections.push_back(s);
        return s;
    }
    FixedTest* test(TriggerTestComponent& c, bool pass)
    {
        auto* t = new FixedTest(pass);
        c.m_tests.push_back(t);
        return t;
    }

    Recorder* m_a = nullptr;
    Recorder* m_b = nullptr;
    Recorder* m_c = nullptr;
    Recorder* m_owner = nullptr;
};

TEST_F(TriggerTestComponentTest, ForcedActiveSendsActivationThenPeriodsNeverDeactivation)
{
    TriggerTestComponent* c = make(
        [](TriggerTestComponent& t)
        {
            t.m_forceActive = true;
            t.m_period = 1.0f;
        });
    c->Update(0.5f);
    EXPECT_EQ(take(), Sends{"enter:?"});
    Sends later;
    for (int i = 0; i < 4; ++i)
    {
        c->Update(0.5f);
        for (const std::string& s : take())
            later.push_back(s);
    }
    EXPECT_EQ(later, (Sends{"timed:?", "timed:?"}));
}

TEST_F(TriggerTestComponentTest, PeriodAccumulatesInSinglePrecisionFromTheActivation)
{
    FixedSelection* selection = nullptr;
    FixedTest* verdict = nullptr;
    TriggerTestComponent* c = make(
        [&](TriggerTestComponent& t)
        {
            selection = select(t, {m_b, m_a});
            verdict = test(t, true);
            t.m_period = 0.5f;
        });
    c->Update(1.0f / 30.0f);
    EXPECT_EQ(take(), Sends{"enter:b"});
    EXPECT_EQ(c->getActivator(), ActorRef(m_b->getRef()));
    // Fifteen steps of 1/30 s add up to at least 0.5 in 32-bit floats.
    std::vector<int> periodicFrames;
    for (int frame = 1; frame <= 45; ++frame)
    {
        c->Update(1.0f / 30.0f);
        if (!take().empty())
            periodicFrames.push_back(frame);
    }
    EXPECT_EQ(periodicFrames, (std::vector<int>{15, 30, 45}));
    verdict->m_pass = false;
    c->Update(1.0f / 30.0f);
    EXPECT_EQ(take(), Sends{"exit:b"});
    EXPECT_FALSE(c->getActivator().isValid());
    c->Update(1.0f / 30.0f);
    EXPECT_EQ(take(), Sends{});
    // An empty selection is inactive without running the tests.
    verdict->m_pass = true;
    selection->set({});
    const u32 runs = verdict->m_runs;
    c->Update(1.0f / 30.0f);
    EXPECT_EQ(verdict->m_runs, runs);
    EXPECT_FALSE(c->isActive());
}

TEST_F(TriggerTestComponentTest, SelectionsCombineAndTestModesDecideHowManyTestsRun)
{
    struct Case
    {
        const char* name;
        TriggerTestComponent::SelectionMode selectionMode;
        TriggerTestComponent::TestMode testMode;
        std::vector<bool> answers;
        std::vector<std::string> seen;
        std::vector<u32> runs;
        bool active;
    };
    const Case cases[] = {
        {"intersection",
         TriggerTestComponent::Selection_Intersection,
         TriggerTestComponent::Test_All,
         {true},
         {"b"},
         {1},
         true},
        {"union",
         TriggerTestComponent::Selection_Union,
         TriggerTestComponent::Test_All,
         {true},
         {"a", "b", "c"},
         {1},
         true},
        {"every test runs",
         TriggerTestComponent::Selection_Union,
         TriggerTestComponent::Test_All,
         {true, false, true},
         {"a", "b", "c"},
         {1, 1, 1},
         false},
        {"stop at the first failure",
         TriggerTestComponent::Selection_Union,
         TriggerTestComponent::Test_StopAtFirstFailure,
         {true, false, true},
         {"a", "b", "c"},
         {1, 1, 0},
         false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::vector<FixedTest*> tests;
        TriggerTestComponent* c = make(
            [&](TriggerTestComponent& t)
            {
                select(t, {m_a, m_b});
                select(t, k.selectionMode == TriggerTestComponent::Selection_Union
                              ? std::initializer_list<Actor*>{m_b, m_c}
                              : std::initializer_list<Actor*>{m_b});
                t.m_selectionMode = k.selectionMode;
                t.m_testMode = k.testMode;
                for (bool answer : k.answers)
                    tests.push_back(test(t, answer));
            });
        c->Update(0.1f);
        take();
        std::vector<std::string> seen;
        for (const ActorRef& ref : tests[0]->m_seen)
            seen.push_back(m_names[ref.getValue()]);
        EXPECT_EQ(seen, k.seen);
        for (size_t i = 0; i < tests.size(); ++i)
            EXPECT_EQ(tests[i]->m_runs, k.runs[i]) << i;
        EXPECT_EQ(c->isActive(), k.active);
    }
}

TEST_F(TriggerTestComponentTest, ListsGoToTheLinksOfTheirTagHonouringDelays)
{
    m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
    Recorder* tagged = actor("tagged");
    Recorder* slow = actor("slow");
    Recorder* other = actor("other");
    tagged->m_prefix = "tagged/";
    slow->m_prefix = "slow/";
    other->m_prefix = "other/";
    auto tag = [](StringID name, const char* value)
    {
        LinkComponent::TagValue t;
        t.m_tag = name;
        t.m_value = String8(value);
        return t;
    };
    const StringID activate(TriggerTestComponent::ActivateTag);
    auto* links = new LinkComponent();
    links->addChild(ObjectPath(String8("tagged"))).addTag(tag(activate, "1"));
    LinkComponent::ChildEntry& delayed = links->addChild(ObjectPath(String8("slow")));
    delayed.addTag(tag(activate, "1"));
    delayed.addTag(tag(StringID(LinkComponent::DelayTagId), "0.5"));
    links->addChild(ObjectPath(String8("other")));

    auto* tpl = new TriggerTestComponent_Template();
    // A delay this small counts as none: the children's own delays hold.
    tpl->m_onActivateEvents.push_back(record(generic("enter"), 0.000005f, true));
    auto* component = new TriggerTestComponent();
    component->m_forceActive = true;
    m_owner = owner("zone", {new LinkComponent_Template(), tpl}, {links, component});
    m_owner->m_prefix = "zone/";
    component->onFinalizeLoad();

    component->Update(0.1f);
    EventDelayHandler::s_instance->update(0.1f);
    EXPECT_EQ(take(), (Sends{"tagged/enter:?", "zone/enter:?"}));
    for (int i = 0; i < 5; ++i)
        EventDelayHandler::s_instance->update(0.1f);
    EXPECT_EQ(take(), Sends{"slow/enter:?"});
}

TEST(TriggerTests, CountComparesTheNumberOfEntries)
{
    struct Case
    {
        TriggerTestAbstract::Compare compare;
        u32 threshold;
        std::vector<bool> passFor; // list sizes 0, 1, 2
    };
    const Case cases[] = {
        {TriggerTestAbstract::Compare_Greater, 1, {false, false, true}},
        {TriggerTestAbstract::Compare_GreaterOrEqual, 1, {false, true, true}},
        {TriggerTestAbstract::Compare_Equal, 1, {false, true, false}},
        {TriggerTestAbstract::Compare_LessOrEqual, 1, {true, true, false}},
        {TriggerTestAbstract::Compare_Less, 1, {true, false, false}},
        {static_cast<TriggerTestAbstract::Compare>(6), 1, {false, false, false}},
        {static_cast<TriggerTestAbstract::Compare>(0), 1, {false, false, false}},
        {static_cast<TriggerTestAbstract::Compare>(-1), 1, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.compare));
        TriggerTest_Count count;
        count.m_compare = c.compare;
        count.m_threshold = c.threshold;
        TriggerActorList list;
        for (u32 size = 0; size < 3; ++size)
        {
            EXPECT_EQ(count.test(list), c.passFor[size]) << size;
            list.push_back(ActorRef(0x100u + size));
        }
    }
}

TEST_F(TriggerTestComponentTest, SpeedCountsStickPhysicsSpeeds)
{
    auto moving = [this](const char* name, f32 speed, bool physics)
    {
        Recorder* a = actor(name);
        if (physics)
        {
            auto* phys = new StickToPolylinePhysComponent();
            phys->setSpeed(Vec2d(0.0f, speed));
            a->addComponent(phys);
        }
        return a->getRef();
    };
    TriggerActorList list = listOf({moving("slow", 1.0f, true), moving("fast", 2.0f, true)});
    TriggerTest_Speed speed;
    EXPECT_TRUE(speed.test(list));
    list.push_back(moving("still", 0.0f, false));
    EXPECT_FALSE(speed.test(list));
    speed.m_minCount = 2;
    EXPECT_TRUE(speed.test(list));
    speed.m_minCount = 0;
    speed.m_compare = TriggerTestAbstract::Compare_Less;
    speed.m_threshold = 0.5f;
    EXPECT_FALSE(speed.test(list));
    TriggerActorList still = listOf({list[2]});
    EXPECT_TRUE(speed.test(still)) << "no stick physics: speed 0";
    speed.m_compare = TriggerTestAbstract::Compare_Equal;
    speed.m_threshold = 2.0f;
    TriggerActorList fast = listOf({list[1]});
    EXPECT_TRUE(speed.test(fast));
    // The length of the whole vector: (3, 4) moves at exactly 5.
    Recorder* slanted = actor("slanted");
    auto* slantedPhysics = new StickToPolylinePhysComponent();
    slantedPhysics->setSpeed(Vec2d(3.0f, 4.0f));
    slanted->addComponent(slantedPhysics);
    speed.m_threshold = 5.0f;
    TriggerActorList diagonal = listOf({slanted->getRef()});
    EXPECT_TRUE(speed.test(diagonal));
    TriggerActorList none;
    EXPECT_TRUE(speed.test(none));
    speed.m_minCount = 1;
    EXPECT_FALSE(speed.test(none));
    TriggerTest_Anim anim;
    anim.m_anim = StringID("run");
    EXPECT_FALSE(anim.test(still)) << "no animation component";
    EXPECT_FALSE(anim.test(none));
}

TEST_F(TriggerTestComponentTest, SelectionsOfLinksDetectorsAndPolylines)
{
    m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
    auto tagged = [](u32 value)
    {
        LinkComponent::TagValue t;
        t.m_tag = StringID("group");
        t.m_value = String8(std::to_string(value).c_str());
        return t;
    };
    Recorder* platform = actor("platform");
    auto* links = new LinkComponent();
    links->addChild(ObjectPath(String8("a"))).addTag(tagged(1));
    links->addChild(ObjectPath(String8("b"))).addTag(tagged(2));
    links->addChild(ObjectPath(String8("c")));
    links->addChild(ObjectPath(String8("platform"))).addTag(tagged(1));
    links->addChild(ObjectPath(String8("missing"))).addTag(tagged(1));
    Recorder* zone = owner("zone", {new LinkComponent_Template()}, {links});
    auto* polylines = new HeldPolylines();
    zone->addComponent(polylines);

    auto names = [this](const TriggerActorList& list)
    {
        std::vector<std::string> out;
        for (const ActorRef& ref : list)
            out.push_back(m_names[ref.getValue()]);
        return out;
    };

    TriggerSelection_Link link;
    link.m_tag = StringID("group");
    link.m_tagValue = 1;
    link.update(zone);
    EXPECT_EQ(names(link.getSelectedActors()), (std::vector<std::string>{"a", "platform"}));
    link.m_tag = StringID();
    link.update(zone);
    EXPECT_EQ(link.getSelectedActors().size(), 2u) << "once: kept from the first update";
    link.m_once = false;
    link.update(zone);
    EXPECT_EQ(names(link.getSelectedActors()), (std::vector<std::string>{"a", "b", "c", "platform"}));

    TriggerSelection_Detector detector;
    detector.update(zone);
    EXPECT_TRUE(detector.getSelectedActors().empty());
    // A detector of a derived class counts too; its order is kept.
    m_components.RegisterObject<PlayerDetectorComponent>(PlayerDetectorComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<PlayerDetectorComponent_Template>(
        PlayerDetectorComponent_Template::GetClassCRCStatic());
    auto* players = new PlayerDetectorComponent();
    Recorder* watched = owner("watched", {new PlayerDetectorComponent_Template()}, {players});
    setInside(players, {m_c, m_a});
    detector.update(watched);
    EXPECT_EQ(names(detector.getSelectedActors()), (std::vector<std::string>{"c", "a"}));

    // a stands where two of the zone's polylines meet; b on the platform's.
    auto* first = new PolyLine();
    auto* second = new PolyLine();
    auto* onPlatform = new PolyLine();
    first->addStickedActor(m_a->getRef());
    second->addStickedActor(m_a->getRef());
    second->addStickedActor(m_c->getRef());
    onPlatform->addStickedActor(m_b->getRef());
    polylines->hold(first);
    polylines->hold(second);
    auto* platformPolylines = new HeldPolylines();
    platformPolylines->hold(onPlatform);
    platform->addComponent(platformPolylines);

    TriggerSelection_Stick stick;
    stick.update(zone);
    EXPECT_EQ(names(stick.getSelectedActors()), (std::vector<std::string>{"a", "a", "c"}));
    TriggerTest_Count count;
    count.m_threshold = 3;
    TriggerActorList selected = stick.getSelectedActors();
    EXPECT_TRUE(count.test(selected)) << "duplicates count";
    stick.m_ownerOnly = false;
    stick.m_tag = StringID("group");
    stick.m_tagValue = 1;
    stick.update(zone);
    EXPECT_EQ(names(stick.getSelectedActors()), (std::vector<std::string>{"b"}));
    stick.m_tagValue = 3;
    stick.update(zone);
    EXPECT_TRUE(stick.getSelectedActors().empty());
}

TEST(TriggerSelectionsCooked, TagValueOnlyWithAValidTag)
{
    String8::createThreadsData();
    // Written by hand, big-endian: the object's size record (read and
    // ignored), then once, tag, and the value for a valid tag.
    auto be32 = [](std::string& out, u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    auto fields = [](const std::string& bytes) { return bytes.substr(4); };
    std::string withTag;
    be32(withTag, 0);
    be32(withTag, 0);
    be32(withTag, StringID("group").getId());
    be32(withTag, 7);
    TriggerSelection_Link link;
    ASSERT_TRUE(readFields(link, withTag, ESerialize_Data_Load));
    EXPECT_FALSE(link.m_once);
    EXPECT_EQ(link.m_tag, StringID("group"));
    EXPECT_EQ(link.m_tagValue, 7u);
    EXPECT_EQ(fields(writeFields(link, ESerialize_Data_Save)), fields(withTag));

    std::string stick;
    be32(stick, 0);
    be32(stick, 1);
    TriggerSelection_Stick ownerOnly;
    ownerOnly.m_tagValue = 9;
    EXPECT_EQ(fields(writeFields(ownerOnly, ESerialize_Data_Save)), fields(stick));

    std::string speedBytes;
    be32(speedBytes, 0);
    be32(speedBytes, 0x40000000u); // 2.0f
    be32(speedBytes, 5);
    be32(speedBytes, 3);
    TriggerTest_Speed speed;
    ASSERT_TRUE(readFields(speed, speedBytes, ESerialize_Data_Load));
    EXPECT_EQ(speed.m_threshold, 2.0f);
    EXPECT_EQ(speed.m_compare, TriggerTestAbstract::Compare_Less);
    EXPECT_EQ(speed.m_minCount, 3u);
    String8::deleteThreadsData();
}
TEST_F(TriggerTestComponentTest, ListElementsOfUnknownClassesAreDroppedAndTheRestIsRead)
{
    GameInterface game;
    registerTriggerTestClasses(*game.getFactory(GameInterface::Factory_TriggerSelectionFactory),
                               *game.getFactory(GameInterface::Factory_TriggerTestFactory));
    GameInterface* previous = Singletons::m_this->m_gameInterface;
    Singletons::m_this->m_gameInterface = &game;

    // Written by hand, big-endian: the size record, forceActive, three
    // selections (owner-only stick, an unknown class, owner-only stick),
    // the selection mode, two tests (an unknown class, a count with
    // threshold 4 and comparison 2), the test mode, three empty event lists
    // and the period 2.0.
    auto be32 = [](std::string& out, u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    std::string bytes;
    for (u32 v : {0u, 0u, 3u, 0x3A0A6EFEu, 1u, 0x12345678u, 0x3A0A6EFEu, 1u, 1u, 2u, 0xDEADBEEFu, 0xAC99AA79u, 4u, 2u,
                  0u, 0u, 0u, 0u, 0x40000000u})
        be32(bytes, v);
    TriggerTestComponent component;
    EXPECT_TRUE(readFields(component, bytes, ESerialize_Data_Load));
    ASSERT_EQ(component.m_selections.size(), 2u);
    for (TriggerSelectionAbstract* selection : component.m_selections)
        EXPECT_TRUE(static_cast<TriggerSelection_Stick*>(selection)->m_ownerOnly);
    ASSERT_EQ(component.m_tests.size(), 1u);
    EXPECT_EQ(static_cast<TriggerTest_Count*>(component.m_tests[0])->m_threshold, 4u);
    EXPECT_EQ(component.m_period, 2.0f);

    // A count past the data still fails the read.
    std::string huge;
    for (u32 v : {0u, 0u, 0x10000000u, 0x3A0A6EFEu})
        be32(huge, v);
    TriggerTestComponent damaged;
    EXPECT_FALSE(readFields(damaged, huge, ESerialize_Data_Load));
    EXPECT_TRUE(damaged.m_selections.empty());
    Singletons::m_this->m_gameInterface = previous;
}
TEST_F(TriggerTestComponentTest, AnimTestAsksThePlayingAnimationAndCollectsTheNames)
{
    if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
        m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
    if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
        m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
            AnimLightComponent_Template::GetClassCRCStatic());
    test::SkeletalRig rig({"root"});
    for (const char* name : {"idle", "run"})
    {
        test::RigTrackDesc track;
        track.name = name;
        track.bones = {{{0, 0, 0, 0}}};
        track.lastFrame = 10;
        rig.addTrack(track);
    }
    Recorder* runner = owner("runner", {new AnimLightComponent_Template()}, {new AnimLightComponent()});
    AnimLightComponent* anims = runner->GetComponent<AnimLightComponent>();
    rig.attach(*anims);
    runner->onBecomeActive();
    anims->Update(0.0f);
    TriggerActorList list = listOf({runner->getRef()});

    TriggerTest_Anim test;
    test.m_anim = StringID("run");
    EXPECT_FALSE(test.test(list)) << "the first track plays";
    EXPECT_EQ(test.m_animNames.size(), 2u);
    anims->setAnim(StringID("run"), 0xFFFFFFFFu, false, 0);
    anims->Update(0.1f);
    EXPECT_TRUE(test.test(list));
    EXPECT_EQ(test.m_animNames.size(), 2u) << "names are kept once";
    // One actor without the animation fails the whole list.
    TriggerActorList both = listOf({runner->getRef(), m_a->getRef()});
    EXPECT_FALSE(test.test(both));

    // Editable passes offer the names met: the animation as its index.
    const std::string editable = writeFields(test, 2);
    EXPECT_EQ(editable.substr(editable.size() - 4), std::string("\0\0\0\1", 4));
    TriggerTest_Anim reread;
    reread.m_animNames = test.m_animNames;
    ASSERT_TRUE(readFields(reread, editable, 1));
    EXPECT_EQ(reread.m_anim, StringID("run"));
}
// An event list takes its count only when that many of the smallest records
// (an absent event, the delay and the flag: 12 bytes) could fit in the data
// left: a count one past it fails the read before any record is made.
// The editor's layout carries the period with a periodic list: a component
// read before it is finalized (its merged lists still empty) takes the
// period its writer wrote.
TEST_F(TriggerTestComponentTest, AnEditedPeriodIsReadBackBeforeFinalizing)
{
    TriggerTestComponent* written = make(
        [this](TriggerTestComponent& c)
        {
            c.m_onPeriodEvents.push_back(record(generic("tick")));
            c.m_period = 3.0f;
        });
    const std::string bytes = writeFields(*written, 2u);
    TriggerTestComponent read;
    ASSERT_TRUE(readFields(read, bytes, 1u));
    EXPECT_EQ(read.m_onPeriodEvents.size(), 1u);
    EXPECT_EQ(read.m_period, 3.0f);
    EXPECT_EQ(writeFields(read, 2u), bytes);
}

TEST_F(TriggerTestComponentTest, EventListCountMustFitTheRecordsLeft)
{
    struct ListHolder
    {
        TriggerEventDataList list;
        ~ListHolder() { deleteEventDataList(list); }
        void Serialize(CSerializerObject* serializer, u32 flags)
        {
            serializeEventDataList(serializer, "events", list, flags);
        }
    };
    ListHolder written;
    for (int i = 0; i < 2; ++i)
    {
        sEventData* record = sEventData::CreateNewObjectStatic();
        record->setDelay(1.0f);
        record->setSendToSelf(true);
        written.list.push_back(record);
    }
    const std::string bytes = writeFields(written, ESerialize_Data_Save);
    // The serializer's version word, then the count.
    const size_t countAt = 4;
    ASSERT_GE(bytes.size(), countAt + 4 + 2 * 12);
    ASSERT_EQ(bytes.substr(countAt, 4), std::string("\0\0\0\2", 4));
    const u32 left = static_cast<u32>(bytes.size() - countAt - 4);
    auto withCount = [&](u32 count)
    {
        std::string patched = bytes;
        patchU32BE(patched, countAt, count);
        return patched;
    };

    ListHolder read;
    read.list.push_back(sEventData::CreateNewObjectStatic());
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    ASSERT_EQ(read.list.size(), 2u);
    for (const sEventData* record : read.list)
    {
        EXPECT_EQ(record->getEvent(), nullptr);
        EXPECT_EQ(record->getDelay(), 1.0f);
        EXPECT_TRUE(record->getSendToSelf());
    }

    ListHolder damaged;
    damaged.list.push_back(sEventData::CreateNewObjectStatic());
    EXPECT_FALSE(readFields(damaged, withCount(left / 12 + 1), ESerialize_Data_Load));
    EXPECT_TRUE(damaged.list.empty());
}
} // namespace
