// Reads arbitrary bytes as a cooked event list (data version, count, then per
// element its class id and payload) through the event factory the game's
// interface fills (the engine's events and the game's own). A read either
// fails or gives only events of registered classes; a list that read well
// writes out and reads back to the same bytes.
#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/MultiEvent.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
using EventList = MultiEvent::EventList;

void clearList(EventList& list)
{
    for (u32 i = 0; i < list.size(); ++i)
        delete list[i];
    list.clear();
}

bool readList(const u8* data, u32 size, EventList& list)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    CSerializerObjectBinary serializer(&archive, false);
    serializer.Serialize(nullptr, list, getEventFactory(), ESerialize_Data_Load);
    check(archive.getPosition() <= archive.getLength());
    return !serializer.hasFailed();
}

void writeList(EventList& list, ArchiveMemory& archive)
{
    CSerializerObjectBinary serializer(&archive, false);
    serializer.Serialize(nullptr, list, getEventFactory(), ESerialize_Data_Save);
    check(!serializer.hasFailed());
}

bool sameBytes(const ArchiveMemory& a, const ArchiveMemory& b)
{
    return a.getLength() == b.getLength() && std::memcmp(a.getData(), b.getData(), a.getLength()) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    Fuzz::gameFactories();

    EventList list;
    const bool ok = readList(data, static_cast<u32>(size), list);
    for (u32 i = 0; i < list.size(); ++i)
    {
        check(list[i] != nullptr);
        check(getEventClassInfo(list[i]->GetObjectClassCRC()) != nullptr);
    }
    if (ok)
    {
        // What was read writes out and reads back unchanged.
        ArchiveMemory first;
        writeList(list, first);
        EventList again;
        check(readList(first.getData(), static_cast<u32>(first.getLength()), again));
        check(again.size() == list.size());
        ArchiveMemory second;
        writeList(again, second);
        check(sameBytes(first, second));
        clearList(again);
    }
    clearList(list);
    return 0;
}
