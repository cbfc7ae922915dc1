// A scripted 100-frame run of a 2D tree that uses criteria, blend-branches, a
// choose-branch fade, a transition playing a branch-transition node, a
// sequence, a seeded random branch, an interpolate-cursor leaf and an additive
// layer, written as text and compared with tests/data/blendtree/
// golden_trace.txt. That file is written by golden_trace.py next to it, a
// model of the tree rules of its own: the tree and the script here must stay
// as that script describes them. The tree runs as built in code, as read
// back from its cooked form, and as read in place from an instance image.

#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimInterpolateCursor.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeRandomBranch.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/blendTree/BlendTreeNodeBlendBranches.h"
#include "engine/blendTree/BlendTreeNodeBranchTransition.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"
#include "engine/blendTree/BlendTreeRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Result = AnimTreeResult;
using NodeTemplate = BlendTreeNodeTemplate<Result>;

constexpr f32 Step = 0.0625f;
constexpr u32 Seed = 7;

struct SubAnimWindow
{
    const char* name;
    f32 stop;
    bool loop;
};

// Every window starts at 0.
constexpr SubAnimWindow Windows[] = {
    {"idle", 0.5f, true},     {"walk", 1.0f, true},     {"run", 0.5f, true},    {"crouch", 0.125f, false},
    {"spring", 0.25f, false}, {"hop", 0.25f, false},    {"land", 0.25f, false}, {"wave1", 0.1875f, false},
    {"wave2", 0.25f, false},  {"wave3", 0.125f, false}, {"look", 1.0f, false},  {"breath", 1.0f, true},
};

struct Set
{
    SubAnimSet_Template setTemplate;
    SubAnimSet set;
    AnimTreeLoadResource load;

    Set()
    {
        for (const SubAnimWindow& window : Windows)
        {
            SubAnim_Template t;
            t.m_name = StringID(window.name);
            t.m_loop = window.loop;
            setTemplate.m_subAnims.push_back(t);
        }
        setTemplate.postSerialize(nullptr);
        for (u32 i = 0; i < setTemplate.m_subAnims.size(); ++i)
        {
            setTemplate.m_subAnims[i].m_startTime = 0.0f;
            setTemplate.m_subAnims[i].m_stopTime = Windows[i].stop;
        }
        set.setTemplate(&setTemplate);
        load.m_subAnimSet = &set;
    }
};

AnimTreeNodePlayAnim_Template* playAnim(const char* node, const char* anim, f32 weight = 1.0f)
{
    auto* t = new AnimTreeNodePlayAnim_Template();
    if (node != nullptr)
        t->m_nodeName = StringID(node);
    t->m_animName = StringID(anim);
    t->m_weight = weight;
    return t;
}

template <class B>
B* goldenBranch(const char* name, std::initializer_list<NodeTemplate*> children)
{
    B* t = new B();
    t->m_nodeName = StringID(name);
    for (NodeTemplate* child : children)
        t->m_children.push_back(child);
    return t;
}

BlendTreeTransition_Template<Result> transition(std::initializer_list<const char*> from,
                                                std::initializer_list<const char*> to, u32 blendFrames, u32 flags,
                                                NodeTemplate* node = nullptr)
{
    BlendTreeTransition_Template<Result> t;
    for (const char* name : from)
        t.m_fromNodes.push_back(StringID(name));
    for (const char* name : to)
        t.m_toNodes.push_back(StringID(name));
    t.m_blendFrames = blendFrames;
    t.m_transitionFlags = flags;
    t.m_node = node;
    return t;
}

struct GoldenFactories
{
    ObjectFactory templates{"GoldenAnimTreeNode"};
    ObjectFactory nodes{"GoldenAnimTreeNodeInstance"};
    GoldenFactories() { registerAnimTreeNodes(templates, nodes); }
};

GoldenFactories& goldenFactories()
{
    static GoldenFactories s_factories;
    return s_factories;
}

void useFactories(AnimTree_Template& treeTemplate)
{
    treeTemplate.m_nodeFactory = &goldenFactories().templates;
    treeTemplate.m_nodeInstanceFactory = &goldenFactories().nodes;
}

// The tree golden_trace.py describes.
void buildTree(AnimTree_Template& treeTemplate)
{
    useFactories(treeTemplate);
    using Choose = BlendTreeNodeChooseBranch_Template<Result>;
    using Branches = BlendTreeNodeBlendBranches_Template<Result>;

    auto* move = goldenBranch<Branches>("move", {playAnim("walk", "walk"), playAnim("run", "run")});
    for (f32 position : {0.5f, 1.0f})
    {
        Branches::BlendLeaf leaf;
        leaf.m_position = position;
        move->m_leaves.push_back(leaf);
    }
    move->m_inputName = StringID("speed");

    auto* loco = goldenBranch<Choose>("loco", {playAnim("idle", "idle"), move});
    loco->m_blendTime = 0.25f;
    Choose::BlendLeaf slow;
    CriteriaDesc below;
    below.m_inputName = StringID("speed");
    below.m_op = CriteriaOperator_LessThan;
    below.m_referenceValue = 0.25f;
    slow.m_criteria.push_back(below);
    loco->m_leaves.push_back(slow);
    loco->m_leaves.push_back(Choose::BlendLeaf());

    auto* jump =
        goldenBranch<AnimTreeNodeSequence_Template>("jump", {playAnim("hop", "hop"), playAnim("land", "land")});
    auto* emote = goldenBranch<AnimTreeNodeRandomBranch_Template>(
        "emote", {playAnim("wave1", "wave1"), playAnim("wave2", "wave2"), playAnim("wave3", "wave3")});

    auto* aim = new AnimTreeNodePlayAnimInterpolateCursor_Template();
    aim->m_nodeName = StringID("aimpose");
    aim->m_animName = StringID("look");
    aim->m_cursorInput.setInputName(StringID("aim"));
    aim->m_interpolationTime = 0.25f;
    aim->m_startCursor = 0.5f;

    auto* takeOff = new BlendTreeNodeBranchTransition_Template<Result>();
    takeOff->m_children.push_back(playAnim(nullptr, "crouch"));
    takeOff->m_children.push_back(playAnim(nullptr, "spring"));
    takeOff->m_duration = 0.125f;

    for (NodeTemplate* root : {static_cast<NodeTemplate*>(loco), static_cast<NodeTemplate*>(jump),
                               static_cast<NodeTemplate*>(emote), static_cast<NodeTemplate*>(aim)})
        treeTemplate.m_nodeTemplates.push_back(root);
    treeTemplate.m_transitions.push_back(transition({"loco"}, {"jump"}, 6, 1, takeOff));
    treeTemplate.m_transitions.push_back(transition({"jump"}, {"loco"}, 4, 0));
    treeTemplate.m_transitions.push_back(transition({}, {"emote"}, 3, 2));
    treeTemplate.m_additiveLayers.resize(1);
    treeTemplate.m_additiveLayers[0].m_nodeTemplates.push_back(playAnim("breath", "breath", 0.5f));
}

std::string number(f32 value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.4f", static_cast<double>(value));
    return text;
}

std::string nodeName(const AnimTree& tree, const BlendTreeNode<Result>* node)
{
    for (const char* name : {"loco", "jump", "emote", "aimpose"})
        if (tree.getNode(StringID(name)) == node)
            return name;
    return "?";
}

// One line per update, in the script's format.
std::string traceLine(u32 frame, const AnimTree& tree)
{
    char head[8];
    std::snprintf(head, sizeof(head), "%02u ", frame);
    std::string line = head;
    const Result& result = tree.m_result;
    for (size_t i = 0; i < result.m_resultLeaves.size(); ++i)
    {
        const AnimTreeResultLeaf& leaf = result.m_resultLeaves[i];
        const i32 index = leaf.m_frameInfo != nullptr ? leaf.m_frameInfo->m_subAnimIndex : -1;
        line += (i != 0 ? " " : "");
        line += index >= 0 && index < static_cast<i32>(std::size(Windows)) ? Windows[index].name : "?";
        line += ":" + number(leaf.m_weight) + ":" + (leaf.m_usePatches ? "P" : "-") + (leaf.m_useEvents ? "E" : "-") +
                "@" + number(leaf.m_frameInfo != nullptr ? leaf.m_frameInfo->m_curTime : -1.0f);
    }
    line += " | c " + number(result.m_cursor) + (result.m_isFinished ? " fin" : "");
    line += " | blend " + (tree.m_blendFrames == 0xFFFFFFFFu ? std::string("-") : std::to_string(tree.m_blendFrames)) +
            " flags " + std::to_string(tree.m_transitionFlags);
    line += " | " + nodeName(tree, tree.m_activeNode);
    if (tree.m_currentTransition != nullptr)
        line += " in T" + std::to_string(tree.m_currentTransition->m_transitionTemplate->m_transitionIndex + 1);
    return line;
}

// The built template written as cooked data and read back into cooked.
bool cookAndRead(AnimTree_Template& built, AnimTree_Template& cooked)
{
    ArchiveMemory written;
    CSerializerObjectBinary writer(&written, false);
    built.Serialize(&writer, ESerialize_Data_Save);
    ArchiveMemory archive(written.getData(), static_cast<i32>(written.getLength()));
    CSerializerObjectBinary reader(&archive, false);
    useFactories(cooked);
    cooked.Serialize(&reader, ESerialize_Data_Load);
    return !writer.hasFailed() && !reader.hasFailed() && archive.getBytesLeft() == 0;
}

struct Way
{
    const char* what;
    bool cooked;
    bool inPlace;
};

std::vector<std::string> runScript(const Way& way)
{
    AnimTree_Template built;
    buildTree(built);
    AnimTree_Template cooked;
    if (way.cooked)
    {
        EXPECT_TRUE(cookAndRead(built, cooked));
    }
    AnimTree_Template& treeTemplate = way.cooked ? cooked : built;
    EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    Set set;
    InputList inputs;
    inputs.push_back(Input(StringID("speed"), 0.0f));
    inputs.push_back(Input(StringID("aim"), 0.0f));
    AnimTree onHeap;
    BlendTreeInstanceImage<AnimTree> image;
    AnimTree* inPlace = nullptr;
    if (way.inPlace)
    {
        EXPECT_TRUE(image.build(treeTemplate));
        inPlace = image.createInstance();
        if (inPlace == nullptr)
            return {};
    }
    else
    {
        onHeap.createFromTemplate(&treeTemplate);
    }
    AnimTree& tree = way.inPlace ? *inPlace : onHeap;
    BlendTreeInitData<Result> data;
    data.m_inputs = &inputs;
    data.m_loadedInPlace = way.inPlace;
    tree.init(&data, &treeTemplate);
    tree.onLoadResource(&set.load);
    EXPECT_TRUE(tree.validate());
    seedBlendTreeRandom(Seed);

    auto request = [&tree](const char* name) { tree.m_requestedNode = StringID(name); };
    std::vector<std::string> trace;
    for (u32 frame = 0; frame < 100; ++frame)
    {
        switch (frame)
        {
        case 0:
            request("loco");
            break;
        case 10:
            inputs[0].setValue(0.75f);
            break;
        case 20:
            inputs[0].setValue(1.0f);
            break;
        case 24:
            inputs[0].setValue(0.875f);
            break;
        case 28:
            inputs[0].setValue(0.5f);
            break;
        case 30:
            request("jump");
            break;
        case 50:
            inputs[0].setValue(0.875f);
            request("loco");
            break;
        case 56:
            inputs[0].setValue(0.0f);
            break;
        case 62:
            request("emote");
            break;
        case 75:
            inputs[1].setValue(1.0f);
            request("aimpose");
            break;
        case 85:
            inputs[1].setValue(0.25f);
            break;
        case 90:
            tree.m_restartActiveNode = true;
            break;
        case 95:
            request("loco");
            break;
        default:
            break;
        }
        tree.update(Step, inputs);
        trace.push_back(traceLine(frame, tree));
    }
    if (way.inPlace)
        BlendTreeInstanceImage<AnimTree>::destroyInstance(inPlace);
    else
        tree.free();
    treeTemplate.onTemplateDelete();
    return trace;
}

std::vector<std::string> goldenLines()
{
    std::ifstream file(Test::testDataFolder() + "/blendtree/golden_trace.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(AnimTreeGoldenTrace, ScriptedRunMatchesTheTraceDerivedFromTheRules)
{
    const std::vector<std::string> golden = goldenLines();
    ASSERT_EQ(golden.size(), 100u) << "tests/data/blendtree/golden_trace.txt";
    const Way ways[] = {
        {"built in code, on the heap", false, false},
        {"read back from its cooked form, on the heap", true, false},
        {"read back from its cooked form, read in place", true, true},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.what);
        const std::vector<std::string> trace = runScript(way);
        ASSERT_EQ(trace.size(), golden.size());
        for (size_t i = 0; i < golden.size(); ++i)
            EXPECT_EQ(trace[i], golden[i]);
    }
}
} // namespace
} // namespace ZOR
