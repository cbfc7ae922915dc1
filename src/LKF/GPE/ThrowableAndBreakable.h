#pragma once

#include "LKF/GPE/ThrowableObject.h"

// A throwable item that breaks when it lands; the breakable flag is cleared
// while something (the dog's mouth) holds it safely.

namespace ZOR
{
class LKF_ThrowableAndBreakable : public LKF_ThrowableObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableAndBreakable, LKF_ThrowableObject)

public:
    bool isBreakable() const { return m_breakable; }
    void setBreakable(bool breakable) { m_breakable = breakable; }
    // The radius within which the noise of its breaking is heard.
    f32 getSoundAreaRadius() const { return m_soundAreaRadius; }
    void setSoundAreaRadius(f32 radius) { m_soundAreaRadius = radius; }

private:
    bool m_breakable = true;
    f32 m_soundAreaRadius = 0.0f;
};

class LKF_ThrowableAndBreakable_Template : public LKF_ThrowableObject_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableAndBreakable_Template, LKF_ThrowableObject_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ThrowableAndBreakable)
};
} // namespace ZOR
