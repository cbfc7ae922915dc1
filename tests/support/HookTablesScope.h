#pragma once

// The hook tables of the given lists (std::tuples of table types, as
// EngineHookTables), saved when the scope begins and put back when it ends: a
// test installs what it needs (all of a layer's tables through its install
// function, or one entry by hand) and leaves the tables as the next test
// expects them. Each layer's scope names the lists its tests reach:
// EngineHooksScope.h, GameplayHooksScope.h, AppHooksScope.h.

#include "core/hooks/HookTables.h"

#include <tuple>

namespace ZOR::Test
{
template <class... TableLists>
class HookTablesScope
{
public:
    HookTablesScope() : m_saved(hooks::saveHookTables<TableLists>()...) {}
    ~HookTablesScope()
    {
        std::apply([](const auto&... tables) { (hooks::restoreHookTables(tables), ...); }, m_saved);
    }
    HookTablesScope(const HookTablesScope&) = delete;
    HookTablesScope& operator=(const HookTablesScope&) = delete;

private:
    std::tuple<TableLists...> m_saved;
};
} // namespace ZOR::Test
