// The classic AI's leaf actions on a bare actor run by a recording
// behaviour: ballistic flights, the spawn action over test pools, the
// effect actions, the jumps and falls, and the bounce, bumper, hop and path
// actions.

#include "../../engine/components/ComponentTestSupport.h"

#include "FxPlayRecorder.h"
#include "SkeletalRig.h"
#include "core/random/Seeder.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventShow.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/AI/Actions/AIBezierAction.h"
#include "gameplay/AI/Actions/AIBounceAction.h"
#include "gameplay/AI/Actions/AIBounceToLayerAction.h"
#include "gameplay/AI/Actions/AIBumperAction.h"
#include "gameplay/AI/Actions/AIDestroyAction.h"
#include "gameplay/AI/Actions/AIDisableAction.h"
#include "gameplay/AI/Actions/AIFadeAction.h"
#include "gameplay/AI/Actions/AIFallAction.h"
#include "gameplay/AI/Actions/AIFallNoPhysAction.h"
#include "gameplay/AI/Actions/AIIdleAction.h"
#include "gameplay/AI/Actions/AIJumpAction.h"
#include "gameplay/AI/Actions/AIJumpAngleAction.h"
#include "gameplay/AI/Actions/AIJumpInDirAction.h"
#include "gameplay/AI/Actions/AIJumpToTargetAction.h"
#include "gameplay/AI/Actions/AIPlayAnimAction.h"
#include "gameplay/AI/Actions/AIPlayFXAction.h"
#include "gameplay/AI/Actions/AISendEventAction.h"
#include "gameplay/AI/Actions/AISpawnAction.h"
#include "gameplay/AI/Actions/AIStickBoneAction.h"
#include "gameplay/AI/Actions/Ballistics/AIBallisticsApexAction.h"
#include "gameplay/AI/Actions/Ballistics/AIBallisticsFixedGravityAction.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/VirtualLinksManager.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Counts the actions' reports.
class ActionsTestBehavior : public AIBehavior
{
public:
    void onActivate() override {}
    void onActionFinished() override { ++m_finished; }
    u32 m_finished = 0;
};

// Records the events an actor gets.
class ActionsTestActor : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        m_received.push_back(event->GetObjectClassCRC());
        if (event->IsClassCRC(EventSetOriginalSender::GetClassCRCStatic()))
            m_originalSender = static_cast<EventSetOriginalSender*>(event)->getOriginalSender();
        TestActor::onEvent(event);
    }
    std::vector<u32> m_received;
    ObjectRef m_originalSender;
};

// Hands out test actors, still loading, and keeps them.
class ActionsTestPools : public ActorSpawnPoolManager
{
public:
    ~ActionsTestPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        auto* actor = new ActionsTestActor();
        actor->setStatusBits(Pickable::Status_Loading, true);
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    mutable std::vector<ActionsTestActor*> m_spawned;
};

class ClassicAIActionsTest : public ComponentWorld
{
protected:
    ClassicAIActionsTest()
    {
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        m_world.addScene(&m_scene);
        m_actor = new ActionsTestActor();
        m_actors.push_back(m_actor);
        m_actor->setScene(&m_scene);
    }
    ~ClassicAIActionsTest() override
    {
        for (ActionsTestActor* actor : m_pools.m_spawned)
            if (actor->getScene() != nullptr)
                actor->getScene()->unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (ActionsTestActor* actor : m_pools.m_spawned)
            delete actor;
        m_held.clear();
        m_world.removeScene(&m_scene);
        m_scene.setWorld(nullptr);
    }

    // An action of the template on the test actor (kept until the test ends).
    template <typename A>
    A* action(const AIAction_Template& actionTemplate)
    {
        AIAction* made = actionTemplate.createAIAction();
        m_held.emplace_back(made);
        made->setTemplate(&actionTemplate);
        made->init(m_actor, m_aiComponent, &m_behavior);
        return static_cast<A*>(made);
    }

    template <typename C>
    C* addComponent()
    {
        auto* component = new C();
        component->setActor(m_actor);
        m_actor->addComponent(component);
        return component;
    }

    // A stick-to-polyline body on the test actor, and a floor drawn left to
    // right and a wall drawn upwards to land on.
    StickToPolylinePhysComponent* addStickPhysics()
    {
        m_physWorld = std::make_unique<PhysWorld>();
        auto* stick = static_cast<StickToPolylinePhysComponent*>(m_stickTemplate.createComponent());
        stick->setActor(m_actor);
        stick->setTemplate(&m_stickTemplate);
        m_actor->addComponent(stick);
        stick->onActorLoaded(Pickable::HotReloadType());
        for (auto points : {std::vector<Vec2d>{Vec2d(-10.0f, 0.0f), Vec2d(10.0f, 0.0f)},
                            std::vector<Vec2d>{Vec2d(5.0f, 0.0f), Vec2d(5.0f, 10.0f)}})
        {
            m_lines.push_back(std::make_unique<PolyLine>());
            for (const Vec2d& p : points)
                m_lines.back()->addPoint(p);
            m_lines.back()->executeRecomputeData();
        }
        return stick;
    }
    // A cooked actor at pos with an animation component playing the rig's
    // first track.
    TestActor* animatedActor(test::SkeletalRig& rig, const Vec2d& pos)
    {
        const std::string path = freshTemplatePath("animated");
        cookTemplate(path.c_str(), {new AnimLightComponent_Template()});
        TestActor* actor = loadActor(path.c_str());
        actor->set2DPos(pos);
        AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
        EXPECT_NE(anim, nullptr);
        if (anim != nullptr)
            rig.attach(*anim);
        return actor;
    }

    PolyLine* floor() const { return m_lines[0].get(); }
    PolyLine* wall() const { return m_lines[1].get(); }

    World m_world;
    std::unique_ptr<PhysWorld> m_physWorld;
    StickToPolylinePhysComponent_Template m_stickTemplate;
    std::vector<std::unique_ptr<PolyLine>> m_lines;
    ActionsTestActor* m_actor = nullptr;
    AIComponent* m_aiComponent = nullptr;
    ActionsTestBehavior m_behavior;
    ActionsTestPools m_pools;
    std::vector<std::unique_ptr<AIAction>> m_held;
};

// ---- ballistic flights

TEST_F(ClassicAIActionsTest, BallisticFlightsLandExactlyOnTheirTarget)
{
    auto* physics = addComponent<PhysComponent>();
    struct Case
    {
        const char* name;
        bool apex;
        f32 gravity;
        f32 heightAtHalf; // above the start at t = 0.5
    };
    const Case cases[] = {{"apex", true, 0.0f, 1.5f}, {"fixed gravity", false, -10.0f, 2.25f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AIBallisticsApexAction_Template apex;
        AIBallisticsFixedGravityAction_Template fixed;
        fixed.m_gravity = c.gravity;
        AIBallisticsAction_Template& t = c.apex ? static_cast<AIBallisticsAction_Template&>(apex) : fixed;
        EXPECT_EQ(t.m_animation, StringID(AIBallisticsAction_Template::DefaultAnimation));
        t.m_duration = 1.0f;
        auto* flight = action<AIBallisticsAction>(t);
        m_actor->setPos(Vec3d(1.0f, 1.0f, 2.0f));
        m_behavior.m_finished = 0;
        // The target may come before the activation.
        EventSetTargetPos target;
        target.setTargetPos(Vec2d(5.0f, 3.0f));
        flight->onEvent(&target);
        flight->onActivate();
        EXPECT_TRUE(physics->getDisabled());
        flight->update(0.5f);
        EXPECT_FLOAT_EQ(m_actor->getPos().x, 3.0f);
        EXPECT_FLOAT_EQ(m_actor->getPos().y, 1.0f + c.heightAtHalf);
        EXPECT_EQ(m_behavior.m_finished, 0u);
        flight->update(0.7f); // beyond the flight time: on the target all the same
        EXPECT_EQ(m_actor->getPos(), Vec3d(5.0f, 3.0f, 2.0f));
        EXPECT_EQ(m_behavior.m_finished, 1u);
        flight->onDeactivate();
        EXPECT_FALSE(physics->getDisabled());
    }

    // A new target in flight bends the rest of the flight from where the
    // actor is; the landing is on the new target.
    AIBallisticsApexAction_Template apex;
    apex.m_speed = 2.0f;
    auto* flight = action<AIBallisticsAction>(apex);
    m_actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    EventSetTargetPos target;
    target.setTargetPos(Vec2d(4.0f, 0.0f));
    flight->onEvent(&target);
    flight->onActivate();
    EXPECT_FLOAT_EQ(flight->getDuration(), 2.0f);
    flight->update(1.0f);
    target.setTargetPos(Vec2d(2.0f, 4.0f));
    flight->onEvent(&target);
    EXPECT_FLOAT_EQ(flight->getDuration(), 2.0f) << "from (2, 0) to (2, 4) at speed 2";
    m_behavior.m_finished = 0;
    flight->update(1.0f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    EXPECT_EQ(m_actor->getPos(), Vec3d(2.0f, 4.0f, 0.0f));
    flight->onDeactivate();
}

TEST_F(ClassicAIActionsTest, BallisticFlightWithoutFlightTimeLandsAtOnce)
{
    // Neither duration nor speed: no time to fly, no division by it.
    AIBallisticsApexAction_Template apex;
    auto* flight = action<AIBallisticsAction>(apex);
    m_actor->setPos(Vec3d(1.0f, 1.0f, 0.0f));
    EventSetTargetPos target;
    target.setTargetPos(Vec2d(3.0f, -2.0f));
    flight->onEvent(&target);
    flight->onActivate();
    EXPECT_EQ(flight->getDuration(), 0.0f);
    EXPECT_EQ(flight->getFlight().m_velocity, Vec3d::Zero());
    EXPECT_EQ(flight->getFlight().m_flightGravity, 0.0f);
    EXPECT_EQ(flight->getFlight().getCursor(flight->getDuration()), 1.0f);
    flight->update(0.0f); // a paused step
    EXPECT_EQ(m_actor->getPos(), Vec3d(3.0f, -2.0f, 0.0f));
    EXPECT_EQ(m_behavior.m_finished, 1u);
    flight->onDeactivate();
}

// ---- spawn action

TEST_F(ClassicAIActionsTest, SpawnActionPlacesItsBatchOnceReady)
{
    const Path path("actors/spark.act");
    AISpawnAction_Template t;
    t.m_spawnPath = path;
    t.m_spawnCount = 3;
    t.m_spawnOffset = Vec2d(0.5f, 1.0f);
    auto* event = new EventGeneric();
    event->setId(StringID("born"));
    t.m_event = event;
    auto* spawn = action<AISpawnAction>(t);
    spawn->setSpawnPools(&m_pools);
    m_actor->setPos(Vec3d(2.0f, 3.0f, 4.0f));
    spawn->onFinalizeLoad();
    ASSERT_NE(m_pools.getPool(path), nullptr);

    EventSetOriginalSender sender;
    sender.setOriginalSender(ObjectRef(77u));
    spawn->onEvent(&sender);
    const size_t before = m_pools.m_spawned.size();
    spawn->onActivate();
    ASSERT_EQ(spawn->getPendingCount(), 3u);
    ASSERT_EQ(m_pools.m_spawned.size(), before + 3);
    std::vector<ActionsTestActor*> batch(m_pools.m_spawned.end() - 3, m_pools.m_spawned.end());
    // Still loading: nothing placed, the action runs on.
    spawn->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    EXPECT_EQ(spawn->getPendingCount(), 3u);
    // A second activation while the batch waits asks for nothing more.
    spawn->onActivate();
    EXPECT_EQ(m_pools.m_spawned.size(), before + 3);

    // One still loading is left pending while the others are placed.
    for (ActionsTestActor* a : batch)
        a->setStatusBits(Pickable::Status_Loading, false);
    batch[1]->setStatusBits(Pickable::Status_Loading, true);
    spawn->update(0.1f);
    EXPECT_EQ(spawn->getPendingCount(), 1u);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    batch[1]->setStatusBits(Pickable::Status_Loading, false);
    spawn->update(0.1f);
    EXPECT_EQ(spawn->getPendingCount(), 0u);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    for (ActionsTestActor* a : batch)
    {
        EXPECT_EQ(a->getScene(), &m_scene) << "placed in the world's root scene";
        EXPECT_EQ(a->getPos(), Vec3d(2.5f, 4.0f, 4.0f));
        EXPECT_EQ(a->m_originalSender, ObjectRef(77u));
        ASSERT_EQ(a->m_received.size(), 2u);
        EXPECT_EQ(a->m_received[0], EventGeneric::GetClassCRCStatic());
    }
    // Without candidate angles the actors keep their own, even with an offset.
    EXPECT_EQ(batch[0]->getAngle(), 0.0f);

    // The three of a ready pool are placed by one update, which finishes.
    // A spawn bone on a spawner without an animation: the spawner's position.
    AISpawnAction_Template three;
    three.m_spawnPath = path;
    three.m_spawnCount = 3;
    three.m_spawnBone = StringID("B_Mouth");
    three.m_spawnAngleOffset = Angle(1.0f);
    auto* quick = action<AISpawnAction>(three);
    quick->setSpawnPools(&m_pools);
    quick->onFinalizeLoad();
    quick->onActivate();
    for (auto it = m_pools.m_spawned.end() - 3; it != m_pools.m_spawned.end(); ++it)
        (*it)->setStatusBits(Pickable::Status_Loading, false);
    m_behavior.m_finished = 0;
    quick->update(0.1f);
    EXPECT_EQ(quick->getPendingCount(), 0u);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    EXPECT_EQ(m_pools.m_spawned.back()->getAngle(), 0.0f);
    EXPECT_EQ(m_pools.m_spawned.back()->getPos(), Vec3d(2.0f, 3.0f, 4.0f));

    // Destroying the spawner destroys the pending actors only.
    quick->onActivate();
    ActionsTestActor* pending = m_pools.m_spawned.back();
    quick->onStartDestroy();
    EXPECT_EQ(pending->m_destructionRequests, 1u);
    EXPECT_EQ(batch[0]->m_destructionRequests, 0u);
    spawn->onStartDestroy();
}

TEST_F(ClassicAIActionsTest, SpawnAngleIsTheCandidateClosestToTheFacing)
{
    AISpawnAction_Template t;
    t.m_spawnAngles.push_back(Angle(0.0f));
    t.m_spawnAngles.push_back(Angle(MTH_PIBY2));
    t.m_spawnAngleOffset = Angle(0.25f);
    auto* spawn = action<AISpawnAction>(t);
    m_actor->setAngle(0.0f);
    m_actor->setIsFlipped(true);
    f32 angle = 0.0f;
    ASSERT_TRUE(spawn->getSpawnAngle(angle));
    EXPECT_FLOAT_EQ(angle, MTH_PIBY2 + MTH_PI + 0.25f);
    m_actor->setIsFlipped(false);
    ASSERT_TRUE(spawn->getSpawnAngle(angle));
    EXPECT_FLOAT_EQ(angle, 0.25f);

    // No path: nothing spawned, finished on the first update.
    AISpawnAction_Template empty;
    auto* none = action<AISpawnAction>(empty);
    none->setSpawnPools(&m_pools);
    none->onFinalizeLoad();
    none->onActivate();
    none->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    EXPECT_EQ(m_pools.getPoolCount(), 0u);
}
// ---- jumps and falls

TEST_F(ClassicAIActionsTest, PhysicalJumpsPushOnceAndFinishOnALandingAfterTheirFirstUpdate)
{
    StickToPolylinePhysComponent* stick = addStickPhysics();
    AIJumpAction_Template up;
    AIJumpAngleAction_Template angled;
    angled.m_jumpForce = 100.0f;
    AIJumpInDirAction_Template mirrored;
    mirrored.m_jumpForceVector = Vec2d(100.0f, 300.0f);
    AIJumpInDirAction_Template straight;
    straight.m_jumpForceVector = Vec2d(100.0f, 300.0f);
    straight.m_mirrorWhenFlipped = false;
    AIFallAction_Template fall;
    struct Case
    {
        const char* name;
        const AIAction_Template* tpl;
        bool flipped;
        Vec2d push;
    };
    const Case cases[] = {
        {"against gravity", &up, false, Vec2d(0.0f, 500.0f)},
        {"at a right angle from up", &angled, false, Vec2d(-100.0f, 0.0f)},
        {"mirrored when flipped", &mirrored, true, Vec2d(-100.0f, 300.0f)},
        {"not mirrored", &straight, true, Vec2d(100.0f, 300.0f)},
        {"fall", &fall, false, Vec2d(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_actor->setIsFlipped(c.flipped);
        stick->setStickedEdge(floor(), 0);
        stick->resetForces();
        m_behavior.m_finished = 0;
        AIAction* jump = action<AIAction>(*c.tpl);
        if (c.tpl == &angled)
            static_cast<AIJumpAngleAction*>(jump)->m_jumpAngle = MTH_PIBY2;
        jump->onActivate();
        EXPECT_NEAR(stick->getForce().x, c.push.x, 1e-3f);
        EXPECT_NEAR(stick->getForce().y, c.push.y, 1e-3f);
        jump->update(0.1f);
        EXPECT_EQ(m_behavior.m_finished, c.tpl == &fall ? 1u : 0u) << "still on the ground in the first frame";
        stick->setStickedEdge(nullptr, 0);
        jump->update(0.1f);
        EXPECT_EQ(m_behavior.m_finished, c.tpl == &fall ? 1u : 0u);
        stick->setStickedEdge(floor(), 0);
        jump->update(0.1f);
        EXPECT_EQ(m_behavior.m_finished, c.tpl == &fall ? 2u : 1u);
    }
    EXPECT_EQ(up.m_animation, StringID(AIJumpAction_Template::DefaultAnimation));
    EXPECT_EQ(fall.m_animation, StringID(AIFallAction_Template::DefaultAnimation));
}

TEST_F(ClassicAIActionsTest, AirControlPushesTowardsTheFacingHarderWhenSlow)
{
    StickToPolylinePhysComponent* stick = addStickPhysics();
    AIJumpAction_Template t;
    t.m_airControlMinSpeed = 1.0f;
    t.m_airControlMaxSpeed = 3.0f;
    t.m_airForceAtMinSpeed = 10.0f;
    t.m_airForceAtMaxSpeed = 4.0f;
    auto* jump = action<AIJumpAction>(t);
    const Vec2d right(1.0f, 0.0f);
    const Vec2d down(0.0f, -1.0f);
    struct Case
    {
        const char* name;
        Vec2d speed;
        f32 force;
    };
    const Case cases[] = {
        {"between the bounds", Vec2d(2.0f, 5.0f), 7.0f},
        {"against the facing", Vec2d(-2.0f, 0.0f), 10.0f},
        {"above the maximum", Vec2d(4.0f, 0.0f), 4.0f},
        {"below the minimum", Vec2d(0.5f, 0.0f), 10.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(jump->getAirControlForce(right, down, c.speed), c.force) << c.name;

    // Equal bounds leave no range: the minimum-speed force, not a division
    // by zero.
    AIJumpAction_Template equal;
    equal.m_airControlMinSpeed = 2.0f;
    equal.m_airControlMaxSpeed = 2.0f;
    equal.m_airForceAtMinSpeed = 10.0f;
    equal.m_airForceAtMaxSpeed = 4.0f;
    EXPECT_FLOAT_EQ(action<AIJumpAction>(equal)->getAirControlForce(right, down, Vec2d(2.0f, 0.0f)), 10.0f);
    // No force at the minimum speed: no air control.
    AIJumpAction_Template off;
    off.m_airControlMaxSpeed = 3.0f;
    EXPECT_EQ(action<AIJumpAction>(off)->getAirControlForce(right, down, Vec2d(2.0f, 0.0f)), 0.0f);

    // In the air, facing left, moving left at 2: the force points left.
    m_actor->setIsFlipped(true);
    jump->onActivate();
    jump->update(0.1f);
    stick->resetForces();
    stick->setSpeed(Vec2d(-2.0f, 0.0f));
    jump->update(0.1f);
    EXPECT_FLOAT_EQ(stick->getForce().x, -7.0f);
    EXPECT_FLOAT_EQ(stick->getForce().y, 0.0f);
}

TEST_F(ClassicAIActionsTest, JumpToTargetRidesItsCurveAndLandsByTime)
{
    StickToPolylinePhysComponent* stick = addStickPhysics();
    const f32 previousStep = Singletons::m_this->m_logicDT;
    Singletons::m_this->m_logicDT = 0.5f;
    AIJumpToTargetAction_Template t;
    auto* jump = action<AIJumpToTargetAction>(t);
    jump->m_targetPosition = Vec3d(4.0f, 0.0f, 0.0f);
    m_actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    jump->onActivate();
    EXPECT_TRUE(stick->getDisabled());
    jump->update(0.5f);
    // Half way along (0,0) (2,2) (4,1) (4,0).
    EXPECT_FLOAT_EQ(m_actor->getPos().x, 2.75f);
    EXPECT_FLOAT_EQ(m_actor->getPos().y, 1.125f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    jump->update(0.6f); // clamped to the duration
    EXPECT_EQ(m_actor->getPos(), Vec3d(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_behavior.m_finished, 1u);
    // The last curve step over the logic step.
    EXPECT_FLOAT_EQ(stick->getSpeed().x, 2.5f);
    EXPECT_FLOAT_EQ(stick->getSpeed().y, -2.25f);
    jump->onDeactivate();
    EXPECT_FALSE(stick->getDisabled());

    // A paused game's logic step of 0 writes no speed; a jump without time
    // lands at once.
    Singletons::m_this->m_logicDT = 0.0f;
    AIJumpToTargetAction_Template instant;
    instant.m_jumpDuration = 0.0f;
    auto* hop = action<AIJumpToTargetAction>(instant);
    hop->m_targetPosition = Vec3d(1.0f, 1.0f, 0.0f);
    stick->setSpeed(Vec2d(9.0f, 9.0f));
    hop->onActivate();
    hop->update(0.0f);
    EXPECT_EQ(m_actor->getPos(), Vec3d(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(stick->getSpeed(), Vec2d(9.0f, 9.0f));
    EXPECT_EQ(m_behavior.m_finished, 2u);
    hop->onDeactivate();
    Singletons::m_this->m_logicDT = previousStep;
}

TEST_F(ClassicAIActionsTest, FallWithoutPhysicsAcceleratesForItsDuration)
{
    AIFallNoPhysAction_Template endless;
    endless.m_fallAcceleration = 2.0f;
    endless.m_fallMaxSpeed = 1.0f;
    auto* fall = action<AIFallNoPhysAction>(endless);
    m_actor->setPos(Vec3d(0.0f, 10.0f, 0.0f));
    fall->onActivate();
    fall->update(0.25f); // speed 0.5
    fall->update(0.5f);  // speed 1 (capped)
    EXPECT_FLOAT_EQ(m_actor->getPos().y, 10.0f - 0.125f - 0.5f);
    for (int i = 0; i < 100; ++i)
        fall->update(1.0f);
    EXPECT_EQ(m_behavior.m_finished, 0u);

    AIFallNoPhysAction_Template timed;
    timed.m_fallDuration = 0.5f;
    auto* brief = action<AIFallNoPhysAction>(timed);
    brief->onActivate();
    brief->update(0.25f);
    brief->update(0.25f);
    EXPECT_EQ(m_behavior.m_finished, 0u) << "not at exactly the duration";
    brief->update(0.25f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
}

// ---- bounce, bumper, hop and path

TEST_F(ClassicAIActionsTest, BouncerReboundsFromGroundAndWallsAndIsBraked)
{
    StickToPolylinePhysComponent* stick = addStickPhysics();
    AIBounceAction_Template t;
    t.m_endMarker = StringID("MRK_Stop");
    auto* bounce = action<AIBounceAction>(t);
    bounce->onActivate();

    // Too fast along x: braked by the excess times the factor.
    stick->setSpeed(Vec2d(3.0f, 0.0f));
    bounce->update(0.1f);
    EXPECT_EQ(stick->getForce(), Vec2d(-2000.0f, 0.0f));

    // Arriving along (1, -1) on the floor: pushed along (1, 1).
    stick->resetForces();
    stick->setSpeed(Vec2d(1.0f, -1.0f));
    bounce->update(0.1f); // the incoming speed is remembered
    stick->resetForces();
    stick->setStickedEdge(floor(), 0);
    stick->setSpeed(Vec2d(0.0f, 0.0f));
    bounce->update(0.1f);
    EXPECT_NEAR(stick->getForce().x, 400.0f / std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(stick->getForce().y, 400.0f / std::sqrt(2.0f), 1e-2f);
    stick->setStickedEdge(nullptr, 0);

    // A wall hit mirrors the speed on the wall at the next update.
    stick->setSpeed(Vec2d(2.0f, -1.0f));
    EventBlockedByPolyline blocked;
    blocked.setPolyline(wall()->getRef());
    blocked.setEdgeIndex(0);
    bounce->onEvent(&blocked);
    EXPECT_NEAR(bounce->getRedirectedSpeed().x, -2.0f, 1e-5f);
    EXPECT_NEAR(bounce->getRedirectedSpeed().y, -1.0f, 1e-5f);
    bounce->update(0.1f);
    EXPECT_NEAR(stick->getSpeed().x, -2.0f, 1e-5f);
    EXPECT_NEAR(stick->getSpeed().y, -1.0f, 1e-5f);

    // Its animation's end marker does not finish it.
    AnimGameplayEvent marker;
    marker.m_name = StringID("MRK_Stop");
    bounce->onEvent(&marker);
    EXPECT_EQ(m_behavior.m_finished, 0u);
}

TEST_F(ClassicAIActionsTest, BumperKicksAlongItsDirectionUntilTheLanding)
{
    StickToPolylinePhysComponent* stick = addStickPhysics();
    AIBumperAction_Template t;
    auto* bumper = action<AIBumperAction>(t);
    bumper->setData(Vec2d(3.0f, 4.0f));
    EXPECT_EQ(bumper->getBumpDirection(), Vec2d(0.6f, 0.8f));
    stick->setSpeed(Vec2d(5.0f, 5.0f));
    stick->setStickedEdge(floor(), 0);
    bumper->onActivate();
    EXPECT_EQ(stick->getSpeed(), Vec2d(0.0f, 0.0f));
    EXPECT_NEAR(stick->getForce().x, 300.0f, 1e-3f);
    EXPECT_NEAR(stick->getForce().y, 400.0f, 1e-3f);
    bumper->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    bumper->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    // Too short a direction: none, the bumper only stops the actor.
    bumper->setData(Vec2d(1e-6f, 0.0f));
    EXPECT_EQ(bumper->getBumpDirection(), Vec2d(0.0f, 0.0f));
}

TEST_F(ClassicAIActionsTest, HopFliesItsCurveAndEndsOnceItsTimeIsOut)
{
    StickToPolylinePhysComponent* stick = addStickPhysics();
    auto* target = new ActionsTestActor();
    m_actors.push_back(target);
    target->setScene(&m_scene);
    target->setPos(Vec3d(7.0f, 0.0f, 0.0f));
    AIBounceToLayerAction_Template t;
    auto* hop = action<AIBounceToLayerAction>(t);
    hop->m_targetActor = target->getRef();
    hop->m_midHeight = 0.0f;
    hop->m_targetHeight = 0.0f;
    m_actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    hop->onActivate();
    EXPECT_TRUE(stick->getDisabled());
    EXPECT_FLOAT_EQ(hop->getDuration(), 1.0f);
    hop->update(0.5f);
    // Half way along (0,0) (3.5,0) (7,0) (7,0).
    EXPECT_FLOAT_EQ(m_actor->getPos().x, 4.8125f);
    EXPECT_FLOAT_EQ(stick->getSpeed().x, 9.625f);
    hop->update(0.5f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    // The finish test comes before the step: the last update goes on along
    // the curve beyond its end (t = 1.5).
    hop->update(0.5f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    EXPECT_FLOAT_EQ(m_actor->getPos().x, 3.9375f);
    // A paused step writes no speed.
    stick->setSpeed(Vec2d(1.0f, 1.0f));
    hop->update(0.0f);
    EXPECT_EQ(stick->getSpeed(), Vec2d(1.0f, 1.0f));
    hop->onDeactivate();
    EXPECT_FALSE(stick->getDisabled());

    // No hop speed, or a target where the hop starts: no time, it lands at
    // once on its first update.
    for (f32 speed : {0.0f, 7.0f})
    {
        SCOPED_TRACE(speed);
        m_behavior.m_finished = 0;
        m_actor->setPos(speed > 0.0f ? Vec3d(7.0f, 0.0f, 0.0f) : Vec3d(1.0f, 2.0f, 0.0f));
        hop->m_hopSpeed = speed;
        hop->onActivate();
        EXPECT_EQ(hop->getDuration(), 0.0f);
        hop->update(0.1f);
        EXPECT_EQ(m_behavior.m_finished, 1u);
        EXPECT_EQ(m_actor->getPos(), Vec3d(7.0f, 0.0f, 0.0f));
        hop->onDeactivate();
    }

    // A negative hop speed gives a negative time: the first update ends the
    // hop and steps back along the curve, to t = 0.5 / -1.
    m_behavior.m_finished = 0;
    m_actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
    hop->m_hopSpeed = -7.0f;
    hop->onActivate();
    EXPECT_FLOAT_EQ(hop->getDuration(), -1.0f);
    hop->update(0.5f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    EXPECT_FLOAT_EQ(m_actor->getPos().x, -4.8125f);
    hop->onDeactivate();
}

TEST_F(ClassicAIActionsTest, PathActionFollowsItsCurveWithEasing)
{
    auto* physics = addComponent<PhysComponent>();
    struct Case
    {
        const char* name;
        f32 duration;
        u32 ease;
        f32 after1s;
        bool finished;
    };
    const Case cases[] = {
        {"ease in over 2 s", 2.0f, 1, 0.25f, false},
        {"ease out over 2 s", 2.0f, 5, 0.75f, false},
        {"unknown ease stays at the start", 2.0f, 9, 0.0f, false},
        {"at speed 1 over a length of 4", 0.0f, 0, 0.25f, false},
    };
    EventSetupBezier setup;
    setup.setPoint0(Vec3d(0.0f, 0.0f, 0.0f));
    setup.setPoint1(Vec3d(1.0f, 2.0f, 0.0f));
    setup.setPoint2(Vec3d(3.0f, 2.0f, 0.0f));
    setup.setPoint3(Vec3d(4.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AIBezierAction_Template t;
        t.m_pathDuration = c.duration;
        t.m_easeType = c.ease;
        auto* path = action<AIBezierAction>(t);
        path->onEvent(&setup);
        EXPECT_EQ(m_actor->getPos(), Vec3d(0.0f, 0.0f, 0.0f));
        path->onActivate();
        EXPECT_TRUE(physics->getDisabled());
        path->update(1.0f);
        EXPECT_FLOAT_EQ(path->getProgress(), c.after1s);
        EXPECT_EQ(m_behavior.m_finished, 0u);
        path->onDeactivate();
        EXPECT_FALSE(physics->getDisabled());
    }

    // Ends that meet: done on the first update; the end speed is kept.
    AIBezierAction_Template loop;
    loop.m_keepEndSpeed = true;
    loop.m_pathSpeed = 2.0f;
    loop.m_orientAlongPath = true;
    auto* path = action<AIBezierAction>(loop);
    path->setupBezier(Vec3d(1.0f, 1.0f, 0.0f), Vec3d(2.0f, 3.0f, 0.0f), Vec3d(0.0f, 3.0f, 0.0f),
                      Vec3d(1.0f, 1.0f, 0.0f));
    path->onActivate();
    path->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    EXPECT_EQ(m_actor->getPos(), Vec3d(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(physics->getSpeed(), Vec2d(2.0f, -4.0f));
    path->onDeactivate();

    // Walked backwards, such a path never leaves its start.
    loop.m_pathSpeed = -2.0f;
    m_behavior.m_finished = 0;
    auto* back = action<AIBezierAction>(loop);
    back->setupBezier(Vec3d(1.0f, 1.0f, 0.0f), Vec3d(2.0f, 3.0f, 0.0f), Vec3d(0.0f, 3.0f, 0.0f),
                      Vec3d(1.0f, 1.0f, 0.0f));
    back->onActivate();
    back->update(0.1f);
    EXPECT_EQ(back->getProgress(), 0.0f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    EXPECT_EQ(m_actor->getPos(), Vec3d(1.0f, 1.0f, 0.0f));
    back->onDeactivate();
}
// ---- effect actions

TEST_F(ClassicAIActionsTest, IdleLastsItsDrawnDurationOrUntilLeft)
{
    Seeder::getSharedSeeder().setSeed(3);
    struct Case
    {
        const char* name;
        f32 minDuration, maxDuration;
        bool timed;
    };
    const Case cases[] = {
        {"no duration", 0.0f, 0.0f, false},
        {"negative minimum", -1.0f, 2.0f, false},
        {"fixed duration", 1.0f, 1.0f, true},
        {"drawn between 1 and 2", 1.0f, 2.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AIIdleAction_Template t;
        EXPECT_EQ(t.m_animation, StringID(AIIdleAction_Template::DefaultAnimation));
        t.m_minDuration = c.minDuration;
        t.m_maxDuration = c.maxDuration;
        auto* idle = action<AIIdleAction>(t);
        m_behavior.m_finished = 0;
        idle->onActivate();
        const f32 duration = idle->getDuration();
        if (!c.timed)
        {
            EXPECT_EQ(duration, 0.0f);
            for (int i = 0; i < 50; ++i)
                idle->update(1.0f);
            EXPECT_EQ(m_behavior.m_finished, 0u);
            continue;
        }
        EXPECT_GE(duration, c.minDuration);
        EXPECT_LE(duration, c.maxDuration);
        // Finished on the first update whose total exceeds the duration.
        idle->update(duration);
        EXPECT_EQ(m_behavior.m_finished, 0u);
        idle->update(0.01f);
        EXPECT_EQ(m_behavior.m_finished, 1u);
    }
}

// Synchronised to the metronome, the idle counts no time until the bar
// passes a boundary (its position below two steps), then counts without
// waiting again.
TEST_F(ClassicAIActionsTest, MetronomeIdleWaitsForTheNextBarThenCounts)
{
    MetronomeManager metronome; // 120 beats a minute, 4/4: a bar lasts 2 s
    MetronomeManager* previous = Singletons::m_this->m_metronomeManager;
    Singletons::m_this->m_metronomeManager = &metronome;
    metronome.start(MetronomeType_Default);
    metronome.updateFromDT(1.0f, MetronomeType_Default);

    AIIdleAction_Template t;
    t.m_minDuration = 0.3f;
    t.m_maxDuration = 0.3f;
    t.m_syncOnMetronome = true;
    auto* idle = action<AIIdleAction>(t);
    idle->onActivate();
    for (int i = 0; i < 9; ++i) // mid-bar up to 1.9 s: waits
    {
        idle->update(0.1f);
        metronome.updateFromDT(0.1f, MetronomeType_Default);
    }
    metronome.updateFromDT(0.15f, MetronomeType_Default); // 0.05 s into the next bar
    idle->update(0.1f);                                   // counts 0.1
    metronome.updateFromDT(1.0f, MetronomeType_Default);  // mid-bar again: no new wait
    idle->update(0.1f);
    idle->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u) << "0.3 counted, not more";
    idle->update(0.01f);
    EXPECT_EQ(m_behavior.m_finished, 1u);

    // A new activation waits for the beat again.
    m_behavior.m_finished = 0;
    idle->onActivate();
    for (int i = 0; i < 5; ++i)
        idle->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    Singletons::m_this->m_metronomeManager = previous;
}

// The play-animation action ends only a non-looped animation at its end; a
// looped one, or an actor without an animation component, keeps it running.
TEST_F(ClassicAIActionsTest, PlayAnimFinishesOnlyAPlayedThroughAnimation)
{
    test::SkeletalRig rig({"root"});
    for (const char* name : {"stand", "once", "loop"})
    {
        test::RigTrackDesc track;
        track.name = name;
        track.bones = {{{0, 0, 0, 0}}};
        track.lastFrame = 11; // 12 frames of 1/60 s: 0.2 s
        rig.addTrack(track);
    }
    TestActor* actor = animatedActor(rig, Vec2d(0.0f, 0.0f));
    AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
    ASSERT_NE(anim, nullptr);
    // The rig's sub-animations loop; "once" (the set's own template) does not.
    const_cast<SubAnim_Template*>(anim->getSubAnimSet().getSubAnimAt(1)->getTemplate())->m_loop = false;

    for (const char* name : {"once", "loop"})
    {
        SCOPED_TRACE(name);
        AIPlayAnimAction_Template t;
        t.m_animation = StringID(name);
        AIAction* play = t.createAIAction();
        m_held.emplace_back(play);
        play->setTemplate(&t);
        play->init(actor, nullptr, &m_behavior);
        m_behavior.m_finished = 0;
        play->onActivate();
        u32 finishedAt = 0;
        for (u32 frame = 1; frame <= 30 && m_behavior.m_finished == 0; ++frame)
        {
            anim->Update(1.0f / 30.0f);
            play->update(1.0f / 30.0f);
            if (m_behavior.m_finished != 0)
                finishedAt = frame;
        }
        if (std::string(name) == "once")
        {
            EXPECT_EQ(anim->getAnimsPlayingName(0), StringID("once"));
            EXPECT_GE(finishedAt, 6u) << "not before the end";
            EXPECT_LE(finishedAt, 7u);
        }
        else
        {
            EXPECT_EQ(m_behavior.m_finished, 0u);
        }
        play->onDeactivate();
    }

    AIPlayAnimAction_Template bare;
    bare.m_animation = StringID("once");
    auto* unanimated = action<AIPlayAnimAction>(bare);
    m_behavior.m_finished = 0;
    unanimated->onActivate();
    for (int i = 0; i < 30; ++i)
        unanimated->update(1.0f / 30.0f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
}

// Sticking to a bone: with a blend time the actor eases from where it was
// onto the bone (not moved at all on the first update), then follows it
// exactly; without one it sits on the bone from the first update. It faces
// the way it moved; a missing bone or target leaves it alone.
TEST_F(ClassicAIActionsTest, StickBoneEasesOntoItsBoneThenFollowsIt)
{
    test::SkeletalRig rig({"root", "hand"});
    test::RigTrackDesc still;
    still.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, 0}}};
    still.lastFrame = 30;
    rig.addTrack(still);
    TestActor* carrier = animatedActor(rig, Vec2d(10.0f, 20.0f));
    AnimLightComponent* anim = carrier->GetComponent<AnimLightComponent>();
    ASSERT_NE(anim, nullptr);
    anim->Update(1.0f / 30.0f);
    Vec3d hand;
    ASSERT_TRUE(anim->getBonePos(static_cast<u32>(anim->getBoneIndex(StringID("hand"))), hand, false));
    ASSERT_NEAR(hand.x, 12.0f, 1e-3f);
    ASSERT_NEAR(hand.y, 21.0f, 1e-3f);

    AIStickBoneAction_Template eased;
    eased.m_boneName = StringID("hand");
    eased.m_blendTime = 0.2f;
    m_actor->set2DPos(Vec2d(16.0f, 21.0f));
    auto* stick = action<AIStickBoneAction>(eased);
    stick->m_targetActor = ActorRef(carrier->getRef());
    stick->onActivate();
    stick->update(0.1f);
    EXPECT_NEAR(m_actor->get2DPos().x, 16.0f, 1e-4f) << "blend weight 0 on the first update";
    EXPECT_NEAR(m_actor->get2DPos().y, 21.0f, 1e-4f);
    stick->update(0.1f); // half way: (16 + 12) / 2
    EXPECT_NEAR(m_actor->get2DPos().x, 14.0f, 1e-4f);
    EXPECT_NEAR(m_actor->get2DPos().y, 21.0f, 1e-4f);
    EXPECT_TRUE(m_actor->isFlipped()) << "moved left";
    stick->update(0.1f);
    EXPECT_NEAR(m_actor->get2DPos().x, 12.0f, 1e-4f);
    EXPECT_EQ(m_behavior.m_finished, 0u) << "never finishes by itself";

    AIStickBoneAction_Template at;
    at.m_boneName = StringID("hand");
    at.m_blendTime = 0.0f;
    at.m_useBoneEnd = false;
    m_actor->set2DPos(Vec2d(0.0f, 0.0f));
    auto* snap = action<AIStickBoneAction>(at);
    snap->m_targetActor = ActorRef(carrier->getRef());
    snap->onActivate();
    snap->update(0.1f);
    EXPECT_NEAR(m_actor->get2DPos().x, 12.0f, 1e-4f);
    EXPECT_NEAR(m_actor->get2DPos().y, 21.0f, 1e-4f);
    EXPECT_FALSE(m_actor->isFlipped()) << "moved right";

    AIStickBoneAction_Template missing;
    missing.m_boneName = StringID("tail");
    missing.m_blendTime = 0.0f;
    m_actor->set2DPos(Vec2d(1.0f, 1.0f));
    auto* none = action<AIStickBoneAction>(missing);
    none->m_targetActor = ActorRef(carrier->getRef());
    none->onActivate();
    none->update(0.1f);
    auto* untargeted = action<AIStickBoneAction>(at);
    untargeted->onActivate();
    untargeted->update(0.1f);
    EXPECT_EQ(m_actor->get2DPos(), Vec2d(1.0f, 1.0f));
}

// The effect action plays its effect on activation and finishes once it no
// longer plays; an effect that did not start, or an actor without an effect
// controller, leaves the action running.
TEST_F(ClassicAIActionsTest, PlayFxFinishesWhenItsEffectEnds)
{
    AIPlayFXAction_Template noController;
    noController.m_fxName = StringID("puff");
    auto* bare = action<AIPlayFXAction>(noController);
    bare->onActivate();
    for (int i = 0; i < 10; ++i)
        bare->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u);

    FxPlayRecorder audio;
    FXControllerComponent_Template fxTemplate;
    FxPlayRecorder::addControls(fxTemplate, {StringID("puff")});
    audio.addSoundComponent(*m_actor, {StringID("puff")});
    auto* fx = addComponent<FXControllerComponent>();
    fx->setTemplate(&fxTemplate);
    fx->onActorLoaded(Pickable::HotReloadType_None);

    AIPlayFXAction_Template missing;
    missing.m_fxName = StringID("smoke"); // no such control: nothing starts
    auto* unstarted = action<AIPlayFXAction>(missing);
    unstarted->onActivate();
    unstarted->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u);

    AIPlayFXAction_Template puff;
    puff.m_fxName = StringID("puff");
    auto* play = action<AIPlayFXAction>(puff);
    play->onActivate();
    EXPECT_EQ(FxPlayRecorder::playing(*fx), std::vector<StringID>{StringID("puff")});
    play->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    audio.endAll();
    play->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    m_actor->onStartDestroy(false);
}

TEST_F(ClassicAIActionsTest, FadeDisableAndDestroyActOnTheActor)
{
    // Fade: one show request to the actor, finished once the time exceeds it.
    AIFadeAction_Template fadeOut;
    auto* fade = action<AIFadeAction>(fadeOut);
    fade->onActivate();
    ASSERT_EQ(m_actor->m_received.size(), 1u);
    EXPECT_EQ(m_actor->m_received[0], EventShow::GetClassCRCStatic());
    fade->update(0.5f);
    fade->update(0.5f);
    EXPECT_EQ(m_behavior.m_finished, 0u);
    fade->update(0.01f);
    EXPECT_EQ(m_behavior.m_finished, 1u);

    // Disable: the actor is paused; the action never finishes.
    AIDisableAction_Template disableTemplate;
    auto* disable = action<AIDisableAction>(disableTemplate);
    disable->onActivate();
    EXPECT_FALSE(m_actor->isRunning());
    disable->update(1.0f);
    EXPECT_EQ(m_behavior.m_finished, 1u);
    m_actor->setIsRunning(true);

    // Destroy: a level actor is paused, a spawned one destroyed, at the
    // first update (without an effect controller there is nothing to wait
    // for, even when asked).
    AIDestroyAction_Template destroyTemplate;
    destroyTemplate.m_waitForFx = true;
    for (bool levelActor : {true, false})
    {
        SCOPED_TRACE(levelActor ? "level actor" : "spawned actor");
        m_actor->setStatusBits(Pickable::Status_LevelData, levelActor);
        m_actor->m_destructionRequests = 0;
        m_behavior.m_finished = 0;
        auto* destroy = action<AIDestroyAction>(destroyTemplate);
        destroy->onActivate();
        EXPECT_TRUE(m_actor->isRunning());
        destroy->update(0.1f);
        EXPECT_EQ(m_behavior.m_finished, 1u);
        EXPECT_EQ(m_actor->isRunning(), !levelActor);
        EXPECT_EQ(m_actor->m_destructionRequests, levelActor ? 0u : 1u);
        m_actor->setIsRunning(true);
    }
}

TEST_F(ClassicAIActionsTest, ChannelSignalReachesTheChannelsReceivers)
{
    VirtualLinksManager links;
    auto* receiver = new ActionsTestActor();
    m_actors.push_back(receiver);
    receiver->setScene(&m_scene);
    const StringID channel("doors");
    links.registerVirtualLink(receiver->getRef(), channel, true, false);
    links.registerVirtualLink(m_actor->getRef(), channel, true, true);

    AISendEventAction_Template bare;
    bare.m_channel = channel;
    auto* signal = action<AISendEventAction>(bare);
    signal->onActivate();
    signal->update(0.1f);
    signal->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 2u) << "finished on every update it is kept";
    EXPECT_EQ(receiver->m_received, (std::vector<u32>{EventVirtualLinkBroadcast::GetClassCRCStatic(),
                                                      EventVirtualLinkBroadcast::GetClassCRCStatic()}));
    EXPECT_TRUE(m_actor->m_received.empty()) << "not to the sender";

    // A template with an event: a copy is kept, nothing is signalled.
    AISendEventAction_Template withEvent;
    withEvent.m_channel = channel;
    withEvent.m_event = new EventGeneric();
    auto* quiet = action<AISendEventAction>(withEvent);
    ASSERT_NE(quiet->getEvent(), nullptr);
    EXPECT_NE(quiet->getEvent(), withEvent.m_event);
    quiet->onActivate();
    quiet->update(0.1f);
    EXPECT_EQ(m_behavior.m_finished, 3u);
    EXPECT_EQ(receiver->m_received.size(), 2u);
    links.unregisterVirtualLink(receiver->getRef());
    links.unregisterVirtualLink(m_actor->getRef());
}
} // namespace
