// The layers' test main (tests/support/TestMain.cpp), through a probe program
// built from it with cases in two folders, probe_one and probe_two: which
// cases a folder's run picks, the options it refuses, and the case it names
// when the process dies in it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct ProbeRun
{
    int exitCode = -1;
    std::string output;
};

std::string probePath()
{
    // The probe is built into the same folder as this program.
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string path(self.data(), length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.find_last_of('/') + 1) + "zor_test_main_probe";
}

ProbeRun runProbe(const std::string& environment, const std::string& arguments)
{
    ProbeRun run;
    const std::string command = environment + " " + probePath() + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> chunk{};
    size_t read = 0;
    while ((read = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        run.output.append(chunk.data(), read);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

bool shows(const std::string& output, const char* text)
{
    return output.find(text) != std::string::npos;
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
        const ProbeRun run = runProbe("", c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(shows(run.output, c.runs)) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(shows(run.output, c.leavesOut)) << c.arguments << "\n" << run.output;
    }
}

TEST(TestMain, RefusesWhatItCannotHonour)
{
    struct Case
    {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--zor_area=probe_three", "--zor_area=probe_three: no such test folder in this program"},
        {"--zor_area=probe_one --gtest_filter=ProbeTwo.*", "cannot be combined"},
        {"--zor_area=probe_one --zor_area=probe_two", "at most one --zor_area"},
        {"--verbose", "unexpected option --verbose"},
    };
    for (const Case& c : cases)
    {
        const ProbeRun run = runProbe("", c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(shows(run.output, c.says)) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(shows(run.output, "[ RUN      ]")) << c.arguments << "\n" << run.output;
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
        const ProbeRun run = runProbe(std::string("ZOR_PROBE_DEATH=") + death, "--zor_area=probe_one");
        EXPECT_NE(run.exitCode, 0) << death << "\n" << run.output;
        EXPECT_TRUE(shows(run.output, "[  DIED    ] ProbeOne.DiesWhenAsked")) << death << "\n" << run.output;
        EXPECT_FALSE(shows(run.output, "[  PASSED  ]")) << death << "\n" << run.output;
    }
}
