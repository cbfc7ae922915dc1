// The physics world: fixed stepping with remainder folding, pools, islands
// by depth and moves between them, freeing objects still in the world,
// settling an owner, the end of step of dynamic bodies, and the swept-contact
// and broadphase queries.

#include "LogLineCapture.h"
#include "core/math/Vec3d.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class PhysWorldTest : public ::testing::Test
{
protected:
    PhysWorldTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
    }
    ~PhysWorldTest() override
    {
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    PhysBody* body(Vec2d pos, bool isStatic = false, u32 filter = 2, f32 z = 0.0f, bool insert = true)
    {
        PhysBodyInitCommonInfo info;
        info.m_isStatic = isStatic;
        info.m_pos = pos;
        info.m_collisionFilter = filter;
        PhysBody* b = m_world->allocBody(&m_circle, info);
        if (insert)
            m_world->insertBody(b, z);
        return b;
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    PhysShapeCircle m_circle{0.5f};
};

TEST_F(PhysWorldTest, FramesAreSteppedAtTheFixedStepWithSmallRemaindersFolded)
{
    struct Case
    {
        std::vector<f32> frames;
        std::vector<u32> stepsAfterEach;
    };
    const Case cases[] = {
        {{1.0f / 30.0f}, {2}},
        {{0.0172f}, {1}},
        {{0.01f, 0.01f, 0.01f}, {0, 1, 1}},
        {{0.0f, 0.0f}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        PhysWorld world;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            world.update(c.frames[i]);
            EXPECT_EQ(world.getFixedStepCount(), c.stepsAfterEach[i]) << "frame " << i;
        }
        if (c.frames.size() == 1 && c.frames[0] > 0.0f)
        {
            EXPECT_EQ(world.getTimeAccumulator(), 0.0f);
        }
    }
}

// A frame time that is not finite is ignored. A finite one is stepped whole
// (a negative one is taken back by the next frames) while the accumulator
// stays within 2^19 s; beyond that one step no longer moves it, so what lies
// past is dropped. One log line per run of refused or cut frames, and the
// next normal frame steps as usual.
TEST_F(PhysWorldTest, UnusableFrameTimesAreIgnoredOrCut)
{
    const f32 infinity = std::numeric_limits<f32>::infinity();
    const f32 held = 524288.0f;
    struct Case
    {
        f32 dt;
        u32 steps; // of that frame
        f32 left;  // in the accumulator after it
        int errors;
        int warnings;
        u32 nextSteps; // of a frame of 1/30 s after it
    } cases[] = {
        {infinity, 0, 0.0f, 1, 0, 2},
        {-infinity, 0, 0.0f, 1, 0, 2},
        {std::numeric_limits<f32>::quiet_NaN(), 0, 0.0f, 1, 0, 2},
        {0.3f, 18, 0.0f, 0, 0, 2},
        {60.0f, 3600, 0.0f, 0, 0, 2},
        {100.0f, 5999, 0.0097845234f, 0, 0, 2},
        {-100.0f, 0, -100.0f, 0, 0, 0},
        {-1e30f, 0, -held, 0, 1, 0},
        {-std::numeric_limits<f32>::max(), 0, -held, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        PhysWorld world;
        ZOR::Test::LogLineCapture logged;
        world.update(c.dt);
        EXPECT_EQ(world.getFixedStepCount(), c.steps) << c.dt;
        EXPECT_FLOAT_EQ(world.getTimeAccumulator(), c.left) << c.dt;
        EXPECT_TRUE(std::isfinite(world.getTotalTime())) << c.dt;
        EXPECT_EQ(logged.errors, c.errors) << c.dt;
        EXPECT_EQ(logged.warnings, c.warnings) << c.dt;
        world.update(1.0f / 30.0f);
        EXPECT_EQ(world.getFixedStepCount(), c.steps + c.nextSteps) << c.dt;
    }

    // A frame far past 2^19 s keeps 2^19 s, stepped down to what is left
    // over (about 25 million steps: paused here, so they cost little).
    for (const f32 dt : {1e30f, std::numeric_limits<f32>::max()})
    {
        PhysWorld world;
        world.m_paused = true;
        ZOR::Test::LogLineCapture logged;
        world.update(dt);
        EXPECT_EQ(world.getTotalTime(), static_cast<f64>(held)) << dt;
        EXPECT_FLOAT_EQ(world.getTimeAccumulator(), 0.0119207539f) << dt;
        EXPECT_EQ(logged.warnings, 1) << dt;
    }

    // Refused or cut again: not logged twice; after a normal frame, logged
    // again.
    for (const f32 dt : {std::numeric_limits<f32>::quiet_NaN(), -1e30f})
    {
        PhysWorld world;
        ZOR::Test::LogLineCapture logged;
        world.update(dt);
        world.update(dt);
        EXPECT_EQ(logged.errors + logged.warnings, 1) << dt;
        world.update(1.0f / 30.0f);
        world.update(dt);
        EXPECT_EQ(logged.errors + logged.warnings, 2) << dt;
    }

    // A negative frame time takes its time back: the next frame of 1/30 s
    // only repays it, the one after makes its two steps.
    PhysWorld world;
    world.update(-1.0f / 30.0f);
    world.update(1.0f / 30.0f);
    EXPECT_EQ(world.getFixedStepCount(), 0u);
    world.update(1.0f / 30.0f);
    EXPECT_EQ(world.getFixedStepCount(), 2u);
}

TEST_F(PhysWorldTest, AFrameOf0_0172MakesOneStepOfThatLength)
{
    PhysBody* b = body(Vec2d(0, 0));
    m_world->update(0.0172f);
    // One step of dt: speed = -40 dt, y = -40 dt^2 (semi-implicit Euler).
    EXPECT_NEAR(b->m_pos.y, -40.0f * 0.0172f * 0.0172f, 1e-7f);
    EXPECT_NEAR(b->m_speed.y, -40.0f * 0.0172f, 1e-5f);
}

TEST_F(PhysWorldTest, PausedWorldConsumesTimeWithoutMovingOrCatchingUp)
{
    PhysBody* b = body(Vec2d(0, 0));
    m_world->m_paused = true;
    m_world->update(1.0f / 30.0f);
    EXPECT_EQ(b->m_pos.y, 0.0f);
    EXPECT_EQ(m_world->getTimeAccumulator(), 0.0f);
    m_world->m_paused = false;
    m_world->update(0.0172f);
    EXPECT_NEAR(b->m_pos.y, -40.0f * 0.0172f * 0.0172f, 1e-7f);
}

TEST_F(PhysWorldTest, ExtraPoolsAreMadeWhenFullAndReturnedWhenEmpty)
{
    std::vector<PhysBody*> bodies;
    for (u32 i = 0; i < PhysWorld::BodyPoolSize; ++i)
        bodies.push_back(body(Vec2d(0, 0), false, 2, 0.0f, false));
    EXPECT_EQ(m_world->getBodyPoolCount(), 1u);
    std::vector<PhysBody*> extra;
    for (u32 i = 0; i < PhysWorld::BodyPoolSize; ++i)
        extra.push_back(body(Vec2d(0, 0), false, 2, 0.0f, false));
    EXPECT_EQ(m_world->getBodyPoolCount(), 2u);
    EXPECT_EQ(m_world->getNextBodyPoolId(), 2u);
    EXPECT_EQ(extra[0]->m_poolId, 1);
    for (PhysBody* b : extra)
        m_world->deallocBody(b);
    EXPECT_EQ(m_world->getBodyPoolCount(), 1u);
    for (PhysBody* b : bodies)
        m_world->deallocBody(b);
    EXPECT_EQ(m_world->getBodyPoolCount(), 1u);
}

TEST_F(PhysWorldTest, IslandsAreChosenByRoundedDepth)
{
    PhysBody* a = body(Vec2d(0, 0), false, 2, 0.4f);
    PhysBody* b = body(Vec2d(0, 0), false, 2, -0.4f);
    PhysBody* c = body(Vec2d(0, 0), false, 2, 0.5f);
    EXPECT_EQ(a->m_island, b->m_island);
    EXPECT_NE(a->m_island, c->m_island);
    EXPECT_EQ(c->m_island->getDepth().getValue(), 1.0f);
    EXPECT_EQ(m_world->getIslandCount(), 2u);
}

TEST_F(PhysWorldTest, MovingToAnotherDepthRangeChangesIsland)
{
    PhysBody* first = body(Vec2d(0, 0));
    PhysBody* moved = body(Vec2d(0, 0));
    PhysBody* last = body(Vec2d(0, 0));
    PhysIsland* near = moved->m_island;
    moved->setPos3D(Vec3d(1, 2, 0.4f)); // same range: stays
    EXPECT_EQ(moved->m_island, near);
    EXPECT_EQ(moved->m_pos, Vec2d(1, 2));

    moved->setPos3D(Vec3d(3, 2, 2.3f));
    ASSERT_NE(moved->m_island, nullptr);
    EXPECT_EQ(moved->m_island->getDepth().getValue(), 2.0f);
    EXPECT_TRUE(moved->isInWorld());
    EXPECT_EQ(moved->m_pos, Vec2d(3, 2));
    EXPECT_EQ(moved->m_movement, Vec2d(3, 2)); // one sweep from the step's start
    // The old island's lists are whole without it.
    EXPECT_EQ(near->getFirstBody(), first);
    EXPECT_EQ(first->nextBody(), last);
    EXPECT_EQ(near->getFirstDynamic()->m_nextDynamic, last);
    m_world->updateFixedDT(0.01f);
    PhysContactsContainer contacts;
    EXPECT_TRUE(m_world->checkEncroachment(Vec2d(3, 3), Vec2d(3, 2), 0.0f, &m_circle, 2, 2.0f, contacts));

    // Phantoms likewise, appended behind the phantoms already there.
    PhysPhantomInitCommonInfo info;
    info.m_shape = &m_circle;
    info.m_collisionFilter = 2;
    PhysPhantom* there = m_world->allocPhantom(info);
    PhysPhantom* phantom = m_world->allocPhantom(info);
    m_world->insertPhantom(there, 1.0f);
    m_world->insertPhantom(phantom, 0.0f);
    phantom->setPos3D(Vec3d(5, 0, 1.2f));
    EXPECT_EQ(phantom->m_island, there->m_island);
    EXPECT_EQ(there->nextPhantom(), phantom);
    EXPECT_EQ(m_world->getIsland(DepthRange(0.0f))->getFirstPhantom(), nullptr);

    // Out of the world, only the position changes.
    PhysBody* outside = body(Vec2d(0, 0), false, 2, 0.0f, false);
    outside->setPos3D(Vec3d(1, 1, 5.0f));
    EXPECT_EQ(outside->m_island, nullptr);
    EXPECT_FALSE(outside->isInWorld());
    EXPECT_EQ(outside->m_pos, Vec2d(1, 1));
    m_world->deallocBody(outside);
}

TEST_F(PhysWorldTest, FreeingObjectsStillInTheWorldTakesThemOutFirst)
{
    PhysBody* a = body(Vec2d(0, 0));
    PhysBody* b = body(Vec2d(1, 0));
    PhysIsland* island = a->m_island;
    m_world->deallocBody(a);
    EXPECT_TRUE(a->isFree());
    EXPECT_FALSE(a->isInWorld());
    EXPECT_EQ(island->getFirstBody(), b);
    EXPECT_EQ(island->getFirstDynamic(), b);
    EXPECT_EQ(b->m_prev, nullptr);

    // A second free of the same body is ignored: the free list holds it once,
    // so the next two allocations are two different bodies.
    m_world->deallocBody(a);
    PhysBody* c = body(Vec2d(0, 0), false, 2, 0.0f, false);
    PhysBody* d = body(Vec2d(0, 0), false, 2, 0.0f, false);
    EXPECT_NE(c, d);

    PhysPhantomInitCommonInfo pinfo;
    pinfo.m_shape = &m_circle;
    pinfo.m_collisionFilter = 2;
    PhysPhantom* phantom = m_world->allocPhantom(pinfo);
    m_world->insertPhantom(phantom, 0.0f);
    m_world->deallocPhantom(phantom);
    EXPECT_EQ(island->getFirstPhantom(), nullptr);
    EXPECT_TRUE(phantom->isFree());

    // A constraint is taken from whichever solver lists it. The solvers of
    // the three precisions make 2, 10 and 100 passes.
    const u32 passes[] = {2, 10, 100};
    for (u32 p = 0; p < ConstraintSolverIterationPrecision_Count; ++p)
    {
        EXPECT_EQ(m_world->getSolver(static_cast<ConstraintSolverIterationPrecision>(p)).m_iterations, passes[p]);
        PhysConstraintInitCommonInfo cinfo;
        cinfo.m_bodyA = b;
        cinfo.m_bodyB = c;
        PhysConstraint* constraint = m_world->allocConstraint(cinfo);
        const auto precision = static_cast<ConstraintSolverIterationPrecision>(p);
        m_world->insertConstraint(constraint, precision);
        m_world->deallocConstraint(constraint);
        EXPECT_EQ(m_world->getSolver(precision).m_head, nullptr) << p;
        EXPECT_FALSE(constraint->isInSolver());
        EXPECT_TRUE(constraint->isFree());
    }
}

TEST_F(PhysWorldTest, ADynamicQueryableBodyKeepsItsSpeedAfterTheStep)
{
    // Filter 2 puts the body in both island lists; filter 1 only in the
    // dynamic one. Both end the step once, with speed = movement / dt.
    for (u32 filter : {1u, 2u})
    {
        PhysBody* b = body(Vec2d(0, 0), false, filter);
        m_world->updateFixedDT(0.01f);
        EXPECT_NEAR(b->m_speed.y, -0.4f, 1e-5f) << filter;
        EXPECT_FALSE(b->m_moving);
        m_world->deallocBody(b);
    }
}

TEST_F(PhysWorldTest, SettlingWithoutAPositiveLogicStepUsesTheFixedStep)
{
    // The engine's logic step is 0, as while paused. The constraint moves B,
    // and its end of step divides that movement by the step.
    struct LogicStep
    {
        f32 saved = Singletons::m_this->m_logicDT;
        LogicStep() { Singletons::m_this->m_logicDT = 0.0f; }
        ~LogicStep() { Singletons::m_this->m_logicDT = saved; }
    } zeroStep;
    ObjectRef owner(0x1234);
    PhysBodyInitCommonInfo info;
    info.m_owner = owner;
    info.m_collisionFilter = 1;
    info.m_isStatic = true;
    PhysBody* a = m_world->allocBody(&m_circle, info);
    info.m_isStatic = false;
    info.m_pos = Vec2d(3, 0);
    PhysBody* b = m_world->allocBody(&m_circle, info);
    m_world->insertBody(a, 0.0f);
    m_world->insertBody(b, 0.0f);
    PhysConstraintInitCommonInfo cinfo;
    cinfo.m_bodyA = a;
    cinfo.m_bodyB = b;
    m_world->insertConstraint(m_world->allocConstraint(cinfo), ConstraintSolverIterationPrecision_Low);
    m_world->iterateSystem(owner);
    ASSERT_TRUE(std::isfinite(b->m_speed.x) && std::isfinite(b->m_speed.y));
    ASSERT_TRUE(std::isfinite(b->m_pos.x) && std::isfinite(b->m_pos.y));
    // Settled as a pendulum: hanging at the rest length below A.
    EXPECT_NEAR((b->m_pos - a->m_pos).norm(), 1.0f, 0.05f);
    EXPECT_LT(b->m_pos.y, -0.9f);
}

TEST_F(PhysWorldTest, SweptContactsAreSortedByTimeAndFiltered)
{
    // Circles on the x axis at 7 and 2 (inserted in that order); a circle
    // swept from 0 to 10 meets the one at 2 first.
    PhysBody* far = body(Vec2d(7, 0), true);
    PhysBody* near = body(Vec2d(2, 0), true);
    body(Vec2d(4, 0), true, 4); // filter shares no bit with the query
    m_world->updateFixedDT(0.01f);
    PhysContactsContainer contacts;
    ASSERT_TRUE(m_world->checkEncroachment(Vec2d(0, 0), Vec2d(10, 0), 0.0f, &m_circle, 2, 0.0f, contacts));
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].m_collidableRef, near->getRef());
    EXPECT_EQ(contacts[1].m_collidableRef, far->getRef());
    EXPECT_LT(contacts[0].m_t, contacts[1].m_t);
    EXPECT_EQ(contacts[0].m_ownerRef, ObjectRef());

    // No island at depth 3: false, array untouched.
    EXPECT_FALSE(m_world->checkEncroachment(Vec2d(0, 0), Vec2d(10, 0), 0.0f, &m_circle, 2, 3.0f, contacts));
    EXPECT_EQ(contacts.size(), 2u);

    PhysPhantomInitCommonInfo pinfo;
    pinfo.m_shape = &m_circle;
    pinfo.m_pos = Vec2d(5, 0);
    pinfo.m_collisionFilter = 2;
    PhysPhantom* phantom = m_world->allocPhantom(pinfo);
    m_world->insertPhantom(phantom, 0.0f);
    phantom->updateAABB();
    PhysContactsContainer hits;
    ASSERT_TRUE(m_world->collidePhantoms(Vec2d(0, 0), Vec2d(10, 0), 0.0f, &m_circle, 0.0f, 2, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].m_collidableRef, phantom->getRef());
    EXPECT_GT(hits[0].m_t, contacts[0].m_t);
    EXPECT_LT(hits[0].m_t, contacts[1].m_t);
}

TEST_F(PhysWorldTest, GravityZonesOfLivingActorsBendTheFallAndWindsAreCappedAtTen)
{
    // Two box zones 4 x 4 around actors at x = 0 and x = 10; the first actor
    // is destroyed, so only the second one's zone counts. A zone registered
    // by a placed object that is not an actor (at x = 20) never counts.
    PhysForceModifierBox_Template upZone;
    upZone.m_width = upZone.m_height = 4.0f;
    upZone.m_forceVector = Vec2d(0, 7);
    PhysForceModifierBox up;
    up.setTemplate(&upZone);
    auto gone = std::make_unique<Actor>();
    Actor here;
    here.set2DPos(Vec2d(10, 0));
    m_world->addGravityModifier(gone->getRef(), &up, 0.0f);
    m_world->addGravityModifier(here.getRef(), &up, 0.0f);
    Pickable notAnActor;
    notAnActor.set2DPos(Vec2d(20, 0));
    m_world->addGravityModifier(notAnActor.getRef(), &up, 0.0f);
    m_world->addWindForce(notAnActor.getRef(), &up, 0.0f, 0);
    EXPECT_EQ(m_world->getGravity(Vec2d(0, 0), 0.0f), Vec2d(0, 7));
    EXPECT_EQ(m_world->getGravity(Vec2d(20, 1), 0.0f), PhysWorld::DefaultGravity);
    PhysActorForces notActorWinds;
    m_world->getWindForces(Vec2d(20, 0), Vec2d(0, 0), 0.0f, notActorWinds);
    EXPECT_EQ(notActorWinds.size(), 0u);
    m_world->removeGravityModifier(notAnActor.getRef(), &up);
    m_world->removeWindForce(notAnActor.getRef(), &up);
    gone.reset();
    EXPECT_EQ(m_world->getGravity(Vec2d(0, 0), 0.0f), PhysWorld::DefaultGravity);
    EXPECT_EQ(m_world->getGravity(Vec2d(10, 1), 0.0f), Vec2d(0, 7));
    EXPECT_EQ(m_world->getGravity(Vec2d(10, 1), 1.0f), PhysWorld::DefaultGravity);

    PhysBody* b = body(Vec2d(10, 0));
    b->m_gravityMultiplier = 2.0f;
    m_world->updateFixedDT(0.01f);
    EXPECT_NEAR(b->m_speed.y, 0.14f, 1e-5f);

    // Twelve winds of 1 along x: a body gathers ten of them.
    PhysForceModifierBox_Template windZone;
    windZone.m_width = windZone.m_height = 4.0f;
    windZone.m_forceVector = Vec2d(1, 0);
    PhysForceModifierBox wind;
    wind.setTemplate(&windZone);
    for (u32 i = 0; i < 12; ++i)
        m_world->addWindForce(here.getRef(), &wind, 0.0f, i);
    PhysActorForces winds;
    m_world->getWindForces(Vec2d(10, 0), Vec2d(0, 0), 0.0f, winds);
    ASSERT_EQ(winds.size(), 10u);
    EXPECT_EQ(winds[9].m_flags, 9u);
    m_world->removeGravityModifier(here.getRef(), &up);
    EXPECT_EQ(m_world->getGravity(Vec2d(10, 1), 0.0f), PhysWorld::DefaultGravity);
    for (u32 i = 0; i < 12; ++i)
        m_world->removeWindForce(here.getRef(), &wind);
}

TEST_F(PhysWorldTest, BroadphaseStopsAt128CandidatesAndCountsTheRest)
{
    for (u32 i = 0; i < 130; ++i)
        body(Vec2d(0, 0), true);
    m_world->updateFixedDT(0.01f);
    FixedArray<PhysCollidable*, BroadphaseCandidateMax> candidates;
    m_world->checkEncroachmentBroadphase(AABB(Vec2d(-1, -1), Vec2d(1, 1)), 0.0f, 2, candidates);
    EXPECT_EQ(candidates.size(), 128u);
    EXPECT_EQ(m_world->getBroadphaseOverflowCount(), 2u);
}
} // namespace
} // namespace ZOR
