#pragma once

#include "core/container/KeyArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimationSerialize.h"

// The patch bank (archive version 20): patch templates, each a small rig of
// bones named like the bones of a main skeleton, with patch points fixed on
// those bones and patches (textured bezier quads of two or four points) built
// on the points. The template bones are matched by name to a main skeleton,
// and every frame the points are placed from the posed main-skeleton bones.

namespace ZOR
{
class AnimPatchBank;
class AnimSkeleton;
class ArchiveLinker;
struct ResourceID;

// A patch point in the frame of the bone that carries it: x in units of the
// bone vector, y across the bone.
struct AnimPatchPointLocal
{
    AnimBone* m_bone = nullptr;
    Vec2d m_pos{0.0f, 0.0f};
    Vec2d m_normal{0.0f, 0.0f};

    // Bone link (resolved at once, so bones come before points), position,
    // normal.
    void serialize(ArchiveMemory& archive);
};

struct AnimPatchPoint
{
    static constexpr u32 ArchiveBytes = 48;

    // The point's position in its template's point list.
    u32 m_index = 0;
    // Texture position, and the texture-space direction of the bezier
    // handles.
    Vec2d m_uv{0.0f, 0.0f};
    Vec2d m_uvNormal{0.0f, 0.0f};
    // Kept, not used at run time.
    StringID m_name;
    AnimPatchPointLocal m_local;

    // Own link key, index, uv, uv normal, name, then the local record.
    void serialize(ArchiveMemory& archive);
};

// A placed patch point, written each frame by the template's placement.
struct AnimPatchPointDyn
{
    Vec2d m_pos{0.0f, 0.0f};
    Vec2d m_normal{0.0f, 0.0f};
    f32 m_z = 0.0f;
    f32 m_alpha = 0.0f;
    // Set when the point's bone has one negative scale axis.
    u8 m_sideFlag = 0;
};

struct AnimPatch
{
    static constexpr u32 MaxPoints = 4;
    static constexpr u32 MinArchiveBytes = 9;

    // The bank, and the index of the patch's template in it; the patch's
    // points belong to that template.
    AnimPatchBank* m_bank = nullptr;
    u32 m_templateIndex = 0;
    u8 m_pointCount = 0;
    AnimPatchPoint* m_points[MaxPoints] = {};

    // Bank link, template index, u8 point count (a count above 4 fails the
    // archive), point links. Links stay keys until the bank's link step.
    void serialize(ArchiveMemory& archive);
};

class AnimTemplate
{
public:
    using BoneList = vector<AnimBone, MemoryId::mId_Animation>;
    using PoseList = vector<AnimBoneDyn, MemoryId::mId_Animation>;
    using PointList = vector<AnimPatchPoint, MemoryId::mId_Animation>;
    using PatchList = vector<AnimPatch, MemoryId::mId_Animation>;

    // Smallest archive record: six counts.
    static constexpr u32 MinArchiveBytes = 24;

    virtual ~AnimTemplate() = default;

    // Name table, bones (parents resolved among them when reading), one pose
    // per bone, points (each on a bone of this template, its index its
    // position), patches.
    void serialize(ArchiveMemory& archive);
    // Resolves the bones' patch-point keys and the patches' point and bank
    // keys through the bank's linker. False when a patch names a template
    // past the bank's list, a patch point or the bank does not resolve, a
    // point is not one of the named template's, or a bone's patch point is
    // another kind of record.
    bool link(AnimPatchBank& bank);
    // Matches every bone by name to the main skeleton: its index there (-1
    // when absent) and, until the first missing bone, its length ratio.
    void ComputeBoneInMainSkeleton(const AnimSkeleton& skeleton);

    // Places every point from the posed main-skeleton bones (boneCount
    // records) in the frame g: the plain form for uniform frames, the ratio
    // form for frames whose axes differ in scale. out has room for the
    // point count. False (nothing more written) at a point whose bone has no
    // main-skeleton bone among the records.
    bool ComputePatchPointGlobalPos(const AnimBoneDyn* bones, u32 boneCount, AnimPatchPointDyn* out,
                                    const AnimGlobalData& g) const;
    bool ComputePatchPointGlobalPosRatio(const AnimBoneDyn* bones, u32 boneCount, AnimPatchPointDyn* out,
                                         const AnimGlobalData& g) const;

    u32 getPointCount() const { return m_points.size(); }

    BoneList m_bones;
    PoseList m_bonePoses;
    KeyArray<i32> m_nameTable;
    PointList m_points;
    PatchList m_patches;
    // Every bone was found in the main skeleton.
    bool m_bonesResolved = false;
};

class AnimPatchBank : public AnimationSerialize
{
public:
    static constexpr u32 FormatVersion = 20;

    AnimPatchBank() = default;
    ~AnimPatchBank() override;
    AnimPatchBank(const AnimPatchBank&) = delete;
    AnimPatchBank& operator=(const AnimPatchBank&) = delete;

    // Reading checks every count against the bytes left, and that every
    // template-name value is an index of the template list.
    void serialize(ArchiveMemory& archive, bool compressed) override;
    // Links every template; false when one fails.
    bool link() override;
    // Destroys the templates; the name table is kept.
    void clear() override;
    bool needRecook() override { return s_forceRecook; }
    // ComputeBonesInfo.
    void postProcess(const Path& path, const Platform& platform, bool flag) override;

    // Every template bone: index = its position, no main-skeleton bone.
    bool ComputeBonesInfo();
    // True while no skeleton was matched, or when the matched one is this
    // skeleton resource's path.
    bool IsValidSkeleton(const ResourceID& skeleton) const;
    bool IsBoneComputedInMainSkeleton(const ResourceID& skeleton) const;
    // Matches every template to the resource's loaded skeleton and records
    // its path id, unless that skeleton is already recorded and force is
    // false; nothing without a loaded skeleton.
    void ComputeBoneInMainSkeleton(const ResourceID& skeleton, bool force);

    // The template of that name id; null when absent or when its table entry
    // has no value or names no template.
    AnimTemplate* getTemplate(StringID nameId) const;

    // Set by nothing: no cooking at run time.
    static inline bool s_forceRecook = false;

    f32 m_reservedFloat = 1.0f;
    // The reading archive's linker, from serialize until link.
    ArchiveLinker* m_linker = nullptr;
    vector<AnimTemplate*, MemoryId::mId_Animation> m_templates;
    KeyArray<i32> m_templateIndexByName;
    // Path id of the main skeleton the bones were matched against.
    StringID m_skeletonId;
};
} // namespace ZOR
