#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"

#include <cmath>

namespace ZOR
{
class ArchiveMemory;

// 3D vector of floats. Archive form: x, y, z as big-endian floats.
class Vec3d
{
public:
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;

    constexpr Vec3d() = default;
    constexpr Vec3d(f32 xValue, f32 yValue, f32 zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3d(const Vec2d& v, f32 zValue) : x(v.x), y(v.y), z(zValue) {}

    static constexpr Vec3d Zero() { return Vec3d(0.0f, 0.0f, 0.0f); }
    static constexpr Vec3d One() { return Vec3d(1.0f, 1.0f, 1.0f); }
    static constexpr Vec3d XAxis() { return Vec3d(1.0f, 0.0f, 0.0f); }
    static constexpr Vec3d YAxis() { return Vec3d(0.0f, 1.0f, 0.0f); }
    static constexpr Vec3d ZAxis() { return Vec3d(0.0f, 0.0f, 1.0f); }

    constexpr Vec3d operator+(const Vec3d& o) const { return Vec3d(x + o.x, y + o.y, z + o.z); }
    constexpr Vec3d operator-(const Vec3d& o) const { return Vec3d(x - o.x, y - o.y, z - o.z); }
    constexpr Vec3d operator-() const { return Vec3d(-x, -y, -z); }
    constexpr Vec3d operator*(f32 s) const { return Vec3d(x * s, y * s, z * s); }
    constexpr Vec3d operator/(f32 s) const { return Vec3d(x / s, y / s, z / s); }
    // Component-wise product and quotient.
    constexpr Vec3d operator*(const Vec3d& o) const { return Vec3d(x * o.x, y * o.y, z * o.z); }
    constexpr Vec3d operator/(const Vec3d& o) const { return Vec3d(x / o.x, y / o.y, z / o.z); }
    Vec3d& operator+=(const Vec3d& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3d& operator-=(const Vec3d& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3d& operator*=(f32 s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3d& operator/=(f32 s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3d& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3d& o) const { return !(*this == o); }

    constexpr f32 dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3d cross(const Vec3d& o) const
    {
        return Vec3d(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    constexpr f32 sqrnorm() const { return x * x + y * y + z * z; }
    f32 norm() const { return std::sqrt(sqrnorm()); }
    // Scales to length 1; a vector of length 0 stays 0. Returns the old length.
    f32 normalize()
    {
        const f32 length = norm();
        if (length > 0.0f)
        {
            x /= length;
            y /= length;
            z /= length;
        }
        return length;
    }
    Vec3d normalized() const
    {
        Vec3d result = *this;
        result.normalize();
        return result;
    }
    constexpr Vec2d truncateTo2D() const { return Vec2d(x, y); }
    bool isEqual(const Vec3d& o, f32 epsilon) const
    {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon && std::fabs(z - o.z) <= epsilon;
    }

    void serialize(ArchiveMemory& archive);
};

constexpr Vec3d operator*(f32 s, const Vec3d& v)
{
    return v * s;
}
} // namespace ZOR
