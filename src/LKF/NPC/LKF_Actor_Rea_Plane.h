#pragma once

#include "LKF/NPC/LKF_Actor_Rea.h"
#include "core/math/Color.h"

// A reactive aircraft: a hit sets it falling along its flight (its ground
// movement takes over with a low physics multiplier); while it falls it
// nose-dives along its speed, sinks into the depth and darkens, and it
// crashes (crash animation and effect, camera shake, pad rumble) once below
// its crash height.

namespace ZOR
{
class FXControllerComponent;

class LKF_Actor_Rea_Plane : public LKF_Actor_Rea
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Plane, LKF_Actor_Rea)
    ZOR_DECLARE_SERIALIZE()

public:
    // The gravity multiplier of a falling plane.
    static constexpr f32 FallPhysicsMultiplier = 0.04f;
    // The pad rumble of a crash.
    static constexpr u32 CrashRumble = 5;

    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onResourceReady() override;
    void onEventHit(LKF_EventHit* hit) override;
    bool onHit(f32 dt) override;

    void Crash();
    bool hasCrashed() const { return m_crashed; }
    // How far the fall has gone from the hit height to the crash height;
    // 1 when the plane was hit at its crash height.
    f32 getFallRatio() const;

    f32 m_crashHeight = -7.0f;
    f32 m_fallDepth = -20.0f;
    StringID m_crashShake;
    Color m_fallColor = Color::grey();
    Color m_fallColor2 = Color(0.1f, 0.1f, 0.1f, 0.5f);

    LKF_Actor_Rea_Plane();

private:
    FXControllerComponent* m_fxComponent = nullptr;
    bool m_crashed = false;
    f32 m_hitHeight = 0.0f;
    f32 m_hitDepth = 0.0f;
    Color m_startColor = Color::white();
    Color m_startColor2 = Color::white();
};

class LKF_Actor_Rea_Plane_Template : public LKF_Actor_Rea_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Plane_Template, LKF_Actor_Rea_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Actor_Rea_Plane)

public:
    u32 m_collisionFilter = 2;
    StringID m_hitFx;
    StringID m_hitFx2;
    StringID m_crashFx;
    StringID m_crashAnim;
};
} // namespace ZOR
