#pragma once

// The game's entry into the gameplay library: the creator of its interface
// object, which the program registers before start-up so that
// gameplay::createGameInterface makes the game's.

namespace ZOR
{
class GameInterface;

namespace gameplay
{
// A new LKF_GameInterface (memory category 18), or null when it cannot be
// allocated.
GameInterface* createLKFGameInterface();
// Registers createLKFGameInterface as the program's creator.
void installLKFGameInterface();
} // namespace gameplay
} // namespace ZOR
