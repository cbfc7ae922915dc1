#pragma once

#include "gameplay/GameInterface_Manifest.h"

// The registration lists of the game interface's own fill steps (the game's
// classes, per factory, in registration order).

namespace ZOR
{
// Every list of the game, in the order of the initFactories steps.
const RegistryManifest* getGameRegistryManifests(u32& count);
// The game's list of one fill function and factory, or null.
const RegistryManifest* findGameRegistryManifest(const char* fillFunction, const char* factory);
} // namespace ZOR
