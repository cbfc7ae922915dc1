#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes compiled shader group files (".fxb"): little-endian, the vertex
// records, the pixel records, then the vertex entry, pixel entry and define
// names. A record with an alias other than all bits set and no program text
// stands for the record of its alias key.

namespace ZOR::Cook
{
struct FxbRecord
{
    uint64_t key = 0;
    uint64_t alias = ~0ull;
    std::string program;
};

struct FxbGroup
{
    std::vector<FxbRecord> vertex;
    std::vector<FxbRecord> pixel;
    std::vector<std::string> vertexEntries;
    std::vector<std::string> pixelEntries;
    std::vector<std::string> defines;

    // Key of a variant: defines in the low 56 bits, entry id above them.
    static uint64_t key(uint8_t entry, uint64_t defines) { return defines | (uint64_t(entry) << 56); }
};

std::string writeFxb(const FxbGroup& group);
} // namespace ZOR::Cook
