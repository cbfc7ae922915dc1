#include "core/archive/ArchiveCount.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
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
    if (static_cast<u64>(count) * minBytes > static_cast<u64>(archive.getBytesLeft()))
    {
        archive.setFailed("%s: %u %s do not fit in the %d bytes left", owner, count, what, archive.getBytesLeft());
        return 0;
    }
    return count;
}

u32 readRecordCount(CSerializerObject& serializer, const char* name, u32 minBytes, const char* owner, const char* what)
{
    return serializer.readCount(name, minBytes, owner, what);
}
} // namespace ZOR
