// An engine hook that is called but not installed is logged once, naming its
// table and entry, and the caller goes on without it; the scope of a test puts
// back every table it changed.
#include "engine/hooks/EngineHooks.h"
#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include "LogLineCapture.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ZOR::Test
{
namespace
{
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

// A table of this test alone, so that its entries are reported here for the
// first time in the program whatever ran before.
struct ProbeHooks
{
    static constexpr const char* kName = "ProbeHooks";

    void (*step)() = nullptr;
    void (*race)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("step", step != nullptr);
        visit("race", race != nullptr);
    }
};

const ProbeHooks& probeHooks()
{
    return hooks::HookStorage<ProbeHooks>::get();
}

int g_steps = 0;

void countStep()
{
    ++g_steps;
}

void stepProbe()
{
    if (auto step = ZOR_HOOK(probeHooks(), step))
        step();
}

// The same entry from another call site.
void stepProbeElsewhere()
{
    if (auto step = ZOR_HOOK(probeHooks(), step))
        step();
}

void raceProbe()
{
    if (auto race = ZOR_HOOK(probeHooks(), race))
        race();
}

TEST(HookTable, AMissingEntryIsLoggedOnceByNameAndAnInstalledOneIsCalled)
{
    const EngineHooksScope scope;
    hooks::HookStorage<ProbeHooks>::set({});
    ASSERT_FALSE(hooks::isReportedMissing("ProbeHooks", "step"));
    ZOR::Test::LogLineCapture log;
    const unsigned before = hooks::missingReportCount();

    stepProbe();
    EXPECT_EQ(hooks::missingReportCount(), before + 1);
    EXPECT_TRUE(hooks::isReportedMissing("ProbeHooks", "step"));
    ASSERT_EQ(log.lineList().size(), 1u);
    EXPECT_NE(log.lines.find("ProbeHooks::step"), std::string::npos) << log.lines;

    // Neither the same call site again nor another one logs it again.
    stepProbe();
    stepProbeElsewhere();
    stepProbeElsewhere();
    EXPECT_EQ(hooks::missingReportCount(), before + 1);
    EXPECT_EQ(log.lineList().size(), 1u);

    // Installed, the entry is called from every site; removed, the sites go
    // on without it and say nothing more.
    ProbeHooks probe;
    probe.step = &countStep;
    hooks::HookStorage<ProbeHooks>::set(probe);
    g_steps = 0;
    stepProbe();
    stepProbeElsewhere();
    EXPECT_EQ(g_steps, 2);
    hooks::HookStorage<ProbeHooks>::set({});
    stepProbe();
    EXPECT_EQ(g_steps, 2);
    EXPECT_EQ(log.lineList().size(), 1u);

    WorldGameplayHooks table;
    table.updateSpawnPools = &countSpawnPoolUpdate;
    setWorldGameplayHooks(table);
    g_spawnPoolUpdates = 0;
    stepSpawnPools();
    EXPECT_EQ(g_spawnPoolUpdates, 1);
}

// Threads that meet a missing entry at once still log it once.
TEST(HookTable, AMissingEntryMetByManyThreadsAtOnceIsLoggedOnce)
{
    hooks::HookStorage<ProbeHooks>::set({});
    ASSERT_FALSE(hooks::isReportedMissing("ProbeHooks", "race"));
    ZOR::Test::LogLineCapture log;
    const unsigned before = hooks::missingReportCount();
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&go]()
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int call = 0; call < 100; ++call)
                    raceProbe();
            });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(hooks::missingReportCount(), before + 1);
    ASSERT_EQ(log.lineList().size(), 1u);
    EXPECT_NE(log.lines.find("ProbeHooks::race"), std::string::npos) << log.lines;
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
