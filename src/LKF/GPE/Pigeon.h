#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"

// A carrier pigeon: told "OPEN" it rises along a vertical line from where it
// was placed (3.5 units a second, up to maxHeight), told "Close" it sinks
// back. A hit plays its hit animation, gives the reward and makes it
// unusable. What it carries is its linked actor tagged "tag": the character
// that catches the pigeon ends up holding that.

namespace ZOR
{
class LKF_Pigeon : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Pigeon, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Vertical speed (units per second) while flying.
    static constexpr f32 FlightSpeed = 3.5f;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    // The carried object: the last linked actor tagged "tag" (invalid:
    // none); every such actor is set running.
    ActorRef getTag();
    // Plays "HIT", gives the reward and makes the pigeon unusable.
    void Hit();

    f32 getMaxHeight() const { return m_maxHeight; }
    void setMaxHeight(f32 height) { m_maxHeight = height; }
    f32 getFlightHeight() const { return m_flightHeight; }
    // -1 sinking, 0 still, +1 rising.
    i32 getFlightDirection() const { return m_flightDirection; }
    const Vec2d& getHomePosition() const { return m_homePosition; }
    bool isHitPlaying() const { return m_hitPlaying; }

private:
    f32 m_maxHeight = 3.5f;
    f32 m_reservedSpeed = 3.5f;
    f32 m_flightHeight = 0.0f;
    i32 m_flightDirection = 0;
    Vec2d m_homePosition = Vec2d(0.0f, 0.0f);
    bool m_hitPlaying = false;
    bool m_hitRegistered = false;
};

class LKF_Pigeon_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Pigeon_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Pigeon)
};
} // namespace ZOR
