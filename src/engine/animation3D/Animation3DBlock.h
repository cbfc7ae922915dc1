#pragma once

#include "core/types.h"

// An owned, 16-byte aligned copy of a compiled block that the 3D pose
// evaluator reads (a skeleton's runtime block, a clip's pose block). The
// engine reads only a few 16-bit header values of it, in the machine's native
// little-endian order.

namespace ZOR
{
class Animation3DBlock
{
public:
    static constexpr u32 Alignment = 16;

    Animation3DBlock() = default;
    ~Animation3DBlock();
    Animation3DBlock(const Animation3DBlock&) = delete;
    Animation3DBlock& operator=(const Animation3DBlock&) = delete;

    // Replaces the block by a copy of size bytes (none when size is 0 or
    // bytes is null). False when the copy cannot be allocated: there is then
    // no block. 'owner' names the block in the log line.
    bool assign(const u8* bytes, u32 size, const char* owner);
    const u8* data() const { return m_data; }
    u32 size() const { return m_size; }
    // The u16 at 'offset'; 0 when the block is too short to hold it.
    u16 readU16(u32 offset) const;

private:
    void release();

    u8* m_data = nullptr;
    u32 m_size = 0;
};
} // namespace ZOR
