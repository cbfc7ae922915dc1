#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/types.h"
#include "engine/resources/ResourceFileData.h"

// Pieces shared by the 3D skeleton and 3D animation archives (included by
// their .cpp files only): reading an object from bytes or from its cooked
// file, and the opaque evaluator block at the end of both.

namespace ZOR
{
class Animation3DBlock;
class Path;

namespace Animation3DArchive
{
// Clears object, then reads it from the bytes through its serialize (which
// clears it again when the archive is damaged). False for no bytes, more
// than an archive can address, or a damaged archive.
template <typename Object>
bool readFromBytes(Object& object, const u8* bytes, u32 size)
{
    object.clear();
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFFu)
        return false;
    ArchiveMemory archive(bytes, static_cast<i32>(size));
    archive.createLinker();
    object.serialize(archive, false);
    return !archive.hasFailed();
}

// Clears object, then reads its cooked file whole (see
// ResourceFileData::loadCooked) and the object from it.
template <typename Object>
bool openBinary(Object& object, const Path& cookedPath, bool skipExistenceCheck)
{
    object.clear();
    ResourceFileData data;
    if (!data.loadCooked(cookedPath, skipExistenceCheck, MemoryId::mId_Animation3D))
        return false;
    return object.readFromBytes(data.getData(), data.getSize());
}

// The block as u32 size then its bytes, copied as they are. Reading fails
// the archive (and leaves no block) when the size passes the bytes left or
// the copy cannot be allocated. 'owner' names the archive in log lines.
void serializeBlock(ArchiveMemory& archive, Animation3DBlock& block, const char* owner);
} // namespace Animation3DArchive
} // namespace ZOR
