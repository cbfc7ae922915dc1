#pragma once

// Gives the engine's world manager and worlds their way to the actor spawn
// pools, the stims manager and the game manager's map broadcasts, and
// friezes their way to the region manager and the game materials.

namespace ZOR
{
namespace gameplay
{
void installWorldGameplayHooks();
} // namespace gameplay
} // namespace ZOR
