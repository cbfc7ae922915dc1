#pragma once

#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNode.h"

// The leaf that plays one sub-animation of the animated component's set: it
// owns the time cursor, advances it every update and writes one result
// entry. Optional inputs place the cursor (a normalised position) and set
// the play rate.

namespace ZOR
{
class AnimTreeNodePlayAnim_Template : public BlendTreeNodeTemplate<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayAnim_Template, BlendTreeNodeTemplate<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    StringID m_animName = StringID(StringID::InvalidId);
    ProceduralInputData m_cursorInput;
    ProceduralInputData m_playRateInput;
    f32 m_weight = 1.0f;
    bool m_usePatches = true;
    bool m_useEvents = true;
};

class AnimTreeNodePlayAnim : public BlendTreeNode<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodePlayAnim, BlendTreeNode<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    AnimTreeNodePlayAnim();

    // Binds the time cursor to the template's sub-animation of the set in
    // data (an AnimTreeLoadResource); a name the set lacks leaves it as it was.
    void onLoadResource(BlendTreeLoadResourceBase* data) override;
    // Advances and appends one entry; an unbound leaf appends nothing and
    // leaves the summary fields alone.
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    // Rewinds (to the end when reversed).
    void onBecomeActive(const InputList& inputs) override;
    bool validate() const override;
    // Applies the cursor input to the time cursor.
    virtual void setCursorPos(f32 dt, const InputList& inputs);
    // Applies the play-rate input.
    virtual void setPlayRate(f32 dt, const InputList& inputs);

    void setReverse(bool reversed) { m_frameInfo.m_reverse = reversed; }
    bool getIsReversed() const { return m_frameInfo.m_reverse; }

    // v wrapped into (-1, 1) for a looping cursor (as fmodf), else clamped
    // to [0, 1].
    static f32 wrapOrClamp(f32 v, bool loop);

    SubAnimFrameInfo m_frameInfo;
    bool m_skipNextAdvance = true;

protected:
    const AnimTreeNodePlayAnim_Template* getPlayAnimTemplate() const
    {
        return static_cast<const AnimTreeNodePlayAnim_Template*>(m_nodeTemplate);
    }
    // The cursor input's value with the current position as previous value.
    f32 cursorTarget(f32 dt, const InputList& inputs) const;
};
} // namespace ZOR
