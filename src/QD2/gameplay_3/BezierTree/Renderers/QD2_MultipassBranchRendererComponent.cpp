#include "QD2/gameplay_3/BezierTree/Renderers/QD2_MultipassBranchRendererComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"

#include <cmath>

namespace ZOR
{
void QD2_MultipassBranchRendererComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
}

QD2_BezierBranchComponent* QD2_MultipassBranchRendererComponent_Template::createInstance() const
{
    return new QD2_MultipassBranchRendererComponent();
}

u32 QD2_MultipassBranchRendererComponent_Template::getInstanceClassCRC() const
{
    return QD2_MultipassBranchRendererComponent::GetClassCRCStatic();
}

void QD2_MultipassBranchRendererComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("passFlag", m_passFlag);
}

f32 QD2_MultipassBranchRendererComponent::getGrowthSpeed(f32 dt) const
{
    if (m_branch == nullptr || !(dt > 0.0f))
        return 0.0f;
    const f32 moved = std::fabs(m_branch->getLengthCursor() - m_branch->getPreviousLengthCursor());
    return moved * m_branch->getRestCurve().getTotalLength() / dt;
}

void QD2_MultipassBranchRendererComponent::update(f32 dt)
{
    if (m_passes.empty())
        return;
    const f32 speed = getGrowthSpeed(dt);
    for (QD2_BezierBranchRendererPass& pass : m_passes)
        pass.update(dt, speed);
}

QD2_BezierBranchRendererPass* QD2_MultipassBranchRendererComponent::getPass(const StringID& name)
{
    for (QD2_BezierBranchRendererPass& pass : m_passes)
    {
        if (pass.m_passDesc.m_name == name)
            return &pass;
    }
    return nullptr;
}
} // namespace ZOR
