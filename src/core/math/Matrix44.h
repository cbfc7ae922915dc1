#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

namespace ZOR
{
class ArchiveMemory;
class Quaternion;

// 4x4 float matrix, row-major. A point is the row vector (x, y, z, 1) times
// the matrix: rows 0 to 2 are the images of the axes, row 3 the translation.
// Routines write their result into the matrix they are called on; their
// arguments may be that same matrix. Archive form: 16 big-endian floats, row
// by row.
class alignas(16) Matrix44
{
public:
    f32 m[4][4];

    Matrix44() { setIdentity(); }
    Matrix44(f32 m00, f32 m01, f32 m02, f32 m03, f32 m10, f32 m11, f32 m12, f32 m13, f32 m20, f32 m21, f32 m22, f32 m23,
             f32 m30, f32 m31, f32 m32, f32 m33);

    static const Matrix44& Identity();
    static Matrix44 Zero();

    void setIdentity();
    void setRow(u32 row, f32 x, f32 y, f32 z, f32 w)
    {
        m[row][0] = x;
        m[row][1] = y;
        m[row][2] = z;
        m[row][3] = w;
    }
    Vec3d getRow3(u32 row) const { return Vec3d(m[row][0], m[row][1], m[row][2]); }
    Vec3d getTranslation() const { return getRow3(3); }
    void setTranslation(const Vec3d& t)
    {
        m[3][0] = t.x;
        m[3][1] = t.y;
        m[3][2] = t.z;
    }

    // The full product a x b.
    void mul44(const Matrix44& a, const Matrix44& b);
    // The product of affine matrices: a's fourth column taken as (0, 0, 0, 1).
    void mul(const Matrix44& a, const Matrix44& b);
    // Rows 0 to 2 of a x b from the 3x3 parts; row 3 is left as it is.
    void mul33(const Matrix44& a, const Matrix44& b);
    // Rows 0 to 2 of src scaled to unit x, y, z length (all four lanes); row 3 copied.
    void normalize33(const Matrix44& src);
    // Inverse of an affine matrix (3x3 from cofactors, fourth column (0, 0, 0, 1)).
    void inverse(const Matrix44& src);
    // General inverse with an exact division; a determinant of 0 gives the identity.
    void inverse44(const Matrix44& src);
    void setRotationX(f32 angle);
    void setRotationY(f32 angle);
    void setRotationZ(f32 angle);
    // Rows 0 to 2 become the rotation of q (fourth lane 0); row 3 is left as it is.
    void setRotationFromQuaternion(const Quaternion& q);
    // Rotation from the slerp of the rotations of a and b, translation blended
    // linearly. Scale is not kept.
    void lerp(const Matrix44& a, const Matrix44& b, f32 t);
    void transpose(const Matrix44& src);

    // (x, y, z, 1) times the matrix.
    Vec3d transformPoint(const Vec3d& p) const;
    // (x, y, z, 0) times the matrix.
    Vec3d transformVector(const Vec3d& v) const;

    bool operator==(const Matrix44& o) const;
    bool operator!=(const Matrix44& o) const { return !(*this == o); }
    bool isEqual(const Matrix44& o, f32 epsilon) const;

    void serialize(ArchiveMemory& archive);
};
} // namespace ZOR
