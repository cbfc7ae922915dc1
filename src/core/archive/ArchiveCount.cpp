#include "core/archive/ArchiveCount.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"

#include <cstdio>

namespace ZOR
{
namespace
{
bool recordsFit(u32 count, u32 minBytes, u64 bytesLeft)
{
    return static_cast<u64>(count) * minBytes <= bytesLeft;
}
} // namespace

u32 readRecordCount(ArchiveMemory& archive, u32 minBytes, const char* owner, const char* what)
{
    u32 count = 0;
    archive.serialize(count);
    return checkRecordCount(archive, count, minBytes, owner, what);
}

u32 checkRecordCount(ArchiveMemory& archive, u32 count, u32 minBytes, const char* owner, const char* what)
{
    if (archive.hasFailed())
        return 0;
    if (!recordsFit(count, minBytes, static_cast<u64>(archive.getBytesLeft())))
    {
        archive.setFailed("%s: %u %s do not fit in the %d bytes left", owner, count, what, archive.getBytesLeft());
        return 0;
    }
    return count;
}

u32 readRecordCount(CSerializerObject& serializer, const char* name, u32 minBytes, const char* owner, const char* what)
{
    u32 count = 0;
    if (!serializer.ReadArrayCount(name, count) || serializer.hasFailed())
        return 0;
    const u32 left = serializer.getBytesLeft();
    if (!recordsFit(count, minBytes, left))
    {
        // The serializer takes its reason as text, never as a format.
        char reason[160];
        std::snprintf(reason, sizeof(reason), "%s: %u %s do not fit in the %u bytes left", owner, count, what, left);
        serializer.setFailed(reason);
        return 0;
    }
    return count;
}
} // namespace ZOR
