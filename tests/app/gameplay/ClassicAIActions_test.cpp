// The classic AI's leaf actions on a bare actor run by a recording
// behaviour: ballistic flights, the spawn action over test pools, the
// effect actions, the jumps and falls, and the bounce, bumper, hop and path
// actions.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/actors/components/PhysComponent.h"
#include "engine/scene/World.h"
#include "gameplay/AI/Actions/AISpawnAction.h"
#include "gameplay/AI/Actions/Ballistics/AIBallisticsApexAction.h"
#include "gameplay/AI/Actions/Ballistics/AIBallisticsFixedGravityAction.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/GameplayEvents.h"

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

    World m_world;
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
    AISpawnAction_Template three;
    three.m_spawnPath = path;
    three.m_spawnCount = 3;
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
} // namespace
