// ObjectPath from outside data: the serialized form (cooked scenes, saves)
// and the text form. The first byte chooses the form; the rest is the input.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"

#include <cstdint>
#include <cstdlib>

using namespace ZOR;
using Fuzz::check;

namespace
{
void fromStream(const u8* data, size_t size)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    ObjectPath path(String8("old.isc|level|id"));
    {
        CSerializerObjectBinary reader(&archive, false);
        reader.Serialize("path", path);
        if (reader.hasFailed())
            return;
    }
    // What was read writes back and reads again to an equal path.
    ArchiveMemory written;
    {
        CSerializerObjectBinary writer(&written, false);
        writer.Serialize("path", path);
    }
    written.rewindForReading();
    ObjectPath again;
    CSerializerObjectBinary reader(&written, false);
    reader.Serialize("path", again);
    check(!reader.hasFailed());
    check(again == path);
}

void fromText(const u8* data, size_t size)
{
    String8 text(reinterpret_cast<const char*>(data), static_cast<u32>(size));
    ObjectPath path(text);
    String8 out;
    path.toString(out);
    check(ObjectPath(out) == path);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size == 0 || size > 4096)
        return 0;
    if (data[0] & 1)
        fromStream(data + 1, size - 1);
    else
        fromText(data + 1, size - 1);
    return 0;
}
