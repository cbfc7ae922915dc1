// Assertions stop the program at a broken invariant, naming the condition and
// where it was written, in the builds that look for faults; the release build
// neither checks nor evaluates them.
#include "core/error/Assert.h"

#include <gtest/gtest.h>

namespace ZOR::Test
{
namespace
{
int g_evaluations = 0;

bool countedTrue()
{
    ++g_evaluations;
    return true;
}

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS

TEST(Assert, ABrokenInvariantStopsTheProgramNamingTheConditionAndItsLine)
{
    const int poolSize = 4;
    const int index = 7;
    EXPECT_DEATH(ZOR_ASSERT(index < poolSize), "Assert_test.cpp:[0-9]+: assertion failed: index < poolSize");
    EXPECT_DEATH(ZOR_ASSERT_MSG(index < poolSize, "pool index"), "assertion failed: index < poolSize \\(pool index\\)");
}

TEST(Assert, AHeldInvariantIsCheckedOnceAndTheProgramGoesOn)
{
    g_evaluations = 0;
    ZOR_ASSERT(countedTrue());
    ZOR_ASSERT_MSG(countedTrue(), "checked");
    EXPECT_EQ(g_evaluations, 2);
}

#else

TEST(Assert, TheReleaseBuildNeitherChecksNorEvaluatesTheCondition)
{
    g_evaluations = 0;
    ZOR_ASSERT(!countedTrue());
    EXPECT_EQ(g_evaluations, 0);
}

#endif
} // namespace
} // namespace ZOR::Test
