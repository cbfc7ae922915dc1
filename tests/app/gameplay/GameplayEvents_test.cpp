// The gameplay event and stim catalogue: each class is made by the event
// factory when cooked data may name it, and carries its payload through the
// binary serializer in the cooked layout, byte for byte, both ways.
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

// Big-endian words written independently of the serializer.
struct ByteWriter
{
    Bytes bytes;
    ByteWriter& u(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    ByteWriter& f(f32 value)
    {
        u32 bits;
        std::memcpy(&bits, &value, 4);
        return u(bits);
    }
    ByteWriter& v2(f32 x, f32 y) { return f(x).f(y); }
    ByteWriter& v3(f32 x, f32 y, f32 z) { return f(x).f(y).f(z); }
};

Bytes writeEvent(Event& event, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

bool readEvent(const Bytes& bytes, Event& event, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

constexpr u32 kSender = 0x5E0u;
const ObjectRef kRef(0x0A0B0C0Du);
const StringID kId(0x11111111u);

// The data version and the sender: what every payload starts with in a
// cooked data pass.
ByteWriter head()
{
    return ByteWriter().u(1).u(kSender);
}

struct PayloadCase
{
    const char* name;
    u32 classId;
    std::function<Event*()> create;
    bool registered;
    // Moves the fields away from their defaults (serialized or not).
    std::function<void(Event&)> fill;
    // The expected bytes of the filled event in a data pass.
    Bytes expected;
};

template <typename T>
PayloadCase payload(const char* name, bool registered, std::function<void(T&)> fill, const ByteWriter& expected)
{
    return {name,
            T::GetClassCRCStatic(),
            []() -> Event* { return new T(); },
            registered,
            [fill](Event& e)
            {
                if (fill)
                    fill(static_cast<T&>(e));
            },
            expected.bytes};
}

std::vector<PayloadCase> catalogue()
{
    return {
        payload<GamePlayFXEvent>(
            "GamePlayFXEvent", true, [](GamePlayFXEvent& e) { e.setFxId(kId); }, head()),
        payload<EventHanging>(
            "EventHanging", true, [](EventHanging& e) { e.setIsHanging(true); }, head()),
        payload<EventHangUpdate>(
            "EventHangUpdate", true, [](EventHangUpdate& e) { e.setWeight(2.0f); }, head()),
        // isSticked, speed, polyline; the edge, distance, weight and position
        // stay out.
        payload<EventStickOnPolyline>(
            "EventStickOnPolyline", true,
            [](EventStickOnPolyline& e)
            {
                e.setIsSticked(true);
                e.setSpeed(Vec2d(1.5f, -2.0f));
                e.setPolyline(kRef);
                e.setEdgeIndex(3);
                e.setWeight(4.0f);
            },
            head().u(1).v2(1.5f, -2.0f).u(0x0A0B0C0Du)),
        payload<EventStickOnPolylineChangeEdge>(
            "EventStickOnPolylineChangeEdge", true, [](EventStickOnPolylineChangeEdge& e) { e.setEdgeIndex(1); },
            head()),
        payload<EventStickOnPolylineUpdate>(
            "EventStickOnPolylineUpdate", true, [](EventStickOnPolylineUpdate& e) { e.setPolyline(kRef); }, head()),
        payload<EventBlockedByPolyline>(
            "EventBlockedByPolyline", true, [](EventBlockedByPolyline& e) { e.setPos(Vec2d(1.0f, 1.0f)); }, head()),
        payload<EventPolylineBlockingContact>("EventPolylineBlockingContact", true, nullptr, head()),
        payload<EventRopeSwingImpulse>(
            "EventRopeSwingImpulse", true, [](EventRopeSwingImpulse& e) { e.setMass(3.0f); }, head()),
        payload<EventDetach>("EventDetach", true, nullptr, head()),
        payload<EventQueryCanStickOrCollide>(
            "EventQueryCanStickOrCollide", true, [](EventQueryCanStickOrCollide& e) { e.setCanStick(false); }, head()),
        payload<EventSwiming>(
            "EventSwiming", false, [](EventSwiming& e) { e.setEntering(true); }, head()),
        payload<EventSwimingPlouf>("EventSwimingPlouf", false, nullptr, head()),
        payload<EventCollide>(
            "EventCollide", true, [](EventCollide& e) { e.setValue(9); }, head()),
        payload<EventPhysicsUpdated>("EventPhysicsUpdated", true, nullptr, head()),
        // Mode as a 32-bit enum, direction, position, flag, scale.
        payload<EventCrushed>(
            "EventCrushed", true,
            [](EventCrushed& e)
            {
                e.setCrushMode(2);
                e.setCrushDir(Vec2d(0.0f, -1.0f));
                e.setCrushPos(Vec3d(1.0f, 2.0f, 3.0f));
                e.setCrushFlag(false);
                e.setCrushScale(0.5f);
            },
            head().u(2).v2(0.0f, -1.0f).v3(1.0f, 2.0f, 3.0f).u(0).f(0.5f)),
        // The stim's sweep: position, previous position, angle, depth.
        payload<EventStim>(
            "EventStim", true,
            [](EventStim& e)
            {
                e.setPos(Vec2d(1.0f, 2.0f));
                e.setPrevPos(Vec2d(3.0f, 4.0f));
                e.setAngle(0.25f);
                e.setDepth(-1.0f);
                e.setStopPropagation(true);
            },
            head().v2(1.0f, 2.0f).v2(3.0f, 4.0f).f(0.25f).f(-1.0f)),
        // The stim's payload inside its group, then level, direction,
        // faction, hit position; the two hit values stay out.
        payload<HitStim>(
            "HitStim", true,
            [](HitStim& e)
            {
                e.setPos(Vec2d(1.0f, 0.0f));
                e.setDepth(2.0f);
                e.setHitLevel(3);
                e.setDirection(Vec2d(-1.0f, 0.0f));
                e.setFaction(7);
                e.setHitPos(Vec3d(5.0f, 6.0f, 7.0f));
                e.setHitValueA(9.0f);
            },
            head().v2(1.0f, 0.0f).v2(0.0f, 0.0f).f(0.0f).f(2.0f).u(3).v2(-1.0f, 0.0f).u(7).v3(5.0f, 6.0f, 7.0f)),
        payload<DRCStim>(
            "DRCStim", true,
            [](DRCStim& e)
            {
                e.setTouchLevel(2);
                e.setDirection(Vec2d(0.0f, 1.0f));
                e.setTouchPos(Vec3d(1.0f, 1.0f, 1.0f));
            },
            head().v2(0, 0).v2(0, 0).f(0).f(0).u(2).v2(0.0f, 1.0f).u(0xFFFFFFFFu).v3(1.0f, 1.0f, 1.0f)),
        payload<WindStim>(
            "WindStim", true,
            [](WindStim& e)
            {
                e.setWindDir(Vec2d(1.0f, 0.0f));
                e.setAngle(1.0f);
            },
            head().v2(0, 0).v2(0, 0).f(1.0f).f(0)),
        payload<SolidStim>(
            "SolidStim", true, [](SolidStim& e) { e.setMoveDir(Vec2d(0.0f, 1.0f)); },
            head().v2(0, 0).v2(0, 0).f(0).f(0)),
        payload<EventStimNotify>(
            "EventStimNotify", true, [](EventStimNotify& e) { e.setContactValue(0.5f); }, head()),
    };
}

ObjectFactory& stagedFactory()
{
    static ObjectFactory* factory = []()
    {
        auto* made = new ObjectFactory("gameplay events");
        registerGameplayEventClasses(*made);
        return made;
    }();
    return *factory;
}
} // namespace

TEST(GameplayEvents, EveryClassWritesAndReadsItsCookedLayout)
{
    for (const PayloadCase& c : catalogue())
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.classId, StringID::StrToCRC(c.name));
        std::unique_ptr<Event> source(c.create());
        EXPECT_STREQ(source->GetObjectClassName(), c.name);
        EXPECT_TRUE(source->IsClassCRC(Event::GetClassCRCStatic()));
        source->setSender(ObjectRef(kSender));
        c.fill(*source);
        EXPECT_EQ(writeEvent(*source, ESerialize_Data_Save), c.expected);

        // Read back through the factory where data may name the class; the
        // copy writes the same bytes.
        std::unique_ptr<Event> copy(c.registered ? stagedFactory().CreateObject<Event>(c.classId) : c.create());
        ASSERT_NE(copy, nullptr) << "not made by the event factory";
        EXPECT_EQ(copy->GetObjectClassCRC(), c.classId);
        ASSERT_TRUE(readEvent(c.expected, *copy, ESerialize_Data_Load));
        EXPECT_EQ(copy->getSender().getValue(), kSender);
        EXPECT_EQ(writeEvent(*copy, ESerialize_Data_Save), c.expected);

        // A checkpoint pass carries no sender: the payload alone.
        Bytes noSender = c.expected;
        noSender.erase(noSender.begin() + 4, noSender.begin() + 8);
        EXPECT_EQ(writeEvent(*source, ESerialize_Checkpoint_Save), noSender);
    }
    for (const char* unregistered : {"EventSwiming", "EventSwimingPlouf"})
        EXPECT_EQ(stagedFactory().getClassInfo(StringID::StrToCRC(unregistered)), nullptr) << unregistered;
}

TEST(GameplayEvents, QueriesAndStimsStartAtTheirNoAnswerDefaults)
{
    EventQueryCanStickOrCollide query;
    EXPECT_TRUE(query.getCanStick());
    EXPECT_TRUE(query.getCanCollide());

    EventStickOnPolyline stick;
    EXPECT_EQ(stick.getEdgeIndex(), 0xFFFFFFFFu);
    EXPECT_FALSE(stick.getPolyline().isValid());

    GamePlayFXEvent fx;
    EXPECT_EQ(fx.getAngle(), FLT_MAX);
    EXPECT_EQ(fx.getPos().z, FLT_MAX);

    EventStimNotify notify;
    EXPECT_EQ(notify.getContactEdgeIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(notify.getContactValue(), -1.0f);

    // A hit's reset clears the payload of its last use except the two hit
    // values; the faction goes back to the sender's own.
    HitStim hit;
    EXPECT_TRUE(hit.IsClassCRC(EventStim::GetClassCRCStatic()));
    EXPECT_EQ(hit.getFaction(), HitStim::OwnFaction);
    EXPECT_EQ(hit.getActionFromHit(), 0xFFFFFFFFu);
    hit.setHitLevel(2);
    hit.setFaction(3);
    hit.setDirection(Vec2d(1.0f, 0.0f));
    hit.setHitPos(Vec3d(1.0f, 1.0f, 1.0f));
    hit.setHitSource(kRef);
    hit.setHitValueA(5.0f);
    hit.setStopPropagation(true);
    hit.getContacts().push_back(SCollidableContact());
    EventStim& asStim = hit;
    asStim.reset();
    EXPECT_EQ(hit.getHitLevel(), 0u);
    EXPECT_EQ(hit.getFaction(), HitStim::OwnFaction);
    EXPECT_EQ(hit.getDirection().x, 0.0f);
    EXPECT_EQ(hit.getHitPos().x, 0.0f);
    EXPECT_FALSE(hit.getHitSource().isValid());
    EXPECT_FALSE(hit.getStopPropagation());
    EXPECT_EQ(hit.getContacts().size(), 0u);
    EXPECT_EQ(hit.getHitValueA(), 5.0f);
}
