#pragma once

#include "core/math/Angle.h"
#include "gameplay/AI/Actions/AIAction.h"

// The classic AI bouncer: rebounds from the ground (the incoming speed
// reflected on the edge it lands on, pushed with the bounce force) and from
// walls (the speed mirrored on the wall's line, applied at the next update),
// while its horizontal speed is braked above a maximum. It never finishes
// by itself, not even on an end marker.

namespace ZOR
{
class AIBounceAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBounceAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Also listens for EventBlockedByPolyline on the actor.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void update(f32 dt) override;
    // Wall hits only: an end marker does not finish the bouncer.
    void onEvent(Event* event) override;
    void onActivate() override;

    const Vec2d& getRedirectedSpeed() const { return m_redirectedSpeed; }

private:
    Vec2d m_redirectedSpeed = Vec2d(0.0f, 0.0f);
    Vec2d m_previousSpeed = Vec2d(0.0f, 0.0f);
};

class AIBounceAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBounceAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIBounceAction)

public:
    // Bounce.
    static constexpr u32 DefaultAnimation = 0x19244CF4u;

    AIBounceAction_Template() { m_animation = StringID(DefaultAnimation); }

    f32 m_maxHorizontalSpeed = 1.0f;
    f32 m_bounceForce = 400.0f;
    f32 m_brakeFactor = 1000.0f;
    // Read from data, not used.
    Angle m_bounceAngle = Angle(0.6108652f);
};
} // namespace ZOR
