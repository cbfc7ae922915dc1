#pragma once

#include "gameplay/Components/Trigger/TriggerComponent.h"

// A trigger whose every enter or exit send first goes straight to the linked
// actors not tagged as watched ("Death"), and is never delayed.

namespace ZOR
{
class DeathTriggerComponent : public TriggerComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DeathTriggerComponent, TriggerComponent)

public:
    void sendEvent(ActorRef activator, bool enter, bool retrigger) override;
    void validate(bool& ok) override { ok = true; }
};

class DeathTriggerComponent_Template : public TriggerComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DeathTriggerComponent_Template, TriggerComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DeathTriggerComponent)
};
} // namespace ZOR
