#pragma once

#include "core/types.h"

namespace ZOR
{
class ArchiveMemory;

// The version word at the head of versioned files.
class Versioning
{
public:
    // Writing: stores version as u32 and returns true. Reading: reads a u32
    // and returns whether it equals version. The position advances by 4 in
    // both cases; a truncated archive reads 0 and is marked failed.
    [[nodiscard]] static bool serializeVersion(ArchiveMemory& archive, u32 version);

    // Version number of the engine that data is checked against at start-up.
    static u32 getEngineVersion() { return 0; }
};
} // namespace ZOR
