#pragma once

#include "core/types.h"

// Pieces shared by the 3D skeleton and 3D animation archives: reading a
// cooked file whole, and the opaque evaluator block at the end of both.

namespace ZOR
{
class Animation3DBlock;
class ArchiveMemory;
class Path;
class ResourceFileData;

namespace Animation3DArchive
{
// Reads the cooked file whole through the file manager. False when there is
// no file manager, the file does not exist (unless the check is skipped),
// cannot be read whole or is empty.
bool loadFile(const Path& cookedPath, bool skipExistenceCheck, ResourceFileData& data);

// The block as u32 size then its bytes, copied as they are. Reading fails
// the archive (and leaves no block) when the size passes the bytes left or
// the copy cannot be allocated. 'owner' names the archive in log lines.
void serializeBlock(ArchiveMemory& archive, Animation3DBlock& block, const char* owner);

// Reads a u32 count of elements taking at least minBytes each; a count whose
// elements cannot fit in the bytes left fails the archive and gives 0.
u32 readCount(ArchiveMemory& archive, u32 minBytes, const char* owner, const char* what);
} // namespace Animation3DArchive
} // namespace ZOR
