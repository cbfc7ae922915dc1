#pragma once

#include "engine/actors/ActorComponent.h"

// Registers its actor with the AI manager, in the layer of the actor's
// depth, while the actor is active, and gives it the template's faction
// number there; the registration follows the actor's depth changes.

namespace ZOR
{
class FactionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FactionComponent, ActorComponent, 0x9A275982u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onDepthChanged(f32 oldDepth, f32 newDepth) override;
    void validate(bool& ok) override { ok = true; }

    bool isRegistered() const { return m_registered; }

private:
    bool m_registered = false;
};

class FactionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FactionComponent_Template, ActorComponent_Template, 0xCBB4C235u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FactionComponent)

public:
    u32 m_faction = 0;
};
} // namespace ZOR
