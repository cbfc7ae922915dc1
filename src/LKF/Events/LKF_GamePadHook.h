#pragma once

#include "engine/hooks/InputHooks.h"

// The engine's pad-activation entry: on a game pad connected or disconnected
// it broadcasts an LKF_EventActivateGamePad (built on the stack) through the
// event manager. Installed by LKF_installEngineHooks.

namespace ZOR
{
InputHooks makeLKFInputHooks();
} // namespace ZOR
