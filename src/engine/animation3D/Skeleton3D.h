#pragma once

#include "core/container/vector.h"
#include "core/math/Matrix44.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation3D/Animation3DBlock.h"

// The bone hierarchy of a skinned 3D mesh: per bone its name, its parent's
// index (-1 for a root) and its bind-pose matrix relative to the parent,
// named bone chains (plines, kept but not read by the engine), plus an opaque
// runtime block for the pose evaluator whose u16 at byte 16 (native
// little-endian) is the evaluator's bone count. Global matrices are local x
// parent global, parents computed first whatever their order in the list.
//
// Archive (version 6, big-endian, no gaps): version u32; bone count u32, then
// per bone name u32, parent i32 and 16 f32 row by row (72 bytes); pline count
// u32, then per pline name u32, index count u32 and the i32 indices; block
// size u32, then the block's bytes as they are.

namespace ZOR
{
class ArchiveMemory;
class Path;

class Skeleton3D
{
public:
    static constexpr u32 FormatVersion = 6;
    static constexpr u32 BlockBoneCountOffset = 16;
    static constexpr u32 BoneRecordSize = 72;

    struct Bone
    {
        StringID m_name;
        i32 m_parent = -1;
        Matrix44 m_local;
        // Scratch flag of the global computation.
        bool m_computed = false;
    };

    // A named chain of bone indices.
    struct Pline
    {
        StringID m_name;
        vector<i32, MemoryId::mId_Animation3D> m_bones;
    };

    using MatrixList = vector<Matrix44, MemoryId::mId_Animation3D>;

    Skeleton3D() = default;
    Skeleton3D(const Skeleton3D&) = delete;
    Skeleton3D& operator=(const Skeleton3D&) = delete;

    // Reads (archive reading) or writes the archive. A read that runs past
    // the bytes, a count that the bytes left cannot hold, or a parent that is
    // out of range or part of a loop leaves the archive failed and the
    // skeleton cleared. The version is read but not compared: every version
    // is read with this layout; writing always writes FormatVersion.
    void serialize(ArchiveMemory& archive, bool compressed);
    // Reads a whole archive held in memory; false (skeleton cleared) when it
    // is empty or malformed.
    [[nodiscard]] bool readFromBytes(const u8* bytes, u32 size);
    // Reads the cooked file whole (through the file manager) and
    // deserializes it; false when the file is missing (unless the existence
    // check is skipped), empty, short or malformed.
    [[nodiscard]] bool openBinary(const Path& cookedPath, bool skipExistenceCheck, bool compressed);
    // Empties bones, plines and block.
    void clear();

    // Appends a bone or a pline; false when the list cannot grow.
    bool addBone(StringID name, i32 parent, const Matrix44& local);
    bool addPline(StringID name, const i32* bones, u32 count);
    u32 getBoneCount() const { return m_bones.size(); }
    const Bone& getBone(u32 i) const { return m_bones[i]; }
    u32 getPlineCount() const { return m_plines.size(); }
    const Pline& getPline(u32 i) const { return m_plines[i]; }

    // Replaces the runtime block by a 16-byte aligned copy (none for size 0).
    bool setBlock(const u8* bytes, u32 size) { return m_block.assign(bytes, size, "Skeleton3D"); }
    const u8* getBlock() const { return m_block.data(); }
    u32 getBlockSize() const { return m_block.size(); }

    // Index of the first bone with that name, -1 when none.
    i32 getBoneIndexByName(StringID name) const;
    // The bone count, or the block's bone count when that is larger.
    i32 getMaxBones() const;
    // True when every parent is -1 or the index of another bone and no
    // chain of parents loops.
    bool hasValidHierarchy() const;

    // Writes every bone's bind-pose local matrix into out (grown to the bone
    // count when shorter). False when out cannot grow.
    bool InitLocal(MatrixList& out) const;
    // Global bind pose.
    bool ComputeGlobal(MatrixList& out);
    // Global pose from the given local matrices, one per bone. False (out
    // untouched) when local holds fewer matrices than there are bones.
    bool ComputeGlobal(const MatrixList& local, MatrixList& out);

private:
    void computeBone(u32 index, const Matrix44* local, Matrix44* out);
    bool computeAll(const Matrix44* local, MatrixList& out);

    vector<Bone, MemoryId::mId_Animation3D> m_bones;
    // Scratch of the global computation: a bone and its pending ancestors.
    vector<u32, MemoryId::mId_Animation3D> m_chain;
    vector<Pline, MemoryId::mId_Animation3D> m_plines;
    Animation3DBlock m_block;
};
} // namespace ZOR
