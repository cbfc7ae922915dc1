#pragma once

#include "engine/actors/ActorComponent.h"

// The base of the user-interface components. What the game interface needs of
// it today: its class id, found on an actor's components, and the placement
// that follows the device's aspect ratio when the device turns.

namespace ZOR
{
class UIComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIComponent, ActorComponent)

public:
    UIComponent() = default;
    ~UIComponent() override = default;

    // Moves a 2D actor placed with the screen ratio vertically for the current
    // screen: y is scaled by screen height / (screen width x 9 / 16) over the
    // factor last applied (a 16:9 screen gives 1).
    virtual void updateUIPositionForDeviceAspectRatio();

    f32 getAspectRatioFactor() const { return m_aspectRatioFactor; }

protected:
    f32 m_aspectRatioFactor = 1.0f;
};
} // namespace ZOR
