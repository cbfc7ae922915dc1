#pragma once

// Installs the engine's pad-activation hook: on a game pad connected or
// disconnected it broadcasts an LKF_EventActivateGamePad (built on the stack)
// through the event manager.

namespace ZOR
{
void installLKFGamePadHook();
} // namespace ZOR
