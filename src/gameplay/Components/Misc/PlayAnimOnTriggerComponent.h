#pragma once

#include "engine/actors/ActorComponent.h"

// Plays one animation when a trigger is entered (or an "open" signal comes)
// and another when it is left (or a "Close" signal comes).

namespace ZOR
{
class AnimLightComponent;

class PlayAnimOnTriggerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimOnTriggerComponent, ActorComponent, 0x1BB0CA85u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;

private:
    AnimLightComponent* m_animComponent = nullptr;
};

class PlayAnimOnTriggerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimOnTriggerComponent_Template, ActorComponent_Template, 0xA49D4BD7u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayAnimOnTriggerComponent)

public:
    StringID m_activateAnim;
    StringID m_deactivateAnim;
    bool m_useGenericEvent = false;
};
} // namespace ZOR
