#pragma once

// The engine's table onto the online layer (engine/hooks/OnlineModuleHooks.h),
// installed from here and only here: at start-up, before the network
// services are initialised.

namespace ZOR::online
{
// Installs the module managers' registrars and the live modules' services.
void installEngineHooks();
// Empties what installEngineHooks filled.
void removeEngineHooks();
} // namespace ZOR::online
