#pragma once

// The box the render-steering components (post effects, render parameters,
// fog boxes) give their actor every frame: the actor's scale as width and
// height (taken by absolute value, so a mirrored actor gives the same box),
// centred on the actor's 2D position, grown into the actor's box.

namespace ZOR
{
class Pickable;

void growUnitScaledAABB(Pickable& pickable);
} // namespace ZOR
