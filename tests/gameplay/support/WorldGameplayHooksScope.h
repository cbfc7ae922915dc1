#pragma once

// The gameplay layer's engine tables for the length of a scope: installed by
// gameplay::installEngineHooks, and every table put back as it was when the
// scope ends (EngineHooksScope).

#include "EngineHooksScope.h"
#include "gameplay/EngineHooksInstall.h"

namespace ZOR::Test
{
class WorldGameplayHooksScope
{
public:
    WorldGameplayHooksScope() { gameplay::installEngineHooks(); }
    WorldGameplayHooksScope(const WorldGameplayHooksScope&) = delete;
    WorldGameplayHooksScope& operator=(const WorldGameplayHooksScope&) = delete;

private:
    EngineHooksScope m_saved;
};
} // namespace ZOR::Test
