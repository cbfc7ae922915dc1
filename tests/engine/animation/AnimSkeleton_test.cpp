#include "AnimArchiveTestSupport.h"
#include "BigEndianBytes.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;
using AnimTest::Bytes;

namespace
{
// The fixture skeleton read and post-processed as a load does.
struct LoadedSkeleton
{
    AnimSkeleton skeleton;
    bool loaded = false;

    explicit LoadedSkeleton(const char* name = "skeleton.skl")
    {
        loaded = AnimTest::readBytes(skeleton, AnimTest::readFixture(name));
        if (loaded)
            skeleton.postProcess(Path("anim/hero.skl"), Platform(), true);
    }

    i32 index(const char* name) const { return skeleton.getBoneIndex(StringID(name)); }
    const char* nameAtOrder(u32 i) const
    {
        for (const char* n : {"hip", "hand", "arm", "root"})
            if (skeleton.m_boneOrder[i]->m_name == StringID(n))
                return n;
        return "?";
    }
};

// A skeleton built in memory: bone i has parent parents[i] (-1: none) and
// the name "b<i>", or a name given.
void buildSkeleton(AnimSkeleton& skeleton, std::initializer_list<i32> parents)
{
    skeleton.clear();
    skeleton.m_bones.resize(static_cast<u32>(parents.size()));
    skeleton.m_defaultPose.resize(static_cast<u32>(parents.size()));
    u32 i = 0;
    for (i32 parent : parents)
    {
        AnimBone& bone = skeleton.m_bones[i];
        const std::string name = "b" + std::to_string(i);
        bone.m_name = StringID(name.c_str());
        bone.m_parent = parent >= 0 ? &skeleton.m_bones[static_cast<u32>(parent)] : nullptr;
        skeleton.m_boneNameIndex.set(bone.m_name.getId(), static_cast<i32>(i));
        ++i;
    }
}
} // namespace

TEST(AnimSkeletonArchive, FixtureReadsEveryField)
{
    LoadedSkeleton f;
    ASSERT_TRUE(f.loaded);
    const AnimSkeleton& s = f.skeleton;
    ASSERT_EQ(s.getBoneCount(), 4u);
    ASSERT_EQ(s.m_defaultPose.size(), 4u);
    EXPECT_EQ(s.m_sourceTime, 0x0102030405060708ull);
    ASSERT_EQ(s.m_byteLists.size(), 2u);
    EXPECT_EQ(s.m_byteLists[0].size(), 3u);
    EXPECT_EQ(s.m_byteLists[0][2], 3u);
    EXPECT_EQ(s.m_byteLists[1].size(), 0u);
    ASSERT_EQ(s.m_extraIndex.size(), 1u);
    EXPECT_EQ(s.m_extraIndex.getAt(0), -5);

    // Parents resolve to bones of the list; "hand"'s parent is stored later.
    EXPECT_EQ(s.m_bones[0].m_parent, nullptr);
    EXPECT_EQ(s.m_bones[1].m_parent, &s.m_bones[2]);
    EXPECT_EQ(s.m_bones[2].m_parent, &s.m_bones[3]);
    EXPECT_EQ(s.m_bones[3].m_parent, nullptr);
    // A skeleton's patch-point entries stay the keys the archive holds.
    ASSERT_EQ(s.m_bones[2].m_patchPoints.size(), 2u);
    EXPECT_EQ(ArchiveMemory::getLinkKeyFromPointer(s.m_bones[2].m_patchPoints[1]), 5u);

    const AnimBoneDyn& hand = s.m_defaultPose[1];
    EXPECT_EQ(hand.m_posLocal, Vec2d(4.0f, 0.0f));
    EXPECT_EQ(hand.m_angleLocal, 0.5f);
    EXPECT_EQ(hand.m_zLayer, 1.5f);
    EXPECT_EQ(hand.m_scale, Vec2d(2.0f, 1.0f));
    EXPECT_EQ(hand.m_alpha, 0.25f);
}

// Name lookups: an entry whose value is past the bones, or a key without a
// value, is not found.
TEST(AnimSkeletonArchive, NameTableEntriesOutsideTheListAreNotFound)
{
    LoadedSkeleton f;
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(f.index("hip"), 0);
    EXPECT_EQ(f.index("ROOT"), 3) << "ids ignore case";
    EXPECT_EQ(f.index("ghost"), -1) << "names bone 9 of 4";
    EXPECT_EQ(f.index("shadow"), -1) << "key without a value";
    EXPECT_EQ(f.index("nobody"), -1);
    EXPECT_EQ(f.skeleton.getBoneAt(-1), nullptr);
    EXPECT_EQ(f.skeleton.getBoneAt(4), nullptr);
    EXPECT_EQ(f.skeleton.getBoneAt(3), &f.skeleton.m_bones[3]);
}

// "hip" is an independent root stored first; "hand" comes before its
// parent "arm", which comes before "root"; "root" is moved to the front.
TEST(AnimSkeletonArchive, OrderPutsParentsFirstAndRootInFront)
{
    LoadedSkeleton f;
    ASSERT_TRUE(f.loaded);
    const AnimSkeleton& s = f.skeleton;
    ASSERT_EQ(s.m_boneOrder.size(), 4u);
    EXPECT_STREQ(f.nameAtOrder(0), "root");
    EXPECT_STREQ(f.nameAtOrder(1), "hip") << "the bone first in the order comes next";
    EXPECT_STREQ(f.nameAtOrder(2), "arm");
    EXPECT_STREQ(f.nameAtOrder(3), "hand");
    EXPECT_EQ(f.skeleton.getRootIndex(), 3);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(s.m_boneOrder[i]->m_orderPosition, static_cast<i32>(i));
}

TEST(AnimSkeleton, OrderTable)
{
    struct Case
    {
        const char* what;
        std::initializer_list<i32> parents;
        std::vector<i32> order;
    };
    const Case cases[] = {
        {"chain stored child first", {1, 2, -1}, {2, 1, 0}},
        {"two roots keep their first-seen order", {-1, 0, -1, 2}, {0, 1, 2, 3}},
        {"siblings after their parent", {2, 2, -1}, {2, 0, 1}},
        {"parent stored later under an earlier root", {-1, 3, 0, 2}, {0, 2, 3, 1}},
    };
    for (const Case& c : cases)
    {
        AnimSkeleton s;
        buildSkeleton(s, c.parents);
        s.ComputeBonesOrder();
        std::vector<i32> order;
        for (const AnimBone* bone : s.m_boneOrder)
            order.push_back(bone->m_index);
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_EQ(s.getRootIndex(), c.order.front()) << c.what;
    }
    AnimSkeleton empty;
    EXPECT_EQ(empty.getRootIndex(), -1);
}

// A "root" stored after another root that has a child goes to the front
// without putting that child before its parent: the child is posed from its
// parent's pose of this call.
TEST(AnimSkeleton, RootMovedToTheFrontKeepsParentsFirst)
{
    AnimSkeleton s;
    buildSkeleton(s, {-1, 0, -1});
    const StringID root("root");
    s.m_bones[2].m_name = root;
    s.m_boneNameIndex.set(root.getId(), 2);
    s.ComputeBonesOrder();
    std::vector<i32> order;
    for (const AnimBone* bone : s.m_boneOrder)
        order.push_back(bone->m_index);
    EXPECT_EQ(order, (std::vector<i32>{2, 0, 1}));
    EXPECT_EQ(s.getRootIndex(), 2);

    AnimBoneDyn states[3];
    states[0].m_posLocal = Vec2d(5.0f, 0.0f);
    states[1].m_posLocal = Vec2d(1.0f, 0.0f);
    s.ComputeBonesGlobalPos(states, false);
    EXPECT_NEAR(states[1].m_pos.x, 6.0f, 1e-5f);
    EXPECT_NEAR(states[1].m_pos.y, 0.0f, 1e-5f);
}

// The minimal list holds the first ordered bone and the chains of the bones
// carrying polyline points, parents first; the flag is recomputed, not taken
// from the archive.
TEST(AnimSkeletonArchive, MinimalListFollowsThePolylineBones)
{
    LoadedSkeleton f;
    ASSERT_TRUE(f.loaded);
    AnimSkeleton& s = f.skeleton;
    ASSERT_EQ(s.m_minimalBones.size(), 3u);
    EXPECT_EQ(s.m_minimalBones[0], &s.m_bones[3]);
    EXPECT_EQ(s.m_minimalBones[1], &s.m_bones[2]);
    EXPECT_EQ(s.m_minimalBones[2], &s.m_bones[1]);
    EXPECT_EQ(s.m_bones[0].m_flags, 0x01u);
    EXPECT_EQ(s.m_bones[1].m_flags, 0x0Au) << "other bits are kept";

    s.m_bones[0].m_flags |= AnimBone::Flag_Minimal;
    s.m_bones[2].m_flags &= static_cast<u8>(~AnimBone::Flag_Minimal);
    s.ProcessMinimalBonesUpdateList();
    EXPECT_EQ(s.m_minimalBones.size(), 3u);
    EXPECT_EQ(s.m_bones[0].m_flags, 0x01u);
    EXPECT_NE(s.m_bones[2].m_flags & AnimBone::Flag_Minimal, 0u);
}

// The fixture, written independently of the project's writer, writes back to
// the same bytes; so does an object the writer wrote and read again.
TEST(AnimSkeletonArchive, RoundTripsByteIdentically)
{
    for (const char* name : {"skeleton.skl", "skeleton_nobank.skl"})
    {
        LoadedSkeleton f(name);
        ASSERT_TRUE(f.loaded) << name;
        const Bytes written = AnimTest::writeBytes(f.skeleton);
        EXPECT_EQ(written, AnimTest::readFixture(name)) << name;

        AnimSkeleton again;
        ASSERT_TRUE(AnimTest::readBytes(again, written));
        EXPECT_EQ(AnimTest::writeBytes(again), written) << name;
    }
}

// A stored loop flag of 2 reads as true and writes back as 1.
TEST(AnimSkeletonArchive, PolylineLoopFlagReadsAnyNonZero)
{
    BigEndianBytes record;
    record.u32be(0);                        // no point
    record.u32be(0).u32be(0);               // empty point table
    record.u32be(0x1234).u32be(2).u32be(5); // name, loop 2, type 5
    AnimPolyline polyline;
    ArchiveMemory in(reinterpret_cast<const u8*>(record.data.data()), static_cast<i32>(record.data.size()));
    polyline.serialize(in);
    ASSERT_FALSE(in.hasFailed());
    EXPECT_TRUE(polyline.m_isLoop);
    EXPECT_EQ(polyline.m_type, 5u);
    ArchiveMemory out;
    polyline.serialize(out);
    ASSERT_EQ(out.getLength(), 24);
    EXPECT_EQ(out.getData()[19], 1u);
}

// Damaged archives fail the read and leave the skeleton empty; so does every
// cut of the fixture.
TEST(AnimSkeletonArchive, DamagedArchivesAreRefused)
{
    for (const char* name : {"bad/skeleton_poses.skl", "bad/skeleton_count.skl", "bad/skeleton_short.skl"})
    {
        AnimSkeleton s;
        const Bytes bytes = AnimTest::readFixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_FALSE(AnimTest::readBytes(s, bytes)) << name;
        EXPECT_EQ(s.getBoneCount(), 0u) << name;
        EXPECT_EQ(s.m_defaultPose.size(), 0u) << name;
        EXPECT_EQ(s.m_polylineBank, nullptr) << name;
    }
    const Bytes whole = AnimTest::readFixture("skeleton.skl");
    for (size_t length = 0; length < whole.size(); ++length)
    {
        AnimSkeleton s;
        ASSERT_FALSE(AnimTest::readBytes(s, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)))) << length;
        ASSERT_EQ(s.getBoneCount(), 0u);
    }
}

namespace
{
// The largest block asked of the allocator while it is installed; blocks
// above 1 MiB are refused.
struct LargestAllocation
{
    static inline u64 s_largest = 0;

    LargestAllocation()
    {
        s_largest = 0;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
    }
    ~LargestAllocation()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
    }
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        s_largest = size > s_largest ? size : s_largest;
        return size > (1u << 20) ? nullptr : Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        s_largest = size > s_largest ? size : s_largest;
        return size > (1u << 20) ? nullptr : Memory::defaultMalloc(size);
    }
};
} // namespace

// A bone count far beyond the bytes left is refused before anything is
// allocated for it.
TEST(AnimSkeletonArchive, CountsAreCheckedBeforeAllocating)
{
    const Bytes bytes = AnimTest::readFixture("bad/skeleton_count.skl");
    ASSERT_FALSE(bytes.empty());
    AnimSkeleton s;
    bool read = true;
    {
        LargestAllocation largest;
        read = AnimTest::readBytes(s, bytes);
    }
    EXPECT_FALSE(read);
    EXPECT_LT(LargestAllocation::s_largest, 64u * 1024u);
    EXPECT_EQ(s.getBoneCount(), 0u);
}

// A parent key that no bone of the archive registered leaves a root.
TEST(AnimSkeletonArchive, ParentKeysOfUnknownBonesGiveRoots)
{
    BigEndianBytes b;
    b.u32be(19);
    for (int table = 0; table < 3; ++table)
        b.u32be(0).u32be(0);
    b.u32be(2);
    b.u32be(10).u32be(1).data.push_back(0);
    b.u32be(0).u32be(99); // parent key nobody registered
    b.u32be(20).u32be(2).data.push_back(0);
    b.u32be(0).u32be(10);
    b.u32be(2);
    for (int i = 0; i < 20; ++i)
        b.f32be(1.0f);
    b.u32be(0).u32be(0).u32be(0).u32be(0); // byte lists, source time, no bank
    AnimSkeleton s;
    ASSERT_TRUE(AnimTest::readBytes(s, Bytes(b.data.begin(), b.data.end())));
    EXPECT_EQ(s.m_bones[0].m_parent, nullptr);
    EXPECT_EQ(s.m_bones[1].m_parent, &s.m_bones[0]);
}

TEST(AnimSkeleton, GlobalAndLocalPositions)
{
    AnimSkeleton s;
    buildSkeleton(s, {-1, 0, 1});
    AnimBoneDyn states[3];
    states[0].m_posLocal = Vec2d(1.0f, 2.0f);
    states[0].m_angleLocal = 1.5707964f;
    states[0].m_scale = Vec2d(2.0f, 3.0f);
    states[1].m_posLocal = Vec2d(1.0f, 1.0f);
    states[1].m_angleLocal = -1.5707964f;
    states[1].m_scale = Vec2d(0.0f, 1.0f); // flat along its axis
    states[2].m_posLocal = Vec2d(5.0f, 4.0f);
    s.ComputeBonesGlobalPos(states, false);

    EXPECT_EQ(states[0].m_pos, Vec2d(1.0f, 2.0f));
    // Offset (2, 3) by the parent's scale, turned by +90 degrees (y down).
    EXPECT_NEAR(states[1].m_pos.x, 1.0f + 3.0f, 1e-5f);
    EXPECT_NEAR(states[1].m_pos.y, 2.0f - 2.0f, 1e-5f);
    EXPECT_NEAR(states[1].m_angle, 0.0f, 1e-6f);
    EXPECT_NEAR(states[1].m_cosSin.x, 1.0f, 1e-6f);
    // The child of a parent of scale x 0 keeps only its y offset.
    EXPECT_NEAR(states[2].m_pos.x, 4.0f, 1e-5f);
    EXPECT_NEAR(states[2].m_pos.y, 4.0f, 1e-5f);

    AnimBoneDyn back[3];
    for (int i = 0; i < 3; ++i)
    {
        back[i] = states[i];
        back[i].m_posLocal = Vec2d(-7.0f, -7.0f);
    }
    s.ComputeBonesLocalPos(back);
    EXPECT_EQ(back[0].m_posLocal, Vec2d(1.0f, 2.0f));
    EXPECT_NEAR(back[1].m_posLocal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back[1].m_posLocal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(back[1].m_angleLocal, -1.5707964f, 1e-6f);
    EXPECT_EQ(back[2].m_posLocal.x, 0.0f) << "parent scale x 0: no division";
    EXPECT_NEAR(back[2].m_posLocal.y, 4.0f, 1e-5f);
}

TEST(AnimSkeleton, EndsTranslationAndDefaultPose)
{
    AnimSkeleton s;
    buildSkeleton(s, {-1, 0});
    s.m_defaultPose[1].m_scale = Vec2d(-2.0f, 1.0f);
    AnimBoneDyn states[2];
    s.SetTPause(states, 2);
    states[1].m_angleLocal = 0.5f;
    s.ComputeBonesGlobalPos(states, false);
    s.ComputeBonesEnd(states, 2, true, false);
    EXPECT_NEAR(states[1].m_boneEnd.x, -2.0f * std::cos(0.5f), 1e-6f);
    EXPECT_NEAR(states[1].m_boneEnd.y, -2.0f * std::sin(0.5f), 1e-6f);
    EXPECT_EQ(states[1].m_length, 2.0f);
    EXPECT_EQ(states[0].m_pos.y, 1.0f) << "y turned into 1 - y";

    AnimGlobalData g;
    const AnimBoneDyn before = states[1];
    s.Translate(states, 2, Vec2d(0.0f, 0.0f), g, false);
    EXPECT_EQ(g.m_origin, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(g.m_xAxis, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(states[1].m_pos, before.m_pos);
    s.Translate(states, 2, Vec2d(2.0f, -1.0f), g, false);
    EXPECT_EQ(g.m_origin, Vec2d(2.0f, -1.0f));
    EXPECT_EQ(g.m_xAxis, Vec2d(3.0f, -1.0f));
    EXPECT_EQ(g.m_yAxis, Vec2d(2.0f, 0.0f));
    EXPECT_EQ(states[1].m_pos, before.m_pos + Vec2d(2.0f, -1.0f));
}

TEST(AnimSkeleton, CircleIntersections)
{
    struct Case
    {
        const char* what;
        f32 x1, y1, r1, x2, y2, r2;
        bool meet;
    };
    const Case cases[] = {
        {"two points", 0, 0, 5, 0, 8, 5, true},
        {"touching", 0, 0, 1, 0, 2, 1, true},
        {"apart", 0, 0, 1, 0, 5, 1, false},
        {"one inside the other", 0, 0, 10, 0, 1, 1, false},
        {"centres level in y", 0, 0, 5, 3, 0, 5, false},
    };
    for (const Case& c : cases)
    {
        Vec2d a(-9.0f, -9.0f);
        Vec2d b(-9.0f, -9.0f);
        EXPECT_EQ(AnimSkeleton::resolveIntercection(a, b, c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.meet) << c.what;
        if (!c.meet)
        {
            EXPECT_EQ(a, Vec2d(-9.0f, -9.0f)) << c.what;
            EXPECT_EQ(b, Vec2d(-9.0f, -9.0f)) << c.what;
            continue;
        }
        for (const Vec2d& p : {a, b})
        {
            EXPECT_NEAR(std::hypot(p.x - c.x1, p.y - c.y1), c.r1, 1e-4f) << c.what;
            EXPECT_NEAR(std::hypot(p.x - c.x2, p.y - c.y2), c.r2, 1e-4f) << c.what;
        }
    }
    Vec2d a, b;
    ASSERT_TRUE(AnimSkeleton::resolveIntercection(a, b, 0, 0, 5, 0, 8, 5));
    EXPECT_NEAR(a.x, -3.0f, 1e-5f);
    EXPECT_NEAR(b.x, 3.0f, 1e-5f);
    EXPECT_NEAR(a.y, 4.0f, 1e-5f);
}
