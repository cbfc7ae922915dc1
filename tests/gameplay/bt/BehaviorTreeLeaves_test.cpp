// The behaviour tree's condition deciders and leaf actions, each run on a
// small tree around one actor: typed fact values, the fact actions and
// deciders, the world deciders (distance, living links, players behind and
// near), the watcher and messenger actions and the animation and idle
// actions.

#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/BTs/BTActionActorListenEventSetFact.h"
#include "gameplay/AI/BTs/BTActionActorOverlapSetFact.h"
#include "gameplay/AI/BTs/BTActionBallisticsApex.h"
#include "gameplay/AI/BTs/BTActionBallisticsFixedGravity.h"
#include "gameplay/AI/BTs/BTActionCopyFact.h"
#include "gameplay/AI/BTs/BTActionOnComponentStateSetFact.h"
#include "gameplay/AI/BTs/BTActionOnInputSetFact.h"
#include "gameplay/AI/BTs/BTActionPlayAnim.h"
#include "gameplay/AI/BTs/BTActionPlayAnimWithTimer.h"
#include "gameplay/AI/BTs/BTActionRemoveFact.h"
#include "gameplay/AI/BTs/BTActionSendEventToActor.h"
#include "gameplay/AI/BTs/BTActionSetFact.h"
#include "gameplay/AI/BTs/BTActionStayIdleLookAt.h"
#include "gameplay/AI/BTs/BTDeciderDistance.h"
#include "gameplay/AI/BTs/BTDeciderFactCompare.h"
#include "gameplay/AI/BTs/BTDeciderFactEqual.h"
#include "gameplay/AI/BTs/BTDeciderHasActorsAlive.h"
#include "gameplay/AI/BTs/BTDeciderHasFact.h"
#include "gameplay/AI/BTs/BTDeciderHasPlayerBehind.h"
#include "gameplay/AI/BTs/BTDeciderHasPlayerNear.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTFactValue.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/AI/BTs/BTSequence.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/RegionsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
// An actor that answers the is-dead query and counts the events it gets.
class LeafTestActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventQueryIsDead::GetClassCRCStatic()))
            static_cast<EventQueryIsDead*>(event)->setIsDead(m_dead);
        if (event->IsClassCRC(EventQueryPhysicsData::GetClassCRCStatic()))
        {
            static_cast<EventQueryPhysicsData*>(event)->setStickedEdge(m_stickedEdge);
            static_cast<EventQueryPhysicsData*>(event)->setSpeed(m_speed);
        }
        received.push_back(event->GetObjectClassCRC());
        Actor::onEvent(event);
    }
    bool m_dead = false;
    u32 m_stickedEdge = AIUtils::NoEdge;
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    std::vector<u32> received;
};

// Answers the custom-state check for state 2 only.
class LeafStateComponent : public ActorComponent
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventCustomStateCheck::GetClassCRCStatic()))
        {
            auto* check = static_cast<EventCustomStateCheck*>(event);
            check->setInState(check->getStateIndex() == 2);
        }
    }
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

// An animation component whose play state the test sets.
class LeafScriptedAnim : public AnimLightComponent
{
public:
    bool setAnim(const StringID& name, u32, bool, u32) override
    {
        played.push_back(name);
        return true;
    }
    void resetCurTime(bool) override { ++resets; }
    bool isAnimToPlayFinished() const override { return finished; }
    bool getIsLooped() const override { return looped; }

    std::vector<StringID> played;
    u32 resets = 0;
    bool finished = false;
    bool looped = false;
};

// An animated component with inputs given by the test.
class LeafAnimated : public AnimatedComponent
{
public:
    void addInput(const StringID& id) { m_inputs.push_back(Input(id, 7u)); }
};

// A phantom component given its shape and position by the test.
class LeafPhantom : public PhantomComponent
{
public:
    void place(PhysShape* shape, const Vec2d& pos)
    {
        m_currentShape = shape;
        m_basePos = pos;
    }
};

class LeafPlayerGame : public GameManager
{
public:
    LeafPlayerGame()
    {
        s_instance = this;
        m_config.maxLocalPlayers = 4;
        m_config.maxPlayers = 2;
    }
    ~LeafPlayerGame() override { s_instance = nullptr; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    GameManagerConfig_Template m_config;
};

class BehaviorTreeLeavesTest : public ::testing::Test
{
protected:
    BehaviorTreeLeavesTest() : m_events("events")
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_ids = std::make_unique<IdServer>();
        m_previousEvents = getEventFactory();
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        setEventFactory(&m_events);
        Seeder::getSharedSeeder().setSeed(7);
        m_actor = std::make_unique<LeafTestActor>();
        m_tree = std::make_unique<BehaviorTree>();
        m_tree->init(&m_treeTemplate, m_actor.get());
    }
    ~BehaviorTreeLeavesTest() override
    {
        m_nodes.clear();
        m_tree.reset();
        m_others.clear();
        m_actor.reset();
        m_game.reset();
        setEventFactory(m_previousEvents);
        m_ids.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Blackboard& facts() { return m_tree->getBlackboard(); }

    // A node of the template on the tree (kept until the test ends).
    template <typename N>
    N* node(const BTNode_Template& nodeTemplate)
    {
        BTNode* created = nodeTemplate.createBTNode();
        m_nodes.emplace_back(created);
        created->createFromTemplate(&m_treeTemplate, &nodeTemplate);
        created->init(m_tree.get(), &nodeTemplate);
        return static_cast<N*>(created);
    }

    // Gives a decider one child, a delay.
    static void addChild(BTDecider_Template& decider)
    {
        BTNodeTemplate_Ref child;
        child.m_template = new BTDelay_Template();
        decider.m_children.push_back(child);
    }

    LeafTestActor* other(const Vec3d& pos)
    {
        m_others.push_back(std::make_unique<LeafTestActor>());
        m_others.back()->setPos(pos);
        return m_others.back().get();
    }

    // Four player slots and six actors placed; slots with a null position
    // have no active player.
    void players(std::initializer_list<const Vec3d*> positions)
    {
        m_game = std::make_unique<LeafPlayerGame>();
        m_game->loadTemplate();
        m_game->init();
        const StringID screen("GS_Gameplay");
        u32 slot = 0;
        for (const Vec3d* pos : positions)
        {
            Player* player = m_game->getPlayer(slot++);
            if (pos == nullptr)
                continue;
            LeafTestActor* actor = other(*pos);
            player->registerActor(actor->getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
            player->setCurrentActor(actor->getRef());
            player->setActive(true, screen);
        }
    }
    Actor* player(u32 slot) const { return m_game->getActivePlayer(slot); }

    template <typename T>
    bool fact(const char* name, T& out)
    {
        return facts().getFact<T>(StringID(name), out);
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<LeafTestActor> m_actor;
    std::vector<std::unique_ptr<LeafTestActor>> m_others;
    std::unique_ptr<LeafPlayerGame> m_game;
    BehaviorTree_Template m_treeTemplate;
    std::unique_ptr<BehaviorTree> m_tree;
    std::vector<std::unique_ptr<BTNode>> m_nodes;
};

// ---- typed fact values and the fact actions

TEST_F(BehaviorTreeLeavesTest, SetFactWritesTheTextAsTheCodedType)
{
    struct Case
    {
        u32 type;
        const char* text;
        std::function<bool(Blackboard&, const StringID&)> check;
    };
    auto is = [](auto expected)
    {
        return [expected](Blackboard& b, const StringID& name)
        {
            decltype(expected) value{};
            return b.getFact(name, value) && value == expected;
        };
    };
    const Case cases[] = {
        {BTFactType_Bool, "0", is(true)},
        {BTFactType_Bool, "", is(false)},
        {BTFactType_Int, " 12ab", is(i32(12))},
        {BTFactType_Int, "ab12", is(i32(0))},
        {BTFactType_Int, "-7", is(i32(-7))},
        {BTFactType_UInt, "4294967295", is(u32(0xFFFFFFFFu))},
        {BTFactType_Float, "2.5x", is(2.5f)},
        {BTFactType_StringID, "walk", is(StringID("WALK"))},
        {BTFactType_StringID, "", is(StringID(StringID::InvalidId))},
        {BTFactType_Vec2d, "3", is(Vec2d(3.0f, 0.0f))},
        {BTFactType_Vec2d, "", is(Vec2d(0.0f, 0.0f))},
        {BTFactType_Vec3d, "1 2", is(Vec3d(1.0f, 2.0f, 0.0f))},
        {BTFactType_ObjectRef, "ignored", is(ObjectRef(m_actor->getRef()))},
    };
    u32 index = 0;
    for (const Case& c : cases)
    {
        BTActionSetFact_Template t;
        String8 name;
        name.setTextFormat("fact%u", index++);
        t.m_fact = StringID(name);
        t.m_value = String8(c.text);
        t.m_type = c.type;
        BTActionSetFact* set = node<BTActionSetFact>(t);
        EXPECT_TRUE(set->validate(m_actor.get()));
        set->onActivate();
        EXPECT_FALSE(set->update(0.1f));
        EXPECT_TRUE(c.check(facts(), t.m_fact)) << "type " << c.type << " text '" << c.text << "'";
    }

    // Nothing for the owned-object code and codes outside the list, and
    // nothing for a reference without an actor; the node still finishes.
    // Such types are told at template load, not again at every activation.
    ZOR::Test::LogLineCapture log;
    for (u32 type : {0u, 9u, 10u})
    {
        BTActionSetFact_Template t;
        t.m_fact = StringID("unwritten");
        t.m_type = type;
        BTActionSetFact* set = node<BTActionSetFact>(t);
        set->onActivate();
        EXPECT_FALSE(set->update(0.1f));
        EXPECT_FALSE(facts().hasFact(t.m_fact)) << type;
    }
    BehaviorTree lonely;
    lonely.init(nullptr, nullptr);
    BTActionSetFact_Template self;
    self.m_fact = StringID("self");
    self.m_type = BTFactType_ObjectRef;
    std::unique_ptr<BTNode> orphan(self.createBTNode());
    orphan->init(&lonely, &self);
    orphan->onActivate();
    orphan->onActivate();
    EXPECT_FALSE(lonely.getBlackboard().hasFact(self.m_fact));
    const std::vector<std::string> warnings = log.lineList(LogLevel::Warning);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    BTActionSetFact_Template unnamed;
    EXPECT_FALSE(node<BTActionSetFact>(unnamed)->validate(m_actor.get()));
}

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS
// A node is only ever given the template that made it, so a node reading a
// template of another class is a fault of this program and stops it.
TEST_F(BehaviorTreeLeavesTest, ANodeReadingATemplateOfAnotherClassStopsTheProgram)
{
    BTDelay_Template other;
    std::unique_ptr<BTNode> set(BTActionSetFact::CreateNewObjectStatic());
    set->init(m_tree.get(), &other);
    EXPECT_DEATH((void)set->validate(m_actor.get()), "not of the class the node reads");
    set->init(m_tree.get(), nullptr);
    EXPECT_FALSE(set->validate(m_actor.get())) << "no template reads as none";
}
#endif

TEST_F(BehaviorTreeLeavesTest, CopyAndRemoveFactEditTheBlackboardOnce)
{
    const StringID source("source");
    const StringID dest("dest");
    BTActionCopyFact_Template copy;
    copy.m_sourceFact = source;
    copy.m_destFact = dest;
    BTActionCopyFact* copier = node<BTActionCopyFact>(copy);

    // A missing source leaves the destination as it is.
    facts().setInternalFact<f32>(dest, 1.5f);
    copier->onActivate();
    f32 kept = 0.0f;
    EXPECT_TRUE(facts().getFact<f32>(dest, kept));
    EXPECT_EQ(kept, 1.5f);

    // The copy replaces a destination of another type and takes the source's.
    facts().setInternalFact<i32>(source, 42);
    copier->onActivate();
    EXPECT_FALSE(copier->update(0.1f));
    i32 copied = 0;
    EXPECT_TRUE(facts().getFact<i32>(dest, copied));
    EXPECT_EQ(copied, 42);
    EXPECT_FALSE(facts().getFact<f32>(dest, kept));
    facts().setInternalFact<i32>(source, 43);
    EXPECT_TRUE(facts().getFact<i32>(dest, copied));
    EXPECT_EQ(copied, 42) << "the copy is a fact of its own";

    // Equal names change nothing.
    BTActionCopyFact_Template same;
    same.m_sourceFact = source;
    same.m_destFact = source;
    node<BTActionCopyFact>(same)->onActivate();
    EXPECT_TRUE(facts().getFact<i32>(source, copied));
    EXPECT_EQ(copied, 43);

    BTActionRemoveFact_Template remove;
    remove.m_fact = dest;
    BTActionRemoveFact* remover = node<BTActionRemoveFact>(remove);
    remover->onActivate();
    EXPECT_FALSE(remover->update(0.1f));
    EXPECT_FALSE(facts().hasFact(dest));
    remover->onActivate();
    EXPECT_FALSE(remover->update(0.1f));
    EXPECT_TRUE(facts().hasFact(source));

    struct Validity
    {
        const char* from;
        const char* to;
        bool valid;
    };
    for (const Validity& v : {Validity{"a", "b", true}, Validity{"", "b", false}, Validity{"a", "", false}})
    {
        BTActionCopyFact_Template t;
        t.m_sourceFact = StringID(v.from);
        t.m_destFact = StringID(v.to);
        EXPECT_EQ(node<BTActionCopyFact>(t)->validate(m_actor.get()), v.valid) << v.from << " " << v.to;
    }
    BTActionRemoveFact_Template unnamed;
    EXPECT_FALSE(node<BTActionRemoveFact>(unnamed)->validate(m_actor.get()));
}

// ---- fact deciders

TEST_F(BehaviorTreeLeavesTest, FactDecidersCompareExactTypes)
{
    facts().setInternalFact<i32>(StringID("count"), 3);
    facts().setInternalFact<u32>(StringID("mask"), 0xFFFFFFFFu);
    facts().setInternalFact<f32>(StringID("speed"), 2.5f);
    facts().setInternalFact<bool>(StringID("flag"), true);
    facts().setInternalFact<StringID>(StringID("state"), StringID("RUN"));
    facts().setInternalFact<Vec2d>(StringID("spot"), Vec2d(4.0f, 0.0f));
    facts().setInternalFact<Vec3d>(StringID("place"), Vec3d(1.0f, 2.0f, 3.0f));

    struct Case
    {
        const char* fact;
        u32 type;
        const char* value;
        u32 op; // compare operator; equal's flags: 2 >=, 4 <=, 3 neither
        bool expected;
    };
    const Case cases[] = {
        {"count", BTFactType_Int, "3", BTFactCompare_Equal, true},
        {"count", BTFactType_Int, "2", BTFactCompare_Greater, true},
        {"count", BTFactType_Int, "3", BTFactCompare_Greater, false},
        {"count", BTFactType_Int, "3", BTFactCompare_GreaterOrEqual, true},
        {"count", BTFactType_Int, "4", BTFactCompare_Less, true},
        {"count", BTFactType_Int, "2", BTFactCompare_LessOrEqual, false},
        {"count", BTFactType_Int, "-5", BTFactCompare_Greater, true},
        {"count", BTFactType_Float, "3", BTFactCompare_Equal, false},
        {"mask", BTFactType_UInt, "1", BTFactCompare_GreaterOrEqual, true},
        {"speed", BTFactType_Float, "2.5", BTFactCompare_Equal, true},
        {"speed", BTFactType_Float, "3", BTFactCompare_Less, true},
        {"speed", BTFactType_Float, "nan", BTFactCompare_LessOrEqual, false},
        {"flag", BTFactType_Bool, "0", BTFactCompare_Equal, true},
        {"flag", BTFactType_Bool, "", BTFactCompare_Equal, false},
        {"state", BTFactType_StringID, "run", BTFactCompare_Equal, true},
        {"state", BTFactType_StringID, "walk", BTFactCompare_Equal, false},
        {"spot", BTFactType_Vec2d, "4", BTFactCompare_Equal, true},
        {"spot", BTFactType_Vec3d, "4", BTFactCompare_Equal, false},
        {"place", BTFactType_Vec3d, "1 2 3", BTFactCompare_Equal, true},
        {"place", BTFactType_Vec2d, "1 2", BTFactCompare_Equal, false},
        {"missing", BTFactType_Int, "0", BTFactCompare_Equal, false},
        {"count", BTFactType_ObjectRef, "", BTFactCompare_Equal, false},
    };
    for (const Case& c : cases)
    {
        BTDeciderFactCompare_Template compare;
        compare.m_fact = StringID(c.fact);
        compare.m_type = c.type;
        compare.m_value = String8(c.value);
        compare.m_operator = c.op;
        EXPECT_EQ(node<BTDeciderFactCompare>(compare)->decide(0.1f), c.expected)
            << "compare " << c.fact << " " << c.type << " '" << c.value << "' op " << c.op;
        if (c.op == BTFactCompare_Greater || c.op == BTFactCompare_Less)
            continue;
        BTDeciderFactEqual_Template equal;
        equal.m_fact = StringID(c.fact);
        equal.m_type = c.type;
        equal.m_value = String8(c.value);
        equal.m_greaterOrEqual = c.op == BTFactCompare_GreaterOrEqual;
        equal.m_lessOrEqual = c.op == BTFactCompare_LessOrEqual;
        EXPECT_EQ(node<BTDeciderFactEqual>(equal)->decide(0.1f), c.expected)
            << "equal " << c.fact << " " << c.type << " '" << c.value << "' op " << c.op;
    }

    // The operator is not read for equality-only types, an unknown one
    // fails numbers.
    BTDeciderFactCompare_Template ids;
    ids.m_fact = StringID("state");
    ids.m_type = BTFactType_StringID;
    ids.m_value = String8("RUN");
    ids.m_operator = BTFactCompare_Less;
    BTDeciderFactCompare* idCompare = node<BTDeciderFactCompare>(ids);
    EXPECT_TRUE(idCompare->decide(0.1f));
    EXPECT_FALSE(idCompare->validate(m_actor.get()));
    BTDeciderFactCompare_Template unknown;
    unknown.m_fact = StringID("count");
    unknown.m_type = BTFactType_Int;
    unknown.m_value = String8("3");
    unknown.m_operator = 6;
    EXPECT_FALSE(node<BTDeciderFactCompare>(unknown)->decide(0.1f));

    // Less-or-equal wins when both flags are set, which validation refuses.
    BTDeciderFactEqual_Template both;
    both.m_fact = StringID("count");
    both.m_type = BTFactType_Int;
    both.m_value = String8("4");
    both.m_greaterOrEqual = true;
    both.m_lessOrEqual = true;
    BTDeciderFactEqual* bothEqual = node<BTDeciderFactEqual>(both);
    EXPECT_TRUE(bothEqual->decide(0.1f));
    EXPECT_FALSE(bothEqual->validate(m_actor.get()));
}

TEST_F(BehaviorTreeLeavesTest, FactDecidersValidateTheirSettings)
{
    struct Case
    {
        const char* name;
        u32 type;
        u32 op;
        bool greaterOrEqual;
        bool compareValid;
        bool equalValid;
    };
    const Case cases[] = {
        {"n", BTFactType_Int, BTFactCompare_Less, true, true, true},
        {"n", BTFactType_Float, BTFactCompare_Greater, false, true, true},
        {"n", BTFactType_Vec2d, BTFactCompare_Equal, false, true, true},
        {"n", BTFactType_Vec2d, BTFactCompare_Less, true, false, false},
        {"n", BTFactType_Bool, BTFactCompare_GreaterOrEqual, false, false, true},
        {"n", BTFactType_ObjectRef, BTFactCompare_Equal, false, false, false},
        {"n", 0, BTFactCompare_Equal, false, false, false},
        {"", BTFactType_Int, BTFactCompare_Equal, false, false, false},
    };
    for (const Case& c : cases)
    {
        BTDeciderFactCompare_Template compare;
        compare.m_fact = StringID(c.name);
        compare.m_type = c.type;
        compare.m_operator = c.op;
        EXPECT_EQ(node<BTDeciderFactCompare>(compare)->validate(m_actor.get()), c.compareValid)
            << c.type << " op " << c.op;
        BTDeciderFactEqual_Template equal;
        equal.m_fact = StringID(c.name);
        equal.m_type = c.type;
        equal.m_greaterOrEqual = c.greaterOrEqual;
        EXPECT_EQ(node<BTDeciderFactEqual>(equal)->validate(m_actor.get()), c.equalValid)
            << c.type << " >= " << c.greaterOrEqual;
    }

    const StringID a("a");
    const StringID b("b");
    facts().setInternalFact<f32>(a, 1.0f);
    struct Has
    {
        std::vector<StringID> required;
        std::vector<StringID> forbidden;
        bool decide;
        bool valid;
    };
    const Has has[] = {
        {{a}, {}, true, true},  {{a, b}, {}, false, true}, {{}, {b}, true, true},
        {{}, {a}, false, true}, {{}, {}, true, false},
    };
    for (const Has& h : has)
    {
        BTDeciderHasFact_Template t;
        for (const StringID& id : h.required)
            t.m_requiredFacts.push_back(id);
        for (const StringID& id : h.forbidden)
            t.m_forbiddenFacts.push_back(id);
        BTDeciderHasFact* decider = node<BTDeciderHasFact>(t);
        EXPECT_EQ(decider->decide(0.1f), h.decide) << h.required.size() << " " << h.forbidden.size();
        EXPECT_EQ(decider->validate(m_actor.get()), h.valid) << h.required.size() << " " << h.forbidden.size();
    }
}

// The two flags of the equality decider are stored as 4-byte values of
// which only the lowest byte counts; 0 or 1 is written.
TEST_F(BehaviorTreeLeavesTest, EqualityFlagsReadOnlyTheirLowestByte)
{
    BTDeciderFactEqual_Template written;
    written.m_greaterOrEqual = true;
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        written.Serialize(&writer, ESerialize_Data_Save);
    }
    ASSERT_GE(archive.getSize(), 8);
    u8* bytes = archive.getData() + archive.getSize() - 8;
    EXPECT_EQ(std::vector<u8>(bytes, bytes + 8), (std::vector<u8>{0, 0, 0, 1, 0, 0, 0, 0}));

    struct Case
    {
        u8 greater[4];
        u8 less[4];
        bool greaterOn;
        bool lessOn;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, {0, 0, 0, 2}, false, true},
        {{1, 0, 0, 0}, {0, 0, 0, 0xFF}, false, true},
        {{0, 0, 0, 1}, {0xFF, 0xFF, 0xFF, 0}, true, false},
    };
    for (const Case& c : cases)
    {
        std::copy(c.greater, c.greater + 4, bytes);
        std::copy(c.less, c.less + 4, bytes + 4);
        BTDeciderFactEqual_Template read;
        CSerializerObjectBinary reader(&archive, false);
        reader.rewindForReading();
        read.Serialize(&reader, ESerialize_Data_Load);
        EXPECT_FALSE(reader.hasFailed());
        EXPECT_EQ(read.m_greaterOrEqual, c.greaterOn);
        EXPECT_EQ(read.m_lessOrEqual, c.lessOn);
    }
}

// Settings that can never work are told at template load.
TEST_F(BehaviorTreeLeavesTest, TemplatesWithUnworkableSettingsAreLogged)
{
    ZOR::Test::LogLineCapture log;
    struct Case
    {
        const char* name;
        std::function<BTNode_Template*()> make;
        bool warns;
    };
    const Case cases[] = {
        {"set fact",
         []
         {
             auto* t = new BTActionSetFact_Template();
             t->m_fact = StringID("f");
             return t;
         },
         false},
        {"set fact, owned-object type",
         []
         {
             auto* t = new BTActionSetFact_Template();
             t->m_fact = StringID("f");
             t->m_type = BTFactType_Object;
             return t;
         },
         true},
        {"listener without event",
         []
         {
             auto* t = new BTActionActorListenEventSetFact_Template();
             t->m_fact = StringID("f");
             return t;
         },
         true},
        {"compare ids for order",
         []
         {
             auto* t = new BTDeciderFactCompare_Template();
             t->m_fact = StringID("f");
             t->m_type = BTFactType_StringID;
             t->m_operator = BTFactCompare_Less;
             return t;
         },
         true},
        {"compare numbers",
         []
         {
             auto* t = new BTDeciderFactCompare_Template();
             t->m_fact = StringID("f");
             t->m_type = BTFactType_Float;
             t->m_operator = BTFactCompare_Less;
             return t;
         },
         false},
        {"equal with both flags",
         []
         {
             auto* t = new BTDeciderFactEqual_Template();
             t->m_fact = StringID("f");
             t->m_type = BTFactType_Int;
             t->m_greaterOrEqual = true;
             t->m_lessOrEqual = true;
             return t;
         },
         true},
        {"distance without comparison",
         [this]
         {
             auto* t = new BTDeciderDistance_Template();
             t->m_target = m_actor->getRef();
             return t;
         },
         true},
    };
    for (const Case& c : cases)
    {
        log.clear();
        std::unique_ptr<BTNode_Template> t(c.make());
        EXPECT_TRUE(t->onTemplateLoaded(false, &m_treeTemplate, nullptr)) << c.name;
        EXPECT_EQ(log.lineList(LogLevel::Warning).size(), c.warns ? 1u : 0u) << c.name;
    }
}

// ---- world deciders

TEST_F(BehaviorTreeLeavesTest, DistanceDeciderComparesWithTheSetDistance)
{
    LeafTestActor* target = other(Vec3d(3.0f, 4.0f, 0.0f)); // 5 away
    struct Case
    {
        u32 comparison;
        f32 distance;
        bool expected;
    };
    const Case cases[] = {
        {1, 4.0f, true},  {1, 5.0f, false}, {2, 5.0f, true}, {3, 5.0f, true},  {3, 5.0001f, false}, {4, 5.0f, true},
        {4, 4.9f, false}, {5, 5.0f, false}, {5, 6.0f, true}, {0, 5.0f, false}, {6, 5.0f, false},
    };
    for (const Case& c : cases)
    {
        BTDeciderDistance_Template t;
        t.m_target = target->getRef();
        t.m_distance = c.distance;
        t.m_comparison = c.comparison;
        BTDeciderDistance* decider = node<BTDeciderDistance>(t);
        EXPECT_EQ(decider->decide(0.1f), c.expected) << c.comparison << " " << c.distance;
        EXPECT_EQ(decider->validate(m_actor.get()), c.comparison >= 1 && c.comparison <= 5) << c.comparison;
    }

    BTDeciderDistance_Template defaults;
    EXPECT_EQ(defaults.m_distance, 0.0f);
    EXPECT_FALSE(node<BTDeciderDistance>(defaults)->decide(0.1f));

    // A target that is gone answers false.
    BTDeciderDistance_Template gone;
    gone.m_target = target->getRef();
    gone.m_comparison = 2;
    BTDeciderDistance* decider = node<BTDeciderDistance>(gone);
    ASSERT_TRUE(decider->decide(0.1f));
    m_others.clear();
    EXPECT_FALSE(decider->decide(0.1f));
}

TEST_F(BehaviorTreeLeavesTest, PlayerBehindDeciderWatchesOneSide)
{
    const Vec3d behind(-3.0f, 0.0f, 0.0f);
    const Vec3d ahead(0.5f, 0.0f, 0.0f);
    const Vec3d elsewhere(-1.0f, 0.0f, 2.0f);
    players({&behind, &ahead, nullptr, &elsewhere});
    const StringID level("level");
    const StringID aheadFact(BTDeciderHasPlayerBehind::AheadFact);
    const StringID behindFact(BTDeciderHasPlayerBehind::BehindFact);

    struct Case
    {
        const char* name;
        f32 minDistance;
        bool ahead;
        bool all;
        bool flipped;
        bool levelTargetBack;
        bool firstDead;
        bool expected;
        i32 aheadSlot; // -1: the empty reference
        i32 behindSlot;
    };
    const Case cases[] = {
        {"defaults", 0.0f, false, false, false, false, false, true, 1, 0},
        {"behind not far enough", 4.0f, false, false, false, false, false, false, 1, 0},
        {"behind far enough", 2.0f, false, false, false, false, false, true, 1, 0},
        {"every player", 0.0f, false, true, false, false, false, true, 1, 0},
        {"every player, one too far behind", 2.0f, false, true, false, false, false, false, 1, 0},
        {"ahead watched", 0.4f, true, false, false, false, false, true, 1, 0},
        {"ahead too near", 0.6f, true, false, false, false, false, false, 1, 0},
        {"flipped", 2.0f, true, false, true, false, false, true, 0, 1},
        {"level target behind", 2.0f, true, false, false, true, false, true, 0, 1},
        {"dead player left out", 2.0f, false, false, false, false, true, false, 1, -1},
    };
    LeafTestActor* target = other(Vec3d(-10.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        m_actor->setIsFlipped(c.flipped);
        static_cast<LeafTestActor*>(player(0))->m_dead = c.firstDead;
        if (c.levelTargetBack)
            facts().setInternalFact<ObjectRef>(level, target->getRef());
        else
            facts().removeFact(level);
        BTDeciderHasPlayerBehind_Template t;
        t.m_minDistance = c.minDistance;
        t.m_ahead = c.ahead;
        t.m_all = c.all;
        t.m_levelTargetFact = level;
        addChild(t);
        BTDeciderHasPlayerBehind* decider = node<BTDeciderHasPlayerBehind>(t);
        EXPECT_EQ(decider->decide(0.1f), c.expected) << c.name;
        ObjectRef found;
        ASSERT_TRUE(facts().getFact<ObjectRef>(aheadFact, found)) << c.name;
        EXPECT_EQ(found, c.aheadSlot < 0 ? ObjectRef() : player(c.aheadSlot)->getRef()) << c.name;
        ASSERT_TRUE(facts().getFact<ObjectRef>(behindFact, found)) << c.name;
        EXPECT_EQ(found, c.behindSlot < 0 ? ObjectRef() : player(c.behindSlot)->getRef()) << c.name;
    }

    // Every player of none on the depth range passes, given a child.
    m_actor->setDepth(5.0f);
    BTDeciderHasPlayerBehind_Template all;
    all.m_all = true;
    all.m_levelTargetFact = level;
    EXPECT_FALSE(node<BTDeciderHasPlayerBehind>(all)->decide(0.1f)) << "no child";
    addChild(all);
    EXPECT_TRUE(node<BTDeciderHasPlayerBehind>(all)->decide(0.1f));
}

TEST_F(BehaviorTreeLeavesTest, PlayerNearDeciderFindsTheNearestPlayer)
{
    const Vec3d near(1.5f, 0.0f, 0.0f);
    const Vec3d nearer(-1.0f, 0.0f, 0.0f);
    const Vec3d far(30.0f, 0.0f, 0.0f);
    players({&near, &nearer, &far});
    const StringID result("result");
    const StringID area("area");
    BTDeciderHasPlayerNear_Template t;
    t.m_resultFact = result;
    t.m_areaActorFact = area;
    addChild(t);
    BTDeciderHasPlayerNear* decider = node<BTDeciderHasPlayerNear>(t);
    ObjectRef found;

    EXPECT_TRUE(decider->decide(0.1f));
    ASSERT_TRUE(facts().getFact<ObjectRef>(result, found));
    EXPECT_EQ(found, player(1)->getRef());

    static_cast<LeafTestActor*>(player(1))->m_dead = true;
    EXPECT_TRUE(decider->decide(0.1f));
    ASSERT_TRUE(facts().getFact<ObjectRef>(result, found));
    EXPECT_EQ(found, player(0)->getRef());

    m_actor->setPos(Vec3d(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(decider->decide(0.1f));
    EXPECT_FALSE(facts().hasFact(result)) << "a failed search leaves no stale target";

    // A detection area overrides the radius: the dead and far player it lists
    // counts, an actor that is no player does not.
    LeafTestActor* areaActor = other(Vec3d(0.0f, 0.0f, 0.0f));
    auto* detector = new DetectorComponent();
    detector->setActor(areaActor);
    areaActor->addComponent(detector);
    detector->m_actorsInside.push_back(ActorRef(areaActor->getRef()));
    facts().setInternalFact<ObjectRef>(area, areaActor->getRef());
    EXPECT_FALSE(decider->decide(0.1f));
    detector->m_actorsInside.push_back(ActorRef(player(1)->getRef()));
    detector->m_actorsInside.push_back(ActorRef(player(2)->getRef()));
    EXPECT_TRUE(decider->decide(0.1f));
    ASSERT_TRUE(facts().getFact<ObjectRef>(result, found));
    EXPECT_EQ(found, player(1)->getRef()) << "the dead one, nearer to the actor at x = 10 than the far one";

    BTDeciderHasPlayerNear_Template childless;
    childless.m_resultFact = StringID("other");
    EXPECT_FALSE(node<BTDeciderHasPlayerNear>(childless)->decide(0.1f));
}

TEST_F(BehaviorTreeLeavesTest, ActorsAliveDeciderChecksTheActorOrItsLinks)
{
    const StringID watched("watched");
    LeafTestActor* guard = other(Vec3d(0.0f, 0.0f, 0.0f));
    struct Case
    {
        bool dead;
        bool expectDead;
        bool expected;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}})
    {
        guard->m_dead = c.dead;
        facts().setInternalFact<ObjectRef>(watched, guard->getRef());
        BTDeciderHasActorsAlive_Template t;
        t.m_actorFact = watched;
        t.m_expectDead = c.expectDead;
        EXPECT_EQ(node<BTDeciderHasActorsAlive>(t)->decide(0.1f), c.expected) << c.dead << c.expectDead;
    }

    // Links that resolve to no actor: every one of none passes, at least
    // one of none does not; so does a link component without links.
    auto* links = new LinkComponent();
    links->setActor(guard);
    guard->addComponent(links);
    for (bool all : {false, true})
    {
        BTDeciderHasActorsAlive_Template t;
        t.m_actorFact = watched;
        t.m_all = all;
        BTDeciderHasActorsAlive* decider = node<BTDeciderHasActorsAlive>(t);
        EXPECT_EQ(decider->decide(0.1f), all) << "no links, all " << all;
        links->addChild(ObjectPath());
        EXPECT_EQ(decider->decide(0.1f), all) << "dangling link, all " << all;
        links->clearChildren();
    }

    // Links to living and dead actors of the guard's scene.
    Scene scene;
    auto place = [&scene](LeafTestActor* actor, const char* name)
    {
        actor->setUserFriendly(String8(name));
        actor->setScene(&scene);
        scene.registerPickable(actor);
        return actor;
    };
    place(new LeafTestActor(), "sleeper")->m_dead = true;
    place(new LeafTestActor(), "walker");
    auto* watcher = place(new LeafTestActor(), "watcher");
    auto* watcherLinks = new LinkComponent();
    watcherLinks->setActor(watcher);
    watcher->addComponent(watcherLinks);
    watcherLinks->addChild(ObjectPath(String8("sleeper")));
    watcherLinks->addChild(ObjectPath(String8("nobody")));
    facts().setInternalFact<ObjectRef>(watched, watcher->getRef());
    struct LinkCase
    {
        bool walkerLinked;
        bool expectDead;
        bool all;
        bool expected;
    };
    const LinkCase linkCases[] = {
        {false, false, false, false}, {false, true, true, true}, {true, false, false, true},
        {true, false, true, false},   {true, true, false, true}, {true, true, true, false},
    };
    for (const LinkCase& c : linkCases)
    {
        if (c.walkerLinked && watcherLinks->getChildren().size() == 2)
            watcherLinks->addChild(ObjectPath(String8("walker")));
        BTDeciderHasActorsAlive_Template linked;
        linked.m_actorFact = watched;
        linked.m_expectDead = c.expectDead;
        linked.m_all = c.all;
        EXPECT_EQ(node<BTDeciderHasActorsAlive>(linked)->decide(0.1f), c.expected)
            << c.walkerLinked << c.expectDead << c.all;
    }

    BTDeciderHasActorsAlive_Template t;
    t.m_actorFact = watched;
    facts().setInternalFact<i32>(watched, 1);
    EXPECT_FALSE(node<BTDeciderHasActorsAlive>(t)->decide(0.1f)) << "not a reference";
    facts().setInternalFact<ObjectRef>(watched, ObjectRef());
    EXPECT_FALSE(node<BTDeciderHasActorsAlive>(t)->decide(0.1f));
}

// ---- watcher and messenger actions

TEST_F(BehaviorTreeLeavesTest, SendEventGoesToTheActorOrTheFactsTarget)
{
    BTActionSendEventToActor_Template t;
    auto* ping = new EventGeneric();
    ping->setId(StringID("ping"));
    t.m_event = ping;
    BTActionSendEventToActor* send = node<BTActionSendEventToActor>(t);
    ASSERT_NE(send->getEvent(), nullptr);
    EXPECT_NE(send->getEvent(), t.m_event) << "the node sends its own copy";
    EXPECT_TRUE(send->validate(m_actor.get()));
    send->onActivate();
    EXPECT_FALSE(send->update(0.1f));
    ASSERT_EQ(m_actor->received.size(), 1u);
    EXPECT_EQ(m_actor->received[0], EventGeneric::GetClassCRCStatic());
    EXPECT_EQ(send->getEvent()->getSender(), m_actor->getRef());
    EXPECT_EQ(static_cast<EventGeneric*>(send->getEvent())->getId(), StringID("ping"));

    LeafTestActor* receiver = other(Vec3d(0.0f, 0.0f, 0.0f));
    t.m_targetFact = StringID("receiver");
    BTActionSendEventToActor* toOther = node<BTActionSendEventToActor>(t);
    toOther->onActivate();
    EXPECT_TRUE(receiver->received.empty()) << "no fact";
    facts().setInternalFact<ObjectRef>(t.m_targetFact, ObjectRef());
    toOther->onActivate();
    EXPECT_TRUE(receiver->received.empty()) << "null reference";
    facts().setInternalFact<ObjectRef>(t.m_targetFact, receiver->getRef());
    toOther->onActivate();
    toOther->onActivate();
    EXPECT_EQ(receiver->received.size(), 2u);
    EXPECT_EQ(m_actor->received.size(), 1u);

    BTActionSendEventToActor_Template empty;
    EXPECT_FALSE(node<BTActionSendEventToActor>(empty)->validate(m_actor.get()));
}

TEST_F(BehaviorTreeLeavesTest, ListenerWritesItsFactForEventsOfItsRegistration)
{
    const StringID heard("heard");
    BTActionActorListenEventSetFact_Template t;
    t.m_fact = heard;
    t.m_type = BTFactType_Int;
    t.m_value = String8("7");
    auto* go = new EventGeneric();
    go->setId(StringID("go"));
    t.m_event = go;
    BTActionActorListenEventSetFact* listen = node<BTActionActorListenEventSetFact>(t);
    EXPECT_FALSE(listen->validate(m_actor.get()));
    EXPECT_TRUE(listen->decide(0.1f));

    facts().setInternalFact<i32>(heard, 1);
    listen->onActivate();
    EXPECT_TRUE(listen->isRegistered());
    EXPECT_FALSE(facts().hasFact(heard)) << "registering forgets earlier events";
    EventGeneric stop;
    stop.setId(StringID("stop"));
    m_actor->onEvent(&stop);
    EXPECT_FALSE(facts().hasFact(heard));
    EventGeneric again;
    again.setId(StringID("GO"));
    m_actor->onEvent(&again);
    i32 value = 0;
    EXPECT_TRUE(facts().getFact<i32>(heard, value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(listen->update(0.1f));
    EXPECT_TRUE(facts().hasFact(heard)) << "an update of a registered listener keeps the fact";

    listen->onDeactivate();
    EXPECT_FALSE(listen->isRegistered());
    EXPECT_FALSE(m_actor->isEventRegistered(EventGeneric::GetClassCRCStatic(), listen));
    facts().removeFact(heard);
    m_actor->onEvent(&again);
    EXPECT_FALSE(facts().hasFact(heard));

    // A listener for a class hears its subclasses, whatever their ids.
    BTActionActorListenEventSetFact_Template any;
    any.m_fact = heard;
    any.m_type = BTFactType_Bool;
    any.m_value = String8("x");
    any.m_event = new Event();
    BTActionActorListenEventSetFact* anyListen = node<BTActionActorListenEventSetFact>(any);
    anyListen->onActivate();
    m_actor->onEvent(&stop);
    bool flag = false;
    EXPECT_TRUE(facts().getFact<bool>(heard, flag));
    EXPECT_TRUE(flag);
    m_nodes.pop_back(); // destroyed while registered: unregistered first
    EXPECT_FALSE(m_actor->isEventRegistered(Event::GetClassCRCStatic(), anyListen));

    // A type that cannot be written hears its events and writes nothing,
    // without a word per event (it was told at template load).
    BTActionActorListenEventSetFact_Template owned;
    owned.m_fact = StringID("owned");
    owned.m_type = BTFactType_Object;
    owned.m_event = new Event();
    BTActionActorListenEventSetFact* ownedListen = node<BTActionActorListenEventSetFact>(owned);
    ownedListen->onActivate();
    ZOR::Test::LogLineCapture log;
    m_actor->onEvent(&stop);
    m_actor->onEvent(&again);
    const std::vector<std::string> warnings = log.lineList(LogLevel::Warning);
    EXPECT_FALSE(facts().hasFact(owned.m_fact));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    m_nodes.pop_back(); // goes before its template
}

TEST_F(BehaviorTreeLeavesTest, OverlapSetsOrRemovesItsFact)
{
    const StringID target("target");
    const StringID touching("touching");
    m_actor->setAABB(AABB(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 2.0f)));
    LeafTestActor* visitor = other(Vec3d(0.0f, 0.0f, 0.0f));
    facts().setInternalFact<ObjectRef>(target, visitor->getRef());

    struct Case
    {
        const char* name;
        Vec3d pos;
        AABB box;
        u32 mode;
        bool invert;
        bool expected;
    };
    const Case cases[] = {
        {"boxes touch", Vec3d(9.0f, 9.0f, 0.0f), AABB(Vec2d(2.0f, 2.0f), Vec2d(3.0f, 3.0f)), 0, false, true},
        {"boxes apart", Vec3d(0.0f, 0.0f, 0.0f), AABB(Vec2d(2.1f, 0.0f), Vec2d(3.0f, 1.0f)), 0, false, false},
        {"apart, inverted", Vec3d(0.0f, 0.0f, 0.0f), AABB(Vec2d(2.1f, 0.0f), Vec2d(3.0f, 1.0f)), 0, true, true},
        {"other depth", Vec3d(1.0f, 1.0f, 1.0f), AABB(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 2.0f)), 0, false, false},
        {"other depth, inverted", Vec3d(1.0f, 1.0f, 1.0f), AABB(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 2.0f)), 0, true, true},
        {"position on the border", Vec3d(2.0f, 1.0f, 0.4f), AABB(Vec2d(5.0f, 5.0f), Vec2d(6.0f, 6.0f)), 1, false, true},
        {"position outside", Vec3d(2.01f, 1.0f, 0.0f), AABB(Vec2d(0.0f, 0.0f), Vec2d(6.0f, 6.0f)), 1, false, false},
    };
    for (const Case& c : cases)
    {
        visitor->setPos(c.pos);
        visitor->setAABB(c.box);
        BTActionActorOverlapSetFact_Template t;
        t.m_targetFact = target;
        t.m_fact = touching;
        t.m_overlapMode = c.mode;
        t.m_invert = c.invert;
        BTActionActorOverlapSetFact* overlap = node<BTActionActorOverlapSetFact>(t);
        EXPECT_FALSE(overlap->validate(m_actor.get()));
        EXPECT_TRUE(overlap->decide(0.1f));
        overlap->onActivate();
        EXPECT_FALSE(overlap->update(0.1f));
        bool flag = false;
        EXPECT_EQ(facts().getFact<bool>(touching, flag) && flag, c.expected) << c.name;
    }

    // A target that is gone leaves the fact as it was.
    BTActionActorOverlapSetFact_Template t;
    t.m_targetFact = target;
    t.m_fact = touching;
    t.m_invert = false;
    BTActionActorOverlapSetFact* overlap = node<BTActionActorOverlapSetFact>(t);
    facts().setInternalFact<bool>(touching, true);
    m_others.clear();
    overlap->onActivate();
    EXPECT_TRUE(facts().hasFact(touching));
    facts().removeFact(target);
    EXPECT_FALSE(overlap->decide(0.1f));
}

TEST_F(BehaviorTreeLeavesTest, ComponentStateIsAskedOfTheIndexedComponent)
{
    auto* states = new LeafStateComponent();
    states->setActor(m_actor.get());
    m_actor->addComponent(states);
    const StringID inState("inState");
    struct Case
    {
        u32 component;
        u32 state;
        bool written;
        bool value;
    };
    const Case cases[] = {
        {0, 2, true, true}, {0, 1, true, false}, {1, 2, false, false}, {0xFFFFFFFFu, 2, false, false}};
    for (const Case& c : cases)
    {
        facts().removeFact(inState);
        BTActionOnComponentStateSetFact_Template t;
        t.m_fact = inState;
        t.m_componentIndex = c.component;
        t.m_stateIndex = c.state;
        BTActionOnComponentStateSetFact* query = node<BTActionOnComponentStateSetFact>(t);
        EXPECT_TRUE(query->validate(m_actor.get()));
        EXPECT_FALSE(query->update(0.1f));
        bool value = false;
        EXPECT_EQ(facts().getFact<bool>(inState, value), c.written) << c.component << " " << c.state;
        EXPECT_EQ(value, c.value) << c.component << " " << c.state;
    }
}

TEST_F(BehaviorTreeLeavesTest, InputListenerPublishesMatchingInputs)
{
    struct Swipe
    {
        Vec2d drag;
        u32 direction;
    };
    const Swipe swipes[] = {
        {Vec2d(5.0f, 0.0f), BTActionOnInputSetFact::SwipeNone},
        {Vec2d(3.0f, 4.0f), BTActionOnInputSetFact::SwipeNone},
        {Vec2d(5.1f, 0.0f), BTActionOnInputSetFact::SwipeRight},
        {Vec2d(-6.0f, 1.0f), BTActionOnInputSetFact::SwipeLeft},
        {Vec2d(4.0f, 4.0f), BTActionOnInputSetFact::SwipeUp},
        {Vec2d(-4.0f, -4.0f), BTActionOnInputSetFact::SwipeDown},
    };
    for (const Swipe& s : swipes)
        EXPECT_EQ(BTActionOnInputSetFact::classifySwipe(s.drag), s.direction) << s.drag.x << " " << s.drag.y;

    auto stroke = [](const Vec2d& delta)
    {
        TouchDataList touches;
        TouchData touch;
        touch.state = TouchData::State_Began;
        touches.push_back(touch);
        touch.state = TouchData::State_Moved;
        touch.screenDelta = delta;
        touches.push_back(touch);
        touches.push_back(touch);
        touch.state = TouchData::State_Ended;
        touches.push_back(touch);
        return touches;
    };
    const StringID pressed("pressed");
    struct SwipeCase
    {
        u32 input;
        Vec2d delta;
        bool fires;
    };
    const SwipeCase swipeCases[] = {
        {BTActionOnInputSetFact::SwipeLeft, Vec2d(0.0f, -3.0f), true},
        {BTActionOnInputSetFact::SwipeDown, Vec2d(-3.0f, 0.0f), false},
        {BTActionOnInputSetFact::SwipeUp, Vec2d(0.0f, 3.0f), true},
        {BTActionOnInputSetFact::SwipeNone, Vec2d(0.0f, 2.0f), true},
    };
    for (const SwipeCase& c : swipeCases)
    {
        facts().removeFact(pressed);
        BTActionOnInputSetFact_Template t;
        t.m_fact = pressed;
        t.m_swipe = true;
        t.m_input = StringID(c.input);
        BTActionOnInputSetFact* input = node<BTActionOnInputSetFact>(t);
        input->Receive(stroke(c.delta));
        EXPECT_EQ(input->isPending(), c.fires) << std::hex << c.input;
        EXPECT_FALSE(input->update(0.1f));
        f32 value = 0.0f;
        EXPECT_EQ(facts().getFact<f32>(pressed, value) && value == 1.0f, c.fires) << std::hex << c.input;
    }

    // Without the swipe rule any delivery counts, but only while active; the
    // listeners are in the managers from activation to deactivation.
    InputAdapter adapter;
    ZInputManager inputs;
    TouchSurfacesManager& touches = adapter.getTouchSurfacesManager();
    BTActionOnInputSetFact_Template touch;
    touch.m_fact = pressed;
    BTActionOnInputSetFact* tap = node<BTActionOnInputSetFact>(touch);
    tap->Receive(TouchDataList());
    EXPECT_FALSE(tap->isPending());
    tap->onActivate();
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Interface), 1u);
    EXPECT_EQ(inputs.getListenerCount(ZInputManager::Category_Gameplay), 1u);
    tap->Receive(TouchDataList());
    EXPECT_TRUE(tap->isPending());
    tap->onDeactivate();
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Interface), 0u);
    EXPECT_FALSE(tap->canReceive(0));
    tap->onActivate();
    m_nodes.pop_back(); // destroyed while listening: removed first
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Interface), 0u);

    // Input actions: the chosen player's controller, or any active player's.
    players({nullptr, nullptr});
    const StringID jump("jump");
    BTActionOnInputSetFact_Template any;
    any.m_fact = pressed;
    any.m_input = jump;
    BTActionOnInputSetFact* anyInput = node<BTActionOnInputSetFact>(any);
    anyInput->Receive(0, 0.5f, jump);
    EXPECT_FALSE(anyInput->isPending()) << "no active player";
    m_game->connectPlayer(1, 3, false, false);
    m_game->getPlayer(0)->setActive(true, StringID("GS_Gameplay"));
    anyInput->Receive(3, 0.5f, StringID("run"));
    EXPECT_FALSE(anyInput->isPending());
    anyInput->Receive(3, 0.5f, jump);
    EXPECT_EQ(anyInput->isPending(),
              m_game->getPlayer(0)->getControllerId() == 3 || m_game->getPlayer(1)->getControllerId() == 3);
    BTActionOnInputSetFact_Template chosen;
    chosen.m_fact = pressed;
    chosen.m_input = jump;
    chosen.m_playerMode = 1;
    chosen.m_playerIndex = 1;
    BTActionOnInputSetFact* chosenInput = node<BTActionOnInputSetFact>(chosen);
    chosenInput->Receive(2, 0.25f, jump);
    EXPECT_FALSE(chosenInput->isPending());
    chosenInput->Receive(3, 0.25f, jump);
    ASSERT_TRUE(chosenInput->isPending());
    EXPECT_FALSE(chosenInput->update(0.1f));
    f32 value = 0.0f;
    EXPECT_TRUE(facts().getFact<f32>(pressed, value));
    EXPECT_EQ(value, 0.25f);
}

// ---- animation and idle actions

TEST_F(BehaviorTreeLeavesTest, PlayAnimFinishesByItsRules)
{
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);
    struct Case
    {
        const char* name;
        f32 duration;
        bool looped;
        bool finishOnAnimEnd;
        bool finished;
        std::vector<bool> answers;
    };
    const Case cases[] = {
        {"zero duration", 0.0f, false, true, false, {true, false}},
        {"looping runs on", -1.0f, true, true, true, {true, true, true}},
        {"ends with the animation", -1.0f, false, true, true, {false}},
        {"animation end ignored", -1.0f, false, false, true, {true, true}},
        {"duration", 0.25f, true, true, false, {true, true, true, false}},
    };
    for (const Case& c : cases)
    {
        anim->looped = c.looped;
        anim->finished = c.finished;
        BTActionPlayAnim_Template t;
        t.m_anim = StringID("attack");
        t.m_duration = c.duration;
        t.m_finishOnAnimEnd = c.finishOnAnimEnd;
        BTActionPlayAnim* play = node<BTActionPlayAnim>(t);
        EXPECT_TRUE(play->validate(m_actor.get()));
        play->onActivate();
        EXPECT_EQ(anim->played.back(), StringID("attack"));
        std::vector<bool> answers;
        for (u32 i = 0; i < c.answers.size(); ++i)
            answers.push_back(play->update(0.1f));
        EXPECT_EQ(answers, c.answers) << c.name;
    }

    // The restart fact restarts the animation from the second update on.
    const StringID again("again");
    facts().setInternalFact<bool>(again, false);
    BTActionPlayAnim_Template restart;
    restart.m_anim = StringID("attack");
    restart.m_restartFact = again;
    anim->looped = true;
    BTActionPlayAnim* play = node<BTActionPlayAnim>(restart);
    anim->resets = 0;
    play->onActivate();
    EXPECT_EQ(anim->resets, 1u);
    play->update(0.1f);
    EXPECT_EQ(anim->resets, 1u);
    play->update(0.1f);
    play->update(0.1f);
    EXPECT_EQ(anim->resets, 3u);

    BTActionPlayAnim_Template unnamed;
    EXPECT_FALSE(node<BTActionPlayAnim>(unnamed)->validate(m_actor.get()));
}

TEST_F(BehaviorTreeLeavesTest, PlayAnimHoldsTheControllersPhysicsOnlyWhileActive)
{
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);
    auto* controller = new GroundAIControllerComponent();
    controller->setActor(m_actor.get());
    m_actor->addComponent(controller);
    struct Case
    {
        bool rootMotion;
        bool holdPhysicsOff;
        bool before;
        bool during;
    };
    const Case cases[] = {{true, true, false, true},
                          {true, false, false, true},
                          {false, true, false, true},
                          {false, false, false, false},
                          {true, true, true, true}};
    for (const Case& c : cases)
    {
        controller->m_keepPhysicsDisabled = c.before;
        BTActionPlayAnim_Template t;
        t.m_anim = StringID("climb");
        t.m_rootMotion = c.rootMotion;
        t.m_holdPhysicsOff = c.holdPhysicsOff;
        BTActionPlayAnim* play = node<BTActionPlayAnim>(t);
        play->onActivate();
        EXPECT_EQ(controller->m_keepPhysicsDisabled, c.during) << c.rootMotion << c.holdPhysicsOff;
        play->update(0.1f);
        play->onDeactivate();
        EXPECT_EQ(controller->m_keepPhysicsDisabled, c.before) << c.rootMotion << c.holdPhysicsOff;
    }
}

TEST_F(BehaviorTreeLeavesTest, PlayAnimWithTimerRunsForItsDrawnTime)
{
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);
    anim->finished = true;
    struct Case
    {
        f32 minTime;
        f32 maxTime;
        u32 runningUpdates;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0}, Case{0.5f, 0.5f, 2}, Case{0.15f, 0.25f, 1}})
    {
        BTActionPlayAnimWithTimer_Template t;
        t.m_anim = StringID("wait");
        t.m_minTime = c.minTime;
        t.m_maxTime = c.maxTime;
        t.m_duration = 0.0f;
        BTActionPlayAnimWithTimer* play = node<BTActionPlayAnimWithTimer>(t);
        play->onActivate();
        EXPECT_GE(play->getRemaining(), c.minTime);
        EXPECT_LE(play->getRemaining(), c.maxTime);
        u32 running = 0;
        while (play->update(0.2f) && running < 10)
            ++running;
        EXPECT_EQ(running, c.runningUpdates) << c.minTime << " " << c.maxTime;
    }
}

TEST_F(BehaviorTreeLeavesTest, LookAtTurnsTowardsTheTarget)
{
    const StringID targetActor("targetActor");
    const StringID targetPos("targetPos");
    LeafTestActor* target = other(Vec3d(0.0f, 0.0f, 0.0f));
    m_actor->setPos(Vec3d(1.0f, 0.0f, 0.0f));
    auto* animated = new LeafAnimated();
    animated->setActor(m_actor.get());
    m_actor->addComponent(animated);
    animated->addInput(StringID("Speed"));
    animated->addInput(StringID(BTActionStayIdleLookAt::TurnInput));
    struct Case
    {
        const char* name;
        bool useActor;
        bool actorGone;
        Vec2d pos;
        bool flipped;
        bool turns;
    };
    const Case cases[] = {
        {"actor at smaller x", true, false, Vec2d(0.0f, 0.0f), false, true},
        {"actor at smaller x, flipped", true, false, Vec2d(0.0f, 0.0f), true, false},
        {"position at greater x", false, false, Vec2d(3.0f, 0.0f), false, false},
        {"position at greater x, flipped", false, false, Vec2d(3.0f, 0.0f), true, true},
        {"straight above, flipped", false, false, Vec2d(1.0f, 5.0f), true, true},
        {"straight above", false, false, Vec2d(1.0f, 5.0f), false, false},
        {"target gone: the origin", true, true, Vec2d(0.0f, 0.0f), false, true},
    };
    for (const Case& c : cases)
    {
        m_actor->setIsFlipped(c.flipped);
        facts().removeFact(targetActor);
        facts().setInternalFact<Vec2d>(targetPos, c.pos);
        target->setPos(Vec3d(c.pos.x, c.pos.y, 0.0f));
        BTActionStayIdleLookAt_Template t;
        if (c.useActor)
        {
            t.m_targetActorFact = targetActor;
            facts().setInternalFact<ObjectRef>(targetActor, c.actorGone ? ObjectRef(0x7FFF0001u) : target->getRef());
        }
        else
            t.m_targetPosFact = targetPos;
        BTActionStayIdleLookAt* look = node<BTActionStayIdleLookAt>(t);
        look->onActivate();
        EXPECT_FALSE(look->isTurning());
        EXPECT_TRUE(look->update(0.1f)) << c.name;
        EXPECT_EQ(look->isTurning(), c.turns) << c.name;
        EXPECT_EQ(m_actor->isFlipped(), c.flipped) << "the flip waits for the end of the turn";
        look->updateAnimInput();
        EXPECT_EQ(animated->getInputs()[1].getValueU32(), c.turns ? 1u : 0u) << c.name;
        EXPECT_EQ(animated->getInputs()[0].getValueU32(), 7u);
    }

    BTActionStayIdleLookAt_Template missing;
    missing.m_targetPosFact = StringID("nowhere");
    BTActionStayIdleLookAt* look = node<BTActionStayIdleLookAt>(missing);
    look->lookAt();
    EXPECT_FALSE(look->isTurning()) << "a missing position fact starts no turn";
}

// The idle action plays the animation of where the actor is: on an edge or
// in the air, checked again on every update, for its duration.
TEST_F(BehaviorTreeLeavesTest, StayIdleFollowsGroundAndAirForItsDuration)
{
    PhysWorld world;
    StickToPolylinePhysComponent_Template physTemplate;
    auto* physics = static_cast<StickToPolylinePhysComponent*>(physTemplate.createComponent());
    physics->setActor(m_actor.get());
    physics->setTemplate(&physTemplate);
    m_actor->addComponent(physics);
    physics->onActorLoaded(Pickable::HotReloadType());
    physics->updateCurrentGravity();
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);

    BTActionStayIdle_Template t;
    t.m_groundAnim = StringID("stand");
    t.m_airAnim = StringID("fall");
    t.m_swimAnim = StringID("float");
    t.m_duration = 0.25f;
    BTActionStayIdle* idle = node<BTActionStayIdle>(t);
    EXPECT_FALSE(idle->validate(m_actor.get())) << "no controller, no phantom";

    auto* controller = new GroundAIControllerComponent();
    controller->setActor(m_actor.get());
    m_actor->addComponent(controller);
    auto* phantom = new PhantomComponent();
    phantom->setActor(m_actor.get());
    m_actor->addComponent(phantom);
    idle = node<BTActionStayIdle>(t);
    EXPECT_TRUE(idle->validate(m_actor.get()));

    idle->onActivate();
    EXPECT_EQ(idle->getState(), BTActionStayIdle::StayState_Air);
    ASSERT_FALSE(anim->played.empty());
    EXPECT_EQ(anim->played.back(), StringID("fall"));

    PolyLine floor;
    floor.addPoint(Vec2d(-5.0f, 0.0f));
    floor.addPoint(Vec2d(5.0f, 0.0f));
    floor.executeRecomputeData();
    physics->setStickedEdge(&floor, 0);
    const size_t playedBefore = anim->played.size();
    std::vector<bool> answers;
    for (u32 i = 0; i < 4; ++i)
        answers.push_back(idle->update(0.1f));
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(idle->getState(), BTActionStayIdle::StayState_Ground);
    ASSERT_EQ(anim->played.size(), playedBefore + 1) << "the state's animation starts once, on the change";
    EXPECT_EQ(anim->played.back(), StringID("stand"));
    EXPECT_FALSE(idle->isAvoiding()) << "no neighbour";

    // A new activation starts the duration again; in a swim region the actor
    // floats, and the controller gets the water.
    PolyLine water;
    for (const Vec2d& p : {Vec2d(-5.0f, -5.0f), Vec2d(5.0f, -5.0f), Vec2d(5.0f, 5.0f), Vec2d(-5.0f, 5.0f)})
        water.addPoint(p);
    water.setLoop(true);
    water.executeRecomputeData();
    Singletons::m_this->m_regionsManager = new RegionsManager();
    Singletons::m_this->m_regionsManager->addRegion(water.getRef(), StringID("other"), DepthRange(0.0f));
    Singletons::m_this->m_regionsManager->addRegion(water.getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));
    idle->onActivate();
    EXPECT_EQ(idle->getState(), BTActionStayIdle::StayState_Swim);
    EXPECT_EQ(anim->played.back(), StringID("float"));
    EXPECT_EQ(controller->m_swimPolyline, water.getRef());
    EXPECT_TRUE(idle->update(0.1f));
    delete Singletons::m_this->m_regionsManager;
    Singletons::m_this->m_regionsManager = nullptr;
    EXPECT_TRUE(idle->update(0.1f));
    EXPECT_EQ(idle->getState(), BTActionStayIdle::StayState_Ground) << "out of the water";
    physics->setStickedEdge(nullptr, AIUtils::NoEdge);
}

// Still neighbours on the ground within the avoidance distance, on one
// side only, push the idle actor away along the ground; moving ones, ones in
// the air, players, the actor itself and neighbours on both sides do not.
TEST_F(BehaviorTreeLeavesTest, StayIdleStepsAwayFromStillNeighboursOnOneSide)
{
    PhysWorld world;
    const Vec3d hero(0.3f, 0.0f, 0.0f);
    players({&hero});
    StickToPolylinePhysComponent_Template physTemplate;
    auto* physics = static_cast<StickToPolylinePhysComponent*>(physTemplate.createComponent());
    physics->setActor(m_actor.get());
    physics->setTemplate(&physTemplate);
    m_actor->addComponent(physics);
    physics->onActorLoaded(Pickable::HotReloadType());
    physics->updateCurrentGravity();
    ASSERT_EQ(physics->getCurrentGravityDir(), Vec2d(0.0f, -1.0f));
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);
    auto* controller = new GroundAIControllerComponent();
    controller->setActor(m_actor.get());
    m_actor->addComponent(controller);
    PhysShapeCircle body(1.0f);
    auto* phantom = new LeafPhantom();
    phantom->setActor(m_actor.get());
    m_actor->addComponent(phantom);
    phantom->place(&body, Vec2d(0.0f, 0.0f));

    struct Neighbour
    {
        f32 x;
        bool onEdge;
        f32 speed;
        i32 who; // 0: another actor, 1: the actor itself, 2: the player
    };
    struct Case
    {
        const char* name;
        std::vector<Neighbour> neighbours;
        bool avoiding;
        f32 pushX;
    };
    const Case cases[] = {
        {"still on the right", {{0.3f, true, 0.0f, 0}}, true, -1.0f},
        {"still on the left", {{-0.3f, true, 0.0f, 0}}, true, 1.0f},
        {"at the avoidance distance", {{0.4f, true, 0.0f, 0}}, true, -1.0f},
        {"beyond it", {{0.5f, true, 0.0f, 0}}, false, 0.0f},
        {"hemmed in", {{0.3f, true, 0.0f, 0}, {-0.2f, true, 0.0f, 0}}, false, 0.0f},
        {"two on one side", {{0.3f, true, 0.0f, 0}, {0.1f, true, 0.0f, 0}}, true, -1.0f},
        {"moving", {{0.3f, true, 0.1f, 0}}, false, 0.0f},
        {"in the air", {{0.3f, false, 0.0f, 0}}, false, 0.0f},
        {"itself", {{0.0f, true, 0.0f, 1}}, false, 0.0f},
        {"the player", {{0.3f, true, 0.0f, 2}}, false, 0.0f},
    };
    PhysShapeCircle small(0.1f);
    for (const Case& c : cases)
    {
        std::vector<PhysPhantom*> phantoms;
        for (const Neighbour& n : c.neighbours)
        {
            LeafTestActor* owner = n.who == 1   ? m_actor.get()
                                   : n.who == 2 ? static_cast<LeafTestActor*>(player(0))
                                                : other(Vec3d(n.x, 0.0f, 0.0f));
            owner->m_stickedEdge = n.onEdge ? 0u : AIUtils::NoEdge;
            owner->m_speed = Vec2d(n.speed, 0.0f);
            PhysPhantomInitCommonInfo info;
            info.m_pos = Vec2d(n.x, 0.0f);
            info.m_owner = owner->getRef();
            info.m_shape = &small;
            info.m_collisionFilter = 4;
            phantoms.push_back(world.allocPhantom(info));
            world.insertPhantom(phantoms.back(), 0.0f);
        }
        controller->m_moveDir = Vec2d(0.0f, 0.0f);
        controller->m_prevMoveDir = Vec2d(0.0f, 0.0f);
        BTActionStayIdle_Template t;
        BTActionStayIdle* idle = node<BTActionStayIdle>(t);
        idle->checkAvoidance();
        EXPECT_EQ(idle->isAvoiding(), c.avoiding) << c.name;
        EXPECT_EQ(controller->m_moveDir, Vec2d(c.pushX, 0.0f)) << c.name;
        EXPECT_EQ(controller->m_prevMoveDir, Vec2d(c.pushX, 0.0f)) << c.name;
        for (PhysPhantom* p : phantoms)
        {
            world.removePhantom(p);
            world.deallocPhantom(p);
        }
    }
    phantom->place(nullptr, Vec2d(0.0f, 0.0f));
}

// ---- tree instances

// Every leaf and decider goes through an instance blob and back: the
// instance holds the shape only, except the messenger's own event copy,
// which travels into the instance's buffer; the nodes find their components
// and templates at init, and destroying the instance releases everything
// (the sanitizer checks the buffer and the listener's registration).
TEST_F(BehaviorTreeLeavesTest, InstancesFromABlobCarryTheMessengersEvent)
{
    ObjectFactory templates("btNodes");
    ObjectFactory instances("btNodesInstance");
    registerBTNodes(templates, instances);
    setBTNodeFactories(&templates, &instances);
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);

    BehaviorTree_Template treeTemplate;
    auto* sequence = new BTSequence_Template();
    treeTemplate.m_root.m_template = sequence;
    auto add = [sequence](BTNode_Template* child)
    {
        BTNodeTemplate_Ref ref;
        ref.m_template = child;
        sequence->m_children.push_back(ref);
        return child;
    };
    auto* send = static_cast<BTActionSendEventToActor_Template*>(add(new BTActionSendEventToActor_Template()));
    auto* wave = new EventGeneric();
    wave->setId(StringID("wave"));
    send->m_event = wave;
    auto* listen =
        static_cast<BTActionActorListenEventSetFact_Template*>(add(new BTActionActorListenEventSetFact_Template()));
    listen->m_event = new EventTrigger();
    listen->m_fact = StringID("triggered");
    auto* play = static_cast<BTActionPlayAnim_Template*>(add(new BTActionPlayAnim_Template()));
    play->m_anim = StringID("dance");
    for (BTNode_Template* leaf : std::initializer_list<BTNode_Template*>{
             new BTActionSetFact_Template(), new BTActionCopyFact_Template(), new BTActionRemoveFact_Template(),
             new BTActionActorOverlapSetFact_Template(), new BTActionOnComponentStateSetFact_Template(),
             new BTActionOnInputSetFact_Template(), new BTActionPlayAnimWithTimer_Template(),
             new BTActionStayIdle_Template(), new BTActionStayIdleLookAt_Template(), new BTDeciderHasFact_Template(),
             new BTDeciderFactCompare_Template(), new BTDeciderFactEqual_Template(), new BTDeciderDistance_Template(),
             new BTDeciderHasActorsAlive_Template(), new BTDeciderHasPlayerBehind_Template(),
             new BTDeciderHasPlayerNear_Template(), new BTActionBallisticsApex_Template(),
             new BTActionBallisticsFixedGravity_Template()})
        add(leaf);

    ArchiveMemory blob;
    ASSERT_TRUE(BehaviorTree::writeInstanceBlob(treeTemplate, blob));
    BehaviorTree* tree = BehaviorTree::createInstanceFromBlob(blob);
    ASSERT_NE(tree, nullptr);
    tree->init(&treeTemplate, m_actor.get());
    auto* root = static_cast<BTSequence*>(tree->getRoot());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildCount(), sequence->m_children.size());
    for (u32 i = 0; i < root->getChildCount(); ++i)
    {
        ASSERT_NE(root->getChild(i), nullptr) << i;
        EXPECT_EQ(root->getChild(i)->GetObjectClassCRC(), sequence->m_children[i].m_template->getBTNodeClassName());
        EXPECT_EQ(root->getChild(i)->getTemplate(), sequence->m_children[i].m_template) << i;
    }

    auto* sender = static_cast<BTActionSendEventToActor*>(root->getChild(0));
    ASSERT_NE(sender->getEvent(), nullptr);
    EXPECT_NE(sender->getEvent(), wave);
    EXPECT_GE(reinterpret_cast<const u8*>(sender->getEvent()), reinterpret_cast<const u8*>(tree))
        << "the copy lives in the instance's buffer";
    sender->onActivate();
    ASSERT_FALSE(m_actor->received.empty());
    EXPECT_EQ(m_actor->received.back(), EventGeneric::GetClassCRCStatic());
    EXPECT_EQ(static_cast<EventGeneric*>(sender->getEvent())->getId(), StringID("wave"));
    EXPECT_EQ(sender->getEvent()->getSender(), m_actor->getRef());

    auto* listener = static_cast<BTActionActorListenEventSetFact*>(root->getChild(1));
    listener->onActivate();
    ASSERT_TRUE(m_actor->isEventRegistered(EventTrigger::GetClassCRCStatic(), listener));
    auto* player = static_cast<BTActionPlayAnim*>(root->getChild(2));
    EXPECT_TRUE(player->validate(m_actor.get())) << "the animation component is found at init";
    BehaviorTree::destroyInstance(tree);
    EXPECT_FALSE(m_actor->isEventRegistered(EventTrigger::GetClassCRCStatic(), listener))
        << "the listener leaves with its tree";
    setBTNodeFactories(nullptr, nullptr);
}
// ---- ballistic leaves

TEST_F(BehaviorTreeLeavesTest, BallisticLeavesFlyTheirParabolaAndLandOnTheTarget)
{
    const StringID landing("landing");
    auto* physics = new PhysComponent();
    physics->setActor(m_actor.get());
    m_actor->addComponent(physics);
    physics->setGravityMultiplier(0.5f);
    auto* animated = new LeafAnimated();
    animated->setActor(m_actor.get());
    m_actor->addComponent(animated);
    animated->addInput(StringID(BTActionBallistics::CursorInputId));
    PhysWorld world; // gravity (0, -40) everywhere
    struct Case
    {
        const char* name;
        bool apex;
        f32 duration, speed, gravity;
        bool worldGravity;
        Vec2d launch;      // expected launch velocity (x, y)
        f32 flightGravity; // expected
        Vec2d halfway;     // offset from the start at t = 0.5
    };
    // Start (1, 1) at depth 3, target 4 right and 2 up (3 right and 4 up for
    // the speed case).
    const Case cases[] = {
        {"apex", true, 1.0f, 0.0f, 0.0f, false, Vec2d(4.0f, 4.0f), -4.0f, Vec2d(2.0f, 1.5f)},
        {"fixed gravity", false, 1.0f, 0.0f, -10.0f, false, Vec2d(4.0f, 7.0f), -10.0f, Vec2d(2.0f, 2.25f)},
        {"world gravity times the multiplier", false, 1.0f, 0.0f, -10.0f, true, Vec2d(4.0f, 12.0f), -20.0f,
         Vec2d(2.0f, 3.5f)},
        {"speed 5 over distance 5", true, 0.0f, 5.0f, 0.0f, false, Vec2d(3.0f, 8.0f), -8.0f, Vec2d(1.5f, 3.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        animated->setInput(StringID(BTActionBallistics::CursorInputId), 0.0f);
        BTActionBallisticsApex_Template apex;
        BTActionBallisticsFixedGravity_Template fixed;
        fixed.m_gravity = c.gravity;
        fixed.m_useWorldGravity = c.worldGravity;
        BTActionBallistics_Template& t = c.apex ? static_cast<BTActionBallistics_Template&>(apex) : fixed;
        t.m_targetPosFact = landing;
        t.m_duration = c.duration;
        t.m_speed = c.speed;
        BTActionBallistics* leaf = c.apex ? static_cast<BTActionBallistics*>(node<BTActionBallisticsApex>(apex))
                                          : node<BTActionBallisticsFixedGravity>(fixed);
        ASSERT_TRUE(leaf->validate(m_actor.get()));
        m_actor->setPos(Vec3d(1.0f, 1.0f, 3.0f));
        const Vec2d target = c.speed > 0.0f ? Vec2d(4.0f, 5.0f) : Vec2d(5.0f, 3.0f);
        EXPECT_FALSE(leaf->decide(0.0f));
        facts().setInternalFact<Vec2d>(landing, target);
        ASSERT_TRUE(leaf->decide(0.0f));

        leaf->onActivate();
        EXPECT_TRUE(physics->getDisabled());
        EXPECT_FLOAT_EQ(leaf->getDuration(), 1.0f);
        EXPECT_FLOAT_EQ(leaf->getFlight().m_velocity.x, c.launch.x);
        EXPECT_FLOAT_EQ(leaf->getFlight().m_velocity.y, c.launch.y);
        EXPECT_FLOAT_EQ(leaf->getFlight().m_flightGravity, c.flightGravity);
        EXPECT_TRUE(leaf->update(0.5f));
        EXPECT_FLOAT_EQ(m_actor->getPos().x, 1.0f + c.halfway.x);
        EXPECT_FLOAT_EQ(m_actor->getPos().y, 1.0f + c.halfway.y);
        EXPECT_FLOAT_EQ(m_actor->getPos().z, 3.0f);
        // Not yet at the end: the cursor is written only by the landing.
        EXPECT_EQ(animated->getInputs()[0].getValueF32(), 0.0f);
        // The landing step overshoots the flight time and still lands
        // exactly on the target.
        EXPECT_TRUE(leaf->update(0.4f));
        EXPECT_FALSE(leaf->update(0.4f));
        EXPECT_EQ(m_actor->getPos(), Vec3d(target, 3.0f));
        EXPECT_FLOAT_EQ(animated->getInputs()[0].getValueF32(), 1.3f);
        if (c.apex)
        {
            // The target is the top of the curve: no vertical speed left.
            const BallisticFlight& f = leaf->getFlight();
            EXPECT_NEAR(f.m_velocity.y + f.m_flightGravity * leaf->getDuration(), 0.0f, 1e-5f);
        }

        leaf->onDeactivate();
        EXPECT_FALSE(physics->getDisabled());
        EXPECT_FALSE(facts().hasFact(landing)) << "the target fact is consumed";
        EXPECT_FALSE(leaf->decide(0.0f));
    }
}

TEST_F(BehaviorTreeLeavesTest, BallisticLeavesRefuseUnworkableSettingsAndLandAtOnceWithoutFlightTime)
{
    struct Case
    {
        const char* name;
        bool apex, withPhysics, worldGravity;
        f32 duration, speed, gravity;
        bool valid;
    };
    const Case cases[] = {
        {"duration only", true, false, false, 1.0f, 0.0f, 0.0f, true},
        {"speed only", true, false, false, 0.0f, 2.0f, 0.0f, true},
        {"both", true, false, false, 1.0f, 2.0f, 0.0f, false},
        {"neither", true, false, false, 0.0f, 0.0f, 0.0f, false},
        {"set gravity pointing down", false, false, false, 1.0f, 0.0f, -1.0f, true},
        {"set gravity of zero", false, false, false, 1.0f, 0.0f, 0.0f, false},
        {"world gravity without physics", false, false, true, 1.0f, 0.0f, -1.0f, false},
        {"world gravity with physics", false, true, true, 1.0f, 0.0f, 0.0f, true},
        {"fixed gravity with both", false, true, true, 1.0f, 1.0f, 0.0f, false},
    };
    PhysComponent* physics = nullptr;
    for (const Case& c : cases)
    {
        if (c.withPhysics && physics == nullptr)
        {
            physics = new PhysComponent();
            physics->setActor(m_actor.get());
            m_actor->addComponent(physics);
        }
        BTActionBallisticsApex_Template apex;
        BTActionBallisticsFixedGravity_Template fixed;
        fixed.m_gravity = c.gravity;
        fixed.m_useWorldGravity = c.worldGravity;
        BTActionBallistics_Template& t = c.apex ? static_cast<BTActionBallistics_Template&>(apex) : fixed;
        t.m_duration = c.duration;
        t.m_speed = c.speed;
        BTNode* leaf = c.apex ? static_cast<BTNode*>(node<BTActionBallisticsApex>(apex))
                              : node<BTActionBallisticsFixedGravity>(fixed);
        EXPECT_EQ(leaf->validate(m_actor.get()), c.valid) << c.name;
    }

    // A target where the actor stands, flown at a speed: no flight time. The
    // first update lands (no division by it), the cursor reads 1; a missing
    // fact at activation aims at (0, 0) at the actor's depth.
    auto* animated = new LeafAnimated();
    animated->setActor(m_actor.get());
    m_actor->addComponent(animated);
    animated->addInput(StringID(BTActionBallistics::CursorInputId));
    for (bool apexVariant : {true, false})
    {
        SCOPED_TRACE(apexVariant ? "apex" : "fixed gravity");
        animated->setInput(StringID(BTActionBallistics::CursorInputId), 0.0f);
        BTActionBallisticsApex_Template apex;
        BTActionBallisticsFixedGravity_Template fixed;
        fixed.m_gravity = -10.0f;
        BTActionBallistics_Template& t = apexVariant ? static_cast<BTActionBallistics_Template&>(apex) : fixed;
        t.m_targetPosFact = StringID("spot");
        t.m_speed = 3.0f;
        BTActionBallistics* leaf = apexVariant ? static_cast<BTActionBallistics*>(node<BTActionBallisticsApex>(apex))
                                               : node<BTActionBallisticsFixedGravity>(fixed);
        m_actor->setPos(Vec3d(0.0f, 0.0f, 2.0f));
        leaf->onActivate();
        EXPECT_EQ(leaf->getDuration(), 0.0f);
        EXPECT_EQ(leaf->getFlight().m_velocity, Vec3d::Zero());
        EXPECT_FALSE(leaf->update(0.0f));
        EXPECT_EQ(m_actor->getPos(), Vec3d(0.0f, 0.0f, 2.0f));
        EXPECT_EQ(animated->getInputs()[0].getValueF32(), 1.0f);
        leaf->onDeactivate();
    }
}

TEST_F(BehaviorTreeLeavesTest, BallisticLeafPlaysItsAnimationFromAFreshStart)
{
    auto* anim = new LeafScriptedAnim();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);
    BTActionBallisticsApex_Template t;
    t.m_targetPosFact = StringID("spot");
    t.m_duration = 0.5f;
    t.m_anim = StringID("leap");
    facts().setInternalFact<Vec2d>(StringID("spot"), Vec2d(1.0f, 1.0f));
    BTActionBallisticsApex* leaf = node<BTActionBallisticsApex>(t);
    leaf->onActivate();
    ASSERT_EQ(anim->played.size(), 1u);
    EXPECT_EQ(anim->played[0], StringID("leap"));
    leaf->onDeactivate();
}
} // namespace
} // namespace ZOR
