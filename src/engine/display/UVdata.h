#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"

// The UV points of one atlas entry or one textured quad: two points are a
// rectangle's minimum and maximum corners, four a quad's corners, other
// counts a polygon outline.

namespace ZOR
{
class UVdata
{
public:
    const vector<Vec2d>& getUVs() const { return m_uvs; }
    vector<Vec2d>& getUVs() { return m_uvs; }

    vector<Vec2d> m_uvs;
};
} // namespace ZOR
