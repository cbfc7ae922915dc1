#include "core/archive/ArchiveCount.h"

#include "core/archive/ArchiveMemory.h"

namespace ZOR
{
u32 readRecordCount(ArchiveMemory& archive, u32 minBytes, const char* owner, const char* what)
{
    u32 count = 0;
    archive.serialize(count);
    if (archive.hasFailed())
        return 0;
    const u64 needed = static_cast<u64>(count) * minBytes;
    if (needed > static_cast<u64>(archive.getBytesLeft()))
    {
        archive.setFailed("%s: %u %s do not fit in the %d bytes left", owner, count, what, archive.getBytesLeft());
        return 0;
    }
    return count;
}
} // namespace ZOR
