#pragma once

#include "core/container/vector.h"
#include "engine/actors/ActorComponent.h"

// The level designer's event wiring on an actor: each relay waits for events
// that match its pattern, counts them, and once the count is reached sends
// its own events (at once or after a delay) to the actor, to its linked
// children and/or to every listener. The relayed events carry the received
// event's activator.

namespace ZOR
{
class Event;
class LinkComponent;
class LKF_RelayEventComponent;

class LKF_RelayEventComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_RelayEventComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct RelayData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(RelayData)
    public:
        RelayData() = default;
        ~RelayData();
        RelayData(const RelayData&) = delete;
        RelayData& operator=(const RelayData&) = delete;

        void onEvent(Event* received);
        void relayEvent();
        void resetState(LKF_RelayEventComponent* owner);
        bool isUsable() const;

        Event* m_triggerEvent = nullptr; // owned
        vector<Event*> m_relayedEvents;  // owned
        f32 m_delay = 0.0f;
        u32 m_matchesNeeded = 1;
        bool m_sendToOwner = false;
        bool m_sendToChildren = true;
        bool m_untaggedChildrenOnly = true;
        bool m_broadcast = false;
        bool m_senderIsOwner = false;
        bool m_senderIsActivator = false;
        bool m_restartDelay = true;
        bool m_once = false;

        // Run time.
        u32 m_matchCount = 0;
        f32 m_pendingTime = -1.0f;
        bool m_hasFired = false;
        bool m_firing = false;
        LKF_RelayEventComponent* m_owner = nullptr;
    };

    LKF_RelayEventComponent() = default;
    ~LKF_RelayEventComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Through the event delay handler (send at once for events re-sent at a
    // checkpoint reload); nothing without a LinkComponent.
    void sendEventToChildren(Event* event, bool untaggedOnly);

    vector<RelayData*> m_relays; // owned

private:
    LinkComponent* m_linkComponent = nullptr;
};

class LKF_RelayEventComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_RelayEventComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_RelayEventComponent)
};
} // namespace ZOR
