#pragma once

#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/AnimationHooks.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/hooks/BasicIKRendererHooks.h"
#include "engine/hooks/CameraGameplayHooks.h"
#include "engine/hooks/DlcHooks.h"
#include "engine/hooks/DlcTransferHooks.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/hooks/GameSocialHooks.h"
#include "engine/hooks/GraphicComponentHooks.h"
#include "engine/hooks/HookTable.h"
#include "engine/hooks/InputHooks.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/hooks/RegistryHooks.h"
#include "engine/hooks/RegistryPlatformHooks.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequenceGameHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/hooks/WorldGameplayHooks.h"

#include <tuple>
#include <type_traits>
#include <utility>

// Every table of engine/hooks at once: what the layers above install at
// start-up, saved and put back as one (a test's scope), and visited entry by
// entry (the check that an installation leaves none unset). A new table's
// header is included here and its type added to EngineHookTables. A layer
// lists the tables it fills as a tuple too, and installs and removes them
// with installHookTables and removeHookTables.

namespace ZOR::hooks
{
// One table per line, sorted by name.
// clang-format off
using EngineHookTables = std::tuple<
    ActorComponentHooks,
    AnimationHooks,
    AudioAdapterHooks,
    BasicIKRendererHooks,
    CameraGameplayHooks,
    DlcHooks,
    DlcTransferHooks,
    EngineDriverHooks,
    FriseHooks,
    GameMaterialHooks,
    GameSocialHooks,
    GraphicComponentHooks,
    InputHooks,
    LinkComponentHooks,
    OnlineModuleHooks,
    RegistryHooks,
    RegistryPlatformHooks,
    RewardGameHooks,
    SequenceEventHooks,
    SequenceGameHooks,
    SequencePlayerHooks,
    TRCGameManagerHooks,
    WorldGameplayHooks>;
// clang-format on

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

// The installed tables.
inline EngineHookTables saveEngineHooks()
{
    return detail::TableList<EngineHookTables>::save();
}

// Installs every table of `tables` as it is (an empty table removes one).
inline void restoreEngineHooks(const EngineHookTables& tables)
{
    detail::TableList<EngineHookTables>::restore(tables);
}

// Removes every table.
inline void clearEngineHooks()
{
    restoreEngineHooks(EngineHookTables{});
}

// visit(tableName, entryName, installed) for every entry of every table.
template <class Visit>
void forEachEngineHookEntry(Visit&& visit)
{
    forEachHookEntry<EngineHookTables>(std::forward<Visit>(visit));
}
} // namespace ZOR::hooks
