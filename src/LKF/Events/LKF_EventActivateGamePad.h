#pragma once

#include "core/types.h"
#include "engine/events/Event.h"

// Pad control starts (true: a game controller connected) or ends (false).
// The menus, the dog's controller and the game manager switch between pad
// and touch control on it. The engine's input adapter sends it through the
// pad-activation hook that installLKFGamePadHook installs.

namespace ZOR
{
class LKF_EventActivateGamePad : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActivateGamePad, Event)

public:
    bool getActivate() const { return m_activate; }
    void setActivate(bool activate) { m_activate = activate; }

protected:
    bool m_activate = false; // runtime
};

// Installs the engine's pad-activation hook: broadcasts the event (built on
// the stack) through the event manager.
void installLKFGamePadHook();
} // namespace ZOR
