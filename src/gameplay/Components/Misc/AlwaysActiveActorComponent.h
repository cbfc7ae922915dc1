#pragma once

#include "engine/actors/ActorComponent.h"

// Makes its actor always active (updated by the world update even out of the
// camera's range) from an event of the configured activating class until an
// event of the deactivating class, the end of the time limit, or, when asked,
// the moment the actor has been seen in the first view and has left it.

namespace ZOR
{
class Event;

class AlwaysActiveActorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AlwaysActiveActorComponent, ActorComponent, 0xC6FD064Eu)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    bool isActive() const { return m_active; }
    bool wasSeenOnScreen() const { return m_seenOnScreen; }
    f32 getElapsed() const { return m_elapsed; }

private:
    const class AlwaysActiveActorComponent_Template* getAlwaysActiveTemplate() const;
    void switchOff();

    f32 m_elapsed = 0.0f;
    bool m_active = false;
    bool m_seenOnScreen = false;
};

class AlwaysActiveActorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AlwaysActiveActorComponent_Template, ActorComponent_Template, 0x555E08BFu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AlwaysActiveActorComponent)

public:
    AlwaysActiveActorComponent_Template() = default;
    ~AlwaysActiveActorComponent_Template() override;
    AlwaysActiveActorComponent_Template(const AlwaysActiveActorComponent_Template&) = delete;
    AlwaysActiveActorComponent_Template& operator=(const AlwaysActiveActorComponent_Template&) = delete;

    // Seconds; negative: no limit.
    f32 m_duration = -1.0f;
    bool m_untilLeftScreen = false;
    // Used for their classes only (owned; null: none).
    Event* m_activateEvent = nullptr;
    Event* m_deactivateEvent = nullptr;
};
} // namespace ZOR
