#pragma once

// The engine's tables onto the gameplay layer (engine/hooks), installed from
// here and only here: createGameInterface() installs them.

namespace ZOR::gameplay
{
// Installs every table of engine/hooks this layer fills.
void installEngineHooks();
// Empties every table installEngineHooks fills.
void removeEngineHooks();
} // namespace ZOR::gameplay
