#include "core/math/DataBounds.h"

#include "LogLineCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ZOR
{
namespace
{
TEST(DataBounds, CountsAboveTheLimitAreCutWithOneLineNamingOwnerFieldAndValue)
{
    ZOR::Test::LogLineCapture log;
    EXPECT_EQ(boundDataCount(0, 16, "spawner", "count"), 0u);
    EXPECT_EQ(boundDataCount(16, 16, "spawner", "count"), 16u);
    EXPECT_EQ(log.errors, 0);
    EXPECT_EQ(boundDataCount(0xFFFFFFFFull, 16, "spawner", "count"), 16u);
    EXPECT_EQ(boundDataCount(70000ull * 70000ull, 1u << 20, "grid", "gridWidth x gridHeight"), 1u << 20);
    EXPECT_EQ(log.errors, 2);
    EXPECT_NE(log.lines.find("\"spawner\" asks count = 4294967295, above the limit of 16"), std::string::npos)
        << log.lines;
    EXPECT_NE(log.lines.find("\"grid\" asks gridWidth x gridHeight = 4900000000"), std::string::npos) << log.lines;
}

TEST(DataBounds, StepCountsKeepTheirFractionUpToTheLimit)
{
    ZOR::Test::LogLineCapture log;
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    struct Case
    {
        f32 steps;
        f32 expected;
        int lines;
    } cases[] = {{2.5f, 2.5f, 0},   {0.0f, 0.0f, 0},     {-3.0f, 0.0f, 0}, {nan, 0.0f, 0},
                 {64.0f, 64.0f, 0}, {4.0e12f, 64.0f, 1}, {inf, 64.0f, 1}};
    for (const Case& c : cases)
    {
        const int before = log.errors;
        EXPECT_EQ(boundDataSteps(c.steps, 64, "gun", "fire steps"), c.expected) << c.steps;
        EXPECT_EQ(log.errors - before, c.lines) << c.steps;
    }
    EXPECT_NE(log.lines.find("\"gun\" asks fire steps = 4e+12"), std::string::npos) << log.lines;
}

// A value the caller refuses is said to be refused, not cut to the limit.
TEST(DataBounds, RefusedValuesSayRefusedInTheirOneLine)
{
    ZOR::Test::LogLineCapture log;
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    struct Case
    {
        std::function<bool()> check;
        bool accepted;
        const char* line; // empty: no line
    } cases[] = {
        {[] { return checkDataCount(16, 16, "stack", "columns x rows"); }, true, ""},
        {[] { return checkDataCount(0, 16, "stack", "columns x rows"); }, true, ""},
        {[] { return checkDataCount(70000ull * 70000ull, 1u << 20, "stack", "columns x rows"); }, false,
         "\"stack\" asks columns x rows = 4900000000, above the limit of 1048576; refused"},
        {[] { return checkDataSteps(64.0f, 64, "fire", "sub-patches"); }, true, ""},
        {[] { return checkDataSteps(-2.0f, 64, "fire", "sub-patches"); }, true, ""},
        {[] { return checkDataSteps(64.5f, 64, "fire", "sub-patches"); }, false,
         "\"fire\" asks sub-patches = 64.5, above the limit of 64; refused"},
        {[&] { return checkDataSteps(inf, 64, "fire", "sub-patches"); }, false, "asks sub-patches = inf"},
        {[&] { return checkDataSteps(nan, 64, "fire", "sub-patches"); }, false, "asks sub-patches = nan"},
    };
    for (const Case& c : cases)
    {
        const int before = log.errors;
        const size_t from = log.lines.size();
        EXPECT_EQ(c.check(), c.accepted) << c.line;
        EXPECT_EQ(log.errors - before, c.line[0] != '\0' ? 1 : 0) << c.line;
        EXPECT_NE(log.lines.find(c.line, from), std::string::npos) << log.lines;
    }
    EXPECT_EQ(log.lines.find(" used"), std::string::npos) << log.lines;
}

TEST(DataBounds, CheckedFloatToIntTruncatesSaturatesAndGivesTheStatedNaNResult)
{
    const f64 nan = std::numeric_limits<f64>::quiet_NaN();
    const f64 inf = std::numeric_limits<f64>::infinity();
    EXPECT_EQ(Math::checkedFloatToInt<i32>(2.9), 2);
    EXPECT_EQ(Math::checkedFloatToInt<i32>(-2.9), -2);
    EXPECT_EQ(Math::checkedFloatToInt<i32>(nan), 0);
    EXPECT_EQ(Math::checkedFloatToInt<i32>(nan, -7), -7);
    EXPECT_EQ(Math::checkedFloatToInt<i32>(3.6e7 * 60.0), std::numeric_limits<i32>::max());
    EXPECT_EQ(Math::checkedFloatToInt<i32>(-inf), std::numeric_limits<i32>::min());
    EXPECT_EQ(Math::checkedFloatToInt<i32>(2147483647.0), 2147483647);
    EXPECT_EQ(Math::checkedFloatToInt<u32>(-0.5), 0u);
    EXPECT_EQ(Math::checkedFloatToInt<u32>(-1.0e10), 0u);
    EXPECT_EQ(Math::checkedFloatToInt<u32>(5.0e9), 0xFFFFFFFFu);
    // 2^32 exactly: the float quotient that first leaves the range.
    EXPECT_EQ(Math::checkedFloatToInt<u32>(static_cast<f64>(4294967296.0f)), 0xFFFFFFFFu);
    EXPECT_EQ(Math::checkedFloatToInt<u32>(static_cast<f64>(4.0e12f + 1.0f)), 0xFFFFFFFFu);
    EXPECT_EQ(Math::checkedFloatToInt<u8>(255.9), 255);
    EXPECT_EQ(Math::checkedFloatToInt<u8>(300.0), 255);
    EXPECT_EQ(Math::checkedFloatToInt<u8>(nan), 0);
    EXPECT_EQ(Math::checkedFloatToInt<i64>(9.3e18), std::numeric_limits<i64>::max());
    EXPECT_EQ(Math::checkedFloatToInt<i64>(-9.3e18), std::numeric_limits<i64>::min());
    EXPECT_EQ(Math::checkedFloatToInt<i64>(-1073741824.0), -1073741824);

    // Frames keep room for a step of a few frames at either end.
    EXPECT_EQ(Math::checkedFloatToFrame(59.9), 59);
    EXPECT_EQ(Math::checkedFloatToFrame(-2.5), -2);
    EXPECT_EQ(Math::checkedFloatToFrame(nan), 0);
    EXPECT_EQ(Math::checkedFloatToFrame(2147483520.0), 2147483520);
    EXPECT_EQ(Math::checkedFloatToFrame(2147483521.0), 2147483520);
    EXPECT_EQ(Math::checkedFloatToFrame(inf), 2147483520);
    EXPECT_EQ(Math::checkedFloatToFrame(-1.0e30), -2147483520);
}
} // namespace
} // namespace ZOR
