// The layers' test main (tests/support/TestMain.cpp), through a probe program
// built from it with cases in two folders, probe_one and probe_two, and a
// third, probe_empty, whose cases are compiled out: which cases a folder's run
// picks, the options it refuses, and the case it names when the process dies
// in it.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
ZOR::Test::ProgramRun runProbe(const std::string& environment, const std::string& arguments)
{
    return ZOR::Test::runProgram(environment, ZOR::Test::siblingProgram("zor_test_main_probe"), arguments);
}
} // namespace

TEST(TestMain, AFolderRunsItsOwnCasesOnly)
{
    struct Case
    {
        const char* arguments;
        const char* runs;
        const char* leavesOut;
    };
    const Case cases[] = {
        {"--zor_area=probe_one", "[       OK ] ProbeOne.DiesWhenAsked", "ProbeTwo.Passes"},
        {"--zor_area=probe_two --gtest_shuffle", "[       OK ] ProbeTwo.Passes", "ProbeOne"},
        {"", "[  PASSED  ] 3 tests", "DIED"},
    };
    for (const Case& c : cases)
    {
        const ZOR::Test::ProgramRun run = runProbe("", c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(run.shows(c.runs)) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(run.shows(c.leavesOut)) << c.arguments << "\n" << run.output;
    }
}

TEST(TestMain, RefusesWhatItCannotHonourAndSkipsAnEmptyFolder)
{
    struct Case
    {
        const char* arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"--zor_area=probe_three", 2, "--zor_area=probe_three: no such test folder in this program"},
        {"--zor_area=probe_one --gtest_filter=ProbeTwo.*", 2, "cannot be combined"},
        {"--zor_area=probe_one --zor_area=probe_two", 2, "at most one --zor_area"},
        {"--verbose", 2, "unexpected option --verbose"},
        // 77: CTest's skip code for the folder's test.
        {"--zor_area=probe_empty", 77, "--zor_area=probe_empty: no test case of the folder in this build"},
    };
    for (const Case& c : cases)
    {
        const ZOR::Test::ProgramRun run = runProbe("", c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(run.shows(c.says)) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(run.shows("[ RUN      ]")) << c.arguments << "\n" << run.output;
    }
}

TEST(TestMain, NamesTheCaseThatDiesAndFails)
{
    std::vector<const char*> deaths = {"abort"};
#if defined(__SANITIZE_ADDRESS__)
    deaths.push_back("overflow"); // an AddressSanitizer report
#endif
    for (const char* death : deaths)
    {
        const ZOR::Test::ProgramRun run = runProbe(std::string("ZOR_PROBE_DEATH=") + death, "--zor_area=probe_one");
        EXPECT_NE(run.exitCode, 0) << death << "\n" << run.output;
        EXPECT_TRUE(run.shows("[  DIED    ] ProbeOne.DiesWhenAsked")) << death << "\n" << run.output;
        EXPECT_FALSE(run.shows("[  PASSED  ]")) << death << "\n" << run.output;
    }
}
