#include "GameEventTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/StringID.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

using namespace ZOR;

namespace GameEventTests
{
namespace
{
constexpr u32 kCheckpointSave = 0x08;
constexpr u32 kCheckpointLoad = 0x04;
constexpr u32 kDataSave = 0x80;
constexpr u32 kDataLoad = 0x40;

Bytes archiveBytes(const ArchiveMemory& archive, u32 skip)
{
    const u8* data = archive.getData();
    const u32 length = static_cast<u32>(archive.getLength());
    return skip <= length ? Bytes(data + skip, data + length) : Bytes();
}

Bytes concat(const Bytes& a, const Bytes& b)
{
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

Bytes word(u32 value)
{
    BigEndianWriter out;
    out.u(value);
    return out.bytes;
}

std::unique_ptr<Event> filled(const GameEventCase& c)
{
    std::unique_ptr<Event> event(c.create());
    if (event && c.fill)
        c.fill(*event);
    return event;
}
} // namespace

TestEventFactory::TestEventFactory() : m_factory("gameTestEvents"), m_previous(getEventFactory())
{
    registerEngineEventClasses(m_factory);
    registerEngineHeldGameplayEventClasses(m_factory);
    setEventFactory(&m_factory);
}

TestEventFactory::~TestEventFactory()
{
    setEventFactory(m_previous);
}

void TestEventFactory::add(const std::vector<GameEventCase>& table)
{
    for (const GameEventCase& c : table)
    {
        if (c.registerIn)
            c.registerIn(m_factory);
    }
}

Bytes writeBinary(Event& event, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    // The stream's head: the data version.
    return archiveBytes(archive, 4);
}

bool readBinary(const Bytes& payload, Event& event, u32 flags)
{
    const Bytes stream = concat(word(1), payload);
    ArchiveMemory archive(stream.data(), static_cast<i32>(stream.size()));
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

Bytes writeInPlaceStream(Event& event, u32 flags)
{
    ArchiveMemory archive;
    CSerializerLoadInPlace serializer;
    serializer.Init(&archive, false);
    event.Serialize(&serializer, flags);
    serializer.close();
    EXPECT_FALSE(serializer.hasFailed());
    return archiveBytes(archive, 0);
}

Bytes writeInPlace(Event& event, u32 flags)
{
    // The stream's head: the data version and the block size.
    const Bytes stream = writeInPlaceStream(event, flags);
    return stream.size() >= 8 ? Bytes(stream.begin() + 8, stream.end()) : Bytes();
}

Event* readInPlace(const Bytes& stream, const ObjectFactory::ClassInfo& info, u32 flags, u8*& block)
{
    ArchiveMemory archive(stream.data(), static_cast<i32>(stream.size()));
    CSerializerLoadInPlace loader;
    loader.Init(&archive, false);
    block = loader.getBlock();
    Event* event = loader.hasFailed() ? nullptr : loader.getAllocator().allocObjFromFactory<Event>(info);
    if (event)
        event->Serialize(&loader, flags);
    const bool read = event && !loader.hasFailed() && loader.getBytesLeft() == 0;
    loader.close();
    if (!read)
    {
        destroyInPlace(event, block);
        block = nullptr;
        return nullptr;
    }
    return event;
}

void destroyInPlace(Event* event, u8* block)
{
    if (event)
        event->~Event();
    Memory::free(block);
}

Bytes defaultSenderBytes()
{
    return word(ObjectRef::InvalidRef.getValue());
}

Bytes golden(const GameEventCase& c, bool sizeRecords)
{
    PayloadWriter out;
    out.sizeRecords = sizeRecords;
    c.golden(out);
    return out.out.bytes;
}

void expectIdentity(const GameEventCase& c, const std::vector<const GameEventCase*>& others)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<Event> event(c.create());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(c.classId, StringID(c.name).getId());
    EXPECT_EQ(event->GetObjectClassCRC(), c.classId);
    ASSERT_FALSE(c.chain.empty());
    EXPECT_EQ(event->GetObjectClassName(), c.chain.front());
    EXPECT_STREQ(c.chain.front(), c.name);
    EXPECT_STREQ(c.chain.back(), "Event");

    std::vector<u32> chainIds;
    for (const char* name : c.chain)
    {
        const u32 id = StringID(name).getId();
        chainIds.push_back(id);
        EXPECT_TRUE(event->IsClassCRC(id)) << name;
        EXPECT_TRUE(event->IsClass(name)) << name;
        // The same text elsewhere is not the class's name; its text, in any
        // case, names it.
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        EXPECT_TRUE(event->IsClassCmp(lower.c_str())) << name;
        const std::string copy(name);
        EXPECT_FALSE(event->IsClass(copy.c_str())) << name;
    }

    std::vector<const char*> otherNames = {EventTrigger::GetClassNameStatic(), EventGeneric::GetClassNameStatic(),
                                           EventBase::GetClassNameStatic(), EventPlayerSession::GetClassNameStatic(),
                                           EventGameProgression::GetClassNameStatic()};
    for (const GameEventCase* other : others)
        otherNames.push_back(other->chain.front());
    for (const char* name : otherNames)
    {
        const u32 id = StringID(name).getId();
        if (std::find(chainIds.begin(), chainIds.end(), id) != chainIds.end())
            continue;
        EXPECT_FALSE(event->IsClassCRC(id)) << name;
        EXPECT_FALSE(event->IsClass(name)) << name;
        EXPECT_FALSE(event->IsClassCmp(name)) << name;
    }
    EXPECT_FALSE(event->IsClassCRC(0x12345678u));

    std::unique_ptr<IRTTIObject> made(event->CreateNewObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), c.classId);
}

void expectGoldenBytes(const GameEventCase& c)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<Event> event(c.create());
    ASSERT_NE(event, nullptr);
    const Bytes plain = golden(c, false);
    const Bytes sized = golden(c, true);
    const Bytes sender = defaultSenderBytes();

    EXPECT_EQ(writeBinary(*event, kCheckpointSave), plain);
    EXPECT_EQ(writeBinary(*event, kDataSave), concat(sender, plain));
    const u32 recorded = c.recordedSize != 0 ? c.recordedSize : c.size;
    EXPECT_EQ(writeInPlace(*event, kCheckpointSave), concat(word(recorded), sized));
    EXPECT_EQ(writeInPlace(*event, kDataSave), concat(word(recorded), concat(sender, sized)));

    // The golden bytes read back give the defaults again.
    std::unique_ptr<Event> checkpoint(c.create());
    EXPECT_TRUE(readBinary(plain, *checkpoint, kCheckpointLoad));
    EXPECT_EQ(writeBinary(*checkpoint, kCheckpointSave), plain);
    std::unique_ptr<Event> data(c.create());
    EXPECT_TRUE(readBinary(concat(sender, plain), *data, kDataLoad));
    EXPECT_EQ(writeBinary(*data, kDataSave), concat(sender, plain));
}

void expectRoundTrip(const GameEventCase& c)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<Event> source = filled(c);
    ASSERT_NE(source, nullptr);
    source->setSender(ObjectRef(0x01020304u));
    std::unique_ptr<Event> defaults(c.create());

    const struct
    {
        u32 save;
        u32 load;
    } passes[] = {{kCheckpointSave, kCheckpointLoad}, {kDataSave, kDataLoad}};
    for (const auto& pass : passes)
    {
        const Bytes written = writeBinary(*source, pass.save);
        if (c.fill)
        {
            EXPECT_NE(written, writeBinary(*defaults, pass.save)) << "the filled payload looks like the defaults";
        }
        std::unique_ptr<Event> copy(c.create());
        ASSERT_TRUE(readBinary(written, *copy, pass.load)) << pass.load;
        EXPECT_EQ(writeBinary(*copy, pass.save), written) << pass.load;
        EXPECT_EQ(copy->getSender().getValue(),
                  pass.save == kDataSave ? 0x01020304u : ObjectRef::InvalidRef.getValue());
    }
}

void expectCreatedFromData(const GameEventCase& c, TestEventFactory& factory)
{
    SCOPED_TRACE(c.name);
    ObjectFactory& events = factory.get();
    if (!c.registerIn)
    {
        EXPECT_EQ(events.getClassInfo(c.classId), nullptr);
        EXPECT_EQ(events.CreateObject<Event>(c.classId), nullptr);
        return;
    }
    const ObjectFactory::ClassInfo* info = events.getClassInfo(c.classId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_size, c.size);
    EXPECT_EQ(info->m_alignment, 8u);
    EXPECT_TRUE(info->m_isClassCRC(Event::GetClassCRCStatic()));

    std::unique_ptr<Event> source = filled(c);
    const Bytes data = writeBinary(*source, kDataSave);
    std::unique_ptr<Event> made(events.CreateObject<Event>(c.classId));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), c.classId);
    EXPECT_TRUE(readBinary(data, *made, kDataLoad));
    EXPECT_EQ(writeBinary(*made, kDataSave), data);

    // In place: the object is built in the block by its placement creation.
    u8* block = nullptr;
    Event* placed = readInPlace(writeInPlaceStream(*source, kDataSave), *info, kDataLoad, block);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(block));
    EXPECT_EQ(writeBinary(*placed, kDataSave), data);
    destroyInPlace(placed, block);
}

void expectDelivered(const GameEventCase& c)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<Event> event(c.create());
    ASSERT_NE(event, nullptr);
    const bool ownIdKnown = c.registerIn != nullptr;

    Actor actor;
    CountingListener onEvent, onClass;
    actor.registerEvent(Event::GetClassCRCStatic(), &onEvent);
    if (ownIdKnown)
        actor.registerEvent(c.classId, &onClass);
    actor.onEvent(event.get());
    EXPECT_EQ(onEvent.calls, 1);
    EXPECT_EQ(onClass.calls, ownIdKnown ? 1 : 0);

    EventManager manager;
    CountingListener all, own, trigger;
    manager.registerEvent(Event::GetClassCRCStatic(), &all);
    manager.registerEvent(c.classId, &own);
    manager.registerEvent(EventTrigger::GetClassCRCStatic(), &trigger);
    manager.broadcastEvent(event.get());
    EXPECT_EQ(all.calls, 1);
    EXPECT_EQ(own.calls, 1);
    EXPECT_EQ(trigger.calls, event->IsClassCRC(EventTrigger::GetClassCRCStatic()) ? 1 : 0);
}

void runOverTable(const std::vector<GameEventCase>& table, void (*check)(const GameEventCase&))
{
    for (const GameEventCase& c : table)
        check(c);
}
} // namespace GameEventTests
