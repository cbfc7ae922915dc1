#pragma once

#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"
#include "engine/blendTree/BlendTree.h"

// The blend tree over 3D animation results, as the 3D animation player and
// the 3D mesh component drive it: the player asks for nodes by name, reads
// the result and the cross-fade decision, and ends a tree transition early
// when its own stored-pose fade is over.

namespace ZOR
{
class Animation3DSet;

// What the play-anim leaves bind to: the owner's 3D animation set.
class Animation3DTreeLoadResource : public BlendTreeLoadResourceBase
{
public:
    Animation3DSet* m_set = nullptr;
};

// The cooked tree; its nodes come from the 3D node registries.
class Animation3DTree_Template : public BlendTreeTemplate<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTree_Template, BlendTreeTemplate<Animation3DTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    Animation3DTree_Template();

    // Links the tree (see the base), taking the registries if still unset.
    bool onTemplateLoaded(const Path& path) override;
    // The registries of 3D nodes in use, where none is set yet (templates
    // made before the game interface registered them).
    void useRegisteredFactories();
};

class Animation3DTree : public BlendTree<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTree, BlendTree<Animation3DTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    // Steps the tree by dt with the owner's input values (none when null):
    // fills m_result and m_blendFrames (n > 0: a transition starts that
    // cross-fades over n frames; 0: the playing nodes changed without a
    // cross-fade).
    virtual void updateTree(f32 dt, vector<Input>* inputs);
    // True when the tree has a node of that name (false for an invalid name).
    virtual bool isNodePresent(StringID node) const;
    // Binds the play-anim leaves to the owner's animation set once its
    // resources are loaded.
    virtual void onLoadResource(Animation3DSet* set);
    // Name of the node playing now; invalid when none.
    StringID getActiveNodeName() const;
    // The number of root nodes of the tree.
    virtual u32 getRootNodeCount() const { return m_nodes.size(); }

    // The generic step, then a current transition ends when its result
    // finished or the player asked for its end (the request is consumed).
    void updateTransitions(f32 dt, const InputList& inputs, Transition*& current, Transition*& previous,
                           TransitionList& transitions, Node* activeNode, u32& blendFrames, u32& transitionFlags,
                           Animation3DTreeResult& result) override;

    // Set by the player when its stored-pose fade has ended.
    bool m_endTransitionRequested = false;
};
} // namespace ZOR
