#pragma once

#include <vector>

#include "core/archive/ArchiveMemory.h"

namespace ZOR
{
// The bytes written into a memory archive so far (empty when none were).
inline std::vector<u8> bytesOf(const ArchiveMemory& archive)
{
    const u8* data = archive.getData();
    return data ? std::vector<u8>(data, data + archive.getLength()) : std::vector<u8>();
}
} // namespace ZOR
