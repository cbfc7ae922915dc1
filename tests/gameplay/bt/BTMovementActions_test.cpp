// The behaviour-tree movement leaves on cooked actors in a headless level
// stepped at 1/30 s: an actor with the behaviour-tree, ground-controller,
// stick-to-polyline, phantom and animation components walks to a detected
// player, jumps the 0.3-high step on its way and stops at the player's
// position projected onto the edge it stands on; the walk's start rules and
// U-turn; the hop into another depth; the jumps to a target along the
// controller's curve, and the jump that waits for its target to be in range.

#include "../../engine/components/ComponentTestSupport.h"

#include "core/random/Seeder.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/BTs/BTActionJumpToBack.h"
#include "gameplay/AI/BTs/BTActionJumpToTarget.h"
#include "gameplay/AI/BTs/BTActionJumpToTargetInRange.h"
#include "gameplay/AI/BTs/BTActionWalkToTarget.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDeciderHasPlayerNear.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/BTAIComponent.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/MovementComponentsRegistration.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"

#include "SkeletalRig.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
constexpr f32 Step = 1.0f / 30.0f;
constexpr f32 Radius = 0.5f;
const StringID TargetFact("target");
const StringID PosFact("targetPos");

// The level: a floor along y = 0, and on it a 0.3-high step (a polyline of
// its own) from x = 5 on.
constexpr f32 StepX = 5.0f;
constexpr f32 StepHeight = 0.3f;

// A game of one player slot, whose player the test places.
class MoverGame : public GameManager
{
public:
    MoverGame()
    {
        s_instance = this;
        m_config.maxLocalPlayers = 1;
        m_config.maxPlayers = 1;
    }
    ~MoverGame() override { s_instance = nullptr; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    GameManagerConfig_Template m_config;
};

class BTMovementTest : public ComponentWorld
{
protected:
    BTMovementTest() : m_nodeTemplates("btNodes"), m_nodes("btNodesInstance")
    {
        registerShapeComponents(m_components, m_componentTemplates);
        registerMovementComponents(m_components, m_componentTemplates);
        registerBehaviorTreeComponents(m_components, m_componentTemplates);
        registerAIControllerComponents(m_components, m_componentTemplates);
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        registerEvent<EventSequenceActorActivate>();
        registerEvent<EventQueryIsSprinting>();
        registerEvent<EventDetach>();
        registerEvent<EventBlockedByPolyline>();
        registerEvent<EventStickOnPolylineUpdate>();
        registerEvent<EventStickOnPolyline>();
        registerBTNodes(m_nodeTemplates, m_nodes);
        setBTNodeFactories(&m_nodeTemplates, &m_nodes);
        m_previousLogicStep = Singletons::m_this->m_logicDT;
        Singletons::m_this->m_logicDT = Step;
        Seeder::getSharedSeeder().setSeed(75);
        m_world = std::make_unique<PhysWorld>();
        m_ground = makePolyline({Vec2d(-30.0f, 0.0f), Vec2d(30.0f, 0.0f)});
        m_step = makePolyline({Vec2d(StepX, 0.0f), Vec2d(StepX, StepHeight), Vec2d(30.0f, StepHeight)});
    }
    ~BTMovementTest() override
    {
        for (Actor* actor : m_actors)
            actor->onStartDestroy(false);
        m_world->removeEnvironmentPolyLine(m_ground.get());
        m_world->removeEnvironmentPolyLine(m_step.get());
        for (Actor* actor : m_actors)
        {
            actor->onDestroy(false);
            delete actor;
        }
        m_actors.clear();
        m_game.reset();
        m_world.reset();
        m_ground.reset();
        m_step.reset();
        Singletons::m_this->m_logicDT = m_previousLogicStep;
        setBTNodeFactories(nullptr, nullptr);
    }

    // A polyline of the level's environment.
    std::unique_ptr<PolyLine> makePolyline(std::vector<Vec2d> points)
    {
        auto line = std::make_unique<PolyLine>();
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(line.get(), 2, 0.0f);
        return line;
    }

    template <typename E>
    void registerEvent()
    {
        if (m_events.getClassInfo(E::GetClassCRCStatic()) == nullptr)
            m_events.RegisterObject<E>(E::GetClassCRCStatic());
    }

    // A cooked actor at pos whose tree is a decider over the given leaf
    // (taken), with a controller, movement physics, a phantom and an
    // animation component, loaded, finalized and active. Its components
    // update in that order: the tree's wishes act in the same frame.
    Actor* loadMover(BTNode_Template* leaf, const Vec3d& pos, BTDecider_Template* parent = nullptr)
    {
        auto* tree = new BTAIComponent_Template();
        auto* root = new BTDecider_Template();
        root->m_children.resize(1);
        root->m_children[0].m_template = parent != nullptr ? static_cast<BTNode_Template*>(parent) : leaf;
        if (parent != nullptr)
        {
            parent->m_children.resize(1);
            parent->m_children[0].m_template = leaf;
        }
        tree->m_treeTemplate.m_root.m_template = root;
        auto* physics = new StickToPolylinePhysComponent_Template();
        physics->m_radius = Radius;
        auto* phantom = new PhantomComponent_Template();
        phantom->m_factoryShape = new PhysShapeCircle(Radius);
        phantom->m_collisionFilter = 4;
        const std::string path = freshTemplatePath("mover");
        // A jump of about a unit: enough for the step, short of the target.
        auto* controller = new GroundAIControllerComponent_Template();
        controller->m_jumpForce = 260.0f;
        cookTemplate(path.c_str(), {tree, controller, physics, phantom, new AnimLightComponent_Template()});
        Actor* actor = loadActor(path.c_str());
        actor->setPos(pos);
        actor->onFinalizeLoad(false);
        actor->onBecomeActive();
        return actor;
    }

    // A plain actor standing at pos.
    Actor* placePlayer(const Vec3d& pos)
    {
        auto* actor = new TestActor();
        m_actors.push_back(actor);
        actor->setPos(pos);
        return actor;
    }
    // The same, as the game's active player.
    Actor* placeActivePlayer(const Vec3d& pos)
    {
        Actor* actor = placePlayer(pos);
        m_game = std::make_unique<MoverGame>();
        m_game->loadTemplate();
        m_game->init();
        const StringID screen("GS_Gameplay");
        Player* player = m_game->getPlayer(0);
        player->registerActor(actor->getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
        player->setCurrentActor(actor->getRef());
        player->setActive(true, screen);
        return actor;
    }

    static BehaviorTree* treeOf(const Actor* actor) { return actor->GetComponent<BTAIComponent>()->getBehaviorTree(); }
    static Blackboard& factsOf(const Actor* actor) { return treeOf(actor)->getBlackboard(); }
    // The root's first child, or that child's first child when the leaf sits
    // under a decider of its own.
    template <typename T>
    static T* leafOf(const Actor* actor)
    {
        BTNode* node = static_cast<BTDecider*>(treeOf(actor)->getRoot())->getChild(0);
        if (node->IsClassCRC(BTDecider::GetClassCRCStatic()))
            node = static_cast<BTDecider*>(node)->getChild(0);
        return static_cast<T*>(node);
    }
    static GroundAIControllerComponent* controllerOf(const Actor* actor)
    {
        return actor->GetComponent<GroundAIControllerComponent>();
    }
    static StickToPolylinePhysComponent* physicsOf(const Actor* actor)
    {
        return actor->GetComponent<StickToPolylinePhysComponent>();
    }

    // Lets the movement physics find the ground under a freshly placed actor.
    void settle(Actor* actor) { physicsOf(actor)->forceFindStickEdge(0.1f); }

    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<PolyLine> m_ground;
    std::unique_ptr<PolyLine> m_step;
    ObjectFactory m_nodeTemplates;
    ObjectFactory m_nodes;
    f32 m_previousLogicStep = 0.0f;
    std::unique_ptr<MoverGame> m_game;
};

BTActionWalkToTarget_Template* walkTemplate()
{
    auto* walk = new BTActionWalkToTarget_Template();
    walk->m_walkAnim = StringID("WALK");
    walk->m_fallAnim = StringID("FALL");
    walk->m_jumpAnim = StringID("JUMP");
    walk->m_targetActorFact = TargetFact;
    walk->m_targetPosFact = PosFact;
    walk->m_useUTurn = false;
    return walk;
}

// The level run: the walker does not move while the player is beyond its
// detection radius; once he comes within it, it walks right, meets the step,
// jumps it, walks on and stops exactly at the player's position projected
// onto the upper edge, one radius above it, at rest; the walk then ends and
// is not started again.
TEST_F(BTMovementTest, TheWalkerWalksToThePlayerOverTheStep)
{
    auto* detect = new BTDeciderHasPlayerNear_Template();
    detect->m_resultFact = TargetFact;
    detect->m_radius = 12.0f;
    Actor* walker = loadMover(walkTemplate(), Vec3d(0.0f, Radius, 0.0f), detect);
    settle(walker);
    ASSERT_TRUE(physicsOf(walker)->isSticked());
    Actor* player = placeActivePlayer(Vec3d(20.0f, StepHeight + Radius, 0.0f));
    for (u32 i = 0; i < 10; ++i)
        walker->update(Step);
    EXPECT_FALSE(factsOf(walker).hasFact(TargetFact)) << "out of reach";
    EXPECT_EQ(walker->get2DPos(), Vec2d(0.0f, Radius));
    player->setPos(Vec3d(9.0f, StepHeight + Radius, 0.0f));
    auto* walk = leafOf<BTActionWalkToTarget>(walker);

    bool jumped = false;
    bool airborne = false;
    u32 frames = 0;
    f32 lastX = walker->get2DPos().x;
    bool movedBack = false;
    for (; frames < 300; ++frames)
    {
        walker->update(Step);
        jumped = jumped || walk->getWalkState() == BTActionWalkToTarget::WalkState_Jump;
        airborne = airborne || !physicsOf(walker)->isSticked();
        movedBack = movedBack || walker->get2DPos().x < lastX - 1e-4f;
        lastX = walker->get2DPos().x;
        if (walker->get2DPos().x > StepX && walk->getWalkState() == BTActionWalkToTarget::WalkState_Walk &&
            controllerOf(walker)->m_prevMoveDir == Vec2d::Zero())
            break;
    }
    EXPECT_LT(frames, 300u) << "the walker never arrived; it is at " << walker->get2DPos().x << ", "
                            << walker->get2DPos().y;
    EXPECT_TRUE(jumped) << "the step was jumped";
    EXPECT_TRUE(airborne);
    EXPECT_FALSE(movedBack);
    EXPECT_EQ(walker->get2DPos(), Vec2d(9.0f, StepHeight + Radius));
    EXPECT_EQ(physicsOf(walker)->getSpeed(), Vec2d::Zero());
    EXPECT_FALSE(walker->isFlipped());

    // Arrived: the leaf is not willing again while the player stays.
    for (u32 i = 0; i < 10; ++i)
        walker->update(Step);
    EXPECT_NEAR(walker->get2DPos().x, 9.0f, 0.05f);
    EXPECT_FALSE(walk->decide(Step));
}

// When the walk may start: a fact must name a target that is not zero and
// farther than sqrt(0.1) from the actor's point on its edge; the target
// actor wins over the position fact, and a stale actor falls back on it.
TEST_F(BTMovementTest, TheWalkStartsOnlyForATargetWorthWalkingTo)
{
    Actor* walker = loadMover(walkTemplate(), Vec3d(0.0f, Radius, 0.0f));
    settle(walker);
    auto* walk = leafOf<BTActionWalkToTarget>(walker);
    const PolyLineEdge* edge = physicsOf(walker)->getStickedEdge();
    ASSERT_NE(edge, nullptr);
    Blackboard& facts = factsOf(walker);
    EXPECT_FALSE(walk->decide(Step)) << "no fact";

    struct Case
    {
        const char* name;
        Vec2d target;
        bool willing;
    };
    const Case cases[] = {
        {"zero target", Vec2d(0.0f, 0.0f), false},
        {"just inside sqrt(0.1) along the floor", Vec2d(0.3f, 0.0f), false},
        {"just outside it", Vec2d(0.33f, 0.0f), true},
        {"above the actor, projected onto the floor", Vec2d(0.1f, 5.0f), false},
        {"far along the floor", Vec2d(-4.0f, 2.0f), true},
    };
    for (const Case& c : cases)
    {
        facts.setInternalFact(PosFact, c.target);
        EXPECT_EQ(walk->decide(Step), c.willing) << c.name;
    }
    facts.setInternalFact(PosFact, Vec2d(-4.0f, 2.0f));
    EXPECT_EQ(walk->getTargetPoint(edge), Vec2d(-4.0f, 0.0f)) << "a target above the floor is projected onto it";
    EXPECT_EQ(walk->getTargetPoint(nullptr), Vec2d(-4.0f, 2.0f));

    Actor* player = placePlayer(Vec3d(6.0f, 1.0f, 0.0f));
    facts.setInternalFact(TargetFact, player->getRef());
    EXPECT_EQ(walk->getTargetPoint(nullptr), Vec2d(6.0f, 1.0f)) << "the actor wins";
    const ObjectRef stale = player->getRef();
    m_actors.pop_back();
    delete player;
    facts.setInternalFact(TargetFact, stale);
    EXPECT_EQ(walk->getTargetPoint(nullptr), Vec2d(-4.0f, 2.0f)) << "a stale actor falls back on the position";

    // Airborne, a target straight above or below is refused.
    walker->setPos(Vec3d(0.0f, 3.0f, 0.0f));
    physicsOf(walker)->unstick(true);
    ASSERT_FALSE(physicsOf(walker)->isSticked());
    facts.removeFact(TargetFact);
    facts.setInternalFact(PosFact, Vec2d(0.2f, 10.0f));
    EXPECT_FALSE(walk->decide(Step));
    facts.setInternalFact(PosFact, Vec2d(4.0f, 10.0f));
    EXPECT_TRUE(walk->decide(Step));
}

// A target behind the walker with the U-turn on: it stands still (zero
// wish) and its turn input reads 1 until its current animation ends, then
// it flips and walks towards the target.
TEST_F(BTMovementTest, AU_TurnWaitsForTheAnimationToEnd)
{
    BTActionWalkToTarget_Template* tpl = walkTemplate();
    tpl->m_useUTurn = true;
    Actor* walker = loadMover(tpl, Vec3d(0.0f, Radius, 0.0f));
    settle(walker);
    // A walk animation of six frames that does not loop.
    test::SkeletalRig rig({"root"});
    test::RigTrackDesc track;
    track.name = "WALK";
    track.bones = {{{0, 0, 0, 0}, {6, 0, 0, 0}}};
    track.lastFrame = 6;
    rig.addTrack(track);
    AnimLightComponent* anim = walker->GetComponent<AnimLightComponent>();
    rig.attach(*anim);
    const_cast<SubAnim_Template*>(anim->getSubAnimSet().getSubAnimAt(0)->getTemplate())->m_loop = false;

    factsOf(walker).setInternalFact(PosFact, Vec2d(-6.0f, 0.0f));
    auto* walk = leafOf<BTActionWalkToTarget>(walker);
    walker->update(Step);
    ASSERT_EQ(walk->getWalkState(), BTActionWalkToTarget::WalkState_Walk);
    EXPECT_TRUE(walk->isInUTurn());
    EXPECT_FALSE(walker->isFlipped());
    EXPECT_EQ(controllerOf(walker)->m_moveDir, Vec2d::Zero());

    u32 frames = 0;
    while (walk->isInUTurn() && frames < 60)
    {
        walker->update(Step);
        ++frames;
    }
    EXPECT_GT(frames, 0u) << "the turn waited for the animation";
    EXPECT_LT(frames, 60u);
    EXPECT_TRUE(walker->isFlipped());
    EXPECT_EQ(controllerOf(walker)->m_prevMoveDir, Vec2d(-1.0f, 0.0f));
}

// The hop into another depth: a sine arc of the template's height at half
// time, back on the start height at the end with the depth moved by the
// offset; interrupted, the actor goes back to its start with the final
// depth. The controller keeps the physics off meanwhile.
TEST_F(BTMovementTest, TheHopIntoAnotherDepthFollowsItsArc)
{
    auto* tpl = new BTActionJumpToBack_Template();
    tpl->m_anim = StringID("HOP");
    Actor* actor = loadMover(tpl, Vec3d(2.0f, Radius, 0.0f));
    auto* hop = leafOf<BTActionJumpToBack>(actor);
    ASSERT_TRUE(hop->validate(actor));

    hop->onActivate();
    EXPECT_TRUE(controllerOf(actor)->m_keepPhysicsDisabled);
    struct Sample
    {
        u32 frames;
        f32 y;
        f32 z;
        bool running;
    };
    const Sample samples[] = {
        {5, Radius + 2.0f * std::sin(5.0f / 15.0f * 1.5707963f), 0.1f * 5.0f / 30.0f, true},
        {15, Radius + 2.0f, 0.05f, true},
        {30, Radius, 0.1f, false},
    };
    u32 done = 0;
    for (const Sample& s : samples)
    {
        bool running = true;
        for (; done < s.frames; ++done)
            running = hop->update(Step);
        EXPECT_NEAR(actor->getPos().y, s.y, 1e-4f) << "frame " << s.frames;
        EXPECT_NEAR(actor->getPos().z, s.z, 1e-5f) << "frame " << s.frames;
        EXPECT_EQ(actor->getPos().x, 2.0f);
        EXPECT_EQ(running, s.running) << "frame " << s.frames;
    }
    hop->onDeactivate();
    EXPECT_FALSE(controllerOf(actor)->m_keepPhysicsDisabled);

    // Interrupted halfway: back on the start x and y, at the final depth.
    actor->setPos(Vec3d(2.0f, Radius, 0.0f));
    hop->onActivate();
    for (u32 i = 0; i < 15; ++i)
        hop->update(Step);
    hop->onDeactivate();
    EXPECT_EQ(actor->getPos(), Vec3d(2.0f, Radius, 0.1f));
}

// The jump to a target along the controller's curve: refused for a target
// within 0.1; the controller gets the target until its jump runs, the leaf
// lasts as long as the jump mode, and the actor lands on the target.
TEST_F(BTMovementTest, TheJumpToATargetRidesTheControllersCurve)
{
    auto* tpl = new BTActionJumpToTarget_Template();
    tpl->m_targetPosFact = PosFact;
    Actor* actor = loadMover(tpl, Vec3d(0.0f, Radius, 0.0f));
    settle(actor);
    auto* jump = leafOf<BTActionJumpToTarget>(actor);
    Blackboard& facts = factsOf(actor);
    EXPECT_FALSE(jump->decide(Step)) << "no fact";
    facts.setInternalFact(PosFact, Vec2d(0.05f, Radius + 0.05f));
    EXPECT_FALSE(jump->decide(Step)) << "within 0.1";
    facts.setInternalFact(PosFact, Vec2d(8.0f, StepHeight + Radius));
    ASSERT_TRUE(jump->decide(Step));

    // The curve's last update puts the actor on the target; the next one
    // hands it back to the ground mode, which ends the leaf.
    GroundAIControllerComponent* controller = controllerOf(actor);
    u32 frames = 0;
    bool landed = false;
    for (; frames < 120 && !landed; ++frames)
    {
        actor->update(Step);
        landed = controller->m_navMode == GroundAIControllerComponent::NavMode_ControlledJump &&
                 controller->m_jumpTime == controller->m_jumpTimeTotal;
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(frames, 30u) << "the controller updates after the tree: the curve starts in the first frame";
    EXPECT_EQ(actor->get2DPos(), Vec2d(8.0f, StepHeight + Radius));
    EXPECT_TRUE(jump->update(Step)) << "the jump mode still runs";
    controller->Update(Step);
    EXPECT_EQ(controller->m_navMode, u32(GroundAIControllerComponent::NavMode_Ground));
    EXPECT_FALSE(jump->update(Step));
}

// The ballistic jump: the leaf asks the controller for a launch until one
// reaches the target (out of reach it keeps asking, and runs on), then lasts
// while the controller's physic-jump mode does: until the landing.
TEST_F(BTMovementTest, TheBallisticJumpLastsUntilTheLanding)
{
    auto* tpl = new BTActionJumpToTarget_Template();
    tpl->m_targetPosFact = PosFact;
    tpl->m_usePhysics = true;
    Actor* actor = loadMover(tpl, Vec3d(0.0f, Radius, 0.0f));
    settle(actor);
    auto* jump = leafOf<BTActionJumpToTarget>(actor);
    GroundAIControllerComponent* controller = controllerOf(actor);
    Blackboard& facts = factsOf(actor);

    facts.setInternalFact(PosFact, Vec2d(25.0f, Radius));
    jump->onActivate();
    for (u32 i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(jump->update(Step)) << "out of reach: it asks again";
        controller->Update(Step);
        EXPECT_EQ(controller->m_navMode, u32(GroundAIControllerComponent::NavMode_Ground));
    }
    jump->onDeactivate();

    facts.setInternalFact(PosFact, Vec2d(1.5f, Radius));
    jump->onActivate();
    bool launched = false;
    bool airborne = false;
    bool running = true;
    u32 frames = 0;
    for (; frames < 90 && running; ++frames)
    {
        running = jump->update(Step);
        controller->Update(Step);
        physicsOf(actor)->Update(Step);
        launched = launched || controller->m_navMode == GroundAIControllerComponent::NavMode_ControlledPhysicJump;
        airborne = airborne || !physicsOf(actor)->isSticked();
    }
    EXPECT_TRUE(launched);
    EXPECT_TRUE(airborne);
    EXPECT_FALSE(running) << "the leaf ends with the landing";
    EXPECT_TRUE(physicsOf(actor)->isSticked());
    EXPECT_GT(actor->get2DPos().x, 0.5f) << "it went towards the target";
}

// The jump that waits for its target: a target level with or below the
// actor is in range within 3 units horizontally, one above it within 3
// units in 3D; a moving target never starts the jump.
TEST_F(BTMovementTest, TheInRangeJumpWaitsForAStillTargetInRange)
{
    auto* tpl = new BTActionJumpToTargetInRange_Template();
    tpl->m_targetPosFact = PosFact;
    Actor* actor = loadMover(tpl, Vec3d(0.0f, Radius, 0.0f));
    auto* jump = leafOf<BTActionJumpToTargetInRange>(actor);
    Blackboard& facts = factsOf(actor);
    struct Case
    {
        const char* name;
        Vec2d offset;
        bool inRange;
    };
    const Case cases[] = {
        {"level, 3 away", Vec2d(3.0f, 0.0f), true},         {"level, 3.1 away", Vec2d(-3.1f, 0.0f), false},
        {"far below, 2 across", Vec2d(2.0f, -20.0f), true}, {"above, 2.9 in 3D", Vec2d(2.0f, 2.1f), true},
        {"above, 3.2 in 3D", Vec2d(2.0f, 2.5f), false},
    };
    for (const Case& c : cases)
    {
        facts.setInternalFact(PosFact, actor->get2DPos() + c.offset);
        EXPECT_EQ(jump->targetInRange(Vec3d::Zero()), c.inRange) << c.name;
    }

    // Out of range on activation: it waits.
    facts.setInternalFact(PosFact, Vec2d(6.0f, Radius));
    jump->onActivate();
    EXPECT_EQ(jump->getRangeState(), u32(BTActionJumpToTargetInRange::RangeState_Waiting));
    // A target moving within range is never jumped to.
    for (u32 i = 0; i < 10; ++i)
    {
        facts.setInternalFact(PosFact, Vec2d(2.0f + 0.1f * static_cast<f32>(i), Radius));
        EXPECT_TRUE(jump->update(Step));
        EXPECT_EQ(jump->getRangeState(), u32(BTActionJumpToTargetInRange::RangeState_Waiting)) << i;
    }
    // Once it stands still for an update, the jump starts.
    EXPECT_TRUE(jump->update(Step));
    EXPECT_EQ(jump->getRangeState(), u32(BTActionJumpToTargetInRange::RangeState_Jumping));
}
} // namespace

namespace
{
// What makes the walk jump: with no height limit any contact ahead does;
// with one, only an obstacle whose edges beyond the contact stay below the
// limit (above the actor's centre) up to a floor. Each walker goes left
// against a 2-high block whose top is 1.5 above its centre (each case has
// its own, 10 units further left).
TEST_F(BTMovementTest, TheWalkJumpsOnlyObstaclesBelowItsHeightLimit)
{
    struct Case
    {
        f32 maxHeight;
        bool jumps;
    };
    const Case cases[] = {{0.0f, true}, {1.0f, false}, {2.0f, true}};
    std::vector<std::unique_ptr<PolyLine>> blocks;
    f32 x = 10.0f;
    for (const Case& c : cases)
    {
        x -= 10.0f;
        blocks.push_back(makePolyline({Vec2d(x - 8.0f, 2.0f), Vec2d(x - 5.0f, 2.0f), Vec2d(x - 5.0f, 0.0f)}));
        BTActionWalkToTarget_Template* tpl = walkTemplate();
        tpl->m_maxObstacleHeight = c.maxHeight;
        Actor* walker = loadMover(tpl, Vec3d(x - 3.0f, Radius, 0.0f));
        walker->setIsFlipped(true);
        settle(walker);
        factsOf(walker).setInternalFact(PosFact, Vec2d(x - 12.0f, 0.0f));
        auto* walk = leafOf<BTActionWalkToTarget>(walker);
        bool jumped = false;
        for (u32 i = 0; i < 45 && !jumped; ++i)
        {
            walker->update(Step);
            jumped = walk->getWalkState() == BTActionWalkToTarget::WalkState_Jump;
        }
        EXPECT_EQ(jumped, c.jumps) << "limit " << c.maxHeight;
        if (!c.jumps)
        {
            EXPECT_NEAR(walker->get2DPos().x, x - 5.0f + Radius, 1e-3f) << "held against the block";
        }
    }
    for (const std::unique_ptr<PolyLine>& block : blocks)
        m_world->removeEnvironmentPolyLine(block.get());
}
} // namespace
