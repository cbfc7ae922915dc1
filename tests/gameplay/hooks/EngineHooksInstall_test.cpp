// The gameplay layer installs the engine's tables from one place: every table
// it touches is filled entry by entry, and its removal empties them again.
#include "engine/hooks/EngineHooks.h"
#include "gameplay/EngineHooksInstall.h"
#include <gtest/gtest.h>

#include "EngineHooksScope.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
struct TableEntries
{
    std::vector<std::string> installed;
    std::vector<std::string> missing;
};

std::map<std::string, TableEntries> entriesByTable()
{
    std::map<std::string, TableEntries> tables;
    hooks::forEachEngineHookEntry(
        [&tables](const char* table, const char* entry, bool installed)
        {
            TableEntries& entries = tables[table];
            (installed ? entries.installed : entries.missing).emplace_back(entry);
        });
    return tables;
}

TEST(GameplayEngineHooks, EveryTableTheLayerInstallsIsWholeAndItsRemovalEmptiesIt)
{
    const EngineHooksScope scope;
    hooks::clearEngineHooks();
    gameplay::installEngineHooks();

    const std::map<std::string, TableEntries> first = entriesByTable();
    std::set<std::string> touched;
    for (const auto& [table, entries] : first)
    {
        if (entries.installed.empty())
            continue;
        touched.insert(table);
        EXPECT_TRUE(entries.missing.empty()) << table << " is installed without " << entries.missing.size()
                                             << " entries, the first " << entries.missing.front();
    }
    for (const char* table : {"ActorComponentHooks", "AnimationHooks", "BasicIKRendererHooks", "CameraGameplayHooks",
                              "DlcHooks", "FriseHooks", "GameMaterialHooks", "GraphicComponentHooks",
                              "LinkComponentHooks", "RegistryHooks", "WorldGameplayHooks"})
        EXPECT_EQ(touched.count(table), 1u) << table;
    // The tables of the other layers are theirs to install.
    for (const char* table : {"RegistryPlatformHooks", "DlcTransferHooks"})
        EXPECT_EQ(touched.count(table), 0u) << table;

    // Installing again changes nothing; the removal leaves no entry behind.
    gameplay::installEngineHooks();
    const std::map<std::string, TableEntries> second = entriesByTable();
    EXPECT_EQ(second.size(), first.size());
    for (const auto& [table, entries] : second)
        EXPECT_EQ(entries.installed, first.at(table).installed) << table;
    gameplay::removeEngineHooks();
    for (const auto& [table, entries] : entriesByTable())
        EXPECT_TRUE(entries.installed.empty()) << table << " keeps " << entries.installed.front();
}
} // namespace
} // namespace ZOR::Test
