// Cases of the test main's probe program (see ../TestMain_test.cpp). The
// second one dies in the way ZOR_PROBE_DEATH names, when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

TEST(ProbeOne, Passes)
{
    SUCCEED();
}

TEST(ProbeOne, DiesWhenAsked)
{
    const char* death = std::getenv("ZOR_PROBE_DEATH");
    if (death == nullptr)
        return;
    if (std::strcmp(death, "abort") == 0)
        std::abort();
    if (std::strcmp(death, "overflow") == 0)
    {
        std::vector<int> values(4);
        volatile int* past = values.data() + values.size();
        EXPECT_EQ(*past, 0);
    }
}
