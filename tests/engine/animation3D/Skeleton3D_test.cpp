#include "LogLineCapture.h"

#include "core/archive/ByteOrder.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Skeleton3D.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
Matrix44 translation(f32 x, f32 y, f32 z)
{
    Matrix44 m;
    m.setTranslation(Vec3d(x, y, z));
    return m;
}

Matrix44 rotationZ(f32 angle, f32 x)
{
    Matrix44 m;
    m.setRotationZ(angle);
    m.setTranslation(Vec3d(x, 0.0f, 0.0f));
    return m;
}

Matrix44 product(const Matrix44& a, const Matrix44& b)
{
    Matrix44 r;
    r.mul44(a, b);
    return r;
}
} // namespace

TEST(Skeleton3DTest, GlobalsFollowTheHierarchyWhateverTheBoneOrder)
{
    // Bones stored grandchild, root, child: each child is computed after its
    // parent and takes local x parent global.
    const Matrix44 root = rotationZ(0.5f, 1.0f);
    const Matrix44 child = rotationZ(0.25f, 2.0f);
    const Matrix44 grandchild = translation(3.0f, 0.0f, 0.0f);
    Skeleton3D skeleton;
    skeleton.addBone(StringID(3u), 2, grandchild);
    skeleton.addBone(StringID(1u), -1, root);
    skeleton.addBone(StringID(2u), 1, child);

    const Matrix44 childGlobal = product(child, root);
    const Matrix44 grandchildGlobal = product(grandchild, childGlobal);

    Skeleton3D::MatrixList out;
    ASSERT_TRUE(skeleton.ComputeGlobal(out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[1].isEqual(root, 1e-6f));
    EXPECT_TRUE(out[2].isEqual(childGlobal, 1e-6f));
    EXPECT_TRUE(out[0].isEqual(grandchildGlobal, 1e-6f));
    // The grandchild's origin lies 3 units along the rotated chain.
    const Vec3d origin = out[0].getTranslation();
    const Vec3d expected = grandchildGlobal.getTranslation();
    EXPECT_NEAR(origin.x, expected.x, 1e-5f);
    EXPECT_NEAR(origin.y, expected.y, 1e-5f);

    // From given local matrices, the bind pose plays no part.
    Skeleton3D::MatrixList local;
    local.push_back(translation(0.0f, 0.0f, 1.0f));
    local.push_back(translation(10.0f, 0.0f, 0.0f));
    local.push_back(translation(0.0f, 20.0f, 0.0f));
    ASSERT_TRUE(skeleton.ComputeGlobal(local, out));
    EXPECT_EQ(out[0].getTranslation(), Vec3d(10.0f, 20.0f, 1.0f));
    EXPECT_EQ(out[2].getTranslation(), Vec3d(10.0f, 20.0f, 0.0f));

    Skeleton3D::MatrixList bind;
    ASSERT_TRUE(skeleton.InitLocal(bind));
    EXPECT_EQ(bind[0], grandchild);
    EXPECT_EQ(bind[1], root);
}

TEST(Skeleton3DTest, BadHierarchiesAndShortInputsFailSafely)
{
    ZOR::Test::LogLineCapture log;
    // Two bones parenting each other and one pointing past the list: all
    // computed, none followed forever.
    Skeleton3D skeleton;
    skeleton.addBone(StringID(1u), 1, translation(1.0f, 0.0f, 0.0f));
    skeleton.addBone(StringID(2u), 0, translation(2.0f, 0.0f, 0.0f));
    skeleton.addBone(StringID(3u), 9, translation(4.0f, 0.0f, 0.0f));
    Skeleton3D::MatrixList out;
    ASSERT_TRUE(skeleton.ComputeGlobal(out));
    EXPECT_EQ(out[2].getTranslation().x, 4.0f);
    EXPECT_GT(log.errors, 0);

    Skeleton3D::MatrixList local;
    local.push_back(Matrix44());
    out.clear();
    EXPECT_FALSE(skeleton.ComputeGlobal(local, out));
    EXPECT_TRUE(out.empty());
}

TEST(Skeleton3DTest, BoneCountsAndNames)
{
    Skeleton3D skeleton;
    for (u32 i = 0; i < 3; ++i)
        skeleton.addBone(StringID(i == 1 ? 6u : 7u), -1, Matrix44());
    EXPECT_EQ(skeleton.getMaxBones(), 3);
    EXPECT_EQ(skeleton.getBoneIndexByName(StringID(7u)), 0); // first of two
    EXPECT_EQ(skeleton.getBoneIndexByName(StringID(99u)), -1);

    std::vector<u8> block(20, 0);
    ByteOrder::storeLE<u16>(block.data() + 16, 40);
    skeleton.setBlock(block.data(), static_cast<u32>(block.size()));
    EXPECT_EQ(skeleton.getMaxBones(), 40);
    ByteOrder::storeLE<u16>(block.data() + 16, 2);
    skeleton.setBlock(block.data(), static_cast<u32>(block.size()));
    EXPECT_EQ(skeleton.getMaxBones(), 3);
    // A block too short to hold the count.
    skeleton.setBlock(block.data(), 17);
    EXPECT_EQ(skeleton.getMaxBones(), 3);

    Animation3D animation;
    std::vector<u8> header(16, 0);
    ByteOrder::storeLE<u16>(header.data() + 12, 0x1234);
    ByteOrder::storeLE<u16>(header.data() + 14, 9);
    animation.setBlock(header.data(), 16);
    EXPECT_EQ(animation.getDataCount(), 0x1234);
    EXPECT_EQ(animation.getMaxBones(), 9);
    animation.setBlock(header.data(), 13);
    EXPECT_EQ(animation.getDataCount(), 0);
}

TEST(Skeleton3DTest, LongChainStoredChildFirstComputesWithoutDeepCalls)
{
    // 200,000 bones, each the child of the next one: computing bone 0 first
    // walks the whole chain.
    const u32 count = 200000;
    Skeleton3D skeleton;
    for (u32 i = 0; i < count; ++i)
        skeleton.addBone(StringID(i), i + 1 < count ? static_cast<i32>(i + 1) : -1, translation(1.0f, 0.0f, 0.0f));
    Skeleton3D::MatrixList out;
    ASSERT_TRUE(skeleton.ComputeGlobal(out));
    EXPECT_EQ(out[count - 1].getTranslation().x, 1.0f);
    EXPECT_EQ(out[0].getTranslation().x, static_cast<f32>(count));
}
