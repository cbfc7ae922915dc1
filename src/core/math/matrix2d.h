#pragma once

#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

namespace ZOR
{
// 2x2 rotation and scale given by the images of the x and y axes: a vector v
// maps to v.x * m_xAxis + v.y * m_yAxis.
class matrix2d
{
public:
    Vec2d m_xAxis{1.0f, 0.0f};
    Vec2d m_yAxis{0.0f, 1.0f};

    constexpr matrix2d() = default;
    constexpr matrix2d(const Vec2d& xAxis, const Vec2d& yAxis) : m_xAxis(xAxis), m_yAxis(yAxis) {}

    void setIdentity()
    {
        m_xAxis = Vec2d(1.0f, 0.0f);
        m_yAxis = Vec2d(0.0f, 1.0f);
    }
    // Rotation by angle radians counter-clockwise.
    void setRotation(f32 angle);
    constexpr Vec2d transformVector(const Vec2d& v) const { return m_xAxis * v.x + m_yAxis * v.y; }
    constexpr f32 getDeterminant() const { return m_xAxis.cross(m_yAxis); }
    // this = a applied after b (a.transformVector(b.transformVector(v))).
    void mul(const matrix2d& a, const matrix2d& b);
    // Inverse of src; false (and the identity) when src is singular.
    bool inverse(const matrix2d& src);
    constexpr bool operator==(const matrix2d& o) const { return m_xAxis == o.m_xAxis && m_yAxis == o.m_yAxis; }
    constexpr bool operator!=(const matrix2d& o) const { return !(*this == o); }

    ZOR_DECLARE_SERIALIZE_STRUCT(matrix2d)
};
} // namespace ZOR
