#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/animation/ProceduralBoneComponent.h"

// Publishes named points of a branch as procedural bones of the tree's
// actor: each bone sits at a distance along the branch (kept from the grown
// tip, measured on the rest curve), pushed sideways by an offset scaled with
// the branch, and turns with the branch unless told not to. The actor's
// ProceduralBoneComponent holds pointers to the records; a record leaves it
// when it is destroyed (with this component), and the list is never resized
// once the bones are registered.

namespace ZOR
{
struct QD2_BezierBone
{
    ZOR_DECLARE_SERIALIZE_STRUCT(QD2_BezierBone)

    StringID m_name;
    f32 m_distance = 0.0f;
    f32 m_offset = 0.0f;
    bool m_useDirection = true;
    // Runtime: the record the actor's procedural-bone component points to.
    ProceduralBone m_bone;
};

class QD2_BezierBranchBoneComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchBoneComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchBoneComponent_Template() = default;
    ~QD2_BezierBranchBoneComponent_Template() override = default;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
};

class QD2_BezierBranchBoneComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchBoneComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchBoneComponent() = default;
    // The bone records leave the actor's procedural-bone component here.
    ~QD2_BezierBranchBoneComponent() override;

    // Registers the bones with the actor's procedural-bone component (names
    // copied, frames set); nothing without one.
    void onLoaded() override;
    void update(f32 dt) override;

    void setBoneTransform(QD2_BezierBone& bone);
    // Index of the first bone whose registered id is id, 0xFFFFFFFF when none.
    u32 getBoneIndexFromName(const StringID& id) const;

    vector<QD2_BezierBone>& getBones() { return m_bones; }
    const vector<QD2_BezierBone>& getBones() const { return m_bones; }

private:
    vector<QD2_BezierBone> m_bones;
};
} // namespace ZOR
