// The hit and the game-and-watch sequence's events, and who owns the event
// that LKF_EventGameAndWatchEventToSpawn passes on.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kHitEvents = {
    // hitType, avoidable, sameDepthOnly.
    GAME_EVENT(
        LKF_EventHit, [](PayloadWriter& w) { w.i(0).b(true).b(true); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventHit&>(e);
            x.setHitType(HitType::harmlessImpact);
            x.setAvoidable(false);
            x.setSameDepthOnly(false);
            x.setDirection(Vec2d(1.0f, 0.0f));
            x.setOrigin(Vec2d(3.0f, 4.0f));
        },
        Event),
    GAME_EVENT(
        LKF_EventGameAndWatchPattern, [](PayloadWriter& w) { w.u(0).f(0.0f); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventGameAndWatchPattern&>(e);
            x.setPatternIndex(3);
            x.setSpawnRate(0.75f);
        },
        Event),
    // spawnType, elementIndex (u16), speed, waitTime, stopPoint, linkTag, name.
    GAME_EVENT(
        LKF_EventGameAndWatchSpawn,
        [](PayloadWriter& w) { w.i(0).u16(0).f(1.0f).f(0.0f).f(0.0f).u(0xFFFFFFFFu).text(""); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventGameAndWatchSpawn&>(e);
            x.setSpawnType(GameAndWatchSpawn_Decor);
            x.setElementIndex(0x0102);
            x.setSpeed(-2.0f);
            x.setWaitTime(-1.0f);
            x.setStopPoint(0.5f);
            x.setLinkTag(StringID("LANE_2"));
            x.setName("truck");
        },
        Event),
    // elementName, setWait, waitTime, speed, then no event (its class id
    // 0xFFFFFFFF).
    GAME_EVENT(
        LKF_EventGameAndWatchEventToSpawn,
        [](PayloadWriter& w) { w.u(0xFFFFFFFFu).b(false).f(0.0f).f(0.0f).u(0xFFFFFFFFu); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventGameAndWatchEventToSpawn&>(e);
            x.setElementName(StringID("truck"));
            x.setSetWait(true);
            x.setWaitTime(2.0f);
            x.setSpeed(-2.0f);
            auto* pause = new (MemoryId::mId_Factory) EventPause();
            pause->setPause(false);
            x.setEventToSend(pause);
        },
        Event),
    GAME_EVENT(
        LKF_EventGameAndWatchEventDepth, [](PayloadWriter& w) { w.f(0.0f).f(-1.0f); },
        [](Event& e)
        {
            auto& x = static_cast<LKF_EventGameAndWatchEventDepth&>(e);
            x.setVanishDistance(4.0f);
            x.setMoveSpeed(0.5f);
        },
        Event),
    GAME_EVENT(
        LKF_EventAchievement, [](PayloadWriter& w) { w.u(0xFFFFFFFFu); },
        [](Event& e) { static_cast<LKF_EventAchievement&>(e).setAchievementId(StringID("Event_TaxiCompleted")); },
        Event),
};

// An event that counts its destructions.
class CountedEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CountedEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    ~CountedEvent() override { ++s_destroyed; }
    static int s_destroyed;
    u32 m_value = 0;
};
int CountedEvent::s_destroyed = 0;

void CountedEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_value);
}

class EventToSpawnOwnership : public ::testing::Test
{
protected:
    EventToSpawnOwnership()
    {
        m_factory.add(kHitEvents);
        m_factory.add<CountedEvent>();
        CountedEvent::s_destroyed = 0;
    }

    // The data of an event passing on a CountedEvent of the given value.
    static Bytes dataWithCounted(u32 value)
    {
        LKF_EventGameAndWatchEventToSpawn source;
        auto* counted = new (MemoryId::mId_Factory) CountedEvent();
        counted->m_value = value;
        source.setEventToSend(counted);
        return writeBinary(source, 0x80);
    }

    const ObjectFactory::ClassInfo& info()
    {
        return *m_factory.get().getClassInfo(LKF_EventGameAndWatchEventToSpawn::GetClassCRCStatic());
    }

    TestEventFactory m_factory;
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(GameEventsHit, kHitEvents)

TEST(GameEventsHit, DirectionBetweenHitterAndHitActor)
{
    struct Case
    {
        Vec2d hitter, hit, direction;
    };
    const Case cases[] = {
        {Vec2d(0.0f, 0.0f), Vec2d(3.0f, 4.0f), Vec2d(0.6f, 0.8f)},
        {Vec2d(2.0f, 1.0f), Vec2d(-2.0f, 1.0f), Vec2d(-1.0f, 0.0f)},
        {Vec2d(1.0f, 1.0f), Vec2d(1.0f, 1.000005f), Vec2d(0.0f, 0.0f)}, // closer than 0.00001
    };
    for (const Case& c : cases)
    {
        LKF_EventHit hit;
        hit.setDirectionBetween(c.hitter, c.hit);
        EXPECT_NEAR(hit.getDirection().x, c.direction.x, 1e-6f);
        EXPECT_NEAR(hit.getDirection().y, c.direction.y, 1e-6f);
    }
}

// The event passed on is a polymorphic object: its class id, then its own
// "sizeof" word and payload in the load-in-place form.
TEST(GameEventsHit, EventToSendIsWrittenAsAPolymorphicObject)
{
    LKF_EventGameAndWatchEventToSpawn event;
    auto* achievement = new (MemoryId::mId_Factory) LKF_EventAchievement();
    achievement->setAchievementId(StringID(0x01020304u));
    event.setEventToSend(achievement);
    for (bool inPlace : {false, true})
    {
        PayloadWriter w;
        w.sizeRecords = inPlace;
        w.record(sizeof(LKF_EventGameAndWatchEventToSpawn)).u(0xFFFFFFFFu).b(false).f(0.0f).f(0.0f);
        w.u(StringID("LKF_EventAchievement").getId()).record(sizeof(LKF_EventAchievement)).u(0x01020304u);
        EXPECT_EQ(inPlace ? writeInPlace(event, 0x8) : writeBinary(event, 0x8), w.out.bytes) << inPlace;
    }
}

TEST_F(EventToSpawnOwnership, HeapEventFreesItsEventOnce)
{
    {
        std::unique_ptr<Event> event(
            m_factory.get().CreateObject<Event>(LKF_EventGameAndWatchEventToSpawn::GetClassCRCStatic()));
        ASSERT_TRUE(readBinary(dataWithCounted(7), *event, 0x40));
        auto* read = static_cast<LKF_EventGameAndWatchEventToSpawn*>(event.get());
        ASSERT_NE(read->getEventToSend(), nullptr);
        EXPECT_EQ(static_cast<CountedEvent*>(read->getEventToSend())->m_value, 7u);
        CountedEvent::s_destroyed = 0;
    }
    EXPECT_EQ(CountedEvent::s_destroyed, 1);
}

TEST_F(EventToSpawnOwnership, ReadingReplacesTheHeldEventOnce)
{
    LKF_EventGameAndWatchEventToSpawn event;
    ASSERT_TRUE(readBinary(dataWithCounted(1), event, 0x40));
    CountedEvent* first = static_cast<CountedEvent*>(event.getEventToSend());
    CountedEvent::s_destroyed = 0;

    // The same class is read where it is.
    ASSERT_TRUE(readBinary(dataWithCounted(2), event, 0x40));
    EXPECT_EQ(event.getEventToSend(), first);
    EXPECT_EQ(first->m_value, 2u);
    CountedEvent::s_destroyed = 0;

    // Another class replaces it; no event frees it.
    LKF_EventGameAndWatchEventToSpawn withPause;
    withPause.setEventToSend(new (MemoryId::mId_Factory) EventPause());
    ASSERT_TRUE(readBinary(writeBinary(withPause, 0x80), event, 0x40));
    EXPECT_EQ(CountedEvent::s_destroyed, 1);
    ASSERT_NE(event.getEventToSend(), nullptr);
    EXPECT_TRUE(event.getEventToSend()->IsClassCRC(EventPause::GetClassCRCStatic()));
    ASSERT_TRUE(readBinary(writeBinary(*std::make_unique<LKF_EventGameAndWatchEventToSpawn>(), 0x80), event, 0x40));
    EXPECT_EQ(event.getEventToSend(), nullptr);

    event.setEventToSend(new (MemoryId::mId_Factory) CountedEvent());
    event.setEventToSend(nullptr);
    EXPECT_EQ(CountedEvent::s_destroyed, 2);
}

// Built in a load-in-place block, the event passed on lives in the block:
// destroying the holder destroys it in place, and only the block is freed.
TEST_F(EventToSpawnOwnership, InPlaceEventIsDestroyedNotFreed)
{
    LKF_EventGameAndWatchEventToSpawn source;
    auto* counted = new (MemoryId::mId_Factory) CountedEvent();
    counted->m_value = 9;
    source.setEventToSend(counted);
    const Bytes stream = writeInPlaceStream(source, 0x80);

    u8* block = nullptr;
    Event* placed = readInPlace(stream, info(), 0x40, block);
    ASSERT_NE(placed, nullptr);
    auto* read = static_cast<LKF_EventGameAndWatchEventToSpawn*>(placed);
    Event* passed = read->getEventToSend();
    ASSERT_NE(passed, nullptr);
    EXPECT_GE(reinterpret_cast<u8*>(passed), block);
    EXPECT_EQ(static_cast<CountedEvent*>(passed)->m_value, 9u);
    CountedEvent::s_destroyed = 0;
    destroyInPlace(placed, block);
    EXPECT_EQ(CountedEvent::s_destroyed, 1);
}

// Read again from ordinary data naming another class, an event built in a
// block destroys the block's event in place and holds a heap one, which it
// then frees itself.
TEST_F(EventToSpawnOwnership, InPlaceEventReplacedByAHeapOne)
{
    LKF_EventGameAndWatchEventToSpawn source;
    source.setEventToSend(new (MemoryId::mId_Factory) CountedEvent());
    u8* block = nullptr;
    Event* placed = readInPlace(writeInPlaceStream(source, 0x80), info(), 0x40, block);
    ASSERT_NE(placed, nullptr);

    LKF_EventGameAndWatchEventToSpawn withPause;
    withPause.setEventToSend(new (MemoryId::mId_Factory) EventPause());
    CountedEvent::s_destroyed = 0;
    ASSERT_TRUE(readBinary(writeBinary(withPause, 0x80), *placed, 0x40));
    EXPECT_EQ(CountedEvent::s_destroyed, 1);
    Event* passed = static_cast<LKF_EventGameAndWatchEventToSpawn*>(placed)->getEventToSend();
    ASSERT_NE(passed, nullptr);
    EXPECT_TRUE(passed->IsClassCRC(EventPause::GetClassCRCStatic()));
    destroyInPlace(placed, block); // the heap event goes with it (the leak check)
    EXPECT_EQ(CountedEvent::s_destroyed, 1);
}
