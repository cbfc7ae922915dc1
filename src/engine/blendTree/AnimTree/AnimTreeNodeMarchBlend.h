#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"

// Switches between two states (children 0 and 1) through transition
// animations (child k + 2 leaves state k). A change of wish cuts to the
// transition out of the old state, and its end cuts to the new state; a
// change back while a transition plays fades straight to the wanted state
// before transitionThreshold, or into the opposite transition after it.

namespace ZOR
{
class AnimTreeNodeMarchBlend_Template : public BlendTreeNodeChooseBranch_Template<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeMarchBlend_Template, BlendTreeNodeChooseBranch_Template<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;
    u32 getCapacity() const override { return 4; }

    f32 m_transitionThreshold = 0.5f;
};

class AnimTreeNodeMarchBlend : public BlendTreeNodeChooseBranch<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeMarchBlend, BlendTreeNodeChooseBranch<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    void free() override;
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    void onTransitionPlay() override;
    // The first leaf all of whose criteria hold becomes the wanted one; when
    // forced it is activated at once.
    void updateActiveChild(const InputList& inputs, bool force) override;

    u32 m_wantedLeaf = NoLeaf;
    u32 m_transitionLeaf = NoLeaf;
    AnimTreeResult m_transitionResult;

private:
    // Activates index when it designates a child; otherwise the current
    // active leaf stays. True when index was activated.
    bool activateIfChild(const InputList& inputs, u32 index, bool force);
    // Reads the transition leaf's state with a step of 0 into
    // m_transitionResult (false without a playable transition leaf).
    bool readTransition(const InputList& inputs);
};
} // namespace ZOR
