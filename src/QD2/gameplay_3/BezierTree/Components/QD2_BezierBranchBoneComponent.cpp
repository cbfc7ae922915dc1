#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBoneComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void QD2_BezierBone::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("distance", m_distance);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("useDirection", m_useDirection);
}

// ---- template

void QD2_BezierBranchBoneComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
}

QD2_BezierBranchComponent* QD2_BezierBranchBoneComponent_Template::createInstance() const
{
    return new QD2_BezierBranchBoneComponent();
}

u32 QD2_BezierBranchBoneComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchBoneComponent::GetClassCRCStatic();
}

// ---- component

QD2_BezierBranchBoneComponent::~QD2_BezierBranchBoneComponent()
{
    for (QD2_BezierBone& bone : m_bones)
    {
        if (ProceduralBoneComponent* directory = bone.m_bone.getDirectory())
            directory->unregisterBone(&bone.m_bone);
    }
}

void QD2_BezierBranchBoneComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    // Records read again (or moved) leave the procedural-bone component as
    // the old ones are destroyed; onLoaded registers the new ones.
    serializer->Serialize("bones", m_bones, flags);
}

void QD2_BezierBranchBoneComponent::onLoaded()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    ProceduralBoneComponent* directory = actor != nullptr ? actor->GetComponent<ProceduralBoneComponent>() : nullptr;
    if (directory == nullptr)
        return;
    for (QD2_BezierBone& bone : m_bones)
    {
        bone.m_bone.setId(bone.m_name);
        setBoneTransform(bone);
        directory->registerBone(&bone.m_bone);
    }
}

void QD2_BezierBranchBoneComponent::update(f32)
{
    for (QD2_BezierBone& bone : m_bones)
        setBoneTransform(bone);
}

void QD2_BezierBranchBoneComponent::setBoneTransform(QD2_BezierBone& bone)
{
    if (m_branch == nullptr)
        return;
    const f32 rest = m_branch->getRestCurve().getTotalLength();
    const f32 length = m_branch->getCurve().getTotalLength();
    f32 s = m_branch->getGrownLength() - (rest - bone.m_distance);
    if (!(s > 0.0f))
        s = 0.0f;
    if (s > length)
        s = length;
    Vec3d pos;
    Vec2d dir(1.0f, 0.0f);
    if (bone.m_useDirection)
        m_branch->getPosDirExtruded(s, bone.m_offset, pos, dir);
    else
        pos = m_branch->getPosExtruded(s, bone.m_offset);
    Transform3d transform;
    transform.m_rot.m_xAxis = Vec2d(dir.x, dir.y);
    transform.m_rot.m_yAxis = Vec2d(-dir.y, dir.x);
    transform.m_pos = pos;
    bone.m_bone.setTransform(transform);
}

u32 QD2_BezierBranchBoneComponent::getBoneIndexFromName(const StringID& id) const
{
    for (u32 i = 0; i < m_bones.size(); ++i)
    {
        if (m_bones[i].m_bone.getId() == id)
            return i;
    }
    return 0xFFFFFFFFu;
}
} // namespace ZOR
