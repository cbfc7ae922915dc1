#pragma once

#include "engine/actors/ActorComponent.h"

// The light of a mine: each time its actor is hit (by anything but a
// harmless hit) it plays one effect through the actor's effect controller.

namespace ZOR
{
class MineLightComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MineLightComponent, ActorComponent)

public:
    static constexpr u32 k_lightFx = 0x31D0D596u;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

private:
    bool m_registered = false;
};

class MineLightComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MineLightComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MineLightComponent)
};
} // namespace ZOR
