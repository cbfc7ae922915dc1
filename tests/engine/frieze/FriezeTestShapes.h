#pragma once

#include <cmath>
#include <initializer_list>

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
