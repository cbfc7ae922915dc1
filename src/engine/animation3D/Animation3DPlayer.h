#pragma once

#include "core/container/vector.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"

// The 3D animation player. It plays one clip directly on its own clock, or
// runs a 3D blend tree, and each frame turns what plays into a flat blend
// list: leaves (a clip's compiled data with a time) and binary blend branches
// over leaves and earlier branches, the last branch being the root. During a
// tree transition the list of the previous pose is kept and appended under a
// final cross-fade branch. No evaluator reads the lists here: the pose step
// leaves the local matrices at the skeleton's bind pose.

namespace ZOR
{
class Actor;
class Animation3D;
class Animation3DSet;
class Animation3DTree;
struct Input;
class Skeleton3D;

// One leaf of a blend list.
struct ZOR_EdgeAnimBlendLeaf
{
    // The clip's compiled data (not owned).
    const u8* m_animData = nullptr;
    // The 16-bit count stored just before the bone count in that data.
    u16 m_dataCount = 0;
    u16 m_reserved = 0;
    f32 m_time = 0.0f;
    f32 m_reserved2 = 0.0f;
};

// One binary blend of a blend list.
struct ZOR_EdgeAnimBlendBranch
{
    // 0: A blended toward B by the factor. 1: first branch of a list whose
    // two first weights do not sum to 1 (the factor is the second weight).
    u16 m_operation = 0;
    // LeafRef + leaf index or BranchRef + branch index.
    u16 m_childA = 0;
    u16 m_childB = 0;
    u16 m_reserved = 0;
    // Weight of child B.
    f32 m_factor = 0.0f;
    f32 m_reserved2 = 0.0f;
};

class Animation3DPlayer
{
public:
    static constexpr u16 LeafRef = 0x8000;
    static constexpr u16 BranchRef = 0x4000;
    // Child indices stay below 0x4000.
    static constexpr u32 MaxListEntries = 0x4000;
    static constexpr f32 NoLeafWeight = 3.4028235e38f;

    using MatrixList = vector<Matrix44, MemoryId::mId_Animation3D>;
    using LeafList = vector<ZOR_EdgeAnimBlendLeaf, MemoryId::mId_Animation3D>;
    using BranchList = vector<ZOR_EdgeAnimBlendBranch, MemoryId::mId_Animation3D>;

    Animation3DPlayer();
    ~Animation3DPlayer();
    Animation3DPlayer(const Animation3DPlayer&) = delete;
    Animation3DPlayer& operator=(const Animation3DPlayer&) = delete;

    // Start-up and shutdown hooks of the framework. The blend lists live in
    // each player, so there is no shared storage to set up.
    static void edgeInit();
    static void edgeDestroy();
    static bool isEdgeInitialized() { return s_edgeInitialized; }

    // Player set-up.
    void setSkeleton(Skeleton3D* skeleton);
    void setAnimation(Animation3D* animation, f32 startFraction = 0.0f, const Vec3d* position = nullptr);
    void setAction(StringID node);
    void setTree(Animation3DTree* tree, vector<Input>* inputs)
    {
        m_tree = tree;
        m_inputs = inputs;
    }
    bool readyToPlay() const;

    // Per-frame steps.
    void updateTimer(f32 dt);
    void updateTree(f32 dt);
    // Samples the directly played clip's user properties at m_frame into
    // m_propertyValues (the argument is not used). False without a clip or
    // when m_propertyValues does not hold one entry per property.
    bool updateProperties(Animation3DTreeResult* result);
    // After a pose: raises the user-property events of every clip the tree
    // plays on the actor, and with m_sendOffEvents the switching off of the
    // clips that stopped playing.
    void sendProperties(Actor* actor);
    void buildTree(Animation3D* animation, f32 time) { buildEdgeTree(animation, time); }
    bool updateEdge(f32 dt, MatrixList& out);

    // Blend lists.
    void buildEdgeTreeClean();
    void buildEdgeTreeReserve(u32 n);
    f32 buildEdgeTreeLeaf(const Animation3DTreeResultLeaf& r);
    void buildEdgeTree(Animation3DTreeResult* result);
    void buildEdgeTree(Animation3D* animation, f32 time);
    void storeEdgeClean();
    void storeEdgeTree();
    void mergeStoredEdgeTree();

    // Matrix helpers.
    void copyLocalMatrices(MatrixList& out) const;
    void pasteLocalMatrices(const MatrixList& in);
    void computeGlobal(MatrixList& out);

    const LeafList& getLeaves() const { return m_leaves; }
    const BranchList& getBranches() const { return m_branches; }
    const LeafList& getStoredLeaves() const { return m_storedLeaves; }
    const BranchList& getStoredBranches() const { return m_storedBranches; }
    const MatrixList& getLocalMatrices() const { return m_localMatrices; }

    bool m_sendOffEvents = false;
    u32 m_mode = 0;
    bool m_looped = false;
    // Root matrix of the cycle that just ended.
    Matrix44 m_rootMatrixAtLoop;
    // Root matrix of the last computed pose.
    Matrix44 m_lastRootMatrix;
    // The owner's data (the mesh component hands its animation list) and
    // its animation set; not read here.
    void* m_ownerData = nullptr;
    Animation3DSet* m_set = nullptr;
    Animation3DTree* m_tree = nullptr;
    vector<Input>* m_inputs = nullptr;
    StringID m_action;
    i32 m_poseComputed = 0;
    Skeleton3D* m_skeleton = nullptr;
    Animation3D* m_animation = nullptr;
    f32 m_time = 0.0f;
    f32 m_frameTime = 0.0f;
    i32 m_frame = 0;
    bool m_frameDriven = false;
    Vec3d m_initialPosition;
    // Sampled user properties of the directly played clip.
    Animation3DTreeResultLeaf::UserPropertyList m_propertyValues;
    // Weight of the stored pose during a cross-fade; -1 when none.
    f32 m_fadeWeight = -1.0f;
    // Decrease of m_fadeWeight per second.
    f32 m_fadeRate = 1.0f;
    // Added to the next tree step, then reset.
    f32 m_timeCarry = 0.0f;
    // Copy of the tree's result from before the last tree update.
    Animation3DTreeResult m_previousResult;

private:
    bool appendLeaf(const u8* data, u16 dataCount, f32 time);

    MatrixList m_localMatrices;
    BranchList m_branches;
    LeafList m_leaves;
    BranchList m_storedBranches;
    LeafList m_storedLeaves;

    static bool s_edgeInitialized;
};
} // namespace ZOR
