#pragma once

#include "core/types.h"

// Scroll physics on one scalar coordinate: a drag follows the finger (with
// resistance beyond the limits), a release with speed runs on as momentum
// that stops inside the overscroll margin, and at rest the position settles
// back to the limits or to the nearest whole step along an easing curve.

namespace ZOR
{
class DragScrolling
{
public:
    enum Transition : i32
    {
        Transition_None = -1,
        Transition_Settle = 0,
        Transition_ChainedSettle = 1,
        Transition_Momentum = 2,
        Transition_ScrollTo = 3,
    };

    void dragReset(f32 x);
    void transitionCancel();
    // Whether the movement is a drag (the threshold was passed).
    bool dragMove(f32 x);
    // Whether the touch that ends was a drag.
    bool dragEnd(f32 x);
    // An animated scroll whose speed makes it stop exactly at `to`.
    void dragTo(f32 from, f32 to);
    bool transitionIsJustEnd() const;
    // The new position after dt seconds.
    f32 dragUpdate(f32 pos, f32 min, f32 max, f32 step, f32 dt);

    // The easing curve: 1 at t = 0 falling to 0 at |t| = 1.
    f64 damping(f32 t) const;
    // Distance and duration of a momentum with speed v inside the rooms.
    void momentumSpeed(f32 v, f32 roomNeg, f32 roomPos);

    f32 m_speed = 0.0f;
    f32 m_lastPosition = 0.0f;
    f32 m_dragDistance = 0.0f;
    f32 m_lastDelta = 0.0f;
    bool m_isDragging = false;
    i32 m_prevTransition = Transition_None;
    i32 m_transition = Transition_None;
    f32 m_progress = -1.0f;
    f32 m_transitionDistance = 0.0f;
    f32 m_transitionDuration = 0.0f;
    f32 m_snapDuration = 1.0f;
    f32 m_overscrollMargin = 0.0f;
    f32 m_dragThreshold = 0.0f;
    f32 m_speedSmoothing = 0.75f;
    f32 m_deceleration = 2.5f;
    f32 m_momentumDurationFactor = 1.2f;
    f32 m_curve[4] = {0.0f, 0.0f, 0.25f, 1.0f};
    f32 m_overscrollResistance = 3.0f;

private:
    void clearTransition();
};
} // namespace ZOR
