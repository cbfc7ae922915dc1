#pragma once

#include "core/types.h"

// In-memory zlib inflation of the files stored compressed in bundles.

namespace ZOR
{
class Compress
{
public:
    // Inflates the zlib stream of sourceSize bytes into the destination of
    // destinationSize bytes. Returns the number of bytes produced, or 0 when
    // zlib reports an error (a corrupt or truncated stream, or a destination
    // too small for the inflated data).
    static u32 uncompressBuffer(void* destination, u32 destinationSize, const void* source, u32 sourceSize);
};
} // namespace ZOR
