// User properties of a 3D clip: sampling at a frame and the events raised
// when step properties switch on or off.

#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

using namespace ZOR;

namespace
{
using Key = Animation3D::Key;
using KeyList = Animation3D::UserPropertyKeyList;
using PropertyEvent = Animation3D::PropertyEvent;

u32 bitsOf(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

f32 floatOf(u32 bits)
{
    f32 value;
    std::memcpy(&value, &bits, 4);
    return value;
}

Animation3D::UserProperty property(i32 type, i32 eventKind, std::initializer_list<Key> keys, u32 name = 1)
{
    Animation3D::UserProperty p;
    p.m_type = type;
    p.m_eventKind = eventKind;
    p.m_name = StringID(name);
    for (const Key& key : keys)
        p.m_keys.push_back(key);
    return p;
}

// Samples a clip holding only 'p' at each frame in turn, from one list.
std::vector<u32> sample(const Animation3D::UserProperty& p, std::initializer_list<u32> frames)
{
    Animation3D animation;
    animation.m_userProperties.push_back(p);
    KeyList out;
    std::vector<u32> values;
    for (u32 frame : frames)
    {
        animation.computeUserProperties(out, frame);
        values.push_back(out[0].m_value);
    }
    return values;
}

// Every event the clips raise, in order.
struct SentEvent
{
    PropertyEvent::Kind kind;
    u32 name;
    bool flag;
    bool operator==(const SentEvent& o) const { return kind == o.kind && name == o.name && flag == o.flag; }
};
std::vector<SentEvent> g_sent;

void record(Actor*, const PropertyEvent& event)
{
    g_sent.push_back({event.m_kind, event.m_name.getId(), event.m_gameplayFlag});
}

class UserPropertyEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_sent.clear();
        m_installed = Animation3D::getPropertyEventSender();
        Animation3D::setPropertyEventSender(&record);
    }
    void TearDown() override { Animation3D::setPropertyEventSender(m_installed); }

    Animation3D::PropertyEventSender m_installed = nullptr;

    // Samples frame by frame and compares each sampling with the one before.
    void play(const Animation3D& animation, std::initializer_list<u32> frames, bool sendOff)
    {
        KeyList current;
        KeyList previous;
        bool first = true;
        for (u32 frame : frames)
        {
            previous = current;
            animation.computeUserProperties(current, frame);
            if (!first)
                animation.generateEventFromUserProperties(nullptr, &current, &previous, sendOff);
            first = false;
        }
        last = current;
    }

    KeyList last;
};
} // namespace

TEST(UserPropertySampling, KeysGiveTheValuesOfTheirKind)
{
    const u32 minInt = 0x80000000u;
    const u32 maxInt = 0x7FFFFFFFu;
    struct Case
    {
        const char* what;
        Animation3D::UserProperty p;
        std::initializer_list<u32> frames;
        std::vector<u32> values;
    };
    const Case cases[] = {
        {"step holds each key", property(1, 1, {{0, 0, 0}, {10, 0, 1}, {20, 0, 0}}), {0, 10, 15, 20}, {0, 1, 1, 0}},
        {"step ignores interpolate", property(1, 1, {{0, 1, 0}, {10, 1, 8}}), {5}, {0}},
        {"real moves linearly", property(2, 0, {{0, 1, bitsOf(0.0f)}, {10, 0, bitsOf(1.0f)}}), {5}, {bitsOf(0.5f)}},
        {"real before the first key uses f < 0",
         property(2, 0, {{10, 1, bitsOf(1.0f)}, {20, 0, bitsOf(3.0f)}}),
         {0},
         {bitsOf(-1.0f)}},
        {"integer truncates", property(3, 0, {{0, 1, 0}, {3, 0, 10}}), {1, 2}, {3, 6}},
        {"integer truncates toward zero", property(0, 0, {{0, 1, 10}, {4, 0, 0}}), {1}, {8}},
        {"integer across the whole range", property(3, 0, {{0, 1, minInt}, {2, 0, maxInt}}), {1}, {0}},
        {"key without interpolate holds",
         property(2, 0, {{0, 0, bitsOf(2.0f)}, {10, 0, bitsOf(4.0f)}}),
         {5},
         {bitsOf(2.0f)}},
        // Past an interpolating last key the previous sampling stays; a
        // first sampling there leaves the initial 0.
        {"past an interpolating last key",
         property(2, 0, {{0, 1, bitsOf(0.0f)}, {10, 1, bitsOf(1.0f)}}),
         {25, 5, 30},
         {0, bitsOf(0.5f), bitsOf(0.5f)}},
        {"past a holding last key", property(3, 0, {{0, 1, 0}, {10, 0, 7}}), {5, 30}, {3, 7}},
        // Two equal frames can only frame a frame before the first key.
        {"equal frames leave the value",
         property(2, 0, {{4, 1, bitsOf(9.0f)}, {4, 0, bitsOf(1.0f)}, {8, 0, bitsOf(2.0f)}}),
         {2, 6, 2},
         {0, bitsOf(1.0f), bitsOf(1.0f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sample(c.p, c.frames), c.values);
    }
    EXPECT_EQ(floatOf(sample(property(2, 0, {{0, 1, bitsOf(0.0f)}, {10, 0, bitsOf(1.0f)}}), {5})[0]), 0.5f);
}

TEST(UserPropertySampling, ListKeepsItsStateAndKeylessEntries)
{
    Animation3D animation;
    animation.m_userProperties.push_back(property(1, 0, {}));
    animation.m_userProperties.push_back(property(1, 0, {{0, 0, 4}, {10, 0, 5}, {20, 0, 6}}));
    KeyList out;
    out.push_back({7, 99}); // an entry from before: kept for the keyless property
    animation.computeUserProperties(out, 12);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].m_keyIndex, 7);
    EXPECT_EQ(out[0].m_value, 99u);
    EXPECT_EQ(out[1].m_keyIndex, 1);
    EXPECT_EQ(out[1].m_value, 5u);
    // Frames compare unsigned: the largest frame is past every key.
    animation.computeUserProperties(out, 0xFFFFFFFFu);
    EXPECT_EQ(out[1].m_keyIndex, 2);
    EXPECT_EQ(out[1].m_value, 6u);
}

TEST_F(UserPropertyEventTest, KindOneReportsOnAndOffOthersOnlyOn)
{
    Animation3D animation;
    const std::initializer_list<Key> keys = {{0, 0, 0}, {10, 0, 1}, {20, 0, 0}};
    animation.m_userProperties.push_back(property(1, 1, keys, 11));
    animation.m_userProperties.push_back(property(1, 0, keys, 10));
    animation.m_userProperties.push_back(property(1, 2, keys, 12));
    animation.m_userProperties.push_back(property(1, 3, keys, 13));
    animation.m_userProperties.push_back(property(1, 4, keys, 14)); // no event
    animation.m_userProperties.push_back(property(2, 1, keys, 15)); // not a step
    animation.m_userProperties.push_back(property(1, 1, {}, 16));   // never sampled

    play(animation, {0, 10, 15, 20}, true);
    const std::vector<SentEvent> withOff = {
        {PropertyEvent::Kind_Gameplay, 11, true},  {PropertyEvent::Kind_Gameplay, 10, true},
        {PropertyEvent::Kind_FX, 12, false},       {PropertyEvent::Kind_Animation, 13, false},
        {PropertyEvent::Kind_Gameplay, 11, false},
    };
    EXPECT_EQ(g_sent, withOff);

    g_sent.clear();
    play(animation, {0, 10, 15, 20}, false);
    EXPECT_EQ(g_sent, std::vector<SentEvent>(withOff.begin(), withOff.end() - 1));
}

TEST_F(UserPropertyEventTest, MissingOrMismatchedSamplings)
{
    Animation3D animation;
    animation.m_userProperties.push_back(property(1, 1, {{0, 0, 0x100}, {5, 0, 0x1FF}}, 21));
    animation.m_userProperties.push_back(property(1, 0, {{0, 0, 1}}, 22));
    KeyList current;
    animation.computeUserProperties(current, 6);

    // No previous sampling: every property that is on fires (the low byte
    // decides: 0x1FF is on, 0x100 would be off).
    animation.generateEventFromUserProperties(nullptr, &current, nullptr, false);
    const std::vector<SentEvent> on = {{PropertyEvent::Kind_Gameplay, 21, true},
                                       {PropertyEvent::Kind_Gameplay, 22, true}};
    EXPECT_EQ(g_sent, on);
    g_sent.clear();
    KeyList shorter;
    shorter.push_back(current[0]);
    animation.generateEventFromUserProperties(nullptr, &current, &shorter, false);
    EXPECT_EQ(g_sent, on);

    // A sampling of another size than the clip's properties raises nothing.
    g_sent.clear();
    animation.generateEventFromUserProperties(nullptr, &shorter, &current, true);
    EXPECT_TRUE(g_sent.empty());

    // The clip stopped: only kind 1, only with sendOff.
    animation.generateEventFromUserProperties(nullptr, nullptr, &current, false);
    EXPECT_TRUE(g_sent.empty());
    animation.generateEventFromUserProperties(nullptr, nullptr, &current, true);
    EXPECT_EQ(g_sent, std::vector<SentEvent>({{PropertyEvent::Kind_Gameplay, 21, false}}));
    g_sent.clear();
    animation.generateEventFromUserProperties(nullptr, nullptr, &shorter, true);
    animation.generateEventFromUserProperties(nullptr, nullptr, nullptr, true);
    EXPECT_EQ(g_sent.size(), 1u);
}

namespace
{
// What an actor's listener received of the frame events.
struct MarkerListener : IEventListener
{
    struct Received
    {
        u32 classId;
        u32 name;
        i32 boneIndex;
        Vec2d pos;
        bool subAnimNameValid;
        bool senderIsActor;
        u32 gameplayValue;
        bool gameplayFlag;
        u32 fxAction;
    };
    const Actor* actor = nullptr;
    std::vector<Received> received;

    void onEvent(Event* event) override
    {
        if (event == nullptr || !event->IsClassCRC(AnimMarkerEvent::GetClassCRCStatic()))
            return;
        const AnimMarkerEvent& marker = *static_cast<const AnimMarkerEvent*>(event);
        Received r{marker.GetObjectClassCRC(),
                   marker.m_name.getId(),
                   marker.m_boneIndex,
                   marker.m_pos,
                   marker.m_subAnimName.isValid(),
                   marker.getSender() == actor->getRef(),
                   0,
                   false,
                   0};
        if (event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
        {
            r.gameplayValue = static_cast<const AnimGameplayEvent*>(event)->m_gameplayValue;
            r.gameplayFlag = static_cast<const AnimGameplayEvent*>(event)->m_gameplayFlag;
        }
        if (event->IsClassCRC(AnimFXEvent::GetClassCRCStatic()))
            r.fxAction = static_cast<const AnimFXEvent*>(event)->m_fxAction;
        received.push_back(r);
    }
};
} // namespace

// Without any sender set by hand, a property switching on or off reaches the
// actor's listeners as the marker event of its kind.
TEST(UserPropertyActorEvents, PropertyChangesReachTheActorAsMarkerEvents)
{
    String8::createThreadsData();
    ObjectFactory factory("Event");
    registerEngineEventClasses(factory);
    registerEngineHeldGameplayEventClasses(factory);
    ObjectFactory* previousFactory = getEventFactory();
    setEventFactory(&factory);
    {
        Actor actor;
        MarkerListener listener;
        listener.actor = &actor;
        actor.registerEvent(AnimGameplayEvent::GetClassCRCStatic(), &listener);
        actor.registerEvent(AnimFXEvent::GetClassCRCStatic(), &listener);
        actor.registerEvent(AnimAnimationEvent::GetClassCRCStatic(), &listener);

        Animation3D animation;
        const std::initializer_list<Key> keys = {{0, 0, 0}, {10, 0, 1}, {20, 0, 0}};
        animation.m_userProperties.push_back(property(1, 1, keys, 31));
        animation.m_userProperties.push_back(property(1, 2, keys, 32));
        animation.m_userProperties.push_back(property(1, 3, keys, 33));
        KeyList previous;
        KeyList current;
        for (u32 frame : {0u, 10u, 20u})
        {
            previous = current;
            animation.computeUserProperties(current, frame);
            if (frame != 0)
                animation.generateEventFromUserProperties(&actor, &current, &previous, true);
        }

        const u32 gameplay = AnimGameplayEvent::GetClassCRCStatic();
        ASSERT_EQ(listener.received.size(), 4u);
        const u32 classes[] = {gameplay, AnimFXEvent::GetClassCRCStatic(), AnimAnimationEvent::GetClassCRCStatic(),
                               gameplay};
        const u32 names[] = {31, 32, 33, 31};
        for (u32 i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            const MarkerListener::Received& r = listener.received[i];
            EXPECT_EQ(r.classId, classes[i]);
            EXPECT_EQ(r.name, names[i]);
            EXPECT_EQ(r.boneIndex, -1);
            EXPECT_EQ(r.pos, Vec2d(0.0f, 0.0f));
            EXPECT_FALSE(r.subAnimNameValid);
            EXPECT_TRUE(r.senderIsActor);
        }
        EXPECT_TRUE(listener.received[0].gameplayFlag) << "switched on";
        EXPECT_EQ(listener.received[0].gameplayValue, 0u);
        EXPECT_EQ(listener.received[1].fxAction, 1u) << "starts the effect";
        EXPECT_FALSE(listener.received[3].gameplayFlag) << "switched off";
    }
    setEventFactory(previousFactory);
    String8::deleteThreadsData();
}
