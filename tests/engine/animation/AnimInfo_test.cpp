#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Position keys are quantized with range 32768 (one unit per step), angles
// with range 32.768 (1000 steps per radian), scales with range 2 (16384 is
// 1).
constexpr i16 ScaleOne = 16384;

struct BoneKey
{
    i16 posX = 0;
    i16 posY = 0;
    i16 angle = 0;
};

// A track holding one key at frame 0 per bone.
AnimTrack* makeTrack(std::initializer_list<BoneKey> bones)
{
    AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
    track->m_positionRange = 32768.0f;
    track->m_angleRange = 32.768f;
    track->m_scaleRange = 2.0f;
    for (const BoneKey& k : bones)
    {
        AnimTrackBonesList list;
        list.m_firstPAS = static_cast<u16>(track->m_pasKeys.size());
        list.m_pasCount = 1;
        const u32 at = track->m_pasKeys.size();
        EXPECT_TRUE(track->m_pasKeys.resize(at + 1));
        track->m_pasKeys[at] = AnimTrackBonePAS{0, k.angle, k.posX, k.posY, ScaleOne, ScaleOne};
        track->m_bonesLists.push_back(list);
    }
    return track;
}

// Bone 0 "root"; bone 1 "arm" on the root; bone 2 "hand" on the arm. The
// polyline "line" has one point at the tip of the hand bone and one at the
// start of the arm bone; "empty" has no points.
struct Rig
{
    AnimSkeletonResource skeletonResource{Path("anim/rig.skl")};
    std::vector<std::unique_ptr<AnimTrackResource>> trackResources;
    SubAnimSet set;
    AnimInfo info;
    AnimInfo::FrameInfoList frameInfos;

    Rig()
    {
        AnimSkeleton* s = new (MemoryId::mId_Animation) AnimSkeleton();
        const char* names[] = {"root", "arm", "hand"};
        s->m_bones.resize(3);
        s->m_defaultPose.resize(3);
        for (u32 i = 0; i < 3; ++i)
        {
            s->m_bones[i].m_name = StringID(names[i]);
            s->m_bones[i].m_parent = i > 0 ? &s->m_bones[i - 1] : nullptr;
            s->m_boneNameIndex.set(s->m_bones[i].m_name.getId(), static_cast<i32>(i));
            s->m_pointBoneIndex.set(s->m_bones[i].m_name.getId(), static_cast<i32>(i));
            s->m_defaultPose[i].m_posLocal = Vec2d(0.0f, 0.0f);
        }
        s->m_polylineBank = new (MemoryId::mId_Animation) AnimPolylineBank();
        s->m_polylineBank->m_polylines.resize(2);
        AnimPolyline& line = s->m_polylineBank->m_polylines[0];
        line.m_name = StringID("line");
        line.m_points.resize(2);
        line.m_points[0].m_u = 1.0f;
        line.m_points[0].m_boneId = StringID("hand");
        line.m_points[1].m_u = 0.0f;
        line.m_points[1].m_boneId = StringID("arm");
        s->m_polylineBank->m_polylines[1].m_name = StringID("empty");
        s->m_polylineBank->m_polylineIndex.set(StringID("line").getId(), 0);
        s->m_polylineBank->m_polylineIndex.set(StringID("empty").getId(), 1);
        s->postProcess(Path("anim/rig.skl"), Platform(), true);
        skeletonResource.setSkeleton(s);
        set.m_localPackage.m_skeletonResource = ResourceID(&skeletonResource);
        info.m_subAnimSet = &set;
        info.m_frameInfos = &frameInfos;
    }

    AnimSkeleton& skeleton() { return *skeletonResource.getSkeleton(); }

    // A sub-animation playing track; returns its index in the set.
    i32 addSubAnim(AnimTrack* track)
    {
        const std::string name = "anim" + std::to_string(trackResources.size());
        trackResources.push_back(std::make_unique<AnimTrackResource>(Path(("anim/" + name + ".anm").c_str())));
        trackResources.back()->setTrack(track);
        set.addSubAnimByPath(Path(("anim/" + name + ".anm").c_str()), StringID(name.c_str()), -1, -1);
        const i32 index = static_cast<i32>(set.getSubAnimCount()) - 1;
        set.getSubAnimAt(index)->getTemplate()->m_trackResource = ResourceID(trackResources.back().get());
        return index;
    }

    void play(std::initializer_list<i32> subAnims, f32 time = 0.0f)
    {
        frameInfos.clear();
        for (i32 index : subAnims)
        {
            AnimFrameInfo* entry = frameInfos.emplace_back();
            entry->m_subAnimIndex = index;
            entry->m_time = time;
        }
    }

    const AnimBoneDyn& currentBone(u32 i) { return info.getCurrentFrame().m_bones[i]; }
    const AnimBoneDyn& workingBone(u32 i) { return info.getWorkingFrame().m_bones[i]; }
};

void expectNear(const Vec2d& actual, const Vec2d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Allocations made through the engine's hooks while installed.
struct AllocationCount
{
    static inline u64 s_count = 0;
    AllocationCount()
    {
        s_count = 0;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
        Memory::m_reallocFunction = &realloc;
    }
    ~AllocationCount()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_reallocFunction = &Memory::defaultRealloc;
    }
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++s_count;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        ++s_count;
        return Memory::defaultMalloc(size);
    }
    static void* realloc(void* block, u64 size)
    {
        ++s_count;
        return Memory::defaultRealloc(block, size);
    }
};
} // namespace

// The root ends at the origin wherever the track puts it, and a child placed
// below its parent in track space (y down) ends below it in model space.
TEST(AnimInfo, RootAtTheOriginWithYUp)
{
    Rig rig;
    // Root at (3, 2) turned 1 radian; the arm one unit below the root in the
    // root's frame, the hand two units along the arm.
    const i32 a = rig.addSubAnim(makeTrack({{3, 2, 1000}, {0, 1, -1000}, {2, 0, 0}}));
    rig.play({a});
    rig.info.SetFrame();
    ASSERT_EQ(rig.info.getCurrentFrame().m_bones.size(), 3u);
    expectNear(rig.currentBone(0).m_pos, Vec2d(0.0f, 0.0f), "root");
    // The arm is rotated by the root's angle: (sin 1, cos 1) in track space,
    // y flipped.
    expectNear(rig.currentBone(1).m_pos, Vec2d(0.841471f, -0.540302f), "arm");
    // The arm's own angle cancels the root's: the hand lies 2 along x.
    expectNear(rig.currentBone(2).m_pos, Vec2d(2.841471f, -0.540302f), "hand");
    EXPECT_NEAR(rig.currentBone(2).m_boneEnd.x, 1.0f, 1e-4f);
    EXPECT_NEAR(rig.currentBone(2).m_length, 1.0f, 1e-4f);

    // Without root rotation the root's angle is dropped.
    rig.info.m_useRootRotation = false;
    rig.info.SetFrame();
    expectNear(rig.currentBone(0).m_pos, Vec2d(0.0f, 0.0f), "root");
    expectNear(rig.currentBone(1).m_pos, Vec2d(0.0f, -1.0f), "arm without root rotation");
    EXPECT_NEAR(rig.currentBone(1).m_angle, -1.0f, 1e-4f);

    // Resetting the root puts it at local (0, 1), the origin after the flip.
    ASSERT_TRUE(rig.info.ComputeBonesFromLocalToWorld(true));
    expectNear(rig.currentBone(0).m_pos, Vec2d(0.0f, 0.0f), "reset root");
}

// Entries that cannot be built leave the frame as it was: no sub-animation
// (outside the set, -1 included), a track of another bone count, no list.
TEST(AnimInfo, UnbuildableFramesChangeNothing)
{
    Rig rig;
    const i32 good = rig.addSubAnim(makeTrack({{3, 2, 0}, {0, 1, 0}, {2, 0, 0}}));
    const i32 short_ = rig.addSubAnim(makeTrack({{3, 2, 0}, {0, 1, 0}}));
    rig.info.m_doubleBuffered = true;
    rig.play({good});
    rig.info.SetFrame();
    rig.info.copyWorkingToCurrent();
    const u32 shown = rig.info.m_current;
    const Vec2d arm = rig.currentBone(1).m_pos;

    struct Case
    {
        std::vector<i32> subAnims;
        const char* what;
    };
    const Case cases[] = {
        {{-1}, "index -1"},
        {{static_cast<i32>(rig.set.getSubAnimCount())}, "index past the set"},
        {{good, 7}, "one entry outside the set"},
        {{short_}, "track with fewer bones"},
        {{}, "empty list"},
    };
    for (const Case& c : cases)
    {
        rig.frameInfos.clear();
        for (i32 index : c.subAnims)
            rig.frameInfos.emplace_back()->m_subAnimIndex = index;
        rig.info.getWorkingFrame().clear();
        rig.info.SetFrame();
        EXPECT_TRUE(rig.info.getWorkingFrame().m_bones.empty()) << c.what;
        rig.info.copyWorkingToCurrent();
        EXPECT_EQ(rig.info.m_current, shown) << c.what;
        EXPECT_EQ(rig.currentBone(1).m_pos, arm) << c.what;
    }

    // Without a list of its own the instance reads the default one, which
    // names no sub-animation.
    ASSERT_EQ(AnimInfo::ms_defaultVecFrameInfo.size(), 1u);
    EXPECT_EQ(AnimInfo::ms_defaultVecFrameInfo[0].m_subAnimIndex, -1);
    rig.info.m_frameInfos = nullptr;
    rig.info.SetFrame();
    rig.info.updateCurFrameData();
    EXPECT_TRUE(rig.info.getWorkingFrame().m_bones.empty());
    ASSERT_EQ(rig.info.getWorkingFrame().m_bmlInfos.size(), 1u);
    EXPECT_EQ(rig.info.getWorkingFrame().m_bmlInfos[0].m_bml, nullptr);
    EXPECT_TRUE(rig.info.getWorkingFrame().m_polylineIds.empty());
}

// Double-buffered, a frame is built into the working half and reaches the
// screen only through copyWorkingToCurrent.
TEST(AnimInfo, FrameIsShownOnlyAfterCopyWorkingToCurrent)
{
    Rig rig;
    const i32 a = rig.addSubAnim(makeTrack({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
    const i32 b = rig.addSubAnim(makeTrack({{0, 0, 0}, {0, 3, 0}, {0, 0, 0}}));
    rig.info.m_doubleBuffered = true;
    rig.play({a});
    rig.info.SetFrame();
    EXPECT_TRUE(rig.info.getCurrentFrame().m_bones.empty());
    rig.info.copyWorkingToCurrent();
    expectNear(rig.currentBone(1).m_pos, Vec2d(0.0f, -1.0f), "first frame");

    rig.play({b});
    rig.info.SetFrame();
    expectNear(rig.currentBone(1).m_pos, Vec2d(0.0f, -1.0f), "still the first frame");
    expectNear(rig.workingBone(1).m_pos, Vec2d(0.0f, -3.0f), "built");
    rig.info.copyWorkingToCurrent();
    expectNear(rig.currentBone(1).m_pos, Vec2d(0.0f, -3.0f), "second frame");

    // Single-buffered, the frame built is the one shown at once, and
    // publishing keeps it.
    Rig single;
    const i32 c = single.addSubAnim(makeTrack({{0, 0, 0}, {0, 2, 0}, {0, 0, 0}}));
    single.play({c});
    single.info.SetFrame();
    expectNear(single.currentBone(1).m_pos, Vec2d(0.0f, -2.0f), "single buffer");
    single.info.copyWorkingToCurrent();
    ASSERT_EQ(single.info.getCurrentFrame().m_bones.size(), 3u);
    expectNear(single.currentBone(1).m_pos, Vec2d(0.0f, -2.0f), "single buffer after publishing");
}

// Blending out of the previous frame: positions, scales and alphas mix by
// the factor, angles through the shortest delta, and the previous patch
// sources stay while the factor is above one half.
TEST(AnimInfo, BlendsWithThePreviousFrame)
{
    struct Case
    {
        f32 factor;
        bool shortest;
        bool oldPatches;
        f32 armAngle;
    };
    // The arm turns from 3 (old) to -3 (new) radians.
    const f32 shortestDelta = 6.2831855f - 6.0f;
    const Case cases[] = {
        {0.75f, true, true, -3.0f - 0.75f * shortestDelta},
        {0.5f, true, false, -3.0f - 0.5f * shortestDelta},
        {0.25f, false, false, -3.0f + 0.25f * 6.0f},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        AnimTrack* oldTrack = makeTrack({{0, 0, 0}, {0, 4, 3000}, {0, 0, 0}});
        AnimTrack* newTrack = makeTrack({{0, 0, 0}, {2, 0, -3000}, {0, 0, 0}});
        oldTrack->m_templateKeys.emplace_back();
        newTrack->m_templateKeys.emplace_back();
        oldTrack->m_polylineKeys.emplace_back()->m_polylines.push_back(StringID("line"));
        const i32 a = rig.addSubAnim(oldTrack);
        const i32 b = rig.addSubAnim(newTrack);
        rig.info.m_shortestAngleBlend = c.shortest;
        rig.play({a});
        rig.info.SetFrame();
        rig.info.setPrev(c.factor);
        EXPECT_EQ(rig.info.m_prevFactor, c.factor);
        rig.play({b});
        rig.info.SetFrame();

        const AnimBoneDyn& arm = rig.currentBone(1);
        expectNear(arm.m_posLocal, Vec2d(2.0f * (1.0f - c.factor), 4.0f * c.factor), "blended position");
        EXPECT_NEAR(arm.m_angleLocal, c.armAngle, 1e-3f) << c.factor;
        const AnimFrameData& frame = rig.info.getCurrentFrame();
        ASSERT_EQ(frame.m_bmlInfos.size(), 1u);
        const AnimTrackBML* expected = c.oldPatches ? &oldTrack->m_templateKeys[0] : &newTrack->m_templateKeys[0];
        EXPECT_EQ(frame.m_bmlInfos[0].m_bml, expected) << c.factor;
        EXPECT_EQ(frame.m_subAnimIndices[0], static_cast<u32>(c.oldPatches ? a : b)) << c.factor;
        EXPECT_EQ(frame.m_polylineIds.size(), c.oldPatches ? 1u : 0u) << c.factor;
    }

    // Ending the blend leaves the new frame alone.
    Rig rig;
    const i32 a = rig.addSubAnim(makeTrack({{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}));
    const i32 b = rig.addSubAnim(makeTrack({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
    rig.play({a});
    rig.info.SetFrame();
    rig.info.setPrev(0.9f);
    rig.info.clearPrev();
    EXPECT_EQ(rig.info.m_prevFactor, -1.0f);
    rig.play({b});
    rig.info.SetFrame();
    expectNear(rig.currentBone(1).m_posLocal, Vec2d(2.0f, 0.0f), "after clearPrev");

    // Nothing to blend from: an empty frame on screen gives no factor.
    Rig empty;
    empty.info.setPrev(0.9f);
    EXPECT_EQ(empty.info.m_prevFactor, -1.0f);
}

// Flipping the kept pose mirrors it about the root.
TEST(AnimInfo, FlipPrevMirrorsThePreviousPose)
{
    Rig rig;
    const i32 a = rig.addSubAnim(makeTrack({{0, 0, 0}, {3, 1, 500}, {0, 0, 0}}));
    rig.play({a});
    rig.info.SetFrame();
    rig.info.setPrev(1.0f);
    rig.info.flipPrev();
    // The same frame blended entirely from the flipped pose is its mirror.
    rig.info.SetFrame();
    const AnimFrameData& frame = rig.info.getCurrentFrame();
    const AnimFrameData& kept = rig.info.getPreviousFrame();
    ASSERT_EQ(kept.m_bones.size(), 3u);
    // In track space the arm sits at (3, 1) from the root put at (0, 1);
    // mirrored, at (-3, 2).
    expectNear(kept.m_bones[1].m_pos, Vec2d(-3.0f, 2.0f), "mirrored arm");
    EXPECT_NEAR(kept.m_bones[1].m_angle, 3.1415927f - 0.5f, 1e-4f);
    EXPECT_NEAR(kept.m_bones[1].m_scale.y, -1.0f, 1e-5f);
    // In model space the arm was at (3, -1).
    expectNear(frame.m_bones[1].m_pos, Vec2d(-3.0f, -1.0f), "blended from the mirror");
    EXPECT_NEAR(frame.m_bones[1].m_angle, 3.1415927f - 0.5f, 1e-4f);
}

// Polylines: registration gives one offset in all three frames; points
// follow their bones; unknown or empty polylines register nothing.
TEST(AnimInfo, PolylinePointsFollowTheirBones)
{
    Rig rig;
    AnimTrack* track = makeTrack({{0, 0, 0}, {1, 2, 0}, {3, 0, 0}});
    track->m_polylineKeys.emplace_back()->m_polylines.push_back(StringID("line"));
    const i32 a = rig.addSubAnim(track);
    rig.info.m_doubleBuffered = true;

    EXPECT_EQ(rig.info.getPolylinePointBuffer(StringID("nothing"), true), nullptr);
    EXPECT_EQ(rig.info.getPolylinePointBuffer(StringID("empty"), true), nullptr);
    EXPECT_TRUE(rig.info.m_polylineOffsets.empty());
    for (const AnimFrameData& frame : rig.info.m_frames)
        EXPECT_TRUE(frame.m_polylinePoints.empty());

    rig.play({a});
    rig.info.SetFrame();
    rig.info.copyWorkingToCurrent();
    ASSERT_EQ(rig.info.m_polylineOffsets.size(), 1u);
    for (const AnimFrameData& frame : rig.info.m_frames)
        EXPECT_EQ(frame.m_polylinePoints.size(), 2u);
    const Vec2d* points = rig.info.getPolylinePointBuffer(StringID("line"), true);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points, rig.info.getCurrentPolylineDyn(true).data());
    // The hand starts at the arm + (3, 0) and reaches one unit further; the
    // arm sits at (1, -2) from the root.
    expectNear(points[0], Vec2d(5.0f, -2.0f), "tip of the hand");
    expectNear(points[1], Vec2d(1.0f, -2.0f), "start of the arm");
}

// Patch-point buffers: one contiguous range per template, found again until
// cleared.
TEST(AnimInfo, TemplatePatchPointBuffers)
{
    AnimInfo info;
    AnimTemplate small;
    AnimTemplate large;
    AnimTemplate none;
    small.m_points.resize(3);
    large.m_points.resize(20);
    AnimPatchPointDyn* a = info.addTemplatePatchPointBuffer(&small);
    AnimPatchPointDyn* b = info.addTemplatePatchPointBuffer(&large);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(info.addTemplatePatchPointBuffer(&none), nullptr);
    EXPECT_EQ(info.m_templatePointCount, 23u);
    EXPECT_EQ(info.m_templatePointCapacity, 32u);
    EXPECT_EQ(info.getTemplatePatchPointBuffer(&small), info.m_templatePoints.data());
    EXPECT_EQ(info.getTemplatePatchPointBuffer(&large), info.m_templatePoints.data() + 3);
    EXPECT_EQ(info.getTemplatePatchPointBuffer(&none), nullptr);
    info.clearTemplatesBuffer();
    EXPECT_EQ(info.getTemplatePatchPointBuffer(&small), nullptr);
    EXPECT_EQ(info.addTemplatePatchPointBuffer(&large), info.m_templatePoints.data());
}

// Once the first frames have sized every list, building, blending and
// publishing frames allocates nothing.
TEST(AnimInfo, FramesAfterTheFirstAllocateNothing)
{
    Rig rig;
    AnimTrack* walk = makeTrack({{0, 0, 0}, {1, 2, 300}, {3, 0, 0}});
    walk->m_polylineKeys.emplace_back()->m_polylines.push_back(StringID("line"));
    walk->m_templateKeys.emplace_back();
    const i32 a = rig.addSubAnim(walk);
    const i32 b = rig.addSubAnim(makeTrack({{0, 0, 0}, {2, 1, -300}, {1, 0, 0}}));
    rig.info.m_doubleBuffered = true;
    rig.play({a, b});
    rig.frameInfos[1].m_weight = 0.5f;
    auto frame = [&](f32 time)
    {
        for (AnimFrameInfo& entry : rig.frameInfos)
            entry.m_time = time;
        rig.info.m_globalData.reset();
        rig.info.SetFrame();
        rig.info.copyWorkingToCurrent();
    };
    frame(0.0f);
    frame(1.0f);
    rig.info.setPrev(0.8f);
    frame(2.0f);

    u64 allocations = 0;
    {
        AllocationCount count;
        for (int i = 0; i < 8; ++i)
        {
            rig.info.m_prevFactor = 0.8f - 0.1f * static_cast<f32>(i);
            frame(3.0f + static_cast<f32>(i));
        }
        rig.info.getPolylinePointBuffer(StringID("line"), true);
        allocations = AllocationCount::s_count;
    }
    EXPECT_EQ(allocations, 0u);
}

// One track with no mask is posed in one walk over the bones; the values are
// those of the general path (taken here through a mask that masks nothing),
// bit for bit, frame after frame as the key caches move: weights, depth,
// root rotation, angles past pi, scales other than 1, a non-zero default
// pose, bones visited in another order than their indices, and bones with
// depth-alpha keys or a single key among bones with position keys only.
TEST(AnimInfo, OneTrackPoseMatchesTheGeneralPath)
{
    // Four keys per bone at frames 0, 4, 8, 12; angles reach past pi.
    // With mixedKeys, the arm also has depth-alpha keys and the hand one
    // position key only. With staggered, the arm's keys lie at frames 0, 3,
    // 9 and 12, between bones whose keys share their frames.
    const auto makeKeyedTrack = [](bool mixedKeys, bool staggered)
    {
        const u16 armFrames[] = {0, 3, 9, 12};
        AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
        track->m_positionRange = 64.0f;
        track->m_angleRange = 6.2831855f;
        track->m_scaleRange = 2.0f;
        for (u32 b = 0; b < 3; ++b)
        {
            const u32 keys = mixedKeys && b == 2 ? 1 : 4;
            AnimTrackBonesList list;
            list.m_firstPAS = static_cast<u16>(track->m_pasKeys.size());
            list.m_pasCount = static_cast<u16>(keys);
            if (mixedKeys && b == 1)
            {
                list.m_zalCount = 2;
                for (const AnimTrackBoneZAL& key : {AnimTrackBoneZAL{2, 51, 0.5f}, AnimTrackBoneZAL{10, 204, -1.25f}})
                    track->m_zalKeys.push_back(key);
            }
            track->m_bonesLists.push_back(list);
            for (u32 k = 0; k < keys; ++k)
            {
                const u32 at = track->m_pasKeys.size();
                EXPECT_TRUE(track->m_pasKeys.resize(at + 1));
                track->m_pasKeys[at] = AnimTrackBonePAS{staggered && b == 1 ? armFrames[k] : static_cast<u16>(4 * k),
                                                        static_cast<i16>(b * 7919 + k * 12007 - 20000),
                                                        static_cast<i16>(512 * k + 100 * b),
                                                        static_cast<i16>(300 - 256 * k),
                                                        static_cast<i16>(ScaleOne + 900 * k - 1200 * b),
                                                        static_cast<i16>(k % 2 == 0 ? ScaleOne : -ScaleOne / 2)};
            }
        }
        return track;
    };
    struct Case
    {
        f32 weight;
        bool usePatches;
        bool rootRotation;
        bool reorder; // "hand" first, so the order differs from the indices
        bool mixedKeys;
        bool staggered = false;
    };
    const Case cases[] = {
        {1.0f, true, true, false, false},       {1.0f, false, false, false, false},
        {0.6f, true, false, false, false},      {0.6f, false, true, true, false},
        {1.0f, true, true, false, true},        {1.0f, false, false, true, true},
        {0.6f, true, true, false, true},        {1.0f, true, true, false, false, true},
        {1.0f, false, true, true, false, true},
    };
    const f32 times[] = {0.0f, 1.5f, 3.0f, 4.0f, 6.25f, 9.0f, 12.0f, 13.0f, 2.0f, 11.5f};
    for (const Case& c : cases)
    {
        Rig onePass;
        Rig general;
        for (Rig* rig : {&onePass, &general})
        {
            AnimSkeleton& s = rig->skeleton();
            if (c.reorder)
            {
                // The hand's parent goes last in the list of bones: hand,
                // then root and arm.
                s.m_bones[0].m_parent = nullptr;
                s.m_bones[2].m_parent = nullptr;
                s.m_bones[1].m_parent = &s.m_bones[2];
                s.m_bones[0].m_parent = &s.m_bones[1];
                s.m_bones[0].m_name = StringID("shoulder");
                s.m_boneNameIndex.set(StringID("root").getId(), -1);
                s.postProcess(Path("anim/rig.skl"), Platform(), true);
            }
            for (u32 i = 0; i < 3; ++i)
            {
                s.m_defaultPose[i].m_angleLocal = 2.5f * static_cast<f32>(i) - 1.0f;
                s.m_defaultPose[i].m_posLocal = Vec2d(0.25f * static_cast<f32>(i), -0.5f);
                s.m_defaultPose[i].m_scale = Vec2d(1.0f, 0.75f);
                s.m_defaultPose[i].m_zLayer = static_cast<f32>(i);
            }
            AnimTrack* track = makeKeyedTrack(c.mixedKeys, c.staggered);
            // The one-walk pose searches keys noted in frame order, the
            // general one keys not noted.
            if (rig == &onePass)
                track->notePASKeyOrder();
            const i32 a = rig->addSubAnim(track);
            rig->play({a});
            rig->frameInfos[0].m_weight = c.weight;
            rig->frameInfos[0].m_usePatches = c.usePatches;
            rig->info.m_useRootRotation = c.rootRotation;
        }
        ASSERT_EQ(onePass.skeleton().m_orderLinks.size(), 3u);
        ASSERT_TRUE(general.frameInfos[0].m_computeTab.resize(3));
        for (u8& flag : general.frameInfos[0].m_computeTab)
            flag = 1;
        for (f32 t : times)
        {
            onePass.frameInfos[0].m_time = t;
            general.frameInfos[0].m_time = t;
            onePass.info.SetFrame();
            general.info.SetFrame();
            ASSERT_EQ(onePass.info.getCurrentFrame().m_bones.size(), 3u);
            ASSERT_EQ(general.info.getCurrentFrame().m_bones.size(), 3u);
            for (u32 i = 0; i < 3; ++i)
                EXPECT_EQ(std::memcmp(&onePass.currentBone(i), &general.currentBone(i), sizeof(AnimBoneDyn)), 0)
                    << "bone " << i << " at " << t << ", weight " << c.weight << (c.mixedKeys ? ", mixed keys" : "")
                    << (c.staggered ? ", staggered keys" : "");
            const AnimGlobalData& g1 = onePass.info.m_globalData;
            const AnimGlobalData& g2 = general.info.m_globalData;
            EXPECT_EQ(std::memcmp(&g1.m_origin, &g2.m_origin, sizeof(Vec2d)), 0) << "at " << t;
            EXPECT_EQ(std::memcmp(&g1.m_xAxis, &g2.m_xAxis, sizeof(Vec2d)), 0) << "at " << t;
            EXPECT_EQ(std::memcmp(&g1.m_yAxis, &g2.m_yAxis, sizeof(Vec2d)), 0) << "at " << t;
            const auto& onePoints = onePass.info.getCurrentFrame().m_polylinePoints;
            const auto& generalPoints = general.info.getCurrentFrame().m_polylinePoints;
            ASSERT_EQ(onePoints.size(), generalPoints.size());
            for (u32 i = 0; i < onePoints.size(); ++i)
                EXPECT_EQ(std::memcmp(&onePoints[i], &generalPoints[i], sizeof(Vec2d)), 0) << "point " << i;
        }
    }

    // A "root" that has a parent comes first in the order, before its
    // parent: no walk over links then, and the pose takes the general path.
    Rig swapped;
    AnimSkeleton& s = swapped.skeleton();
    s.m_bones[0].m_name = StringID("base");
    s.m_bones[2].m_name = StringID("root");
    s.m_boneNameIndex.set(StringID("root").getId(), 2);
    s.postProcess(Path("anim/rig.skl"), Platform(), true);
    EXPECT_TRUE(s.m_orderLinks.empty());
}
