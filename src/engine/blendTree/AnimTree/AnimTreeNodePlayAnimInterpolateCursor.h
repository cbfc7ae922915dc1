#pragma once

#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"

// A play-anim leaf whose cursor eases from startCursor to the cursor input's
// value over interpolationTime seconds after each activation.

namespace ZOR
{
class AnimTreeNodePlayAnimInterpolateCursor_Template : public AnimTreeNodePlayAnim_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayAnimInterpolateCursor_Template, AnimTreeNodePlayAnim_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    f32 m_interpolationTime = 0.2f;
    f32 m_startCursor = 0.5f;
};

class AnimTreeNodePlayAnimInterpolateCursor : public AnimTreeNodePlayAnim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayAnimInterpolateCursor, AnimTreeNodePlayAnim)
    ZOR_DECLARE_SERIALIZE()

public:
    void onBecomeActive(const InputList& inputs) override;
    void setCursorPos(f32 dt, const InputList& inputs) override;

    // Seconds since activation, held at interpolationTime.
    f32 m_elapsed = 0.0f;
};
} // namespace ZOR
