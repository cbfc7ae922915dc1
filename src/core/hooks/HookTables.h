#pragma once

#include "core/hooks/HookTable.h"

#include <tuple>
#include <type_traits>
#include <utility>

// Work on a list of hook tables at once (a std::tuple of table types): a
// layer lists every table of its hooks/ folder as one tuple (EngineHookTables
// of engine/hooks/EngineHooks.h, for one), and the tables a layer fills as
// another; these install a layer's tables, remove them, save and put them
// back (a test's scope), and visit them entry by entry (the check that an
// installation leaves none unset).

namespace ZOR::hooks
{
namespace detail
{
template <class Tuple>
struct TableList;

template <class... Table>
struct TableList<std::tuple<Table...>>
{
    static std::tuple<Table...> save() { return {HookStorage<Table>::get()...}; }
    static void restore(const std::tuple<Table...>& tables) { (HookStorage<Table>::set(std::get<Table>(tables)), ...); }
    static void assertWhole() { (ZOR_ASSERT_HOOKS_WHOLE(HookStorage<Table>::get()), ...); }
};
} // namespace detail

// A layer's install function: `tables` is every table the layer fills (a
// std::tuple, in the order they are installed), each with every entry.
template <class Tables>
void installHookTables(const Tables& tables)
{
    detail::TableList<Tables>::restore(tables);
    detail::TableList<Tables>::assertWhole();
}

// A layer's removal: every table of `Tables` back to empty.
template <class Tables>
void removeHookTables()
{
    detail::TableList<Tables>::restore(Tables{});
}

// The installed tables of `Tables` (a std::tuple of table types).
template <class Tables>
Tables saveHookTables()
{
    return detail::TableList<Tables>::save();
}

// Installs every table of `tables` as it is (an empty table removes one).
template <class Tables>
void restoreHookTables(const Tables& tables)
{
    detail::TableList<Tables>::restore(tables);
}

// visit(tableName, entryName, installed) for every entry of the installed
// tables of `Tables`.
template <class Tables, class Visit>
void forEachHookEntry(Visit&& visit)
{
    std::apply(
        [&visit](const auto&... table)
        {
            (table.forEachEntry([&visit, &table](const char* entry, bool installed)
                                { visit(std::remove_cvref_t<decltype(table)>::kName, entry, installed); }),
             ...);
        },
        saveHookTables<Tables>());
}
} // namespace ZOR::hooks
