#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation3D/Animation3DBlock.h"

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

    Animation3D() = default;
    Animation3D(const Animation3D&) = delete;
    Animation3D& operator=(const Animation3D&) = delete;

    // Replaces the pose block by a 16-byte aligned copy of size bytes (none
    // when size is 0). False when the copy cannot be allocated; the clip then
    // has no block.
    bool setBlock(const u8* bytes, u32 size) { return m_block.assign(bytes, size, "Animation3D"); }
    const u8* getBlock() const { return m_block.data(); }
    u32 getBlockSize() const { return m_block.size(); }

    // The 16-bit value stored just before the bone count in the block's
    // header; 0 when the block is too short to hold it.
    u16 getDataCount() const { return m_block.readU16(DataCountOffset); }
    // The evaluator's bone count from the block; 0 when there is none.
    u16 getBlockBoneCount() const { return m_block.readU16(BoneCountOffset); }
    // The number of animated bones, or the block's bone count when larger.
    i32 getMaxBones() const;

    StringID m_name;
    i32 m_headerValue = 0;
    i32 m_frequency = 60;
    i32 m_startFrame = 0;
    i32 m_endFrame = 0;
    vector<StringID, MemoryId::mId_Animation3D> m_bones;

private:
    Animation3DBlock m_block;
};
} // namespace ZOR
