// A folder of the test main's probe program whose cases are all compiled out
// of the build, as the sanitizer checks are without a sanitizer (see
// ../TestMain_test.cpp).
#include <gtest/gtest.h>

#if defined(ZOR_PROBE_NEVER_DEFINED)
TEST(ProbeEmpty, NeverBuilt) {}
#endif
