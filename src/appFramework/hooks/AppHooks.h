#pragma once

#include "appFramework/hooks/MapLoadingHooks.h"
#include "appFramework/hooks/ShellMainHooks.h"
#include "core/hooks/HookTables.h"

#include <tuple>

// Every table of appFramework/hooks (the application's calls into the host
// that runs it) at once, as engine/hooks/EngineHooks.h lists the engine's. A
// new table's header is included here and its type added to AppHookTables.

namespace ZOR::hooks
{
using AppHookTables = std::tuple<MapLoadingHooks, ShellMainHooks>;
} // namespace ZOR::hooks
