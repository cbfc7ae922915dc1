#include "QD2/gameplay_3/BezierTree/Components/QD2_FlexMeshBranchComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/FlexMeshComponent.h"

namespace ZOR
{
// ---- template

void QD2_FlexMeshBranchComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
}

QD2_BezierBranchComponent* QD2_FlexMeshBranchComponent_Template::createInstance() const
{
    return new QD2_FlexMeshBranchComponent();
}

u32 QD2_FlexMeshBranchComponent_Template::getInstanceClassCRC() const
{
    return QD2_FlexMeshBranchComponent::GetClassCRCStatic();
}

// ---- component

void QD2_FlexMeshBranchComponent::FlexMesh::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("meshId", m_meshId);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("sideOffset", m_sideOffset);
    serializer->Serialize("lengthScale", m_lengthScale);
    serializer->Serialize("widthScale", m_widthScale);
}

void QD2_FlexMeshBranchComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("flexMeshes", m_flexMeshes, flags);
}

void QD2_FlexMeshBranchComponent::onLoaded()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    m_flexMeshComponent = actor != nullptr ? actor->GetComponent<FlexMeshComponent>() : nullptr;
}

void QD2_FlexMeshBranchComponent::onFinalizeLoad()
{
    if (m_flexMeshComponent == nullptr)
        return;
    for (FlexMesh& mesh : m_flexMeshes)
        mesh.m_handle = m_flexMeshComponent->addFlexMesh(mesh.m_meshId);
}

void QD2_FlexMeshBranchComponent::update(f32)
{
    if (m_flexMeshComponent == nullptr || m_branch == nullptr)
        return;
    const f32 rest = m_branch->getRestCurve().getTotalLength();
    const f32 length = m_branch->getCurve().getTotalLength();
    for (const FlexMesh& mesh : m_flexMeshes)
    {
        FlexMeshElement* element = m_flexMeshComponent->getElement(mesh.m_handle);
        if (element == nullptr)
            continue;
        f32 d = mesh.m_offset + m_branch->getGrownLength() - rest;
        f32 visible = 0.0f;
        if (d > 0.0f)
        {
            visible = 1.0f;
            d = d < length ? d : length;
        }
        else
            d = 0.0f;
        Vec3d pos;
        Vec2d tangent;
        m_branch->getPosDirExtruded(d, mesh.m_sideOffset, pos, tangent);
        const f32 s = m_branch->getScale(d);
        element->m_width = s * mesh.m_widthScale;
        element->m_length = s * mesh.m_lengthScale;
        element->m_alpha = visible;
        element->m_origin = Vec2d(pos.x, pos.y);
        element->m_direction = Vec2d(-tangent.y, tangent.x);
    }
}
} // namespace ZOR
