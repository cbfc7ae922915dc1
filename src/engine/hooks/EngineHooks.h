#pragma once

#include "core/hooks/HookTables.h"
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
#include <utility>

// Every table of engine/hooks at once: what the layers above install at
// start-up, saved and put back as one (a test's scope), and visited entry by
// entry (the check that an installation leaves none unset). A new table's
// header is included here and its type added to EngineHookTables. The
// generic work on a list of tables is core/hooks/HookTables.h.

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

// The installed tables.
inline EngineHookTables saveEngineHooks()
{
    return saveHookTables<EngineHookTables>();
}

// Installs every table of `tables` as it is (an empty table removes one).
inline void restoreEngineHooks(const EngineHookTables& tables)
{
    restoreHookTables(tables);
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
