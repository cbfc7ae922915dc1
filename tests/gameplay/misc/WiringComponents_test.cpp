// The wiring components level designers put on actors: virtual link
// channels (broadcasters and receivers), relays of one event into another,
// the carrier of child actors and the small utility components.

#include "../../engine/components/ComponentTestSupport.h"

#include "core/object/ObjectPath.h"
#include "engine/actors/ActorsManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/HiddenComponent.h"
#include "gameplay/Components/Misc/InputTimelineComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/MoveChildrenComponent.h"
#include "gameplay/Components/Misc/RelayEventComponent.h"
#include "gameplay/Components/Misc/ToggleAnimOnEventComponent.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/VirtualLinksManager.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// A generic event of a class of its own: a subclass of a listed class.
class WiringLoudGeneric : public EventGeneric
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WiringLoudGeneric, EventGeneric)
};

// An actor that records what reaches it: the class of each event, the id
// of generic events.
class WiringRecorder : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        m_classes.push_back(event->GetObjectClassCRC());
        m_ids.push_back(event->IsClassCRC(EventGeneric::GetClassCRCStatic())
                            ? static_cast<EventGeneric*>(event)->getId()
                            : StringID());
        TestActor::onEvent(event);
    }
    u32 count(u32 classId) const
    {
        u32 n = 0;
        for (u32 c : m_classes)
            n += c == classId ? 1 : 0;
        return n;
    }
    std::vector<u32> m_classes;
    std::vector<StringID> m_ids;
};

EventGeneric wiringGeneric(const char* id)
{
    EventGeneric event;
    event.setId(StringID(id));
    return event;
}

class WiringTest : public ComponentWorld
{
protected:
    WiringTest()
    {
        m_components.RegisterObject<VirtualLinkComponent>(VirtualLinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<VirtualLinkComponent_Template>(
            VirtualLinkComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventVirtualLinkBroadcast>(EventVirtualLinkBroadcast::GetClassCRCStatic());
        m_events.RegisterObject<WiringLoudGeneric>(WiringLoudGeneric::GetClassCRCStatic());
        m_events.RegisterObject<EventLockPlayers>(EventLockPlayers::GetClassCRCStatic());
        m_events.RegisterObject<InputFrameData>(InputFrameData::GetClassCRCStatic());
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<RelayEventComponent>(RelayEventComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<RelayEventComponent_Template>(
            RelayEventComponent_Template::GetClassCRCStatic());
        cookTemplate("world/plain.tpl", {});
    }

    // An actor on a channel, loaded, finalized and active.
    WiringRecorder* onChannel(const char* channel, bool broadcaster, bool receiver,
                              const StringID& channelOverride = StringID())
    {
        auto* tpl = new VirtualLinkComponent_Template();
        tpl->setChannel(StringID(channel));
        tpl->setIsBroadcaster(broadcaster);
        tpl->setIsReceiver(receiver);
        tpl->addBroadcastEvent(new EventGeneric());
        const std::string path = freshTemplatePath("channel");
        cookTemplate(path.c_str(), {tpl});
        auto* component = new VirtualLinkComponent();
        component->setChannelOverride(channelOverride);
        WiringRecorder* actor = loadActor<WiringRecorder>(path.c_str(), {component});
        actor->onFinalizeLoad(false);
        return actor;
    }

    static VirtualLinkComponent* link(Actor* actor) { return actor->GetComponent<VirtualLinkComponent>(); }

    WiringRecorder* plain(const char* name)
    {
        WiringRecorder* actor = loadActor<WiringRecorder>("world/plain.tpl", {}, false);
        actor->setUserFriendly(String8(name));
        m_scene.registerPickable(actor);
        return actor;
    }

    VirtualLinksManager m_virtualLinks;
};

// A relay from a generic event to another, with its options.
RelayData wiringRelay(const char* in, const char* out, f32 delay, bool restartDelay = true)
{
    RelayData data;
    auto* input = new EventGeneric();
    input->setId(StringID(in));
    auto* output = new EventGeneric();
    output->setId(StringID(out));
    data.m_inputEvent = input;
    data.m_outputEvent = output;
    data.m_delay = delay;
    data.m_restartDelay = restartDelay;
    data.m_sendToChildren = false;
    return data;
}

class WiringRelayTest : public WiringTest
{
protected:
    WiringRelayTest()
    {
        Singletons::m_this->m_eventManager = &m_eventManager;
        EventDelayHandler::s_instance = &m_delays;
    }
    ~WiringRelayTest() override
    {
        Singletons::m_this->m_eventManager = m_previousManager;
        EventDelayHandler::s_instance = nullptr;
    }

    // An actor relaying with the template's relays, then the instance's,
    // linked to the given children (name, tag, tag value).
    WiringRecorder* relayActor(std::vector<RelayData> templateRelays, std::vector<RelayData> instanceRelays = {},
                               std::vector<std::vector<const char*>> links = {})
    {
        auto* tpl = new RelayEventComponent_Template();
        for (const RelayData& data : templateRelays)
            tpl->getRelays().push_back(data);
        const std::string path = freshTemplatePath("relay");
        cookTemplate(path.c_str(), {new LinkComponent_Template(), tpl});
        auto* link = new LinkComponent();
        for (const std::vector<const char*>& l : links)
        {
            LinkComponent::ChildEntry& entry = link->addChild(ObjectPath(String8(l[0])));
            if (l.size() > 1)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(l[1]);
                tag.m_value = String8(l[2]);
                entry.addTag(tag);
            }
        }
        auto* relay = new RelayEventComponent();
        for (const RelayData& data : instanceRelays)
            relay->getInstanceRelays().push_back(data);
        m_relay = relay;
        return loadActor<WiringRecorder>(path.c_str(), {link, relay});
    }

    u32 update(u32 steps, f32 dt = 0.25f)
    {
        for (u32 i = 0; i < steps; ++i)
            m_relay->Update(dt);
        return steps;
    }

    EventManager m_eventManager;
    EventManager* m_previousManager = Singletons::m_this->m_eventManager;
    EventDelayHandler m_delays;
    RelayEventComponent* m_relay = nullptr;
};

TEST_F(WiringRelayTest, RelaySendsAtOnceOrOnceAfterItsDelay)
{
    EXPECT_EQ(RelayEventComponent::GetClassCRCStatic(), 0x7291EA2Bu);
    EXPECT_EQ(RelayEventComponent_Template::GetClassCRCStatic(), 0x060B7DC1u);
    EXPECT_EQ(RelayData::GetClassCRCStatic(), 0xE5F9BFFBu);
    struct Case
    {
        const char* what;
        f32 delay;
        bool restartDelay;
        // Updates of 0.25 s after the second trigger (0.5 s after the first)
        // before the send.
        u32 updatesToSend;
    };
    const Case cases[] = {
        {"no delay: sent while the input is handled", 0.0f, true, 0},
        {"the second trigger starts the delay again", 1.0f, true, 5},
        {"the delay runs from the first trigger", 1.0f, false, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WiringRecorder* owner = relayActor({wiringRelay("in", "out", c.delay, c.restartDelay)});
        auto sent = [owner]()
        {
            u32 n = 0;
            for (const StringID& id : owner->m_ids)
                n += id == StringID("out") ? 1 : 0;
            return n;
        };
        EventGeneric other = wiringGeneric("other");
        owner->onEvent(&other);
        EventGeneric in = wiringGeneric("in");
        owner->onEvent(&in);
        if (c.delay <= 0.0f)
        {
            EXPECT_EQ(sent(), 1u);
            continue;
        }
        update(2);
        owner->onEvent(&in);
        update(c.updatesToSend - 1);
        EXPECT_EQ(sent(), 0u);
        update(1);
        EXPECT_EQ(sent(), 1u);
        update(8);
        EXPECT_EQ(sent(), 1u) << "sent once";
    }
}

// A relay whose output is its own input sends once per outside trigger.
TEST_F(WiringRelayTest, RelayReachingItsOwnInputSendsOncePerTrigger)
{
    for (f32 delay : {0.0f, 0.5f})
    {
        SCOPED_TRACE(delay);
        WiringRecorder* owner = relayActor({wiringRelay("ping", "ping", delay)});
        EventGeneric ping = wiringGeneric("ping");
        owner->onEvent(&ping);
        update(10);
        EXPECT_EQ(owner->m_ids.size(), 2u); // the outside one and one relayed
        EXPECT_LT(m_relay->getActiveRelays()[0].timer, 0.0f);
    }
}

// An input matches a pattern of its own class or of a base class, never one
// of a subclass: a plain generic event reaches the relay (it listens to its
// generic output) but does not match a pattern of a generic subclass.
TEST_F(WiringRelayTest, RelayMatchesItsPatternsClassAndItsSubclasses)
{
    struct Case
    {
        const char* what;
        bool subclassPattern;
        bool subclassInput;
        bool sent;
    };
    const Case cases[] = {
        {"same class", false, false, true},
        {"input of a subclass", false, true, true},
        {"input of the pattern's base class", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RelayData data = wiringRelay("in", "out", 0.0f);
        if (c.subclassPattern)
        {
            delete data.m_inputEvent;
            auto* pattern = new WiringLoudGeneric();
            pattern->setId(StringID("in"));
            data.m_inputEvent = pattern;
        }
        WiringRecorder* owner = relayActor({data});
        WiringLoudGeneric loud;
        loud.setId(StringID("in"));
        EventGeneric plainInput = wiringGeneric("in");
        owner->onEvent(c.subclassInput ? static_cast<Event*>(&loud) : &plainInput);
        u32 sent = 0;
        for (const StringID& id : owner->m_ids)
            sent += id == StringID("out") ? 1 : 0;
        EXPECT_EQ(sent, c.sent ? 1u : 0u);
    }
}

// Senders and destinations: the input's sender or activator, the template's
// relay before the instance's, linked children (untagged at once, "delay"
// tagged after their delay, other tags never) and global listeners.
TEST_F(WiringRelayTest, RelayOutputGoesWhereConfiguredFromTheChosenSender)
{
    struct Listener : IEventListener
    {
        void onEvent(Event* event) override { m_senders.push_back(event->getSender().getValue()); }
        std::vector<u32> m_senders;
    } listener;
    m_eventManager.registerEvent(EventTrigger::GetClassCRCStatic(), &listener);
    WiringRecorder* now = plain("now");
    WiringRecorder* later = plain("later");
    WiringRecorder* door = plain("door");
    WiringRecorder* activator = plain("activator");

    RelayData fromTemplate;
    fromTemplate.m_inputEvent = new EventGeneric();
    static_cast<EventGeneric*>(fromTemplate.m_inputEvent)->setId(StringID("go"));
    fromTemplate.m_outputEvent = new EventTrigger();
    fromTemplate.m_broadcast = true;
    fromTemplate.m_sendToSelf = false;
    RelayData fromInstance = fromTemplate;
    fromInstance.m_senderIsActivator = true;
    fromInstance.m_sendToChildren = false;
    WiringRecorder* owner =
        relayActor({fromTemplate}, {fromInstance}, {{"now"}, {"later", "delay", "0.5"}, {"door", "door", ""}});

    EventGeneric go = wiringGeneric("go");
    go.setSender(now->getRef());
    owner->onEvent(&go);
    // EventGeneric carries no activator: the instance relay's sender is none.
    EXPECT_EQ(listener.m_senders, (std::vector<u32>{now->getRef().getValue(), 0u}));
    EXPECT_EQ(now->count(EventTrigger::GetClassCRCStatic()), 1u);
    EXPECT_EQ(later->count(EventTrigger::GetClassCRCStatic()), 0u);
    m_delays.update(0.6f);
    EXPECT_EQ(later->count(EventTrigger::GetClassCRCStatic()), 1u);
    EXPECT_EQ(door->count(EventTrigger::GetClassCRCStatic()), 0u);

    // A trigger's activator becomes the output's activator, and its sender
    // for the relay that asks so.
    RelayData fromTrigger;
    auto* activating = new EventTrigger();
    activating->setActivated(true);
    fromTrigger.m_inputEvent = activating;
    fromTrigger.m_outputEvent = new EventTrigger();
    fromTrigger.m_sendToSelf = false;
    fromTrigger.m_sendToChildren = false;
    fromTrigger.m_broadcast = true;
    RelayData asActivator = fromTrigger;
    asActivator.m_senderIsActivator = true;
    RelayData asOwner = fromTrigger;
    asOwner.m_senderIsOwner = true;
    WiringRecorder* second = relayActor({fromTrigger, asActivator, asOwner});
    listener.m_senders.clear();
    EventTrigger trigger;
    trigger.setActivated(true);
    trigger.setSender(door->getRef());
    trigger.setActivator(activator->getRef());
    second->onEvent(&trigger);
    EXPECT_EQ(listener.m_senders, (std::vector<u32>{door->getRef().getValue(), activator->getRef().getValue(),
                                                    second->getRef().getValue()}));
    for (const RelayEventComponent::Relay& relay : m_relay->getActiveRelays())
        EXPECT_EQ(relay.output->getActivator().getValue(), activator->getRef().getValue());
    // A deactivating trigger does not match an activating pattern.
    trigger.setActivated(false);
    second->onEvent(&trigger);
    EXPECT_EQ(listener.m_senders.size(), 3u);
    m_eventManager.unregisterEvent(EventTrigger::GetClassCRCStatic(), &listener);
}

// The relays' cooked form, and relays missing an event stay inert.
TEST_F(WiringRelayTest, RelayDataRoundTripsAndIncompleteRelaysStayInert)
{
    RelayEventComponent_Template written;
    written.getRelays().push_back(wiringRelay("in", "out", 0.5f, false));
    written.getRelays()[0].m_broadcast = true;
    RelayEventComponent_Template read;
    ASSERT_TRUE(readFields(read, writeFields(written, ESerialize_Data_Save), ESerialize_Data_Load));
    ASSERT_EQ(read.getRelays().size(), 1u);
    const RelayData& data = read.getRelays()[0];
    ASSERT_NE(data.m_inputEvent, nullptr);
    ASSERT_TRUE(data.m_outputEvent->IsClassCRC(EventGeneric::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<const EventGeneric*>(data.m_outputEvent)->getId(), StringID("out"));
    EXPECT_EQ(data.m_delay, 0.5f);
    EXPECT_TRUE(data.m_sendToSelf);
    EXPECT_FALSE(data.m_sendToChildren);
    EXPECT_TRUE(data.m_broadcast);
    EXPECT_FALSE(data.m_restartDelay);
    const std::string bytes = writeFields(written, ESerialize_Data_Save);
    EXPECT_FALSE(readFields(read, bytes.substr(0, bytes.size() - 3), ESerialize_Data_Load));

    RelayData noOutput = wiringRelay("in", "out", 0.0f);
    delete noOutput.m_outputEvent;
    noOutput.m_outputEvent = nullptr;
    WiringRecorder* owner = relayActor({noOutput});
    EventGeneric in = wiringGeneric("in");
    owner->onEvent(&in);
    EXPECT_EQ(owner->m_ids.size(), 1u);
    EXPECT_EQ(m_relay->getActiveRelays()[0].component, nullptr);
}

// An animation component that records the requests it gets.
class WiringAnimRecorder : public AnimLightComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WiringAnimRecorder, AnimLightComponent)

public:
    bool setAnim(const StringID& name, u32 blend, bool resetTime, u32 priority) override
    {
        m_requests.push_back(name);
        EXPECT_EQ(blend, 0xFFFFFFFFu);
        EXPECT_FALSE(resetTime);
        EXPECT_EQ(priority, 0u);
        return true;
    }
    void resetCurTime(bool) override { m_requests.push_back(StringID("reset")); }
    std::vector<StringID> m_requests;
};

TEST_F(WiringTest, ToggleSwitchesOnTriggersAndOnOpenAndClose)
{
    EXPECT_EQ(StringID("close").getId(), ToggleAnimOnEventComponent::CloseId);
    EXPECT_EQ(StringID("open").getId(), ToggleAnimOnEventComponent::OpenId);
    m_components.RegisterObject<ToggleAnimOnEventComponent>(ToggleAnimOnEventComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<ToggleAnimOnEventComponent_Template>(
        ToggleAnimOnEventComponent_Template::GetClassCRCStatic());
    auto* tpl = new ToggleAnimOnEventComponent_Template();
    tpl->setAnims(StringID("ON"), StringID("OFF"));
    cookTemplate("world/toggle.tpl", {tpl});
    auto* toggle = new ToggleAnimOnEventComponent();
    toggle->setStartOn(false);
    Actor* actor = loadActor("world/toggle.tpl", {toggle});
    auto* anim = new WiringAnimRecorder();
    anim->setActor(actor);
    actor->addComponent(anim);
    toggle->onActorLoaded(Pickable::HotReloadType_None); // now with its animation
    EXPECT_FALSE(toggle->isOn());

    EventTrigger on;
    on.setActivated(true);
    EventTrigger off; // whatever its flag
    off.setActivated(false);
    actor->onEvent(&on);
    actor->onEvent(&off);
    EventGeneric open = wiringGeneric("open");
    EventGeneric close = wiringGeneric("close");
    EventGeneric other = wiringGeneric("other");
    actor->onEvent(&open);
    actor->onEvent(&open);
    actor->onEvent(&other);
    actor->onEvent(&close);
    EXPECT_FALSE(toggle->isOn());
    const StringID ON("ON"), OFF("OFF"), RESET("reset");
    EXPECT_EQ(anim->m_requests, (std::vector<StringID>{OFF, ON, OFF, RESET, ON, RESET, ON, RESET, OFF}));

    // Cooked: the start state is scene data only.
    toggle->setStartOn(false);
    ToggleAnimOnEventComponent read;
    ASSERT_TRUE(readFields(read, writeFields(*toggle, ESerialize_Data_Save), ESerialize_Data_Load));
    read.setTemplate(tpl);
    EXPECT_EQ(writeFields(*toggle, ESerialize_Checkpoint_Save), writeFields(read, ESerialize_Checkpoint_Save));
    EXPECT_LT(writeFields(*toggle, ESerialize_Checkpoint_Save).size(),
              writeFields(*toggle, ESerialize_Data_Save).size());
}

TEST_F(WiringTest, MoveChildrenPlacesChildrenAtTheirLocalTransform)
{
    m_components.RegisterObject<MoveChildrenComponent>(MoveChildrenComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<MoveChildrenComponent_Template>(
        MoveChildrenComponent_Template::GetClassCRCStatic());
    cookTemplate("world/carrier.tpl", {new MoveChildrenComponent_Template()});
    auto* carrier = new MoveChildrenComponent();
    Actor* owner = loadActor("world/carrier.tpl", {carrier});
    ASSERT_TRUE(carrier->isActive());
    EXPECT_TRUE(carrier->needsUpdate());
    owner->setPos(Vec3d(10.0f, 5.0f, 1.0f));
    owner->setAngle(static_cast<f32>(M_PI / 2));
    WiringRecorder* rider = plain("rider");
    WiringRecorder* other = plain("other");

    carrier->addChild(rider->getRef(), StringID("first"));
    carrier->addChild(rider->getRef(), StringID("nobone")); // one entry, the second anchor
    carrier->addChild(ObjectRef(), StringID());             // nothing live: not added
    ASSERT_EQ(carrier->getChildren().size(), 1u);
    EXPECT_EQ(carrier->getChildren()[0].anchor, StringID("nobone"));
    carrier->setChildTransform(other->getRef(), Transform3d(), ChildInfo::CopyParent); // not registered

    Transform3d local;
    local.setIdentity();
    local.m_pos = Vec3d(2.0f, 0.0f, 0.5f);
    struct Case
    {
        const char* what;
        bool ownerFlipped;
        ChildInfo::FlipOperation flip;
        Vec2d position;
        bool childFlipped;
    };
    const Case cases[] = {
        {"the anchor's frame: a bone name no one answers is the actor", false, ChildInfo::CopyParent,
         Vec2d(10.0f, 7.0f), false},
        {"a flipped owner mirrors the x axis; the child copies its flip", true, ChildInfo::CopyParent,
         Vec2d(10.0f, 3.0f), true},
        {"inverted flip", true, ChildInfo::InvertParent, Vec2d(10.0f, 3.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        owner->setIsFlipped(c.ownerFlipped);
        carrier->setChildTransform(rider->getRef(), local, c.flip);
        carrier->Update(0.1f);
        EXPECT_NEAR(rider->getPos().x, c.position.x, 1e-4f);
        EXPECT_NEAR(rider->getPos().y, c.position.y, 1e-4f);
        EXPECT_NEAR(rider->getPos().z, 1.5f, 1e-5f);
        EXPECT_EQ(rider->isFlipped(), c.childFlipped);
        EXPECT_NEAR(rider->getScale().x, 1.0f, 1e-5f);
    }
    owner->setIsFlipped(false);
    EXPECT_NEAR(rider->getAngle(), static_cast<f32>(M_PI / 2), 1e-5f);
    // Keep leaves the child's flip alone.
    rider->setIsFlipped(true);
    carrier->setChildTransform(rider->getRef(), local, ChildInfo::Keep);
    carrier->Update(0.1f);
    EXPECT_TRUE(rider->isFlipped());

    // A degenerate local transform gives the scale (0, 0); a scaled one the
    // lengths of its axes.
    Transform3d flat = local;
    flat.m_rot.m_xAxis = Vec2d(0.0f, 0.0f);
    carrier->setChildTransform(rider->getRef(), flat, ChildInfo::Keep);
    carrier->Update(0.1f);
    EXPECT_EQ(rider->getScale(), Vec2d(0.0f, 0.0f));
    Transform3d scaled;
    scaled.setFrom(Vec3d::Zero(), Vec2d(1.0f, 0.0f), Vec2d(2.0f, 3.0f), false);
    EXPECT_NEAR(MoveChildrenComponent::scaleOf(scaled).x, 2.0f, 1e-5f);
    EXPECT_NEAR(MoveChildrenComponent::scaleOf(scaled).y, 3.0f, 1e-5f);

    carrier->removeChild(rider->getRef());
    EXPECT_TRUE(carrier->getChildren().empty());

    // Both flags off: never updated.
    auto* disabled = new MoveChildrenComponent_Template();
    disabled->setEnabled(false);
    cookTemplate("world/idle_carrier.tpl", {disabled});
    auto* idle = new MoveChildrenComponent();
    loadActor("world/idle_carrier.tpl", {idle});
    EXPECT_FALSE(idle->isActive());
    EXPECT_FALSE(idle->needsUpdate());
    idle->setEnabledOnInstance(true);
    EXPECT_TRUE(idle->needsUpdate());
}

TEST_F(WiringTest, InputTimelineListensUnlessPlayersAreLockedWithTheirInputs)
{
    ZInputManager input;
    EventManager events;
    EventManager* previous = Singletons::m_this->m_eventManager;
    Singletons::m_this->m_eventManager = &events;
    m_components.RegisterObject<InputTimelineComponent>(InputTimelineComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<InputTimelineComponent_Template>(
        InputTimelineComponent_Template::GetClassCRCStatic());
    InputTimelineComponent_Template defaults;
    EXPECT_EQ(defaults.getMaxFrames(), 40u);
    EXPECT_EQ(defaults.getFrameParameter(), 2u);
    cookTemplate("world/timeline.tpl", {new InputTimelineComponent_Template()});
    auto* timeline = new InputTimelineComponent();
    Actor* actor = loadActor("world/timeline.tpl", {timeline});
    actor->onFinalizeLoad(false);
    EXPECT_TRUE(timeline->registered);

    struct Case
    {
        bool lock, lockInputs, listening;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, true}})
    {
        EventLockPlayers lock;
        lock.setLock(c.lock);
        lock.setLockInputs(c.lockInputs);
        events.broadcastEvent(&lock);
        EXPECT_EQ(timeline->registered, c.listening) << c.lock << c.lockInputs;
        EXPECT_EQ(timeline->isLocked(), !c.listening);
    }
    InputFrameData frame;
    actor->onEvent(&frame); // accepted and ignored
    EXPECT_EQ(timeline->getFrameCount(), 0u);
    timeline->onStartDestroy(false);
    EXPECT_FALSE(timeline->registered);
    EventLockPlayers release;
    release.setLock(false);
    events.broadcastEvent(&release);
    EXPECT_FALSE(timeline->registered) << "no longer listening to locks";
    Singletons::m_this->m_eventManager = previous;

    EXPECT_EQ(HiddenComponent::GetClassCRCStatic(), 0xE49A1EA7u);
    EXPECT_EQ(HiddenComponent_Template::GetClassCRCStatic(), 0xA80C2EAFu);
    EXPECT_EQ(InputTimelineComponent::GetClassCRCStatic(), 0xED8C3223u);
    EXPECT_EQ(InputTimelineComponent_Template::GetClassCRCStatic(), 0x124B4F4Fu);
    EXPECT_EQ(ToggleAnimOnEventComponent_Template::GetClassCRCStatic(), 0x639A643Eu);
}

TEST_F(WiringTest, VirtualChannelReachesItsReceiversButNotItsSender)
{
    EXPECT_EQ(VirtualLinkComponent::GetClassCRCStatic(), 0xA68DF4A2u);
    EXPECT_EQ(VirtualLinkComponent_Template::GetClassCRCStatic(), 0xF5BE9917u);
    EXPECT_EQ(EventVirtualLinkBroadcast::GetClassCRCStatic(), 0xE9DBA557u);
    WiringRecorder* sender = onChannel("pipes", true, false);
    WiringRecorder* near = onChannel("pipes", false, true);
    WiringRecorder* far = onChannel("pipes", false, true);
    WiringRecorder* elsewhere = onChannel("pipes", false, true, StringID("drains"));
    for (Actor* actor : {sender, near, far, elsewhere})
        actor->onSceneActive();
    EXPECT_TRUE(link(near)->getReceivers().empty()) << "only a broadcaster fetches its receivers";
    ASSERT_EQ(link(sender)->getReceivers().size(), 2u);

    EventGeneric go = wiringGeneric("go");
    go.setSender(sender->getRef());
    sender->onEvent(&go);
    for (WiringRecorder* receiver : {near, far})
    {
        ASSERT_EQ(receiver->m_classes.size(), 2u);
        EXPECT_EQ(receiver->m_classes[0], EventVirtualLinkBroadcast::GetClassCRCStatic());
        EXPECT_EQ(receiver->m_ids[1], StringID("go")); // unwrapped for its own actor
        EXPECT_EQ(link(receiver)->getLastSender().getValue(), sender->getRef().getValue());
    }
    EXPECT_EQ(sender->m_classes.size(), 1u) << "the sender hears nothing back";
    EXPECT_TRUE(elsewhere->m_classes.empty());

    // A broadcast of another channel, or from the receiver's own actor, is
    // not taken.
    EventVirtualLinkBroadcast wrong;
    wrong.setBroadcaster(sender->getRef());
    wrong.setChannel(StringID("pipes"));
    wrong.setEvent(&go);
    elsewhere->onEvent(&wrong);
    EXPECT_EQ(elsewhere->count(EventGeneric::GetClassCRCStatic()), 0u);
    EXPECT_FALSE(link(elsewhere)->getLastSender().isValid());
    wrong.setBroadcaster(near->getRef());
    near->onEvent(&wrong);
    EXPECT_EQ(near->count(EventGeneric::GetClassCRCStatic()), 1u);

    // A subclass of a listed event is not relayed.
    WiringLoudGeneric loud;
    loud.setId(StringID("loud"));
    sender->onEvent(&loud);
    EXPECT_EQ(near->m_classes.size(), 3u);

    // On behalf of any actor, with no event: the receivers only record the
    // sender.
    VirtualLinkComponent::broadcastEventToChannel(elsewhere->getRef(), StringID("pipes"), nullptr);
    EXPECT_EQ(link(near)->getLastSender().getValue(), elsewhere->getRef().getValue());
    EXPECT_EQ(near->count(EventGeneric::GetClassCRCStatic()), 1u);
    for (Actor* actor : {sender, near, far, elsewhere})
        link(actor)->onStartDestroy(false);
    vector<ActorRef> left;
    m_virtualLinks.getReceivers(StringID("pipes"), ActorRef(), left);
    EXPECT_TRUE(left.empty());
}

// A broadcaster fetches its receivers again before a broadcast while one of
// those it found has no record with the actors manager yet; a receiver that
// joins the channel later is then reached. Once every receiver found has a
// record the list stays as fetched.
TEST_F(WiringTest, VirtualChannelFetchesAgainWhileAReceiverHasNoRecord)
{
    ActorsManager records;
    ActorsManager* previous = Singletons::m_this->m_actorsManager;
    Singletons::m_this->m_actorsManager = &records;
    struct Case
    {
        const char* channel;
        bool earlyRecorded;
        u32 lateReached;
    };
    for (const Case& c : {Case{"bells", false, 1u}, Case{"gongs", true, 0u}})
    {
        SCOPED_TRACE(c.channel);
        WiringRecorder* sender = onChannel(c.channel, true, false);
        WiringRecorder* early = onChannel(c.channel, false, true);
        if (c.earlyRecorded)
            records.registerSerializeDataActor(early);
        ASSERT_EQ(records.isActorRegistered(early), c.earlyRecorded);
        sender->onSceneActive();
        early->onSceneActive();
        ASSERT_EQ(link(sender)->getReceivers().size(), 1u);
        WiringRecorder* late = onChannel(c.channel, false, true);
        late->onSceneActive();

        EventGeneric go = wiringGeneric("go");
        go.setSender(sender->getRef());
        sender->onEvent(&go);
        EXPECT_EQ(early->count(EventGeneric::GetClassCRCStatic()), 1u);
        EXPECT_EQ(late->count(EventVirtualLinkBroadcast::GetClassCRCStatic()), c.lateReached);
        EXPECT_EQ(late->count(EventGeneric::GetClassCRCStatic()), c.lateReached);
        EXPECT_EQ(link(sender)->getReceivers().size(), 1u + c.lateReached);
        records.unregisterSerializeDataActor(early);
        for (Actor* actor : {sender, early, late})
            link(actor)->onStartDestroy(false);
    }
    Singletons::m_this->m_actorsManager = previous;
}

// Two actors that both broadcast and receive on one channel: an event one
// of them gets from outside reaches the other once and does not come back.
TEST_F(WiringTest, VirtualChannelDoesNotRelayWhatItUnwrapped)
{
    WiringRecorder* left = onChannel("echo", true, true);
    WiringRecorder* right = onChannel("echo", true, true);
    left->onSceneActive();
    right->onSceneActive();
    EventGeneric go = wiringGeneric("go");
    left->onEvent(&go);
    EXPECT_EQ(left->m_classes.size(), 1u);
    EXPECT_EQ(right->count(EventVirtualLinkBroadcast::GetClassCRCStatic()), 1u);
    EXPECT_EQ(right->count(EventGeneric::GetClassCRCStatic()), 1u);
    // The other way round as well, and the template's listed events are
    // read back from its cooked form.
    right->onEvent(&go);
    EXPECT_EQ(left->count(EventGeneric::GetClassCRCStatic()), 2u);
    EXPECT_EQ(right->count(EventGeneric::GetClassCRCStatic()), 2u);

    VirtualLinkComponent_Template written;
    written.setChannel(StringID("echo"));
    written.setIsBroadcaster(true);
    written.addBroadcastEvent(new EventTrigger());
    VirtualLinkComponent_Template read;
    ASSERT_TRUE(readFields(read, writeFields(written, ESerialize_Data_Save), ESerialize_Data_Load));
    EXPECT_EQ(read.getChannel(), StringID("echo"));
    EXPECT_TRUE(read.isBroadcaster());
    EXPECT_TRUE(read.isReceiver());
    ASSERT_EQ(read.getBroadcastEvents().size(), 1u);
    EventTrigger trigger;
    EXPECT_TRUE(read.isEventInBoadcastList(&trigger));
    EXPECT_FALSE(read.isEventInBoadcastList(&go));
}
} // namespace
