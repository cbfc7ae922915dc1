// The wiring components level designers put on actors: virtual link
// channels (broadcasters and receivers), relays of one event into another,
// the carrier of child actors and the small utility components.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/events/EventManager.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/VirtualLinksManager.h"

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

    VirtualLinksManager m_virtualLinks;
};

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
