// Drives memory-archive reads from arbitrary bytes: primitives, raw blocks,
// nested archives, version words and pointer links. Input layout: one byte n,
// then n script bytes naming the reads, then the archive's data.
#include "FuzzSupport.h"
#include "core/archive/ArchiveLinker.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/Versioning.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
void checkArchive(const ArchiveMemory& archive)
{
    check(archive.getPosition() >= 0);
    check(archive.getPosition() <= archive.getLength());
    check(archive.getLength() <= archive.getCapacity());
    check(archive.getBytesLeft() == archive.getLength() - archive.getPosition());
}

template <typename T>
void readValue(ArchiveMemory& archive)
{
    const bool failedBefore = archive.hasFailed();
    const i32 left = archive.getBytesLeft();
    T value = T(1);
    archive.serialize(value);
    // A read that does not fit yields zero and fails the archive.
    if (failedBefore || left < static_cast<i32>(sizeof(T)))
    {
        check(archive.hasFailed());
        check(value == T(0));
    }
}

int s_objects[4];

void runScript(ArchiveMemory& archive, const u8* script, size_t length, int depth)
{
    for (size_t i = 0; i < length; ++i)
    {
        const u8 op = script[i];
        switch (op % 16)
        {
        case 0:
            readValue<u8>(archive);
            break;
        case 1:
            readValue<u16>(archive);
            break;
        case 2:
            readValue<u32>(archive);
            break;
        case 3:
            readValue<u64>(archive);
            break;
        case 4:
            readValue<f32>(archive);
            break;
        case 5:
            readValue<f64>(archive);
            break;
        case 6:
        {
            bool value = true;
            archive.serialize(value);
            break;
        }
        case 7:
        {
            u8 block[64];
            const i32 size = op >> 2; // 1 .. 63
            archive.serializeBlock8(block, size);
            break;
        }
        case 8:
        {
            // A nested archive, read in turn by the rest of the script (which
            // is then used up: every script byte runs once, whatever the
            // nesting).
            ArchiveMemory inner;
            inner.serialize(archive);
            checkArchive(inner);
            check(inner.getPosition() == 0);
            check(inner.getLinker() == nullptr);
            if (depth < 4)
            {
                runScript(inner, script + i + 1, length - i - 1, depth + 1);
                checkArchive(archive);
                return;
            }
            break;
        }
        case 9:
            // The fuzzer only looks for crashes and leaks.
            static_cast<void>(Versioning::serializeVersion(archive, op));
            break;
        case 10:
            archive.createLinker();
            break;
        case 11:
            archive.registerLink(&s_objects[op % 4]);
            break;
        case 12:
        {
            int* pointer = &s_objects[0];
            archive.serializeLink(pointer, (op & 0x10) != 0);
            if ((op & 0x10) && pointer)
                check(pointer >= s_objects && pointer < s_objects + 4);
            else if (!(op & 0x10) && archive.getLinker())
                archive.getLinker()->getLink(ArchiveMemory::getLinkKeyFromPointer(pointer));
            break;
        }
        case 13:
            archive.setPosition(archive.getPosition() - static_cast<i32>(op >> 4));
            break;
        case 14:
        {
            // Copies carry on reading where the original was.
            ArchiveMemory copy(archive);
            checkArchive(copy);
            u32 value = 0;
            copy.serialize(value);
            break;
        }
        default:
        {
            // Write what is left into a fresh archive and read it back as nested.
            ArchiveMemory writer;
            const i32 left = archive.getBytesLeft();
            if (left > 0 && !archive.hasFailed())
                writer.serializeInternalWrite(archive.getData() + archive.getPosition(), left);
            ArchiveMemory outer;
            writer.serialize(outer);
            outer.rewindForReading();
            ArchiveMemory back;
            back.serialize(outer);
            check(!outer.hasFailed());
            check(back.getLength() == writer.getLength());
            check(back.getLength() == 0 ||
                  std::memcmp(back.getData(), writer.getData(), static_cast<size_t>(back.getLength())) == 0);
            break;
        }
        }
        checkArchive(archive);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size == 0)
        return 0;
    size_t scriptLength = data[0];
    if (scriptLength > size - 1)
        scriptLength = size - 1;
    const u8* script = data + 1;
    const u8* payload = script + scriptLength;
    const size_t payloadLength = size - 1 - scriptLength;
    if (payloadLength > 0x7FFFFFFF)
        return 0;

    ArchiveMemory archive(payloadLength ? payload : nullptr, static_cast<i32>(payloadLength));
    checkArchive(archive);
    runScript(archive, script, scriptLength, 0);
    return 0;
}
