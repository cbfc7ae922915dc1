#include "core/math/Angle.h"
#include "core/math/MathTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZOR;

TEST(Angle, CanonizeAngle)
{
    struct Case
    {
        f32 input;
        f32 expected;
        f32 tolerance;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f}, // strictly inside: untouched, bit for bit
        {-3.0f, -3.0f, 0.0f},
        {MTH_PI, MTH_PI, 0.0f},
        {-MTH_PI, MTH_PI, 0.0f},
        {3.0f * MTH_PI, MTH_PI, 1e-6f},
        {7.0f, 7.0f - MTH_2PI, 1e-6f},
        {-7.0f, -7.0f + MTH_2PI, 1e-6f},
        {4.0f, 4.0f - MTH_2PI, 1e-6f},
        {-4.0f, -4.0f + MTH_2PI, 1e-6f},
        {MTH_2PI, 0.0f, 1e-6f},
        {-MTH_2PI, 0.0f, 1e-6f},
        {100.0f, std::remainder(100.0f, MTH_2PI), 1e-5f},
    };
    for (const Case& c : cases)
    {
        const f32 result = canonizeAngle(c.input);
        EXPECT_NEAR(result, c.expected, c.tolerance) << c.input;
        EXPECT_GT(result, -MTH_PI) << c.input;
        EXPECT_LE(result, MTH_PI) << c.input;
    }
}

TEST(Angle, ShortestDeltaCrossesPi)
{
    EXPECT_NEAR(getShortestAngleDelta(3.0f, -3.0f), MTH_2PI - 6.0f, 1e-6f);
    EXPECT_NEAR(getShortestAngleDelta(-3.0f, 3.0f), 6.0f - MTH_2PI, 1e-6f);
    EXPECT_NEAR(getShortestAngleDelta(0.0f, MTH_PIBY2), MTH_PIBY2, 1e-6f);
    EXPECT_NEAR(getShortestAngleDelta(0.1f, 0.1f + 4.0f * MTH_PI), 0.0f, 1e-5f);
}

TEST(Angle, ClampAngle)
{
    struct Case
    {
        f32 angle, min, max, expected;
    };
    const Case cases[] = {
        // Arc across 0, from 5.5 to 0.5.
        {6.0f, 5.5f, 0.5f, 6.0f},
        {0.2f, 5.5f, 0.5f, 0.2f},
        {3.0f, 5.5f, 0.5f, 0.5f}, // equally far from both ends: max
        {4.0f, 5.5f, 0.5f, 5.5f},
        {1.0f, 5.5f, 0.5f, 0.5f},
        // Plain arc from 1 to 2.
        {1.5f, 1.0f, 2.0f, 1.5f},
        {1.5f + MTH_2PI, 1.0f, 2.0f, 1.5f + MTH_2PI}, // inside after wrapping: unchanged
        {0.5f, 1.0f, 2.0f, 1.0f},
        {3.0f, 1.0f, 2.0f, 2.0f},
        {-1.0f, 1.0f, 2.0f, 1.0f},
        // Ends given outside [0, 2pi) are wrapped to find the arc, and the
        // nearer end comes back in the form it was passed.
        {0.5f, 1.0f - MTH_2PI, 2.0f + MTH_2PI, 1.0f - MTH_2PI},
        // A signed range keeps signed results.
        {-0.05f, -0.1f, 0.1f, -0.05f},
        {-0.2f, -0.1f, 0.1f, -0.1f},
        {0.3f, -0.1f, 0.1f, 0.1f},
        {-0.8f, -0.5f, 0.5f, -0.5f},
        // A far-off angle is wrapped turn by turn, each step rounded: 1000
        // lands at about 0.97261, inside an arc ending at 0.973.
        {1000.0f, 0.0f, 0.973f, 1000.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClampAngle(c.angle, c.min, c.max), c.expected, 1e-5f)
            << c.angle << " in " << c.min << ".." << c.max;
}

TEST(Angle, ClampAngleWithExtremeInputReturns)
{
    const f32 huge = ClampAngle(1e30f, 0.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(huge));
    const f32 inf = std::numeric_limits<f32>::infinity();
    EXPECT_EQ(ClampAngle(inf, 0.0f, 1.0f), inf);
    EXPECT_TRUE(std::isnan(ClampAngle(std::nanf(""), 0.0f, 1.0f)));
}

TEST(Angle, AngleTypesHoldRadians)
{
    Angle a(MTH_PI);
    EXPECT_NEAR(a.ToDegrees(), 180.0f, 1e-4f);
    a.SetDegrees(90.0f);
    EXPECT_NEAR(a.ToRadians(), MTH_PIBY2, 1e-6f);
    AngleAmount amount(0.25f);
    EXPECT_EQ(amount.ToRadians(), 0.25f);
}

TEST(MathTools, SharedSinePolynomialTracksTheLibrary)
{
    f32 worstSin = 0.0f, worstCos = 0.0f;
    for (int i = -4000; i <= 4000; ++i)
    {
        const f32 x = static_cast<f32>(i) * 0.005f; // -20 .. 20
        f32 s, c;
        Math::sinCos(x, s, c);
        worstSin = std::max(worstSin, std::fabs(s - static_cast<f32>(std::sin(static_cast<double>(x)))));
        worstCos = std::max(worstCos, std::fabs(c - static_cast<f32>(std::cos(static_cast<double>(x)))));
        EXPECT_EQ(s, Math::sin(x));
        EXPECT_EQ(c, Math::cos(x));
    }
    EXPECT_LT(worstSin, 4e-6f);
    EXPECT_LT(worstCos, 4e-6f);
}

TEST(MathTools, EstimatesAfterOneNewtonStep)
{
    for (f32 x : {1e-30f, 1e-6f, 0.001f, 0.5f, 1.0f, 2.0f, 3.0f, 1234.5f, 1e20f})
    {
        EXPECT_NEAR(Math::rsqrtFast(x) * std::sqrt(x), 1.0f, 1e-6f) << x;
        EXPECT_NEAR(Math::recipFast(x) * x, 1.0f, 1e-6f) << x;
        EXPECT_NEAR(Math::recipFast(-x) * -x, 1.0f, 1e-6f) << x;
        EXPECT_NEAR(Math::sqrtFast(x) / std::sqrt(x), 1.0f, 1e-6f) << x;
    }
    EXPECT_EQ(Math::sqrtFast(0.0f), 0.0f);
    EXPECT_EQ(Math::rsqrtFast(0.0f) * 0.0f, 0.0f); // a zero vector stays zero
    EXPECT_TRUE(std::isinf(Math::recipFast(0.0f)));
    EXPECT_TRUE(std::isnan(Math::rsqrtFast(-1.0f)));
}

TEST(MathTools, ArcCosineApproximation)
{
    for (int i = 0; i <= 100; ++i)
    {
        const f32 m = static_cast<f32>(i) / 100.0f;
        EXPECT_NEAR(Math::acosFast(m), std::acos(m), 2e-6f) << m;
    }
    EXPECT_EQ(Math::acosFast(1.0f), 0.0f);
}
