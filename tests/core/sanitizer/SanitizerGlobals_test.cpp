// The sanitizer test programs' registration of globals: the compiler's check
// records are left out, every global of the code keeps its redzone.
#if defined(__SANITIZE_ADDRESS__)

#include "SanitizerGlobals.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
std::vector<std::string> g_calls;

void recordRun(SanitizerGlobal* globals, uintptr_t count)
{
    std::string run;
    for (uintptr_t i = 0; i < count; ++i)
        run += std::string(i ? "," : "") + globals[i].name;
    g_calls.push_back(run);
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
        EXPECT_EQ(forEachProgramGlobalRun(table.data(), table.size(), recordRun), programGlobals);
        EXPECT_EQ(g_calls, c.calls) << (c.table.empty() ? "empty table" : c.table.front());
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
} // namespace
} // namespace ZOR::Test

#endif
