#pragma once

#include "LKF/GPE/Wheel.h"
#include "core/container/vector.h"

#include <initializer_list>

// A combination dial: a wheel turned a full turn round, whose notches are
// the digits shown as patches of a linked dial actor (tagged "GEAR"). A digit
// the dial rests on blinks, and counts as entered when the blink runs out;
// once as many digits as the combination holds are entered they are checked:
// the right ones unlock it (the digits confirmed, the unlock senders fired
// after the unlock time, the lock disabled), wrong ones fail it (the digits
// highlighted, the fail senders fired, the dial spun back to 0). Letting go
// of the dial with digits entered checks at once.

namespace ZOR
{
class AnimatedComponent;
class AnimLightComponent;

class LKF_SafeLock : public LKF_Wheel
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SafeLock, LKF_Wheel)
    ZOR_DECLARE_SERIALIZE()

public:
    enum LockState : i32
    {
        Lock_Locked = 0,
        Lock_Unlocked = 3,
    };
    enum TryResult : i32
    {
        Try_None = 0,
        Try_RightSoFar = 1,
        Try_Wrong = 2,
        Try_Right = 3,
    };
    enum PatchState : u32
    {
        Patches_Rest = 0,
        Patches_Highlight = 1,
        Patches_Confirmed = 2,
    };

    // A full turn, wrapping, no spring-back.
    LKF_SafeLock();
    ~LKF_SafeLock() override;

    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onReset() override;
    void setStatus(u32 status) override;
    // Always valid; a dial without notches (its digits are the notch
    // indexes) is reported in the log.
    void validate(bool& ok) override;

    virtual void UpdateLockActor(AnimatedComponent* dial);
    virtual i32 tryUnlock();
    virtual void unlock();
    virtual void onFail();
    // The digit under the dial: the notch index, running downwards with the
    // angle.
    virtual u32 getCurrentValue() const;
    void setPatches(u32 state);
    void playFX(const StringID& id);

    // The template's timings and effects.
    struct Timing
    {
        f32 blinkDuration = 1.5f;
        f32 blinkPeriod = 0.3333f;
        f32 unlockDuration = 1.0f;
        StringID blinkFX;
        StringID digitFX;
        StringID unlockFX;
        StringID failFX;
        StringID tickFX;
    };
    const Timing& getTiming() const;

    const vector<u16>& getCombination() const { return m_combination; }
    template <typename Digits>
    void setCombination(const Digits& digits)
    {
        m_combination.clear();
        for (u16 digit : digits)
            m_combination.push_back(digit);
    }
    void setCombination(std::initializer_list<u16> digits) { setCombination<std::initializer_list<u16>>(digits); }
    bool isZeroBased() const { return m_zeroBased; }
    void setZeroBased(bool zeroBased) { m_zeroBased = zeroBased; }
    const vector<u16>& getEntered() const { return m_entered; }
    i32 getLockState() const { return m_lockState; }
    bool isUnlocked() const { return m_lockState == Lock_Unlocked; }
    f32 getResetTimer() const { return m_resetTimer; }
    f32 getBlinkTimer() const { return m_blinkTimer; }
    // Senders made in code (owned).
    EventSender& addFailSender();
    EventSender& addUnlockSender();
    // The event sent to the children tagged "Code<digit>" (owned).
    void setCodeEvent(Event* event);

    static constexpr f32 ResetDuration = 0.5f;

private:
    bool isEntered(u32 digit) const;
    void setDigitPatch(u32 digit, u32 state);
    void rumble(const char* pattern) const;
    void clearSenders();
    AnimLightComponent* dialAnim() const;

    vector<u16> m_combination;
    bool m_zeroBased = false;
    vector<EventSender*> m_failSenders;
    vector<EventSender*> m_unlockSenders;
    Event* m_codeEvent = nullptr;

    vector<u16> m_entered;
    i32 m_lockState = Lock_Locked;
    u32 m_lastValue = 0;
    f32 m_resetTimer = 0.0f;
    f32 m_lastAngle = 0.0f;
    f32 m_blinkTimer = 0.0f;
    ActorRef m_dial;
};

class LKF_SafeLock_Template : public LKF_Wheel_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SafeLock_Template, LKF_Wheel_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_SafeLock)
    ZOR_DECLARE_SERIALIZE()

public:
    const LKF_SafeLock::Timing& getTiming() const { return m_timing; }
    void setTiming(const LKF_SafeLock::Timing& timing) { m_timing = timing; }

private:
    LKF_SafeLock::Timing m_timing;
};
} // namespace ZOR
