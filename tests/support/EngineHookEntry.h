#pragma once

// Installs one entry of an engine hook table and keeps the table's other
// entries: a test inside an EngineHooksScope replaces the one call it
// watches, e.g.
//     setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &MyPools::make);

#include "engine/hooks/HookTable.h"

#include <type_traits>

namespace ZOR::Test
{
template <class Table, class Fn>
void setEngineHookEntry(Fn Table::*entry, std::type_identity_t<Fn> fn)
{
    Table table = hooks::HookStorage<Table>::get();
    table.*entry = fn;
    hooks::HookStorage<Table>::set(table);
}
} // namespace ZOR::Test
