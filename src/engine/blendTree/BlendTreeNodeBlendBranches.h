#pragma once

#include "engine/blendTree/BlendTreeNode.h"

// A branch node that places its children along the axis of one input: each
// child (leaf) has full weight at its position, and the input's value blends
// the two neighbouring leaves around it linearly, clamped below the first
// position and above the last.

namespace ZOR
{
template <class T>
class BlendTreeNodeBlendBranches;

template <class T>
class BlendTreeNodeBlendBranches_Template : public BlendTreeNodeBlend_Template<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeBlendBranches_Template, BlendTreeNodeBlend_Template<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    // The input value at which a child has full weight.
    struct BlendLeaf
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BlendLeaf)

    public:
        f32 m_position = 0.0f;
    };

    BlendTreeNode<T>* createNode() const override { return BlendTreeNodeBlendBranches<T>::CreateNewObjectStatic(); }

    // One per child by index, in increasing position.
    vector<BlendLeaf> m_leaves;
    StringID m_inputName = StringID(StringID::InvalidId);
};

template <class T>
void BlendTreeNodeBlendBranches_Template<T>::BlendLeaf::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("position", m_position);
}

template <class T>
void BlendTreeNodeBlendBranches_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend_Template");
    BlendTreeNodeBlend_Template<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend_Template");
    serializer->Serialize("leaves", m_leaves, flags);
    serializer->Serialize("inputName", m_inputName);
}

template <class T>
class BlendTreeNodeBlendBranches : public BlendTreeNodeBlend<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeBlendBranches, BlendTreeNodeBlend<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    using typename BlendTreeNode<T>::Template;
    using typename BlendTreeNode<T>::NodeList;
    static constexpr u32 NoIndex = 0xFFFFFFFFu;

    // A leaf's current weight (not stored in instance images).
    struct BlendLeaf
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BlendLeaf)

    public:
        f32 m_weight = 0.0f;
    };

    void createFromTemplate(const Template* nodeTemplate) override
    {
        BlendTreeNodeBlend<T>::createFromTemplate(nodeTemplate);
        const BlendTreeNodeBlendBranches_Template<T>* branches = getBranchesTemplate();
        m_leaves.resize(branches != nullptr ? branches->m_leaves.size() : 0);
        for (BlendLeaf& leaf : m_leaves)
            leaf.m_weight = 0.0f;
    }
    void init(BlendTreeInitDataBase* initData, const Template* nodeTemplate) override
    {
        BlendTreeNodeBlend<T>::init(initData, nodeTemplate);
        const BlendTreeNodeBlendBranches_Template<T>* branches = getBranchesTemplate();
        if (branches != nullptr && initData->m_inputs != nullptr)
            findInput(*initData->m_inputs, branches->m_inputName, m_inputIndex);
    }

    // The leaf of the input's current value, without touching the weights:
    // at the high clamp the last leaf, in a segment the lower leaf while its
    // weight is above one half, else the upper one.
    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override
    {
        Segment segment;
        if (findSegment(inputs, segment))
        {
            const u32 index = segment.highClamp || segment.lowerWeight <= 0.5f ? segment.index + 1 : segment.index;
            if (BlendTreeNode<T>* child = this->getChild(index))
                child->getPlayingNodes(inputs, playingNodes);
        }
        playingNodes.push_back(this);
    }

    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override
    {
        updateWeights(inputs, false);
        const u32 count = leafCount();
        u32 first = 0;
        while (first < count && m_leaves[first].m_weight == 0.0f)
            ++first;
        if (first < count)
        {
            const f32 weight = m_leaves[first].m_weight;
            if (first + 1 >= count || weight == 1.0f)
            {
                getResultChild(dt, inputs, first, true, result);
            }
            else
            {
                const f32 next = m_leaves[first + 1].m_weight;
                getResultChild(dt, inputs, first, weight >= next, result);
                getResultChild(dt, inputs, first + 1, weight < next, result);
            }
        }
        this->appendSelf(result);
    }

    void onBecomeActive(const InputList& inputs) override { updateWeights(inputs, true); }

    void onTransitionPlay() override
    {
        for (u32 i = 0; i < leafCount(); ++i)
            if (m_leaves[i].m_weight != 0.0f && this->m_children[i] != nullptr)
                this->m_children[i]->onTransitionPlay();
    }

    void free() override
    {
        BlendTreeNodeBlend<T>::free();
        m_childResult.T::clearMemory();
    }

    // Sets the leaf weights for the input's value; children that gain a
    // weight (all that have one with activateAll) are told onBecomeActive.
    // Nothing changes without the input or with fewer than two leaves.
    void updateWeights(const InputList& inputs, bool activateAll)
    {
        Segment segment;
        if (!findSegment(inputs, segment))
            return;
        const u32 count = leafCount();
        for (u32 i = 0; i < segment.index; ++i)
            m_leaves[i].m_weight = 0.0f;
        const u32 lower = segment.index;
        const u32 upper = segment.index + 1;
        if (segment.highClamp)
        {
            if (m_leaves[upper].m_weight == 0.0f || activateAll)
                activate(upper, inputs);
            m_leaves[lower].m_weight = 0.0f;
            m_leaves[upper].m_weight = 1.0f;
            return;
        }
        const f32 e = segment.lowerWeight;
        if (e != 0.0f && (activateAll || m_leaves[lower].m_weight == 0.0f))
            activate(lower, inputs);
        if (e != 1.0f && (activateAll || m_leaves[upper].m_weight == 0.0f))
            activate(upper, inputs);
        m_leaves[lower].m_weight = e;
        m_leaves[upper].m_weight = 1.0f - e;
        for (u32 i = upper + 1; i < count; ++i)
            m_leaves[i].m_weight = 0.0f;
    }

    // Evaluates child index into result with its leaf's weight; only the
    // dominant leaf is the main contribution.
    void getResultChild(f32 dt, const InputList& inputs, u32 index, bool isDominant, BlendTreeResultBase* result)
    {
        BlendTreeNode<T>* child = this->getChild(index);
        if (child == nullptr || index >= m_leaves.size())
            return;
        this->blendChild(child, dt, inputs, m_childResult, result, isDominant, isDominant, m_leaves[index].m_weight);
    }

    vector<BlendLeaf> m_leaves;
    // Position of the driving input in the tree's inputs; none until found
    // (found again by name when the inputs move).
    mutable u32 m_inputIndex = NoIndex;

private:
    struct Segment
    {
        u32 index = 0;          // the lower leaf
        f32 lowerWeight = 0.0f; // its weight (the upper leaf has the rest)
        bool highClamp = false; // at or beyond the last leaf: index + 1 is the last
    };

    const BlendTreeNodeBlendBranches_Template<T>* getBranchesTemplate() const
    {
        return static_cast<const BlendTreeNodeBlendBranches_Template<T>*>(this->m_nodeTemplate);
    }

    // Leaves that have a weight, a position and a child alike.
    u32 leafCount() const
    {
        u32 count = m_leaves.size();
        if (this->m_children.size() < count)
            count = this->m_children.size();
        const BlendTreeNodeBlendBranches_Template<T>* branches = getBranchesTemplate();
        const u32 positions = branches != nullptr ? branches->m_leaves.size() : 0;
        return positions < count ? positions : count;
    }

    void activate(u32 index, const InputList& inputs)
    {
        if (BlendTreeNode<T>* child = this->getChild(index))
            child->onBecomeActive(inputs);
    }

    // The segment of the input's value; false without the input or with
    // fewer than two leaves. Equal neighbouring positions give the upper
    // leaf the whole weight.
    bool findSegment(const InputList& inputs, Segment& segment) const
    {
        const u32 count = leafCount();
        if (m_inputIndex == NoIndex || count < 2)
            return false;
        const BlendTreeNodeBlendBranches_Template<T>* branches = getBranchesTemplate();
        u32 index = m_inputIndex;
        const Input* input = findInput(inputs, branches->m_inputName, index);
        if (input == nullptr)
            return false;
        m_inputIndex = index;
        const f32 v = input->getType() == InputType_U32 ? static_cast<f32>(input->getValueU32()) : input->getValueF32();
        for (u32 i = 0; i + 1 < count; ++i)
        {
            const f32 start = branches->m_leaves[i].m_position;
            const f32 end = branches->m_leaves[i + 1].m_position;
            if (i + 2 == count && v >= end)
            {
                segment.index = i;
                segment.highClamp = true;
                return true;
            }
            if (end < v)
                continue;
            const f32 a = v > start ? v : start;
            const f32 length = end - start;
            // Two neighbours at one position (or out of order) would divide
            // by zero and spread not-a-number weights: the upper leaf takes
            // the whole weight instead.
            const f32 u = length > 0.0f ? (a - start) / length : 1.0f;
            segment.index = i;
            segment.lowerWeight = 1.0f - u;
            segment.highClamp = false;
            return true;
        }
        return false;
    }

    T m_childResult;
};

template <class T>
void BlendTreeNodeBlendBranches<T>::BlendLeaf::SerializeImpl(CSerializerObject*, u32)
{
}

template <class T>
void BlendTreeNodeBlendBranches<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend");
    BlendTreeNodeBlend<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend");
    serializer->Serialize("leaves", m_leaves, flags);
}
} // namespace ZOR
