#pragma once

#include "core/types.h"

namespace ZOR
{
class Actor;
class Color;

// Tints and/or fades an actor and what it holds: its graphic component (alpha,
// colour factor of the primitive parameters), its text boxes (reached through
// the receivers the upper layers install) and, for a sub-scene actor, every
// actor and frieze of its sub scene, recursively. Only what is asked changes:
// setting only the alpha leaves colours alone, and the reverse.
void setColorAndAlpha(const Actor* actor, bool setColor, const Color& color, bool setAlpha, f32 alpha);
} // namespace ZOR
