#pragma once

// A small result type and a leaf kind over it, with which the generic blend
// tree classes are tested as the 2D and 3D trees use them.

#include "AllocationCount.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "engine/blendTree/BlendTree.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"

#include <vector>

namespace ZOR::BlendTreeTest
{
struct TestLeafEntry
{
    u32 id = 0;
    f32 weight = 1.0f;
    bool main = true;     // survived every merge as a main contribution
    bool dominant = true; // survived every merge as the dominant one
    f32 dt = 0.0f;        // the step the leaf was evaluated with
};

// Leaves scaled by every merge; the main contribution gives the result-level
// fields, as the animation results do.
class TestResult : public BlendTreeResult<TestResult>
{
public:
    void updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight) override
    {
        BlendTreeResult<TestResult>::updateBlend(other, isMain, isDominant, weight);
        TestResult* child = static_cast<TestResult*>(other);
        for (TestLeafEntry& leaf : child->m_leaves)
        {
            leaf.weight *= weight;
            leaf.main = leaf.main && isMain;
            leaf.dominant = leaf.dominant && isDominant;
            m_leaves.push_back(leaf);
        }
        if (isMain)
            m_isFinished = child->m_isFinished;
    }
    void addLayer(BlendTreeResultBase* layer) override
    {
        BlendTreeResult<TestResult>::addLayer(layer);
        for (const TestLeafEntry& leaf : static_cast<TestResult*>(layer)->m_leaves)
            m_leaves.push_back(leaf);
    }
    void clearMemory() override
    {
        BlendTreeResult<TestResult>::clearMemory();
        m_leaves = vector<TestLeafEntry>();
    }
    void clear() override
    {
        BlendTreeResult<TestResult>::clear();
        m_leaves.clear();
        m_isFinished = false;
    }

    // The weight of leaf id (summed), 0 when absent.
    f32 weightOf(u32 id) const
    {
        f32 sum = 0.0f;
        for (const TestLeafEntry& leaf : m_leaves)
            if (leaf.id == id)
                sum += leaf.weight;
        return sum;
    }
    const TestLeafEntry* find(u32 id) const
    {
        for (const TestLeafEntry& leaf : m_leaves)
            if (leaf.id == id)
                return &leaf;
        return nullptr;
    }

    vector<TestLeafEntry> m_leaves;
    bool m_isFinished = false;
};

class TestLeaf;

// A leaf that plays entry id; finishedAfter > 0 reports finished from that
// many updates since activation on.
class TestLeaf_Template : public BlendTreeNodeTemplate<TestResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestLeaf_Template, BlendTreeNodeTemplate<TestResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<TestResult>* createNode() const override;

    u32 m_id = 0;
    u32 m_finishedAfter = 0;
};

class TestLeaf : public BlendTreeNode<TestResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestLeaf, BlendTreeNode<TestResult>)

public:
    void updateResult(f32 dt, const InputList&, BlendTreeResultBase* result) override
    {
        TestResult* out = static_cast<TestResult*>(result);
        out->m_playingNodes.push_back(this);
        TestLeafEntry entry;
        entry.id = leafTemplate()->m_id;
        entry.dt = dt;
        out->m_leaves.push_back(entry);
        ++updatesSinceActive;
        const u32 after = leafTemplate()->m_finishedAfter;
        out->m_isFinished = after != 0 && updatesSinceActive >= after;
        ++updates;
    }
    void onBecomeActive(const InputList&) override
    {
        ++activations;
        updatesSinceActive = 0;
    }
    void onBecomeInactive() override { ++deactivations; }
    void onTransitionPlay() override { ++transitionPlays; }

    const TestLeaf_Template* leafTemplate() const { return static_cast<const TestLeaf_Template*>(m_nodeTemplate); }

    u32 activations = 0;
    u32 deactivations = 0;
    u32 transitionPlays = 0;
    u32 updates = 0;
    u32 updatesSinceActive = 0;
};

inline BlendTreeNode<TestResult>* TestLeaf_Template::createNode() const
{
    return TestLeaf::CreateNewObjectStatic();
}

inline void TestLeaf_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    BlendTreeNodeTemplate<TestResult>::SerializeImpl(serializer, flags);
    serializer->Serialize("id", m_id);
    serializer->Serialize("finishedAfter", m_finishedAfter);
}

using TestTreeTemplate = BlendTreeTemplate<TestResult>;
using TestTree = BlendTree<TestResult>;
using Leaf = TestLeaf_Template;
using AddTemplate = BlendTreeNodeAddBranch_Template<TestResult>;
using BranchesTemplate = BlendTreeNodeBlendBranches_Template<TestResult>;
using ChooseTemplate = BlendTreeNodeChooseBranch_Template<TestResult>;
using TransitionNodeTemplate = BlendTreeNodeBranchTransition_Template<TestResult>;

// The test registries: the generic kinds and the test leaf.
struct TestFactories
{
    ObjectFactory templates{"TestTreeNode"};
    ObjectFactory nodes{"TestTreeNodeInstance"};
    TestFactories()
    {
        registerGenericBlendTreeNodes<TestResult>(templates, nodes);
        templates.RegisterObject<TestLeaf_Template>(TestLeaf_Template::GetClassCRCStatic());
        nodes.RegisterObject<TestLeaf>(TestLeaf::GetClassCRCStatic());
    }
};

inline TestFactories& factories()
{
    static TestFactories s_factories;
    return s_factories;
}

// The id of a node or input name, as the trees compare them.
inline u32 id(const char* name)
{
    return StringID(name).getId();
}

// Node templates built in code.
inline Leaf* leaf(const char* name, u32 id, u32 finishedAfter = 0)
{
    Leaf* node = new Leaf();
    node->m_nodeName = StringID(name);
    node->m_id = id;
    node->m_finishedAfter = finishedAfter;
    return node;
}

template <class B>
B* branch(const char* name, std::initializer_list<BlendTreeNodeTemplate<TestResult>*> children)
{
    B* node = new B();
    if (name != nullptr)
        node->m_nodeName = StringID(name);
    for (BlendTreeNodeTemplate<TestResult>* child : children)
        node->m_children.push_back(child);
    return node;
}

inline vector<StringID> names(std::initializer_list<const char*> list)
{
    vector<StringID> result;
    for (const char* name : list)
        result.push_back(StringID(name));
    return result;
}

// A tree made and bound over a template that the caller filled and linked.
struct TreeRig
{
    explicit TreeRig(TestTreeTemplate& treeTemplate, InputList inputList = InputList()) : inputs(inputList)
    {
        tree.createFromTemplate(&treeTemplate);
        BlendTreeInitData<TestResult> data;
        data.m_inputs = &inputs;
        data.m_loadedInPlace = false;
        tree.init(&data, &treeTemplate);
    }
    ~TreeRig() { tree.free(); }

    void request(const char* name) { tree.m_requestedNode = StringID(name); }
    void update(f32 dt = 0.1f) { tree.update(dt, inputs); }
    TestLeaf* node(const char* name) const { return static_cast<TestLeaf*>(tree.getNode(StringID(name))); }

    InputList inputs;
    TestTree tree;
};
// Counts every allocation of the engine's hooks while installed.
using AllocationCount = ZOR::Test::AllocationCount;

inline bool within(const void* p, const void* block, u32 size)
{
    const u8* b = static_cast<const u8*>(block);
    return static_cast<const u8*>(p) >= b && static_cast<const u8*>(p) < b + size;
}

} // namespace ZOR::BlendTreeTest
