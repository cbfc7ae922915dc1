#pragma once

// Colour comparison of the tests, channel by channel.

#include "core/math/Color.h"

#include <gtest/gtest.h>

namespace ZOR::Test
{
// Each channel within 1e-5 of the expected one; what names the check.
inline void expectColor(const Color& actual, const Color& expected, const char* what)
{
    EXPECT_NEAR(actual.m_r, expected.m_r, 1e-5f) << what;
    EXPECT_NEAR(actual.m_g, expected.m_g, 1e-5f) << what;
    EXPECT_NEAR(actual.m_b, expected.m_b, 1e-5f) << what;
    EXPECT_NEAR(actual.m_a, expected.m_a, 1e-5f) << what;
}
} // namespace ZOR::Test
