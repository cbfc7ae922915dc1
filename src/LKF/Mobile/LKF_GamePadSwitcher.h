#pragma once

#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Shows its actor's picture, animation and text only while a game pad is
// connected or, inverted by its template, only while none is (pad button
// hints against touch hints). It follows the pad at activation and on every
// LKF_EventActivateGamePad.

namespace ZOR
{
class LKF_GamePadSwitcher : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GamePadSwitcher, ActorComponent)

public:
    LKF_GamePadSwitcher() = default;
    ~LKF_GamePadSwitcher() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void Update(f32) override {}
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override {}
    // Shown or hidden from the pad state, the hidden graphics not updated.
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Whether the graphics show for that pad state.
    bool shownFor(bool padConnected) const;

private:
    void apply(bool shown, bool setUpdates);
};

class LKF_GamePadSwitcher_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GamePadSwitcher_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_GamePadSwitcher)

public:
    // Show the graphics while no pad is connected (touch hints).
    bool m_showWithoutPad = false;
};
} // namespace ZOR
