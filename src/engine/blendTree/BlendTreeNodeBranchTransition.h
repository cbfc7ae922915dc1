#pragma once

#include "engine/blendTree/BlendTreeNode.h"

// A branch node that, once active, plays its first child alone for one
// update, then fades linearly into its second child over duration seconds,
// after which only the second child plays. Children past the second are
// built, bound and freed with the others but never evaluated; a node with
// fewer than two evaluates only the children it has.

namespace ZOR
{
template <class T>
class BlendTreeNodeBranchTransition;

template <class T>
class BlendTreeNodeBranchTransition_Template : public BlendTreeNodeBlend_Template<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeBranchTransition_Template, BlendTreeNodeBlend_Template<T>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<T>* createNode() const override { return BlendTreeNodeBranchTransition<T>::CreateNewObjectStatic(); }

    // Seconds of the fade from child 0 to child 1.
    f32 m_duration = 0.2f;
};

template <class T>
void BlendTreeNodeBranchTransition_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend_Template");
    BlendTreeNodeBlend_Template<T>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend_Template");
    serializer->Serialize("duration", m_duration);
}

template <class T>
class BlendTreeNodeBranchTransition : public BlendTreeNodeBlend<T>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeNodeBranchTransition, BlendTreeNodeBlend<T>)

public:
    using typename BlendTreeNode<T>::NodeList;

    // Back to the start: child 0 alone at the next update.
    void onBecomeActive(const InputList& inputs) override
    {
        m_elapsed = 0.0f;
        for (u32 i = 0; i < 2; ++i)
            if (BlendTreeNode<T>* child = this->getChild(i))
                child->onBecomeActive(inputs);
    }

    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override
    {
        if (BlendTreeNode<T>* child = this->getChild(m_elapsed == 0.0f ? 0 : 1))
            child->getPlayingNodes(inputs, playingNodes);
        playingNodes.push_back(this);
    }

    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override
    {
        const f32 duration = getDuration();
        BlendTreeNode<T>* leaving = this->getChild(0);
        BlendTreeNode<T>* entering = this->getChild(1);
        if (m_elapsed == 0.0f)
        {
            if (leaving != nullptr)
                this->blendChild(leaving, dt, inputs, m_childResult, result, true, true, 1.0f);
        }
        else if (m_elapsed == duration)
        {
            if (entering != nullptr)
                this->blendChild(entering, dt, inputs, m_childResult, result, true, true, 1.0f);
        }
        else
        {
            const f32 w = 1.0f - m_elapsed / duration;
            if (leaving != nullptr)
                this->blendChild(leaving, dt, inputs, m_childResult, result, false, w > 0.5f, w);
            if (entering != nullptr)
                this->blendChild(entering, dt, inputs, m_childResult, result, true, 1.0f - w >= 0.5f, 1.0f - w);
        }
        const f32 elapsed = m_elapsed + dt;
        m_elapsed = elapsed >= duration ? duration : elapsed;
        this->appendSelf(result);
    }

    void free() override
    {
        BlendTreeNodeBlend<T>::free();
        m_childResult.T::clearMemory();
    }

    // Seconds since activation, never above the duration.
    f32 m_elapsed = 0.0f;

private:
    f32 getDuration() const
    {
        const auto* transition = static_cast<const BlendTreeNodeBranchTransition_Template<T>*>(this->m_nodeTemplate);
        return transition != nullptr ? transition->m_duration : 0.0f;
    }

    T m_childResult;
};
} // namespace ZOR
