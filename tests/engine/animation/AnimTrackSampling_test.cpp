#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

using namespace ZOR;

namespace
{
// Quantized values: ranges 4 (angle), 10 (position) and 2 (scale), so that
// q = 8192 is a quarter of each range.
constexpr f32 AngleRange = 4.0f;
constexpr f32 PositionRange = 10.0f;
constexpr f32 ScaleRange = 2.0f;
constexpr i16 ScaleOne = 16384;

struct Key
{
    u16 frame;
    i16 angle;
    i16 posX;
    i16 posY;
    i16 scaleX;
    i16 scaleY;
};

struct DepthKey
{
    u16 frame;
    f32 z;
    i16 alpha;
};

// Appends one bone with its keys to the track.
void addBone(AnimTrack& track, std::initializer_list<Key> keys, std::initializer_list<DepthKey> depthKeys = {})
{
    track.m_angleRange = AngleRange;
    track.m_positionRange = PositionRange;
    track.m_scaleRange = ScaleRange;
    AnimTrackBonesList bone;
    bone.m_firstPAS = static_cast<u16>(track.m_pasKeys.size());
    bone.m_pasCount = static_cast<u16>(keys.size());
    bone.m_firstZAL = static_cast<u16>(track.m_zalKeys.size());
    bone.m_zalCount = static_cast<u16>(depthKeys.size());
    for (const Key& k : keys)
    {
        const u32 at = track.m_pasKeys.size();
        ASSERT_TRUE(track.m_pasKeys.resize(at + 1));
        track.m_pasKeys[at] = AnimTrackBonePAS{k.frame, k.angle, k.posX, k.posY, k.scaleX, k.scaleY};
    }
    for (const DepthKey& k : depthKeys)
    {
        AnimTrackBoneZAL key;
        key.m_frame = k.frame;
        key.m_z = k.z;
        key.m_alpha = k.alpha;
        track.m_zalKeys.push_back(key);
    }
    track.m_bonesLists.push_back(bone);
}

struct Sampler
{
    const AnimTrack& track;
    AnimTrackBonePASCut slots[3];

    AnimTrackBone at(f32 t, u32 bone = 0)
    {
        AnimTrackBone values;
        EXPECT_TRUE(track.fillTrackAtIndex(values, slots, track.m_bonesLists[bone], t));
        return values;
    }
};

// A three-key bone: frames 0, 10, 20 with positions 0, 5, 10 along x and
// angles 0, 1, 0.5.
void addThreeKeyBone(AnimTrack& track)
{
    addBone(track, {{0, 0, 0, 0, ScaleOne, ScaleOne},
                    {10, 8192, 16384, 0, ScaleOne, ScaleOne},
                    {20, 4096, 32767, 0, ScaleOne, ScaleOne}});
}

bool sameState(const AnimBoneDyn& a, const AnimBoneDyn& b)
{
    return std::memcmp(&a, &b, sizeof(AnimBoneDyn)) == 0;
}
} // namespace

TEST(AnimTrackSamplingTest, DequantizesKeysByTheirRanges)
{
    // A bone with one key gives that key at every time.
    AnimTrack track;
    addBone(track, {{7, 8192, 16384, -8192, 24576, -16384}}, {{3, 2.5f, 51}});
    Sampler sampler{track, {}};
    for (f32 t : {-5.0f, 0.0f, 7.0f, 7.5f, 300.0f})
    {
        SCOPED_TRACE(t);
        const AnimTrackBone v = sampler.at(t);
        EXPECT_FLOAT_EQ(v.m_angle, 1.0f);
        EXPECT_FLOAT_EQ(v.m_posX, 5.0f);
        EXPECT_FLOAT_EQ(v.m_posY, -2.5f);
        EXPECT_FLOAT_EQ(v.m_scaleX, 1.5f);
        EXPECT_FLOAT_EQ(v.m_scaleY, -1.0f);
        EXPECT_FLOAT_EQ(v.m_z, 2.5f);
        EXPECT_FLOAT_EQ(v.m_alpha, 0.2f);
    }
}

// A decoded key holds range * value * 2^-15 in every field, exactly: the 16-bit
// extremes and ranges whose products round, for each of the three keys a
// search decodes.
TEST(AnimTrackSamplingTest, DecodedKeysHoldRangeTimesValueTimesQuantumExactly)
{
    const Key keys[] = {
        {0, -32768, 32767, -1, 1, -32767}, {3, 32767, -32768, 12345, -23456, 0}, {9, -1, 1, -32768, 32767, 7}};
    AnimTrack track;
    addBone(track, {keys[0], keys[1], keys[2]});
    track.m_angleRange = 3.1415927f;
    track.m_positionRange = 1234.567f;
    track.m_scaleRange = 0.3f;
    Sampler sampler{track, {}};
    sampler.at(0.0f);
    const f32 q = 1.0f / 32768.0f;
    for (u32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const AnimTrackBonePASCut& slot = sampler.slots[i];
        EXPECT_EQ(slot.m_frame, static_cast<f32>(keys[i].frame));
        EXPECT_EQ(slot.m_angle, track.m_angleRange * keys[i].angle * q);
        EXPECT_EQ(slot.m_posX, track.m_positionRange * keys[i].posX * q);
        EXPECT_EQ(slot.m_posY, track.m_positionRange * keys[i].posY * q);
        EXPECT_EQ(slot.m_scaleX, track.m_scaleRange * keys[i].scaleX * q);
        EXPECT_EQ(slot.m_scaleY, track.m_scaleRange * keys[i].scaleY * q);
        EXPECT_EQ(slot.m_keyIndex, static_cast<i32>(i));
    }
}

TEST(AnimTrackSamplingTest, WarmCacheInterpolatesAndExactFramesCopy)
{
    AnimTrack track;
    addThreeKeyBone(track);
    Sampler sampler{track, {}};

    // The first sample on a key fills the cache with keys 0, 10 and 20.
    EXPECT_FLOAT_EQ(sampler.at(0.0f).m_posX, 0.0f);
    EXPECT_EQ(sampler.slots[0].m_frame, 0.0f);
    EXPECT_EQ(sampler.slots[2].m_frame, 20.0f);

    EXPECT_FLOAT_EQ(sampler.at(2.5f).m_posX, 1.25f);
    EXPECT_FLOAT_EQ(sampler.at(2.5f).m_angle, 0.25f);
    // A time on a cached key gives exactly that key.
    const AnimTrackBone onKey = sampler.at(10.0f);
    EXPECT_EQ(onKey.m_posX, 5.0f);
    EXPECT_EQ(onKey.m_angle, 1.0f);
    // Past the first pair the cache's second pair interpolates.
    EXPECT_FLOAT_EQ(sampler.at(15.0f).m_angle, 0.75f);
    // After the last key: the last key's values.
    const AnimTrackBone after = sampler.at(40.0f);
    EXPECT_FLOAT_EQ(after.m_posX, PositionRange * 32767 / 32768.0f);
    EXPECT_FLOAT_EQ(after.m_angle, 0.5f);
}

TEST(AnimTrackSamplingTest, FirstSampleAfterAResetTakesTheKeyWithoutInterpolating)
{
    AnimTrack track;
    addThreeKeyBone(track);
    Sampler sampler{track, {}};

    // Between frames 10 and 11 with an empty cache, the search stops before
    // key 10 and the sample is key 10 itself.
    const AnimTrackBone first = sampler.at(10.5f);
    EXPECT_EQ(first.m_posX, 5.0f);
    EXPECT_EQ(first.m_angle, 1.0f);
    // The cache now holds keys 0, 10 and 20: the same time interpolates.
    const AnimTrackBone second = sampler.at(10.5f);
    EXPECT_FLOAT_EQ(second.m_posX, 5.0f + 0.05f * (PositionRange * 32767 / 32768.0f - 5.0f));
    EXPECT_FLOAT_EQ(second.m_angle, 0.975f);

    // Emptied again (the track played through the slots changed), far
    // from a key: the search lands on the pair around the time.
    for (AnimTrackBonePASCut& slot : sampler.slots)
        slot.setEmpty();
    EXPECT_FLOAT_EQ(sampler.at(15.0f).m_angle, 0.75f);
}

TEST(AnimTrackSamplingTest, AColdSearchOfALongKeyListStopsAtTheLastKeyBeforeTheTime)
{
    // 40 keys, some frames repeated, a gap: frames 0, 0, 3, 4, 6, 9, ...
    AnimTrack track;
    std::vector<u16> frames;
    for (u16 k = 0; k < 40; ++k)
        frames.push_back(static_cast<u16>(k == 1 ? 0 : k * 3 - k % 2 + (k > 30 ? 200 : 0)));
    for (u16 frame : frames)
    {
        const u32 at = track.m_pasKeys.size();
        ASSERT_TRUE(track.m_pasKeys.resize(at + 1));
        track.m_pasKeys[at] = AnimTrackBonePAS{frame, static_cast<i16>(frame), 0, 0, ScaleOne, ScaleOne};
    }
    AnimTrackBonesList bone;
    bone.m_pasCount = static_cast<u16>(frames.size());
    track.m_bonesLists.push_back(bone);

    for (f32 t : {-3.0f, 0.0f, 0.5f, 1.0f, 3.0f, 3.5f, 4.0f, 40.0f, 41.7f, 90.0f, 260.0f, 292.0f, 300.0f, 70000.0f,
                  std::nanf("")})
    {
        SCOPED_TRACE(testing::Message() << "t " << t);
        // Expected: the last key whose frame is below the truncated time,
        // the first key when there is none; the search keeps a pair of keys,
        // so at most the one before the last.
        i32 expected = 0;
        for (u32 k = 0; k + 1 < frames.size(); ++k)
            if (static_cast<f32>(frames[k]) < std::trunc(t))
                expected = static_cast<i32>(k);
        Sampler sampler{track, {}};
        sampler.at(t);
        EXPECT_EQ(sampler.slots[0].m_keyIndex, expected);
        EXPECT_EQ(sampler.slots[0].m_frame, static_cast<f32>(frames[static_cast<u32>(expected)]));
    }
}

TEST(AnimTrackSamplingTest, KeysNotedInFrameOrderAreSearchedToTheSameKeys)
{
    // Whether every bone's frames never decrease; a bone may start below the
    // end of the bone before.
    struct OrderCase
    {
        std::vector<std::vector<u16>> bones;
        bool inOrder;
    };
    const OrderCase orders[] = {
        {{{0, 4, 4, 8}, {0, 2}}, true},
        {{{0, 10, 20}, {5}, {0, 1, 1}}, true},
        {{{0, 4, 8}, {0, 6, 3}}, false},
        {{{2, 1}}, false},
        {{}, true},
    };
    for (const OrderCase& c : orders)
    {
        AnimTrack track;
        for (const std::vector<u16>& frames : c.bones)
        {
            AnimTrackBonesList bone;
            bone.m_firstPAS = static_cast<u16>(track.m_pasKeys.size());
            bone.m_pasCount = static_cast<u16>(frames.size());
            for (u16 frame : frames)
            {
                const u32 at = track.m_pasKeys.size();
                ASSERT_TRUE(track.m_pasKeys.resize(at + 1));
                track.m_pasKeys[at] = AnimTrackBonePAS{frame, 0, 0, 0, ScaleOne, ScaleOne};
            }
            track.m_bonesLists.push_back(bone);
        }
        EXPECT_FALSE(track.m_pasKeysInOrder);
        track.notePASKeyOrder();
        EXPECT_EQ(track.m_pasKeysInOrder, c.inOrder) << c.bones.size() << " bones";
        track.clear();
        EXPECT_FALSE(track.m_pasKeysInOrder);
    }

    // 40 keys with repeated frames and a gap, sampled with warm cursors
    // through steps forward, jumps back and far, noted in order and not:
    // the same values and the same cursors all along.
    AnimTrack noted;
    AnimTrack plain;
    for (AnimTrack* track : {&noted, &plain})
    {
        AnimTrackBonesList bone;
        bone.m_pasCount = 40;
        track->m_bonesLists.push_back(bone);
        track->m_angleRange = AngleRange;
        track->m_positionRange = PositionRange;
        track->m_scaleRange = ScaleRange;
        for (u16 k = 0; k < 40; ++k)
        {
            const u16 frame = static_cast<u16>(k == 1 ? 0 : k * 3 - k % 2 + (k > 30 ? 200 : 0));
            const u32 at = track->m_pasKeys.size();
            ASSERT_TRUE(track->m_pasKeys.resize(at + 1));
            track->m_pasKeys[at] = AnimTrackBonePAS{
                frame, static_cast<i16>(frame * 97 - 9000), static_cast<i16>(k * 311), 0, ScaleOne, ScaleOne};
        }
    }
    noted.notePASKeyOrder();
    ASSERT_TRUE(noted.m_pasKeysInOrder);
    std::vector<f32> times;
    for (f32 t = -2.0f; t < 310.0f; t += 0.75f)
        times.push_back(t);
    for (f32 t : {5.0f, 4.0f, 90.0f, 89.0f, 3.5f, 0.0f, 260.0f, 292.0f, 0.25f, 70000.0f, 12.0f, 13.0f, 14.0f})
        times.push_back(t);
    Sampler fromNoted{noted, {}};
    Sampler fromPlain{plain, {}};
    for (f32 t : times)
    {
        SCOPED_TRACE(testing::Message() << "t " << t);
        const AnimTrackBone a = fromNoted.at(t);
        const AnimTrackBone b = fromPlain.at(t);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(std::memcmp(fromNoted.slots, fromPlain.slots, sizeof fromNoted.slots), 0);
    }
}

TEST(AnimTrackSamplingTest, AnglesInterpolateAlongTheShorterArc)
{
    // 3.0 to -3.0 radians: a quarter of the way goes on past pi.
    AnimTrack track;
    addBone(track, {{0, 24576, 0, 0, ScaleOne, ScaleOne}, {10, -24576, 0, 0, ScaleOne, ScaleOne}});
    Sampler sampler{track, {}};
    sampler.at(0.0f);
    const f32 quarter = sampler.at(2.5f).m_angle;
    EXPECT_NEAR(quarter, 3.0f + 0.25f * (6.2831855f - 6.0f), 1e-5f);

    // Three quarters of the way lies past pi: the pose wraps it.
    AnimSkeleton skeleton;
    std::vector<AnimBoneDyn> states(1);
    states[0].m_angleLocal = 0.0f;
    std::vector<AnimTrackBonePASCut> caches(3);
    track.ComputeAnimFrame(skeleton, states, caches, 0.0f, 1.0f, false, {}, false);
    states[0].m_angleLocal = 0.0f;
    track.ComputeAnimFrame(skeleton, states, caches, 7.5f, 1.0f, false, {}, false);
    EXPECT_NEAR(states[0].m_angleLocal, 3.0f + 0.75f * (6.2831855f - 6.0f) - 6.2831855f, 1e-5f);
}

TEST(AnimTrackSamplingTest, DepthAndAlphaInterpolateBetweenTheirKeys)
{
    AnimTrack track;
    addBone(track, {}, {{0, 1.0f, 0}, {10, 3.0f, 255}});
    Sampler sampler{track, {}};
    const AnimTrackBone middle = sampler.at(5.0f);
    EXPECT_FLOAT_EQ(middle.m_z, 2.0f);
    EXPECT_FLOAT_EQ(middle.m_alpha, 0.5f);
    // No position keys: position, angle and scale stay neutral.
    EXPECT_EQ(middle.m_posX, 0.0f);
    EXPECT_EQ(middle.m_scaleX, 1.0f);
    EXPECT_FLOAT_EQ(sampler.at(12.0f).m_z, 3.0f);

    // A bone without keys reports false.
    addBone(track, {});
    AnimTrackBone values;
    AnimTrackBonePASCut slots[3];
    EXPECT_FALSE(track.fillTrackAtIndex(values, slots, track.m_bonesLists[1], 3.0f));
}

TEST(AnimTrackSamplingTest, WeightsScaleTheAddedTermsAndPowerTheScales)
{
    // Scale -2 (q = -32768 of range 2), position 5, angle 1, depth 4, alpha 1.
    AnimTrack track;
    addBone(track, {{0, 8192, 16384, 16384, -32768, ScaleOne}}, {{0, 4.0f, 255}});
    AnimSkeleton skeleton;

    struct Case
    {
        f32 weight;
        bool applyDepth;
        f32 scaleX;
        f32 z;
        f32 posX;
    };
    const Case cases[] = {
        {1.0f, false, -2.0f, 0.0f, 5.0f},
        {1.0f, true, -2.0f, 4.0f, 5.0f},
        {0.5f, false, std::sqrt(2.0f), 0.0f, 2.5f},
        // The depth pass gives the component the sign that makes its product
        // with -2 non-negative; the depth itself is not weighted.
        {0.5f, true, -std::sqrt(2.0f), 4.0f, 2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " depth " << c.applyDepth);
        std::vector<AnimBoneDyn> states(1);
        std::vector<AnimTrackBonePASCut> caches(3);
        track.ComputeAnimFrame(skeleton, states, caches, 0.0f, c.weight, c.applyDepth, {}, false);
        EXPECT_FLOAT_EQ(states[0].m_scale.x, c.scaleX);
        EXPECT_FLOAT_EQ(states[0].m_scale.y, 1.0f);
        EXPECT_FLOAT_EQ(states[0].m_zLayer, c.z);
        EXPECT_FLOAT_EQ(states[0].m_posLocal.x, c.posX);
        EXPECT_FLOAT_EQ(states[0].m_posLocal.y, c.posX);
        EXPECT_FLOAT_EQ(states[0].m_angleLocal, c.weight);
        EXPECT_FLOAT_EQ(states[0].m_alpha, c.weight);
    }
}

TEST(AnimTrackSamplingTest, TwoWeightedTracksAddIntoOnePose)
{
    AnimTrack walk;
    addBone(walk, {{0, 0, 8192, 0, 24576, ScaleOne}});
    AnimTrack run;
    addBone(run, {{0, 0, -16384, 8192, 8192, ScaleOne}});
    AnimSkeleton skeleton;
    std::vector<AnimBoneDyn> states(1);
    states[0].m_posLocal = Vec2d(1.0f, 1.0f);
    std::vector<AnimTrackBonePASCut> walkCache(3);
    std::vector<AnimTrackBonePASCut> runCache(3);
    walk.ComputeAnimFrame(skeleton, states, walkCache, 0.0f, 0.25f, false, {}, false);
    run.ComputeAnimFrame(skeleton, states, runCache, 0.0f, 0.75f, false, {}, false);
    EXPECT_FLOAT_EQ(states[0].m_posLocal.x, 1.0f + 0.25f * 2.5f - 0.75f * 5.0f);
    EXPECT_FLOAT_EQ(states[0].m_posLocal.y, 1.0f + 0.75f * 2.5f);
    EXPECT_FLOAT_EQ(states[0].m_scale.x, std::pow(1.5f, 0.25f) * std::pow(0.5f, 0.75f));
}

TEST(AnimTrackSamplingTest, MaskedMinimalAndOutOfRangeBonesAreLeftAlone)
{
    AnimTrack track;
    for (int i = 0; i < 3; ++i)
        addBone(track, {{0, 8192, 16384, 0, ScaleOne, ScaleOne}});
    AnimSkeleton skeleton;
    ASSERT_TRUE(skeleton.m_bones.resize(4));
    for (i32 i = 0; i < 4; ++i)
        skeleton.m_bones[i].m_index = i;
    // Bone 3 has no key list in the track.
    skeleton.m_minimalBones.push_back(&skeleton.m_bones[2]);
    skeleton.m_minimalBones.push_back(&skeleton.m_bones[3]);

    const AnimBoneDyn rest;
    struct Case
    {
        const char* what;
        std::vector<u8> mask;
        bool minimal;
        bool moved[4];
    };
    const Case cases[] = {
        {"every bone with keys", {}, false, {true, true, true, false}},
        {"mask byte 0 on bone 1", {1, 0, 1, 1}, false, {true, false, true, false}},
        {"minimal bones", {}, true, {false, false, true, false}},
        {"minimal bones, bone 2 masked", {1, 1, 0, 1}, true, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<AnimBoneDyn> states(4);
        std::vector<AnimTrackBonePASCut> caches(12);
        track.ComputeAnimFrame(skeleton, states, caches, 0.0f, 1.0f, true, c.mask, c.minimal);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(!sameState(states[i], rest), c.moved[i]) << "bone " << i;
    }

    // Fewer states or cache slots than bones: the bones past them are skipped.
    std::vector<AnimBoneDyn> two(2);
    std::vector<AnimTrackBonePASCut> fewSlots(4);
    track.ComputeAnimFrame(skeleton, two, fewSlots, 0.0f, 1.0f, false, {}, false);
    EXPECT_FALSE(sameState(two[0], rest));
    EXPECT_TRUE(sameState(two[1], rest));
}

TEST(AnimTrackSamplingTest, TemplateAndPolylineListsInForceAtAFrame)
{
    AnimTrack track;
    for (f32 frame : {0.0f, 5.0f})
    {
        AnimTrackBML entry;
        entry.m_frame = frame;
        track.m_templateKeys.push_back(entry);
    }
    EXPECT_EQ(track.GetAnimBMLFrame(4.4f), &track.m_templateKeys[0]);
    EXPECT_EQ(track.GetAnimBMLFrame(4.5f), &track.m_templateKeys[1]);
    EXPECT_EQ(track.GetAnimPolylineFrame(4.5f), nullptr);

    for (f32 frame : {3.0f, 6.0f, 9.0f, 12.0f, 15.0f})
    {
        AnimTrackPolyline entry;
        entry.m_frame = frame;
        track.m_polylineKeys.push_back(entry);
    }
    const struct
    {
        f32 t;
        i32 entry;
    } cases[] = {{2.0f, -1}, {2.5f, 0}, {8.9f, 2}, {11.0f, 2}, {11.5f, 3}, {14.4f, 3}, {100.0f, 4}};
    for (const auto& c : cases)
    {
        const AnimTrackPolyline* found = track.GetAnimPolylineFrame(c.t);
        EXPECT_EQ(found, c.entry < 0 ? nullptr : &track.m_polylineKeys[static_cast<u32>(c.entry)]) << c.t;
    }
}

TEST(AnimTrackSamplingTest, SearchesStartFromTheHintsTheSlotsKeep)
{
    // Keys every 10 frames, x = 1, 2, 3, 4 at frames 10 .. 40.
    AnimTrack track;
    addBone(track, {{0, 0, 0, 0, ScaleOne, ScaleOne},
                    {10, 0, 3277, 0, ScaleOne, ScaleOne},
                    {20, 0, 6554, 0, ScaleOne, ScaleOne},
                    {30, 0, 9830, 0, ScaleOne, ScaleOne},
                    {40, 0, 13107, 0, ScaleOne, ScaleOne}});
    const f32 x10 = PositionRange * 3277 / 32768.0f;
    const f32 x20 = PositionRange * 6554 / 32768.0f;
    // Emptied slots keep their key index: a search hinted at key 10 keeps
    // it and interpolates; without the hint the same time takes key 10.
    Sampler hinted{track, {}};
    hinted.at(15.0f);
    for (AnimTrackBonePASCut& slot : hinted.slots)
        slot.setEmpty();
    EXPECT_FLOAT_EQ(hinted.at(10.5f).m_posX, x10 + 0.05f * (x20 - x10));
    Sampler cold{track, {}};
    EXPECT_FLOAT_EQ(cold.at(10.5f).m_posX, x10);

    // Depth keys start from the key the previous depth lookup used: once it
    // is the key before 20, a time between 20 and 21 stays at key 20.
    AnimTrack depth;
    addBone(depth, {}, {{0, 0.0f, 0}, {10, 10.0f, 0}, {20, 20.0f, 0}, {30, 30.0f, 0}});
    Sampler d{depth, {}};
    const f32 times[] = {25.0f, 20.5f, 20.5f, 21.0f};
    const f32 depths[] = {25.0f, 20.0f, 20.0f, 21.0f};
    const i32 used[] = {2, 1, 1, 2};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(d.at(times[i]).m_z, depths[i]) << times[i];
        EXPECT_EQ(d.slots[0].m_keyIndex, used[i]) << times[i];
    }

    // With position keys too, the depth lookup of a cold sample starts from
    // the position key just decoded (index 2 of the shared key array, here
    // the depth key at 20), and so interpolates between 20 and 30.
    AnimTrack both;
    addBone(both, {{0, 0, 0, 0, ScaleOne, ScaleOne}});
    addBone(both,
            {{0, 0, 0, 0, ScaleOne, ScaleOne},
             {10, 0, 0, 0, ScaleOne, ScaleOne},
             {20, 0, 0, 0, ScaleOne, ScaleOne},
             {30, 0, 0, 0, ScaleOne, ScaleOne}},
            {{0, 0.0f, 0}, {10, 10.0f, 0}, {20, 20.0f, 0}, {30, 30.0f, 0}, {40, 40.0f, 0}});
    Sampler e{both, {}};
    EXPECT_FLOAT_EQ(e.at(20.5f, 1).m_z, 20.5f);
    EXPECT_EQ(e.slots[0].m_keyIndex, 2);
}
