#pragma once

// Every table the engine reads from the layers above, saved when the scope
// begins and put back when it ends: a test installs what it needs (all of a
// layer's tables through its install function, or one entry by hand) and
// leaves the tables as the next test expects them.

#include "engine/hooks/EngineHooks.h"

namespace ZOR::Test
{
class EngineHooksScope
{
public:
    EngineHooksScope() : m_saved(hooks::saveEngineHooks()) {}
    ~EngineHooksScope() { hooks::restoreEngineHooks(m_saved); }
    EngineHooksScope(const EngineHooksScope&) = delete;
    EngineHooksScope& operator=(const EngineHooksScope&) = delete;

private:
    hooks::EngineHookTables m_saved;
};
} // namespace ZOR::Test
