#pragma once

#include "core/types.h"

// The count check of the cooked-archive readers.

namespace ZOR
{
class ArchiveMemory;
class CSerializerObject;

// Reads a u32 count of records taking at least minBytes each. A count whose
// records cannot fit in the bytes left fails the archive (logged as
// "owner: count what do not fit in the N bytes left") and gives 0, as does
// an archive that has failed.
u32 readRecordCount(ArchiveMemory& archive, u32 minBytes, const char* owner, const char* what);

// The same check of a count read earlier, for records that do not follow
// their count at once: the count when its records fit in the bytes left,
// else 0 (the archive failed and logged as above, or had failed already).
u32 checkRecordCount(ArchiveMemory& archive, u32 count, u32 minBytes, const char* owner, const char* what);

// The serializer form (CSerializerObject::readCount): reads the count of the
// array name (ReadArrayCount). A count whose records cannot fit in the bytes
// left fails the pass (logged as "Serializer: owner: count what cannot fit in
// the N bytes left") and gives 0, as does a pass that has failed. A
// serializer that reads from no bounded source has no limit.
u32 readRecordCount(CSerializerObject& serializer, const char* name, u32 minBytes, const char* owner, const char* what);
} // namespace ZOR
