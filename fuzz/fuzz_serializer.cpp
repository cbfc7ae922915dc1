// Reads a small object tree (values, strings, paths, containers, polymorphic
// members made by class id) with the binary serializer from arbitrary bytes.
// Whatever the bytes, the read must end without a crash or an over-read;
// a read that succeeds must give a tree that writes and reads back stably.
#include "../tests/core/serializer/SerializerTestObjects.h"
#include "FuzzSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <cstdint>
#include <cstdlib>

namespace
{
using namespace ZOR;
using namespace ZOR::SerializerTest;

bool readTree(const u8* data, size_t size, TestRoot& root)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    CSerializerObjectBinary serializer(&archive, false);
    root.Serialize(&serializer, ESerialize_Data_Save);
    return !serializer.hasFailed();
}

void writeTree(TestRoot& root, ArchiveMemory& archive)
{
    CSerializerObjectBinary serializer(&archive, false);
    root.Serialize(&serializer, ESerialize_Data_Save);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 20)
        return 0;
    TestRoot root;
    if (readTree(data, size, root))
    {
        // Written again, read again, written once more: the same bytes.
        ArchiveMemory first;
        writeTree(root, first);
        TestRoot again;
        if (!readTree(first.getData(), static_cast<size_t>(first.getLength()), again))
            std::abort();
        ArchiveMemory second;
        writeTree(again, second);
        Fuzz::checkSameBytes(first, second);
    }
    return 0;
}
