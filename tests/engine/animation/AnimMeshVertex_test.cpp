// The anim-mesh-vertex reader on the files of tests/data/amv, written by
// make_amv_fixtures.py independently of the engine's writer.
#include "AnimArchiveTestSupport.h"
#include "LogLineCapture.h"
#include "TestData.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimMeshVertex.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;
using AnimTest::Bytes;

namespace
{
Bytes readAmv(const std::string& name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/amv/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

// Every field of the crowd reads as the script wrote it: the name table by
// the zero-extended 32-bit id ("rest" has its top bit set), the frames, the
// alternatives of the two sets that have them, the boxes, the opacity steps.
TEST(AnimMeshVertexFile, CrowdReadsWithItsValues)
{
    const Bytes fixture = readAmv("crowd.asc");
    ASSERT_FALSE(fixture.empty());
    AnimMeshVertex data;
    ASSERT_TRUE(AnimTest::readBytes(data, fixture));

    ASSERT_EQ(data.getAnimCount(), 2u);
    EXPECT_EQ(data.getAnimIndexByFriendly(StringID("bob")), 0u);
    EXPECT_EQ(data.getAnimIndexByFriendly(StringID("rest")), 1u);
    EXPECT_EQ(data.getAnimIndexByFriendly(StringID("walk")), 0xFFFFFFFFu);
    ASSERT_EQ(data.m_animFrames[0].size(), 3u);
    EXPECT_EQ(data.m_animFrames[0][2].m_firstPatch, 4u);
    EXPECT_EQ(data.m_animFrames[0][2].m_patchCount, 2u);
    EXPECT_EQ(data.m_animFrames[1][0].m_firstPatch, 6u);
    EXPECT_EQ(data.getVertexCount(0, 7), 8u) << "frame 7 of 3 draws frame 1";
    EXPECT_EQ(data.getVertexCount(1, 5), 4u);

    EXPECT_EQ(data.m_quadValues.size(), 4u);
    ASSERT_EQ(data.m_uvAlternatives.size(), 16u);
    ASSERT_EQ(data.m_uvAlternatives[0].size(), 2u);
    EXPECT_EQ(data.m_uvAlternatives[0][1], 8u);
    ASSERT_EQ(data.m_uvAlternatives[4].size(), 2u);
    EXPECT_EQ(data.m_uvAlternatives[4][1], 12u) << "the last set: coordinates 12 to 15 of 16";
    EXPECT_TRUE(data.m_uvAlternatives[8].empty());

    ASSERT_EQ(data.m_animBounds.size(), 2u);
    EXPECT_EQ(data.m_animBounds[0].m_min, Vec2d(-1.25f, -1.0f));
    EXPECT_EQ(data.m_animBounds[0].m_max, Vec2d(1.25f, 2.5f));
    EXPECT_EQ(data.m_animBounds[1].m_max, Vec2d(3.0f, 2.0f));

    ASSERT_EQ(data.m_uvs.size(), 16u);
    EXPECT_EQ(data.m_uvs[13], Vec2d(1.0f, 0.5f));
    ASSERT_EQ(data.m_patches.size(), 7u);
    EXPECT_EQ(data.m_patches[3].m_uvIndex, 4u);
    EXPECT_EQ(data.m_patches[3].m_corners[0], Vec2d(-0.75f, 0.25f));
    EXPECT_EQ(data.m_patches[3].m_corners[3], Vec2d(1.25f, -1.0f));
    EXPECT_EQ(data.m_patches[6].m_uvIndex, 8u);
    EXPECT_EQ(data.m_patches[6].m_alphaIndices, 0x00FFu);
}

// Files that break nothing the drawing relies on load, and write back to
// their own bytes: a missing box (the animation is drawn, only not culled by
// it), a key with a high word (no 32-bit id matches it), a frame of exactly
// the most patches a run takes.
TEST(AnimMeshVertexFile, AcceptedFilesLoadAndWriteBackTheSameBytes)
{
    struct Case
    {
        const char* name;
        u32 animations;
        u32 boxes;
    };
    for (const Case& c : {Case{"crowd.asc", 2, 2}, Case{"crowd_one_box.asc", 2, 1}, Case{"crowd_wide_key.asc", 2, 2},
                          Case{"frame_341.asc", 1, 1}})
    {
        const Bytes fixture = readAmv(c.name);
        ASSERT_FALSE(fixture.empty()) << c.name;
        AnimMeshVertex data;
        ASSERT_TRUE(AnimTest::readBytes(data, fixture)) << c.name;
        EXPECT_EQ(data.getAnimCount(), c.animations) << c.name;
        EXPECT_EQ(data.m_animBounds.size(), c.boxes) << c.name;
        EXPECT_EQ(AnimTest::writeBytes(data), fixture) << c.name;
    }

    AnimMeshVertex wideKey;
    ASSERT_TRUE(AnimTest::readBytes(wideKey, readAmv("crowd_wide_key.asc")));
    EXPECT_EQ(wideKey.m_animIndexByName.size(), 3u);
    EXPECT_EQ(wideKey.getAnimIndexByFriendly(StringID("ghost")), 0xFFFFFFFFu);
    EXPECT_EQ(wideKey.getAnimIndexByFriendly(StringID("rest")), 1u);

    AnimMeshVertex wide;
    ASSERT_TRUE(AnimTest::readBytes(wide, readAmv("frame_341.asc")));
    EXPECT_EQ(wide.getVertexCount(0, 0), 4 * AnimMeshVertex::MaxPatchesPerFrame);
}

// Each refused file logs one line naming its fault and leaves nothing read;
// so does every cut of the crowd.
TEST(AnimMeshVertexFile, BrokenFilesAreRefusedWithOneLine)
{
    struct Case
    {
        const char* name;
        const char* cause;
    };
    const Case cases[] = {
        {"bad/crowd_patch_count.asc", "patches"},
        {"bad/crowd_run.asc", "frame 0 of animation 1 uses patches 6 + 2 of 7"},
        {"bad/crowd_patch_uv.asc", "patch 6 uses texture coordinates 13 to 16 of 16"},
        {"bad/crowd_alternative.asc", "alternative 1 of texture index 4 is 13, past the 16 texture coordinates"},
        {"bad/frame_342.asc", "frame 0 of animation 0 has 342 patches, more than 341"},
    };
    for (const Case& c : cases)
    {
        const Bytes bytes = readAmv(c.name);
        ASSERT_FALSE(bytes.empty()) << c.name;
        AnimMeshVertex data;
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(AnimTest::readBytes(data, bytes)) << c.name;
        ASSERT_EQ(log.lineList().size(), 1u) << c.name;
        EXPECT_NE(log.lineList()[0].find(c.cause), std::string::npos) << c.name << " logged: " << log.lineList()[0];
        EXPECT_EQ(data.getAnimCount(), 0u) << c.name;
        EXPECT_EQ(data.m_animIndexByName.size(), 0u) << c.name;
        EXPECT_TRUE(data.m_uvAlternatives.empty() && data.m_animBounds.empty() && data.m_uvs.empty() &&
                    data.m_patches.empty() && data.m_quadValues.empty())
            << c.name;
    }

    const Bytes whole = readAmv("crowd.asc");
    ZOR::Test::LogLineCapture quiet;
    for (size_t length = 0; length < whole.size(); ++length)
    {
        AnimMeshVertex data;
        ASSERT_FALSE(AnimTest::readBytes(data, Bytes(whole.begin(), whole.begin() + static_cast<long>(length))))
            << length;
        ASSERT_EQ(data.getAnimCount(), 0u) << length;
    }
}
