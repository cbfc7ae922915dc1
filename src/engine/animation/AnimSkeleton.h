#pragma once

#include "core/container/KeyArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimationSerialize.h"

#include <cmath>

// The shared, read-only description of a 2D skeleton (archive version 19):
// bones with their parents, the default pose, name lookups and the optional
// polyline bank. Animation instances keep their own AnimBoneDyn arrays and
// use the skeleton to start from the default pose and to move between local
// and global values.

namespace ZOR
{
class AnimLightComponent;
class AnimPolyline;
class AnimPolylineBank;

class AnimSkeleton : public AnimationSerialize
{
public:
    static constexpr u32 FormatVersion = 19;

    using BoneList = vector<AnimBone, MemoryId::mId_Animation>;
    using PoseList = vector<AnimBoneDyn, MemoryId::mId_Animation>;
    using BonePtrList = vector<AnimBone*, MemoryId::mId_Animation>;
    using ByteList = vector<u8, MemoryId::mId_Animation>;
    // A bone of the evaluation order and its parent, as indices (-1 for no
    // parent).
    struct BoneLink
    {
        i32 m_index;
        i32 m_parent;
    };
    using BoneLinkList = vector<BoneLink, MemoryId::mId_Animation>;

    AnimSkeleton() = default;
    ~AnimSkeleton() override;
    AnimSkeleton(const AnimSkeleton&) = delete;
    AnimSkeleton& operator=(const AnimSkeleton&) = delete;

    // Reading checks every count against the bytes left and that there is
    // one pose per bone; parents resolve among the bones only.
    void serialize(ArchiveMemory& archive, bool compressed) override;
    // Empties every list and deletes the polyline bank.
    void clear() override;
    // Bone order, polyline points resolved, minimal bone list.
    void postProcess(const Path& path, const Platform& platform, bool flag) override;

    u32 getBoneCount() const { return m_bones.size(); }
    // Null when i is negative or past the bones.
    AnimBone* getBoneAt(i32 i);
    const AnimBone* getBoneAt(i32 i) const;
    // -1 when the name is unknown, or its table entry has no value or names
    // no bone.
    i32 getBoneIndex(StringID nameId) const;
    // Index of the bone's parent in the bone list, -1 for a root.
    i32 getParentIndex(const AnimBone& bone) const;
    // The first bone of the evaluation order, -1 without bones.
    i32 getRootIndex();

    // Every parent before its children; a bone named "root" is moved to the
    // front, the others keeping their order. Also fills m_orderLinks.
    void ComputeBonesOrder();
    // The first ordered bone and the parent chains of the bones that carry
    // polyline points, parents first, each marked with Flag_Minimal.
    void ProcessMinimalBonesUpdateList();

    // Copies the default pose into states (as many records as it holds).
    void SetTPause(AnimBoneDyn* states, u32 count) const;
    // Local to global, over the minimal list or the whole order (states
    // holds one record per bone).
    void ComputeBonesGlobalPos(AnimBoneDyn* states, bool minimal);
    // Global to local, every bone.
    void ComputeBonesLocalPos(AnimBoneDyn* states) const;
    // One bone's model-space position, angle and cosine and sine from its
    // local values: from its parent's state p, whose model-space position is
    // parentPos, or alone (a root) when p is null.
    static void ComputeBoneGlobalPos(AnimBoneDyn& s, const AnimBoneDyn* p, const Vec2d& parentPos)
    {
        f32 angle = 0.0f;
        if (p != nullptr)
        {
            const f32 d = s.m_posLocal.x * p->m_scale.x;
            const f32 e = s.m_posLocal.y * p->m_scale.y;
            s.m_pos.x = parentPos.x + d * p->m_cosSin.x + e * p->m_cosSin.y;
            s.m_pos.y = parentPos.y + e * p->m_cosSin.x - d * p->m_cosSin.y;
            angle = p->m_angle + s.m_angleLocal;
        }
        else
        {
            s.m_pos = s.m_posLocal;
            angle = s.m_angleLocal;
        }
        s.m_angle = angle;
        s.m_cosSin = Vec2d(std::cos(angle), std::sin(angle));
    }
    // One bone's tip and length; with invertY its y goes to 1 - y (track
    // space has y down).
    static void ComputeBoneEnd(AnimBoneDyn& s, bool invertY)
    {
        s.m_boneEnd.x = s.m_scale.x * s.m_cosSin.x;
        s.m_length = std::fabs(s.m_scale.x);
        if (invertY)
        {
            s.m_pos.y = 1.0f - s.m_pos.y;
            s.m_boneEnd.y = s.m_scale.x * s.m_cosSin.y;
        }
        else
        {
            s.m_boneEnd.y = -s.m_scale.x * s.m_cosSin.y;
        }
    }
    // Tips and lengths.
    void ComputeBonesEnd(AnimBoneDyn* states, u32 count, bool invertY, bool minimal) const;
    // Moves a pose and the global data's three points.
    void Translate(AnimBoneDyn* states, u32 count, const Vec2d& offset, AnimGlobalData& globalData, bool minimal) const;
    // Intersection of two circles (centres differing in y); false when they
    // do not meet or their centres have the same y (outputs untouched).
    static bool resolveIntercection(Vec2d& out1, Vec2d& out2, f32 x1, f32 y1, f32 r1, f32 x2, f32 y2, f32 r2);

    // The polyline of that name; false without a bank or when the bank's
    // table entry has no value or names no polyline.
    bool getPolyline(StringID nameId, AnimPolyline*& out) const;

    u64 m_sourceTime = 0;
    BoneList m_bones;
    PoseList m_defaultPose;
    vector<ByteList, MemoryId::mId_Animation> m_byteLists;
    BonePtrList m_boneOrder;
    BonePtrList m_minimalBones;
    // m_boneOrder as indices, for one walk that poses every bone; empty when
    // a parent comes after its child (the swapped "root" has a parent).
    BoneLinkList m_orderLinks;
    KeyArray<i32> m_boneNameIndex;
    KeyArray<i32> m_pointBoneIndex;
    KeyArray<i32> m_extraIndex;
    AnimPolylineBank* m_polylineBank = nullptr;
};

// A bone referred to by name, with its index cached (-1 when not found).
struct BoneID
{
    StringID m_name;
    i32 m_index = -1;

    // The component's index of the bone of that name, -1 when absent.
    void init(const AnimLightComponent& component);
};
} // namespace ZOR
