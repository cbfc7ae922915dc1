#pragma once

#include "engine/blendTree/BlendTreeNode.h"

// A branch node whose children all contribute at once, each with its own
// weight: a fixed number, or computed every update from the inputs. Children
// of weight exactly 0 are skipped; the others are merged without
// normalisation.

namespace ZOR
{
// The weight of one child of an add-branch node. Cooked as the weight, then
// the procedural input's fields.
struct BlendTreeBranchWeight
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BlendTreeBranchWeight)

public:
    // The fixed weight, and the base value of a rate-type weight input.
    f32 m_weight = 1.0f;
    // Used when it names an input.
    ProceduralInputData m_weightInput;
};

template <class T>
class BlendTreeNodeAddBranch;

template <class T>
class BlendTreeNodeAddBranch_Template : public BlendTreeNodeBlend_Template<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeAddBranch_Template, BlendTreeNodeBlend_Template<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<T>* createNode() const override { return BlendTreeNodeAddBranch<T>::CreateNewObjectStatic(); }

    // One per child by index; may be shorter than the child list.
    vector<BlendTreeBranchWeight> m_branchWeights;
};

template <class T>
void BlendTreeNodeAddBranch_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend_Template");
    BlendTreeNodeBlend_Template<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend_Template");
    serializer->Serialize("branchWeights", m_branchWeights, flags);
}

template <class T>
class BlendTreeNodeAddBranch : public BlendTreeNodeBlend<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeAddBranch, BlendTreeNodeBlend<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    using typename BlendTreeNode<T>::Template;
    using typename BlendTreeNode<T>::NodeList;

    void createFromTemplate(const Template* nodeTemplate) override
    {
        BlendTreeNodeBlend<T>::createFromTemplate(nodeTemplate);
        m_lastWeights.resize(this->m_children.size());
        for (f32& weight : m_lastWeights)
            weight = 0.0f;
    }

    // The weight of child index: 1 beyond the weight list, else the fixed
    // weight, or the weight input's value (base: the fixed weight, scale:
    // step) when it names an input.
    f32 getBlendValue(u32 index, f32 step, const InputList& inputs) const
    {
        const BlendTreeNodeAddBranch_Template<T>* addTemplate = getAddTemplate();
        if (addTemplate == nullptr || index >= addTemplate->m_branchWeights.size())
            return 1.0f;
        const BlendTreeBranchWeight& record = addTemplate->m_branchWeights[index];
        if (!record.m_weightInput.isValid())
            return record.m_weight;
        return record.m_weightInput.getValue(record.m_weight, step, inputs);
    }

    // The contributing children from the last index down, then this node.
    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override
    {
        const f32 step = getBlendTreeLogicStep();
        for (u32 i = this->m_children.size(); i > 0; --i)
        {
            BlendTreeNode<T>* child = this->m_children[i - 1];
            if (child != nullptr && getBlendValue(i - 1, step, inputs) != 0.0f)
                child->getPlayingNodes(inputs, playingNodes);
        }
        playingNodes.push_back(this);
    }

    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override
    {
        for (u32 i = 0; i < this->m_children.size(); ++i)
        {
            BlendTreeNode<T>* child = this->m_children[i];
            if (child == nullptr)
                continue;
            m_childResult.T::clear();
            const f32 weight = getBlendValue(i, dt, inputs);
            const bool wasSilent = i >= m_lastWeights.size() || m_lastWeights[i] == 0.0f;
            if (weight != 0.0f)
            {
                if (wasSilent)
                    child->onBecomeActive(inputs);
                this->blendChild(child, dt, inputs, m_childResult, result, true, true, weight);
            }
            if (i < m_lastWeights.size())
                m_lastWeights[i] = weight;
        }
        this->appendSelf(result);
    }

    void onBecomeActive(const InputList& inputs) override
    {
        const f32 step = getBlendTreeLogicStep();
        for (u32 i = 0; i < this->m_children.size(); ++i)
        {
            BlendTreeNode<T>* child = this->m_children[i];
            if (child != nullptr && getBlendValue(i, step, inputs) != 0.0f)
                child->onBecomeActive(inputs);
        }
    }

    void onTransitionPlay() override
    {
        for (u32 i = 0; i < this->m_children.size() && i < m_lastWeights.size(); ++i)
            if (this->m_children[i] != nullptr && m_lastWeights[i] != 0.0f)
                this->m_children[i]->onTransitionPlay();
    }

    void free() override
    {
        BlendTreeNodeBlend<T>::free();
        m_childResult.T::clearMemory();
    }

    // The weight each child had at the last update (0: not contributing).
    vector<f32> m_lastWeights;

private:
    const BlendTreeNodeAddBranch_Template<T>* getAddTemplate() const
    {
        return static_cast<const BlendTreeNodeAddBranch_Template<T>*>(this->m_nodeTemplate);
    }

    T m_childResult;
};

template <class T>
void BlendTreeNodeAddBranch<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend");
    BlendTreeNodeBlend<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend");
    serializer->Serialize("lastWeights", m_lastWeights, flags);
}
} // namespace ZOR
