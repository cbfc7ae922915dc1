#pragma once

#include <vector>

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <gtest/gtest.h>

namespace ZOR
{
// The bytes written into a memory archive so far (empty when none were).
inline std::vector<u8> bytesOf(const ArchiveMemory& archive)
{
    const u8* data = archive.getData();
    return data ? std::vector<u8>(data, data + archive.getLength()) : std::vector<u8>();
}

// The object's cooked bytes, as its data pass writes them.
template <typename T>
std::vector<u8> cookedBytesOf(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, ESerialize_Data_Save);
    EXPECT_FALSE(serializer.hasFailed());
    return bytesOf(archive);
}

// Reads the object from cooked bytes: true when the read neither failed nor
// left bytes over.
template <typename T>
bool readCookedBytes(T& object, const std::vector<u8>& bytes)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}
} // namespace ZOR
