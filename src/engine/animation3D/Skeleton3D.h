#pragma once

#include "core/container/vector.h"
#include "core/math/Matrix44.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation3D/Animation3DBlock.h"

// The bone hierarchy of a skinned 3D mesh: per bone its name, its parent's
// index (-1 for a root) and its bind-pose matrix relative to the parent, plus
// an opaque runtime block for the pose evaluator whose u16 at byte 16 (native
// little-endian) is the evaluator's bone count. Global matrices are local x
// parent global, parents computed first whatever their order in the list.

namespace ZOR
{
class Skeleton3D
{
public:
    static constexpr u32 BlockBoneCountOffset = 16;

    struct Bone
    {
        StringID m_name;
        i32 m_parent = -1;
        Matrix44 m_local;
        // Scratch flag of the global computation.
        bool m_computed = false;
    };

    using MatrixList = vector<Matrix44, MemoryId::mId_Animation3D>;

    Skeleton3D() = default;
    Skeleton3D(const Skeleton3D&) = delete;
    Skeleton3D& operator=(const Skeleton3D&) = delete;

    // Appends a bone; false when the list cannot grow.
    bool addBone(StringID name, i32 parent, const Matrix44& local);
    u32 getBoneCount() const { return m_bones.size(); }
    const Bone& getBone(u32 i) const { return m_bones[i]; }

    // Replaces the runtime block by a 16-byte aligned copy (none for size 0).
    bool setBlock(const u8* bytes, u32 size) { return m_block.assign(bytes, size, "Skeleton3D"); }
    const u8* getBlock() const { return m_block.data(); }
    u32 getBlockSize() const { return m_block.size(); }

    // Index of the first bone with that name, -1 when none.
    i32 getBoneIndexByName(StringID name) const;
    // The bone count, or the block's bone count when that is larger.
    i32 getMaxBones() const;

    // Writes every bone's bind-pose local matrix into out (grown to the bone
    // count when shorter). False when out cannot grow.
    bool InitLocal(MatrixList& out) const;
    // Global bind pose.
    bool ComputeGlobal(MatrixList& out);
    // Global pose from the given local matrices, one per bone. False (out
    // untouched) when local holds fewer matrices than there are bones.
    bool ComputeGlobal(const MatrixList& local, MatrixList& out);

private:
    void computeBone(u32 index, const Matrix44* local, Matrix44* out, u32 depth);
    bool computeAll(const Matrix44* local, MatrixList& out);

    vector<Bone, MemoryId::mId_Animation3D> m_bones;
    Animation3DBlock m_block;
};
} // namespace ZOR
