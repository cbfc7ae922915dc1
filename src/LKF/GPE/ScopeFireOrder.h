#pragma once

#include "engine/actors/ActorComponent.h"

// An aiming sequence seen through a scope or binoculars. A character using
// it, or the level, switches the scope on with EventActivate; an
// EventTrigger switches it on or off by its activate flag. Both reach it on
// its actor (registered when loading finishes) or directly.

namespace ZOR
{
class LKF_ScopeFireOrder : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScopeFireOrder, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    // Switches the scope on or off (nothing when it already is).
    void activateScope(bool on);
    bool isScopeActive() const { return m_scopeActive; }

private:
    bool m_scopeActive = false;
};

class LKF_ScopeFireOrder_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScopeFireOrder_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ScopeFireOrder)
};
} // namespace ZOR
