// The ground AI controller on a headless physics world: an actor with
// stick-to-polyline physics, a phantom and the controller on a flat floor.
// Wishes walk and jump it and last one update, a sequence holding the actor
// keeps them, the curve jump lands exactly on its target, zero steps are
// safe, and the ballistic launch angle reaches its target.

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/SequenceEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ZOR
{
namespace
{
constexpr f32 Step = 1.0f / 30.0f;

class GroundAIControllerTest : public ::testing::Test
{
protected:
    GroundAIControllerTest() : m_events("events")
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_previousEvents = getEventFactory();
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_events.RegisterObject<EventQueryPhysicsData>(EventQueryPhysicsData::GetClassCRCStatic());
        setEventFactory(&m_events);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_previousLogicStep = Singletons::m_this->m_logicDT;
        Singletons::m_this->m_logicDT = Step;
        Seeder::getSharedSeeder().setSeed(75);
        m_floor = std::make_unique<PolyLine>();
        m_floor->addPoint(Vec2d(-50, 0));
        m_floor->addPoint(Vec2d(50, 0));
        m_floor->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(m_floor.get(), 2, 0.0f);
        m_physTemplate.m_radius = 0.5f;
        m_physTemplate.m_groundFriction = 0.2f;
    }
    ~GroundAIControllerTest() override
    {
        m_actor.reset();
        m_world->removeEnvironmentPolyLine(m_floor.get());
        m_floor.reset();
        Singletons::m_this->m_logicDT = m_previousLogicStep;
        m_world.reset();
        m_ids.reset();
        setEventFactory(m_previousEvents);
        ThreadInfo::unregisterThreadEngineIndex();
    }

    struct Walker
    {
        std::unique_ptr<Actor> actor;
        StickToPolylinePhysComponent* phys = nullptr;
        PhantomComponent* phantom = nullptr;
        GroundAIControllerComponent* controller = nullptr;
    };

    // An actor at pos with its components (the actor owns them), loaded and
    // active; without the phantom when asked.
    Walker make(const Vec2d& pos, bool withPhantom = true)
    {
        Walker w;
        w.actor = std::make_unique<Actor>();
        w.actor->set2DPos(pos);
        w.phys = static_cast<StickToPolylinePhysComponent*>(m_physTemplate.createComponent());
        w.phys->setActor(w.actor.get());
        w.phys->setTemplate(&m_physTemplate);
        w.actor->addComponent(w.phys);
        if (withPhantom)
        {
            w.phantom = static_cast<PhantomComponent*>(m_phantomTemplate.createComponent());
            w.phantom->setActor(w.actor.get());
            w.phantom->setTemplate(&m_phantomTemplate);
            w.actor->addComponent(w.phantom);
        }
        w.controller = static_cast<GroundAIControllerComponent*>(m_template.createComponent());
        w.controller->setActor(w.actor.get());
        w.controller->setTemplate(&m_template);
        w.actor->addComponent(w.controller);
        w.phys->onActorLoaded(Pickable::HotReloadType());
        if (w.phantom != nullptr)
        {
            w.phantom->onActorLoaded(Pickable::HotReloadType());
            w.phantom->onBecomeActive();
        }
        w.controller->onActorLoaded(Pickable::HotReloadType());
        return w;
    }

    void load(const Vec2d& pos, bool withPhantom = true)
    {
        Walker w = make(pos, withPhantom);
        m_actor = std::move(w.actor);
        m_phys = w.phys;
        m_controller = w.controller;
    }

    // The controller, then the physics, as an actor with the controller
    // first in its list updates.
    void frame(f32 dt = Step)
    {
        m_controller->Update(dt);
        m_phys->UpdateFixedDT(dt);
    }

    // Loads the actor above the floor and lets it land.
    void standOnFloor(f32 x = 0.0f)
    {
        load(Vec2d(x, 1.0f));
        for (u32 i = 0; i < 10 && !m_phys->isSticked(); ++i)
            frame();
        ASSERT_TRUE(m_phys->isSticked());
    }

    void wish(const Vec2d& dir)
    {
        m_controller->m_moveDir = dir;
        m_controller->m_prevMoveDir = dir;
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    f32 m_previousLogicStep = 0.0f;
    std::unique_ptr<PolyLine> m_floor;
    StickToPolylinePhysComponent_Template m_physTemplate;
    PhantomComponent_Template m_phantomTemplate;
    GroundAIControllerComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    StickToPolylinePhysComponent* m_phys = nullptr;
    GroundAIControllerComponent* m_controller = nullptr;
};

TEST_F(GroundAIControllerTest, MoveWishesWalkTheActorAndLastOneUpdate)
{
    struct Case
    {
        const char* name;
        Vec2d dir;
        f32 sign;
    };
    for (const Case& c : {Case{"right", Vec2d(1, 0), 1.0f}, Case{"left", Vec2d(-1, 0), -1.0f}})
    {
        standOnFloor();
        const f32 startX = m_actor->get2DPos().x;
        for (u32 i = 0; i < 30; ++i)
        {
            wish(c.dir);
            frame();
            // Consumed by the update: nothing left for the next frame.
            EXPECT_EQ(m_controller->m_moveDir, Vec2d(0, 0)) << c.name;
            EXPECT_EQ(m_controller->m_prevMoveDir, c.dir) << c.name;
        }
        EXPECT_TRUE(m_phys->isSticked()) << c.name;
        const f32 walked = (m_actor->get2DPos().x - startX) * c.sign;
        EXPECT_GT(walked, 1.0f) << c.name;
        // The efficiency fades the force out toward the walk max speed.
        EXPECT_LT(std::fabs(m_phys->getSpeed().x), m_template.m_walkMaxSpeed) << c.name;
        EXPECT_EQ(m_controller->m_moveMultiplier, m_template.m_moveMultiplierEnd) << c.name;

        // No more wishes: the ramp falls back and the walker slows down.
        const f32 speed = std::fabs(m_phys->getSpeed().x);
        for (u32 i = 0; i < 10; ++i)
            frame();
        EXPECT_LT(std::fabs(m_phys->getSpeed().x), speed) << c.name;
        EXPECT_LT(m_controller->m_moveMultiplier, m_template.m_moveMultiplierEnd) << c.name;
    }
}

TEST_F(GroundAIControllerTest, JumpWishLeavesTheGroundOnce)
{
    standOnFloor();
    m_controller->m_jumpRequested = true;
    frame();
    EXPECT_FALSE(m_controller->m_jumpRequested);
    EXPECT_FALSE(m_phys->isSticked());
    EXPECT_GT(m_phys->getSpeed().y, 0.0f);
    f32 top = m_actor->get2DPos().y;
    bool landed = false;
    for (u32 i = 0; i < 90 && !landed; ++i)
    {
        frame();
        top = std::max(top, m_actor->get2DPos().y);
        landed = m_phys->isSticked();
    }
    // One step of the jump force against gravity 40: close to v^2 / 2g
    // high (the steps lose a little).
    const f32 v = m_template.m_jumpForce * Step;
    EXPECT_GT(top, 0.5f + 0.9f * v * v / 80.0f);
    EXPECT_LT(top, 0.5f + v * v / 80.0f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(m_actor->get2DPos().y, 0.5f, 1e-3f);
}

TEST_F(GroundAIControllerTest, SequenceHoldingTheActorKeepsWishesUnapplied)
{
    standOnFloor();
    EventSequenceActorActivate take;
    take.setControlled(true);
    m_actor->onEvent(&take);
    ASSERT_TRUE(m_controller->isSequenceDisabled());
    const Vec2d pos = m_actor->get2DPos();
    wish(Vec2d(1, 0));
    m_controller->m_jumpRequested = true;
    m_controller->jumpToTarget(Vec3d(5, 0.5f, 0));
    for (u32 i = 0; i < 5; ++i)
        m_controller->Update(Step);
    EXPECT_EQ(m_controller->m_moveDir, Vec2d(1, 0));
    EXPECT_TRUE(m_controller->m_jumpRequested);
    EXPECT_EQ(m_controller->m_requestedNavMode, u32(GroundAIControllerComponent::NavMode_ControlledJump));
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_Ground));
    EXPECT_EQ(m_phys->getForce(), Vec2d(0, 0));
    EXPECT_EQ(m_actor->get2DPos(), pos);

    EventSequenceActorActivate release;
    release.setControlled(false);
    m_actor->onEvent(&release);
    m_controller->Update(Step);
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_ControlledJump));
    EXPECT_EQ(m_controller->m_moveDir, Vec2d(0, 0));
    EXPECT_FALSE(m_controller->m_jumpRequested);
}

TEST_F(GroundAIControllerTest, WithoutPhantomTheControllerStaysInert)
{
    load(Vec2d(0, 1.0f), false);
    wish(Vec2d(1, 0));
    m_controller->Update(Step);
    EXPECT_EQ(m_phys->getForce(), Vec2d(0, 0));
    EXPECT_EQ(m_controller->m_moveDir, Vec2d(1, 0));
}

TEST_F(GroundAIControllerTest, CurveJumpEndsExactlyOnItsTargetThenWalksAgain)
{
    standOnFloor();
    const Vec3d start = m_actor->getPos();
    const Vec3d target(4.0f, 3.5f, start.z);
    m_controller->jumpToTarget(target);
    frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_ControlledJump));
    EXPECT_TRUE(m_phys->getDisabled());
    // Half-way a new target only moves the end point.
    for (u32 i = 1; i < 15; ++i)
        frame();
    // Half-way along the Bezier curve from (0, 0.5) to (4, 3.5): control
    // points (1.2, 5.5) and (3.4, 8.5), so (0.125, 0.375, 0.375, 0.125) of
    // the four points.
    ASSERT_EQ(start, Vec3d(0.0f, 0.5f, 0.0f));
    EXPECT_NEAR(m_actor->getPos().x, 2.225f, 1e-4f);
    EXPECT_NEAR(m_actor->getPos().y, 5.75f, 1e-4f);
    const Vec3d moved(5.0f, 3.5f, start.z);
    m_controller->jumpToTarget(moved);
    EXPECT_EQ(m_controller->m_jumpStart, start);
    EXPECT_NEAR(m_controller->m_jumpTime, 0.5f, 1e-5f);
    for (u32 i = 15; i < 30; ++i)
        frame();
    EXPECT_EQ(m_controller->m_jumpTime, m_controller->m_jumpTimeTotal);
    EXPECT_EQ(m_actor->getPos(), moved);
    EXPECT_TRUE(m_phys->getDisabled());
    frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_Ground));
    EXPECT_FALSE(m_phys->getDisabled());
}

// In the air, gravity (0, -40): steering along the horizontal fades with the
// horizontal speed (1 - s / 5) unless it works against the motion, no wish
// brakes by 2 per unit of horizontal speed, and a held jump cancels a share
// of gravity ramping from 0 at a rising speed of 4 to 0.92 just below 10.
TEST_F(GroundAIControllerTest, AirSteeringAndTheHeldJumpFollowTheirRamps)
{
    load(Vec2d(0, 20.0f));
    frame();
    ASSERT_FALSE(m_phys->isSticked());
    ASSERT_EQ(m_phys->getCurrentGravity(), Vec2d(0, -40));
    struct Case
    {
        const char* name;
        Vec2d speed;
        Vec2d wish;
        bool jump;
        Vec2d force;
    };
    const Case cases[] = {
        {"steering with the motion", Vec2d(2, 0), Vec2d(1, 0), false, Vec2d(300, 0)},
        {"steering against it", Vec2d(-2, 0), Vec2d(1, 0), false, Vec2d(500, 0)},
        {"diagonal wish, its horizontal part", Vec2d(1, 0), Vec2d(0.6f, 0.8f), false, Vec2d(240, 0)},
        {"braking", Vec2d(3, 0), Vec2d(0, 0), false, Vec2d(-6, 0)},
        {"held jump at the ramp start", Vec2d(0, 4), Vec2d(0, 0), true, Vec2d(0, 0)},
        {"held jump half-way", Vec2d(0, 7), Vec2d(0, 0), true, Vec2d(0, 18.4f)},
        {"held jump at the ramp end", Vec2d(0, 10), Vec2d(0, 0), true, Vec2d(0, 0)},
        {"held jump while falling", Vec2d(0, -7), Vec2d(0, 0), true, Vec2d(0, 0)},
    };
    for (const Case& c : cases)
    {
        m_phys->resetForces();
        m_phys->setSpeed(c.speed);
        wish(c.wish);
        m_controller->m_jumpRequested = c.jump;
        m_controller->updateMoveAir(Step);
        EXPECT_NEAR(m_phys->getForce().x, c.force.x, 1e-3f) << c.name;
        EXPECT_NEAR(m_phys->getForce().y, c.force.y, 1e-3f) << c.name;
    }
}

// The parachute hooks are for controllers built on this one: a subclass
// overrides them with the actor its parachute hangs from.
TEST(GroundAIControllerHooks, ParachuteHooksTakeTheActorTheyHangFrom)
{
    struct ParachuteController : GroundAIControllerComponent
    {
        void setupParachute(f32, f32, f32, f32, f32, f32, ActorRef anchor, f32 last) override
        {
            m_anchor = anchor;
            m_last = last;
        }
        bool getParachuteIsFinish() override { return false; }
        ActorRef m_anchor;
        f32 m_last = 0.0f;
    };
    ParachuteController parachute;
    GroundAIControllerComponent& controller = parachute;
    controller.setupParachute(1, 2, 3, 4, 5, 6, ActorRef(42u), 7);
    EXPECT_EQ(parachute.m_anchor, ActorRef(42u));
    EXPECT_EQ(parachute.m_last, 7.0f);
    EXPECT_FALSE(controller.getParachuteIsFinish());
    EXPECT_TRUE(GroundAIControllerComponent().getParachuteIsFinish());
}

TEST_F(GroundAIControllerTest, ZeroStepsAndZeroDivisorsStayFinite)
{
    m_template.m_airMaxSpeed = 0.0f;
    m_template.m_walkMaxSpeed = 0.0f;
    m_template.m_jumpHoldMinSpeed = m_template.m_jumpHoldMaxSpeed = 6.0f;
    m_template.m_moveMultiplierRampTime = 0.0f;
    m_template.m_sprintRampTime = 0.0f;
    standOnFloor();
    auto finite = [this]
    {
        const Vec2d pos = m_actor->get2DPos();
        const Vec2d speed = m_phys->getSpeed();
        return std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(speed.x) && std::isfinite(speed.y) &&
               std::isfinite(m_phys->getForce().x) && std::isfinite(m_phys->getForce().y);
    };
    // Walking and steering in the air with zero top speeds, zero steps.
    wish(Vec2d(1, 0));
    frame(0.0f);
    EXPECT_TRUE(finite());
    m_controller->m_jumpRequested = true;
    frame();
    for (u32 i = 0; i < 5; ++i)
    {
        wish(Vec2d(1, 0));
        m_controller->m_jumpRequested = true;
        frame();
        EXPECT_TRUE(finite()) << i;
    }
    // A curve jump through zero steps.
    m_controller->jumpToTarget(Vec3d(2, 2, 0));
    for (u32 i = 0; i < 3; ++i)
        frame(0.0f);
    EXPECT_TRUE(finite());
    // No logic step: the ballistic solver has no launch speed.
    Singletons::m_this->m_logicDT = 0.0f;
    f32 angle = 7.0f;
    EXPECT_FALSE(m_controller->getShortestJumpAngleToTarget(Vec3d(3, 0.5f, 0), angle));
    EXPECT_EQ(angle, 7.0f);
}

TEST_F(GroundAIControllerTest, BallisticLaunchAngleReachesItsTarget)
{
    standOnFloor();
    const Vec2d from = m_actor->get2DPos();
    const f32 g = m_phys->getCurrentGravity().norm();
    ASSERT_GT(g, 0.0f);
    const double v = m_template.m_jumpForce * Step;
    struct Case
    {
        const char* name;
        Vec2d offset;
        bool solved;
    };
    const Case cases[] = {
        {"level, near", Vec2d(3, 0), true},
        {"up a ledge", Vec2d(4, 2), true},
        {"down a drop", Vec2d(6, -3), true},
        {"out of reach", Vec2d(200, 0), false},
        {"too high", Vec2d(1, 50), false},
        {"straight above", Vec2d(0, 2), false},
        {"straight below", Vec2d(0, -2), false},
        {"level, to the left", Vec2d(-3, 0), true},
        {"up a ledge on the left", Vec2d(-4, 2), true},
        {"out of reach on the left", Vec2d(-200, 0), false},
    };
    for (const Case& c : cases)
    {
        f32 angle = 9.0f;
        const Vec3d target(from.x + c.offset.x, from.y + c.offset.y, 0.0f);
        ASSERT_EQ(m_controller->getShortestJumpAngleToTarget(target, angle), c.solved) << c.name;
        if (!c.solved)
        {
            EXPECT_EQ(angle, 9.0f) << c.name;
            continue;
        }
        // The launch heads toward the target, upward, and the parabola of
        // speed v launched along it passes the target; the steeper of the
        // two solutions is taken.
        const double cs = std::cos(angle), x = c.offset.x;
        EXPECT_GT(cs * x, 0.0) << c.name;
        EXPECT_GT(std::sin(angle), 0.0) << c.name;
        const double y = x * std::tan(angle) - g * x * x / (2.0 * v * v * cs * cs);
        EXPECT_NEAR(y, c.offset.y, 1e-3) << c.name;
        // Steeper than the launch of longest reach toward that direction.
        const f32 elevation = std::atan2(c.offset.y, std::fabs(c.offset.x));
        const f32 above = cs > 0.0 ? angle : 3.14159265f - angle;
        EXPECT_GT(above, 0.5f * (1.5707963f + elevation)) << c.name;
    }

    // The launch itself: mode 4 with the jump force along the angle, then
    // back to walking once it lands again.
    const Vec3d target(from.x + 3.0f, from.y, 0.0f);
    ASSERT_TRUE(m_controller->jumpToTargetUsingPhysic(target));
    frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_ControlledPhysicJump));
    EXPECT_FALSE(m_controller->jumpToTargetUsingPhysic(target));
    for (u32 i = 0; i < 120 && m_controller->getNavMode() != GroundAIControllerComponent::NavMode_Ground; ++i)
        frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_Ground));
    EXPECT_NEAR(m_actor->get2DPos().x, target.x, 0.5f);

    // A jump back to the left lands there too.
    const Vec3d back(target.x - 3.0f, target.y, 0.0f);
    ASSERT_TRUE(m_controller->jumpToTargetUsingPhysic(back));
    frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_ControlledPhysicJump));
    for (u32 i = 0; i < 120 && m_controller->getNavMode() != GroundAIControllerComponent::NavMode_Ground; ++i)
        frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_Ground));
    EXPECT_NEAR(m_actor->get2DPos().x, back.x, 0.5f);
}

TEST_F(GroundAIControllerTest, SprintQueryAndWalkMaxSpeed)
{
    standOnFloor();
    EventQueryIsSprinting query;
    m_controller->m_sprinting = true;
    m_actor->onEvent(&query);
    EXPECT_TRUE(query.getIsSprinting());
    // Sprinting ramps the walk max speed up to its multiplier.
    for (u32 i = 0; i < 60; ++i)
    {
        wish(Vec2d(1, 0));
        frame();
    }
    EXPECT_NEAR(m_controller->getWalkMaxSpeed(), m_template.m_walkMaxSpeed * m_template.m_sprintSpeedMultiplier, 1e-4f);
    m_controller->setAvoidance(true);
    EXPECT_GE(m_controller->m_avoidanceSpeedFactor, m_template.m_avoidanceSpeedMin);
    EXPECT_LT(m_controller->m_avoidanceSpeedFactor, m_template.m_avoidanceSpeedMax);
    EXPECT_NEAR(m_controller->getWalkMaxSpeed(),
                m_template.m_walkMaxSpeed * m_controller->m_avoidanceSpeedFactor * m_template.m_sprintSpeedMultiplier,
                1e-4f);
}

TEST_F(GroundAIControllerTest, AvoidanceSlowsBehindAWalkerGoingTheSameWay)
{
    m_phantomTemplate.m_factoryShape = new PhysShapeCircle(0.5f);
    m_phantomTemplate.m_collisionFilter = 4;
    struct Case
    {
        const char* name;
        f32 otherX;
        bool otherWalks;
        bool avoiding;
    };
    const Case cases[] = {
        {"ahead, going the same way", 0.6f, true, true},
        {"ahead, standing", 0.6f, false, false},
        {"behind, going the same way", -0.6f, true, false},
    };
    for (const Case& c : cases)
    {
        Walker self = make(Vec2d(0, 0.5f));
        Walker other = make(Vec2d(c.otherX, 0.5f));
        bool everAvoided = false;
        // Long enough for the check to recur (every 0.5 to 0.8 s).
        for (u32 i = 0; i < 60; ++i)
        {
            m_world->updateFixedDT(PhysWorld::FixedStep);
            for (Walker* w : {&self, &other})
            {
                if (w == &self || c.otherWalks)
                    w->controller->m_moveDir = Vec2d(1, 0);
                w->phantom->Update(Step);
                w->controller->Update(Step);
                w->phys->UpdateFixedDT(Step);
            }
            ASSERT_TRUE(self.phys->isSticked()) << c.name;
            everAvoided = everAvoided || self.controller->isAvoiding();
        }
        EXPECT_EQ(everAvoided, c.avoiding) << c.name;
        EXPECT_FALSE(other.controller->isAvoiding()) << c.name;
        if (c.avoiding)
        {
            EXPECT_GE(self.controller->m_avoidanceSpeedFactor, m_template.m_avoidanceSpeedMin) << c.name;
            EXPECT_LT(self.controller->m_avoidanceSpeedFactor, m_template.m_avoidanceSpeedMax) << c.name;
        }
    }
}

TEST_F(GroundAIControllerTest, SwimmingSteersFreeOfGravityTurnsTheBodyAndJumpsOut)
{
    // Water away from the floor; it is not a collision polyline.
    PolyLine water;
    for (const Vec2d& p : {Vec2d(100, 0), Vec2d(120, 0), Vec2d(120, -10), Vec2d(100, -10), Vec2d(100, 0)})
        water.addPoint(p);
    water.executeRecomputeData();
    load(Vec2d(110, -5));
    frame();
    m_controller->setSwimingPolylineData(water.getRef(), 0, 0.5f, false);
    frame();
    ASSERT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_Swim));
    EXPECT_EQ(m_phys->getGravityMultiplier(), 0.0f);
    EXPECT_TRUE(m_phys->hasFlag(GroundAIControllerComponent::StickFlag_Free));
    EXPECT_FALSE(m_phys->hasFlag(GroundAIControllerComponent::StickFlag_AutoRotate));

    struct Stroke
    {
        const char* name;
        Vec2d dir;
        f32 bodyAngle;
    };
    for (const Stroke& s : {Stroke{"forward", Vec2d(1, 0), 0.0f}, Stroke{"diving", Vec2d(0, -1), -1.5707963f}})
    {
        for (u32 i = 0; i < 60; ++i)
        {
            wish(s.dir);
            frame();
        }
        // The swim speed, reached within the acceleration, without falling.
        const Vec2d expected = s.dir * m_template.m_swimMaxSpeed;
        EXPECT_NEAR(m_phys->getSpeed().x, expected.x, 0.05f) << s.name;
        EXPECT_NEAR(m_phys->getSpeed().y, expected.y, 0.05f) << s.name;
        EXPECT_NEAR(m_actor->getAngle(), s.bodyAngle, 0.05f) << s.name;
    }

    // New data while swimming: no new request, the data taken. Floating,
    // the swimmer is drawn to 0.1 below the surface point 0.7 along the
    // surface edge.
    m_controller->setSwimingPolylineData(water.getRef(), 0, 0.7f, true);
    EXPECT_EQ(m_controller->m_requestedNavMode, u32(GroundAIControllerComponent::NavMode_None));
    EXPECT_EQ(m_controller->m_swimSurfaceT, 0.7f);
    for (u32 i = 0; i < 300; ++i)
        frame();
    EXPECT_NEAR(m_actor->get2DPos().x, 114.0f, 0.05f);
    EXPECT_NEAR(m_actor->get2DPos().y, -0.1f, 0.05f);

    // Out of the water with a jump wish: it jumps out in the same update.
    m_controller->setSwimingPolylineData(ObjectRef::InvalidRef, 0xFFFFFFFFu, 0.0f, false);
    m_controller->m_jumpRequested = true;
    frame();
    EXPECT_EQ(m_controller->getNavMode(), u32(GroundAIControllerComponent::NavMode_Ground));
    EXPECT_EQ(m_phys->getGravityMultiplier(), 1.0f);
    EXPECT_FALSE(m_phys->hasFlag(GroundAIControllerComponent::StickFlag_Free));
    EXPECT_TRUE(m_phys->hasFlag(GroundAIControllerComponent::StickFlag_AutoRotate));
    EXPECT_GT(m_phys->getSpeed().y, 10.0f);
}
} // namespace
} // namespace ZOR
