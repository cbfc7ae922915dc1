#include "EngineObjects.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/events/EventFactory.h"
#include "engine/events/MultiEvent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

// Empties a chain of multi-events from its far end: deleting it from the top
// would recurse once per level.
void emptyFromTheFarEnd(MultiEvent& top)
{
    while (!top.getEvents().empty())
    {
        MultiEvent* parent = &top;
        while (!static_cast<MultiEvent*>(parent->getEvents()[0])->getEvents().empty())
            parent = static_cast<MultiEvent*>(parent->getEvents()[0]);
        parent->clearEvents();
    }
}

// Multi-events each holding the next, levels deep, as written.
Bytes nestedEvents(u32 levels)
{
    MultiEvent top;
    MultiEvent* last = &top;
    for (u32 i = 1; i < levels; ++i)
    {
        MultiEvent* next = new MultiEvent();
        last->addEvent(next);
        last = next;
    }
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    Event* event = &top;
    writer.SerializeObject("event", event, getEventFactory(), ESerialize_Data_Save);
    EXPECT_FALSE(writer.hasFailed());
    emptyFromTheFarEnd(top);
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

struct Read
{
    const Bytes* bytes = nullptr;
    bool failed = true;
    u32 levels = 0;
};

u32 readEvents(void* userData)
{
    Read* read = static_cast<Read*>(userData);
    ArchiveMemory archive(read->bytes->data(), static_cast<i32>(read->bytes->size()));
    CSerializerObjectBinary reader(&archive, false);
    Event* event = nullptr;
    reader.SerializeObject("event", event, getEventFactory(), ESerialize_Data_Load);
    read->failed = reader.hasFailed();
    for (Event* e = event; e != nullptr && e->IsClassCRC(MultiEvent::GetClassCRCStatic());)
    {
        ++read->levels;
        const MultiEvent::EventList& inner = static_cast<MultiEvent*>(e)->getEvents();
        e = inner.empty() ? nullptr : inner[0];
    }
    if (read->levels > 0)
        emptyFromTheFarEnd(*static_cast<MultiEvent*>(event));
    delete event;
    return 0;
}
} // namespace

// The scene-loading thread reads actor files, whose event members may nest
// multi-events as deep as the reader accepts. Its table row asks for a 64 KiB
// stack, which such a read overflows (between 400 and 450 levels in an
// optimised build, between 128 and 256 under the address sanitizer): the
// thread must get enough.
TEST(NestedEvents, ReadWholeOnTheSceneLoadingThreadAsDeepAsTheReaderAccepts)
{
    EngineObjects engine(false);
    ObjectFactory factory("Event");
    ObjectFactory* const previous = getEventFactory();
    registerEngineEventClasses(factory);
    setEventFactory(&factory);

    const u32 deepest = CSerializerObject::MaxObjectDepth;
    const Bytes bytes = nestedEvents(deepest);
    Read read;
    read.bytes = &bytes;
    Thread thread;
    const i32 created = thread.create(&readEvents, &read, ThreadSettings::m_settings[eThreadId_WorldLogicLoader]);
    const bool joined = created == 0 && thread.join();
    setEventFactory(previous);
    ASSERT_EQ(created, 0);
    EXPECT_TRUE(joined);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.levels, deepest);
}
