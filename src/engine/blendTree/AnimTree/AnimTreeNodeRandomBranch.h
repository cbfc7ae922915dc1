#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"

// Plays a randomly drawn child, and draws again (the same child may come
// back, restarted) whenever it finishes, unless repickOnFinish is cleared.
// Children are never chosen by criteria. Without children it plays nothing.

namespace ZOR
{
class AnimTreeNodeRandomBranch_Template : public BlendTreeNodeChooseBranch_Template<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeRandomBranch_Template, BlendTreeNodeChooseBranch_Template<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    bool m_repickOnFinish = true;
};

class AnimTreeNodeRandomBranch : public BlendTreeNodeChooseBranch<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeRandomBranch, BlendTreeNodeChooseBranch<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override;
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    void onBecomeActive(const InputList& inputs) override;
    void updateActiveChild(const InputList&, bool) override {}

private:
    // Makes a drawn child the active leaf at once (nothing without children).
    void pickRandomLeaf(const InputList& inputs);
};
} // namespace ZOR
