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

// Every table of engine/hooks at once: what the layers above install at
// start-up, saved and put back as one (a test's scope), and visited entry by
// entry (the check that an installation leaves none unset). A new table's
// header is included here and its type added to EngineHookTables.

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
};
} // namespace detail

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
    std::apply(
        [&visit](const auto&... table)
        {
            (table.forEachEntry([&visit, &table](const char* entry, bool installed)
                                { visit(std::remove_cvref_t<decltype(table)>::kName, entry, installed); }),
             ...);
        },
        saveEngineHooks());
}
} // namespace ZOR::hooks
