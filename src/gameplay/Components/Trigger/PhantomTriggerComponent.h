#pragma once

#include "gameplay/Components/Trigger/TriggerComponent.h"

// A trigger that reads its actor's phantom detector rather than its first
// detector.

namespace ZOR
{
class PhantomTriggerComponent : public TriggerComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhantomTriggerComponent, TriggerComponent)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void validate(bool& ok) override { ok = true; }
};

class PhantomTriggerComponent_Template : public TriggerComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhantomTriggerComponent_Template, TriggerComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PhantomTriggerComponent)
};
} // namespace ZOR
