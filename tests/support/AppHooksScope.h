#pragma once

// Every upward table of the program: the engine's, the gameplay layer's onto
// the game and the application's onto the host (appFramework/hooks, the map
// loading and shell tables), saved when the scope begins and put back when
// it ends (HookTablesScope.h): the scope of the application's tests and the
// host's.

#include "HookTablesScope.h"
#include "appFramework/hooks/AppHooks.h"
#include "engine/hooks/EngineHooks.h"
#include "gameplay/hooks/GameplayHooks.h"

namespace ZOR::Test
{
using AppHooksScope = HookTablesScope<hooks::EngineHookTables, hooks::GameplayHookTables, hooks::AppHookTables>;
} // namespace ZOR::Test
