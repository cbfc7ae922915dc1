// Link tags and the ways events reach linked children: the tag conversions
// and their cooked form, the link iterator, the delayed-event handler (at
// once, per-child "delay" tags, fixed delays, copies, reset, receivers that
// go away) and the event sender's destinations.

#include "../../engine/components/ComponentTestSupport.h"

#include "GameplayHooksScope.h"
#include "core/math/AABB.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/Bind.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/hooks/DetectorHooks.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
LinkComponent::TagValue tag(const char* name, const char* value)
{
    LinkComponent::TagValue t;
    t.m_tag = StringID(name);
    t.m_value = String8(value);
    return t;
}

// An actor that records the events it receives.
class Recorder : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        m_received.push_back(event);
        m_senders.push_back(event->getSender());
        m_ids.push_back(event->IsClassCRC(EventGeneric::GetClassCRCStatic())
                            ? static_cast<EventGeneric*>(event)->getId()
                            : StringID());
        TestActor::onEvent(event);
    }
    // Delayed copies are deleted once served: read their fields here.
    std::vector<StringID> m_ids;
    std::vector<Event*> m_received;
    std::vector<ObjectRef> m_senders;
};

// Resets the handler when an event reaches it (a checkpoint load, say),
// then reads the event.
class ResettingRecorder : public Recorder
{
public:
    void onEvent(Event* event) override
    {
        if (m_handler != nullptr)
            m_handler->reset();
        Recorder::onEvent(event);
    }
    EventDelayHandler* m_handler = nullptr;
};

// Passes what it receives on to another actor, after a delay.
class ForwardingRecorder : public Recorder
{
public:
    void onEvent(Event* event) override
    {
        Recorder::onEvent(event);
        if (m_handler != nullptr && m_target != nullptr)
            m_handler->sendEvent(m_target, event, 0.01f);
    }
    EventDelayHandler* m_handler = nullptr;
    Actor* m_target = nullptr;
};

struct BroadcastListener : IEventListener
{
    void onEvent(Event*) override { ++m_count; }
    u32 m_count = 0;
};

TEST(LinkTags, ValuesConvertByTypeFromTheFirstTagOfTheName)
{
    String8::createThreadsData();
    LinkComponent::ChildEntry entry;
    const char* texts[] = {"12.5x", "-", "+7", "4294967296", "TRUE", "1", "abc", "-42z", "", " 7"};
    for (u32 i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i)
        entry.addTag(tag(("t" + std::to_string(i)).c_str(), texts[i]));
    entry.addTag(tag("t0", "99")); // a second tag of a name is never seen

    struct Case
    {
        const char* tagName;
        f32 f;
        i32 i;
        u32 u;
        bool boolFound;
        bool b;
    };
    const Case cases[] = {
        {"t0", 12.5f, 12, 12, false, false}, {"t1", 0.0f, 0, 0, false, false},
        {"t2", 7.0f, 0, 0, false, false},    {"t3", 4294967296.0f, 0, 0, false, false},
        {"t4", 0.0f, 0, 0, true, true},      {"t5", 1.0f, 1, 1, false, false},
        {"t6", 0.0f, 0, 0, false, false},    {"t7", -42.0f, -42, 0, false, false},
        {"t8", 0.0f, 0, 0, false, false},    {"t9", 7.0f, 0, 0, false, false}, // no white space skipped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tagName);
        f32 f = -1.0f;
        i32 i = -1;
        u32 u = 1;
        bool b = false;
        EXPECT_TRUE(entry.getTagValue(StringID(c.tagName), f));
        EXPECT_TRUE(entry.getTagValue(StringID(c.tagName), i));
        EXPECT_TRUE(entry.getTagValue(StringID(c.tagName), u));
        EXPECT_EQ(entry.getTagValue(StringID(c.tagName), b), c.boolFound);
        EXPECT_FLOAT_EQ(f, c.f);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(b, c.b); // untouched when not found
    }
    StringID id;
    EXPECT_TRUE(entry.getTagValue(StringID("t6"), id));
    EXPECT_EQ(id, StringID("abc"));
    EXPECT_TRUE(entry.getTagValue(StringID("t8"), id));
    EXPECT_FALSE(id.isValid());
    f32 untouched = 3.0f;
    EXPECT_FALSE(entry.getTagValue(StringID("absent"), untouched));
    EXPECT_EQ(untouched, 3.0f);
    EXPECT_TRUE(entry.hasTag(StringID("t3")));
    EXPECT_FALSE(entry.hasTag(StringID("absent")));
    String8::deleteThreadsData();
}

// A link's tag is found by the levels and the object name of its path: a
// path asked for as absolute, or holding another cached reference, still
// names that link.
TEST(LinkTags, ATagIsFoundByThePathsLevelsAndObjectName)
{
    String8::createThreadsData();
    {
        LinkComponent links;
        links.addChild(ObjectPath(String8("..|tower|window"))).addTag(tag("open", "false"));
        links.addChild(ObjectPath(String8("..|tower|door"))).addTag(tag("open", "TRUE"));
        links.getChildren()[1].m_path.setCachedRef(ObjectRef(7u));
        ObjectPath asked(String8("..|tower|door"));
        asked.setCachedRef(ObjectRef(9u));
        bool open = false;
        EXPECT_TRUE(links.getTagValue(asked, StringID("open"), open));
        EXPECT_TRUE(open);
        asked.setAbsolute(true);
        open = false;
        EXPECT_TRUE(links.getTagValue(asked, StringID("open"), open));
        EXPECT_TRUE(open);
        EXPECT_FALSE(links.getTagValue(ObjectPath(String8("tower|door")), StringID("open"), open));
        EXPECT_FALSE(links.getTagValue(ObjectPath(String8("..|tower|gate")), StringID("open"), open));
    }
    String8::deleteThreadsData();
}

TEST(LinkTags, CookedEntryIsThePathThenTheTagContainer)
{
    String8::createThreadsData();
    LinkComponent::ChildEntry bare;
    bare.m_path = ObjectPath(String8("door"));
    LinkComponent::ChildEntry tagged;
    tagged.m_path = bare.m_path;
    tagged.addTag(tag("delay", "0.5"));

    // Written here by hand: count, then each tag as its id and its text
    // (u32 length and bytes), big-endian.
    std::string expected = writeFields(bare, ESerialize_Data_Save);
    ASSERT_GE(expected.size(), 4u);
    expected.resize(expected.size() - 4);
    auto be32 = [&expected](u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    be32(1);
    be32(LinkComponent::DelayTagId);
    be32(3);
    expected += "0.5";
    EXPECT_EQ(StringID("delay").getId(), LinkComponent::DelayTagId);
    EXPECT_EQ(writeFields(tagged, ESerialize_Data_Save), expected);

    LinkComponent::ChildEntry read;
    ASSERT_TRUE(readFields(read, expected, ESerialize_Data_Load));
    f32 delay = 0.0f;
    EXPECT_TRUE(read.getTagValue(StringID(LinkComponent::DelayTagId), delay));
    EXPECT_FLOAT_EQ(delay, 0.5f);
    EXPECT_TRUE(read.m_path == bare.m_path);
    String8::deleteThreadsData();
}

// The links are instance data of a scene-data pass: passes that leave the
// actor's bindings out (0x800, 0x1000) and checkpoint passes neither write nor
// read them.
TEST(LinkTags, ChildrenTravelOnlyInPlainSceneDataPasses)
{
    String8::createThreadsData();
    LinkComponent written;
    written.addChild(ObjectPath(String8("door"))).addTag(tag("delay", "0.5"));
    written.addChild(ObjectPath(String8("lamp")));
    const std::string full = writeFields(written, ESerialize_Data_Save);
    // Without the children container: what an empty component writes, less
    // its container count (four zero bytes at the end).
    LinkComponent empty;
    std::string withoutChildren = writeFields(empty, ESerialize_Data_Save);
    ASSERT_GE(withoutChildren.size(), 4u);
    ASSERT_EQ(withoutChildren.substr(withoutChildren.size() - 4), std::string(4, '\0'));
    withoutChildren.resize(withoutChildren.size() - 4);
    ASSERT_GT(full.size(), withoutChildren.size());

    struct Case
    {
        u32 extraFlags;
        u32 loadFlags;
        bool childrenTravel;
    };
    const Case cases[] = {
        {0u, ESerialize_Data_Load, true},
        {0x800u, ESerialize_Data_Load, false},
        {0x1000u, ESerialize_Data_Load, false},
        {0x1800u, ESerialize_Data_Load, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extraFlags);
        const std::string bytes = writeFields(written, ESerialize_Data_Save | c.extraFlags);
        EXPECT_EQ(bytes, c.childrenTravel ? full : withoutChildren);

        // A read in such a pass leaves the links the object already has.
        LinkComponent read;
        read.addChild(ObjectPath(String8("kept")));
        ASSERT_TRUE(readFields(read, bytes, c.loadFlags | c.extraFlags));
        if (c.childrenTravel)
        {
            ASSERT_EQ(read.getChildren().size(), 2u);
            EXPECT_TRUE(read.getChildren()[0].m_path == ObjectPath(String8("door")));
            EXPECT_TRUE(read.getChildren()[0].hasTag(StringID("delay")));
        }
        else
        {
            ASSERT_EQ(read.getChildren().size(), 1u);
            EXPECT_TRUE(read.getChildren()[0].m_path == ObjectPath(String8("kept")));
        }
    }
    // Checkpoint passes never touch them.
    EXPECT_EQ(writeFields(written, ESerialize_Checkpoint_Save), writeFields(empty, ESerialize_Checkpoint_Save));
    String8::deleteThreadsData();
}

class AIEventDeliveryTest : public ComponentWorld
{
protected:
    AIEventDeliveryTest()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        cookTemplate("world/plain.tpl", {});
        cookTemplate("world/owner.tpl", {new LinkComponent_Template()});
    }

    Recorder* child(const char* name)
    {
        Recorder* actor = loadActor<Recorder>("world/plain.tpl", {}, false);
        actor->setUserFriendly(String8(name));
        m_scene.registerPickable(actor);
        return actor;
    }

    struct Link
    {
        const char* name;
        std::vector<LinkComponent::TagValue> tags;
    };

    // The owner, linked to the given children with their tags.
    LinkComponent* owner(const std::vector<Link>& links)
    {
        LinkComponent* link = new LinkComponent();
        for (const Link& l : links)
        {
            LinkComponent::ChildEntry& entry = link->addChild(ObjectPath(String8(l.name)));
            for (const LinkComponent::TagValue& t : l.tags)
                entry.addTag(t);
        }
        m_owner = loadActor("world/owner.tpl", {link});
        return link;
    }

    static EventGeneric generic(const char* id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        return event;
    }

    EventDelayHandler m_delays;
    Actor* m_owner = nullptr;
};

TEST_F(AIEventDeliveryTest, LinkSendsFilterByTagsAndSender)
{
    Recorder* plain = child("plain");
    Recorder* tagged = child("tagged");
    LinkComponent* link = owner({{"plain", {}}, {"tagged", {tag("door", "")}}, {"missing", {}}});
    EventGeneric event = generic("go");

    link->sendEventToChildren(&event, true);
    EXPECT_EQ(plain->m_received.size(), 1u);
    EXPECT_TRUE(tagged->m_received.empty());

    event.setSender(tagged->getRef());
    link->sendEventToChildren(&event, false);
    EXPECT_EQ(plain->m_received.size(), 2u);
    EXPECT_TRUE(tagged->m_received.empty()); // its own event does not return

    link->sendEventToChildren(&event, StringID("door"));
    EXPECT_EQ(tagged->m_received.size(), 1u); // the tagged send reaches the sender
    EXPECT_EQ(plain->m_received.size(), 2u);
}

// The link manager holds owner -> child for the links that resolved at the
// last activation; a runtime link waits for the next one.
TEST_F(AIEventDeliveryTest, LinksAreDeclaredToTheLinkManagerWhileTheSceneIsActive)
{
    EXPECT_EQ(LinkComponent::GetClassCRCStatic(), 0x44376F1Bu);
    EXPECT_EQ(LinkComponent_Template::GetClassCRCStatic(), 0x642599B5u);
    LinkManager links;
    LinkManager::s_instance = &links;
    Recorder* a = child("a");
    Recorder* b = child("b");
    LinkComponent* link = owner({{"a", {}}, {"missing", {}}});
    auto children = [&]()
    {
        std::vector<u32> ids;
        if (const LinkManager::ObjectRefList* list = links.getChildren(m_owner->getRef()))
            for (const ObjectRef& ref : *list)
                ids.push_back(ref.getValue());
        return ids;
    };
    link->onSceneActive();
    EXPECT_EQ(children(), std::vector<u32>{a->getRef().getValue()});
    ASSERT_NE(links.getParents(a->getRef()), nullptr);

    const LinkComponent::ChildEntry& added = link->addRuntimeChild(b);
    EXPECT_TRUE(added.m_isRuntime);
    EXPECT_FALSE(added.m_path.isAbsolute());
    EXPECT_TRUE(added.m_tags.empty());
    EXPECT_EQ(children(), std::vector<u32>{a->getRef().getValue()}) << "not before the next activation";
    link->onSceneActive();
    EXPECT_EQ(children(), (std::vector<u32>{a->getRef().getValue(), b->getRef().getValue()}));

    link->onSceneInactive();
    EXPECT_TRUE(children().empty());
    EXPECT_EQ(links.getParents(a->getRef()), nullptr);

    // An actor without links declares nothing.
    LinkComponent* bare = owner({});
    bare->onSceneActive();
    EXPECT_EQ(links.getChildren(m_owner->getRef()), nullptr);
    bare->onSceneInactive();
    LinkManager::s_instance = nullptr;
    bare->onSceneActive(); // no manager: nothing to do
}

// An object of another scene tree gets an absolute link, which every send
// and getChildObject resolve from its cached reference.
TEST_F(AIEventDeliveryTest, RuntimeChildElsewhereIsReachedByItsAbsolutePath)
{
    Scene elsewhere;
    elsewhere.setPath(Path("world/elsewhere.isc"));
    m_scene.setPath(Path("world/here.isc"));
    Recorder* far = loadActor<Recorder>("world/plain.tpl", {}, false);
    far->setUserFriendly(String8("far"));
    elsewhere.registerPickable(far);
    LinkComponent* link = owner({});
    LinkComponent::ChildEntry& entry = link->addRuntimeChild(far);
    EXPECT_TRUE(entry.m_path.isAbsolute());
    EXPECT_EQ(link->getChildObject(entry.m_path), far);

    EventGeneric event = generic("go");
    link->sendEventToChildren(&event, true);
    link->sendEventToChildren(&event, false);
    EXPECT_EQ(far->m_received.size(), 2u);
    entry.addTag(tag("door", ""));
    link->sendEventToChildren(&event, true); // tagged now
    link->sendEventToChildren(&event, StringID("door"));
    EXPECT_EQ(far->m_received.size(), 3u);
    elsewhere.unregisterPickable(far, false);
    elsewhere.processUnregisterPending(false);
}

// An actor whose link template forwards events hands each event it gets to
// its children, unless the link component itself listened to it.
TEST_F(AIEventDeliveryTest, ForwardingActorPassesEventsOnUnlessItsLinkHeardThem)
{
    const ZOR::Test::GameplayHooksScope scope;
    setLinkComponentHooks(makeLinkComponentHooks());
    auto* forwarding = new LinkComponent_Template();
    forwarding->setForwardEventsToChildren(true);
    cookTemplate("world/forwarding.tpl", {forwarding});
    Recorder* a = child("a");
    auto* link = new LinkComponent();
    link->addChild(ObjectPath(String8("a")));
    Actor* relay = loadActor("world/forwarding.tpl", {link});
    ASSERT_TRUE(relay->hasActorFlag(Actor::ActorFlag_ForwardToLinkChildren));

    EventGeneric event = generic("go");
    relay->onEvent(&event);
    ASSERT_EQ(a->m_received.size(), 1u);
    EXPECT_EQ(a->m_received[0], &event);

    relay->registerEvent(EventGeneric::GetClassCRCStatic(), link);
    relay->onEvent(&event);
    EXPECT_EQ(a->m_received.size(), 1u);
    relay->unregisterEvent(EventGeneric::GetClassCRCStatic(), link);

    // Without the flag nothing goes on.
    Recorder* b = child("b");
    LinkComponent* plain = owner({{"b", {}}});
    (void)plain;
    m_owner->onEvent(&event);
    EXPECT_TRUE(b->m_received.empty());
}

// Links from level data may chain far and may loop: a long chain gets the
// event at its far end, and a loop hands it round once.
TEST_F(AIEventDeliveryTest, ForwardingReachesTheEndOfALongChainAndGoesRoundALoopOnce)
{
    const ZOR::Test::GameplayHooksScope scope;
    setLinkComponentHooks(makeLinkComponentHooks());
    auto* forwarding = new LinkComponent_Template();
    forwarding->setForwardEventsToChildren(true);
    cookTemplate("world/forwarding.tpl", {forwarding});
    auto relay = [&](const std::string& name, const std::string& next)
    {
        auto* link = new LinkComponent();
        link->addChild(ObjectPath(String8(next.c_str())));
        Recorder* actor = loadActor<Recorder>("world/forwarding.tpl", {link}, false);
        actor->setUserFriendly(String8(name.c_str()));
        m_scene.registerPickable(actor);
        return actor;
    };

    const u32 chainLength = 100;
    std::vector<Recorder*> chain;
    for (u32 i = 0; i < chainLength; ++i)
        chain.push_back(relay("c" + std::to_string(i), "c" + std::to_string(i + 1)));
    Recorder* end = child(("c" + std::to_string(chainLength)).c_str());
    EventGeneric event = generic("go");
    chain[0]->onEvent(&event);
    for (u32 i = 0; i < chainLength; ++i)
        EXPECT_EQ(chain[i]->m_received.size(), 1u) << i;
    ASSERT_EQ(end->m_received.size(), 1u);
    EXPECT_EQ(end->m_received[0], &event);

    // a -> b -> c -> a: the event comes back once to the actor it was sent
    // to, which does not send it round again.
    Recorder* a = relay("a", "b");
    Recorder* b = relay("b", "c");
    Recorder* c = relay("c", "a");
    b->onEvent(&event);
    EXPECT_EQ(a->m_received.size(), 1u);
    EXPECT_EQ(b->m_received.size(), 2u);
    EXPECT_EQ(c->m_received.size(), 1u);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AIEventDeliveryTest, LinkIteratorSeesTaggedChildrenAndTheCountItStartedWith)
{
    Recorder* a = child("a");
    Recorder* b = child("b");
    LinkComponent* link = owner({{"a", {tag("door", "")}}, {"missing", {tag("door", "")}}, {"b", {}}});
    AIUtils::LinkIterator it(link, true);
    link->addChild(ObjectPath(String8("a")));
    EXPECT_EQ(it.getNextActorWithTag(StringID("door")), a);
    EXPECT_EQ(it.getChildEntry(), &link->getChildren()[0]);
    EXPECT_EQ(it.getNextActorWithTag(StringID("door")), nullptr);
    it.reset();
    std::vector<Actor*> all;
    while (Actor* next = it.getNextActor())
        all.push_back(next);
    EXPECT_EQ(all, (std::vector<Actor*>{a, b, a})); // the added link counts after reset
}

TEST_F(AIEventDeliveryTest, ChildActorsByIndexAndTheEntryOfTheLastGet)
{
    Recorder* a = child("a");
    LinkComponent* link = owner({{"missing", {}}, {"a", {}}});
    AIUtils::LinkIterator it(link);
    // Nothing returned yet: no entry to give.
    EXPECT_EQ(it.getChildEntry(), nullptr);
    EXPECT_EQ(it.getNextActor(), a);
    EXPECT_EQ(it.getChildEntry(), &link->getChildren()[1]);
    EXPECT_EQ(AIUtils::LinkIterator(nullptr).getChildEntry(), nullptr);

    struct Case
    {
        const Actor* actor;
        u32 index;
        const Actor* child;
    };
    for (const Case& c : {Case{m_owner, 1, a}, Case{m_owner, 0, nullptr}, Case{m_owner, 2, nullptr},
                          Case{a, 0, nullptr}, Case{nullptr, 0, nullptr}})
        EXPECT_EQ(AIUtils::getChildActor(c.actor, c.index), c.child) << c.index;
}

TEST_F(AIEventDeliveryTest, RunTimeBindsAndTheBoxOfTheLinks)
{
    Recorder* a = child("a");
    Recorder* b = child("b");
    LinkComponent* link = owner({{"a", {}}, {"b", {}}, {"missing", {}}});
    m_owner->set2DPos(Vec2d(0, 0));
    m_owner->setAABB(AABB(Vec2d(-1, -1), Vec2d(1, 1)));
    a->setAABB(AABB(Vec2d(4, 1), Vec2d(5, 2)));
    b->setAABB(AABB(Vec2d(-3, -4), Vec2d(-2, -3)));
    AIUtils::growAABB(link);
    EXPECT_EQ(m_owner->getAABB().m_min, Vec2d(-3, -4));
    EXPECT_EQ(m_owner->getAABB().m_max, Vec2d(5, 2));
    AIUtils::growAABB(nullptr);

    AIUtils::createRunTimeParentBind(a, m_owner, Bind::Type_AnimBone, 3, true, false, true);
    const Bind* bind = a->getParentBind();
    ASSERT_NE(bind, nullptr);
    EXPECT_TRUE(bind->isRuntime());
    EXPECT_EQ(bind->getType(), Bind::Type_AnimBone);
    EXPECT_EQ(bind->m_boneId, 3u);
    EXPECT_TRUE(bind->m_inheritFlip);
    EXPECT_FALSE(bind->m_inheritScale);
    EXPECT_TRUE(bind->m_destroyWithParent);
    EXPECT_EQ(a->getBoundParent(), m_owner);
    AIUtils::ActorBindIterator children(m_owner);
    EXPECT_EQ(children.getNextChild(), a);
    EXPECT_EQ(children.getNextChild(), nullptr);
    a->unbindFromParent();
}

// Stands for the game's generic detector: the helpers know it by class id.
class DetectorStandIn : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(DetectorStandIn, ActorComponent, AIUtils::GenericDetectorClassId)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    static inline std::vector<ActorComponent*> s_refreshed;
};

TEST_F(AIEventDeliveryTest, DetectionIsHandedOverToTheParentsThatDetectIt)
{
    Recorder* guard = child("guard");
    Recorder* dog = child("dog");
    child("other");
    LinkComponent* link = owner({{"other", {tag("Detect", "")}}, {"guard", {tag("Detect", "")}}, {"dog", {}}});
    LinkManager links;
    LinkManager::s_instance = &links;
    ZOR::Test::GameplayHooksScope hooks;
    DetectorHooks detectors;
    detectors.refreshDetector = [](ActorComponent* detector) { DetectorStandIn::s_refreshed.push_back(detector); };
    setDetectorHooks(detectors);
    DetectorStandIn::s_refreshed.clear();

    // Linked, but the parent has no detector yet: not handled.
    links.addLink(m_owner->getRef(), guard->getRef());
    EXPECT_FALSE(AIUtils::propagateDetectLink(guard, dog));
    DetectorStandIn* detector = new DetectorStandIn();
    detector->setActor(m_owner);
    m_owner->addComponent(detector);

    EXPECT_FALSE(AIUtils::propagateDetectLink(nullptr, dog));
    EXPECT_FALSE(AIUtils::propagateDetectLink(dog, guard)); // nobody links the dog
    ASSERT_TRUE(AIUtils::propagateDetectLink(guard, dog));
    ASSERT_EQ(link->getChildren().size(), 4u);
    const LinkComponent::ChildEntry& added = link->getChildren()[3];
    EXPECT_TRUE(added.m_isRuntime);
    EXPECT_EQ(link->getChildObject(added.m_path), dog);
    f32 value = -1.0f;
    EXPECT_TRUE(added.getTagValue(StringID("Detect"), value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(DetectorStandIn::s_refreshed, (std::vector<ActorComponent*>{detector}));

    // Without a new target the parent still counts as handled, with no new
    // child and no refresh.
    EXPECT_TRUE(AIUtils::propagateDetectLink(guard, nullptr));
    EXPECT_EQ(link->getChildren().size(), 4u);
    EXPECT_EQ(DetectorStandIn::s_refreshed.size(), 1u);

    LinkManager::s_instance = nullptr;
}

TEST_F(AIEventDeliveryTest, ChildrenAreServedAtOnceOrAfterTheirDelayTag)
{
    Recorder* now = child("now");
    Recorder* zero = child("zero");
    Recorder* later = child("later");
    Recorder* other = child("other");
    LinkComponent* link = owner(
        {{"now", {}}, {"zero", {tag("delay", "0")}}, {"later", {tag("delay", "0.5")}}, {"other", {tag("door", "")}}});
    struct Case
    {
        const char* name;
        bool untaggedOnly, immediate;
        std::vector<Recorder*> atOnce;
        std::vector<Recorder*> delayed;
    };
    const std::vector<Case> cases = {
        {"all, delays honoured", false, false, {now, zero, other}, {later}},
        {"untagged only keeps delay-tagged links", true, false, {now, zero}, {later}},
        {"immediate", false, true, {now, zero, later, other}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (Recorder* r : {now, zero, later, other})
        {
            r->m_received.clear();
            r->m_ids.clear();
        }
        EventGeneric event = generic("go");
        m_delays.sendEventToChildren(link, &event, c.untaggedOnly, c.immediate);
        for (Recorder* r : {now, zero, later, other})
        {
            const bool atOnce = std::find(c.atOnce.begin(), c.atOnce.end(), r) != c.atOnce.end();
            ASSERT_EQ(r->m_received.size(), atOnce ? 1u : 0u) << r->getUserFriendly().cStr();
            if (atOnce)
            {
                EXPECT_EQ(r->m_received[0], &event);
            }
        }
        EXPECT_EQ(m_delays.getIncomingQueue().size(), c.delayed.empty() ? 0u : 1u);
        m_delays.update(0.6f);
        for (Recorder* r : c.delayed)
        {
            ASSERT_EQ(r->m_received.size(), 1u);
            EXPECT_NE(r->m_received[0], &event); // a copy
            EXPECT_EQ(r->m_ids[0], StringID("go"));
        }
        EXPECT_TRUE(m_delays.getActiveQueue().empty());
    }
}

TEST_F(AIEventDeliveryTest, TaggedSendsUseTheLinkDelayOrTheGivenOne)
{
    Recorder* a = child("a");
    Recorder* b = child("b");
    Recorder* c = child("c");
    LinkComponent* link = owner({{"a", {tag("door", ""), tag("delay", "1")}}, {"b", {tag("door", "")}}, {"c", {}}});
    EventGeneric event = generic("open");

    m_delays.sendEventToChildren(link, &event, StringID("door"), false);
    EXPECT_TRUE(a->m_received.empty());
    EXPECT_EQ(b->m_received.size(), 1u);
    m_delays.update(1.0f); // served when the delay is strictly below the elapsed time
    EXPECT_TRUE(a->m_received.empty());
    m_delays.update(0.01f);
    EXPECT_EQ(a->m_received.size(), 1u);

    m_delays.sendEventToChildren(link, &event, StringID("door"), 0.25f); // own delays ignored
    EXPECT_EQ(b->m_received.size(), 1u);
    m_delays.update(0.3f);
    EXPECT_EQ(a->m_received.size(), 2u);
    EXPECT_EQ(b->m_received.size(), 2u);
    m_delays.sendEventToChildren(link, &event, StringID("door"), 0.000001f); // at once
    EXPECT_EQ(a->m_received.size(), 3u);
    EXPECT_TRUE(c->m_received.empty());
}

TEST_F(AIEventDeliveryTest, QueuedCopiesServeEachReceiverOnceThenGo)
{
    Recorder* first = child("first");
    Recorder* second = child("second");
    auto* gone = new Recorder();
    gone->setUserFriendly(String8("gone"));
    m_scene.registerPickable(gone);
    LinkComponent* link =
        owner({{"first", {tag("delay", "0.5")}}, {"second", {tag("delay", "1.0")}}, {"gone", {tag("delay", "0.2")}}});
    EventGeneric event = generic("go");
    m_delays.sendEventToChildren(link, &event, false, false);
    m_scene.unregisterPickable(gone, false);
    m_scene.processUnregisterPending(false);
    delete gone;

    m_delays.update(0.6f);
    EXPECT_EQ(first->m_received.size(), 1u);
    EXPECT_TRUE(second->m_received.empty());
    ASSERT_EQ(m_delays.getActiveQueue().size(), 1u);
    EXPECT_EQ(m_delays.getActiveQueue()[0].m_receivers.size(), 1u);
    m_delays.update(0.6f);
    EXPECT_EQ(second->m_received.size(), 1u);
    EXPECT_TRUE(m_delays.getActiveQueue().empty());

    // A direct send: the caller's event at once, a copy later; reset cancels.
    m_delays.sendEvent(first, &event, 0.0f);
    EXPECT_EQ(first->m_received.back(), &event);
    m_delays.sendEvent(first, &event, 0.1f);
    m_delays.reset();
    m_delays.update(1.0f);
    EXPECT_EQ(first->m_received.size(), 2u);
}

TEST_F(AIEventDeliveryTest, ResetByAReceiverKeepsTheCopyItHoldsAndCancelsTheRest)
{
    auto* resetting = new ResettingRecorder();
    resetting->setUserFriendly(String8("resetting"));
    m_scene.registerPickable(resetting);
    resetting->m_handler = &m_delays;
    Recorder* later = child("later");
    LinkComponent* link = owner({{"resetting", {tag("delay", "0.1")}}, {"later", {tag("delay", "0.2")}}});
    EventGeneric event = generic("go");
    m_delays.sendEventToChildren(link, &event, false, false);
    m_delays.sendEvent(later, &event, 0.5f);
    m_delays.update(0.3f);
    ASSERT_EQ(resetting->m_ids.size(), 1u);
    EXPECT_EQ(resetting->m_ids[0], StringID("go")); // read after its reset
    EXPECT_TRUE(later->m_received.empty());
    EXPECT_TRUE(m_delays.getActiveQueue().empty());
    m_delays.update(1.0f);
    EXPECT_TRUE(later->m_received.empty());
    m_scene.unregisterPickable(resetting, false);
    m_scene.processUnregisterPending(false);
    delete resetting;
}

// A receiver that sends on during the update queues the copy for the next
// update: the update that served it does not count for the new delay.
TEST_F(AIEventDeliveryTest, ASendMadeByAReceiverIsServedOnTheNextUpdate)
{
    auto* relay = new ForwardingRecorder();
    relay->setUserFriendly(String8("relay"));
    m_scene.registerPickable(relay);
    Recorder* last = child("last");
    relay->m_handler = &m_delays;
    relay->m_target = last;
    EventGeneric event = generic("go");
    m_delays.sendEvent(relay, &event, 0.1f);
    std::vector<size_t> served;
    for (int i = 0; i < 3; ++i)
    {
        m_delays.update(0.3f);
        served.push_back(relay->m_received.size() * 10 + last->m_received.size());
    }
    // Relay, then last: (1, 0) on the first update, (1, 1) from the second.
    EXPECT_EQ(served, (std::vector<size_t>{10, 11, 11}));
    EXPECT_TRUE(m_delays.getActiveQueue().empty());
    EXPECT_TRUE(m_delays.getIncomingQueue().empty());
    m_scene.unregisterPickable(relay, false);
    m_scene.processUnregisterPending(false);
    delete relay;
}

TEST_F(AIEventDeliveryTest, SenderDeliversWhereConfiguredAndOnceWhenAsked)
{
    EventManager events;
    EventManager* previous = Singletons::m_this->m_eventManager;
    Singletons::m_this->m_eventManager = &events;
    EventDelayHandler::s_instance = &m_delays; // children are reached through it
    Recorder* linked = child("linked");
    Recorder* activator = child("activator");
    BroadcastListener listener;
    events.registerEvent(EventTrigger::GetClassCRCStatic(), &listener);
    owner({{"linked", {tag("delay", "0.5")}}});

    EventSender sender;
    sender.m_toActivator = true;
    sender.m_broadcast = true;
    sender.m_once = false;
    sender.init(m_owner, true);
    ASSERT_NE(sender.getEvent(), nullptr);
    ASSERT_TRUE(sender.getEvent()->IsClassCRC(EventTrigger::GetClassCRCStatic()));
    EXPECT_TRUE(static_cast<EventTrigger*>(sender.getEvent())->getActivated());

    sender.sendEvent(activator, true);
    sender.sendEvent(nullptr, false);
    EXPECT_TRUE(linked->m_received.empty()); // the link's delay
    m_delays.update(0.6f);
    EXPECT_EQ(linked->m_received.size(), 2u);
    EXPECT_EQ(activator->m_received.size(), 1u);
    EXPECT_EQ(listener.m_count, 2u);
    EXPECT_EQ(linked->m_senders[0], m_owner->getRef());
    EXPECT_FALSE(sender.getEvent()->getActivator().isValid()); // the last send had none

    EventSender once;
    EventGeneric* configured = new EventGeneric();
    once.setEvent(configured);
    once.m_toChildren = false;
    once.init(m_owner, true);
    EXPECT_EQ(once.getEvent(), configured); // a configured event is kept
    once.sendEvent(activator, false);
    once.sendEvent(activator, false);
    EXPECT_EQ(listener.m_count, 2u);
    EXPECT_EQ(linked->m_received.size(), 2u);

    events.unregisterEvent(EventTrigger::GetClassCRCStatic(), &listener);
    Singletons::m_this->m_eventManager = previous;
    EventDelayHandler::s_instance = nullptr;
}

TEST_F(AIEventDeliveryTest, SenderCookedFormIsTheEventThenSixOptions)
{
    EventSender written;
    EventGeneric* event = new EventGeneric();
    event->setId(StringID("go"));
    written.setEvent(event);
    written.m_once = false;
    written.m_untaggedChildrenOnly = false;
    written.m_broadcast = true;
    const std::string bytes = writeFields(written, ESerialize_Data_Save);
    // The options close the record: six 4-byte bools.
    ASSERT_GE(bytes.size(), 24u);
    const u8 options[24] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 24, options, 24), 0);

    EventSender read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    ASSERT_NE(read.getEvent(), nullptr);
    ASSERT_TRUE(read.getEvent()->IsClassCRC(EventGeneric::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<EventGeneric*>(read.getEvent())->getId(), StringID("go"));
    EXPECT_FALSE(read.m_once);
    EXPECT_TRUE(read.m_toOwner);
    EXPECT_FALSE(read.m_untaggedChildrenOnly);
    EXPECT_TRUE(read.m_broadcast);

    // A list whose count the data cannot hold is refused before any sender
    // is made; the list read into is left empty.
    struct SenderListHolder
    {
        vector<EventSender*> senders;
        void Serialize(CSerializerObject* serializer, u32 flags)
        {
            EventSender::serializeList(serializer, "senders", senders, flags);
        }
    };
    SenderListHolder lying;
    lying.senders.push_back(new EventSender());
    const std::string huge("\x00\x00\x00\x01\x7F\xFF\xFF\xFF\x00\x00\x00\x00", 12);
    EXPECT_FALSE(readFields(lying, huge, ESerialize_Data_Load));
    EXPECT_TRUE(lying.senders.empty());
}
} // namespace
