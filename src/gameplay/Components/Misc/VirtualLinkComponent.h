#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Links actors without placed links: actors naming the same channel find
// each other at run time through the virtual-links manager. A broadcaster
// keeps the receivers of its channel (other than its own actor) in order; a
// teleport portal takes the first one as its destination.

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

private:
    StringID m_channelOverride;
    vector<ActorRef> m_receivers;
    bool m_requested = false;
    bool m_retryRequest = false;
};

class VirtualLinkComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(VirtualLinkComponent_Template, ActorComponent_Template, 0xF5BE9917u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(VirtualLinkComponent)

public:
    VirtualLinkComponent_Template() = default;
    ~VirtualLinkComponent_Template() override = default;

    const StringID& getChannel() const { return m_channel; }
    void setChannel(const StringID& channel) { m_channel = channel; }
    bool isBroadcaster() const { return m_isBroadcaster; }
    void setIsBroadcaster(bool broadcaster) { m_isBroadcaster = broadcaster; }
    bool isReceiver() const { return m_isReceiver; }
    void setIsReceiver(bool receiver) { m_isReceiver = receiver; }

private:
    StringID m_channel;
    bool m_isBroadcaster = false;
    bool m_isReceiver = true;
};
} // namespace ZOR
