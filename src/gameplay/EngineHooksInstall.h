#pragma once

// The engine's tables onto the gameplay layer (src/engine/hooks), installed
// from this one place: every table the layer fills, at once.

namespace ZOR
{
namespace gameplay
{
// Installs every table of this layer (createGameInterface does, and the
// application before the registry starts; installing twice is harmless).
void installEngineHooks();
// Sets every table installEngineHooks installs back to empty.
void removeEngineHooks();
} // namespace gameplay
} // namespace ZOR
