#pragma once

#include "LKF/GPE/ThrowableObject.h"

// A throwable that breaks the first time it meets something after being
// thrown, or when it is hit: thrown to make a noise. Breaking plays its break
// animation, stops its physics, makes it unusable, plays the bounce sound and
// broadcasts the noise that non-player characters listen for; a few seconds
// later the actor is paused. The dog clears the breaks-on-hit flag while it
// holds the object in its mouth.

namespace ZOR
{
class Event;

class LKF_ThrowableAndBreakable : public LKF_ThrowableObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableAndBreakable, LKF_ThrowableObject)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 k_animBreak = 0xD927D697u;

    void Update(f32 dt) override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    void Broke();

    // The breaks-on-hit flag.
    bool isBreakable() const { return m_breaksOnHit; }
    void setBreakable(bool breakable) { m_breaksOnHit = breakable; }
    // The radius within which the noise of its breaking is heard: the
    // template's.
    f32 getSoundAreaRadius() const;
    f32 getBreakTimer() const { return m_breakTimer; }

private:
    f32 m_breakTimer = 0.0f;
    f32 m_breakDuration = 4.0f;
    bool m_breaksOnHit = true;
    bool m_hitRegistered = false;
};

class LKF_ThrowableAndBreakable_Template : public LKF_ThrowableObject_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableAndBreakable_Template, LKF_ThrowableObject_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ThrowableAndBreakable)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 m_soundAreaRadius = 11.0f;
};
} // namespace ZOR
