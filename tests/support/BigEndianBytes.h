#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/types.h"

// Big-endian bytes written by hand, as the binary serializer lays them out, so
// that a mistake made alike in the engine's writer and reader shows.
struct BigEndianBytes
{
    std::string data;

    BigEndianBytes& u32be(ZOR::u32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            data.push_back(static_cast<char>(v >> s));
        return *this;
    }
    BigEndianBytes& f32be(ZOR::f32 v)
    {
        ZOR::u32 bits;
        std::memcpy(&bits, &v, 4);
        return u32be(bits);
    }
};

// The same words into a byte vector, with length-prefixed texts and vectors.
struct BigEndianWriter
{
    std::vector<ZOR::u8> bytes;

    BigEndianWriter& u(ZOR::u32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            bytes.push_back(static_cast<ZOR::u8>(v >> s));
        return *this;
    }
    BigEndianWriter& f(ZOR::f32 value)
    {
        ZOR::u32 bits;
        std::memcpy(&bits, &value, 4);
        return u(bits);
    }
    BigEndianWriter& text(const char* t)
    {
        u(static_cast<ZOR::u32>(std::strlen(t)));
        bytes.insert(bytes.end(), t, t + std::strlen(t));
        return *this;
    }
    BigEndianWriter& v2(ZOR::f32 x, ZOR::f32 y) { return f(x).f(y); }
    BigEndianWriter& v3(ZOR::f32 x, ZOR::f32 y, ZOR::f32 z) { return f(x).f(y).f(z); }
};

// Overwrites the four bytes at 'at' with 'value', big-endian: a test damages
// one word of bytes it wrote or read (a count, a size, a signature). 'Bytes'
// is a string or a vector of bytes holding at least at + 4 of them.
template <class Bytes>
void patchU32BE(Bytes& bytes, std::size_t at, ZOR::u32 value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<typename Bytes::value_type>(value >> (24 - 8 * i));
}
