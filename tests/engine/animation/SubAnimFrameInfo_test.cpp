#include "core/archive/ArchiveMemory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"

#include "BigEndianBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// A set holding one sub-animation over [start, stop] seconds, and a cursor
// on it.
struct OneSubAnim
{
    SubAnimSet_Template setTemplate;
    SubAnimSet set;
    SubAnimFrameInfo cursor;

    OneSubAnim(f32 start, f32 stop, bool loop, bool reverse, f32 playRate = 1.0f)
    {
        SubAnim_Template t;
        t.m_name = StringID(0x1234u);
        t.m_loop = loop;
        t.m_reverse = reverse;
        t.m_playRate = playRate;
        setTemplate.m_subAnims.push_back(t);
        setTemplate.postSerialize(nullptr);
        setTemplate.m_subAnims[0].m_startTime = start;
        setTemplate.m_subAnims[0].m_stopTime = stop;
        set.setTemplate(&setTemplate);
        cursor.m_set = &set;
        cursor.setSubAnimIndex(0, 0.0f);
    }
    SubAnim_Template& subAnim() { return setTemplate.m_subAnims[0]; }
};

std::vector<std::pair<i32, i32>> rangesOf(const SubAnimFrameRanges& ranges)
{
    std::vector<std::pair<i32, i32>> out;
    for (u32 i = 0; i < ranges.m_count; ++i)
        out.emplace_back(ranges.m_ranges[i].m_from, ranges.m_ranges[i].m_to);
    return out;
}

TEST(SubAnimFrameInfo, FramesRoundToTheNearestSixtiethAndClampOutsideTheFrameRange)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const struct
    {
        f32 time;
        i32 frame;
    } cases[] = {
        {0.0f, 0},
        {0.016666668f, 1},
        {0.95f, 57},
        {1.0f, 60},
        {0.9917f, 60}, // within half a frame below one second
        {-0.5f, -30},
        {1.0e12f, 0x7FFFFFFF},
        {-1.0e12f, static_cast<i32>(0x80000000u)},
        {std::numeric_limits<f32>::infinity(), 0x7FFFFFFF},
        {nan, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubAnimFrameInfo::timeToFrame(c.time), c.frame) << "t = " << c.time;
}

TEST(SubAnimFrameInfo, MovesWrapClampAndCollectTheCrossedFrames)
{
    using Ranges = std::vector<std::pair<i32, i32>>;
    const struct
    {
        const char* what;
        f32 start, stop;
        bool loop, reverse;
        f32 from, to;
        f32 expectedTime;
        Ranges expectedRanges;
    } cases[] = {
        {"forward loop past the stop", 0.0f, 1.0f, true, false, 0.95f, 1.05f, 0.05f, {{57, 60}, {0, 3}}},
        {"forward clamp at the stop", 0.0f, 1.0f, false, false, 0.95f, 1.05f, 1.0f, {{57, 60}}},
        {"forward loop within half a frame of the stop",
         0.0f,
         1.0f,
         true,
         false,
         0.9f,
         0.995f,
         0.0f,
         {{54, 60}, {0, 0}}},
        {"forward inside the window", 0.0f, 1.0f, false, false, 0.1f, 0.5f, 0.5f, {{6, 30}}},
        {"forward moved back by the owner", 0.0f, 1.0f, false, false, 0.5f, 0.25f, 0.25f, {{30, 60}, {0, 15}}},
        {"same frame", 0.0f, 1.0f, true, false, 0.5f, 0.505f, 0.505f, {}},
        {"negative frames are not collected", 0.0f, 1.0f, false, false, -0.5f, 0.1f, 0.1f, {}},
        {"reverse loop below the start", 1.0f, 2.0f, true, true, 1.05f, 0.9f, 1.9f, {{60, 63}, {114, 120}}},
        {"reverse loop within half a frame of the start",
         1.0f,
         2.0f,
         true,
         true,
         1.1f,
         1.005f,
         2.0f,
         {{60, 66}, {120, 120}}},
        {"reverse clamp at the start", 1.0f, 2.0f, false, true, 1.1f, 0.95f, 1.0f, {{60, 66}}},
        {"reverse inside the window", 1.0f, 2.0f, false, true, 1.5f, 1.4f, 1.4f, {{84, 90}}},
        {"reverse moved forward by the owner", 1.0f, 2.0f, false, true, 1.5f, 1.6f, 1.6f, {{60, 90}, {96, 120}}},
        {"forward loop over an empty window", 1.0f, 1.0f, true, false, 1.0f, 1.5f, 1.0f, {{60, 60}, {60, 60}}},
        {"reverse loop over an empty window", 1.0f, 1.0f, true, true, 1.0f, 0.5f, 1.0f, {{60, 60}, {60, 60}}},
    };
    for (const auto& c : cases)
    {
        OneSubAnim fixture(c.start, c.stop, c.loop, c.reverse);
        fixture.cursor.m_curTime = c.from;
        const SubAnimFrameRanges ranges = fixture.cursor.moveCurTime(c.to);
        EXPECT_NEAR(fixture.cursor.m_curTime, c.expectedTime, 1e-4f) << c.what;
        EXPECT_EQ(rangesOf(ranges), c.expectedRanges) << c.what;
    }
}

// A move hands the track the crossed ranges in order (the events of the
// range before the wrap first, animation markers left out), and every event
// in the caller's list, also those it held already, is stamped with the
// sub-animation's name.
TEST(SubAnimFrameInfo, MovesCollectTheTrackEventsOfEachRangeInOrderAndNameThem)
{
    AnimTrackResource resource{Path("anim/loop.anm")};
    AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
    const auto addFrame = [&](f32 frame, u32 type, u32 name)
    {
        AnimTrackFrameEvents* entry = track->m_frameEvents.emplace_back();
        entry->m_frame = frame;
        AnimMarkerEvent* event = AnimMarkerEvent::createEvent(type);
        event->m_name = StringID(name);
        entry->m_events.push_back(event);
    };
    addFrame(1.0f, 1, 0x01);  // in (0, 3)
    addFrame(3.0f, 3, 0x03);  // the end of (0, 3): not crossed
    addFrame(56.0f, 1, 0x56); // before the move
    addFrame(58.0f, 3, 0x58); // in (57, 60)
    addFrame(59.0f, 2, 0x59); // an animation marker
    resource.setTrack(track);

    OneSubAnim fixture(0.0f, 1.0f, true, false);
    fixture.subAnim().m_trackResource = ResourceID(&resource);
    AnimFXEvent earlier;
    earlier.m_subAnimName = StringID(0x9999u);
    SubAnimFrameInfo::MarkerList markers;
    markers.push_back(&earlier);

    fixture.cursor.m_curTime = 0.95f;
    fixture.cursor.setCurTime(1.05f, &markers);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0], &earlier);
    EXPECT_EQ(markers[1]->m_name, StringID(0x58u));
    EXPECT_EQ(markers[2]->m_name, StringID(0x01u));
    for (u32 i = 0; i < markers.size(); ++i)
        EXPECT_EQ(markers[i]->m_subAnimName, StringID(0x1234u)) << i;

    // Without a list the cursor still moves.
    fixture.cursor.m_curTime = 0.95f;
    fixture.cursor.setCurTime(1.05f, nullptr);
    EXPECT_NEAR(fixture.cursor.m_curTime, 0.05f, 1e-5f);
}

TEST(SubAnimFrameInfo, ClockStepsUseBothRatesAndFinishWithoutLooking)
{
    // setSubAnimIndex copies the template's rate, which then applies twice.
    OneSubAnim forward(0.0f, 1.0f, false, false, 2.0f);
    EXPECT_FLOAT_EQ(forward.cursor.m_playRate, 2.0f);
    forward.cursor.updateAnimTime(0.05f, nullptr);
    EXPECT_NEAR(forward.cursor.m_curTime, 0.2f, 1e-6f);
    EXPECT_FALSE(forward.cursor.isSubAnimFinished());
    forward.cursor.updateAnimTime(0.25f, nullptr);
    EXPECT_FLOAT_EQ(forward.cursor.m_curTime, 1.0f);
    EXPECT_TRUE(forward.cursor.isSubAnimFinished());

    OneSubAnim reverse(0.0f, 1.0f, false, true);
    EXPECT_FLOAT_EQ(reverse.cursor.m_curTime, 1.0f); // starts at the stop
    EXPECT_FLOAT_EQ(reverse.cursor.getStart(), 1.0f);
    reverse.cursor.updateAnimTime(0.25f, nullptr);
    EXPECT_FLOAT_EQ(reverse.cursor.m_curTime, 0.75f);
    EXPECT_FLOAT_EQ(reverse.cursor.calculateT(), 0.25f);
    reverse.cursor.updateAnimTime(2.0f, nullptr);
    EXPECT_FLOAT_EQ(reverse.cursor.m_curTime, 0.0f);
    EXPECT_TRUE(reverse.cursor.isSubAnimFinished());

    // A looping cursor wraps and reports the stop frame it just reached.
    OneSubAnim looping(0.0f, 1.0f, true, false);
    looping.cursor.m_curTime = 0.9f;
    looping.cursor.updateAnimTime(0.15f, nullptr);
    EXPECT_NEAR(looping.cursor.m_curTime, 0.05f, 1e-5f);
    EXPECT_FALSE(looping.cursor.isSubAnimFinished());
}

TEST(SubAnimFrameInfo, ProceduralCursorsFollowTheExternalCursor)
{
    OneSubAnim fixture(1.0f, 3.0f, false, false);
    fixture.subAnim().m_procedural = true;
    fixture.cursor.setSubAnimIndex(0, 0.0f);
    ASSERT_TRUE(fixture.cursor.m_procedural);
    fixture.cursor.m_cursor = 0.25f;
    fixture.cursor.updateAnimTime(10.0f, nullptr);
    EXPECT_FLOAT_EQ(fixture.cursor.m_curTime, 1.5f);
    EXPECT_FLOAT_EQ(fixture.cursor.calculateT(), 0.25f);
}

TEST(SubAnimFrameInfo, MetronomeCursorsIgnoreTheStepAndAnUnknownTypeFollowsMetronomeZero)
{
    MetronomeManager metronomes; // metronome 0 in 4/4 at 120: a bar lasts 2 s
    metronomes.start(MetronomeType_Default);
    metronomes.updateFromDT(0.5f, MetronomeType_Default); // a quarter of the bar
    // Metronome 1 runs at another pace: it must not be the one used.
    metronomes.setTimeSignature(60, 3, 4, MetronomeType_1);
    metronomes.start(MetronomeType_1);
    metronomes.updateFromDT(1.0f, MetronomeType_1);
    MetronomeManager* previous = Singletons::m_this->m_metronomeManager;
    Singletons::m_this->m_metronomeManager = &metronomes;

    for (u32 type : {0u, 4u, 7u})
    {
        OneSubAnim fixture(0.0f, 2.0f, false, false);
        fixture.subAnim().m_metronomeSync = true;
        fixture.subAnim().m_metronomeType = type;
        fixture.subAnim().m_beatOffset = 2; // one beat: a quarter of a bar
        fixture.cursor.setSubAnimIndex(0, 0.0f);
        fixture.set.getSubAnimAt(0)->m_syncOffset = 0.1f;
        EXPECT_TRUE(fixture.cursor.m_procedural);
        // 0.25 (bar) + 0.25 (beat offset) + 0.1 (sync offset) of a 2 s window.
        fixture.cursor.updateAnimTime(0.0f, nullptr);
        EXPECT_NEAR(fixture.cursor.m_curTime, 1.2f, 1e-5f) << "type " << type;
        fixture.cursor.updateAnimTime(5.0f, nullptr);
        EXPECT_NEAR(fixture.cursor.m_curTime, 1.2f, 1e-5f) << "type " << type;
    }
    Singletons::m_this->m_metronomeManager = previous;
}

TEST(SubAnimFrameInfo, AnEmptyWindowGivesPositionZero)
{
    OneSubAnim fixture(0.5f, 0.5f, false, false);
    fixture.cursor.updateAnimTime(0.1f, nullptr);
    EXPECT_EQ(fixture.cursor.calculateT(), 0.0f);
    fixture.cursor.m_curTime = 0.5f;
    EXPECT_EQ(fixture.cursor.calculateT(), 0.0f);

    OneSubAnim reversed(0.5f, 0.5f, true, true);
    reversed.cursor.m_curTime = 0.4f;
    EXPECT_EQ(reversed.cursor.calculateT(), 0.0f);
}

TEST(SubAnimFrameInfo, RewindsWithAGivenOrRandomOffset)
{
    OneSubAnim fixture(1.0f, 3.0f, false, false);
    fixture.cursor.resetCurTime(0.25f);
    EXPECT_FLOAT_EQ(fixture.cursor.m_curTime, 1.5f);

    // A negative offset draws once from the shared generator.
    Seeder& seeder = Seeder::getSharedSeeder();
    const u32 savedSeed = seeder.getSeed();
    const u32 savedState = seeder.getState();
    seeder.setSeed(12345u);
    const u32 next = Seeder::nextState(12345u);
    fixture.cursor.resetCurTime(-1.0f);
    EXPECT_FLOAT_EQ(fixture.cursor.m_curTime, 1.0f + 2.0f * Seeder::unitFloatFromState(next));
    EXPECT_EQ(seeder.getState(), next);
    seeder.setSeed(savedSeed);
    seeder.setState(savedState);
}

TEST(SubAnimFrameInfo, AnIndexOutsideTheSetSelectsNothing)
{
    OneSubAnim fixture(0.0f, 1.0f, true, true, 3.0f);
    fixture.cursor.m_curTime = 0.5f;
    for (i32 index : {1, -1, 99})
    {
        fixture.cursor.setSubAnimIndex(index, 0.5f);
        EXPECT_EQ(fixture.cursor.m_subAnimIndex, index);
        EXPECT_EQ(fixture.cursor.getSubAnim(), nullptr);
        // Nothing else moves, and nothing is read through the bad index.
        EXPECT_FLOAT_EQ(fixture.cursor.m_curTime, 0.5f);
        EXPECT_TRUE(fixture.cursor.m_reverse);
        fixture.cursor.updateAnimTime(0.1f, nullptr);
        EXPECT_FLOAT_EQ(fixture.cursor.m_curTime, 0.5f);
        EXPECT_EQ(fixture.cursor.calculateT(), 0.0f);
        EXPECT_TRUE(fixture.cursor.isSubAnimFinished());
    }
    SubAnimFrameInfo unset;
    unset.setSubAnimIndex(0, 0.0f);
    EXPECT_EQ(unset.getSubAnim(), nullptr);
    EXPECT_EQ(unset.m_subAnimIndex, 0);
}

TEST(SubAnimFrameInfo, SerializesIndexCursorRateTimeAndFlagsOnly)
{
    SubAnimFrameInfo cursor;
    cursor.m_subAnimIndex = 3;
    cursor.m_cursor = 0.25f;
    cursor.m_playRate = 1.5f;
    cursor.m_curTime = 2.0f;
    cursor.m_procedural = true;
    cursor.m_loop = false;
    cursor.m_reverse = true;

    BigEndianBytes expected;
    expected.u32be(1).u32be(3).f32be(0.25f).f32be(1.5f).f32be(2.0f).u32be(1).u32be(0);

    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        cursor.Serialize(&writer, ESerialize_Data_Save);
    }
    ASSERT_EQ(static_cast<size_t>(archive.getLength()), expected.data.size());
    EXPECT_EQ(std::memcmp(archive.getData(), expected.data.data(), expected.data.size()), 0);

    ArchiveMemory input(reinterpret_cast<const u8*>(expected.data.data()), static_cast<i32>(expected.data.size()));
    CSerializerObjectBinary reader;
    reader.Init(&input, false);
    SubAnimFrameInfo read;
    read.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    EXPECT_EQ(read.m_subAnimIndex, 3);
    EXPECT_FLOAT_EQ(read.m_cursor, 0.25f);
    EXPECT_FLOAT_EQ(read.m_playRate, 1.5f);
    EXPECT_FLOAT_EQ(read.m_curTime, 2.0f);
    EXPECT_TRUE(read.m_procedural);
    EXPECT_FALSE(read.m_loop);
    EXPECT_FALSE(read.m_reverse);
}
} // namespace
} // namespace ZOR
