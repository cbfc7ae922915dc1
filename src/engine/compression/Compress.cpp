#include "engine/compression/Compress.h"

#include "core/log/Log.h"

#include <zlib.h>

namespace ZOR
{
u32 Compress::uncompressBuffer(void* destination, u32 destinationSize, const void* source, u32 sourceSize)
{
    if (!destination || !source || destinationSize == 0 || sourceSize == 0)
        return 0;
    uLongf produced = destinationSize;
    const int result = ::uncompress(static_cast<Bytef*>(destination), &produced, static_cast<const Bytef*>(source),
                                    static_cast<uLong>(sourceSize));
    if (result != Z_OK)
    {
        ZOR_LOG_ERROR("Compress: inflating %u bytes into %u failed (zlib %d)", sourceSize, destinationSize, result);
        return 0;
    }
    return static_cast<u32>(produced);
}
} // namespace ZOR
