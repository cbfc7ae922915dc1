#pragma once

// The engine's tables onto the adapters (engine/hooks), installed from here
// and only here: the mobile file manager's adapter installs them when it is
// made and removes them when the last one goes. (The sound engine's hook
// onto the platform's audio session is installed when the sound engine
// starts listening: its presence is that listening.)

#include "engine/hooks/DlcTransferHooks.h"

#include <tuple>

namespace ZOR
{
// The tables the adapters fill.
using AdapterHookTables = std::tuple<DlcTransferHooks>;

// Installs every table of engine/hooks the adapters fill.
void installAdapterEngineHooks();
// Empties every table installAdapterEngineHooks fills.
void removeAdapterEngineHooks();
} // namespace ZOR
