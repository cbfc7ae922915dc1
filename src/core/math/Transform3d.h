#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/math/matrix2d.h"
#include "core/types.h"

namespace ZOR
{
// 2D transform with a depth: a point (x, y, z) maps to
// (m_rot.transformVector(x, y) + (m_pos.x, m_pos.y), z); the transform's
// depth is carried beside the point and does not enter the mapping.
class Transform3d
{
public:
    matrix2d m_rot;
    Vec3d m_pos;

    constexpr Transform3d() = default;
    constexpr Transform3d(const matrix2d& rot, const Vec3d& pos) : m_rot(rot), m_pos(pos) {}

    // Shared identity (axes (1, 0) and (-0, 1), translation 0), built on first use.
    static const Transform3d& Identity();

    void setIdentity()
    {
        m_rot.setIdentity();
        m_pos = Vec3d::Zero();
    }
    // x axis = scale.x (direction), negated when flipped; y axis =
    // scale.y (-direction.y, direction.x); translation = position.
    void setFrom(const Vec3d& position, const Vec2d& direction, const Vec2d& scale, bool flip);
    constexpr Vec3d transformPos(const Vec3d& p) const
    {
        return Vec3d(m_rot.transformVector(p.truncateTo2D()) + m_pos.truncateTo2D(), p.z);
    }
    // The point placed as above, its depth taken relative to the
    // transform's: (.., .., z + m_pos.z), for frames whose children's depths
    // are offsets from theirs.
    constexpr Vec3d transformPosAddDepth(const Vec3d& p) const
    {
        return Vec3d(m_rot.transformVector(p.truncateTo2D()) + m_pos.truncateTo2D(), p.z + m_pos.z);
    }
    constexpr Vec2d transformPos(const Vec2d& p) const { return m_rot.transformVector(p) + m_pos.truncateTo2D(); }
    constexpr Vec2d transformVector(const Vec2d& v) const { return m_rot.transformVector(v); }
    // Orientation of the frame: atan2(-y axis x, y axis y).
    f32 getAngle() const;
    // this = a applied after b.
    void mul(const Transform3d& a, const Transform3d& b);
    // The placement that applies b first, then this one: axes = this 2x2
    // part x b's axes, position = this applied to b's position, depth = the
    // sum of both depths.
    Transform3d operator*(const Transform3d& b) const
    {
        Transform3d result;
        result.mul(*this, b);
        return result;
    }
    // Inverse of src; false (and the identity) when its matrix is singular.
    bool inverse(const Transform3d& src);
    constexpr bool operator==(const Transform3d& o) const { return m_rot == o.m_rot && m_pos == o.m_pos; }
    constexpr bool operator!=(const Transform3d& o) const { return !(*this == o); }
};
} // namespace ZOR
