// A case of the test main's probe program in a second folder (see
// ../TestMain_test.cpp).
#include <gtest/gtest.h>

TEST(ProbeTwo, Passes)
{
    SUCCEED();
}
