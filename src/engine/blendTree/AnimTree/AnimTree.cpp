#include "engine/blendTree/AnimTree/AnimTree.h"

#include "engine/blendTree/AnimTree/AnimTreeNodeBranchTransition.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeMarchBlend.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimInterpolateCursor.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimProceduralSmooth.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayOnOff.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeRandomBranch.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"

namespace ZOR
{
AnimTree_Template::AnimTree_Template()
{
    m_nodeFactory = getBlendTreeFactories().m_animTreeNode;
    m_nodeInstanceFactory = getBlendTreeFactories().m_animTreeNodeInstance;
}

void AnimTree_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeTemplate");
    BlendTreeTemplate<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeTemplate");
}

void AnimTree::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTree");
    BlendTree<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTree");
}

void AnimTree::updateTransitions(f32 dt, const InputList& inputs, Transition*& current, Transition*& previous,
                                 TransitionList& transitions, Node* activeNode, u32& blendFrames, u32& transitionFlags,
                                 AnimTreeResult& result)
{
    m_savedCursor = m_workResult.m_cursor;
    BlendTree<AnimTreeResult>::updateTransitions(dt, inputs, current, previous, transitions, activeNode, blendFrames,
                                                 transitionFlags, result);
    if (current != nullptr && m_workResult.m_isFinished)
        current = nullptr;
}

namespace
{
template <class TemplateClass, class NodeClass>
void registerPair(ObjectFactory& nodeTemplates, ObjectFactory& nodes)
{
    nodeTemplates.RegisterObject<TemplateClass>(TemplateClass::GetClassCRCStatic());
    nodes.RegisterObject<NodeClass>(NodeClass::GetClassCRCStatic());
}
} // namespace

void registerAnimTreeNodes(ObjectFactory& nodeTemplates, ObjectFactory& nodes)
{
    registerGenericBlendTreeNodes<AnimTreeResult>(nodeTemplates, nodes);
    registerPair<AnimTreeNodePlayAnim_Template, AnimTreeNodePlayAnim>(nodeTemplates, nodes);
    registerPair<AnimTreeNodePlayAnimInterpolateCursor_Template, AnimTreeNodePlayAnimInterpolateCursor>(nodeTemplates,
                                                                                                        nodes);
    registerPair<AnimTreeNodePlayAnimProceduralSmooth_Template, AnimTreeNodePlayAnimProceduralSmooth>(nodeTemplates,
                                                                                                      nodes);
    registerPair<AnimTreeNodePlayOnOff_Template, AnimTreeNodePlayOnOff>(nodeTemplates, nodes);
    registerPair<AnimTreeNodeMarchBlend_Template, AnimTreeNodeMarchBlend>(nodeTemplates, nodes);
    registerPair<AnimTreeNodeBranchTransition_Template, AnimTreeNodeBranchTransition>(nodeTemplates, nodes);
    registerPair<AnimTreeNodeRandomBranch_Template, AnimTreeNodeRandomBranch>(nodeTemplates, nodes);
    registerPair<AnimTreeNodeSequence_Template, AnimTreeNodeSequence>(nodeTemplates, nodes);
}
} // namespace ZOR
