#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// The motor of a fan or propeller set by a throttle. A wheel reports how far
// it is turned ("WHEELINFO", in hundredths of a turn); the motor picks a speed
// band (slow, medium, fast) and plays its animation, and glides its actor
// between the positions of its linked "SLOW" (0 %) and "FAST" (100 %)
// markers, more slowly after a drop to a lower band. An activation switches
// it off and on, except on a zeppelin sail.

namespace ZOR
{
class AnimLightComponent;

class LKF_MoteurVentilateur : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MoteurVentilateur, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Band : u8
    {
        Band_Slow = 0,
        Band_Mid = 1,
        Band_Fast = 2,
    };

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onCheckpointLoaded() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    bool isActive() const { return m_active; }
    f32 getThrottle() const { return m_throttle; }
    f32 getGlideRate() const { return m_glideRate; }
    u8 getBand() const { return m_band; }
    u8 getPreviousBand() const { return m_previousBand; }
    StringID getCurrentAnim() const { return m_currentAnim; }

    // Level data.
    bool m_activeAtStart = true;
    f32 m_slowThreshold = 0.33f;
    f32 m_midThreshold = 0.66f;
    StringID m_slowAnim;
    StringID m_midAnim;
    StringID m_fastAnim;
    f32 m_speedUpRate = 3.0f;
    f32 m_slowDownRate = 0.5f;

private:
    void onThrottle(f32 percent);

    AnimLightComponent* m_animComponent = nullptr;
    bool m_active = true;
    f32 m_throttle = 0.5f;
    f32 m_glideRate = 1.0f;
    StringID m_requestedAnim;
    StringID m_currentAnim;
    u8 m_band = Band_Mid;
    u8 m_previousBand = Band_Mid;
};

class LKF_MoteurVentilateur_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MoteurVentilateur_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_MoteurVentilateur)
};
} // namespace ZOR
