#pragma once

#include "core/types.h"

// The count check of the cooked-archive readers.

namespace ZOR
{
class ArchiveMemory;

// Reads a u32 count of records taking at least minBytes each. A count whose
// records cannot fit in the bytes left fails the archive (logged as
// "owner: count what do not fit in the N bytes left") and gives 0, as does
// an archive that has failed.
u32 readRecordCount(ArchiveMemory& archive, u32 minBytes, const char* owner, const char* what);
} // namespace ZOR
