#pragma once

#include "core/types.h"

// Files built into the host program, generated at build time by the cooking
// tool: the cooked default level (its bundle, file table and the packed
// shader groups) and the game's data (its bundle and file table).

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

extern const EmbeddedFile g_gameData[];
extern const u32 g_gameDataCount;
// The game's first map.
extern const char* const g_gameDataMap;
} // namespace ZOR
