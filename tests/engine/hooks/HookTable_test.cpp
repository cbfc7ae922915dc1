// An engine hook that is called but not installed is logged once, naming its
// table and entry, and the caller goes on without it; the scope of a test puts
// back every table it changed.
#include "core/log/Log.h"
#include "engine/hooks/EngineHooks.h"
#include <gtest/gtest.h>

#include "EngineHooksScope.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
std::vector<std::string> g_lines;

void keepLine(LogLevel, const char* line, void*)
{
    g_lines.emplace_back(line);
}

int g_spawnPoolUpdates = 0;

void countSpawnPoolUpdate(f32)
{
    ++g_spawnPoolUpdates;
}

void stepSpawnPools()
{
    if (auto update = ZOR_HOOK(worldGameplayHooks(), updateSpawnPools))
        update(0.1f);
}

TEST(HookTable, AMissingEntryIsLoggedOnceByNameAndAnInstalledOneIsCalled)
{
    const EngineHooksScope scope;
    setWorldGameplayHooks({});
    g_lines.clear();
    Log::setSink(&keepLine, nullptr);
    const unsigned before = hooks::missingReportCount();
    stepSpawnPools();
    stepSpawnPools();
    Log::setSink(nullptr, nullptr);

    // Reported once for the program's life (an earlier case may have done so).
    EXPECT_LE(hooks::missingReportCount(), before + 1);
    EXPECT_LE(g_lines.size(), 1u);
    if (!g_lines.empty())
    {
        EXPECT_NE(g_lines[0].find("WorldGameplayHooks::updateSpawnPools"), std::string::npos) << g_lines[0];
    }
    EXPECT_GE(hooks::missingReportCount(), 1u);

    WorldGameplayHooks table;
    table.updateSpawnPools = &countSpawnPoolUpdate;
    setWorldGameplayHooks(table);
    g_spawnPoolUpdates = 0;
    stepSpawnPools();
    EXPECT_EQ(g_spawnPoolUpdates, 1);
}

TEST(HookTable, TheScopePutsBackEveryTableAndTheVisitNamesEachEntry)
{
    WorldGameplayHooks outer;
    outer.updateStims = &countSpawnPoolUpdate;
    setWorldGameplayHooks(outer);
    {
        const EngineHooksScope scope;
        hooks::clearEngineHooks();
        EXPECT_EQ(worldGameplayHooks().updateStims, nullptr);
    }
    EXPECT_EQ(worldGameplayHooks().updateStims, &countSpawnPoolUpdate);

    std::vector<std::string> installed;
    std::vector<std::string> missing;
    hooks::forEachEngineHookEntry([&](const char* table, const char* entry, bool isSet)
                                  { (isSet ? installed : missing).push_back(std::string(table) + "::" + entry); });
    EXPECT_EQ(installed, std::vector<std::string>{"WorldGameplayHooks::updateStims"});
    EXPECT_NE(std::find(missing.begin(), missing.end(), "WorldGameplayHooks::flushSpawnPools"), missing.end());
    setWorldGameplayHooks({});
}
#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS
// An install function that leaves an entry of its table unset stops the
// builds that look for faults, naming the table.
TEST(HookTable, AnInstallThatLeavesAnEntryUnsetStopsAtTheFault)
{
    const EngineHooksScope scope;
    WorldGameplayHooks table;
    table.updateSpawnPools = &countSpawnPoolUpdate;
    setWorldGameplayHooks(table);
    EXPECT_FALSE(hooks::isWhole(worldGameplayHooks()));
    EXPECT_DEATH(ZOR_ASSERT_HOOKS_WHOLE(worldGameplayHooks()), "assertion failed: .*WorldGameplayHooks");
}
#endif
} // namespace
} // namespace ZOR::Test
