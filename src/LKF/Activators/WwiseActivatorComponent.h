#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Ties level events to the music: when the playing music passes the custom
// cue named cueName, the component sends its event to the actors linked from
// its actor. It hears cues only while it is active.

namespace ZOR
{
class LinkComponent;

class WwiseActivatorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WwiseActivatorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    WwiseActivatorComponent() = default;
    ~WwiseActivatorComponent() override;
    WwiseActivatorComponent(const WwiseActivatorComponent&) = delete;
    WwiseActivatorComponent& operator=(const WwiseActivatorComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    Event* getCueEvent() const { return m_cueEvent; }
    // Takes ownership of the event (the previous one is deleted).
    void setCueEvent(Event* event);

    StringID m_cueName;

private:
    void listen(bool on);

    Event* m_cueEvent = nullptr;
    LinkComponent* m_links = nullptr;
    bool m_listening = false;
};

class WwiseActivatorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WwiseActivatorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(WwiseActivatorComponent)
};
} // namespace ZOR
