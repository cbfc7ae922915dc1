// Reads String8 and StringID archive forms from arbitrary bytes.
//
// Input: one mode byte, then the archive bytes. Mode bit 0: the strings to
// read into start with a long heap text; bit 1: they start pointed in place
// at a small block; bit 2: an id is read after every string. Each text that
// reads back is written again and must give the same bytes.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/thread/Thread.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
bool setUpOnce()
{
    Fuzz::quietLog();
    ThreadInfo::registerThreadEngineIndex(0);
    String8::createThreadsData();
    return true;
}

// One string read from the archive, in a frame of its own so that it can take a slot.
bool readOne(ArchiveMemory& in, u8 mode)
{
    char block[8] = "block";
    String8 s;
    if (mode & 1)
        s.setText("an earlier text that is longer than the one slot of 255 characters could hold ......"
                  "..........................................................................................."
                  "...........................................................................................");
    if (mode & 2)
        s.setLoadInPlace(block, 5);

    const i32 before = in.getPosition();
    const bool ok = s.serialize(in);
    if (!ok)
    {
        check(in.hasFailed());
        check(s.getLen() == 0);
        return false;
    }
    const u32 length = s.getLen();
    check(s.cStr()[length] == 0);
    check(in.getPosition() - before == static_cast<i32>(4 + length));

    ArchiveMemory out;
    check(s.serialize(out));
    check(out.getLength() == static_cast<i32>(4 + length));
    check(std::memcmp(out.getData(), in.getData() + before, 4 + length) == 0);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUpOnce();
    (void)ready;
    if (size == 0 || size > 1 << 20)
        return 0;
    const u8 mode = data[0];
    ArchiveMemory in(size > 1 ? data + 1 : nullptr, static_cast<i32>(size - 1));
    for (int i = 0; i < 64 && in.getBytesLeft() > 0; ++i)
    {
        if (!readOne(in, mode))
            break;
        if (mode & 4)
        {
            StringID id;
            const bool ok = id.serialize(in);
            check(ok || (in.hasFailed() && id == StringID::Invalid));
            if (!ok)
                break;
        }
        String8::updateThreadsData();
    }
    return 0;
}
