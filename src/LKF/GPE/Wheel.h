#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "engine/zinput/TouchData.h"

// A wheel the player turns (item type 12): a valve, a crank, a dial. While
// the player is in its wheel state it asks isRotating every frame; the
// wheel turns by the angular motion of the pad stick (or of a finger held
// on it), within its angle range or wrapping around, optionally in notches.
// It reports its position to the linked children tagged "WHEELINFO" and to
// its animation, may spring back to a rest angle when released, and on
// reaching an end announces "ON" or "OFF" to the linked children.

namespace ZOR
{
class LinkComponent;

class LKF_Wheel : public LKF_InteractiveGenComponent, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Wheel, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Stops listening when it goes while still active.
    ~LKF_Wheel() override;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void onReset() override;

    // Pad actions: the stick ("MOVEX", "MOVEY") and two buttons that turn
    // the wheel one way or the other.
    void Receive(u32 player, f32 value, const StringID& action) override;
    // Touches: a finger held 0.3 s turns the wheel; a shorter one is a tap.
    void Receive(const TouchDataList& touches) override;

    // Turns the wheel by this frame's input: 1 turned up, -1 down, 0 not.
    virtual i32 isRotating(f32 dt);
    bool isRotatingSucceed();
    bool isRotatingSucceedMax();
    bool isRotatingSucceedMin();
    // The position as a fraction of a turn, snapped to a notch when close.
    f32 getRotationForAnim() const;
    // Turned this frame (isRotating ran since the wheel's last update); the
    // player's lever repair clears it.
    bool isRotatingThisFrame() const { return m_rotatingThisFrame; }
    void clearRotating() { m_rotatingThisFrame = false; }

    // A blocked wheel waits for its handle.
    bool needsHandle() const { return m_blocked; }
    void setNeedsHandle(bool needs) { m_blocked = needs; }
    // A single-use wheel that reached an end is done.
    bool isOneShotDone() const { return m_singleUse && m_succeededLatched; }
    // Ready once the cool-down after a success has run out.
    bool isReady() const { return m_successCooldownLeft <= 0.0f; }
    // The wheel is activated as soon as a turn succeeds.
    bool activatesOnSuccess() const { return m_activatesOnSuccess; }
    void setActivatesOnSuccess(bool on) { m_activatesOnSuccess = on; }
    bool isOn() const { return isActivated(); }

    f32 getAngle() const { return m_angle; }
    void setAngle(f32 degrees)
    {
        m_angle = degrees;
        m_previousAngle = degrees;
    }
    f32 getTargetAngle() const { return m_targetAngle; }
    f32 getStepSize() const { return m_stepSize; }
    bool isSucceededPending() const { return m_succeededPending; }
    bool isTapped() const { return m_tapped; }
    const Vec2d& getInput() const { return m_input; }
    bool isInputActive() const { return m_inputActive; }
    f32 getSuccessCooldownLeft() const { return m_successCooldownLeft; }

    // Data settings.
    struct Settings
    {
        bool startOn = false;
        bool startBlocked = false;
        bool reservedWheelFlag = true;
        bool springBack = false;
        bool snapToSteps = false;
        f32 settleDelay = 0.0f;
        f32 returnSpeed = 1.0f;
        f32 successCooldown = 0.0f;
        f32 minAngle = -180.0f;
        f32 maxAngle = 180.0f;
        u32 steps = 0;
        f32 stepTolerance = 0.01f;
        bool wrap = false;
        f32 turnSpeed = 1.0f;
    };
    const Settings& getSettings() const { return m_settings; }
    void setSettings(const Settings& settings) { m_settings = settings; }

protected:
    void playSound(u32 id) const;
    void computeStepSize();
    bool endReached(bool upper) const;
    bool answerEnd(bool reached);
    void sendWheelInfo();
    void sendPositionInput();
    void announceSuccess();
    void stopLoopSound();
    void setOwnAnim(const StringID& anim, bool resetTime);
    void stopListening();

    Settings m_settings;
    bool m_blocked = false;
    bool m_succeededPending = false;
    bool m_succeededLatched = false;
    bool m_loopSoundPlaying = false;
    bool m_startSoundPlayed = false;
    bool m_rotatingThisFrame = false;
    bool m_wasRotating = false;
    f32 m_successCooldownLeft = 0.0f;
    f32 m_soundStopTimer = 0.0f;
    Vec2d m_input = Vec2d(0.0f, 0.0f);
    Vec2d m_previousInput = Vec2d(0.0f, 0.0f);
    bool m_inputActive = false;
    bool m_tapped = false;
    f32 m_touchTime = 0.0f;
    f32 m_angle = 0.0f;
    f32 m_previousAngle = 0.0f;
    f32 m_settleLeft = 0.0f;
    bool m_stepReached = false;
    f32 m_stepSize = 0.0f;
    f32 m_targetAngle = 0.0f;
    LinkComponent* m_link = nullptr;
    bool m_listening = false;
    bool m_activatesOnSuccess = false;
};

class LKF_Wheel_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Wheel_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Wheel)
};
} // namespace ZOR
