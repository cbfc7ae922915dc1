#pragma once

// Vector comparison of the tests, component by component.

#include "core/math/Vec2d.h"

#include <gtest/gtest.h>

namespace ZOR::Test
{
// x and y each within 'tolerance' of the expected ones.
inline void expectNear(const Vec2d& actual, const Vec2d& expected, f32 tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
} // namespace ZOR::Test
