#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// A 3D animation clip: its frame rate and frame range, the names of the bones
// it animates and the compiled pose block that a pose evaluator reads. The
// block is opaque except for its header: a 16-bit count at byte 12 followed by
// the evaluator's 16-bit bone count at byte 14, both in the machine's native
// little-endian order.

namespace ZOR
{
class Animation3D
{
public:
    static constexpr u32 DataCountOffset = 12;
    static constexpr u32 BoneCountOffset = 14;
    static constexpr u32 BlockAlignment = 16;

    Animation3D() = default;
    ~Animation3D();
    Animation3D(const Animation3D&) = delete;
    Animation3D& operator=(const Animation3D&) = delete;

    // Replaces the pose block by a 16-byte aligned copy of size bytes (none
    // when size is 0). False when the copy cannot be allocated; the clip then
    // has no block.
    bool setBlock(const u8* bytes, u32 size);
    const u8* getBlock() const { return m_block; }
    u32 getBlockSize() const { return m_blockSize; }

    // The 16-bit value stored just before the bone count in the block's
    // header; 0 when the block is too short to hold it.
    u16 getDataCount() const;
    // The evaluator's bone count from the block; 0 when there is none.
    u16 getBlockBoneCount() const;
    // The number of animated bones, or the block's bone count when larger.
    i32 getMaxBones() const;

    StringID m_name;
    i32 m_headerValue = 0;
    i32 m_frequency = 60;
    i32 m_startFrame = 0;
    i32 m_endFrame = 0;
    vector<StringID, MemoryId::mId_Animation3D> m_bones;

private:
    u16 readBlockU16(u32 offset) const;

    u32 m_blockSize = 0;
    u8* m_block = nullptr;
};
} // namespace ZOR
