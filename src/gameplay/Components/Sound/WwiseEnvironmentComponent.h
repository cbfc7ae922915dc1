#pragma once

#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Effects/BoxInterpolatorComponent.h"

// A region of the level that is a sound environment: sound objects inside
// send part of their signal to an auxiliary bus, weighted from 1 in the
// region's core to 0 at its edge. The audio adapter asks each registered
// environment for the weight at a moved sound object's position.

namespace ZOR
{
class WwiseEnvironmentComponent : public BoxInterpolatorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WwiseEnvironmentComponent, BoxInterpolatorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Mode : u32
    {
        Mode_Radial = 0, // circles around the actor
        Mode_Box = 1,    // the interpolator's boxes
    };

    WwiseEnvironmentComponent() = default;
    ~WwiseEnvironmentComponent() override = default;

    // Never updated: it works when the audio adapter asks.
    bool needsUpdate() const override { return false; }

    // Resolves the bus and registers with the audio adapter when it is
    // known; the radii come from the outer box's corners.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool hotReload) override;

    // The weight at a position (radial: linear in the squared (x, y)
    // distance between the radii; box: the interpolator's value; other
    // modes 0).
    f32 CalculateEnvValue(const Vec3d& position);
    u32 getAuxBusId() const { return m_auxBusId; }
    // The environment's weight at a position and its aux bus, for the audio
    // adapter (installed as AudioAdapterHooks::environmentValue).
    static f32 audioEnvironmentValue(WwiseEnvironmentComponent& environment, const Vec3d& position, u32& auxBus);
    f32 getInnerRadius() const { return m_innerRadius; }
    f32 getOuterRadius() const { return m_outerRadius; }

    StringID m_auxBusGUID = StringID(StringID::InvalidId);
    u32 m_mode = Mode_Radial;

protected:
    Vec2d getInputPos() const override { return Vec2d(m_lastInputPos.x, m_lastInputPos.y); }
    // The position comes from the adapter, never from the player.
    bool isMissingPlayer() const override { return false; }

private:
    f32 m_innerRadius = 0.5f;
    f32 m_outerRadius = 1.0f;
    u32 m_auxBusId = 0;
    Vec3d m_lastInputPos{0.0f, 0.0f, 0.0f};
};

class WwiseEnvironmentComponent_Template : public BoxInterpolatorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WwiseEnvironmentComponent_Template, BoxInterpolatorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(WwiseEnvironmentComponent)
};
} // namespace ZOR
