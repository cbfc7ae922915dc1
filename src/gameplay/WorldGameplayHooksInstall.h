#pragma once

// The engine's world manager and worlds reach the actor spawn pools, the
// stims manager and the game manager's map broadcasts through these tables,
// the animations the game's speed factor, and friezes the region manager,
// the game materials and the water's game events (installed by
// gameplay::installEngineHooks).

namespace ZOR
{
struct AnimationHooks;
struct FriseHooks;
struct WorldGameplayHooks;

namespace gameplay
{
WorldGameplayHooks makeWorldGameplayHooks();
AnimationHooks makeAnimationHooks();
FriseHooks makeFriseHooks();
} // namespace gameplay
} // namespace ZOR
