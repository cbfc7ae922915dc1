#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestData.h"
#include "core/types.h"
#include "engine/display/frieze/FriseBuildData.h"

// Golden dumps of frieze builds: numbers written as the golden files write
// them, and a token-by-token comparison in which numbers may differ by 1e-3
// (the models work in doubles, the engine in 32-bit floats).

namespace ZOR::test
{
inline std::string goldenNumber(f32 value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", double(value));
    return std::string(text) == "-0.000000" ? "0.000000" : text;
}

// The golden file tests/data/frieze/<name>.txt; empty (with a failure) when
// it cannot be read.
inline std::string readGolden(const std::string& name)
{
    std::ifstream file(ZOR::Test::testDataFolder() + "/frieze/" + name + ".txt");
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string goldenColor(u32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

// The collision point lists as the golden files write them.
inline void dumpCollision(const std::vector<FriseCollisionPointList>& lists, std::ostream& out)
{
    out << "collision " << lists.size() << "\n";
    for (const FriseCollisionPointList& list : lists)
    {
        out << "c " << (list.m_loop ? 1 : 0) << " " << list.m_points.size() << "\n";
        for (const FriseCollisionPoint& p : list.m_points)
            out << "p " << goldenNumber(p.m_pos.x) << " " << goldenNumber(p.m_pos.y) << "\n";
    }
}

inline std::vector<std::string> goldenTokens(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> result;
    std::string token;
    while (in >> token)
        result.push_back(token);
    return result;
}

inline void expectGoldenMatch(const std::string& actual, const std::string& golden)
{
    const std::vector<std::string> expected = goldenTokens(golden);
    const std::vector<std::string> got = goldenTokens(actual);
    ASSERT_EQ(got.size(), expected.size()) << actual;
    for (size_t i = 0; i < got.size(); ++i)
    {
        if (expected[i].find('.') != std::string::npos)
            ASSERT_NEAR(std::strtod(got[i].c_str(), nullptr), std::strtod(expected[i].c_str(), nullptr), 1e-3)
                << "token " << i << "\n"
                << actual;
        else
            ASSERT_EQ(got[i], expected[i]) << "token " << i << "\n" << actual;
    }
}
} // namespace ZOR::test
