#pragma once

// Installs one entry of a hook table and keeps the table's other entries: a
// test inside its layer's hook scope (EngineHooksScope.h and the like)
// replaces the one call it watches, e.g.
//     setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &MyPools::make);
// and lists the entries of a set of tables that an installation left unset
// or a removal left installed, e.g.
//     EXPECT_EQ(unsetEntries<gameplay::LayerHookTables>(), std::vector<std::string>{});

#include "core/hooks/HookTables.h"

#include <string>
#include <type_traits>
#include <vector>

namespace ZOR::Test
{
template <class Table, class Fn>
void setEngineHookEntry(Fn Table::*entry, std::type_identity_t<Fn> fn)
{
    Table table = hooks::HookStorage<Table>::get();
    table.*entry = fn;
    hooks::HookStorage<Table>::set(table);
}

// "Table::entry" of every entry of the installed tables of `Tables` (a
// std::tuple of table types) that is installed (`installed`) or not.
template <class Tables>
std::vector<std::string> hookEntries(bool installed)
{
    std::vector<std::string> names;
    hooks::forEachHookEntry<Tables>(
        [&names, installed](const char* table, const char* entry, bool isInstalled)
        {
            if (isInstalled == installed)
                names.push_back(std::string(table) + "::" + entry);
        });
    return names;
}

// The entries of `Tables` left unset.
template <class Tables>
std::vector<std::string> unsetEntries()
{
    return hookEntries<Tables>(false);
}

// The entries of `Tables` installed.
template <class Tables>
std::vector<std::string> installedEntries()
{
    return hookEntries<Tables>(true);
}
} // namespace ZOR::Test
