#pragma once

// The engine's tables and the gameplay layer's own (gameplay/hooks), saved
// when the scope begins and put back when it ends, as EngineHooksScope does
// for the engine's alone.

#include "EngineHooksScope.h"
#include "gameplay/hooks/GameplayHooks.h"

namespace ZOR::Test
{
class GameplayHooksScope
{
public:
    GameplayHooksScope() : m_saved(hooks::saveGameplayHooks()) {}
    ~GameplayHooksScope() { hooks::restoreGameplayHooks(m_saved); }
    GameplayHooksScope(const GameplayHooksScope&) = delete;
    GameplayHooksScope& operator=(const GameplayHooksScope&) = delete;

private:
    EngineHooksScope m_engine;
    hooks::GameplayHookTables m_saved;
};
} // namespace ZOR::Test
