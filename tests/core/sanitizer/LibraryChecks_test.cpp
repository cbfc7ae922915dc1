// Test code is compiled with fewer sanitizer checks than the libraries (no
// vptr check, no use-after-scope), and the functions of headers that both
// use (a container's members) are compiled twice. The library's mistakes must
// still be reported: the probe program, linked as the test programs are, makes
// one mistake through a project container from library code per run.
#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
TEST(LibraryChecks, AMistakeOfLibraryCodeIsReportedThroughAContainerThatTestsAlsoUse)
{
    struct Case
    {
        const char* mistake;
        const char* report;
    };
    const Case cases[] = {
        {"storage", "AddressSanitizer: heap-buffer-overflow"},
        {"elements", "index 5 out of bounds for type 'int [4]'"},
        {"type", "which does not point to an object of type 'Square'"},
    };
    const std::string probe = ZOR::Test::siblingProgram("zor_library_checks_probe");
    for (const Case& c : cases)
    {
        const ZOR::Test::ProgramRun run = ZOR::Test::runProgram("", probe, c.mistake);
        EXPECT_TRUE(run.shows("the test side ran")) << c.mistake << "\n" << run.output;
        EXPECT_NE(run.exitCode, 0) << c.mistake << "\n" << run.output;
        EXPECT_TRUE(run.shows(c.report)) << c.mistake << "\n" << run.output;
        EXPECT_FALSE(run.shows("not reported")) << c.mistake << "\n" << run.output;
    }
}
#endif
} // namespace
