#pragma once

// Reading and writing a cooked object the way the loaders do (binary
// serializer, data load), for the targets that check a round trip.

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/types.h"

#include <cstddef>

namespace ZOR::Fuzz
{
// Reads 'object' from the bytes; false when the serializer failed.
template <class T>
bool readCooked(const u8* data, size_t size, T& object)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    object.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

// Writes 'object' into 'out'.
template <class T>
void writeCooked(T& object, ArchiveMemory& out)
{
    CSerializerObjectBinary writer;
    writer.Init(&out, false);
    object.Serialize(&writer, ESerialize_Data_Load);
}
} // namespace ZOR::Fuzz
