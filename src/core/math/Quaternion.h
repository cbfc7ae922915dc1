#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

namespace ZOR
{
class Matrix44;

// Rotation quaternion: x, y, z and the scalar part w, in one four-lane vector.
class alignas(16) Quaternion
{
public:
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
    f32 w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(f32 xValue, f32 yValue, f32 zValue, f32 wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}

    void setIdentity() { *this = Quaternion(); }
    // (axis sin(angle / 2), cos(angle / 2)); axis is expected normalised.
    void setFromAxisAngle(const Vec3d& axis, f32 angle);
    // From the 3x3 part of a rotation matrix.
    void setFromMatrix(const Matrix44& m);
    // Interpolates between a and b along the shorter arc.
    void slerp(const Quaternion& a, const Quaternion& b, f32 t);

    constexpr f32 dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    constexpr Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }
    constexpr Quaternion operator+(const Quaternion& o) const { return Quaternion(x + o.x, y + o.y, z + o.z, w + o.w); }
    constexpr Quaternion operator-(const Quaternion& o) const { return Quaternion(x - o.x, y - o.y, z - o.z, w - o.w); }
    constexpr Quaternion operator*(f32 s) const { return Quaternion(x * s, y * s, z * s, w * s); }
    // Hamilton product: the rotation o followed by this one.
    constexpr Quaternion operator*(const Quaternion& o) const
    {
        return Quaternion(w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z);
    }
    constexpr Quaternion conjugate() const { return Quaternion(-x, -y, -z, w); }
    constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }
    bool isEqual(const Quaternion& o, f32 epsilon) const;
    // Scales to length 1 (a zero quaternion stays zero).
    void normalize();
    // The vector rotated by this (unit) quaternion.
    Vec3d rotate(const Vec3d& v) const;
};
} // namespace ZOR
