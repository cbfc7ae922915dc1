#pragma once

#include <cstring>
#include <string>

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
