#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Links actors without placed links: actors naming the same channel find
// each other at run time through the virtual-links manager. A broadcaster
// keeps the receivers of its channel (other than its own actor) in order and
// relays the events of the classes its template lists to them, wrapped in an
// EventVirtualLinkBroadcast; a receiver unwraps such a broadcast and hands
// the event to its own actor. A teleport portal takes the first receiver as
// its destination.
//
// An event that reached the actor wrapped in a broadcast is not relayed
// again: two actors that both broadcast and receive on one channel would
// otherwise pass it back and forth without end.

namespace ZOR
{
class VirtualLinkComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(VirtualLinkComponent, ActorComponent, 0xA68DF4A2u)
    ZOR_DECLARE_SERIALIZE()

public:
    VirtualLinkComponent() = default;
    ~VirtualLinkComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers the actor on its channel with the manager.
    void onFinalizeLoad() override;
    // The receivers are fetched when the scene becomes active and after a
    // checkpoint load.
    void onSceneActive() override;
    void onCheckpointLoaded() override;
    void onStartDestroy(bool hotReload) override;
    // Listens, on the owner, to the listed event classes (broadcaster) and
    // to broadcasts (receiver).
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Receives a broadcast of its channel from another actor, then relays a
    // listed event (not one it is unwrapping).
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Relays the event to the cached receivers (fetched again first when a
    // receiver was still loading); nothing for a component that does not
    // broadcast.
    void broadcastEventToChildren(Event* event);

    // Fetches the receivers once; again while one of them was still
    // loading at the last fetch. Nothing for a component that does not
    // broadcast.
    void requestChildren();

    // Gives every receiver of the channel (but the sender) an
    // EventVirtualLinkBroadcast naming the sender and the channel and
    // carrying the event (which may be null), on behalf of any actor.
    static void broadcastEventToChannel(ActorRef sender, const StringID& channel, Event* event);
    // The instance's channel when valid, else the template's.
    StringID getChannel() const;
    void setChannelOverride(const StringID& channel) { m_channelOverride = channel; }
    bool isBroadcaster() const;
    bool isReceiver() const;
    const vector<ActorRef>& getReceivers() const { return m_receivers; }
    // The actor whose broadcast this receiver accepted last.
    const ActorRef& getLastSender() const { return m_lastSender; }

private:
    StringID m_channelOverride;
    vector<ActorRef> m_receivers;
    ActorRef m_lastSender;
    bool m_requested = false;
    bool m_retryRequest = false;
    // The wrapped event being handed to the owner, while it is.
    const Event* m_unwrapping = nullptr;
};

class VirtualLinkComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(VirtualLinkComponent_Template, ActorComponent_Template, 0xF5BE9917u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(VirtualLinkComponent)

public:
    using EventList = vector<Event*, MemoryId::mId_Vector>;

    VirtualLinkComponent_Template() = default;
    ~VirtualLinkComponent_Template() override;

    const StringID& getChannel() const { return m_channel; }
    void setChannel(const StringID& channel) { m_channel = channel; }
    bool isBroadcaster() const { return m_isBroadcaster; }
    void setIsBroadcaster(bool broadcaster) { m_isBroadcaster = broadcaster; }
    bool isReceiver() const { return m_isReceiver; }
    void setIsReceiver(bool receiver) { m_isReceiver = receiver; }
    // The events whose classes a broadcaster relays (owned).
    const EventList& getBroadcastEvents() const { return m_broadcastEvents; }
    void addBroadcastEvent(Event* event) { m_broadcastEvents.push_back(event); }
    // True when the event's own class is one of the listed ones (a subclass
    // of a listed class is not).
    bool isEventInBoadcastList(const Event* event) const;

private:
    StringID m_channel;
    bool m_isBroadcaster = false;
    bool m_isReceiver = true;
    EventList m_broadcastEvents;
};
} // namespace ZOR
