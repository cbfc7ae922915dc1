// Behaviour trees: the blackboard's typing rules, the composites' traces
// (deciders pre-empting, sequences, timers, delays) on trees read in place
// from their blob, the load-time refusal of dangling child references, and
// what an instance costs in allocations; the behaviour-tree AI component and
// the prefetch target it comes with.

#include "AllocationCount.h"
#include "cook/JsonReader.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventFactory.h"
#include "engine/events/SequenceEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/BTs/BTActionSetFact.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/AI/BTs/BTSequence.h"
#include "gameplay/AI/BTs/BTTimer.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/AI/BTs/Blackboard.h"
#include "gameplay/Components/AI/BTAIComponent.h"
#include "gameplay/Components/Misc/PrefetchTargetComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <gtest/gtest.h>

#include "TestData.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR::BehaviorTreeTests
{
namespace
{
// ---- scripted nodes: each logs its calls into one trace, by template name.
// "A?" decide, "A+" activate, "A" update, "A-" deactivate, "A~" animation
// inputs, "A!" event.

struct LeafScript
{
    bool willing = true;
    i32 frames = -1; // updates until it finishes; -1: never finishes
};

std::map<u32, std::string> g_names;
std::map<u32, LeafScript> g_scripts;
std::string g_trace;

void traceCall(const BTNode_Template* nodeTemplate, const char* suffix)
{
    const u32 id = nodeTemplate != nullptr ? nodeTemplate->getName().getId() : 0;
    g_trace += " " + g_names[id] + suffix;
}

LeafScript& scriptOf(const BTNode_Template* nodeTemplate)
{
    return g_scripts[nodeTemplate != nullptr ? nodeTemplate->getName().getId() : 0];
}

class BTTestLeaf : public BTAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTTestLeaf, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    bool decide(f32) override
    {
        traceCall(m_template, "?");
        return scriptOf(m_template).willing;
    }
    void onActivate() override
    {
        traceCall(m_template, "+");
        m_left = scriptOf(m_template).frames;
    }
    bool update(f32) override
    {
        traceCall(m_template, "");
        return m_left < 0 || --m_left > 0;
    }
    void onDeactivate() override { traceCall(m_template, "-"); }
    void updateAnimInput() override { traceCall(m_template, "~"); }
    void onEvent(Event*) override { traceCall(m_template, "!"); }

private:
    i32 m_left = 0;
};

void BTTestLeaf::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    BTAction::SerializeImpl(serializer, flags);
}

class BTTestLeaf_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTTestLeaf_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTTestLeaf)
};

void BTTestLeaf_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    BTAction_Template::SerializeImpl(serializer, flags);
}

// A condition decider: its own condition is the script's willing flag.
class BTTestCondition : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTTestCondition, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool decide(f32 dt) override
    {
        traceCall(m_template, "?");
        return scriptOf(m_template).willing && BTDecider::decide(dt);
    }
    void onActivate() override
    {
        traceCall(m_template, "+");
        BTDecider::onActivate();
    }
    void onDeactivate() override
    {
        traceCall(m_template, "-");
        BTDecider::onDeactivate();
    }
};

void BTTestCondition::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    BTDecider::SerializeImpl(serializer, flags);
}

class BTTestCondition_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTTestCondition_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_BTNODE_TEMPLATE_CREATION(BTTestCondition)
};

void BTTestCondition_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    BTDecider_Template::SerializeImpl(serializer, flags);
}

// ---- template builders (the caller's tree template owns what they make)

template <typename T>
T* named(T* nodeTemplate, const char* name)
{
    nodeTemplate->m_name = StringID(name);
    g_names[nodeTemplate->m_name.getId()] = name;
    return nodeTemplate;
}

BTNodeTemplate_Ref ref(BTNode_Template* nodeTemplate)
{
    BTNodeTemplate_Ref reference;
    reference.m_template = nodeTemplate;
    return reference;
}

BTNodeTemplate_Ref refTo(const char* id)
{
    BTNodeTemplate_Ref reference;
    reference.m_id = StringID(id);
    return reference;
}

BTNode_Template* leaf(const char* name)
{
    return named(new BTTestLeaf_Template, name);
}

template <typename T>
T* composite(std::initializer_list<BTNodeTemplate_Ref> children, const char* name = "")
{
    T* nodeTemplate = named(new T, name);
    for (const BTNodeTemplate_Ref& child : children)
        nodeTemplate->m_children.push_back(child);
    return nodeTemplate;
}

BTTimer_Template* timer(f32 minTime, f32 maxTime, BTNodeTemplate_Ref child)
{
    BTTimer_Template* nodeTemplate = named(new BTTimer_Template, "T");
    nodeTemplate->m_child = child;
    nodeTemplate->m_minTime = minTime;
    nodeTemplate->m_maxTime = maxTime;
    return nodeTemplate;
}

BTDelay_Template* delay(f32 minTime, f32 maxTime)
{
    BTDelay_Template* nodeTemplate = named(new BTDelay_Template, "D");
    nodeTemplate->m_minTime = minTime;
    nodeTemplate->m_maxTime = maxTime;
    return nodeTemplate;
}

// Script changes: "A=y" willing, "A=n" unwilling, "A=3" finishes after 3
// updates, "A=inf" never finishes.
void applyScript(const std::string& changes)
{
    std::istringstream tokens(changes);
    std::string token;
    while (tokens >> token)
    {
        const size_t equal = token.find('=');
        LeafScript& script = g_scripts[StringID(token.substr(0, equal).c_str()).getId()];
        const std::string value = token.substr(equal + 1);
        if (value == "y" || value == "n")
            script.willing = value == "y";
        else
            script.frames = value == "inf" ? -1 : std::stoi(value);
    }
}

class BehaviorTreeTest : public ::testing::Test
{
protected:
    BehaviorTreeTest()
    {
        String8::createThreadsData();
        m_templates = std::make_unique<ObjectFactory>("behaviour tree test templates");
        m_nodes = std::make_unique<ObjectFactory>("behaviour tree test nodes");
        registerBTNodes(*m_templates, *m_nodes);
        registerBTNodePair<BTTestLeaf, BTTestLeaf_Template>(*m_templates, *m_nodes);
        registerBTNodePair<BTTestCondition, BTTestCondition_Template>(*m_templates, *m_nodes);
        m_previousTemplates = getBTNodeTemplateFactory();
        m_previousNodes = getBTNodeInstanceFactory();
        setBTNodeFactories(m_templates.get(), m_nodes.get());
        Seeder::getSharedSeeder().setSeed(75);
        g_scripts.clear();
        g_trace.clear();
    }
    ~BehaviorTreeTest() override
    {
        setBTNodeFactories(m_previousTemplates, m_previousNodes);
        m_nodes.reset();
        m_templates.reset();
        String8::deleteThreadsData();
    }

    std::unique_ptr<ObjectFactory> m_templates;
    std::unique_ptr<ObjectFactory> m_nodes;
    ObjectFactory* m_previousTemplates = nullptr;
    ObjectFactory* m_previousNodes = nullptr;
};

// A tree template and one instance read from its blob, bound to no actor.
struct TreeRun
{
    explicit TreeRun(BTNode_Template* root, std::initializer_list<BTNode_Template*> listed = {})
    {
        treeTemplate.m_root = ref(root);
        for (BTNode_Template* node : listed)
            treeTemplate.m_nodes.push_back(node);
        EXPECT_TRUE(BehaviorTree::writeInstanceBlob(treeTemplate, blob));
        tree = BehaviorTree::createInstanceFromBlob(blob);
        if (tree != nullptr)
            tree->init(&treeTemplate, nullptr);
    }
    ~TreeRun() { BehaviorTree::destroyInstance(tree); }

    // One frame of the root; the trace of the calls and the root's answer.
    std::string frame(f32 dt)
    {
        g_trace.clear();
        const bool running = tree->getRoot()->update(dt);
        return g_trace.substr(g_trace.empty() ? 0 : 1) + (g_trace.empty() ? "" : " ") + (running ? "=1" : "=0");
    }

    BehaviorTree_Template treeTemplate;
    ArchiveMemory blob;
    BehaviorTree* tree = nullptr;
};

// ---- blackboard

TEST(BlackboardTest, FactsAreTypedByTagAndRewritesKeepTheirObject)
{
    Blackboard board;
    const StringID name("target");
    i32 integer = -7;
    EXPECT_FALSE(board.hasFact(name));
    EXPECT_FALSE(board.getFact(name, integer));

    // A rewrite of the same type keeps the fact object.
    BaseFact* first = board.setInternalFact<i32>(name, 3);
    BaseFact* second = board.setInternalFact<i32>(name, 5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1u, board.getFactCount());
    ASSERT_TRUE(board.getFact(name, integer));
    EXPECT_EQ(5, integer);

    // Another value type re-creates the fact; the old type no longer reads.
    board.setInternalFact<f32>(name, 2.5f);
    integer = -7;
    EXPECT_FALSE(board.getFact(name, integer));
    EXPECT_EQ(-7, integer);
    EXPECT_TRUE(board.hasFact(name));
    f32 real = 0.0f;
    ASSERT_TRUE(board.getFact(name, real));
    EXPECT_EQ(2.5f, real);

    // Vec3d stores the tag of Vec2d; both read it, a Vec2d fact reads as z = 0.
    const StringID where("where");
    BaseFact* vector3 = board.setInternalFact(where, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(6u, vector3->getType());
    Vec2d flat;
    ASSERT_TRUE(board.getFact(where, flat));
    EXPECT_EQ(Vec2d(1.0f, 2.0f), flat);
    board.setInternalFact(where, Vec2d(4.0f, 5.0f));
    Vec3d deep(9.0f, 9.0f, 9.0f);
    ASSERT_TRUE(board.getFact(where, deep));
    EXPECT_EQ(Vec3d(4.0f, 5.0f, 0.0f), deep);
    // Back to Vec3d: a new object holding all three components.
    board.setInternalFact(where, Vec3d(6.0f, 7.0f, 8.0f));
    ASSERT_TRUE(board.getFact(where, deep));
    EXPECT_EQ(Vec3d(6.0f, 7.0f, 8.0f), deep);

    // Removal: reads fail afterwards, removing twice is harmless.
    board.removeFact(name);
    board.removeFact(name);
    EXPECT_FALSE(board.hasFact(name));
    EXPECT_FALSE(board.getFact(name, real));
}

TEST(BlackboardTest, EveryValueTypeStoresItsTagAndReadsOnlyUnderIt)
{
    Blackboard board;
    struct Row
    {
        const char* name;
        BaseFact* fact;
        u32 tag;
    };
    const Row rows[] = {
        {"bool", board.setInternalFact("bool", true), 1},
        {"int", board.setInternalFact<i32>("int", -2), 2},
        {"uint", board.setInternalFact<u32>("uint", 3u), 3},
        {"float", board.setInternalFact("float", 4.0f), 4},
        {"id", board.setInternalFact("id", StringID("IDLE")), 5},
        {"vec2", board.setInternalFact("vec2", Vec2d(1.0f, 1.0f)), 6},
        {"vec3", board.setInternalFact("vec3", Vec3d(1.0f, 1.0f, 1.0f)), 6},
        {"ref", board.setInternalFact("ref", ObjectRef(0x1234u)), 8},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(nullptr, row.fact);
        EXPECT_EQ(row.tag, row.fact->getType());
        // Reads under every other tag fail.
        bool flag = false;
        i32 integer = 0;
        u32 unsignedValue = 0;
        f32 real = 0.0f;
        StringID id;
        Vec2d flat;
        ObjectRef reference;
        EXPECT_EQ(row.tag == 1, board.getFact(row.name, flag));
        EXPECT_EQ(row.tag == 2, board.getFact(row.name, integer));
        EXPECT_EQ(row.tag == 3, board.getFact(row.name, unsignedValue));
        EXPECT_EQ(row.tag == 4, board.getFact(row.name, real));
        EXPECT_EQ(row.tag == 5, board.getFact(row.name, id));
        EXPECT_EQ(row.tag == 6, board.getFact(row.name, flat));
        EXPECT_EQ(row.tag == 8, board.getFact(row.name, reference));
        // A clone has the same tag and value.
        BaseFact* clone = row.fact->Clone();
        EXPECT_EQ(row.fact->getType(), clone->getType());
        EXPECT_EQ(row.fact->getValueType(), clone->getValueType());
        board.storeFact(StringID("copy"), clone);
        EXPECT_EQ(clone, board.findFact(StringID("copy")));
    }
    StringID id;
    ASSERT_TRUE(board.getFact("id", id));
    EXPECT_EQ(StringID("IDLE"), id);
}

// ---- composites, on instances read from their blob

struct TraceCase
{
    const char* what;
    std::function<BTNode_Template*()> root;
    const char* script;
    std::vector<std::pair<const char*, const char*>> frames; // script changes, expected trace
};

TEST_F(BehaviorTreeTest, CompositesFollowTheirTraces)
{
    const TraceCase cases[] = {
        {"a higher child pre-empts the running one in the frame it becomes willing",
         [] {
             return composite<BTDecider_Template>({ref(leaf("A")), ref(leaf("B")), ref(leaf("C"))});
         },
         "A=n B=y C=y",
         {{"", "A? B? B+ B =1"}, {"", "A? B =1"}, {"A=y", "A? B- A+ A =1"}, {"", "A =1"}}},
        {"after a child finishes only lower children are asked; the chosen one waits a frame",
         [] {
             return composite<BTDecider_Template>({ref(leaf("A")), ref(leaf("B")), ref(leaf("C"))});
         },
         "A=n B=1 C=y",
         {{"", "A? B? B+ B B- C? C+ =1"}, {"B=n", "A? B? C =1"}}},
        {"a finished child with no willing lower child finishes the decider",
         [] {
             return composite<BTDecider_Template>({ref(leaf("A")), ref(leaf("B")), ref(leaf("C"))});
         },
         "A=n B=1 C=n",
         {{"", "A? B? B+ B B- C? =0"}, {"B=n", "A? B? C? =0"}}},
        {"a rechecked condition that fails finishes its decider; the parent stops its running path",
         []
         {
             BTTestCondition_Template* condition = composite<BTTestCondition_Template>({ref(leaf("A"))}, "X");
             condition->m_recheckCondition = true;
             return composite<BTDecider_Template>({ref(condition), ref(leaf("Z"))});
         },
         "X=y Z=y",
         {{"", "X? X+ X? A? A+ A =1"}, {"", "X? A =1"}, {"X=n", "X? X- A- Z? Z+ =1"}}},
        {"a sequence keeps its running child, skips unwilling ones and runs the next in the same frame",
         [] {
             return composite<BTSequence_Template>({ref(leaf("A")), ref(leaf("B")), ref(leaf("C"))});
         },
         "A=2 B=n C=1",
         // At the root it is never re-activated: once finished it stays so.
         {{"", "A? A+ A =1"}, {"", "A B? C? A- C+ C C- =0"}, {"", "=0"}}},
        {"a sequence restarts from its first child on every activation",
         []
         {
             return composite<BTDecider_Template>(
                 {ref(composite<BTSequence_Template>({ref(leaf("A")), ref(leaf("B"))})), ref(leaf("Z"))});
         },
         "A=1 B=1 Z=y",
         {{"", "A? A+ A B? A- B+ B B- Z? Z+ =1"}, {"", "Z- A? A+ A B? A- B+ B B- Z? Z+ =1"}}},
        {"a timer counts down only while its parent asks it",
         [] {
             return composite<BTDecider_Template>({ref(timer(1.0f, 1.0f, ref(leaf("A")))), ref(leaf("Z"))});
         },
         "A=2 Z=y",
         {{"", "Z? Z+ Z =1"},
          {"", "Z =1"},
          {"", "Z =1"},
          {"", "Z- A+ A =1"}, // the fourth quarter second: the interval has run out
          {"", "A A- Z? Z+ =1"},
          {"", "Z =1"},
          {"", "Z =1"},
          {"", "Z =1"},
          {"", "Z- A+ A =1"}}},
        {"a timer's composite child is built whole and restarted with each activation",
         []
         {
             return composite<BTDecider_Template>(
                 {ref(timer(0.25f, 0.25f, ref(composite<BTSequence_Template>({ref(leaf("A")), ref(leaf("B"))})))),
                  ref(leaf("Z"))});
         },
         "A=1 B=1 Z=y",
         {{"", "A? A+ A B? A- B+ B B- Z? Z+ =1"}, {"", "Z- A? A+ A B? A- B+ B B- Z? Z+ =1"}}},
    };
    for (const TraceCase& traceCase : cases)
    {
        SCOPED_TRACE(traceCase.what);
        g_scripts.clear();
        applyScript(traceCase.script);
        TreeRun run(traceCase.root());
        ASSERT_NE(nullptr, run.tree);
        for (size_t i = 0; i < traceCase.frames.size(); ++i)
        {
            applyScript(traceCase.frames[i].first);
            EXPECT_EQ(traceCase.frames[i].second, run.frame(0.25f)) << "frame " << i + 1;
        }
    }
}

TEST_F(BehaviorTreeTest, TheRunningPathAloneGetsInputsAndEventsAndIsStoppedByDeactivation)
{
    BTDecider_Template* inner = composite<BTDecider_Template>({ref(leaf("A"))}, "I");
    inner->m_factsToRemove.push_back(StringID("seen"));
    inner->m_factsToRemove.push_back(StringID(StringID::InvalidId));
    inner->m_factsToRemove.push_back(StringID("never written"));
    BTTestCondition_Template* outer = composite<BTTestCondition_Template>({ref(inner)}, "X");
    TreeRun run(composite<BTDecider_Template>({ref(outer), ref(leaf("Z"))}));
    applyScript("X=y A=inf Z=y");
    ASSERT_NE(nullptr, run.tree);
    run.tree->getBlackboard().setInternalFact("seen", true);
    run.tree->getBlackboard().setInternalFact("kept", true);
    EXPECT_EQ("X? X+ A? A+ A =1", run.frame(0.1f));
    // Without recheck a condition that turns false does not stop its branch.
    applyScript("X=n");
    EXPECT_EQ("A =1", run.frame(0.1f));
    g_trace.clear();
    run.tree->updateAnimInput();
    run.tree->onEvent(nullptr);
    EXPECT_EQ(" A~ A!", g_trace);
    // Deactivating the root walks the running path down to the leaf; each
    // decider on it removes its listed facts (invalid and absent ones are
    // skipped).
    g_trace.clear();
    run.tree->getRoot()->onDeactivate();
    EXPECT_EQ(" X- A-", g_trace);
    EXPECT_FALSE(run.tree->getBlackboard().hasFact("seen"));
    EXPECT_TRUE(run.tree->getBlackboard().hasFact("kept"));
}

TEST_F(BehaviorTreeTest, CompositesValidateTheirChildrenAndStaySafeWithoutThem)
{
    // A fact writer without a fact name fails its own validation.
    const auto invalidLeaf = [] { return named(new BTActionSetFact_Template, "bad"); };
    struct Case
    {
        const char* what;
        std::function<BTNode_Template*()> root;
        bool valid;
    };
    const Case cases[] = {
        {"decider without children", [] { return composite<BTDecider_Template>({}); }, true},
        {"decider of valid children",
         [] {
             return composite<BTDecider_Template>({ref(leaf("A")), ref(leaf("B"))});
         },
         true},
        {"decider with an invalid child",
         [&] {
             return composite<BTDecider_Template>({ref(leaf("A")), ref(invalidLeaf())});
         },
         false},
        {"decider with an invalid grandchild",
         [&] { return composite<BTDecider_Template>({ref(composite<BTSequence_Template>({ref(invalidLeaf())}))}); },
         false},
        {"sequence without children", [] { return composite<BTSequence_Template>({}); }, false},
        {"sequence of one child", [] { return composite<BTSequence_Template>({ref(leaf("A"))}); }, true},
        {"timer with a child", [] { return timer(0.0f, 0.5f, ref(leaf("A"))); }, true},
        {"timer with both bounds 0", [] { return timer(0.0f, 0.0f, ref(leaf("A"))); }, false},
        {"timer with an invalid child", [&] { return timer(1.0f, 1.0f, ref(invalidLeaf())); }, false},
        {"timer whose child names nothing", [] { return timer(1.0f, 1.0f, refTo("missing")); }, false},
    };
    for (const Case& validity : cases)
    {
        SCOPED_TRACE(validity.what);
        TreeRun run(validity.root());
        ASSERT_NE(nullptr, run.tree);
        EXPECT_EQ(validity.valid, run.tree->getRoot()->validate(nullptr));
    }

    applyScript("A=inf");
    TreeRun empty(composite<BTDecider_Template>({}));
    EXPECT_FALSE(empty.tree->getRoot()->decide(0.1f)) << "a decider without children is never willing";
    EXPECT_EQ("=0", empty.frame(0.1f));
    TreeRun emptySequence(composite<BTSequence_Template>({}));
    EXPECT_EQ("=0", emptySequence.frame(0.1f));
    // A timer without a child is still willing once per interval, and
    // finishes at once.
    TreeRun childless(timer(0.5f, 0.5f, refTo("missing")));
    BTNode* lonelyTimer = childless.tree->getRoot();
    EXPECT_FALSE(lonelyTimer->decide(0.25f));
    EXPECT_TRUE(lonelyTimer->decide(0.25f));
    EXPECT_FALSE(lonelyTimer->decide(0.25f));
    lonelyTimer->onActivate();
    EXPECT_EQ("=0", childless.frame(0.25f));
}

TEST_F(BehaviorTreeTest, DelaysWaitTheirDrawnTimeAndFinishAtOnceAtTheRoot)
{
    struct Row
    {
        f32 minTime;
        f32 maxTime;
        u32 fewestFrames;
        u32 mostFrames;
    };
    // Frames of 0.125 s until the delay finishes, under a sequence that
    // activates it. The first row takes the first draw after the seed 75:
    // state 1138743598, r = 2224108 / 2^23 = 0.26513, so 1.26513 s: ten
    // frames leave 0.0151 s and the eleventh finishes.
    const Row rows[] = {{1.0f, 2.0f, 11, 11}, {0.5f, 0.5f, 4, 4}, {0.0f, 0.0f, 1, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.maxTime);
        TreeRun run(composite<BTSequence_Template>({ref(delay(row.minTime, row.maxTime))}));
        u32 frames = 1;
        while (run.tree->getRoot()->update(0.125f) && frames < 100)
            ++frames;
        EXPECT_GE(frames, row.fewestFrames);
        EXPECT_LE(frames, row.mostFrames);
    }
    // At the root a delay is never activated: it finishes on its first update.
    TreeRun atRoot(delay(1.0f, 2.0f));
    EXPECT_FALSE(atRoot.tree->getRoot()->update(0.125f));
}

TEST_F(BehaviorTreeTest, TreesWithoutRootHoldFactsAndDoNothing)
{
    BehaviorTree_Template treeTemplate;
    ArchiveMemory blob;
    ASSERT_TRUE(BehaviorTree::writeInstanceBlob(treeTemplate, blob));
    BehaviorTree* tree = BehaviorTree::createInstanceFromBlob(blob);
    ASSERT_NE(nullptr, tree);
    tree->init(&treeTemplate, nullptr);
    EXPECT_EQ(nullptr, tree->getRoot());
    tree->update(0.1f);
    tree->updateAnimInput();
    tree->onEvent(nullptr);
    tree->onBecomeActive();
    tree->setActor(nullptr);
    tree->getBlackboard().setInternalFact("fact", 1.0f);
    EXPECT_TRUE(tree->getBlackboard().hasFact("fact"));
    BehaviorTree::destroyInstance(tree);
}

TEST_F(BehaviorTreeTest, ReferencesResolveInlineFirstThenByIdAndDanglingOnesAreRefusedAtLoad)
{
    BTNodeTemplate_Ref both = refTo("A");
    both.m_template = leaf("inline");
    {
        TreeRun run(composite<BTSequence_Template>({refTo("A"), refTo("A"), both}), {leaf("A")});
        const BTSequence* root = static_cast<const BTSequence*>(run.tree->getRoot());
        ASSERT_EQ(3u, root->getChildCount());
        // One template shared by two separate nodes; the inline one wins.
        EXPECT_NE(root->getChild(0), root->getChild(1));
        EXPECT_EQ(root->getChild(0)->getTemplate(), root->getChild(1)->getTemplate());
        EXPECT_EQ(both.m_template, root->getChild(2)->getTemplate());
        EXPECT_EQ(run.tree, root->getChild(2)->getTree());
        EXPECT_TRUE(run.treeTemplate.onTemplateLoaded(false, nullptr));
    }

    // A component template whose tree names a missing template gets no blob:
    // its actors get no tree.
    BTAIComponent_Template dangling;
    dangling.m_treeTemplate.m_root = ref(composite<BTDecider_Template>({ref(leaf("A")), refTo("missing")}));
    dangling.onTemplateLoaded(false);
    EXPECT_FALSE(dangling.hasInstanceBlob());
    EXPECT_EQ(nullptr, dangling.createTreeInstance());

    // Loops and endless sharing are refused the same way, without
    // recursing without end: a decider naming itself, a timer whose child is
    // itself, and forty levels of deciders each naming the next one twice.
    const std::function<void(BehaviorTree_Template&)> unending[] = {
        [](BehaviorTree_Template& tree)
        {
            tree.m_root = refTo("L");
            tree.m_nodes.push_back(named(composite<BTDecider_Template>({ref(leaf("A")), refTo("L")}), "L"));
        },
        [](BehaviorTree_Template& tree)
        {
            BTTimer_Template* loop = timer(1.0f, 1.0f, refTo("T"));
            tree.m_root = ref(composite<BTDecider_Template>({refTo("T")}));
            tree.m_nodes.push_back(loop);
        },
        [](BehaviorTree_Template& tree)
        {
            tree.m_root = refTo("N0");
            for (u32 level = 0; level < 40; ++level)
            {
                const std::string next = "N" + std::to_string(level + 1);
                BTDecider_Template* node = composite<BTDecider_Template>({refTo(next.c_str()), refTo(next.c_str())},
                                                                         ("N" + std::to_string(level)).c_str());
                tree.m_nodes.push_back(node);
            }
            tree.m_nodes.push_back(leaf("N40"));
        },
    };
    for (const auto& build : unending)
    {
        BTAIComponent_Template looping;
        build(looping.m_treeTemplate);
        looping.onTemplateLoaded(false);
        EXPECT_FALSE(looping.hasInstanceBlob());
    }

    // A node class missing from the runtime-node registry could not be read
    // back: no blob either.
    {
        ObjectFactory partial("behaviour tree test nodes without sequences");
        partial.RegisterObject<BTDecider>(BTDecider::GetClassCRCStatic());
        partial.RegisterObject<BTTestLeaf>(BTTestLeaf::GetClassCRCStatic());
        setBTNodeFactories(m_templates.get(), &partial);
        BTAIComponent_Template unreadable;
        unreadable.m_treeTemplate.m_root =
            ref(composite<BTDecider_Template>({ref(composite<BTSequence_Template>({ref(leaf("B"))})), ref(leaf("A"))}));
        unreadable.onTemplateLoaded(false);
        EXPECT_FALSE(unreadable.hasInstanceBlob());
        setBTNodeFactories(m_templates.get(), m_nodes.get());
    }

    BTAIComponent_Template sound;
    sound.m_treeTemplate.m_root = ref(composite<BTDecider_Template>({ref(leaf("A"))}));
    sound.onTemplateLoaded(false);
    ASSERT_TRUE(sound.hasInstanceBlob());
    BehaviorTree* tree = sound.createTreeInstance();
    ASSERT_NE(nullptr, tree);
    // Before init the nodes know neither template nor tree.
    EXPECT_EQ(nullptr, tree->getRoot()->getTemplate());
    EXPECT_EQ(nullptr, tree->getRoot()->getTree());
    BehaviorTree::destroyInstance(tree);
    sound.onTemplateDelete(false);
    EXPECT_FALSE(sound.hasInstanceBlob());
}

TEST_F(BehaviorTreeTest, LeafTemplatesResolveTheirAnimationInputsAtLoad)
{
    // A leaf driving two inputs, of which the actor's animation has the
    // second one ("Turn", at index 1) but not the first.
    struct InputLeaf : BTTestLeaf_Template
    {
        void initAnimInputsNames() override
        {
            m_animInputsNames.push_back(StringID("Blink"));
            m_animInputsNames.push_back(StringID("Turn"));
        }
    };
    InputLeaf* inputs = new InputLeaf;
    BehaviorTree_Template treeTemplate;
    treeTemplate.m_root = ref(composite<BTSequence_Template>({ref(leaf("A")), ref(inputs)}));
    Actor_Template animatedActor;
    auto* animated = new AnimatedComponent_Template();
    animated->m_inputDescs.push_back(InputDesc(StringID("Speed"), InputType_Float));
    animated->m_inputDescs.push_back(InputDesc(StringID("Turn"), InputType_Float));
    animatedActor.m_componentTemplates.push_back(animated);

    EXPECT_TRUE(treeTemplate.onTemplateLoaded(false, &animatedActor));
    EXPECT_EQ(2u, inputs->m_animInputsNames.size());
    EXPECT_EQ((std::vector<u32>{0xFFFFFFFFu, 1u}),
              std::vector<u32>(inputs->m_animInputsIndexes.begin(), inputs->m_animInputsIndexes.end()));
    // The names are refilled on each load, the indexes appended to.
    EXPECT_TRUE(treeTemplate.onTemplateLoaded(false, &animatedActor));
    EXPECT_EQ(2u, inputs->m_animInputsNames.size());
    EXPECT_EQ(4u, inputs->m_animInputsIndexes.size());
    // An actor without animation adds no index at all.
    Actor_Template still;
    EXPECT_TRUE(treeTemplate.onTemplateLoaded(false, &still));
    EXPECT_EQ(4u, inputs->m_animInputsIndexes.size());
}

TEST_F(BehaviorTreeTest, InstancesCostOneBufferEachPlusTheirTimersChildren)
{
    BTAIComponent_Template componentTemplate;
    componentTemplate.m_treeTemplate.m_root = ref(composite<BTDecider_Template>(
        {ref(timer(1.0f, 2.0f, ref(leaf("A")))),
         ref(composite<BTSequence_Template>({ref(leaf("B")), ref(delay(0.5f, 1.0f)), ref(leaf("C"))})),
         ref(composite<BTDecider_Template>({ref(timer(0.5f, 0.5f, ref(leaf("D")))), ref(leaf("E"))}))}));
    componentTemplate.onTemplateLoaded(false);
    ASSERT_TRUE(componentTemplate.hasInstanceBlob());

    constexpr u32 Instances = 100;
    std::vector<BehaviorTree*> trees;
    trees.reserve(Instances);
    // The scripted leaves' own bookkeeping is made before counting.
    applyScript("A=inf B=1 C=1 D=inf E=inf");
    g_trace.reserve(1u << 16);
    {
        ::ZOR::Test::AllocationCount count;
        for (u32 i = 0; i < Instances; ++i)
            trees.push_back(componentTemplate.createTreeInstance());
        EXPECT_EQ(Instances, ::ZOR::Test::AllocationCount::s_count);
        for (BehaviorTree* tree : trees)
            tree->init(&componentTemplate.m_treeTemplate, nullptr);
        // Each of the two timers makes its child on the heap.
        EXPECT_EQ(Instances * 3, ::ZOR::Test::AllocationCount::s_count);
        // Frames allocate nothing.
        for (BehaviorTree* tree : trees)
            tree->update(1.0f / 30.0f);
        EXPECT_EQ(Instances * 3, ::ZOR::Test::AllocationCount::s_count);
    }
    for (BehaviorTree* tree : trees)
    {
        ASSERT_NE(nullptr, tree);
        EXPECT_TRUE(tree->isLoadedInPlace());
        // The nodes lie in the tree's buffer, after the tree object.
        EXPECT_GT(static_cast<void*>(tree->getRoot()), static_cast<void*>(tree));
        BehaviorTree::destroyInstance(tree);
    }
}
} // namespace
} // namespace ZOR::BehaviorTreeTests

// ---- the behaviour-tree AI component on an actor with physics and
// animation

namespace ZOR::BehaviorTreeTests
{
namespace
{
class BTAIComponentTest : public BehaviorTreeTest
{
protected:
    BTAIComponentTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        // Actors register listeners only for event classes the registry knows.
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        for (u32 input : {BTAIComponent::Input_Speed, BTAIComponent::Input_SpeedX, BTAIComponent::Input_SpeedY,
                          BTAIComponent::Input_Random})
            m_animTemplate.m_inputDescs.push_back(InputDesc(StringID(input), InputType_Float));
        m_btTemplate.m_treeTemplate.m_root = ref(composite<BTDecider_Template>({ref(leaf("A"))}));
        m_btTemplate.m_faction = 2;
    }
    ~BTAIComponentTest() override
    {
        m_actor.reset();
        m_btTemplate.onTemplateDelete(false);
        setEventFactory(m_previousEvents);
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    template <typename C, typename T>
    C* add(const T& componentTemplate)
    {
        C* component = static_cast<C*>(componentTemplate.createComponent());
        component->setTemplate(&componentTemplate);
        component->setActor(m_actor.get());
        m_actor->addComponent(component);
        return component;
    }

    void load()
    {
        m_btTemplate.onTemplateLoaded(false);
        m_phys = add<StickToPolylinePhysComponent>(m_physTemplate);
        m_anim = add<AnimatedComponent>(m_animTemplate);
        m_bt = add<BTAIComponent>(m_btTemplate);
        for (ActorComponent* component : m_actor->getComponents())
            component->onActorLoaded(Pickable::HotReloadType_None);
        for (ActorComponent* component : m_actor->getComponents())
            component->onFinalizeLoad();
        m_phys->updateCurrentGravity();
    }

    f32 input(u32 id) const { return m_anim->getInputs()[m_anim->findInputIndex(StringID(id))].getValueF32(); }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    ObjectFactory m_events{"behaviour tree test events"};
    ObjectFactory* m_previousEvents = nullptr;
    StickToPolylinePhysComponent_Template m_physTemplate;
    AnimatedComponent_Template m_animTemplate;
    BTAIComponent_Template m_btTemplate;
    std::unique_ptr<Actor> m_actor = std::make_unique<Actor>();
    StickToPolylinePhysComponent* m_phys = nullptr;
    AnimatedComponent* m_anim = nullptr;
    BTAIComponent* m_bt = nullptr;
};

TEST_F(BTAIComponentTest, ASequenceFreezesTheTreeWhileARandomValueIsDrawnEveryFrame)
{
    applyScript("A=inf");
    load();
    ASSERT_NE(nullptr, m_bt->getBehaviorTree());
    EXPECT_EQ(m_actor.get(), m_bt->getBehaviorTree()->getActor());
    EXPECT_EQ(m_actor.get(), m_bt->getBehaviorTree()->getRoot()->getActor());
    EXPECT_EQ(2u, m_bt->getFaction());

    Seeder expected;
    expected.setSeed(75);
    Seeder::getSharedSeeder().setSeed(75);
    const bool held[] = {false, true, true, false};
    const char* traces[] = {" A? A+ A", "", "", " A"};
    for (u32 frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        EventSequenceActorActivate sequence;
        sequence.setControlled(held[frame]);
        m_actor->onEvent(&sequence);
        EXPECT_EQ(held[frame], m_bt->isPausedBySequence());
        g_trace.clear();
        m_bt->Update(1.0f / 30.0f);
        EXPECT_EQ(traces[frame], g_trace);
        EXPECT_EQ(expected.getFloat(), m_bt->getRandomValue());
    }
}

TEST_F(BTAIComponentTest, AnimationInputsMeasureTheSpeedAcrossAndAgainstGravity)
{
    load();
    ASSERT_EQ(static_cast<IUpdateAnimInputCriteria*>(nullptr) != m_anim->getInputUpdater(), true);
    ASSERT_EQ(Vec2d(0.0f, -1.0f), m_phys->getCurrentGravityDir());
    struct Row
    {
        Vec2d speed;
        bool flipped;
        f32 angle;
        f32 speedX; // positive towards the faced side
        f32 speedY; // positive upwards
    };
    const Row rows[] = {
        {Vec2d(2.0f, 1.0f), false, 0.0f, 2.0f, 1.0f},
        {Vec2d(2.0f, 1.0f), true, 0.0f, -2.0f, 1.0f},
        {Vec2d(-3.0f, -4.0f), false, 0.0f, -3.0f, -4.0f},
        {Vec2d(0.0f, 0.0f), true, 0.0f, -0.0f, 0.0f},
        // Turned half round the actor faces -x: moving to +x is moving away.
        {Vec2d(2.0f, 1.0f), false, 3.14159265f, -2.0f, 1.0f},
        // Turned by 2 radians it faces (-0.42, 0.91): moving to -x is moving
        // towards the faced side.
        {Vec2d(-2.0f, 0.0f), false, 2.0f, 2.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.speed.x);
        m_actor->setIsFlipped(row.flipped);
        m_actor->setAngle(row.angle);
        m_phys->setSpeed(row.speed);
        m_bt->Update(0.0f);
        m_anim->getInputUpdater()->updateAnimInput();
        EXPECT_FLOAT_EQ(std::sqrt(row.speed.x * row.speed.x + row.speed.y * row.speed.y),
                        input(BTAIComponent::Input_Speed));
        EXPECT_FLOAT_EQ(row.speedX, input(BTAIComponent::Input_SpeedX));
        EXPECT_FLOAT_EQ(row.speedY, input(BTAIComponent::Input_SpeedY));
        EXPECT_EQ(m_bt->getRandomValue(), input(BTAIComponent::Input_Random));
    }
}

TEST_F(BTAIComponentTest, DetachUnsticksOnlyFromTheNamedPolylineAndEdge)
{
    load();
    PolyLine ground;
    PolyLine other;
    for (PolyLine* line : {&ground, &other})
    {
        for (const Vec2d& point : {Vec2d(0, 0), Vec2d(4, 0), Vec2d(8, 0)})
            line->addPoint(point);
        line->executeRecomputeData();
    }
    struct Row
    {
        const char* what;
        ObjectRef polyline;
        u32 edge;
        bool unsticks;
    };
    const Row rows[] = {
        {"any polyline, any edge", ObjectRef(), k_noEdge, true},
        {"any polyline, its edge", ObjectRef(), 1, true},
        {"any polyline, another edge", ObjectRef(), 0, false},
        {"its polyline, any edge", ground.getRef(), k_noEdge, true},
        {"its polyline, another edge", ground.getRef(), 0, false},
        {"another polyline", other.getRef(), k_noEdge, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_phys->setStickedEdge(&ground, 1);
        ASSERT_TRUE(m_phys->isSticked());
        EventDetach detach;
        detach.setPolyline(row.polyline);
        detach.setEdgeIndex(row.edge);
        m_actor->onEvent(&detach);
        EXPECT_EQ(!row.unsticks, m_phys->isSticked());
    }
    m_phys->setStickedEdge(nullptr, k_noEdge);
}

TEST_F(BTAIComponentTest, RegistersWithTheAIManagerOnlyWhenAskedAndActive)
{
    AIManager manager;
    AIManager* previous = AIManager::s_instance;
    AIManager::s_instance = &manager;
    for (const bool asked : {false, true})
    {
        SCOPED_TRACE(asked);
        m_actor = std::make_unique<Actor>();
        m_btTemplate.m_registerToAIManager = asked;
        load();
        m_actor->onBecomeActive();
        m_bt->onBecomeActive();
        EXPECT_EQ(asked, m_bt->isRegistered());
        const AIData* data = manager.getAIData(m_actor->getRef(), DepthRange(0.0f));
        EXPECT_EQ(asked, data != nullptr);
        m_bt->setFaction(3);
        EXPECT_EQ(3u, m_bt->getFaction());
        if (data != nullptr)
        {
            EXPECT_EQ(3u, data->m_faction);
        }
        // The actor tells its components only once it has its template.
        m_actor->setDepth(2.0f);
        m_bt->onDepthChanged(0.0f, 2.0f);
        EXPECT_EQ(asked, manager.getAIData(m_actor->getRef(), DepthRange(2.0f)) != nullptr);
        m_bt->onBecomeInactive();
        EXPECT_FALSE(m_bt->isRegistered());
        EXPECT_EQ(nullptr, manager.getAIData(m_actor->getRef(), DepthRange(2.0f)));
    }
    AIManager::s_instance = previous;
}
} // namespace
} // namespace ZOR::BehaviorTreeTests

namespace ZOR::BehaviorTreeTests
{
namespace
{
TEST_F(BehaviorTreeTest, CookedTemplatesReadBackIntoTheSameTree)
{
    // Written with the node templates inline and listed, read back through
    // the node-template registry.
    BTAIComponent_Template written;
    BTDecider_Template* root = composite<BTDecider_Template>({refTo("A"), ref(leaf("B"))});
    root->m_factsToRemove.push_back(StringID("seen"));
    root->m_recheckCondition = true;
    written.m_treeTemplate.m_root = ref(root);
    written.m_treeTemplate.m_nodes.push_back(leaf("A"));
    written.m_treeTemplate.m_nodes.push_back(timer(0.5f, 0.75f, ref(delay(0.25f, 0.5f))));
    written.m_registerToAIManager = true;
    written.m_faction = 3;
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        written.Serialize(&writer, ESerialize_Data_Save);
        ASSERT_FALSE(writer.hasFailed());
    }
    archive.rewindForReading();
    BTAIComponent_Template read;
    {
        CSerializerObjectBinary reader(&archive, false);
        read.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
    }
    EXPECT_TRUE(read.m_registerToAIManager);
    EXPECT_EQ(3u, read.m_faction);
    const BehaviorTree_Template& tree = read.getTreeTemplate();
    ASSERT_EQ(2u, tree.m_nodes.size());
    const BTTimer_Template* listedTimer = static_cast<const BTTimer_Template*>(tree.m_nodes[1]);
    ASSERT_TRUE(listedTimer->IsClassCRC(BTTimer_Template::GetClassCRCStatic()));
    EXPECT_EQ(0.75f, listedTimer->m_maxTime);
    ASSERT_NE(nullptr, listedTimer->m_child.m_template);
    EXPECT_EQ(0.5f, static_cast<const BTDelay_Template*>(listedTimer->m_child.m_template)->m_maxTime);
    const BTDecider_Template* readRoot = static_cast<const BTDecider_Template*>(tree.getNodeFromRef(tree.m_root));
    ASSERT_NE(nullptr, readRoot);
    ASSERT_EQ(2u, readRoot->m_children.size());
    EXPECT_EQ(StringID("A"), readRoot->m_children[0].m_id);
    EXPECT_EQ(tree.m_nodes[0], tree.getNodeFromRef(readRoot->m_children[0]));
    EXPECT_EQ(StringID("B"), tree.getNodeFromRef(readRoot->m_children[1])->getName());
    ASSERT_EQ(1u, readRoot->m_factsToRemove.size());
    EXPECT_EQ(StringID("seen"), readRoot->m_factsToRemove[0]);
    EXPECT_TRUE(readRoot->m_recheckCondition);

    read.onTemplateLoaded(false);
    ASSERT_TRUE(read.hasInstanceBlob());
    applyScript("A=n B=inf");
    BehaviorTree* instance = read.createTreeInstance();
    ASSERT_NE(nullptr, instance);
    instance->init(&read.getTreeTemplate(), nullptr);
    g_trace.clear();
    instance->update(0.1f);
    EXPECT_EQ(" A? B? B+ B", g_trace);
    BehaviorTree::destroyInstance(instance);
}

TEST(PrefetchTargetComponentTest, TheBoxHoldsTheActorBoxAndTheTurnedShapeAtTheActorDepth)
{
    Actor actor;
    PrefetchTargetComponent_Template prefetchTemplate;
    PrefetchTargetComponent* prefetch = static_cast<PrefetchTargetComponent*>(prefetchTemplate.createComponent());
    prefetch->setActor(&actor);
    actor.addComponent(prefetch);
    actor.setPos(Vec3d(3.0f, 4.0f, 1.0f));
    // Before load: the actor's position alone.
    EXPECT_EQ(Vec3d(3.0f, 4.0f, 1.0f), prefetch->getAbsoluteAABB3d().getMax());
    // Without a shape in the data: a box of extent (1, 1).
    prefetch->onActorLoaded(Pickable::HotReloadType_None);
    AABB3d box = prefetch->getAbsoluteAABB3d();
    EXPECT_EQ(Vec3d(2.0f, 3.0f, 1.0f), box.getMin());
    EXPECT_EQ(Vec3d(4.0f, 5.0f, 1.0f), box.getMax());
    // Turned by an eighth of a turn, its corners reach sqrt(2) away.
    actor.setAngle(0.7853982f);
    box = prefetch->getAbsoluteAABB3d();
    EXPECT_NEAR(3.0f - 1.4142135f, box.getMin().x, 1e-4f);
    EXPECT_NEAR(4.0f + 1.4142135f, box.getMax().y, 1e-4f);
    EXPECT_EQ(1.0f, box.getMax().z);
    // The actor's box is taken as it stands, a single point away from the
    // actor included.
    actor.setAABB3d(AABB3d(Vec3d(10.0f, 4.0f, 1.0f)));
    EXPECT_EQ(10.0f, prefetch->getAbsoluteAABB3d().getMax().x);
    EXPECT_NEAR(3.0f - 1.4142135f, prefetch->getAbsoluteAABB3d().getMin().x, 1e-4f);
    actor.setAABB3d(box);

    // A prefetch view aimed at the actor frames the target's box from the
    // distance that frames it (0), a quarter turn wide.
    AABB3d found;
    f32 distance = -1.0f, fieldOfView = -1.0f;
    AIUtils::findPrefetchDataFromActor(&actor, found, distance, fieldOfView);
    EXPECT_EQ(box.getMin(), found.getMin());
    EXPECT_EQ(box.getMax(), found.getMax());
    EXPECT_EQ(0.0f, distance);
    EXPECT_EQ(0.7853982f, fieldOfView);

    // An actor without a target: its own box, with the main camera's depth
    // and field of view as they would be after a teleport onto it.
    Actor plain;
    plain.setPos(Vec3d(-5.0f, 2.0f, 0.0f));
    CameraControllerManager::destroy();
    distance = fieldOfView = -1.0f;
    AIUtils::findPrefetchDataFromActor(&plain, found, distance, fieldOfView);
    EXPECT_EQ(Vec3d(-5.0f, 2.0f, 0.0f), found.getMin());
    EXPECT_EQ(0.0f, distance) << "no main camera";
    // Its own box as it stands, a single point elsewhere too.
    plain.setAABB3d(AABB3d(Vec3d(7.0f, 8.0f, 0.0f)));
    AIUtils::findPrefetchDataFromActor(&plain, found, distance, fieldOfView);
    EXPECT_EQ(Vec3d(7.0f, 8.0f, 0.0f), found.getMin());
    plain.setAABB3d(AABB3d(Vec3d(-5.0f, 2.0f, 0.0f)));
    EXPECT_EQ(0.7853982f, fieldOfView);
    CameraControllerManager::create<CameraControllerManager>(1);
    CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    ASSERT_NE(nullptr, cameras);
    AIUtils::findPrefetchDataFromActor(&plain, found, distance, fieldOfView);
    EXPECT_EQ(cameras->getCameraData().m_depth, distance);
    EXPECT_EQ(cameras->getCameraData().m_focale, fieldOfView);
    CameraControllerManager::destroy();
}
} // namespace
} // namespace ZOR::BehaviorTreeTests
namespace ZOR::BehaviorTreeTests
{
namespace
{
// The readable form the cooking tool reads a tree template from: field
// names, node templates by class name, references by id or inline.
TEST_F(BehaviorTreeTest, TheReadableDescriptionGivesTheTree)
{
    const char* text = R"({
        "class": "BTAIComponent_Template",
        "treeTemplate": {
            "root": {"id": "ROOT"},
            "nodes": [
                {"class": "BTDecider_Template", "name": "ROOT",
                 "children": [{"template": {"class": "BTTimer_Template", "name": "T", "minTime": 0.5, "maxTime": 0.5,
                                            "child": {"id": "WAIT"}}},
                              {"id": "WALK"}],
                 "factsToRemove": ["SEEN"], "recheckCondition": true},
                {"class": "BTDelay_Template", "name": "WAIT", "minTime": 0.25, "maxTime": 0.75},
                {"class": "BTTestLeaf_Template", "name": "WALK"}
            ]
        },
        "registerToAIManager": true,
        "faction": 2
    })";
    std::string error;
    Cook::JsonTree description = Cook::parseJson(text, "walker.json", error);
    ASSERT_TRUE(description) << error;
    BTAIComponent_Template read;
    {
        Cook::JsonReader reader(description.get(), "walker.json");
        StringID classId;
        reader.SerializeFactoryClassNameStringID(classId);
        read.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
        EXPECT_TRUE(reader.unusedKeys().empty());
    }
    EXPECT_TRUE(read.m_registerToAIManager);
    EXPECT_EQ(2u, read.m_faction);
    const BehaviorTree_Template& tree = read.getTreeTemplate();
    const BTDecider_Template* root = static_cast<const BTDecider_Template*>(tree.getNodeFromRef(tree.m_root));
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(2u, root->m_children.size());
    const BTTimer_Template* clock = static_cast<const BTTimer_Template*>(root->m_children[0].m_template);
    ASSERT_NE(nullptr, clock);
    EXPECT_EQ(StringID("WAIT"), clock->m_child.m_id);
    EXPECT_EQ(0.5f, clock->m_maxTime);
    EXPECT_EQ(StringID("SEEN"), root->m_factsToRemove[0]);
    EXPECT_TRUE(root->m_recheckCondition);

    read.onTemplateLoaded(false);
    applyScript("WALK=inf");
    g_names[StringID("WALK").getId()] = "WALK";
    BehaviorTree* instance = read.createTreeInstance();
    ASSERT_NE(nullptr, instance);
    instance->init(&read.getTreeTemplate(), nullptr);
    g_trace.clear();
    instance->update(0.25f);
    EXPECT_EQ(" WALK? WALK+ WALK", g_trace);
    BehaviorTree::destroyInstance(instance);
}

// The cooked form against the seed written byte by byte by
// tests/data/ai/make_behavior_tree_seeds.py.
TEST_F(BehaviorTreeTest, TheCookedFormMatchesTheHandWrittenFixture)
{
    BTAIComponent_Template written;
    BTDecider_Template* root = named(new BTDecider_Template, "ROOT");
    root->m_children.push_back(ref(timer(0.5f, 1.0f, ref(delay(0.25f, 0.5f)))));
    root->m_children.push_back(ref(composite<BTSequence_Template>({refTo("WAIT"), ref(delay(0.0f, 0.0f))}, "SEQ")));
    root->m_factsToRemove.push_back(StringID("SEEN"));
    written.m_treeTemplate.m_root = ref(root);
    written.m_treeTemplate.m_nodes.push_back(named(delay(1.0f, 2.0f), "WAIT"));
    written.m_registerToAIManager = true;
    written.m_faction = 1;
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        written.Serialize(&writer, ESerialize_Data_Load);
    }
    std::ifstream file(ZOR::Test::testDataFolder() + "/../../fuzz/corpus/behavior_tree/fixture", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string fixture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fixture,
              std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength())));
}
} // namespace
} // namespace ZOR::BehaviorTreeTests
