// The main of every test program of tests/<layer> (test_<layer>):
//
//   test_<layer> [GoogleTest options]               every case of the layer
//   test_<layer> --zor_area=<folder> [options]      the cases of tests/<layer>/<folder>
//
// CTest runs each folder's cases in one process, shuffled with a fixed seed
// (cmake/ZorLayers.cmake). A case that dies there (a sanitizer report, an
// abort, a crash) takes the folder's other cases down with it, so the process
// names it on stderr before it goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

// GCC says which sanitizer a file is compiled with by macros, clang by
// __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZOR_TEST_SANITIZED 1
#endif
#endif
#if defined(ZOR_TEST_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace ZOR::Test
{
// The program's test folders, written by cmake/ZorLayers.cmake and ended by a
// null.
extern const char* const programAreas[];
} // namespace ZOR::Test

namespace
{
// The case that runs now, kept in fixed storage so a signal handler can write it.
char g_runningCase[1024];

void writeStderr(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void nameTheDyingCase()
{
    if (g_runningCase[0] == '\0')
        return;
    writeStderr("\n[  DIED    ] ");
    writeStderr(g_runningCase);
    writeStderr("\n");
}

void onFatalSignal(int signal)
{
    nameTheDyingCase();
    // The handler was installed once (SA_RESETHAND): the signal now does what
    // it would have done.
    ::raise(signal);
}

class RunningCaseListener : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& info) override
    {
        std::snprintf(g_runningCase, sizeof(g_runningCase), "%s.%s", info.test_suite_name(), info.name());
    }
    void OnTestEnd(const testing::TestInfo&) override { g_runningCase[0] = '\0'; }
};

// Names the running case when the process dies in it: through the
// sanitizers' death callback, and through handlers of the fatal signals that
// nothing else handles (the sanitizers keep their own).
void watchForDeath()
{
    testing::UnitTest::GetInstance()->listeners().Append(new RunningCaseListener);
#if defined(ZOR_TEST_SANITIZED)
    __sanitizer_set_death_callback(&nameTheDyingCase);
#endif
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    {
        struct sigaction current
        {
        };
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler
        {
        };
        handler.sa_handler = &onFatalSignal;
        handler.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

// The folder a test file lies in: "zlist" for ".../tests/engine/zlist/ZList_test.cpp".
std::string_view folderOf(std::string_view file)
{
    const size_t slash = file.find_last_of('/');
    if (slash == std::string_view::npos)
        return {};
    file = file.substr(0, slash);
    const size_t parent = file.find_last_of('/');
    return parent == std::string_view::npos ? file : file.substr(parent + 1);
}

bool isProgramArea(std::string_view folder)
{
    for (const char* const* area = ZOR::Test::programAreas; *area != nullptr; ++area)
    {
        if (folder == *area)
            return true;
    }
    return false;
}

// What selecting a folder's cases came to.
enum class AreaSelection
{
    Selected,
    Empty,  // no case of the folder in this build (all compiled out): skipped
    Refused // the reason is on stderr
};

// The exit code of a folder without cases, which CTest shows as skipped
// (SKIP_RETURN_CODE, cmake/ZorLayers.cmake).
constexpr int EmptyAreaExitCode = 77;

// Sets GoogleTest's filter to the cases of one folder. Refused when a filter
// was given as well, or when a case lies outside every folder of the program
// (it would run in no folder's process).
AreaSelection selectArea(std::string_view area)
{
    if (GTEST_FLAG_GET(filter) != "*")
    {
        std::fprintf(stderr, "--zor_area and --gtest_filter (or GTEST_FILTER) cannot be combined: "
                             "the filter names cases of the whole program\n");
        return AreaSelection::Refused;
    }
    if (!isProgramArea(area))
    {
        std::fprintf(stderr, "--zor_area=%.*s: no such test folder in this program\n", static_cast<int>(area.size()),
                     area.data());
        return AreaSelection::Refused;
    }
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::string filter;
    bool everyCaseHasAFolder = true;
    for (int s = 0; s < unit.total_test_suite_count(); ++s)
    {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string_view folder = folderOf(info.file());
            if (!isProgramArea(folder))
            {
                std::fprintf(stderr, "%s.%s (%s) is in no test folder of this program\n", info.test_suite_name(),
                             info.name(), info.file());
                everyCaseHasAFolder = false;
            }
            if (folder != area)
                continue;
            if (!filter.empty())
                filter += ':';
            filter += info.test_suite_name();
            filter += '.';
            filter += info.name();
        }
    }
    if (!everyCaseHasAFolder)
        return AreaSelection::Refused;
    if (filter.empty())
    {
        std::printf("--zor_area=%.*s: no test case of the folder in this build\n", static_cast<int>(area.size()),
                    area.data());
        return AreaSelection::Empty;
    }
    GTEST_FLAG_SET(filter, filter);
    return AreaSelection::Selected;
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest took its own options out of argv; what is left is ours.
    constexpr std::string_view areaOption = "--zor_area=";
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]).substr(0, areaOption.size()) != areaOption))
    {
        std::fprintf(stderr,
                     "unexpected option %s: this program takes GoogleTest's options and at most one "
                     "--zor_area=<folder>\n",
                     argv[argc - 1]);
        return 2;
    }
    // A death test's child runs again with the parent's options and the one
    // case in its filter.
    if (argc == 2 && GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        const AreaSelection selection = selectArea(std::string_view(argv[1]).substr(areaOption.size()));
        if (selection == AreaSelection::Refused)
            return 2;
        if (selection == AreaSelection::Empty)
            return EmptyAreaExitCode;
    }
    watchForDeath();
    return RUN_ALL_TESTS();
}
