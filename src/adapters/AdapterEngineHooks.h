#pragma once

// The engine's tables onto the adapters (engine/hooks), installed from here
// and only here: the mobile file manager's adapter installs them when it is
// made. (The sound engine's hook onto the platform's audio session is
// installed when the sound engine starts listening: its presence is that
// listening.)

namespace ZOR
{
// Installs every table of engine/hooks the adapters fill.
void installAdapterEngineHooks();
// Empties every table installAdapterEngineHooks fills.
void removeAdapterEngineHooks();
} // namespace ZOR
