#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

namespace ZOR
{
// Four distances around a rectangle, left, right, top and bottom, serialized
// in that order.
class Margin
{
public:
    f32 m_left = 0.0f;
    f32 m_right = 0.0f;
    f32 m_top = 0.0f;
    f32 m_bottom = 0.0f;

    constexpr Margin() = default;
    constexpr Margin(f32 left, f32 right, f32 top, f32 bottom)
        : m_left(left), m_right(right), m_top(top), m_bottom(bottom)
    {
    }
    constexpr bool operator==(const Margin& o) const
    {
        return m_left == o.m_left && m_top == o.m_top && m_right == o.m_right && m_bottom == o.m_bottom;
    }
    constexpr bool operator!=(const Margin& o) const { return !(*this == o); }

    // A group holding the four floats in order.
    ZOR_DECLARE_SERIALIZE_STRUCT(Margin)
};
} // namespace ZOR
