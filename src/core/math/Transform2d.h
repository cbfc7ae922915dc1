#pragma once

#include "core/math/Vec2d.h"
#include "core/math/matrix2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

namespace ZOR
{
// 2D transform: a point p maps to m_rot.transformVector(p) + m_pos.
// Binary form: x axis, y axis, translation (six floats).
class Transform2d
{
public:
    matrix2d m_rot;
    Vec2d m_pos;

    constexpr Transform2d() = default;
    constexpr Transform2d(const matrix2d& rot, const Vec2d& pos) : m_rot(rot), m_pos(pos) {}

    void setIdentity()
    {
        m_rot.setIdentity();
        m_pos = Vec2d::Zero();
    }
    // x axis = scale.x (direction), negated when flipped; y axis =
    // scale.y (-direction.y, direction.x); translation = position.
    void setFrom(const Vec2d& position, const Vec2d& direction, const Vec2d& scale, bool flip);
    // Rotation by 'angle' (radians) and scale, turning about 'pivot': x axis
    // = (cos, sin) scale.x, y axis = (-sin, cos) scale.y, translation =
    // translation + pivot - (pivot rotated, without scale).
    void setFrom(const Vec2d& translation, f32 angle, const Vec2d& scale, const Vec2d& pivot);
    constexpr Vec2d transformPos(const Vec2d& p) const { return m_rot.transformVector(p) + m_pos; }
    constexpr Vec2d transformVector(const Vec2d& v) const { return m_rot.transformVector(v); }
    // this = a applied after b.
    void mul(const Transform2d& a, const Transform2d& b);
    // This transform applied after other.
    Transform2d operator*(const Transform2d& other) const
    {
        Transform2d out;
        out.mul(*this, other);
        return out;
    }
    // Inverse of src; false (and the identity) when its matrix is singular.
    bool inverse(const Transform2d& src);
    constexpr bool operator==(const Transform2d& o) const { return m_rot == o.m_rot && m_pos == o.m_pos; }
    constexpr bool operator!=(const Transform2d& o) const { return !(*this == o); }

    ZOR_DECLARE_SERIALIZE_STRUCT(Transform2d)
};
} // namespace ZOR
