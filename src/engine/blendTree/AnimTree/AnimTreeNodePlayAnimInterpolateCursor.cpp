#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimInterpolateCursor.h"

namespace ZOR
{
BlendTreeNode<AnimTreeResult>* AnimTreeNodePlayAnimInterpolateCursor_Template::createNode() const
{
    return AnimTreeNodePlayAnimInterpolateCursor::CreateNewObjectStatic();
}

void AnimTreeNodePlayAnimInterpolateCursor_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimTreeNodePlayAnim_Template");
    AnimTreeNodePlayAnim_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimTreeNodePlayAnim_Template");
    serializer->Serialize("interpolationTime", m_interpolationTime);
    serializer->Serialize("startCursor", m_startCursor);
}

void AnimTreeNodePlayAnimInterpolateCursor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimTreeNodePlayAnim");
    AnimTreeNodePlayAnim::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimTreeNodePlayAnim");
}

void AnimTreeNodePlayAnimInterpolateCursor::onBecomeActive(const InputList& inputs)
{
    AnimTreeNodePlayAnim::onBecomeActive(inputs);
    m_elapsed = 0.0f;
}

void AnimTreeNodePlayAnimInterpolateCursor::setCursorPos(f32 dt, const InputList& inputs)
{
    const auto* t = static_cast<const AnimTreeNodePlayAnimInterpolateCursor_Template*>(m_nodeTemplate);
    if (t == nullptr)
        return;
    const f32 target = cursorTarget(dt, inputs);
    f32 v = target;
    if (t->m_interpolationTime != 0.0f)
    {
        if (m_elapsed + dt - t->m_interpolationTime >= 0.0f)
            m_elapsed = t->m_interpolationTime;
        else
            m_elapsed += dt;
        v = t->m_startCursor + (target - t->m_startCursor) * (m_elapsed / t->m_interpolationTime);
    }
    m_frameInfo.m_cursor = wrapOrClamp(v, m_frameInfo.m_loop);
}
} // namespace ZOR
