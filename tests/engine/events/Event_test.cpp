#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace ZOR
{
// A class derived from another event class, as the ghost hit trigger is:
// its payload opens a super-group named after its base and serializes the
// base inside it.
class TestHitTrigger : public EventTrigger
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestHitTrigger, EventTrigger)
};
} // namespace ZOR

namespace
{
using Bytes = std::vector<u8>;

template <typename T>
Bytes writeObject(T& object, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

template <typename T>
bool readObject(const Bytes& bytes, T& object, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, flags);
    return !serializer.hasFailed();
}

// Big-endian u32 words, written independently of the serializer.
Bytes words(std::initializer_list<u32> values)
{
    Bytes out;
    for (u32 v : values)
    {
        out.push_back(static_cast<u8>(v >> 24));
        out.push_back(static_cast<u8>(v >> 16));
        out.push_back(static_cast<u8>(v >> 8));
        out.push_back(static_cast<u8>(v));
    }
    return out;
}

u32 floatBits(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Makes a local event factory current for the test's duration.
struct EventFactoryScope
{
    EventFactoryScope() : factory("Event")
    {
        previous = getEventFactory();
        registerEngineEventClasses(factory);
        setEventFactory(&factory);
    }
    ~EventFactoryScope() { setEventFactory(previous); }
    ObjectFactory factory;
    ObjectFactory* previous = nullptr;
};

struct ClassIdCase
{
    const char* name;
    u32 givenId;
    u32 classId;
    bool inFactory;
};

#define ZOR_EVENT_CASE(C, id, factory)                                                                                 \
    {                                                                                                                  \
#C, id, C::GetClassCRCStatic(), factory                                                                        \
    }

const ClassIdCase kClassIds[] = {
    ZOR_EVENT_CASE(Event, 0x2E0A36E9u, true),
    ZOR_EVENT_CASE(MultiEvent, 0x7D0F222Fu, true),
    ZOR_EVENT_CASE(EventTrigger, 0x500D33CEu, true),
    ZOR_EVENT_CASE(EventGeneric, 0xF23941DFu, true),
    ZOR_EVENT_CASE(EventTriggerTag, 0x30551100u, true),
    ZOR_EVENT_CASE(EventTeleport, 0x4017E956u, true),
    ZOR_EVENT_CASE(EventFlip, 0x602512A3u, true),
    ZOR_EVENT_CASE(EventPause, 0x31779023u, true),
    ZOR_EVENT_CASE(EventTimeFactor, 0xD876F486u, false),
    ZOR_EVENT_CASE(EventDestroySpawned, 0xFF01A6B7u, true),
    ZOR_EVENT_CASE(EventUndelaySpawn, 0x844B883Du, true),
    ZOR_EVENT_CASE(EventReset, 0x980EC475u, true),
    ZOR_EVENT_CASE(EventDie, 0x771044C1u, true),
    ZOR_EVENT_CASE(EventActivateCheckpoint, 0x413AB0C1u, true),
    ZOR_EVENT_CASE(EventTeleportToCheckpoint, 0x4ED0D69Fu, true),
    ZOR_EVENT_CASE(EventQueryPosition, 0xB87B76E3u, true),
    ZOR_EVENT_CASE(EventTransformQuery, 0x0A63C099u, true),
    ZOR_EVENT_CASE(EventSetFloatInput, 0x302A1685u, true),
    ZOR_EVENT_CASE(EventSetUintInput, 0x603D2117u, true),
    ZOR_EVENT_CASE(EventGroupAction, 0xD61DD8DCu, true),
    ZOR_EVENT_CASE(EventTweeningFullReset, 0xA162DBE0u, true),
};
} // namespace

TEST(EventIdentity, ClassIdsAreTheGivenNumbersAndTheNameHashes)
{
    EventFactoryScope scope;
    for (const ClassIdCase& c : kClassIds)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.classId, c.givenId);
        EXPECT_EQ(StringID::StrToCRC(c.name), c.givenId);
        const ObjectFactory::ClassInfo* info = getEventClassInfo(c.givenId);
        ASSERT_EQ(info != nullptr, c.inFactory);
        if (!info)
            continue;
        // A factory-made event is of its class and knows its name.
        Event* event = static_cast<Event*>(info->m_createFunction());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetObjectClassCRC(), c.givenId);
        EXPECT_STREQ(event->GetObjectClassName(), c.name);
        EXPECT_TRUE(event->IsClassCRC(Event::GetClassCRCStatic()));
        delete event;
    }
    // The engine event classes, in registration order.
    const ObjectFactory::ClassList& list = scope.factory.getClassList();
    ASSERT_EQ(list.size(), 86u);
    EXPECT_EQ(list[0].m_classCRC, Event::GetClassCRCStatic());
    EXPECT_EQ(list[1].m_classCRC, MultiEvent::GetClassCRCStatic());
    EXPECT_EQ(list[2].m_classCRC, EventTeleport::GetClassCRCStatic());
    EXPECT_EQ(list[3].m_classCRC, EventTrigger::GetClassCRCStatic());
}

TEST(EventIdentity, ClassTestsFollowTheBaseChain)
{
    TestHitTrigger hit;
    EXPECT_TRUE(hit.IsClassCRC(TestHitTrigger::GetClassCRCStatic()));
    EXPECT_TRUE(hit.IsClassCRC(0x500D33CEu));
    EXPECT_TRUE(hit.IsClassCRC(0x2E0A36E9u));
    for (u32 other : {EventGeneric::GetClassCRCStatic(), MultiEvent::GetClassCRCStatic(), StringID::InvalidId, 0u})
        EXPECT_FALSE(hit.IsClassCRC(other)) << std::hex << other;

    EventTrigger trigger;
    EXPECT_FALSE(trigger.IsClassCRC(TestHitTrigger::GetClassCRCStatic()));
    EXPECT_TRUE(trigger.IsClassCmp("EVENTTRIGGER"));
    EXPECT_TRUE(trigger.IsClassCmp("event"));
    EXPECT_FALSE(trigger.IsClassCmp("EventGeneric"));
    // IsClass compares the name pointers, not the texts.
    const std::string copy = "EventTrigger";
    EXPECT_FALSE(trigger.IsClass(copy.c_str()));
    EXPECT_TRUE(trigger.IsClass(EventTrigger::GetClassNameStatic()));
    EXPECT_TRUE(trigger.IsClass(Event::GetClassNameStatic()));
    EXPECT_EQ(EventTrigger::GetClassNameStatic(), EventTrigger::GetClassNameStatic());

    // The factory's static test, used by the per-actor registry.
    ObjectFactory factory("Event");
    registerEngineEventClasses(factory);
    factory.RegisterObject<TestHitTrigger>(TestHitTrigger::GetClassCRCStatic());
    const ObjectFactory::ClassInfo* hitInfo = factory.getClassInfo(TestHitTrigger::GetClassCRCStatic());
    const ObjectFactory::ClassInfo* triggerInfo = factory.getClassInfo(EventTrigger::GetClassCRCStatic());
    ASSERT_TRUE(hitInfo && triggerInfo);
    EXPECT_TRUE(isEventClassOrDerived(*hitInfo, EventTrigger::GetClassCRCStatic()));
    EXPECT_TRUE(isEventClassOrDerived(*hitInfo, Event::GetClassCRCStatic()));
    EXPECT_FALSE(isEventClassOrDerived(*triggerInfo, TestHitTrigger::GetClassCRCStatic()));
    EXPECT_FALSE(isEventClassOrDerived(*triggerInfo, EventGeneric::GetClassCRCStatic()));
}

TEST(EventIdentity, ActivatorIsStoredOnlyByTheClassesThatHoldOne)
{
    const ObjectRef ref(0x51u);
    EventTrigger trigger;
    trigger.setActivator(ref);
    trigger.setFromRetriggerOnCheckpoint(true);
    EXPECT_EQ(trigger.getActivator(), ref);
    EXPECT_TRUE(trigger.getFromRetriggerOnCheckpoint());

    EventGeneric generic;
    generic.setActivator(ref);
    generic.setFromRetriggerOnCheckpoint(true);
    EXPECT_EQ(generic.getActivator(), ref);
    EXPECT_FALSE(generic.getFromRetriggerOnCheckpoint());

    EventPause pause;
    pause.setActivator(ref);
    EXPECT_FALSE(pause.getActivator().isValid());
    EXPECT_FALSE(pause.isNetworkedEventClass());
}

TEST(EventPayload, BinaryFormsAreByteExact)
{
    EventTrigger trigger;
    trigger.setSender(ObjectRef(0x12345678u));
    trigger.setActivated(true);
    trigger.setActivator(ObjectRef(0xAABBCCDDu));
    trigger.setFromRetriggerOnCheckpoint(true); // runtime: not written
    // Data version, sender, activated, activator.
    EXPECT_EQ(writeObject(trigger, ESerialize_Data_Save), words({1, 0x12345678u, 1, 0xAABBCCDDu}));
    // Checkpoint passes leave the sender out.
    EXPECT_EQ(writeObject(trigger, ESerialize_Checkpoint_Save), words({1, 1, 0xAABBCCDDu}));

    EventSetFloatInput input;
    input.setSender(ObjectRef(7u));
    input.setInputId(StringID(0x01020304u));
    input.setValue(1.5f);
    EXPECT_EQ(writeObject(input, ESerialize_Data_Save), words({1, 7, 0x01020304u, floatBits(1.5f)}));

    EventFlip flip;
    flip.setMode(EventFlip::Flip_Flipped);
    EXPECT_EQ(writeObject(flip, ESerialize_Data_Save), words({1, 0, 1}));

    // Only apply travels; position, angle, reset and flip are runtime.
    EventTeleport teleport;
    teleport.setApply(false);
    teleport.setPosition(Vec3d(1.f, 2.f, 3.f));
    teleport.setReset(true);
    EXPECT_EQ(writeObject(teleport, ESerialize_Data_Save), words({1, 0, 0}));

    // Events without a payload of their own carry only the sender.
    EventQueryPosition query;
    query.setSender(ObjectRef(9u));
    EXPECT_EQ(writeObject(query, ESerialize_Data_Save), words({1, 9}));

    // A class derived from another event class: the base's payload, then its
    // own (none).
    TestHitTrigger hit;
    hit.setActivated(true);
    EXPECT_EQ(writeObject(hit, ESerialize_Data_Save), words({1, 0, 1, 0}));
}

TEST(EventPayload, HandWrittenCookedBytesRead)
{
    // EventGeneric: sender, id, value.
    EventGeneric generic;
    ASSERT_TRUE(readObject(words({1, 0x30u, 0xCAFEF00Du, 1}), generic, ESerialize_Data_Load));
    EXPECT_EQ(generic.getSender().getValue(), 0x30u);
    EXPECT_EQ(generic.getId().getId(), 0xCAFEF00Du);
    EXPECT_TRUE(generic.getValue());

    // EventTriggerTag: sender, tag, value; a checkpoint load has no sender.
    EventTriggerTag tag;
    ASSERT_TRUE(readObject(words({1, 0x11u, 0x22u}), tag, ESerialize_Checkpoint_Load));
    EXPECT_FALSE(tag.getSender().isValid());
    EXPECT_EQ(tag.getTag().getId(), 0x11u);
    EXPECT_EQ(tag.getValue(), 0x22u);

    // Truncated data fails the read instead of running past the end.
    EventTimeFactor factor;
    EXPECT_FALSE(readObject(words({1, 0, floatBits(2.f)}), factor, ESerialize_Data_Load));
}

TEST(EventClone, CopiesSenderAndSerializedFieldsAndDefaultsTheRest)
{
    EventTeleport teleport;
    teleport.setSender(ObjectRef(0x44u));
    teleport.setApply(false);
    teleport.setPosition(Vec3d(5.f, 6.f, 7.f));
    teleport.setAngle(1.f);
    teleport.setReset(true);
    Event* copy = cloneEvent(&teleport);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsClassCRC(EventTeleport::GetClassCRCStatic()));
    auto* teleportCopy = static_cast<EventTeleport*>(copy);
    EXPECT_EQ(teleportCopy->getSender().getValue(), 0x44u);
    EXPECT_FALSE(teleportCopy->getApply());
    EXPECT_EQ(teleportCopy->getPosition().x, 0.f);
    EXPECT_EQ(teleportCopy->getPosition().z, 0.f);
    EXPECT_EQ(teleportCopy->getAngle(), 0.f);
    EXPECT_FALSE(teleportCopy->getReset());
    delete copy;

    EventTrigger trigger;
    trigger.setActivated(true);
    trigger.setActivator(ObjectRef(0x99u));
    trigger.setFromRetriggerOnCheckpoint(true);
    Event* triggerCopy = cloneEvent(&trigger);
    ASSERT_NE(triggerCopy, nullptr);
    EXPECT_TRUE(static_cast<EventTrigger*>(triggerCopy)->getActivated());
    EXPECT_EQ(triggerCopy->getActivator().getValue(), 0x99u);
    EXPECT_FALSE(triggerCopy->getFromRetriggerOnCheckpoint());

    // Into an event of another class: refused.
    EventPause pause;
    EXPECT_FALSE(cloneEventInto(&trigger, &pause));
    delete triggerCopy;
}

TEST(MultiEventTest, ListRoundTripsThroughTheEventFactory)
{
    EventFactoryScope scope;
    MultiEvent source;
    auto* flip = new (MemoryId::mId_Factory) EventFlip();
    flip->setMode(EventFlip::Flip_NotFlipped);
    auto* pause = new (MemoryId::mId_Factory) EventPause();
    pause->setPause(false);
    ASSERT_TRUE(source.addEvent(flip));
    ASSERT_TRUE(source.addEvent(pause));

    // Sender, count, then per element its class id and payload.
    const Bytes bytes = writeObject(source, ESerialize_Data_Save);
    EXPECT_EQ(bytes, words({1, 0, 2, EventFlip::GetClassCRCStatic(), 0, 0, EventPause::GetClassCRCStatic(), 0, 0}));

    MultiEvent copy;
    ASSERT_TRUE(readObject(bytes, copy, ESerialize_Data_Load));
    ASSERT_EQ(copy.getEventCount(), 2u);
    ASSERT_TRUE(copy.getEvent(0)->IsClassCRC(EventFlip::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<EventFlip*>(copy.getEvent(0))->getMode(), EventFlip::Flip_NotFlipped);
    ASSERT_TRUE(copy.getEvent(1)->IsClassCRC(EventPause::GetClassCRCStatic()));
    EXPECT_FALSE(static_cast<EventPause*>(copy.getEvent(1))->getPause());

    // Cloned through the factory-created copy too.
    Event* clone = cloneEvent(&source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<MultiEvent*>(clone)->getEventCount(), 2u);
    delete clone;
}

TEST(MultiEventTest, ReadingOverAListReusesSameClassesAndDeletesSurplus)
{
    EventFactoryScope scope;
    MultiEvent target;
    auto* keptFlip = new (MemoryId::mId_Factory) EventFlip();
    ASSERT_TRUE(target.addEvent(keptFlip));
    ASSERT_TRUE(target.addEvent(new (MemoryId::mId_Factory) EventReset()));
    ASSERT_TRUE(target.addEvent(new (MemoryId::mId_Factory) EventDie()));

    // Two elements: a flip (read into the existing one) and a pause (replaces
    // the reset); the third element is deleted (the leak check sees it).
    const Bytes bytes = words({1, 0, 2, EventFlip::GetClassCRCStatic(), 0, 1, EventPause::GetClassCRCStatic(), 0, 1});
    ASSERT_TRUE(readObject(bytes, target, ESerialize_Data_Load));
    ASSERT_EQ(target.getEventCount(), 2u);
    EXPECT_EQ(target.getEvent(0), keptFlip);
    EXPECT_EQ(keptFlip->getMode(), EventFlip::Flip_Flipped);
    EXPECT_TRUE(target.getEvent(1)->IsClassCRC(EventPause::GetClassCRCStatic()));

    // An element stored as absent is dropped from the list.
    MultiEvent withAbsent;
    ASSERT_TRUE(readObject(words({1, 0, 2, 0xFFFFFFFFu, EventReset::GetClassCRCStatic(), 0}), withAbsent,
                           ESerialize_Data_Load));
    ASSERT_EQ(withAbsent.getEventCount(), 1u);
    EXPECT_TRUE(withAbsent.getEvent(0)->IsClassCRC(EventReset::GetClassCRCStatic()));
}

TEST(MultiEventTest, DamagedListFailsWithALogLine)
{
    EventFactoryScope scope;
    ZOR::Test::LogLineCapture log;
    MultiEvent target;
    // A count far beyond the bytes left, then an unknown class id.
    const bool hugeCount = readObject(words({1, 0, 0x10000000u}), target, ESerialize_Data_Load);
    MultiEvent unknown;
    const bool unknownClass = readObject(words({1, 0, 1, 0x0BADC1A5u, 0}), unknown, ESerialize_Data_Load);
    // Well-formed lists nested in lists far deeper than any data holds: the
    // read stops instead of recursing until the stack runs out.
    Bytes deep = words({1, 0});
    for (int level = 0; level < 5000; ++level)
    {
        const Bytes nested = words({1, MultiEvent::GetClassCRCStatic(), 0});
        deep.insert(deep.end(), nested.begin(), nested.end());
    }
    const Bytes innermostEmpty = words({0});
    deep.insert(deep.end(), innermostEmpty.begin(), innermostEmpty.end());
    MultiEvent nested;
    const bool deepNesting = readObject(deep, nested, ESerialize_Data_Load);
    EXPECT_FALSE(hugeCount);
    EXPECT_FALSE(unknownClass);
    EXPECT_FALSE(deepNesting);
    EXPECT_EQ(target.getEventCount(), 0u);
    EXPECT_EQ(unknown.getEventCount(), 0u);
    EXPECT_GE(log.errors, 3);
}
