#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The result of a 3D blend tree (the clips it plays, with time and weight)
// and the part of the tree that the 3D animation player and the 3D mesh
// component drive: the update step, the node look-up, the binding to the
// animation set, the root node count and the transition flags they read and
// write.

namespace ZOR
{
class Animation3DInfo;
class Animation3DSet;
struct Input;

class Animation3DTreeResultLeaf
{
public:
    // The sampled state of one user property of a clip.
    struct UserPropertyKey
    {
        i32 m_keyIndex = 0;
        u32 m_value = 0;
    };
    using UserPropertyList = vector<UserPropertyKey, MemoryId::mId_Vector>;

    // Which clip; null when the leaf has none. Not owned.
    const Animation3DInfo* m_animInfo = nullptr;
    f32 m_time = 0.0f;
    f32 m_weight = 1.0f;
    // Set when the playing node's time wrapped in its last update.
    bool m_nodeFlag = false;
    UserPropertyList m_userProperties;
    // The playing node's previous sampling. Not owned.
    const UserPropertyList* m_previousUserProperties = nullptr;
};

class Animation3DTreeResult
{
public:
    vector<void*, MemoryId::mId_Vector> m_playingNodes;
    vector<Animation3DTreeResultLeaf, MemoryId::mId_Vector> m_resultLeaves;
    f32 m_cursor = 0.0f;
    bool m_isFinished = false;
    bool m_isLooped = false;
};

class Animation3DTree
{
public:
    // blendFrames when no transition asks for a decision this update.
    static constexpr u32 NoBlendDecision = 0xFFFFFFFFu;

    virtual ~Animation3DTree() = default;

    // Steps the tree by dt with the owner's input values: fills m_result and
    // m_blendFrames (n > 0: a transition starts that cross-fades over n
    // frames; 0: the playing nodes changed without a cross-fade).
    virtual void updateTree(f32 dt, vector<Input>* inputs) = 0;
    // True when the tree has a node of that name (false for an invalid name).
    virtual bool isNodePresent(StringID node) const = 0;
    // Binds the play-anim leaves to the owner's animation set once its
    // resources are loaded.
    virtual void onLoadResource(Animation3DSet* set) = 0;
    // The number of root nodes of the tree.
    virtual u32 getRootNodeCount() const = 0;

    Animation3DTreeResult m_result;
    u32 m_blendFrames = NoBlendDecision;
    StringID m_requestedNode;
    // Name of the node playing now; invalid when none.
    StringID m_activeNodeName;
    bool m_restartActiveNode = false;
    bool m_skipTransitionsOnce = false;
    bool m_endTransitionRequested = false;
};
} // namespace ZOR
