#pragma once

#include "core/types.h"

#include <cmath>

namespace ZOR
{
class ArchiveMemory;

// 2D vector of floats. Archive form: x, y as big-endian floats.
class Vec2d
{
public:
    f32 x = 0.0f;
    f32 y = 0.0f;

    constexpr Vec2d() = default;
    constexpr Vec2d(f32 xValue, f32 yValue) : x(xValue), y(yValue) {}

    static constexpr Vec2d Zero() { return Vec2d(0.0f, 0.0f); }
    static constexpr Vec2d One() { return Vec2d(1.0f, 1.0f); }
    static constexpr Vec2d XAxis() { return Vec2d(1.0f, 0.0f); }
    static constexpr Vec2d YAxis() { return Vec2d(0.0f, 1.0f); }

    constexpr Vec2d operator+(const Vec2d& o) const { return Vec2d(x + o.x, y + o.y); }
    constexpr Vec2d operator-(const Vec2d& o) const { return Vec2d(x - o.x, y - o.y); }
    constexpr Vec2d operator-() const { return Vec2d(-x, -y); }
    constexpr Vec2d operator*(f32 s) const { return Vec2d(x * s, y * s); }
    constexpr Vec2d operator/(f32 s) const { return Vec2d(x / s, y / s); }
    // Component-wise product and quotient.
    constexpr Vec2d operator*(const Vec2d& o) const { return Vec2d(x * o.x, y * o.y); }
    constexpr Vec2d operator/(const Vec2d& o) const { return Vec2d(x / o.x, y / o.y); }
    Vec2d& operator+=(const Vec2d& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2d& operator-=(const Vec2d& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2d& operator*=(f32 s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2d& operator/=(f32 s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr bool operator==(const Vec2d& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2d& o) const { return !(*this == o); }

    constexpr f32 dot(const Vec2d& o) const { return x * o.x + y * o.y; }
    // z of the 3D cross product: x * o.y - y * o.x.
    constexpr f32 cross(const Vec2d& o) const { return x * o.y - y * o.x; }
    constexpr f32 sqrnorm() const { return x * x + y * y; }
    f32 norm() const { return std::sqrt(sqrnorm()); }
    // Scales to length 1; a vector of length 0 stays 0. Returns the old length.
    f32 normalize()
    {
        const f32 length = norm();
        if (length > 0.0f)
        {
            x /= length;
            y /= length;
        }
        return length;
    }
    Vec2d normalized() const
    {
        Vec2d result = *this;
        result.normalize();
        return result;
    }
    // The vector turned a quarter turn counter-clockwise: (-y, x).
    constexpr Vec2d getPerpendicular() const { return Vec2d(-y, x); }
    // Rotated counter-clockwise by angle radians.
    Vec2d Rotate(f32 angle) const
    {
        const f32 c = std::cos(angle);
        const f32 s = std::sin(angle);
        return Vec2d(c * x - s * y, s * x + c * y);
    }
    // Direction in radians, atan2(y, x).
    f32 getAngle() const { return std::atan2(y, x); }
    bool isEqual(const Vec2d& o, f32 epsilon) const
    {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    void serialize(ArchiveMemory& archive);
};

constexpr Vec2d operator*(f32 s, const Vec2d& v)
{
    return v * s;
}
} // namespace ZOR
