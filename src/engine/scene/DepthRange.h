#pragma once

#include "core/types.h"

#include <cmath>

// A whole depth used as a key: the depth rounded to the nearest whole number
// (halves round up). The default value, the largest finite float, stands for
// no depth.

namespace ZOR
{
class DepthRange
{
public:
    static constexpr f32 NoDepth = 3.4028235e38f;

    DepthRange() = default;
    explicit DepthRange(f32 z) : m_depth(std::floor(z + 0.5f)) {}

    f32 getValue() const { return m_depth; }
    bool isValid() const { return m_depth != NoDepth; }

    bool operator==(const DepthRange& other) const { return m_depth == other.m_depth; }
    bool operator!=(const DepthRange& other) const { return m_depth != other.m_depth; }
    bool operator<(const DepthRange& other) const { return m_depth < other.m_depth; }

private:
    f32 m_depth = NoDepth;
};
} // namespace ZOR
