#pragma once

#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Publishes, every update, the actor's speed and the three components of its
// velocity over the last frame (world units per second) as named float
// inputs, to the actor and to its linked children. Inputs left invalid are
// not sent.

namespace ZOR
{
class LinkComponent;

class SpeedInputProviderComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpeedInputProviderComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    SpeedInputProviderComponent() = default;
    ~SpeedInputProviderComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Takes the current position as the reference, so that no jump is
    // measured across an inactive period.
    void onBecomeActive() override;
    // A step of no time measures nothing: it sends nothing and keeps the
    // reference position.
    void Update(f32 dt) override;

    f32 getSpeed() const { return m_speed; }

private:
    void sendInputEvent(const StringID& input, f32 value);

    LinkComponent* m_linkComponent = nullptr;
    Vec3d m_previousPos{0.0f, 0.0f, 0.0f};
    f32 m_speed = 0.0f;
};

class SpeedInputProviderComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpeedInputProviderComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SpeedInputProviderComponent)

public:
    StringID m_speedInput = StringID(StringID::InvalidId);
    StringID m_speedXInput = StringID(StringID::InvalidId);
    StringID m_speedYInput = StringID(StringID::InvalidId);
    StringID m_speedZInput = StringID(StringID::InvalidId);
};
} // namespace ZOR
