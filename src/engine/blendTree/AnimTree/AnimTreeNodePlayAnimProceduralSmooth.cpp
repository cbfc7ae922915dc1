#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimProceduralSmooth.h"

namespace ZOR
{
BlendTreeNode<AnimTreeResult>* AnimTreeNodePlayAnimProceduralSmooth_Template::createNode() const
{
    return AnimTreeNodePlayAnimProceduralSmooth::CreateNewObjectStatic();
}

void AnimTreeNodePlayAnimProceduralSmooth_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimTreeNodePlayAnim_Template");
    AnimTreeNodePlayAnim_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimTreeNodePlayAnim_Template");
    serializer->Serialize("startPosition", m_startPosition);
    serializer->Serialize("stiffness", m_stiffness);
    serializer->Serialize("damping", m_damping);
}

void AnimTreeNodePlayAnimProceduralSmooth::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimTreeNodePlayAnim");
    AnimTreeNodePlayAnim::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimTreeNodePlayAnim");
}

void AnimTreeNodePlayAnimProceduralSmooth::onBecomeActive(const InputList& inputs)
{
    AnimTreeNodePlayAnim::onBecomeActive(inputs);
    const auto* t = static_cast<const AnimTreeNodePlayAnimProceduralSmooth_Template*>(m_nodeTemplate);
    m_velocity = 0.0f;
    m_position = t != nullptr ? t->m_startPosition : -1.0f;
}

void AnimTreeNodePlayAnimProceduralSmooth::setCursorPos(f32 dt, const InputList& inputs)
{
    const auto* t = static_cast<const AnimTreeNodePlayAnimProceduralSmooth_Template*>(m_nodeTemplate);
    if (t == nullptr)
        return;
    const f32 target = cursorTarget(dt, inputs);
    if (m_position < 0.0f)
    {
        m_position = target;
        m_frameInfo.m_cursor = target;
        return;
    }
    m_velocity += ((target - m_position) * t->m_stiffness - m_velocity * t->m_damping) * dt;
    f32 p = m_position + m_velocity * dt;
    if (p < 0.0f)
        p = 0.0f;
    else if (p - 1.0f >= 0.0f)
        p = 1.0f;
    m_position = p;
    m_frameInfo.m_cursor = p;
}
} // namespace ZOR
