#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTree.h"

// The blend tree of 2D skeletal animation. Its template reads its node
// templates through the "AnimTreeNode" registry and instance images name the
// runtime nodes through "AnimTreeNodeInstance". The tree keeps the cursor of
// the animation that played before each transition step, and ends a
// transition as soon as the node it plays reports finished.

namespace ZOR
{
class ObjectFactory;

class AnimTree_Template : public BlendTreeTemplate<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTree_Template, BlendTreeTemplate<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    // Bound to the 2D registries in use (see BlendTreeFactories).
    AnimTree_Template();
};

// Answers class queries as its base does; its own size is what an instance
// image records for it.
class AnimTree : public BlendTree<AnimTreeResult>
{
    ZOR_DECLARE_SERIALIZE()

public:
    void Serialize(CSerializerObject* serializer, u32 flags) override
    {
        serializeObjectSteps<AnimTree>(static_cast<IRTTIObject*>(this), serializer, flags);
    }
    void updateTransitions(f32 dt, const InputList& inputs, Transition*& current, Transition*& previous,
                           TransitionList& transitions, Node* activeNode, u32& blendFrames, u32& transitionFlags,
                           AnimTreeResult& result) override;

    // The work result's cursor as the previous frame left it, taken at the
    // start of every transition step.
    f32 m_savedCursor = 0.0f;
};

// Enters the generic kinds and the 2D animation kinds over AnimTreeResult:
// templates in nodeTemplates, runtime nodes in nodes.
void registerAnimTreeNodes(ObjectFactory& nodeTemplates, ObjectFactory& nodes);
} // namespace ZOR
