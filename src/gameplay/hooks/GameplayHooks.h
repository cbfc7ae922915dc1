#pragma once

#include "core/hooks/HookTables.h"
#include "gameplay/hooks/DetectorHooks.h"
#include "gameplay/hooks/FluidCharacterHooks.h"

#include <tuple>

// Every table of gameplay/hooks (the gameplay layer's calls into the game)
// at once, as EngineHooks.h lists the engine's. A new table's header is
// included here and its type added to GameplayHookTables.

namespace ZOR::hooks
{
using GameplayHookTables = std::tuple<DetectorHooks, FluidCharacterHooks>;

inline GameplayHookTables saveGameplayHooks()
{
    return saveHookTables<GameplayHookTables>();
}

inline void restoreGameplayHooks(const GameplayHookTables& tables)
{
    restoreHookTables(tables);
}
} // namespace ZOR::hooks
