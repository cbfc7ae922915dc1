#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The bone records of 2D skeletal animation: the static bone of a skeleton,
// the pose of one bone, and the frame in which polyline points are placed.

namespace ZOR
{
class ArchiveMemory;
class AnimPatchBank;
struct AnimPatchPoint;

// The pose of one bone; arrays of it are indexed by bone index.
struct AnimBoneDyn
{
    // Model-space position of the bone's start.
    Vec2d m_pos{0.0f, 0.001f};
    // Cosine and sine of m_angle.
    Vec2d m_cosSin{0.0f, 0.0f};
    // Position relative to the parent, in the parent's rotated frame and
    // before the parent's scale; the root's is its position.
    Vec2d m_posLocal{0.0f, 0.0f};
    // Scale along (x) and across (y) the bone; not inherited by children.
    Vec2d m_scale{1.0f, 1.0f};
    // From the bone's start to its tip: m_scale.x times the direction.
    Vec2d m_boneEnd{1.0f, 0.0f};
    // |m_scale.x|.
    f32 m_length = 1.0f;
    // Model-space angle, radians.
    f32 m_angle = 0.0f;
    // Angle relative to the parent, radians.
    f32 m_angleLocal = 0.0f;
    // Additive opacity term used by patches.
    f32 m_alpha = 0.0f;
    // Depth of the bone: orders patches and gives their points' depth.
    f32 m_zLayer = 0.0f;

    static constexpr u32 ArchiveBytes = 40;

    // Ten big-endian floats: pos, angle, posLocal, angleLocal, zLayer, scale,
    // alpha. cosSin, boneEnd and length are computed, not stored.
    void serialize(ArchiveMemory& archive);
};

// The static part of a bone, owned by its skeleton.
struct AnimBone
{
    // Flag of a bone on the skeleton's minimal update list.
    static constexpr u8 Flag_Minimal = 0x08;

    using PatchPointList = vector<AnimPatchPoint*, MemoryId::mId_Animation>;

    StringID m_name;
    u8 m_flags = 0;
    AnimBone* m_parent = nullptr;
    // The patch points this bone drives; link keys until link(bank).
    PatchPointList m_patchPoints;
    // Used by patch templates: the bone's index in the main skeleton and its
    // length against that bone.
    i32 m_mainSkeletonIndex = -1;
    f32 m_lengthRatio = 1.0f;
    // Position in the skeleton's evaluation order.
    i32 m_orderPosition = -1;
    // Position in the skeleton's bone list and in every AnimBoneDyn array.
    i32 m_index = -1;

    // Smallest archive record: key, name, flags, point count, parent.
    static constexpr u32 MinArchiveBytes = 17;

    // Registers the bone with the archive's linker, then name, flags, the
    // patch-point links and the parent link. When reading, the patch points
    // and the parent stay link keys until link and restoreParentLink (a
    // skeleton's bones keep their patch-point keys: only a bank resolves
    // them, and nothing reads them through a skeleton).
    void serialize(ArchiveMemory& archive);
    // Replaces every patch-point link key by the point the bank registered
    // under it (null for a key it did not register) while the bank is being
    // loaded; afterwards the bank has no linker and nothing changes.
    void link(const AnimPatchBank& bank);
    // Reading only: resolves every bone's parent key through the archive's
    // linker. A key that no bone of this list registered gives no parent.
    static void restoreParentLink(vector<AnimBone, MemoryId::mId_Animation>& bones, const ArchiveMemory& archive);
};

// A 2D frame in which polyline points are placed: origin O and the axis
// points U and V; process() turns them into unit axes and a ratio.
struct AnimGlobalData
{
    bool m_mirror = false;
    bool m_uniform = true;
    bool m_processed = false;
    // |U - O| / |V - O|.
    f32 m_ratio = 1.0f;
    Vec2d m_origin{0.0f, 0.0f};
    Vec2d m_xAxis{1.0f, 0.0f};
    Vec2d m_yAxis{0.0f, 1.0f};

    // Back to mirror false, uniform, unprocessed, ratio 1, O (0, 0),
    // U (1, 0), V (0, 1).
    void reset() { *this = AnimGlobalData(); }
    // Once until reset: axes become unit directions, ratio and the uniform
    // flag (|ratio - 1| < 0.001) are set. An axis of no length keeps its
    // default direction and makes the frame uniform (ratio 1).
    void process();
};
} // namespace ZOR
