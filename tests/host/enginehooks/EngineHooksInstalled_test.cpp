// The whole program's installation: once every layer has installed its
// tables from its one install function, as the host does at start-up, no
// entry of any table the engine or the gameplay layer reads from above is
// left unset, and each layer's removal empties its own tables and no other.
#include "AppHooksScope.h"
#include "EngineHookEntry.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "adapters/AdapterEngineHooks.h"
#include "appFramework/hooks/MapLoadingHooks.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "engine/hooks/EngineHooks.h"
#include "engine/physics/PolyLineBodyHooks.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/hooks/GameplayHooks.h"
#include "initFactory/InitFactory.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "platform/hooks/SoundEngineHooks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ZOR
{
namespace
{
using Test::installedEntries;
using Test::unsetEntries;

// A layer with a removal: the function and what it must empty.
struct RemovableLayer
{
    const char* name;
    void (*remove)();
    std::vector<std::string> (*installed)();
    std::vector<std::string> (*unset)();
};

template <class Tables>
constexpr RemovableLayer layer(const char* name, void (*remove)())
{
    return {name, remove, &installedEntries<Tables>, &unsetEntries<Tables>};
}

const RemovableLayer kRemovableLayers[] = {
    layer<LKF_HookTables>("game", &LKF_removeEngineHooks),
    layer<gameplay::LayerHookTables>("gameplay", &gameplay::removeEngineHooks),
    layer<AdapterHookTables>("adapters", &removeAdapterEngineHooks),
    layer<std::tuple<OnlineModuleHooks>>("online", &online::removeEngineHooks),
};

// Converts to the type of any entry: a table is an aggregate of its entries,
// so the longest list of these it can be initialised from is its number of
// members.
struct AnyEntry
{
    template <class T>
    operator T() const;
};

template <class Table, class... Entries>
constexpr std::size_t memberCount()
{
    if constexpr (requires { Table{Entries{}..., AnyEntry{}}; })
        return memberCount<Table, Entries..., AnyEntry>();
    else
        return sizeof...(Entries);
}

// The count itself: a pointer, a number and a pointer.
struct CountedTable
{
    static constexpr const char* kName = "CountedTable";
    void (*first)() = nullptr;
    u32 second = 0;
    bool (*third)(int) = nullptr;
};
static_assert(memberCount<CountedTable>() == 3);

// Every member of every table visited once by its forEachEntry, so that no
// entry escapes isWhole and the test below.
template <class... Table>
void expectEveryMemberVisited(const std::tuple<Table...>& tables)
{
    std::apply(
        [](const auto&... table)
        {
            (
                [&table]()
                {
                    using T = std::remove_cvref_t<decltype(table)>;
                    std::set<std::string> names;
                    std::size_t visits = 0;
                    table.forEachEntry(
                        [&](const char* entry, bool)
                        {
                            ++visits;
                            EXPECT_TRUE(names.insert(entry).second) << T::kName << "::" << entry << " visited twice";
                        });
                    EXPECT_EQ(visits, memberCount<T>()) << T::kName << ": a member its forEachEntry does not visit";
                }(),
                ...);
        },
        tables);
}

TEST(EngineHooksInstalled, EveryTableVisitsEachOfItsMembersOnce)
{
    expectEveryMemberVisited(hooks::EngineHookTables{});
    expectEveryMemberVisited(hooks::GameplayHookTables{});
    // The tables kept apart from those lists, of the same shape.
    expectEveryMemberVisited(std::tuple<PolyLineBodyHooks, SoundEngineHooks, MapLoadingHooks>{});
}

TEST(EngineHooksInstalled, EveryLayerInstalledLeavesNoEntryOfAnyTableUnset)
{
    const ZOR::Test::AppHooksScope scope;
    hooks::clearEngineHooks();

    // In the host's order: the application's, the adapters', the gameplay
    // layer's, the game's and the online layer's tables.
    InitFactory::installEngineHooks();
    MXL_IOSEngine::installPlatformHooks();
    installAdapterEngineHooks();
    gameplay::installEngineHooks();
    LKF_installEngineHooks();
    online::installEngineHooks();

    EXPECT_EQ(unsetEntries<hooks::EngineHookTables>(), std::vector<std::string>{});
    EXPECT_EQ(unsetEntries<hooks::GameplayHookTables>(), std::vector<std::string>{});
    EXPECT_NE(installedEntries<hooks::EngineHookTables>(), std::vector<std::string>{});

    // Each layer's removal empties its own tables and leaves the layers not
    // yet removed whole.
    for (auto removed = std::begin(kRemovableLayers); removed != std::end(kRemovableLayers); ++removed)
    {
        removed->remove();
        EXPECT_EQ(removed->installed(), std::vector<std::string>{}) << removed->name;
        for (auto kept = removed + 1; kept != std::end(kRemovableLayers); ++kept)
            EXPECT_EQ(kept->unset(), std::vector<std::string>{}) << kept->name << " after removing " << removed->name;
    }
}
} // namespace
} // namespace ZOR
