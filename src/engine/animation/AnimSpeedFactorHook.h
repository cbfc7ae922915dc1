#pragma once

#include "core/types.h"

// The game manager's speed factor as the animation code reads it (root
// motion is sped up with the game). The gameplay layer installs the hook at
// start-up; the engine never includes that layer.

namespace ZOR
{
using AnimSpeedFactorHook = f32 (*)();
// Installs the hook (null removes it).
void setAnimSpeedFactorHook(AnimSpeedFactorHook hook);
// The installed hook's value; 1 when none is installed.
f32 getAnimSpeedFactor();
} // namespace ZOR
