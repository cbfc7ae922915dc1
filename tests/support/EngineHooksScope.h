#pragma once

// Every table the engine reads from the layers above (engine/hooks), saved
// when the scope begins and put back when it ends (HookTablesScope.h): the
// scope of the engine's tests and of the layers' that sit on the engine
// without the gameplay library (the adapters, the mobile layer). The tests
// of the gameplay library and above hold GameplayHooksScope.h or
// AppHooksScope.h, which save their layers' tables too. The platform's
// sound-engine table is in none of them: the sound engine's adapter installs
// it while it listens, and the audio session's reset empties it.

#include "HookTablesScope.h"
#include "engine/hooks/EngineHooks.h"

namespace ZOR::Test
{
using EngineHooksScope = HookTablesScope<hooks::EngineHookTables>;
} // namespace ZOR::Test
