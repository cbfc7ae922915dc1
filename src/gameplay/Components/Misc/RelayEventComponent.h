#pragma once

#include "core/container/vector.h"
#include "engine/actors/ActorComponent.h"

// Level wiring that turns one event into another: each relay waits for an
// input event matching its pattern (class, and the discriminating field of
// triggers, generic events, sticks and animation markers) and answers it,
// at once or after a delay, with its output event, sent to the owner, to the
// owner's linked children (through the delayed-event handler, so per-link
// "delay" tags hold) and/or to every global listener. The template's relays
// come first, then the placed instance's own.

namespace ZOR
{
class Event;
class LinkComponent;
class RelayEventComponent;

// One configured relay. Copies make deep copies of both events.
class RelayData : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(RelayData, IRTTIObject, 0xE5F9BFFBu)
    ZOR_DECLARE_SERIALIZE()

public:
    RelayData() = default;
    RelayData(const RelayData& other);
    RelayData& operator=(const RelayData& other);
    ~RelayData() override;

    // The pattern waited for and the event sent (owned; either may be null).
    Event* m_inputEvent = nullptr;
    Event* m_outputEvent = nullptr;
    // Seconds; 0 or less sends at once.
    f32 m_delay = 0.0f;
    bool m_sendToSelf = true;
    bool m_sendToChildren = true;
    bool m_broadcast = false;
    // The output's sender is the owner (set once, when the relay is armed).
    bool m_senderIsOwner = false;
    // The output's sender is the activator of the input that triggered it.
    bool m_senderIsActivator = false;
    // A trigger that arrives while the delay runs starts it again.
    bool m_restartDelay = true;
};

class RelayEventComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(RelayEventComponent, ActorComponent, 0x7291EA2Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    using RelayDataList = vector<RelayData, MemoryId::mId_Vector>;

    // The runtime state of one relay.
    struct Relay
    {
        // Prepares the relay from its data: copies of both events; armed
        // (listening on the owner) only with both.
        void init(RelayEventComponent* owner, const RelayData* relayData);
        // Triggers the relay when the event matches its pattern.
        void onEvent(Event* event);
        // Sends the output now (not from inside its own send).
        void relayEvent();
        void release();

        RelayEventComponent* component = nullptr; // set when armed
        const RelayData* data = nullptr;
        Event* pattern = nullptr; // owned
        Event* output = nullptr;  // owned, reused at every trigger
        f32 timer = -1.0f;        // -1: no delayed send pending
        bool busy = false;
    };

    RelayEventComponent() = default;
    ~RelayEventComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Sends to the linked children through the delayed-event handler:
    // untagged links and links with a "delay" tag, at once when the event
    // is re-sent during a checkpoint restore.
    void sendEventToChildren(Event* event);

    RelayDataList& getInstanceRelays() { return m_instanceRelays; }
    const vector<Relay, MemoryId::mId_Vector>& getActiveRelays() const { return m_activeRelays; }

private:
    void releaseRelays();

    RelayDataList m_instanceRelays;
    LinkComponent* m_linkComponent = nullptr;
    vector<Relay, MemoryId::mId_Vector> m_activeRelays;
};

class RelayEventComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(RelayEventComponent_Template, ActorComponent_Template, 0x060B7DC1u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RelayEventComponent)

public:
    RelayEventComponent::RelayDataList& getRelays() { return m_relays; }
    const RelayEventComponent::RelayDataList& getRelays() const { return m_relays; }

private:
    RelayEventComponent::RelayDataList m_relays;
};
} // namespace ZOR
