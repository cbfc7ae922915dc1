#include "core/math/Quaternion.h"

#include "core/math/MathTools.h"
#include "core/math/Matrix44.h"

#include <cmath>

namespace ZOR
{
void Quaternion::setFromAxisAngle(const Vec3d& axis, f32 angle)
{
    f32 s, c;
    Math::sinCos(angle * 0.5f, s, c);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = c;
}

void Quaternion::setFromMatrix(const Matrix44& mat)
{
    // The matrix maps row vectors, so its 3x3 part is the transpose of the
    // column-vector rotation R: R[i][j] = m[j][i].
    const auto& m = mat.m;
    const f32 trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        const f32 t = trace + 1.0f;
        const f32 r = Math::rsqrtFast(t);
        const f32 s = 0.5f * r;
        w = 0.5f * t * r;
        x = (m[1][2] - m[2][1]) * s;
        y = (m[2][0] - m[0][2]) * s;
        z = (m[0][1] - m[1][0]) * s;
    }
    else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2])
    {
        const f32 t = 1.0f + m[0][0] - m[1][1] - m[2][2];
        const f32 r = Math::rsqrtFast(t);
        const f32 s = 0.5f * r;
        x = 0.5f * t * r;
        w = (m[1][2] - m[2][1]) * s;
        y = (m[1][0] + m[0][1]) * s;
        z = (m[2][0] + m[0][2]) * s;
    }
    else if (m[1][1] >= m[2][2])
    {
        const f32 t = 1.0f + m[1][1] - m[0][0] - m[2][2];
        const f32 r = Math::rsqrtFast(t);
        const f32 s = 0.5f * r;
        y = 0.5f * t * r;
        w = (m[2][0] - m[0][2]) * s;
        x = (m[1][0] + m[0][1]) * s;
        z = (m[2][1] + m[1][2]) * s;
    }
    else
    {
        const f32 t = 1.0f + m[2][2] - m[0][0] - m[1][1];
        const f32 r = Math::rsqrtFast(t);
        const f32 s = 0.5f * r;
        z = 0.5f * t * r;
        w = (m[0][1] - m[1][0]) * s;
        x = (m[2][0] + m[0][2]) * s;
        y = (m[2][1] + m[1][2]) * s;
    }
}

void Quaternion::slerp(const Quaternion& a, const Quaternion& b, f32 t)
{
    const f32 d = a.dot(b);
    const Quaternion from = d > 0.0f ? a : -a;
    const f32 cosine = std::fabs(d);
    if (cosine > 0.995f)
    {
        // Nearly the same rotation: a straight blend (not renormalised).
        *this = from + (b - from) * t;
        return;
    }
    const f32 theta = Math::acosFast(cosine);
    const f32 invSin = Math::rsqrtFast(1.0f - cosine * cosine);
    const f32 wa = Math::sin((1.0f - t) * theta) * invSin;
    const f32 wb = Math::sin(t * theta) * invSin;
    *this = from * wa + b * wb;
}

bool Quaternion::isEqual(const Quaternion& o, f32 epsilon) const
{
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon && std::fabs(z - o.z) <= epsilon &&
           std::fabs(w - o.w) <= epsilon;
}

void Quaternion::normalize()
{
    const f32 length = std::sqrt(dot(*this));
    if (length > 0.0f)
        *this = *this * (1.0f / length);
}

Vec3d Quaternion::rotate(const Vec3d& v) const
{
    const Vec3d u(x, y, z);
    const Vec3d t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}
} // namespace ZOR
