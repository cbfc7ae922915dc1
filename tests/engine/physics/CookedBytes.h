#pragma once

// Cooked fixtures laid out by hand (big-endian values after the data
// version), and reading or writing an object through the binary serializer
// the way scene and template loads do.

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/types.h"

#include <cstring>
#include <vector>

namespace ZOR::CookedBytes
{
class Writer
{
public:
    Writer() { u32v(1); } // data version

    Writer& u32v(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    Writer& f32v(f32 v)
    {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        return u32v(bits);
    }
    Writer& vec(f32 x, f32 y) { return f32v(x).f32v(y); }

    const std::vector<u8>& bytes() const { return m_bytes; }

private:
    std::vector<u8> m_bytes;
};

// Reads the object from bytes; false when the serializer failed.
template <class T>
bool read(const std::vector<u8>& bytes, T& object)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    object.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

template <class T>
std::vector<u8> write(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    object.Serialize(&writer, ESerialize_Data_Save);
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}
} // namespace ZOR::CookedBytes
