#pragma once

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/resources/ResourceFileData.h"

// Pieces shared by the 3D skeleton and 3D animation archives (included by
// their .cpp files only): reading an object from bytes or from its cooked
// file, names, lists, and the opaque evaluator block at the end of both.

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
[[nodiscard]] bool readFromBytes(Object& object, const u8* bytes, u32 size)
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
[[nodiscard]] bool openBinary(Object& object, const Path& cookedPath, bool skipExistenceCheck)
{
    object.clear();
    ResourceFileData data;
    if (!data.loadCooked(cookedPath, skipExistenceCheck, MemoryId::mId_Animation3D))
        return false;
    return object.readFromBytes(data.getData(), data.getSize());
}

// A name as its u32 id.
inline void serializeName(ArchiveMemory& archive, StringID& name)
{
    u32 id = name.getId();
    archive.serialize(id);
    name = StringID(id);
}

// A list as its u32 count, then each entry through element(entry).
// Reading checks the count (see readRecordCount, entries taking at least
// minBytes each), sizes the list (failing the archive when it cannot) and
// stops at the archive's first failure. 'owner' and 'what' name the archive
// and the list in log lines.
template <typename List, typename Element>
void serializeList(ArchiveMemory& archive, List& list, u32 minBytes, const char* owner, const char* what,
                   Element element)
{
    if (archive.isReading())
    {
        const u32 count = readRecordCount(archive, minBytes, owner, what);
        if (!list.resize(count))
            archive.setFailed("%s: no memory for %u %s", owner, count, what);
        for (u32 i = 0; i < list.size() && !archive.hasFailed(); ++i)
            element(list[i]);
        return;
    }
    u32 count = list.size();
    archive.serialize(count);
    for (u32 i = 0; i < list.size(); ++i)
        element(list[i]);
}

// The block as u32 size then its bytes, copied as they are. Reading fails
// the archive (and leaves no block) when the size passes the bytes left or
// the copy cannot be allocated. 'owner' names the archive in log lines.
void serializeBlock(ArchiveMemory& archive, Animation3DBlock& block, const char* owner);
} // namespace Animation3DArchive
} // namespace ZOR
