#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

// What the playable characters built on LKF_Tavish share: their activation
// tuning and the reduced interaction choice of the characters that neither
// throw, aim, give, heal nor drive by their own choice.

namespace ZOR
{
class LKF_Tavish;

// The values a character sets after the controller's own activation.
void applyCharacterTuning(LKF_Tavish& character, f32 moveBlendRate, f32 walkSpeedFactor, const Vec2d& aimOriginOffset);

// The interaction choice of a character limited to grabbing, using, the dog
// and moving into depth (only after checkInteraction(false) accepts).
void handleReducedInteraction(LKF_Tavish& character);
} // namespace ZOR
