#pragma once

#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"

// A play-anim leaf whose cursor follows the cursor input through a damped
// spring, held within [0, 1]; a negative position (the default start) snaps
// to the input on the first update after activation.

namespace ZOR
{
class AnimTreeNodePlayAnimProceduralSmooth_Template : public AnimTreeNodePlayAnim_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayAnimProceduralSmooth_Template, AnimTreeNodePlayAnim_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    f32 m_startPosition = -1.0f;
    f32 m_stiffness = 120.0f;
    f32 m_damping = 10.0f;
};

class AnimTreeNodePlayAnimProceduralSmooth : public AnimTreeNodePlayAnim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayAnimProceduralSmooth, AnimTreeNodePlayAnim)
    ZOR_DECLARE_SERIALIZE()

public:
    void onBecomeActive(const InputList& inputs) override;
    void setCursorPos(f32 dt, const InputList& inputs) override;

    f32 m_velocity = 0.0f;
    f32 m_position = 0.0f;
};
} // namespace ZOR
