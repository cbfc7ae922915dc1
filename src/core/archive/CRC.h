#pragma once

#include "core/types.h"

namespace ZOR
{
// CRC-32 with the parameters of CRC-32/BZIP2: polynomial 0x04C11DB7 taken most
// significant bit first, no reflection, initial value 0xFFFFFFFF and final
// inversion. Check value of "123456789": 0xFC891918. Used for link keys and
// save checksums.
class CRC
{
public:
    // A length below 1 gives 0.
    static u32 compute32(const u8* bytes, i32 length);

private:
    // The 256-entry table, built once on first use (safe when several threads
    // use it first at the same time).
    static const u32* getTable();
};
} // namespace ZOR
