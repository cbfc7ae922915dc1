#include "AnimArchiveTestSupport.h"
#include "core/file/Path.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/resources/ResourceID.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

using namespace ZOR;
using AnimTest::Bytes;

namespace
{
bool loadBank(AnimPatchBank& bank, const char* name = "patchbank.pbk")
{
    if (!AnimTest::readBytes(bank, AnimTest::readFixture(name)))
        return false;
    bank.postProcess(Path("anim/hero.pbk"), Platform(), true);
    return true;
}

// The fixture skeleton as a loaded skeleton resource: bones hip (scale x 1),
// hand (2), arm (3), root.
struct MainSkeleton
{
    AnimSkeletonResource resource;

    explicit MainSkeleton(const char* path = "anim/hero.skl", bool loaded = true) : resource(Path(path))
    {
        if (!loaded)
            return;
        AnimSkeleton* skeleton = new AnimSkeleton();
        if (AnimTest::readBytes(*skeleton, AnimTest::readFixture("skeleton.skl")))
            skeleton->postProcess(Path("anim/hero.skl"), Platform(), true);
        resource.setSkeleton(skeleton);
    }
    ResourceID id() { return ResourceID(&resource); }
    AnimSkeleton& skeleton() { return *resource.getSkeleton(); }
};

void expectPatchPointNear(const Vec2d& got, const Vec2d& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}
} // namespace

TEST(AnimPatchBankArchive, FixtureLinksEveryReference)
{
    AnimPatchBank bank;
    ASSERT_TRUE(loadBank(bank));
    EXPECT_EQ(bank.m_linker, nullptr) << "the linker dies with the archive";
    EXPECT_EQ(bank.m_reservedFloat, 1.0f);
    ASSERT_EQ(bank.m_templates.size(), 2u);
    AnimTemplate& head = *bank.m_templates[0];
    EXPECT_EQ(bank.getTemplate(StringID("head")), &head);
    EXPECT_EQ(bank.getTemplate(StringID("body")), bank.m_templates[1]);
    EXPECT_EQ(bank.getTemplate(StringID("ghost")), nullptr) << "a key without a value";
    EXPECT_EQ(bank.getTemplate(StringID("nobody")), nullptr);

    ASSERT_EQ(head.m_bones.size(), 2u);
    ASSERT_EQ(head.m_points.size(), 3u);
    EXPECT_EQ(head.m_bones[1].m_parent, &head.m_bones[0]);
    ASSERT_EQ(head.m_bones[0].m_patchPoints.size(), 2u);
    EXPECT_EQ(head.m_bones[0].m_patchPoints[1], &head.m_points[1]);
    EXPECT_EQ(head.m_bones[1].m_patchPoints[0], &head.m_points[2]);
    EXPECT_EQ(head.m_points[2].m_local.m_bone, &head.m_bones[1]);
    EXPECT_EQ(head.m_points[1].m_uv, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(head.m_points[1].m_local.m_pos, Vec2d(1.0f, -1.0f));
    EXPECT_EQ(head.m_points[1].m_name.getId(), 0xFFFFFFFFu);

    ASSERT_EQ(head.m_patches.size(), 2u);
    const AnimPatch& quad = head.m_patches[0];
    EXPECT_EQ(quad.m_bank, &bank);
    EXPECT_EQ(quad.m_pointCount, 4u);
    EXPECT_EQ(quad.m_points[2], &head.m_points[2]);
    EXPECT_EQ(quad.m_points[3], &head.m_points[0]);
    EXPECT_EQ(head.m_patches[1].m_pointCount, 2u);
    EXPECT_EQ(head.m_patches[1].m_points[2], nullptr);
    const AnimTemplate& body = *bank.m_templates[1];
    EXPECT_EQ(body.m_patches[0].m_templateIndex, 1u);
    EXPECT_EQ(body.m_patches[0].m_points[1], &body.m_points[0]);

    // postProcess numbered the bones and matched none yet.
    EXPECT_EQ(head.m_bones[1].m_index, 1);
    EXPECT_EQ(head.m_bones[1].m_mainSkeletonIndex, -1);
    EXPECT_FALSE(bank.needRecook());
}

// A parent key registered by another kind of record (here the bank's own)
// is not a bone: the bone reads as a root.
TEST(AnimPatchBankArchive, ParentKeysOfOtherRecordsGiveRoots)
{
    AnimPatchBank bank;
    ASSERT_TRUE(loadBank(bank, "patchbank_parent_bank.pbk"));
    EXPECT_EQ(bank.m_templates[0]->m_bones[1].m_parent, nullptr);
    EXPECT_EQ(bank.m_templates[1]->m_bones[1].m_parent, &bank.m_templates[1]->m_bones[0]);
}

TEST(AnimPatchBankArchive, RoundTripsByteIdentically)
{
    AnimPatchBank bank;
    ASSERT_TRUE(loadBank(bank));
    const Bytes written = AnimTest::writeBytes(bank);
    EXPECT_EQ(written, AnimTest::readFixture("patchbank.pbk"));
    AnimPatchBank again;
    ASSERT_TRUE(AnimTest::readBytes(again, written));
    EXPECT_EQ(AnimTest::writeBytes(again), written);
}

// Every damaged bank that make_fixtures.py writes (pose count, five points,
// unresolved or misdirected links, template indices, point indices, cuts) is
// refused and leaves no template; so is every cut of the good one.
TEST(AnimPatchBankArchive, DamagedBanksAreRefused)
{
    const std::string folder = ZOR::Test::testDataFolder() + "/animation/bad";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int seen = 0;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".pbk") != 0)
            continue;
        ++seen;
        AnimPatchBank bank;
        EXPECT_FALSE(AnimTest::readBytes(bank, AnimTest::readFixture("bad/" + name))) << name;
        EXPECT_TRUE(bank.m_templates.empty()) << name;
        EXPECT_EQ(bank.m_linker, nullptr) << name;
    }
    closedir(dir);
    EXPECT_GE(seen, 12);

    const Bytes whole = AnimTest::readFixture("patchbank.pbk");
    for (size_t length = 0; length < whole.size(); ++length)
    {
        AnimPatchBank bank;
        ASSERT_FALSE(AnimTest::readBytes(bank, Bytes(whole.begin(), whole.begin() + static_cast<long>(length))))
            << length;
        ASSERT_TRUE(bank.m_templates.empty());
    }
}

// Bones match by name; ratios are main-skeleton length over template
// length until the first missing bone; the recorded skeleton is kept until
// a forced match.
TEST(AnimPatchBank, MatchesAMainSkeleton)
{
    AnimPatchBank bank;
    ASSERT_TRUE(loadBank(bank));
    MainSkeleton main;
    MainSkeleton other("anim/villain.skl", false);

    EXPECT_TRUE(bank.IsValidSkeleton(main.id())) << "nothing matched yet";
    EXPECT_FALSE(bank.IsBoneComputedInMainSkeleton(main.id()));
    bank.ComputeBoneInMainSkeleton(other.id(), false);
    EXPECT_TRUE(bank.IsValidSkeleton(main.id())) << "a resource without a skeleton matches nothing";

    bank.ComputeBoneInMainSkeleton(main.id(), false);
    EXPECT_TRUE(bank.IsBoneComputedInMainSkeleton(main.id()));
    EXPECT_TRUE(bank.IsValidSkeleton(main.id()));
    EXPECT_FALSE(bank.IsValidSkeleton(other.id()));

    const AnimTemplate& head = *bank.m_templates[0];
    EXPECT_TRUE(head.m_bonesResolved);
    EXPECT_EQ(head.m_bones[0].m_mainSkeletonIndex, 2);
    EXPECT_FLOAT_EQ(head.m_bones[0].m_lengthRatio, 3.0f / 4.0f);
    EXPECT_EQ(head.m_bones[1].m_mainSkeletonIndex, 1);
    EXPECT_FLOAT_EQ(head.m_bones[1].m_lengthRatio, 1.0f);
    const AnimTemplate& body = *bank.m_templates[1];
    EXPECT_FALSE(body.m_bonesResolved) << "\"tail\" is not in the skeleton";
    EXPECT_FLOAT_EQ(body.m_bones[0].m_lengthRatio, 0.5f);
    EXPECT_EQ(body.m_bones[1].m_mainSkeletonIndex, -1);

    // Again without force: nothing is recomputed; with force: everything.
    main.skeleton().m_defaultPose[2].m_scale.x = 8.0f;
    bank.ComputeBoneInMainSkeleton(main.id(), false);
    EXPECT_FLOAT_EQ(head.m_bones[0].m_lengthRatio, 0.75f);
    bank.ComputeBoneInMainSkeleton(main.id(), true);
    EXPECT_FLOAT_EQ(head.m_bones[0].m_lengthRatio, 2.0f);

    // A template without bones is resolved against any skeleton.
    AnimTemplate empty;
    empty.ComputeBoneInMainSkeleton(main.skeleton());
    EXPECT_TRUE(empty.m_bonesResolved);
}

// Patch points of the "head" template placed from a pose of the main
// skeleton: the arm (index 2) at (1, 1) along +x, two units long, ratio 0.75.
TEST(AnimPatchBank, PlacesPatchPoints)
{
    AnimPatchBank bank;
    ASSERT_TRUE(loadBank(bank));
    MainSkeleton main;
    bank.ComputeBoneInMainSkeleton(main.id(), false);
    const AnimTemplate& head = *bank.m_templates[0];

    struct Case
    {
        const char* what;
        Vec2d scale;
        bool mirror;
        Vec2d point0, normal0, point1;
        u8 side;
    };
    const Case cases[] = {
        {"plain", Vec2d(2.0f, 1.0f), false, Vec2d(1.0f, 1.75f), Vec2d(0.0f, 1.0f), Vec2d(3.0f, 0.25f), 0},
        {"scaled across", Vec2d(2.0f, 2.0f), false, Vec2d(1.0f, 2.5f), Vec2d(0.0f, 1.0f), Vec2d(3.0f, -0.5f), 0},
        {"negative y scale", Vec2d(2.0f, -1.0f), false, Vec2d(1.0f, 0.25f), Vec2d(0.0f, -1.0f), Vec2d(3.0f, 1.75f), 1},
        {"mirrored", Vec2d(2.0f, 1.0f), true, Vec2d(1.0f, 0.25f), Vec2d(0.0f, -1.0f), Vec2d(3.0f, 1.75f), 0},
        {"mirrored, negative", Vec2d(2.0f, -1.0f), true, Vec2d(1.0f, 1.75f), Vec2d(0.0f, 1.0f), Vec2d(3.0f, 0.25f), 1},
        {"no length", Vec2d(0.0f, 1.0f), false, Vec2d(1.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 1.0f), 0},
    };
    for (const Case& c : cases)
    {
        AnimBoneDyn bones[4];
        AnimBoneDyn& arm = bones[2];
        arm.m_pos = Vec2d(1.0f, 1.0f);
        arm.m_scale = c.scale;
        arm.m_boneEnd = Vec2d(c.scale.x, 0.0f);
        arm.m_length = c.scale.x;
        arm.m_zLayer = 3.0f;
        arm.m_alpha = 0.5f;
        AnimGlobalData g;
        g.m_mirror = c.mirror;
        g.process();
        AnimPatchPointDyn out[3];
        ASSERT_TRUE(head.ComputePatchPointGlobalPos(bones, 4, out, g)) << c.what;
        expectPatchPointNear(out[0].m_pos, c.point0, c.what);
        expectPatchPointNear(out[0].m_normal, c.normal0, c.what);
        expectPatchPointNear(out[1].m_pos, c.point1, c.what);
        EXPECT_EQ(out[0].m_sideFlag, c.side) << c.what;
        EXPECT_EQ(out[0].m_z, 3.0f) << c.what;
        EXPECT_EQ(out[0].m_alpha, 0.5f) << c.what;
    }

    // A point whose bone has no bone among the records is not placed.
    AnimBoneDyn two[2];
    AnimPatchPointDyn out[3];
    AnimGlobalData g;
    EXPECT_FALSE(head.ComputePatchPointGlobalPos(two, 2, out, g));
    EXPECT_FALSE(head.ComputePatchPointGlobalPosRatio(two, 2, out, g));
}

// A frame whose x axis is half as long as its y axis: the ratio form stretches
// the bone into the frame's space, offsets there and maps back.
TEST(AnimPatchBank, PlacesPatchPointsInNonUniformFrames)
{
    AnimPatchBank bank;
    ASSERT_TRUE(loadBank(bank));
    MainSkeleton main;
    bank.ComputeBoneInMainSkeleton(main.id(), false);
    const AnimTemplate& head = *bank.m_templates[0];

    AnimBoneDyn bones[4];
    AnimBoneDyn& arm = bones[2];
    arm.m_pos = Vec2d(1.0f, 1.0f);
    arm.m_scale = Vec2d(2.0f, 1.0f);
    arm.m_boneEnd = Vec2d(2.0f, 0.0f);
    arm.m_length = 2.0f;
    AnimGlobalData g;
    g.m_yAxis = Vec2d(0.0f, 0.5f);
    g.process();
    ASSERT_FALSE(g.m_uniform);
    ASSERT_EQ(g.m_ratio, 2.0f);
    AnimPatchPointDyn out[3];
    ASSERT_TRUE(head.ComputePatchPointGlobalPosRatio(bones, 4, out, g));
    expectPatchPointNear(out[0].m_pos, Vec2d(1.0f, 1.375f), "across the bone");
    expectPatchPointNear(out[0].m_normal, Vec2d(0.0f, 1.0f), "normal");
    expectPatchPointNear(out[1].m_pos, Vec2d(3.0f, 0.625f), "along and across");
    expectPatchPointNear(out[1].m_normal, Vec2d(1.0f, 0.0f), "normal along");

    arm.m_length = 0.0f;
    arm.m_scale = Vec2d(0.0f, 1.0f);
    arm.m_boneEnd = Vec2d(0.0f, 0.0f);
    ASSERT_TRUE(head.ComputePatchPointGlobalPosRatio(bones, 4, out, g));
    expectPatchPointNear(out[0].m_pos, Vec2d(1.0f, 1.0f), "no length: the bone's position");
    expectPatchPointNear(out[0].m_normal, Vec2d(1.0f, 1.0f), "no length: normal (1, 1)");
}
