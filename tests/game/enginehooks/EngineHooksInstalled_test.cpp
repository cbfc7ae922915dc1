// The whole program's installation: once every layer has installed its
// tables from its one install function, as the host does at start-up, no
// entry of any table the engine or the gameplay layer reads from above is
// left unset.
#include "EngineHooksScope.h"
#include "GameplayHooksScope.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "adapters/AdapterEngineHooks.h"
#include "appFramework/MapLoadingHooks.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "engine/hooks/EngineHooks.h"
#include "engine/physics/PolyLineBodyHooks.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/hooks/GameplayHooks.h"
#include "initFactory/InitFactory.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "platform/media/SoundEngineHooks.h"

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
template <class Tables>
void collectUnset(const Tables& tables, std::vector<std::string>& unset, unsigned& entries)
{
    std::apply(
        [&](const auto&... table)
        {
            (table.forEachEntry(
                 [&](const char* entry, bool installed)
                 {
                     ++entries;
                     if (!installed)
                         unset.push_back(std::string(std::remove_cvref_t<decltype(table)>::kName) + "::" + entry);
                 }),
             ...);
        },
        tables);
}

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
    const ZOR::Test::EngineHooksScope engine;
    const ZOR::Test::GameplayHooksScope gameplayScope;
    hooks::clearEngineHooks();

    // In the host's order: the application's, the adapters', the gameplay
    // layer's, the game's and the online layer's tables.
    InitFactory::installEngineHooks();
    MXL_IOSEngine::installPlatformHooks();
    installAdapterEngineHooks();
    gameplay::installEngineHooks();
    LKF_installEngineHooks();
    online::installEngineHooks();

    std::vector<std::string> unset;
    unsigned entries = 0;
    collectUnset(hooks::saveEngineHooks(), unset, entries);
    collectUnset(hooks::saveGameplayHooks(), unset, entries);
    EXPECT_EQ(unset, std::vector<std::string>{});
    EXPECT_GT(entries, 0u);

    // Each layer's removal empties its own tables again.
    LKF_removeEngineHooks();
    gameplay::removeEngineHooks();
    EXPECT_EQ(fluidCharacterHooks().listFluid, nullptr);
    EXPECT_EQ(worldGameplayHooks().updateStims, nullptr);
}
} // namespace
} // namespace ZOR
