#pragma once

#include "engine/blendTree/BlendTreeNodeChooseBranch.h"
#include "engine/blendTree/BlendTreeRandom.h"

// The play of a random-branch node, 2D and 3D alike: a choose-branch node
// that never chooses by criteria but plays a randomly drawn child, and
// draws again (the same child may come back, restarted) each time the
// result reports finished while a leaf is marked active, unless the
// template's repickOnFinish is cleared. Only leaves that have a child are
// drawn. Without children it plays nothing.
// RandomTemplate is the node's template class, which holds repickOnFinish;
// Draw places the draw in the activation (see BlendTreeRandomDraw). Like the
// sequence, it has no class identity of its own: a random-branch node
// answers to its own class and to the choose-branch chain above.

namespace ZOR
{
enum class BlendTreeRandomDraw
{
    // After the choose-branch activation: the draw wins over the template's
    // initial leaf, and the drawn leaf is marked active.
    AfterChoice,
    // Before it (nothing at all without children): the choose-branch
    // activation then marks no leaf active and takes the template's initial
    // leaf when there is one. Without one the drawn child plays on at full
    // weight, is never drawn again and is not listed as playing.
    BeforeChoice,
};

template <class T, class RandomTemplate, BlendTreeRandomDraw Draw>
class BlendTreeNodeRandomBranch : public BlendTreeNodeChooseBranch<T>
{
public:
    using typename BlendTreeNode<T>::NodeList;
    using ChooseBranch = BlendTreeNodeChooseBranch<T>;

    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override
    {
        if (BlendTreeNode<T>* child = this->getChild(this->m_activeLeaf))
            child->getPlayingNodes(inputs, playingNodes);
        playingNodes.push_back(this);
    }

    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override
    {
        ChooseBranch::updateResult(dt, inputs, result);
        T* out = static_cast<T*>(result);
        const auto* randomTemplate = static_cast<const RandomTemplate*>(this->m_nodeTemplate);
        // No leaf marked active (ChooseBranch::NoLeaf) is past every count.
        if (this->m_activeLeaf < this->leafCount() && out->m_isFinished && randomTemplate != nullptr &&
            randomTemplate->m_repickOnFinish)
        {
            drawLeaf(inputs);
            out->m_isFinished = false;
        }
    }

    void onBecomeActive(const InputList& inputs) override
    {
        if constexpr (Draw == BlendTreeRandomDraw::AfterChoice)
        {
            ChooseBranch::onBecomeActive(inputs);
            drawLeaf(inputs);
        }
        else
        {
            if (drawLeaf(inputs))
                ChooseBranch::onBecomeActive(inputs);
        }
    }

    // Never chooses by criteria.
    void updateActiveChild(const InputList&, bool) override {}

private:
    // Makes a drawn leaf active at once; false without leaves.
    bool drawLeaf(const InputList& inputs)
    {
        const u32 count = this->leafCount();
        if (count == 0)
            return false;
        this->setActiveLeaf(inputs, drawBlendTreeIndex(count), true);
        return true;
    }
};
} // namespace ZOR
