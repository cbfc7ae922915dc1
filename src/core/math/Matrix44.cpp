#include "core/math/Matrix44.h"

#include "core/archive/ArchiveMemory.h"
#include "core/math/MathTools.h"
#include "core/math/Quaternion.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
// The routines work on whole rows, four lanes at a time.
struct Row
{
    f32 v[4];
};

inline Row load(const f32* row)
{
    Row r;
    std::memcpy(r.v, row, sizeof(r.v));
    return r;
}

inline void store(f32* row, const Row& r)
{
    std::memcpy(row, r.v, sizeof(r.v));
}

inline Row scale(const Row& a, f32 s)
{
    return Row{{a.v[0] * s, a.v[1] * s, a.v[2] * s, a.v[3] * s}};
}

inline Row add(const Row& a, const Row& b)
{
    return Row{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

inline Row sub(const Row& a, const Row& b)
{
    return Row{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}

// x * b0 + y * b1 + z * b2 over four lanes.
inline Row combine3(f32 x, f32 y, f32 z, const Matrix44& b)
{
    return add(add(scale(load(b.m[0]), x), scale(load(b.m[1]), y)), scale(load(b.m[2]), z));
}
} // namespace

Matrix44::Matrix44(f32 m00, f32 m01, f32 m02, f32 m03, f32 m10, f32 m11, f32 m12, f32 m13, f32 m20, f32 m21, f32 m22,
                   f32 m23, f32 m30, f32 m31, f32 m32, f32 m33)
{
    setRow(0, m00, m01, m02, m03);
    setRow(1, m10, m11, m12, m13);
    setRow(2, m20, m21, m22, m23);
    setRow(3, m30, m31, m32, m33);
}

const Matrix44& Matrix44::Identity()
{
    static const Matrix44 identity;
    return identity;
}

Matrix44 Matrix44::Zero()
{
    Matrix44 zero;
    std::memset(zero.m, 0, sizeof(zero.m));
    return zero;
}

void Matrix44::setIdentity()
{
    setRow(0, 1.0f, 0.0f, 0.0f, 0.0f);
    setRow(1, 0.0f, 1.0f, 0.0f, 0.0f);
    setRow(2, 0.0f, 0.0f, 1.0f, 0.0f);
    setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix44::mul44(const Matrix44& a, const Matrix44& b)
{
    Row r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = add(combine3(a.m[i][0], a.m[i][1], a.m[i][2], b), scale(load(b.m[3]), a.m[i][3]));
    for (int i = 0; i < 4; ++i)
        store(m[i], r[i]);
}

void Matrix44::mul(const Matrix44& a, const Matrix44& b)
{
    Row r[4];
    for (int i = 0; i < 3; ++i)
        r[i] = combine3(a.m[i][0], a.m[i][1], a.m[i][2], b);
    r[3] = add(combine3(a.m[3][0], a.m[3][1], a.m[3][2], b), load(b.m[3]));
    for (int i = 0; i < 4; ++i)
        store(m[i], r[i]);
}

void Matrix44::mul33(const Matrix44& a, const Matrix44& b)
{
    Row r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = combine3(a.m[i][0], a.m[i][1], a.m[i][2], b);
    for (int i = 0; i < 3; ++i)
        store(m[i], r[i]);
}

void Matrix44::normalize33(const Matrix44& src)
{
    Row r[4];
    for (int i = 0; i < 3; ++i)
    {
        const Row row = load(src.m[i]);
        const f32 lengthSquared = row.v[0] * row.v[0] + row.v[1] * row.v[1] + row.v[2] * row.v[2];
        r[i] = scale(row, Math::rsqrtFast(lengthSquared));
    }
    r[3] = load(src.m[3]);
    for (int i = 0; i < 4; ++i)
        store(m[i], r[i]);
}

void Matrix44::inverse(const Matrix44& src)
{
    const Vec3d r0 = src.getRow3(0);
    const Vec3d r1 = src.getRow3(1);
    const Vec3d r2 = src.getRow3(2);
    const Vec3d t = src.getRow3(3);
    // Columns of the inverse: the cross products of the rows over the determinant.
    const Vec3d c0 = r1.cross(r2);
    const Vec3d c1 = r2.cross(r0);
    const Vec3d c2 = r0.cross(r1);
    const f32 invDet = Math::recipFast(r0.dot(c0));
    const Vec3d i0 = Vec3d(c0.x, c1.x, c2.x) * invDet;
    const Vec3d i1 = Vec3d(c0.y, c1.y, c2.y) * invDet;
    const Vec3d i2 = Vec3d(c0.z, c1.z, c2.z) * invDet;
    const Vec3d it = -(i0 * t.x + i1 * t.y + i2 * t.z);
    setRow(0, i0.x, i0.y, i0.z, 0.0f);
    setRow(1, i1.x, i1.y, i1.z, 0.0f);
    setRow(2, i2.x, i2.y, i2.z, 0.0f);
    setRow(3, it.x, it.y, it.z, 1.0f);
}

void Matrix44::inverse44(const Matrix44& src)
{
    const f32* a = &src.m[0][0];
    f32 inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];

    const f32 det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0f)
    {
        setIdentity();
        return;
    }
    for (int i = 0; i < 16; ++i)
        (&m[0][0])[i] = inv[i] / det;
}

void Matrix44::setRotationX(f32 angle)
{
    f32 s, c;
    Math::sinCos(angle, s, c);
    setRow(0, 1.0f, 0.0f, 0.0f, 0.0f);
    setRow(1, 0.0f, c, s, 0.0f);
    setRow(2, 0.0f, -s, c, 0.0f);
    setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix44::setRotationY(f32 angle)
{
    f32 s, c;
    Math::sinCos(angle, s, c);
    setRow(0, c, 0.0f, -s, 0.0f);
    setRow(1, 0.0f, 1.0f, 0.0f, 0.0f);
    setRow(2, s, 0.0f, c, 0.0f);
    setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix44::setRotationZ(f32 angle)
{
    f32 s, c;
    Math::sinCos(angle, s, c);
    setRow(0, c, s, 0.0f, 0.0f);
    setRow(1, -s, c, 0.0f, 0.0f);
    setRow(2, 0.0f, 0.0f, 1.0f, 0.0f);
    setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix44::setRotationFromQuaternion(const Quaternion& q)
{
    const f32 xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const f32 xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const f32 xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
    // Row i is the image of axis i (a point is a row vector on the left).
    setRow(0, 1.0f - 2.0f * (yy + zz), 2.0f * (xy + zw), 2.0f * (xz - yw), 0.0f);
    setRow(1, 2.0f * (xy - zw), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + xw), 0.0f);
    setRow(2, 2.0f * (xz + yw), 2.0f * (yz - xw), 1.0f - 2.0f * (xx + yy), 0.0f);
}

void Matrix44::lerp(const Matrix44& a, const Matrix44& b, f32 t)
{
    Quaternion qa, qb, q;
    qa.setFromMatrix(a);
    qb.setFromMatrix(b);
    q.slerp(qa, qb, t);
    const Row a3 = load(a.m[3]);
    const Row translation = add(a3, scale(sub(load(b.m[3]), a3), t));
    setRotationFromQuaternion(q);
    store(m[3], translation);
}

void Matrix44::transpose(const Matrix44& src)
{
    Matrix44 result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m[i][j] = src.m[j][i];
    *this = result;
}

Vec3d Matrix44::transformPoint(const Vec3d& p) const
{
    const Row r = add(combine3(p.x, p.y, p.z, *this), load(m[3]));
    return Vec3d(r.v[0], r.v[1], r.v[2]);
}

Vec3d Matrix44::transformVector(const Vec3d& v) const
{
    const Row r = combine3(v.x, v.y, v.z, *this);
    return Vec3d(r.v[0], r.v[1], r.v[2]);
}

bool Matrix44::operator==(const Matrix44& o) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != o.m[i][j])
                return false;
    return true;
}

bool Matrix44::isEqual(const Matrix44& o, f32 epsilon) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(std::fabs(m[i][j] - o.m[i][j]) <= epsilon))
                return false;
    return true;
}

void Matrix44::serialize(ArchiveMemory& archive)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            archive.serialize(m[i][j]);
}
} // namespace ZOR
