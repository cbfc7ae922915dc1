#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimTrack.h"
#include "engine/events/EventFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace ZOR;

namespace
{
// Adds a frame entry holding the given markers (the track owns them).
void addFrame(AnimTrack& track, f32 frame, std::initializer_list<AnimMarkerEvent*> events)
{
    AnimTrackFrameEvents entry;
    entry.m_frame = frame;
    for (AnimMarkerEvent* event : events)
        entry.m_events.push_back(event);
    track.m_frameEvents.push_back(entry);
}

AnimMarkerEvent* marker(u32 type, u32 name)
{
    AnimMarkerEvent* event = AnimMarkerEvent::createEvent(type);
    event->m_name = StringID(name);
    return event;
}
} // namespace

TEST(AnimMarkerEventTest, CreatesTheKindOfEachTypeNumberWithDefaults)
{
    const struct
    {
        u32 type;
        u32 classId;
    } kinds[] = {
        {1, AnimFXEvent::GetClassCRCStatic()},        {2, AnimAnimationEvent::GetClassCRCStatic()},
        {3, AnimGameplayEvent::GetClassCRCStatic()},  {4, AnimPolylineEvent::GetClassCRCStatic()},
        {5, AnimPartitionEvent::GetClassCRCStatic()},
    };
    for (const auto& kind : kinds)
    {
        AnimMarkerEvent* event = AnimMarkerEvent::createEvent(kind.type);
        ASSERT_NE(event, nullptr) << kind.type;
        EXPECT_EQ(event->GetObjectClassCRC(), kind.classId);
        EXPECT_EQ(event->getAnimEvtType(), static_cast<i32>(kind.type));
        EXPECT_TRUE(event->IsClassCRC(AnimMarkerEvent::GetClassCRCStatic()));
        EXPECT_EQ(event->m_boneIndex, -1);
        EXPECT_FALSE(event->m_name.isValid());
        EXPECT_FALSE(event->m_subAnimName.isValid());
        delete event;
    }
    EXPECT_EQ(AnimFXEvent().m_fxAction, 1u);
    EXPECT_EQ(AnimPartitionEvent().m_partitionValue, -1.0f);
    EXPECT_EQ(AnimMarkerEvent().getAnimEvtType(), -1);
    EXPECT_EQ(AnimFXEvent::GetClassCRCStatic(), StringID::StrToCRC("AnimFXEvent"));
    for (u32 type : {0u, 6u, 0xFFFFFFFFu})
        EXPECT_EQ(AnimMarkerEvent::createEvent(type), nullptr) << type;
}

TEST(AnimMarkerEventTest, CollectsTheMarkersOfTheCrossedFrames)
{
    AnimTrack track;
    addFrame(track, 3.0f, {marker(1, 0x31)});
    addFrame(track, 5.0f, {marker(2, 0x51), marker(3, 0x52)});
    addFrame(track, 9.0f, {marker(4, 0x91)});

    const struct
    {
        f32 from;
        f32 to;
        bool withAnimation;
        std::initializer_list<u32> names;
    } cases[] = {
        {5.0f, 5.0f, true, {}},
        {5.0f, 6.0f, true, {0x51, 0x52}},
        {5.0f, 6.0f, false, {0x52}},
        {3.0f, 9.0f, true, {0x31, 0x51, 0x52}},
        {3.5f, 100.0f, false, {0x52, 0x91}},
        {9.5f, 20.0f, true, {}},
        {0.0f, 2.0f, true, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "[" << c.from << ", " << c.to << ") animation " << c.withAnimation);
        AnimTrack::EventList out;
        out.push_back(nullptr); // appended after what is there
        EXPECT_EQ(track.GetEvents(c.from, c.to, nullptr, c.withAnimation), c.names.size());
        const u32 added = track.GetEvents(c.from, c.to, &out, c.withAnimation);
        ASSERT_EQ(added, c.names.size());
        ASSERT_EQ(out.size(), added + 1);
        u32 i = 1;
        for (u32 name : c.names)
            EXPECT_EQ(out[i++]->m_name, StringID(name));
    }
}

TEST(AnimMarkerEventTest, FindsTheFrameOfAMarkerByClassAndName)
{
    AnimTrack track;
    addFrame(track, 4.0f, {marker(3, 0x10)});
    addFrame(track, 7.0f, {marker(1, 0x20), marker(2, 0x10)});
    addFrame(track, 8.0f, {marker(2, 0x10)});

    EXPECT_EQ(track.GetEventFrame(AnimAnimationEvent::GetClassCRCStatic(), StringID(0x10u)), 7.0f);
    EXPECT_EQ(track.GetEventFrame(AnimGameplayEvent::GetClassCRCStatic(), StringID(0x10u)), 4.0f);
    // A name carried only by another kind, a base class, a missing name.
    EXPECT_EQ(track.GetEventFrame(AnimAnimationEvent::GetClassCRCStatic(), StringID(0x20u)), -1.0f);
    EXPECT_EQ(track.GetEventFrame(AnimMarkerEvent::GetClassCRCStatic(), StringID(0x10u)), -1.0f);
    EXPECT_EQ(track.GetEventFrame(AnimFXEvent::GetClassCRCStatic(), StringID(0x99u)), -1.0f);
}

TEST(AnimMarkerEventTest, SerializedFormCarriesNamePositionAndGameplayFlagOnly)
{
    AnimGameplayEvent source;
    source.m_name = StringID(0x1234u);
    source.m_pos = Vec2d(1.5f, -2.0f);
    source.m_gameplayFlag = true;
    source.m_gameplayValue = 9;
    source.m_boneIndex = 4;
    AnimGameplayEvent copy;
    ASSERT_TRUE(cloneEventInto(&source, &copy));
    EXPECT_EQ(copy.m_name, StringID(0x1234u));
    EXPECT_EQ(copy.m_pos.x, 1.5f);
    EXPECT_EQ(copy.m_pos.y, -2.0f);
    EXPECT_TRUE(copy.m_gameplayFlag);
    EXPECT_EQ(copy.m_gameplayValue, 0u);
    EXPECT_EQ(copy.m_boneIndex, -1);

    AnimFXEvent fx;
    fx.m_name = StringID(0x77u);
    fx.m_fxAction = 0;
    AnimFXEvent fxCopy;
    ASSERT_TRUE(cloneEventInto(&fx, &fxCopy));
    EXPECT_EQ(fxCopy.m_name, StringID(0x77u));
    EXPECT_EQ(fxCopy.m_fxAction, 1u);
}
