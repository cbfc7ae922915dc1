// The 3D skeleton and 3D animation archives: the fixtures written by
// tests/data/animation3D/make_fixtures.py, the writer's round trip, damaged
// archives and the two resources.

#include "BigEndianBytes.h"
#include "LogLineCapture.h"
#include "MemoryFileManager.h"
#include "TestData.h"
#include "cook/Animation3DWriter.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/animation3D/Skeleton3DResource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

Bytes readFixture(const char* name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/animation3D/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Field offsets in skeleton.s3d: bone records from 8, 72 bytes each (parent
// 4 bytes in), the pline count after the three bones.
constexpr size_t BoneParent(size_t bone)
{
    return 8 + 72 * bone + 4;
}
constexpr size_t PlineCount = 8 + 72 * 3;
constexpr size_t FirstPlineIndexCount = PlineCount + 8;

// Field offsets in walk.a3d.
constexpr size_t Frequency = 12;
constexpr size_t AnimBoneCount = 24;
constexpr size_t PropertyCount = 36;
constexpr size_t FirstKeyCount = PropertyCount + 16;

class Animation3DArchiveTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { String8::createThreadsData(); }
    InMemoryFileManager files;
    ZOR::Test::LogLineCapture m_log;
};

TEST_F(Animation3DArchiveTest, SkeletonFixtureReadsAsWrittenAndComputesItsGlobals)
{
    const Bytes bytes = readFixture("skeleton.s3d");
    Skeleton3D skeleton;
    ASSERT_TRUE(skeleton.readFromBytes(bytes.data(), static_cast<u32>(bytes.size())));
    EXPECT_EQ(m_log.errors, 0);
    ASSERT_EQ(skeleton.getBoneCount(), 3u);
    EXPECT_EQ(skeleton.getBone(0).m_name, StringID(0x0B0E0003u));
    EXPECT_EQ(skeleton.getBone(0).m_parent, 2);
    EXPECT_EQ(skeleton.getBone(1).m_parent, -1);
    EXPECT_EQ(skeleton.getBone(2).m_parent, 1);
    // Row by row: the root's rows 1 and 3.
    EXPECT_EQ(skeleton.getBone(1).m_local.m[1][0], -1.0f);
    EXPECT_EQ(skeleton.getBone(1).m_local.getTranslation(), Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(skeleton.getBoneIndexByName(StringID(0x0B0E0002u)), 2);

    ASSERT_EQ(skeleton.getPlineCount(), 2u);
    EXPECT_EQ(skeleton.getPline(0).m_name, StringID(0x0F1E0001u));
    ASSERT_EQ(skeleton.getPline(0).m_bones.size(), 3u);
    EXPECT_EQ(skeleton.getPline(0).m_bones[1], 2);
    EXPECT_TRUE(skeleton.getPline(1).m_bones.empty());

    // The block is copied byte for byte, 16-byte aligned; its native u16 at
    // byte 16 is 40, more than the 3 bones.
    ASSERT_EQ(skeleton.getBlockSize(), 24u);
    EXPECT_EQ(reinterpret_cast<uPtr>(skeleton.getBlock()) % 16, 0u);
    EXPECT_EQ(skeleton.getBlock()[5], 5);
    EXPECT_EQ(skeleton.getMaxBones(), 40);

    // The child stored first takes its parent's global matrix, itself below
    // the root (a quarter turn about z).
    Skeleton3D::MatrixList global;
    ASSERT_TRUE(skeleton.ComputeGlobal(global));
    EXPECT_EQ(global[1], skeleton.getBone(1).m_local);
    EXPECT_EQ(global[2].getTranslation(), Vec3d(-4.0f, 2.0f, 3.0f));
    EXPECT_EQ(global[0].getTranslation(), Vec3d(-4.0f, 5.0f, 3.0f));
}

TEST_F(Animation3DArchiveTest, AnimationFixtureReadsAsWritten)
{
    const Bytes bytes = readFixture("walk.a3d");
    Animation3D animation;
    ASSERT_TRUE(animation.readFromBytes(bytes.data(), static_cast<u32>(bytes.size())));
    EXPECT_EQ(animation.m_name, StringID(0x0A000001u));
    EXPECT_EQ(animation.m_headerValue, 7);
    EXPECT_EQ(animation.m_frequency, 30);
    EXPECT_EQ(animation.m_startFrame, 10);
    EXPECT_EQ(animation.m_endFrame, 40);
    ASSERT_EQ(animation.m_bones.size(), 2u);
    EXPECT_EQ(animation.m_bones[1], StringID(0x0B0E0002u));

    ASSERT_EQ(animation.m_userProperties.size(), 4u);
    // Name first, then type and event kind.
    const Animation3D::UserProperty& real = animation.m_userProperties[1];
    EXPECT_EQ(real.m_name, StringID(0x50000002u));
    EXPECT_EQ(real.m_type, 2);
    EXPECT_EQ(real.m_eventKind, 2);
    ASSERT_EQ(real.m_keys.size(), 2u);
    EXPECT_EQ(real.m_keys[0].m_interpolate, 1u);
    EXPECT_EQ(real.m_keys[1].m_frame, 10u);
    EXPECT_EQ(real.m_keys[1].m_value, 0x3F800000u);
    EXPECT_TRUE(animation.m_userProperties[3].m_keys.empty());
    i32 index = -1;
    EXPECT_TRUE(animation.getUserPropertyIndexByName(StringID(0x50000003u), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(animation.getUserPropertyIndexByName(StringID(0x50000009u), index));

    ASSERT_EQ(animation.getBlockSize(), 20u);
    EXPECT_EQ(reinterpret_cast<uPtr>(animation.getBlock()) % 16, 0u);
    EXPECT_EQ(animation.getDataCount(), 0x0D0C);
    EXPECT_EQ(animation.getMaxBones(), 5);
}

TEST_F(Animation3DArchiveTest, WriterRoundTripsTheFixturesByteForByte)
{
    const Bytes skeletonBytes = readFixture("skeleton.s3d");
    Skeleton3D skeleton;
    ASSERT_TRUE(skeleton.readFromBytes(skeletonBytes.data(), static_cast<u32>(skeletonBytes.size())));
    Bytes written;
    ASSERT_TRUE(Cook::writeSkeleton3D(skeleton, written));
    EXPECT_EQ(written, skeletonBytes);

    const Bytes animationBytes = readFixture("walk.a3d");
    Animation3D animation;
    ASSERT_TRUE(animation.readFromBytes(animationBytes.data(), static_cast<u32>(animationBytes.size())));
    ASSERT_TRUE(Cook::writeAnimation3D(animation, written));
    EXPECT_EQ(written, animationBytes);

    // A clip made in code reads back to the same bytes, block included.
    Animation3D made;
    made.m_frequency = 24;
    made.m_bones.push_back(StringID(9u));
    Animation3D::UserProperty property;
    property.m_type = Animation3D::PropertyType_Step;
    property.m_keys.push_back(Animation3D::Key{3, 0, 0xFFu});
    made.m_userProperties.push_back(property);
    const u8 block[3] = {1, 2, 3};
    made.setBlock(block, 3);
    ASSERT_TRUE(Cook::writeAnimation3D(made, written));
    Animation3D back;
    ASSERT_TRUE(back.readFromBytes(written.data(), static_cast<u32>(written.size())));
    Bytes again;
    ASSERT_TRUE(Cook::writeAnimation3D(back, again));
    EXPECT_EQ(again, written);
    EXPECT_EQ(back.m_userProperties[0].m_keys[0].m_value, 0xFFu);
}

TEST_F(Animation3DArchiveTest, OtherVersionsReadWithTheSameLayout)
{
    Bytes skeletonBytes = readFixture("skeleton.s3d");
    patchU32BE(skeletonBytes, 0, 5);
    Skeleton3D skeleton;
    ASSERT_TRUE(skeleton.readFromBytes(skeletonBytes.data(), static_cast<u32>(skeletonBytes.size())));
    EXPECT_EQ(skeleton.getBoneCount(), 3u);

    Bytes animationBytes = readFixture("walk.a3d");
    patchU32BE(animationBytes, 0, 9);
    Animation3D animation;
    ASSERT_TRUE(animation.readFromBytes(animationBytes.data(), static_cast<u32>(animationBytes.size())));
    EXPECT_EQ(animation.m_userProperties.size(), 4u);
    EXPECT_EQ(m_log.errors, 0);
}

TEST_F(Animation3DArchiveTest, ShortArchivesFailAndLeaveNothing)
{
    // Every prefix of a good archive is short of what its counts announce.
    const Bytes skeletonBytes = readFixture("skeleton.s3d");
    for (size_t size = 0; size < skeletonBytes.size(); ++size)
    {
        Skeleton3D skeleton;
        ASSERT_FALSE(skeleton.readFromBytes(skeletonBytes.data(), static_cast<u32>(size))) << size;
        ASSERT_EQ(skeleton.getBoneCount(), 0u);
        ASSERT_EQ(skeleton.getPlineCount(), 0u);
        ASSERT_EQ(skeleton.getBlock(), nullptr);
    }
    const Bytes animationBytes = readFixture("walk.a3d");
    for (size_t size = 0; size < animationBytes.size(); ++size)
    {
        Animation3D animation;
        ASSERT_FALSE(animation.readFromBytes(animationBytes.data(), static_cast<u32>(size))) << size;
        ASSERT_TRUE(animation.m_bones.empty());
        ASSERT_TRUE(animation.m_userProperties.empty());
        ASSERT_EQ(animation.getBlock(), nullptr);
    }
}

TEST_F(Animation3DArchiveTest, DamagedSkeletonsAreRefused)
{
    struct Case
    {
        const char* what;
        size_t offset;
        u32 value;
    };
    const Case cases[] = {
        {"bone count past the bytes", 4, 0x10000000u},
        {"bone count one too many", 4, 4},
        {"parent past the bones", BoneParent(0), 3},
        {"parent below -1", BoneParent(2), static_cast<u32>(-2)},
        {"bone its own parent", BoneParent(2), 2},
        {"parents in a loop", BoneParent(1), 0},
        {"pline count past the bytes", PlineCount, 0xFFFFFFFFu},
        {"pline index count past the bytes", FirstPlineIndexCount, 0x40000000u},
    };
    const Bytes good = readFixture("skeleton.s3d");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        patchU32BE(bytes, c.offset, c.value);
        m_log.clear();
        Skeleton3D skeleton;
        EXPECT_FALSE(skeleton.readFromBytes(bytes.data(), static_cast<u32>(bytes.size())));
        EXPECT_EQ(skeleton.getBoneCount(), 0u);
        EXPECT_EQ(skeleton.getBlock(), nullptr);
        EXPECT_GT(m_log.errors, 0);
    }
}

TEST_F(Animation3DArchiveTest, DamagedAnimationsAreRefused)
{
    struct Case
    {
        const char* what;
        size_t offset;
        u32 value;
    };
    const Case cases[] = {
        {"frequency 0", Frequency, 0},
        {"negative frequency", Frequency, static_cast<u32>(-30)},
        {"bone count past the bytes", AnimBoneCount, 0x40000000u},
        {"property count past the bytes", PropertyCount, 0x10000000u},
        {"key count past the bytes", FirstKeyCount, 0x20000000u},
    };
    const Bytes good = readFixture("walk.a3d");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        patchU32BE(bytes, c.offset, c.value);
        m_log.clear();
        Animation3D animation;
        EXPECT_FALSE(animation.readFromBytes(bytes.data(), static_cast<u32>(bytes.size())));
        EXPECT_TRUE(animation.m_userProperties.empty());
        EXPECT_EQ(animation.getBlock(), nullptr);
        EXPECT_EQ(animation.m_frequency, 60);
        EXPECT_GT(m_log.errors, 0);
    }
}

TEST_F(Animation3DArchiveTest, SkeletonResourceReportsWhatTheLoadGave)
{
    Skeleton3DResource resource(Path("characters/hero.s3d"));
    EXPECT_EQ(resource.getType(), Resource::ResourceType_Skeleton3D);
    EXPECT_FALSE(resource.tryLoadFile()); // no file
    EXPECT_EQ(resource.getSkeleton(), nullptr);

    const Bytes good = readFixture("skeleton.s3d");
    files.put(resource.getCookedPath(), Bytes(good.begin(), good.end() - 1));
    EXPECT_FALSE(resource.tryLoadFile()); // one byte short
    EXPECT_EQ(resource.getSkeleton(), nullptr);
    files.put(resource.getCookedPath(), Bytes());
    EXPECT_FALSE(resource.tryLoadFile()); // empty

    files.put(resource.getCookedPath(), good);
    ASSERT_TRUE(resource.tryLoadFile());
    ASSERT_NE(resource.getSkeleton(), nullptr);
    EXPECT_EQ(resource.getSkeleton()->getBoneCount(), 3u);
    resource.flushPhysicalData();
    EXPECT_EQ(resource.getSkeleton(), nullptr);
}

TEST_F(Animation3DArchiveTest, AnimationResourceNeedsAReadableClipWithABlock)
{
    Animation3DResource resource(Path("characters/walk.a3d"));
    EXPECT_EQ(resource.getType(), Resource::ResourceType_Animation3D);
    Bytes bytes = readFixture("walk.a3d");
    files.put(resource.getCookedPath(), bytes);
    ASSERT_TRUE(resource.tryLoadFile());
    ASSERT_NE(resource.getAnimation(), nullptr);
    EXPECT_EQ(resource.getAnimation()->m_endFrame, 40);

    // The same clip without its block (size 0, the 20 bytes dropped).
    Bytes blockless(bytes.begin(), bytes.end() - 20);
    patchU32BE(blockless, blockless.size() - 4, 0);
    files.put(resource.getCookedPath(), blockless);
    EXPECT_FALSE(resource.tryLoadFile());
    EXPECT_EQ(resource.getAnimation(), nullptr);

    patchU32BE(bytes, Frequency, 0);
    files.put(resource.getCookedPath(), bytes);
    EXPECT_FALSE(resource.tryLoadFile());
    EXPECT_EQ(resource.getAnimation(), nullptr);
}
} // namespace
