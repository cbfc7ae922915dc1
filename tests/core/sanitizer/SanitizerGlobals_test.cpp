// The sanitizer test programs' registration of globals: the compiler's check
// records are left out, every global of the code keeps its redzone; and what
// the leak checker scans at exit: the records and tables are left out, every
// other global is still a root.
#if defined(__SANITIZE_ADDRESS__)

#include "SanitizerGlobals.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace ZOR::Test
{
namespace
{
std::vector<std::string> g_calls;
std::vector<std::string> g_records;

void recordRun(SanitizerGlobal* globals, uintptr_t count)
{
    std::string run;
    for (uintptr_t i = 0; i < count; ++i)
        run += std::string(i ? "," : "") + globals[i].name;
    g_calls.push_back(run);
}

void recordCheckRecord(const SanitizerGlobal& record)
{
    g_records.push_back(record.name);
}

TEST(SanitizerGlobals, RunsOfProgramGlobalsReachTheRuntimeInTableOrder)
{
    struct Case
    {
        std::vector<const char*> table;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{}, {}},
        {{"*.Lubsan_data1", "*.Lubsan_type2"}, {}},
        {{"g_table", "*.LC3"}, {"g_table,*.LC3"}},
        {{"*.Lubsan_data1", "g_a", "*.Lubsan_data2", "*.Lubsan_type3", "g_b", "*.LC4", "*.Lubsan_data5"},
         {"g_a", "g_b,*.LC4"}},
        {{"g_a", "*.Lubsan_data1", "g_b"}, {"g_a", "g_b"}},
        // Only the compiler's own prefix marks a record.
        {{"Lubsan_data", "*.Lubsan"}, {"Lubsan_data,*.Lubsan"}},
    };
    for (const Case& c : cases)
    {
        std::vector<SanitizerGlobal> table;
        uintptr_t programGlobals = 0;
        for (const char* name : c.table)
        {
            table.push_back(SanitizerGlobal{0, 0, 0, name, "module", 0, nullptr, 0});
            programGlobals += isCheckRecord(table.back()) ? 0 : 1;
        }
        g_calls.clear();
        g_records.clear();
        EXPECT_EQ(forEachProgramGlobalRun(table.data(), table.size(), recordRun, recordCheckRecord), programGlobals);
        EXPECT_EQ(g_calls, c.calls) << (c.table.empty() ? "empty table" : c.table.front());
        // Every entry reaches one side or the other.
        EXPECT_EQ(g_records.size() + programGlobals, table.size());
    }
}

// A global of the program is still registered: its redzone is poisoned and an
// overflow of it stops the process with the runtime's report.
volatile int g_registered[4] = {1, 2, 3, 4};

// Through a pointer: the bounds check of the array type would stop it first.
int readRegistered(int index)
{
    const volatile int* values = g_registered;
    return values[index];
}

TEST(SanitizerGlobals, ProgramGlobalsKeepTheirRedzones)
{
    EXPECT_FALSE(__asan_address_is_poisoned(const_cast<int*>(&g_registered[3])));
    EXPECT_TRUE(__asan_address_is_poisoned(const_cast<int*>(&g_registered[0]) + 4));
    int past = 4;
    EXPECT_DEATH(readRegistered(past), "global-buffer-overflow");
}
TEST(SanitizerGlobals, RangesAreSortedAndJoinedWhereTheyOverlapOrTouch)
{
    struct Case
    {
        std::vector<AddressRange> ranges;
        std::vector<AddressRange> joined;
    };
    const Case cases[] = {
        {{}, {}},
        {{{10, 20}}, {{10, 20}}},
        {{{30, 40}, {10, 20}}, {{10, 20}, {30, 40}}},
        {{{20, 30}, {10, 20}, {30, 35}}, {{10, 35}}},
        {{{10, 30}, {15, 20}, {25, 40}, {41, 50}}, {{10, 40}, {41, 50}}},
    };
    for (const Case& c : cases)
    {
        std::vector<AddressRange> ranges = c.ranges;
        ranges.resize(sortAndJoinRanges(ranges.data(), ranges.size()));
        ASSERT_EQ(ranges.size(), c.joined.size()) << c.ranges.size() << " ranges";
        for (size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_EQ(ranges[i].beg, c.joined[i].beg);
            EXPECT_EQ(ranges[i].end, c.joined[i].end);
        }
    }
}

void collectPart(AddressRange part, void* parts)
{
    static_cast<std::vector<std::pair<uintptr_t, uintptr_t>>*>(parts)->emplace_back(part.beg, part.end);
}

TEST(SanitizerGlobals, ASegmentIsScannedOutsideItsLongSkippedRanges)
{
    using Parts = std::vector<std::pair<uintptr_t, uintptr_t>>;
    struct Case
    {
        const char* what;
        std::vector<AddressRange> skips;
        Parts parts;
    };
    // The segment [1000, 2000), ranges of 100 bytes or more left out.
    const Case cases[] = {
        {"nothing skipped", {}, {{1000, 2000}}},
        {"one range inside", {{1200, 1300}}, {{1000, 1200}, {1300, 2000}}},
        {"ranges at both ends", {{900, 1100}, {1900, 2100}}, {{1100, 1900}}},
        {"a short range stays in the scan", {{1200, 1299}, {1500, 1600}}, {{1000, 1500}, {1600, 2000}}},
        {"a range that reaches in is cut by its whole length", {{950, 1050}}, {{1050, 2000}}},
        {"ranges of other modules", {{10, 900}, {2000, 3000}}, {{1000, 2000}}},
        {"the whole segment", {{1000, 2000}}, {}},
    };
    for (const Case& c : cases)
    {
        Parts parts;
        const uintptr_t count =
            forEachScannedPart(AddressRange{1000, 2000}, c.skips.data(), c.skips.size(), 100, collectPart, &parts);
        EXPECT_EQ(parts, c.parts) << c.what;
        EXPECT_EQ(count, parts.size()) << c.what;
    }
}

// The leak check at exit, in a child process each. The holder has a nonzero
// field so that it lies among the program's initialised data, where the check
// records are, not in its zeroed data.
struct BlockHolder
{
    int tag = 1;
    void* volatile block = nullptr;
};
BlockHolder g_blockHolder;

[[gnu::noinline]] void leakABlock()
{
    void* volatile block = std::malloc(48);
    static_cast<void>(block);
}

bool exitedWithAFailure(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) != 0;
}

TEST(SanitizerGlobals, TheLeakCheckStillReportsALeak)
{
    EXPECT_EXIT(
        {
            leakABlock();
            std::exit(0);
        },
        exitedWithAFailure, "LeakSanitizer: detected memory leaks");
}

TEST(SanitizerGlobals, ABlockHeldByAProgramGlobalIsNoLeak)
{
    EXPECT_EXIT(
        {
            g_blockHolder.block = std::malloc(48);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
} // namespace ZOR::Test

#endif
