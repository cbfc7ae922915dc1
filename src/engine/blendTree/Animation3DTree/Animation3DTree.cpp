#include "engine/blendTree/Animation3DTree/Animation3DTree.h"

#include "engine/blendTree/BlendTreeFactories.h"

namespace ZOR
{
Animation3DTree_Template::Animation3DTree_Template()
{
    useRegisteredFactories();
}

void Animation3DTree_Template::useRegisteredFactories()
{
    const BlendTreeFactories& factories = getBlendTreeFactories();
    if (m_nodeFactory == nullptr)
        m_nodeFactory = factories.m_animation3DTreeNode;
    if (m_nodeInstanceFactory == nullptr)
        m_nodeInstanceFactory = factories.m_animation3DTreeNodeInstance;
}

bool Animation3DTree_Template::onTemplateLoaded(const Path& path)
{
    useRegisteredFactories();
    return BlendTreeTemplate<Animation3DTreeResult>::onTemplateLoaded(path);
}

void Animation3DTree_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    useRegisteredFactories();
    BlendTreeTemplate<Animation3DTreeResult>::SerializeImpl(serializer, flags);
}

void Animation3DTree::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    BlendTree<Animation3DTreeResult>::SerializeImpl(serializer, flags);
}

void Animation3DTree::updateTree(f32 dt, vector<Input>* inputs)
{
    static const InputList s_noInputs;
    update(dt, inputs != nullptr ? *inputs : s_noInputs);
}

StringID Animation3DTree::getActiveNodeName() const
{
    const BlendTreeNodeTemplate<Animation3DTreeResult>* active =
        m_activeNode != nullptr ? m_activeNode->getTemplate() : nullptr;
    return active != nullptr ? active->m_nodeName : StringID(StringID::InvalidId);
}

bool Animation3DTree::isNodePresent(StringID node) const
{
    return node.isValid() && getNode(node) != nullptr;
}

void Animation3DTree::onLoadResource(Animation3DSet* set)
{
    Animation3DTreeLoadResource data;
    data.m_set = set;
    BlendTree<Animation3DTreeResult>::onLoadResource(&data);
}

void Animation3DTree::updateTransitions(f32 dt, const InputList& inputs, Transition*& current, Transition*& previous,
                                        TransitionList& transitions, Node* activeNode, u32& blendFrames,
                                        u32& transitionFlags, Animation3DTreeResult& result)
{
    BlendTree<Animation3DTreeResult>::updateTransitions(dt, inputs, current, previous, transitions, activeNode,
                                                        blendFrames, transitionFlags, result);
    if (current != nullptr && (result.m_isFinished || m_endTransitionRequested))
    {
        m_endTransitionRequested = false;
        current = nullptr;
    }
}
} // namespace ZOR
