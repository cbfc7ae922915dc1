// Reads arbitrary bytes as JSON text and walks every element and member of
// what parsed, reading names, strings and numbers on the way. A text that
// does not parse gives a reader with nothing in it.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/online/JsonReader.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
u32 walk(const online::JsonReader& reader, u32 depth)
{
    u32 count = 1;
    (void)reader.getNameString();
    (void)reader.getValueString();
    (void)reader.getValueInteger();
    if (depth > 64)
        return count;
    for (const online::JsonReader& element : reader.getValueArray())
        count += walk(element, depth + 1);
    for (const online::JsonReader& member : reader.getItems())
        count += walk(member, depth + 1);
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    const online::JsonReader reader(String8(reinterpret_cast<const char*>(data), static_cast<u32>(size)));
    if (!reader.isValid())
    {
        check(reader.getItems().size() == 0 && reader.getValueArray().size() == 0);
        return 0;
    }
    // An array or object reader and its copy list the same children.
    const online::JsonReader copy = reader;
    check(copy.getItems().size() == reader.getItems().size());
    check(copy.getValueArray().size() == reader.getValueArray().size());
    walk(reader, 0);
    return 0;
}
