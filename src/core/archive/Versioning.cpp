#include "core/archive/Versioning.h"

#include "core/archive/ArchiveMemory.h"

namespace ZOR
{
bool Versioning::serializeVersion(ArchiveMemory& archive, u32 version)
{
    if (!archive.isReading())
    {
        archive.serialize(version);
        return true;
    }
    u32 stored = 0;
    archive.serialize(stored);
    // A version that could not be read never matches, not even 0.
    return !archive.hasFailed() && stored == version;
}
} // namespace ZOR
