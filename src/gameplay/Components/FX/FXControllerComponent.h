#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// FXControllerComponent: the effect controller gameplay plays its effects
// and sounds through. What is here so far is what the effect banks read of
// its template: the feedback tags, the names of the feedback effects whose
// descriptions a bank on the same actor acquires from the feedback effect
// manager. The engine reads them through the hook installFxControllerHooks
// sets.

namespace ZOR
{
class FXControllerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FXControllerComponent, ActorComponent)

public:
    FXControllerComponent() = default;
    ~FXControllerComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

class FXControllerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FXControllerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FXControllerComponent)

public:
    FXControllerComponent_Template() = default;
    ~FXControllerComponent_Template() override = default;

    const vector<StringID>& getFeedbackTags() const { return m_feedbackTags; }

    vector<StringID> m_feedbackTags;
};

// Lets the engine's effect banks read the feedback names of an actor
// template's effect controller.
void installFxControllerHooks();
} // namespace ZOR
