#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A wheel the player turns. What the player reads: whether it needs a
// handle, whether a one-shot wheel is done, its cool-down (ready once run
// out), whether it is turning and its on state.

namespace ZOR
{
class LKF_Wheel : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Wheel, LKF_InteractiveGenComponent)

public:
    bool needsHandle() const { return m_needsHandle; }
    void setNeedsHandle(bool needs) { m_needsHandle = needs; }
    bool isOneShotDone() const { return m_oneShotDone; }
    void setOneShotDone(bool done) { m_oneShotDone = done; }
    f32 getCoolDown() const { return m_coolDown; }
    void setCoolDown(f32 seconds) { m_coolDown = seconds; }
    bool isReady() const { return m_coolDown <= 0.0f; }
    bool isRotating() const { return m_rotating; }
    void setRotating(bool rotating) { m_rotating = rotating; }
    // Whether the wheel turns this frame; isRotatingSucceed tells whether
    // the turn reached its goal, getRotationForAnim the turn's progress fed
    // to the user's animation.
    bool isRotating(f32) const { return m_rotating; }
    bool isRotatingSucceed() const { return m_rotatingSucceed; }
    void setRotatingSucceed(bool on) { m_rotatingSucceed = on; }
    f32 getRotationForAnim() const { return m_rotationForAnim; }
    void setRotationForAnim(f32 value) { m_rotationForAnim = value; }
    // The wheel is activated as soon as a turn succeeds.
    bool activatesOnSuccess() const { return m_activatesOnSuccess; }
    void setActivatesOnSuccess(bool on) { m_activatesOnSuccess = on; }
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

private:
    bool m_needsHandle = false;
    bool m_oneShotDone = false;
    f32 m_coolDown = 0.0f;
    bool m_rotating = false;
    bool m_on = false;
    bool m_rotatingSucceed = false;
    f32 m_rotationForAnim = 0.0f;
    bool m_activatesOnSuccess = false;
};

class LKF_Wheel_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Wheel_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Wheel)
};
} // namespace ZOR
