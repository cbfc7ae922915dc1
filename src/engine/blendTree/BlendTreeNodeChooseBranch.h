#pragma once

#include "engine/blendTree/BlendTreeNode.h"

// A branch node that plays one child at a time: each child (leaf) has a list
// of criteria, and the first leaf whose criteria hold becomes the active leaf.
// A change of choice cross-fades from the present mix of leaves to the new
// leaf over blendTime. Derived kinds replace the choice rule
// (updateActiveChild) and keep the rest.

namespace ZOR
{
template <class T>
class BlendTreeNodeChooseBranch;

template <class T>
class BlendTreeNodeChooseBranch_Template : public BlendTreeNodeBlend_Template<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeChooseBranch_Template, BlendTreeNodeBlend_Template<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoLeaf = 0xFFFFFFFFu;

    // The conditions under which a child is chosen (none: always).
    struct BlendLeaf
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BlendLeaf)

    public:
        CriteriaDescList m_criteria;
    };

    BlendTreeNode<T>* createNode() const override { return BlendTreeNodeChooseBranch<T>::CreateNewObjectStatic(); }

    // Seconds of cross-fade when the choice changes; 0 switches at once.
    f32 m_blendTime = 0.0f;
    // The leaf chosen on activation; NoLeaf chooses by criteria. A leaf that
    // does not exist is chosen as well: every weight goes to 0 and nothing
    // plays until the choice changes.
    u32 m_initialLeaf = NoLeaf;
    vector<BlendLeaf> m_leaves;
    // Leaves other than the active one are evaluated with a step of 0.
    bool m_pauseInactiveLeaves = false;
};

template <class T>
void BlendTreeNodeChooseBranch_Template<T>::BlendLeaf::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("criteria", m_criteria, flags);
}

template <class T>
void BlendTreeNodeChooseBranch_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend_Template");
    BlendTreeNodeBlend_Template<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend_Template");
    serializer->Serialize("blendTime", m_blendTime);
    serializer->Serialize("initialLeaf", m_initialLeaf);
    serializer->Serialize("leaves", m_leaves, flags);
    serializer->Serialize("pauseInactiveLeaves", m_pauseInactiveLeaves);
}

template <class T>
class BlendTreeNodeChooseBranch : public BlendTreeNodeBlend<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeChooseBranch, BlendTreeNodeBlend<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    using typename BlendTreeNode<T>::Template;
    using typename BlendTreeNode<T>::NodeList;
    using ChooseTemplate = BlendTreeNodeChooseBranch_Template<T>;
    static constexpr u32 NoLeaf = 0xFFFFFFFFu;

    struct BlendLeaf
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BlendLeaf)

    public:
        f32 m_startWeight = 0.0f;
        f32 m_targetWeight = 0.0f;
        f32 m_weight = 0.0f;
        CriteriaList m_criteria;
    };

    void createFromTemplate(const Template* nodeTemplate) override
    {
        BlendTreeNodeBlend<T>::createFromTemplate(nodeTemplate);
        m_leaves.resize(this->m_children.size());
        const ChooseTemplate* choose = getChooseTemplate();
        for (u32 i = 0; choose != nullptr && i < m_leaves.size() && i < choose->m_leaves.size(); ++i)
            m_leaves[i].m_criteria.resize(choose->m_leaves[i].m_criteria.size());
    }

    void init(BlendTreeInitDataBase* initData, const Template* nodeTemplate) override
    {
        BlendTreeNodeBlend<T>::init(initData, nodeTemplate);
        const ChooseTemplate* choose = getChooseTemplate();
        if (choose == nullptr || initData->m_inputs == nullptr)
            return;
        for (u32 i = 0; i < m_leaves.size() && i < choose->m_leaves.size(); ++i)
        {
            BlendLeaf& leaf = m_leaves[i];
            const CriteriaDescList& descs = choose->m_leaves[i].m_criteria;
            for (u32 k = 0; k < leaf.m_criteria.size() && k < descs.size(); ++k)
                leaf.m_criteria[k].init(descs[k], *initData->m_inputs);
            leaf.m_startWeight = 0.0f;
            leaf.m_weight = 0.0f;
        }
    }

    // Chooses afresh: the initial leaf when the template names one, else by
    // criteria (through the derived kind's rule).
    void onBecomeActive(const InputList& inputs) override
    {
        m_activeLeaf = NoLeaf;
        const ChooseTemplate* choose = getChooseTemplate();
        const u32 initial = choose != nullptr ? choose->m_initialLeaf : NoLeaf;
        if (initial == NoLeaf)
            updateActiveChild(inputs, true);
        else
            setActiveLeaf(inputs, initial, true);
    }

    // Makes the first leaf whose criteria hold the active one; nothing
    // changes when none holds.
    virtual void updateActiveChild(const InputList& inputs, bool force)
    {
        const u32 matching = findMatchingLeaf(inputs);
        if (matching != NoLeaf)
            setActiveLeaf(inputs, matching, force);
    }

    // Merges the leaves that have a weight (only the active one once
    // settled).
    virtual void processBlend(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
    {
        if (m_blendTimeLeft == 0.0f)
            m_dominantLeaf = m_activeLeaf;
        else
            updateBlend(dt);
        if (m_blendTimeLeft == 0.0f && m_activeLeaf != NoLeaf)
        {
            processLeaf(m_activeLeaf, dt, inputs, result);
            return;
        }
        for (u32 k = 0; k < leafCount(); ++k)
            processLeaf(k, dt, inputs, result);
    }

    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override
    {
        if (!keepChosenBranch())
            updateActiveChild(inputs, false);
        processBlend(dt, inputs, result);
        this->appendSelf(result);
    }

    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override
    {
        const u32 leaf = keepChosenBranch() && m_activeLeaf != NoLeaf ? m_activeLeaf : findMatchingLeaf(inputs);
        if (BlendTreeNode<T>* child = this->getChild(leaf))
            child->getPlayingNodes(inputs, playingNodes);
        playingNodes.push_back(this);
    }

    void onTransitionPlay() override
    {
        if (BlendTreeNode<T>* child = this->getChild(m_activeLeaf))
            child->onTransitionPlay();
    }

    void free() override
    {
        BlendTreeNodeBlend<T>::free();
        m_childResult.T::clearMemory();
    }

    // Targets leaf index (weight 1, the others 0): a fade from the present
    // weights over blendTime, or at once when forced or without blend time.
    // The chosen child is told onBecomeActive.
    void setActiveLeaf(const InputList& inputs, u32 index, bool force)
    {
        if (index == m_activeLeaf && !force)
            return;
        const ChooseTemplate* choose = getChooseTemplate();
        const f32 blendTime = choose != nullptr ? choose->m_blendTime : 0.0f;
        const bool fade = blendTime != 0.0f && !force;
        for (u32 k = 0; k < leafCount(); ++k)
        {
            BlendLeaf& leaf = m_leaves[k];
            leaf.m_targetWeight = k == index ? 1.0f : 0.0f;
            if (fade)
                leaf.m_startWeight = leaf.m_weight;
            else
                leaf.m_weight = leaf.m_targetWeight;
        }
        m_activeLeaf = index;
        m_blendTimeLeft = force ? 0.0f : blendTime;
        if (BlendTreeNode<T>* child = this->getChild(index))
            child->onBecomeActive(inputs);
    }

    // Advances the fade by dt; the heaviest leaf becomes the dominant one
    // (the lower index on a tie).
    void updateBlend(f32 dt)
    {
        m_blendTimeLeft -= dt;
        if (!(m_blendTimeLeft > 0.0f))
            m_blendTimeLeft = 0.0f;
        const u32 count = leafCount();
        if (count == 0)
            return;
        const ChooseTemplate* choose = getChooseTemplate();
        const f32 blendTime = choose != nullptr ? choose->m_blendTime : 0.0f;
        const f32 t = blendTime != 0.0f ? 1.0f - m_blendTimeLeft / blendTime : 1.0f;
        f32 best = 0.0f;
        for (u32 k = 0; k < count; ++k)
        {
            BlendLeaf& leaf = m_leaves[k];
            leaf.m_weight = leaf.m_startWeight + t * (leaf.m_targetWeight - leaf.m_startWeight);
            if (leaf.m_weight > best)
            {
                best = leaf.m_weight;
                m_dominantLeaf = k;
            }
        }
    }

    // Merges leaf index with its weight (nothing at weight 0).
    void processLeaf(u32 index, f32 dt, const InputList& inputs, BlendTreeResultBase* result)
    {
        BlendTreeNode<T>* child = this->getChild(index);
        if (child == nullptr || index >= m_leaves.size())
            return;
        const f32 weight = m_leaves[index].m_weight;
        if (weight == 0.0f)
            return;
        const bool isMain = index == m_activeLeaf || weight == 1.0f;
        const bool isDominant = index == m_dominantLeaf;
        const ChooseTemplate* choose = getChooseTemplate();
        const bool paused = choose != nullptr && choose->m_pauseInactiveLeaves && index != m_activeLeaf;
        this->blendChild(child, paused ? 0.0f : dt, inputs, m_childResult, result, isMain, isDominant, weight);
    }

    // The first leaf whose criteria hold, or NoLeaf.
    u32 findMatchingLeaf(const InputList& inputs) const
    {
        for (u32 k = 0; k < leafCount(); ++k)
            if (Criteria::matchCriteria(m_leaves[k].m_criteria, inputs))
                return k;
        return NoLeaf;
    }

    u32 getActiveLeaf() const { return m_activeLeaf; }

    // Remaining cross-fade time; 0 when settled.
    f32 m_blendTimeLeft = 0.0f;
    u32 m_activeLeaf = NoLeaf;
    u32 m_dominantLeaf = 0;
    vector<BlendLeaf> m_leaves;

protected:
    const ChooseTemplate* getChooseTemplate() const { return static_cast<const ChooseTemplate*>(this->m_nodeTemplate); }
    bool keepChosenBranch() const
    {
        const ChooseTemplate* choose = getChooseTemplate();
        return choose != nullptr && choose->m_keepChosenBranch;
    }
    // Leaves that have a child.
    u32 leafCount() const
    {
        return m_leaves.size() < this->m_children.size() ? m_leaves.size() : this->m_children.size();
    }

    T m_childResult;
};

template <class T>
void BlendTreeNodeChooseBranch<T>::BlendLeaf::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("criteria", m_criteria, flags);
}

template <class T>
void BlendTreeNodeChooseBranch<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend");
    BlendTreeNodeBlend<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend");
    serializer->Serialize("leaves", m_leaves, flags);
}
} // namespace ZOR
