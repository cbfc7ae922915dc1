#include "core/math/Geometry2d.h"

#include <cmath>

namespace ZOR
{
namespace
{
f32 clamp01(f32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

f32 Segment_Segment_Dist(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, Vec2d* closestA,
                         Vec2d* closestB)
{
    constexpr f32 epsilon = 1e-7f;
    const Vec2d d1 = a1 - a0;
    const Vec2d d2 = b1 - b0;
    const Vec2d r = a0 - b0;
    const f32 a = d1.dot(d1);
    const f32 e = d2.dot(d2);
    const f32 f = d2.dot(r);
    f32 s = 0.0f;
    f32 t = 0.0f;
    if (a <= epsilon && e <= epsilon)
    {
        s = 0.0f;
        t = 0.0f;
    }
    else if (a <= epsilon)
    {
        s = 0.0f;
        t = clamp01(f / e);
    }
    else
    {
        const f32 c = d1.dot(r);
        if (e <= epsilon)
        {
            t = 0.0f;
            s = clamp01(-c / a);
        }
        else
        {
            const f32 b = d1.dot(d2);
            const f32 denominator = a * e - b * b;
            s = denominator != 0.0f ? clamp01((b * f - c * e) / denominator) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                s = clamp01(-c / a);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = clamp01((b - c) / a);
            }
        }
    }
    const Vec2d pa = a0 + d1 * s;
    const Vec2d pb = b0 + d2 * t;
    if (closestA)
        *closestA = pa;
    if (closestB)
        *closestB = pb;
    return (pa - pb).sqrnorm();
}

bool Segment_Segment(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, Vec2d& point, f32* t)
{
    const Vec2d d1 = a1 - a0;
    const Vec2d d2 = b1 - b0;
    const f32 denominator = d1.cross(d2);
    if (denominator == 0.0f)
        return false;
    const Vec2d r = b0 - a0;
    const f32 s = r.cross(d2) / denominator;
    const f32 u = r.cross(d1) / denominator;
    if (s < 0.0f || s > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    point = a0 + d1 * s;
    if (t)
        *t = s;
    return true;
}

bool Line_Line(const Vec2d& p1, const Vec2d& d1, const Vec2d& p2, const Vec2d& d2, Vec2d& point)
{
    const f32 denominator = d1.cross(d2);
    if (denominator == 0.0f)
        return false;
    const f32 s = ((p1.y - p2.y) * d2.x - (p1.x - p2.x) * d2.y) / denominator;
    point = p1 + d1 * s;
    return true;
}

bool intersectionLineLineCoeff(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, f32& u)
{
    const Vec2d da = a1 - a0;
    const Vec2d db = b1 - b0;
    const f32 denominator = da.cross(db);
    if (denominator == 0.0f)
        return false;
    u = db.cross(a0 - b0) / denominator;
    return true;
}

bool intersectionLineLine(const Vec2d& a0, const Vec2d& a1, const Vec2d& b0, const Vec2d& b1, Vec2d& point)
{
    f32 u = 0.0f;
    if (!intersectionLineLineCoeff(a0, a1, b0, b1, u))
        return false;
    point = a0 + (a1 - a0) * u;
    return true;
}

f32 PointDistToSegment(const Vec2d& p, const Vec2d& a, const Vec2d& b)
{
    if (a == b)
        return (p - a).norm();
    const Vec2d direction = b - a;
    const f32 length = direction.norm();
    const Vec2d unit = length > 0.00001f ? direction / length : Vec2d(0.0f, 0.0f);
    const f32 projection = (p - a).dot(unit);
    if (projection < 0.0f)
        return (p - a).norm();
    if (projection > length)
        return (p - b).norm();
    // Distance to the foot of the perpendicular.
    return (p - (a + unit * projection)).norm();
}
} // namespace ZOR
