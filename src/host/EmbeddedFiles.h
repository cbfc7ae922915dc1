#pragma once

#include "core/types.h"

// Files built into the host program: the cooked default level (its bundle and
// file table), generated at build time by the cooking tool.

namespace ZOR
{
struct EmbeddedFile
{
    const char* name; // file name relative to the data folder
    const unsigned char* data;
    u32 size;
};

extern const EmbeddedFile g_defaultLevel[];
extern const u32 g_defaultLevelCount;
// The scene the default level loads.
extern const char* const g_defaultLevelMap;
} // namespace ZOR
