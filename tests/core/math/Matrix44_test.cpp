#include "core/archive/ArchiveMemory.h"
#include "core/math/MathTools.h"
#include "core/math/Matrix44.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace ZOR;

namespace
{
Matrix44 randomMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<f32> value(-2.0f, 2.0f);
    Matrix44 m;
    for (auto& row : m.m)
        for (f32& v : row)
            v = value(random);
    return m;
}

// An affine matrix: rotation times scale, a translation, fourth column (0, 0, 0, 1).
Matrix44 randomAffine(std::mt19937& random)
{
    std::uniform_real_distribution<f32> angle(-3.0f, 3.0f);
    std::uniform_real_distribution<f32> scale(0.5f, 2.0f);
    std::uniform_real_distribution<f32> offset(-10.0f, 10.0f);
    Matrix44 x, y, z, m;
    x.setRotationX(angle(random));
    y.setRotationY(angle(random));
    z.setRotationZ(angle(random));
    m.mul44(x, y);
    m.mul44(m, z);
    for (int i = 0; i < 3; ++i)
    {
        const f32 s = scale(random);
        for (int j = 0; j < 3; ++j)
            m.m[i][j] *= s;
    }
    m.setTranslation(Vec3d(offset(random), offset(random), offset(random)));
    return m;
}

// Plain row-by-column product in double, the reference for the row routines.
Matrix44 referenceProduct(const Matrix44& a, const Matrix44& b, int inner)
{
    Matrix44 r = Matrix44::Zero();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double sum = 0.0;
            for (int k = 0; k < inner; ++k)
                sum += static_cast<double>(a.m[i][k]) * b.m[k][j];
            r.m[i][j] = static_cast<f32>(sum);
        }
    return r;
}

void expectNear(const Matrix44& actual, const Matrix44& expected, f32 tolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "[" << i << "][" << j << "]";
}
} // namespace

TEST(Matrix44, Products)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        const Matrix44 a = randomMatrix(random);
        const Matrix44 b = randomMatrix(random);

        Matrix44 full;
        full.mul44(a, b);
        expectNear(full, referenceProduct(a, b, 4), 1e-5f);

        // Affine product: a's fourth column counts as (0, 0, 0, 1).
        Matrix44 a3 = a;
        for (int i = 0; i < 4; ++i)
            a3.m[i][3] = i == 3 ? 1.0f : 0.0f;
        Matrix44 affine;
        affine.mul(a, b);
        expectNear(affine, referenceProduct(a3, b, 4), 1e-5f);

        // 3x3 product: row 3 of the target stays.
        Matrix44 part = randomMatrix(random);
        const Matrix44 keep = part;
        part.mul33(a, b);
        const Matrix44 expected = referenceProduct(a, b, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(part.m[i][j], expected.m[i][j], 1e-5f);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(part.m[3][j], keep.m[3][j]);

        // The result may be one of the arguments.
        Matrix44 alias = a;
        alias.mul44(alias, b);
        EXPECT_EQ(alias, full);
        alias = b;
        alias.mul(a, alias);
        EXPECT_EQ(alias, affine);
    }
}

TEST(Matrix44, Normalize33)
{
    Matrix44 m(3, 0, 4, 10, 0, 2, 0, 6, 1, 1, 1, 1, 7, 8, 9, 1);
    Matrix44 n;
    n.normalize33(m);
    const Matrix44 expected(0.6f, 0, 0.8f, 2.0f, 0, 1, 0, 3, 1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f),
                            1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), 7, 8, 9, 1);
    expectNear(n, expected, 2e-6f);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(n.m[3][j], m.m[3][j]);
}

TEST(Matrix44, AffineInverse)
{
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round)
    {
        const Matrix44 m = randomAffine(random);
        Matrix44 inv;
        inv.inverse(m);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(inv.m[i][3], 0.0f);
        EXPECT_EQ(inv.m[3][3], 1.0f);
        Matrix44 product;
        product.mul44(m, inv);
        expectNear(product, Matrix44::Identity(), 2e-5f);
        // A point goes there and back.
        const Vec3d p(1.5f, -2.0f, 3.25f);
        EXPECT_TRUE(inv.transformPoint(m.transformPoint(p)).isEqual(p, 1e-4f));
    }
}

TEST(Matrix44, GeneralInverse)
{
    std::mt19937 random(13);
    for (int round = 0; round < 20; ++round)
    {
        const Matrix44 m = randomMatrix(random);
        Matrix44 inv;
        inv.inverse44(m);
        Matrix44 product;
        product.mul44(m, inv);
        expectNear(product, Matrix44::Identity(), 1e-3f);
    }
    Matrix44 inv = randomMatrix(random);
    inv.inverse44(Matrix44::Zero());
    EXPECT_EQ(inv, Matrix44::Identity());
    // Two equal rows: determinant exactly 0.
    inv.inverse44(Matrix44(1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(inv, Matrix44::Identity());
}

TEST(Matrix44, Rotations)
{
    for (f32 angle : {0.0f, 0.3f, -1.2f, MTH_PIBY2, MTH_PI, 4.0f, -7.5f})
    {
        const f32 s = std::sin(angle), c = std::cos(angle);
        Matrix44 x, y, z;
        x.setRotationX(angle);
        y.setRotationY(angle);
        z.setRotationZ(angle);
        expectNear(x, Matrix44(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1), 4e-6f);
        expectNear(y, Matrix44(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1), 4e-6f);
        expectNear(z, Matrix44(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 4e-6f);
    }
    // A quarter turn about z takes the x axis to the y axis.
    Matrix44 z;
    z.setRotationZ(MTH_PIBY2);
    EXPECT_TRUE(z.transformVector(Vec3d(1, 0, 0)).isEqual(Vec3d(0, 1, 0), 1e-6f));
}

TEST(Quaternion, AxisAngleMatchesTheRotationMatrices)
{
    struct Case
    {
        Vec3d axis;
        void (Matrix44::*set)(f32);
    };
    const Case cases[] = {
        {Vec3d(1, 0, 0), &Matrix44::setRotationX},
        {Vec3d(0, 1, 0), &Matrix44::setRotationY},
        {Vec3d(0, 0, 1), &Matrix44::setRotationZ},
    };
    for (const Case& c : cases)
        for (f32 angle : {0.2f, -1.0f, 2.5f, MTH_PI})
        {
            Quaternion q;
            q.setFromAxisAngle(c.axis, angle);
            Matrix44 fromQuat;
            fromQuat.setRotationFromQuaternion(q);
            Matrix44 expected;
            (expected.*c.set)(angle);
            expectNear(fromQuat, expected, 4e-6f);
            // The quaternion rotates vectors as the matrix does.
            const Vec3d v(0.3f, -1.0f, 2.0f);
            EXPECT_TRUE(q.rotate(v).isEqual(expected.transformVector(v), 1e-5f));
        }
}

TEST(Quaternion, FromMatrixCoversEveryBranch)
{
    struct Case
    {
        const char* name;
        Vec3d axis;
        f32 angle;
    };
    const f32 s = 1.0f / std::sqrt(3.0f);
    const Case cases[] = {
        {"positive trace", Vec3d(s, s, s), 0.7f},      {"x largest", Vec3d(1, 0, 0), 3.0f},
        {"y largest", Vec3d(0, 1, 0), 3.0f},           {"z largest", Vec3d(0, 0, 1), 3.0f},
        {"half turn about x", Vec3d(1, 0, 0), MTH_PI}, {"tilted half turn", Vec3d(0.6f, 0.0f, 0.8f), 3.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Quaternion expected;
        expected.setFromAxisAngle(c.axis, c.angle);
        Matrix44 m;
        m.setRotationFromQuaternion(expected);
        m.setTranslation(Vec3d(5, 6, 7));
        Quaternion q;
        q.setFromMatrix(m);
        if (q.dot(expected) < 0.0f)
            q = -q;
        EXPECT_TRUE(q.isEqual(expected, 1e-5f)) << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

TEST(Quaternion, Slerp)
{
    Quaternion a, b, r;
    a.setFromAxisAngle(Vec3d(0, 0, 1), 0.0f);
    b.setFromAxisAngle(Vec3d(0, 0, 1), MTH_PIBY2);
    for (f32 t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        r.slerp(a, b, t);
        Quaternion expected;
        expected.setFromAxisAngle(Vec3d(0, 0, 1), MTH_PIBY2 * t);
        EXPECT_TRUE(r.isEqual(expected, 2e-5f)) << t;
    }

    // The negated quaternion: both ends equal after the sign flip, so any t
    // gives the second one through the straight blend.
    Quaternion q;
    q.setFromAxisAngle(Vec3d(0.6f, 0.8f, 0.0f), 1.3f);
    for (f32 t : {0.0f, 0.3f, 1.0f})
    {
        r.slerp(q, -q, t);
        EXPECT_EQ(r, -q) << t;
    }

    // Nearly equal rotations blend straight, without renormalising.
    Quaternion near1, near2;
    near1.setFromAxisAngle(Vec3d(0, 1, 0), 0.10f);
    near2.setFromAxisAngle(Vec3d(0, 1, 0), 0.12f);
    r.slerp(near1, near2, 0.5f);
    EXPECT_EQ(r, near1 + (near2 - near1) * 0.5f);

    // The shorter arc: b on the far side is approached through -a.
    Quaternion far = b * -1.0f;
    r.slerp(a, far, 0.5f);
    Quaternion expected;
    expected.setFromAxisAngle(Vec3d(0, 0, 1), MTH_PI / 4.0f);
    EXPECT_TRUE(r.isEqual(-expected, 2e-5f));
}

TEST(Matrix44, LerpBlendsRotationAndTranslation)
{
    Matrix44 a, b, r;
    a.setRotationZ(0.0f);
    a.setRow(3, 0, 0, 0, 1);
    b.setRotationZ(MTH_PIBY2);
    b.setRow(3, 2, 4, 6, 1);
    r.lerp(a, b, 0.5f);
    Matrix44 expected;
    expected.setRotationZ(MTH_PI / 4.0f);
    expected.setRow(3, 1, 2, 3, 1);
    expectNear(r, expected, 3e-5f);
}

TEST(Matrix44, ArchiveFormIsSixteenBigEndianFloatsRowByRow)
{
    Matrix44 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1);
    ArchiveMemory archive;
    m.serialize(archive);
    ASSERT_EQ(archive.getLength(), 64);
    // 1.0f is 3F800000 and 2.0f is 40000000; -1.0f is BF800000.
    const u8* d = archive.getData();
    EXPECT_EQ((std::vector<u8>(d, d + 8)), (std::vector<u8>{0x3F, 0x80, 0, 0, 0x40, 0, 0, 0}));
    EXPECT_EQ((std::vector<u8>(d + 60, d + 64)), (std::vector<u8>{0xBF, 0x80, 0, 0}));
    archive.rewindForReading();
    Matrix44 back = Matrix44::Zero();
    back.serialize(archive);
    EXPECT_EQ(back, m);
}
