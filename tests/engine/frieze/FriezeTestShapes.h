#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FriezeTestChecks.h"
#include "engine/display/frieze/FriseBuildData.h"

// Point lists and settings shared by the frieze build tests.

namespace ZOR::test
{
inline FriseBuildShape makeShape(std::initializer_list<Vec2d> points, bool loop = false)
{
    FriseBuildShape shape;
    for (const Vec2d& pos : points)
    {
        FriseBuildPoint point;
        point.m_pos = pos;
        shape.m_points.push_back(point);
    }
    if (loop && !shape.m_points.empty())
        shape.m_points.push_back(shape.m_points.front());
    shape.m_loop = loop;
    return shape;
}

// A zigzag of count points whose teeth are far shorter than the band is
// high: every corner folds the band back on itself.
inline FriseBuildShape makeZigzag(u32 count, f32 step = 0.05f, f32 tooth = 0.4f)
{
    FriseBuildShape shape;
    for (u32 i = 0; i < count; ++i)
    {
        FriseBuildPoint point;
        point.m_pos = Vec2d(f32(i) * step, (i & 1u) != 0 ? tooth : 0.0f);
        shape.m_points.push_back(point);
    }
    return shape;
}

// The reference point lists of the golden tests, as the golden models in
// tests/data/frieze describe them: "open", "loop", "holes" (a collision hole
// at point 2 and a visual hole at point 3), "zigzag", "open_rounded",
// "loop_rounded", "snap_rounded", "square_rounded", "square_rounded_anim",
// and "offset_scaled", "offset_scaled_loop", whose points have scales of
// their own.
inline FriseBuildShape referenceShape(const std::string& name)
{
    struct Def
    {
        const char* name;
        std::vector<Vec2d> points;
        bool loop;
        i32 holePoint;
        std::vector<f32> scales = {};
    };
    const Def defs[] = {
        {"open", {{0, 0}, {3, 0}, {5, 1.5f}, {7, 1.5f}, {8, -1}}, false, -1},
        {"loop", {{0, 0}, {5, 0}, {6, 3}, {2.5f, 5}, {-1, 3}}, true, -1},
        {"holes", {{0, 0}, {3, 0}, {6, 0.5f}, {9, 0.5f}, {12, 0}, {15, 1}}, false, 2},
        {"zigzag", {{0, 0}, {0.3f, 0.8f}, {0.6f, 0}, {0.9f, 0.8f}, {1.2f, 0}, {4, 0}, {6, 2}}, false, -1},
        {"open_rounded", {{0, 0}, {3, 0}, {5, 1.5f}, {7, 1.5f}, {8, -1}}, false, -1},
        {"loop_rounded", {{0, 0}, {5, 0}, {6, 3}, {2.5f, 5}, {-1, 3}}, true, -1},
        {"snap_rounded", {{0, 0}, {3, 0}, {3.115f, 0.035f}, {5.6f, 1.73f}, {7.6f, 3.7f}}, false, -1},
        {"square_rounded", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, -1},
        {"square_rounded_anim", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, -1},
        {"offset_scaled", {{0, 0}, {3, 0}, {5, 1.5f}, {7, 1.5f}, {8, -1}}, false, -1, {1, 1.5f, 0.75f, 1.25f, 1}},
        {"offset_scaled_loop", {{0, 0}, {5, 0}, {6, 3}, {2.5f, 5}, {-1, 3}}, true, -1, {1.25f, 0.8f, 1.5f, 1, 0.6f}},
    };
    FriseBuildShape shape;
    for (const Def& def : defs)
    {
        if (name != def.name)
            continue;
        for (size_t i = 0; i < def.points.size(); ++i)
        {
            FriseBuildPoint point;
            point.m_pos = def.points[i];
            if (i < def.scales.size())
                point.m_scale = def.scales[i];
            shape.m_points.push_back(point);
        }
        if (def.loop)
            shape.m_points.push_back(shape.m_points.front());
        // A collision hole at the given point and a visual hole at the next.
        if (def.holePoint >= 0)
        {
            shape.m_points[u32(def.holePoint)].m_holeMode = 1;
            shape.m_points[u32(def.holePoint) + 1].m_holeMode = 2;
        }
        shape.m_loop = def.loop;
    }
    return shape;
}

// One texture (index 0) with collision, and a fill texture (index 1).
inline FriseBuildSettings makeSettings(bool fill = false, bool collision = false)
{
    FriseBuildSettings settings;
    settings.m_height = 1.0f;
    settings.m_width = 1.0f;
    settings.m_collisionBuild = collision;
    FriseBuildTexture band;
    band.m_collisionBuild = collision;
    settings.m_textures.push_back(band);
    if (fill)
    {
        FriseBuildTexture fillTexture;
        fillTexture.m_color = ColorInteger(0xFF808080u);
        settings.m_textures.push_back(fillTexture);
        settings.m_fillTextureIndex = 1;
    }
    return settings;
}
} // namespace ZOR::test
