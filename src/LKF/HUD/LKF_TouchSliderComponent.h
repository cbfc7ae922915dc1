#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// A 2D panel that slides on request between its open position (where it was
// placed) and a closed position to its right, with an eased motion. The
// slide distance comes from the actor's bound children named "waypoint_...";
// the end of an animated closing slide is broadcast as LKF_EventEndSliding.

namespace ZOR
{
class LKF_TouchSliderComponent_Template;

class LKF_TouchSliderComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_TouchSliderComponent, ActorComponent)

public:
    // Slide distance of a panel without waypoints.
    static constexpr f32 DefaultSlideDistance = 380.0f;

    LKF_TouchSliderComponent() = default;
    ~LKF_TouchSliderComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // The actor stays active; its position is the open position.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Measures the slide and puts the panel at its start state.
    void onBecomeActive() override;
    void Update(f32 dt) override;

    // To the open (placed) or the closed position, at once or sliding.
    void open(bool immediate);
    void close(bool immediate);

    bool isOpen() const { return m_isOpen; }
    bool isMoving() const { return m_moving; }
    f32 getSlideDistance() const { return m_slideDistance; }
    const Vec2d& getOpenPos() const { return m_openPos; }
    Vec2d getClosedPos() const { return Vec2d(m_openPos.x + m_slideDistance, m_openPos.y); }

private:
    const LKF_TouchSliderComponent_Template* getSliderTemplate() const;
    void startMove(bool open, bool immediate);
    void measureSlide();

    bool m_moving = false;
    f32 m_timer = 0.0f;
    f32 m_slideDistance = DefaultSlideDistance;
    Vec2d m_openPos;
    Vec2d m_targetPos;
    bool m_isOpen = true;
};

class LKF_TouchSliderComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_TouchSliderComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_TouchSliderComponent)

public:
    f32 m_slideDuration = 1.0f;
    bool m_startOpen = true;
    bool m_applyStartState = false;
};
} // namespace ZOR
