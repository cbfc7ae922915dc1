#pragma once

#include "engine/actors/ActorComponent.h"

// Counts the events of one class (or a class derived from it) that reach its
// actor and, on the first update at which the count has reached the
// instance's threshold, sends the template's result event to every linked
// actor, once for the life of the component.

namespace ZOR
{
class LinkComponent;

class TriggerEventCountComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TriggerEventCountComponent, ActorComponent, 0x335BFD0Cu)
    ZOR_DECLARE_SERIALIZE()

public:
    TriggerEventCountComponent() = default;
    ~TriggerEventCountComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    u32 getCount() const { return m_count; }
    bool isDone() const { return m_done; }

    // Instance data (cooked, not in checkpoints).
    u32 m_countThreshold = 0;

private:
    u32 m_count = 0;
    bool m_done = false;
    Event* m_resultEventCopy = nullptr; // owned
    LinkComponent* m_linkComponent = nullptr;
};

class TriggerEventCountComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerEventCountComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TriggerEventCountComponent)

public:
    TriggerEventCountComponent_Template() = default;
    // Deletes both events.
    ~TriggerEventCountComponent_Template() override;

    Event* m_countedEvent = nullptr; // owned; only its class matters
    Event* m_resultEvent = nullptr;  // owned
};
} // namespace ZOR
