#pragma once

#include "core/types.h"

#include <cstring>
#include <type_traits>

// The one place where multi-byte values meet raw bytes. Values are copied,
// never read through a cast pointer: records in files are unaligned.
// Cooked archives are big-endian; some GPU formats are little-endian.

namespace ZOR::ByteOrder
{
template <typename T>
inline T loadBE(const void* bytes)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const u8* p = static_cast<const u8*>(bytes);
    u8 swapped[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        swapped[i] = p[sizeof(T) - 1 - i];
    T value;
    std::memcpy(&value, swapped, sizeof(T));
    return value;
}

template <typename T>
inline void storeBE(void* bytes, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    u8 raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    u8* p = static_cast<u8*>(bytes);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = raw[sizeof(T) - 1 - i];
}

template <typename T>
inline T loadLE(const void* bytes)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T>
inline void storeLE(void* bytes, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(bytes, &value, sizeof(T));
}
} // namespace ZOR::ByteOrder
