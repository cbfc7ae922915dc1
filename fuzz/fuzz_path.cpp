// Path from outside data: the archive form (bundles, saves) and texts.
// The first byte chooses the form; the rest is the input.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
void fromArchive(const u8* data, size_t size)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    Path path("previous/value.bin");
    const bool ok = path.serialize(archive);
    check(ok == archive.isValid());
    if (!ok)
    {
        check(path.isEmpty());
        return;
    }
    // What was read writes back and reads again to the same path.
    ArchiveMemory written;
    check(path.serialize(written));
    written.rewindForReading();
    Path again;
    check(again.serialize(written));
    check(again == path);
    check(again.getStringID() == path.getStringID());
    check(again.getFlags() == path.getFlags());
}

void fromText(const u8* data, size_t size)
{
    String8 text(reinterpret_cast<const char*>(data), static_cast<u32>(size));
    Path path(text, 0);
    check(std::strlen(path.getBasename()) <= Path::MaxBasenameLength);
    check(path.getDirectoryLength() <= Path::MaxTextLength);

    // Setting the normalised text again changes nothing.
    String8 normalised;
    path.toString8(normalised);
    Path again(normalised, 0);
    check(again == path);
    check(again.getStringID() == path.getStringID());

    check(path.isInsideDirectory(path.getDirectory()));
    Path changed = path.copyAndChangeExtension(text);
    changed.getStringID();
    Path appended = path.copyAndAppend(text);
    appended.getStringID();
    Path joined = path.copyAndAppendPath(path);
    joined.getDepth();
    path.getExtension();
    path.getBasenameWithoutExtension();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size == 0 || size > 4096)
        return 0;
    if (data[0] & 1)
        fromArchive(data + 1, size - 1);
    else
        fromText(data + 1, size - 1);
    return 0;
}
