#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/string/StringID.h"

// Hangs flexible meshes on a branch: each listed mesh becomes one driven
// element of the actor's FlexMeshComponent (which draws it and sways it),
// placed every update at its distance along the branch (kept from the tip as
// the branch grows), pushed across by a side offset, sized by the branch's
// scale there and hidden while its place has not grown yet.

namespace ZOR
{
class FlexMeshComponent;

class QD2_FlexMeshBranchComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FlexMeshBranchComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_FlexMeshBranchComponent_Template() = default;
    ~QD2_FlexMeshBranchComponent_Template() override = default;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
};

class QD2_FlexMeshBranchComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FlexMeshBranchComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidHandle = 0xFFFFFFFFu;

    struct FlexMesh
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(FlexMesh)

        StringID m_meshId;
        f32 m_offset = 0.0f;
        f32 m_sideOffset = 0.0f;
        f32 m_lengthScale = 1.0f;
        f32 m_widthScale = 1.0f;
        // Runtime: the element's handle in the FlexMeshComponent.
        u32 m_handle = InvalidHandle;
    };

    QD2_FlexMeshBranchComponent() = default;
    ~QD2_FlexMeshBranchComponent() override = default;

    void onLoaded() override;
    // Adds one element per mesh to the FlexMeshComponent.
    void onFinalizeLoad() override;
    void update(f32 dt) override;

    vector<FlexMesh>& getFlexMeshes() { return m_flexMeshes; }
    const vector<FlexMesh>& getFlexMeshes() const { return m_flexMeshes; }
    FlexMeshComponent* getFlexMeshComponent() const { return m_flexMeshComponent; }

private:
    vector<FlexMesh> m_flexMeshes;
    FlexMeshComponent* m_flexMeshComponent = nullptr;
};
} // namespace ZOR
