#pragma once

#include <gtest/gtest.h>

#include "engine/display/frieze/FriseBuildData.h"

// Checks shared by the frieze build tests.

namespace ZOR::test
{
inline void expectNear(const Vec2d& actual, const Vec2d& expected, f32 tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Every index names a vertex and the lists hold whole triangles.
inline void expectWellFormed(const FriseMeshBuildData& mesh)
{
    for (const FriseIndexList& list : mesh.m_staticIndexLists)
    {
        EXPECT_EQ(list.m_indices.size() % 3, 0u);
        for (u16 index : list.m_indices)
            ASSERT_LT(index, mesh.m_staticVertices.size());
    }
}
} // namespace ZOR::test
