#pragma once

// The engine's tables and the gameplay layer's onto the game
// (gameplay/hooks), saved when the scope begins and put back when it ends
// (HookTablesScope.h): the scope of the gameplay library's tests and the
// game's.

#include "HookTablesScope.h"
#include "engine/hooks/EngineHooks.h"
#include "gameplay/hooks/GameplayHooks.h"

namespace ZOR::Test
{
using GameplayHooksScope = HookTablesScope<hooks::EngineHookTables, hooks::GameplayHookTables>;
} // namespace ZOR::Test
