#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// An item the player can throw. What the player reads: who threw it, whether
// it is flying, and startThrow (called when the throw leaves the hand).

namespace ZOR
{
class LKF_ThrowableObject : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableObject, LKF_InteractiveGenComponent)

public:
    const ActorRef& getThrower() const { return m_thrower; }
    void setThrower(const ActorRef& thrower) { m_thrower = thrower; }
    bool isThrown() const { return m_thrown; }
    void setThrown(bool thrown) { m_thrown = thrown; }
    // The item leaves the hand: thrown until it is grabbed again.
    virtual void startThrow() { m_thrown = true; }
    // The base's grab, and the item is no longer thrown.
    void onGrab() override
    {
        LKF_InteractiveGenComponent::onGrab();
        m_thrown = false;
    }

protected:
    ActorRef m_thrower;
    bool m_thrown = false;
};

class LKF_ThrowableObject_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ThrowableObject_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ThrowableObject)
};
} // namespace ZOR
