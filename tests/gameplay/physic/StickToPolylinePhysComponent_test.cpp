// The stick-to-polyline mover's geometry and laws: the circle on a corner
// arc, the speed that detaches it at a convex corner, the speed kept over an
// edge change and a landing, the rotation rates, and template laws whose two
// bounds are equal.

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "LogLineCapture.h"
#include "engine/hooks/GameMaterialHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265f;

// Records the movement events an actor (or a frieze's listener) receives.
struct EventRecorder : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
            sticks.push_back(static_cast<EventStickOnPolyline*>(event)->getIsSticked());
        else if (event->IsClassCRC(EventBlockedByPolyline::GetClassCRCStatic()))
            ++blocked;
        else if (event->IsClassCRC(EventStickOnPolylineUpdate::GetClassCRCStatic()))
        {
            const EventStickOnPolylineUpdate* update = static_cast<EventStickOnPolylineUpdate*>(event);
            updates.push_back({update->getSender(), update->getSpeed()});
        }
        else if (event->IsClassCRC(EventPhysicsUpdated::GetClassCRCStatic()))
        {
            const EventPhysicsUpdated* updated = static_cast<EventPhysicsUpdated*>(event);
            physics.push_back({updated->getPrevPos(), updated->getPos()});
        }
        Actor::onEvent(event);
    }
    std::vector<bool> sticks;
    u32 blocked = 0;
    std::vector<std::pair<ObjectRef, Vec2d>> updates;
    std::vector<std::pair<Vec2d, Vec2d>> physics;
};

class StickToPolylineTest : public ::testing::Test
{
protected:
    StickToPolylineTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_actor = std::make_unique<Actor>();
    }
    ~StickToPolylineTest() override
    {
        m_component.reset();
        m_actor.reset();
        m_polylines.clear();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    PolyLine* polyline(std::vector<Vec2d> points)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->executeRecomputeData();
        return line;
    }

    void load()
    {
        m_component.reset(static_cast<StickToPolylinePhysComponent*>(m_template.createComponent()));
        m_component->setActor(m_actor.get());
        m_component->setTemplate(&m_template);
        m_component->onActorLoaded(Pickable::HotReloadType());
        m_component->updateCurrentGravity();
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    StickToPolylinePhysComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<StickToPolylinePhysComponent> m_component;
};

TEST_F(StickToPolylineTest, CircleRidesTheArcOfAConvexCorner)
{
    // Floor, then a wall going down: a 90 degree convex corner at (4, 0).
    PolyLine* step = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, -4)});
    load();
    m_component->setStickedEdge(step, 0);
    ASSERT_TRUE(m_component->isSticked());
    const f32 r = m_component->getRadius();
    EXPECT_EQ(m_component->getPosFromRelDist(2.0f, 1.0f), Vec2d(2, 1));
    // 0.3 r past the end: the normal (0, 1) turned by -0.3 rad around the
    // vertex.
    const Vec2d onArc = m_component->getPosFromRelDist(4.0f + 0.3f * r, 1.0f);
    EXPECT_NEAR(onArc.x, 4.0f + r * std::sin(0.3f), 1e-5f);
    EXPECT_NEAR(onArc.y, r * std::cos(0.3f), 1e-5f);
    m_component->m_relDist = 4.0f + 0.3f * r;
    m_component->updateEdgeFactors(1.0f);
    EXPECT_NEAR(m_component->m_cornerFactor, 0.3f / (Pi / 4), 1e-5f);
    EXPECT_EQ(m_component->m_edgeFactor, 0.0f);
    EXPECT_EQ(m_component->getStickedPosition(), Vec2d(4, 0));
}

TEST_F(StickToPolylineTest, DetachSpeedAtAConvexCorner)
{
    // 0.2 rad downhill after a flat edge.
    PolyLine* crest = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4 + 4 * std::cos(0.2f), -4 * std::sin(0.2f))});
    struct Case
    {
        const char* name;
        f32 angleMin;
        f32 angleMax;
        f32 threshold;
    };
    const Case cases[] = {
        {"defaults", 0.0f, 0.78f, 3.0f + (0.2f / 0.78f) * (1.0f - 3.0f)},
        {"beyond the range", 0.0f, 0.1f, 1.0f},
        {"range of no width", 0.1f, 0.1f, 1.0f},
    };
    for (const Case& c : cases)
    {
        m_template.m_detachAngleMin = c.angleMin;
        m_template.m_detachAngleMax = c.angleMax;
        load();
        m_component->setStickedEdge(crest, 0);
        m_component->m_relDist = 4.0f;
        EXPECT_NEAR(m_component->getDetachSpeed(0.2f), c.threshold, 1e-4f) << c.name;
        m_component->setSpeed(Vec2d(c.threshold + 0.01f, 0));
        EXPECT_TRUE(m_component->checkIfDetachFromCurrentEdgeWithSpeed(1.0f, 1.0f)) << c.name;
        m_component->setSpeed(Vec2d(c.threshold - 0.01f, 0));
        EXPECT_FALSE(m_component->checkIfDetachFromCurrentEdgeWithSpeed(1.0f, 1.0f)) << c.name;
        // Moving away from that end, or in the middle of the edge: kept.
        m_component->setSpeed(Vec2d(-10, 0));
        EXPECT_FALSE(m_component->checkIfDetachFromCurrentEdgeWithSpeed(-1.0f, 1.0f)) << c.name;
        m_component->m_relDist = 2.0f;
        EXPECT_FALSE(m_component->checkIfDetachFromCurrentEdgeWithSpeed(1.0f, 1.0f)) << c.name;
    }
}

TEST_F(StickToPolylineTest, SpeedKeptOverEdgeChangesAndLandings)
{
    load();
    const f32 d30 = Pi / 6;
    Vec2d speed(6, 0);
    m_component->transferSpeedToNewEdge(Vec2d(1, 0), Vec2d(std::cos(d30), std::sin(d30)), false, speed);
    EXPECT_NEAR(speed.norm(), 6.0f * (1.0f - (d30 - 0.1f) / 0.7f * 0.1f), 1e-4f); // about 5.64 uphill
    speed = Vec2d(6, 0);
    m_component->transferSpeedToNewEdge(Vec2d(1, 0), Vec2d(std::cos(d30), -std::sin(d30)), false, speed);
    EXPECT_NEAR(speed.norm(), 6.0f, 1e-5f); // downhill keeps it
    speed = Vec2d(-6, 0);
    m_component->transferSpeedToNewEdge(Vec2d(1, 0), Vec2d(std::cos(d30), -std::sin(d30)), true, speed);
    EXPECT_LT(speed.x, 0.0f); // still backwards along the new edge

    struct Landing
    {
        f32 slope;
        f32 kept;
    };
    for (const Landing& l : {Landing{0.0f, 1.0f}, Landing{Pi / 4, 0.5f},
                             Landing{Pi / 3, 1.0f - (0.5f + (1.0472f - 0.7854f) / (1.2566f - 0.7854f) * 0.5f)}})
    {
        const Vec2d ground(std::cos(l.slope), -std::sin(l.slope));
        Vec2d fall(1, -10);
        const f32 projected = ground.dot(fall);
        m_component->transferSpeedFromLanding(ground, fall);
        EXPECT_NEAR(fall.norm(), std::fabs(projected) * l.kept, 2e-3f) << l.slope;
    }
}

TEST_F(StickToPolylineTest, LawsWithEqualBoundsGiveTheLowerValue)
{
    m_template.m_edgeChangeLossAngleMin = 0.3f;
    m_template.m_edgeChangeLossAngleMax = 0.3f;
    m_template.m_edgeChangeLossMin = 0.2f;
    m_template.m_landingSlopeMin = 0.5f;
    m_template.m_landingSlopeMax = 0.5f;
    m_template.m_rotationSpeedMin = 4.0f;
    m_template.m_rotationSpeedMax = 4.0f;
    m_template.m_groundRotationAngleMin = 1.0f;
    m_template.m_groundRotationAngleMax = 1.0f;
    load();
    Vec2d speed(6, 0);
    m_component->transferSpeedToNewEdge(Vec2d(1, 0), Vec2d(std::cos(0.5f), std::sin(0.5f)), false, speed);
    EXPECT_NEAR(speed.norm(), 6.0f * 0.8f, 1e-4f);
    Vec2d fall(0, -10);
    m_component->transferSpeedFromLanding(Vec2d(std::cos(0.7f), -std::sin(0.7f)), fall);
    EXPECT_NEAR(fall.norm(), 10.0f * std::sin(0.7f) * 0.5f, 1e-4f);
    m_component->setSpeed(Vec2d(7, 0));
    EXPECT_NEAR(m_component->calculateAngularSpeedFromLinearSpeed(false), 2.61f * 2.0f, 1e-5f); // in the air
    m_component->setCurrentGroundAngularSpeedFromRotation(0.0f, 0.5f);
    EXPECT_NEAR(m_component->m_groundRotationSpeed, 2.61f * 2.0f * 1.0f, 1e-5f);
}

TEST_F(StickToPolylineTest, RotationOnTheGroundAndBackUprightInTheAir)
{
    load();
    // In the air at 1.0 rad: back towards 0 at the air rate.
    f32 angle = 1.0f;
    m_component->rotate(0.1f, angle);
    EXPECT_NEAR(angle, 1.0f - 2.61f * 2.0f * 0.1f, 1e-5f);
    // Forced direction +1 from 0.5: the long way round, through pi.
    m_component->setFlag(StickToPolylinePhysComponent::Flag_ForcedRotationDirection, true);
    angle = 0.5f;
    m_component->rotate(0.1f, angle);
    EXPECT_GT(angle, 0.5f);
    m_component->setFlag(StickToPolylinePhysComponent::Flag_ForcedRotationDirection, false);

    // On a 45 degree edge the actor takes the edge's angle plus the local one.
    PolyLine* slope = polyline({Vec2d(0, 0), Vec2d(3, 3)});
    m_component->setStickedEdge(slope, 0);
    m_component->m_localAngle = 0.0f;
    m_component->m_targetLocalAngle = 0.0f;
    m_component->rotate(0.1f, angle);
    EXPECT_NEAR(angle, Pi / 4, 1e-5f);
}

TEST_F(StickToPolylineTest, StickingTellsThePolylineOwnerAndListsTheActor)
{
    struct Recorder : public Actor
    {
        void onEvent(Event* event) override
        {
            if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
            {
                const EventStickOnPolyline* stick = static_cast<EventStickOnPolyline*>(event);
                sticks.push_back(stick->getIsSticked());
                edges.push_back(stick->getEdgeIndex());
                relDists.push_back(stick->getRelDist());
            }
            else if (event->IsClassCRC(EventStickOnPolylineChangeEdge::GetClassCRCStatic()))
                ++changes;
        }
        std::vector<bool> sticks;
        std::vector<u32> edges;
        std::vector<f32> relDists;
        u32 changes = 0;
    };
    Recorder owner;
    PolyLine* a = polyline({Vec2d(0, 0), Vec2d(2, 0), Vec2d(4, 0)});
    PolyLine* b = polyline({Vec2d(4, 0), Vec2d(6, 0)});
    a->setOwnerActor(&owner);
    b->setOwnerActor(&owner);
    load();
    m_component->m_relDist = 0.5f;
    m_component->setStickedEdge(a, 0);
    m_component->setStickedEdge(a, 0); // already there: nothing
    m_component->setStickedEdge(a, 1);
    // Leaving a's last edge for b: told with the distance held before.
    m_component->m_relDist = 1.75f;
    m_component->setStickedEdge(b, 0);
    m_component->m_relDist = 0.25f;
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
    EXPECT_EQ(owner.sticks, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(owner.edges, (std::vector<u32>{0, 1, 0, 0}));
    EXPECT_EQ(owner.relDists, (std::vector<f32>{0.5f, 1.75f, 1.75f, 0.25f}));
    EXPECT_EQ(owner.changes, 1u);
    EXPECT_EQ(a->getStickedActors().size(), 0u);
    EXPECT_EQ(b->getStickedActors().size(), 0u);
    EXPECT_FALSE(m_component->isSticked());
}

TEST_F(StickToPolylineTest, GroundFrictionStopsSlowMoversAndForcesUnstick)
{
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    load();
    m_component->setStickedEdge(floor, 0);
    m_component->m_currentGroundDir = Vec2d(1, 0);
    m_component->m_groundFrictionCoef = 3.0f / 40.0f; // gravity 40 presses: friction 3
    struct Case
    {
        f32 speed;
        f32 after;
    };
    for (const Case& c : {Case{0.04f, 0.0f}, Case{0.06f, 0.01f}})
    {
        m_component->setSpeed(Vec2d(c.speed, 0));
        m_component->calculateSpeedFromForces(0.5f); // the ground step is 1/60 whatever dt is
        EXPECT_NEAR(m_component->getFrictionForce(), 3.0f, 1e-5f);
        EXPECT_NEAR(m_component->getSpeed().x, c.after, 1e-5f) << c.speed;
    }

    // A pull of 1.5 away from the floor unsticks (threshold -1), 0.5 not.
    m_component->resetForces();
    m_component->addForce(Vec2d(0, 0.5f));
    m_component->checkUnstickFromForces();
    EXPECT_TRUE(m_component->isSticked());
    m_component->addForce(Vec2d(0, 1.0f));
    m_component->checkUnstickFromForces();
    EXPECT_FALSE(m_component->isSticked());
    // The edge left, and its neighbours, are remembered: the last point's
    // record steps back onto the edge left; an index beyond it has none.
    EXPECT_TRUE(m_component->isEdgeInMemory(floor->getRef(), 0));
    EXPECT_TRUE(m_component->isEdgeInMemory(floor->getRef(), 1));
    EXPECT_FALSE(m_component->isEdgeInMemory(floor->getRef(), 3));

    // In the air the force integrates over dt.
    m_component->resetForces();
    m_component->setSpeed(Vec2d(0, 0));
    m_component->calculateSpeedFromForces(0.5f);
    EXPECT_NEAR(m_component->getSpeed().y, -20.0f, 1e-4f);
}

TEST_F(StickToPolylineTest, SoftSpeedLimitsAndAverages)
{
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    load();
    m_component->setFlag(StickToPolylinePhysComponent::Flag_ClampSpeed, true);
    m_component->m_maxSpeed = 10.0f;
    m_component->m_maxLateralSpeed = 4.0f;
    m_component->setStickedEdge(floor, 0);
    Vec2d speed(14, 0);
    m_component->clampWithMaxSpeed(speed);
    EXPECT_NEAR(speed.x, 12.0f, 1e-5f);
    m_component->clampWithMaxSpeed(speed);
    EXPECT_NEAR(speed.x, 11.0f, 1e-5f);
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
    speed = Vec2d(-8, -30); // no vertical limit
    m_component->clampWithMaxSpeed(speed);
    EXPECT_NEAR(speed.x, -6.0f, 1e-5f);
    EXPECT_NEAR(speed.y, -30.0f, 1e-4f);

    f32 window[15] = {};
    f32 average = 0.0f;
    for (u32 i = 0; i < 15; ++i)
        StickToPolylinePhysComponent::measureValueAverage(3.0f, true, average, window);
    EXPECT_NEAR(average, 3.0f, 1e-5f);
    StickToPolylinePhysComponent::measureValueAverage(-1.5f, true, average, window);
    EXPECT_NEAR(average, -0.1f, 1e-6f); // restarted from the reversed sample
    StickToPolylinePhysComponent::measureValueAverage(1.5f, false, average, window);
    EXPECT_NEAR(average, 0.0f, 1e-6f);
}

TEST_F(StickToPolylineTest, PassingCornersAndStoppingInConcaveOnes)
{
    // 90 degree convex corner: half the arc (0.785 r) is this edge's.
    PolyLine* step = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, -4)});
    load();
    m_component->setStickedEdge(step, 0);
    const f32 r = m_component->getRadius();
    Vec2d speed(5, 0);
    m_component->m_relDist = 4.0f + 0.6f * r;
    EXPECT_FALSE(m_component->adjustCurrentRelDist(1.0f, speed));
    EXPECT_EQ(m_component->getStickedEdgeIndex(), 0u);
    EXPECT_NEAR(m_component->m_relDist, 4.0f + 0.6f * r, 1e-5f);
    EXPECT_NEAR(m_component->m_targetLocalAngle, -0.6f, 1e-5f);
    EXPECT_EQ(m_component->m_localAngle, m_component->m_targetLocalAngle);
    // Round trip through the position on the arc.
    f32 relDist = 0.0f;
    f32 angle = 0.0f;
    ASSERT_TRUE(m_component->getRelDistFromPos(m_component->getPosFromRelDist(m_component->m_relDist, 1.0f), 1.0f,
                                               relDist, angle));
    EXPECT_NEAR(relDist, 4.0f + 0.6f * r, 1e-4f);
    EXPECT_NEAR(angle, -0.6f, 1e-4f);

    m_component->m_relDist = 4.0f + 0.9f * r;
    EXPECT_FALSE(m_component->adjustCurrentRelDist(1.0f, speed));
    EXPECT_EQ(m_component->getStickedEdgeIndex(), 1u);
    EXPECT_NEAR(m_component->m_relDist, 0.005f - 0.785398f * r, 1e-4f);
    EXPECT_NEAR(speed.norm(), 5.0f, 1e-4f); // a convex turn loses nothing

    // Floor into a wall going up, no wall run: stopped where the circle
    // touches both, told so, still standing.
    struct Recorder : public Actor
    {
        void onEvent(Event* event) override
        {
            if (event->IsClassCRC(EventBlockedByPolyline::GetClassCRCStatic()))
                ++blocked;
            Actor::onEvent(event);
        }
        u32 blocked = 0;
    };
    Recorder walker;
    PolyLine* pit = polyline({Vec2d(0, 10), Vec2d(4, 10), Vec2d(4, 14)});
    m_component->setActor(&walker);
    m_component->setStickedEdge(pit, 0);
    m_component->m_relDist = 3.5f;
    EXPECT_FALSE(m_component->adjustCurrentRelDist(1.0f, speed));
    EXPECT_NEAR(m_component->m_relDist, 4.0f - r, 1e-5f);
    EXPECT_EQ(walker.blocked, 1u);
    EXPECT_EQ(m_component->getStickedEdgeIndex(), 0u);

    // The same corner made of two joined polylines: the stop point is the
    // wall's start (the walker is nearer the floor's end) moved by r times
    // the mean of the two normals, (4, 20) + r (-0.5, 0.5): 0.5 r further on.
    PolyLine* floor = polyline({Vec2d(0, 20), Vec2d(4, 20)});
    PolyLine* wall = polyline({Vec2d(4, 20), Vec2d(4, 24)});
    floor->getConnection().m_next = wall;
    walker.setPos(Vec3d(3.5f, 21.0f, 0.0f));
    m_component->setStickedEdge(floor, 0);
    m_component->m_relDist = 3.8f;
    EXPECT_FALSE(m_component->adjustCurrentRelDist(1.0f, speed));
    EXPECT_NEAR(m_component->m_relDist, 4.0f - 0.5f * r, 1e-5f);
    EXPECT_EQ(walker.blocked, 2u);
    EXPECT_EQ(m_component->getStickedPolyline(), floor);
    floor->getConnection().m_next = nullptr;
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
    m_component->setActor(m_actor.get());
}

TEST_F(StickToPolylineTest, AWallRunnerDoesNotRoundAConvexCornerOntoAWall)
{
    // A floor ending in a wall going down (90 degrees, more than the default
    // largest wall-run turn of 45 degrees), either on one polyline (edge 0
    // to edge 1) or on a second polyline joined to the first (edge 0 to edge
    // 0). Passing the middle of the corner arc puts the runner on the wall:
    // it leaves it at once, its speed along the floor.
    struct Case
    {
        const char* name;
        bool joined;
    };
    for (const Case& c : {Case{"one polyline", false}, Case{"joined polylines", true}})
    {
        PolyLine* floor =
            c.joined ? polyline({Vec2d(0, 0), Vec2d(4, 0)}) : polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, -4)});
        PolyLine* wall = c.joined ? polyline({Vec2d(4, 0), Vec2d(4, -4)}) : nullptr;
        if (c.joined)
            floor->getConnection().m_next = wall;
        load();
        m_component->setFlag(StickToPolylinePhysComponent::Flag_WallRunEnabled, true);
        m_component->setStickedEdge(floor, 0);
        m_component->m_relDist = 3.9f;
        m_component->m_currentGroundDir = Vec2d(1, 0);
        Vec2d speed(10, 0);
        Vec2d pos(0, 0);
        m_component->setSpeed(speed);
        m_component->moveSticked(0.1f, speed, pos); // 0.9 past the end: half arc 0.785
        EXPECT_FALSE(m_component->isSticked()) << c.name;
        EXPECT_GT(speed.x, 0.0f) << c.name;
        EXPECT_NEAR(speed.y, 0.0f, 1e-5f) << c.name;
        if (c.joined)
            floor->getConnection().m_next = nullptr;
    }
}

TEST_F(StickToPolylineTest, RePlacingAPushedCircleEndsOnALoopItDidNotStartOn)
{
    m_template.m_radius = 0.5f;
    load();
    // A line leading into a closed square; the circle is pushed to the
    // square's centre, touching none of its edges.
    PolyLine* lead = polyline({Vec2d(-4, 0), Vec2d(0, 0)});
    PolyLine* square = polyline({Vec2d(0, 0), Vec2d(2, 0), Vec2d(2, 2), Vec2d(0, 2)});
    square->setLoop(true);
    square->executeRecomputeData();
    lead->getConnection().m_next = square;
    m_component->setStickedEdge(lead, 0);
    m_component->m_relDist = 3.0f;
    Vec2d pos(1, 1);
    m_component->recalculateRelPos(1.0f, pos);
    EXPECT_FALSE(m_component->isSticked());

    // Pushed onto the square's first edge instead: it sticks there.
    m_component->setStickedEdge(lead, 0);
    pos = Vec2d(1, 0.5f);
    m_component->recalculateRelPos(1.0f, pos);
    EXPECT_EQ(m_component->getStickedPolyline(), square);
    EXPECT_EQ(m_component->getStickedEdgeIndex(), 0u);
    EXPECT_NEAR(m_component->m_relDist, 1.0f, 1e-5f);
    lead->getConnection().m_next = nullptr;
}

TEST_F(StickToPolylineTest, FallsLandsAndWalksOverASlopeAndACorner)
{
    // Flat floor, 30 degree slope up, flat top, then a drop.
    const f32 c = std::cos(Pi / 6), s = std::sin(Pi / 6);
    PolyLine* ground =
        polyline({Vec2d(-10, 0), Vec2d(10, 0), Vec2d(10 + 6 * c, 6 * s), Vec2d(30, 6 * s), Vec2d(30, -10)});
    m_world->insertEnvironmentPolyLine(ground, 2, 0.0f);
    m_actor->set2DPos(Vec2d(0, 1.5f));
    load();
    for (u32 i = 0; i < 10 && !m_component->isSticked(); ++i)
        m_component->UpdateFixedDT(1.0f / 30.0f);
    ASSERT_TRUE(m_component->isSticked());
    EXPECT_EQ(m_component->getStickedEdgeIndex(), 0u);
    EXPECT_NEAR(m_actor->get2DPos().y, 1.0f, 1e-3f); // one radius above the floor

    // Pushed right (with little ground friction): along the floor, up the
    // slope, over the top.
    m_component->m_groundFrictionMultiplier = 0.1f;
    u32 highest = 0;
    for (u32 i = 0; i < 120; ++i)
    {
        m_component->addForce(Vec2d(120, 0));
        m_component->UpdateFixedDT(1.0f / 30.0f);
        if (m_component->isSticked() && m_component->getStickedEdgeIndex() > highest)
            highest = m_component->getStickedEdgeIndex();
        ASSERT_TRUE(std::isfinite(m_actor->get2DPos().x));
    }
    EXPECT_GE(highest, 2u);
    m_world->removeEnvironmentPolyLine(ground);
}

TEST_F(StickToPolylineTest, AFrameStepLeavesAPolylineWithoutActiveCollision)
{
    // In the world, taken out of it, never given a body.
    struct Case
    {
        const char* name;
        bool inserted;
        bool removed;
        bool staysSticked;
    };
    const Case cases[] = {
        {"in the world", true, false, true},
        {"taken out of the world", true, true, false},
        {"without a body", false, false, false},
    };
    for (const Case& c : cases)
    {
        PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
        if (c.inserted)
            m_world->insertEnvironmentPolyLine(floor, 2, 0.0f);
        if (c.removed)
            m_world->removeEnvironmentPolyLine(floor);
        m_actor->set2DPos(Vec2d(2, 1));
        load();
        m_component->setStickedEdge(floor, 0);
        m_component->m_relDist = 2.0f;
        m_component->updateEdgeFactors(1.0f);
        m_component->UpdateFixedDT(1.0f / 30.0f);
        EXPECT_EQ(m_component->isSticked(), c.staysSticked) << c.name;
        m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
        if (c.inserted && !c.removed)
            m_world->removeEnvironmentPolyLine(floor);
    }
}

TEST_F(StickToPolylineTest, TeleportsAndEventsFindTheGroundAgain)
{
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    m_world->insertEnvironmentPolyLine(floor, 2, 0.0f);
    m_actor->set2DPos(Vec2d(2, 1.05f)); // within radius + 0.1 of the floor
    load();
    EventTeleport teleport;
    teleport.setReset(true);
    m_component->onEvent(&teleport);
    ASSERT_TRUE(m_component->isSticked());
    EXPECT_NEAR(m_actor->get2DPos().y, 1.0f, 1e-4f);
    EXPECT_NEAR(m_component->m_relDist, 12.0f, 1e-4f);

    EventUnstick unstickEvent;
    m_component->onEvent(&unstickEvent);
    EXPECT_FALSE(m_component->isSticked());
    EXPECT_TRUE(m_component->isEdgeInMemory(floor->getRef(), 0));

    // The polyline changed: ground is searched again whatever the memory.
    EventPolylineChanged changed;
    m_component->onEvent(&changed);
    EXPECT_TRUE(m_component->isSticked());

    // A zero step changes nothing.
    const Vec2d before = m_actor->get2DPos();
    m_component->setSpeed(Vec2d(5, 0));
    m_component->UpdateFixedDT(0.0f);
    EXPECT_EQ(m_actor->get2DPos(), before);
    m_world->removeEnvironmentPolyLine(floor);
}
// Two stick-to-polyline components on one actor: the force move each makes
// reaches the other, which must not hand it back (the two recursed until the
// stack overflowed). Both find the floor, the update's move ends too, and the
// nested move is reported once.
TEST_F(StickToPolylineTest, TwoComponentsOnOneActorDoNotHandTheirMovesBack)
{
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    m_world->insertEnvironmentPolyLine(floor, 2, 0.0f);
    m_actor->set2DPos(Vec2d(2, 1.05f));
    ZOR::Test::LogLineCapture capture;
    StickToPolylinePhysComponent* both[2] = {};
    for (StickToPolylinePhysComponent*& component : both)
    {
        component = static_cast<StickToPolylinePhysComponent*>(m_template.createComponent());
        component->setActor(m_actor.get());
        component->setTemplate(&m_template);
        m_actor->addComponent(component);
        component->onActorLoaded(Pickable::HotReloadType());
        component->updateCurrentGravity();
    }
    both[0]->onForceMove();
    EXPECT_TRUE(both[0]->isSticked());
    EXPECT_TRUE(both[1]->isSticked());
    EXPECT_NEAR(m_actor->get2DPos().y, 1.0f, 1e-4f);
    both[1]->setSpeed(Vec2d(5, 0));
    both[1]->UpdateFixedDT(1.0f / 60.0f);
    EXPECT_GT(m_actor->get2DPos().x, 2.0f);
    EXPECT_EQ(capture.warnings, 2); // once for each component
    m_world->removeEnvironmentPolyLine(floor);
}

TEST_F(StickToPolylineTest, AnswersThePhysicsQueryAndScalesTypedForces)
{
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    m_template.m_radius = 0.5f;
    m_template.m_weight = 3.0f;
    m_template.m_addForceMultiplier = 4.0f;
    load();
    m_component->setStickedEdge(floor, 0);
    m_component->m_currentGroundDir = Vec2d(1, 0);
    m_component->setSpeed(Vec2d(2, 0));
    EventQueryPhysicsData query;
    m_component->onEvent(&query);
    EXPECT_EQ(query.getSpeed(), Vec2d(2, 0));
    EXPECT_EQ(query.getRadius(), 0.5f);
    EXPECT_EQ(query.getWeight(), 3.0f);
    EXPECT_EQ(query.getStickedPolyline(), floor->getRef());
    EXPECT_EQ(query.getStickedEdge(), 0u);
    EXPECT_EQ(query.getStickedVec(), Vec2d(1, 0));
    EXPECT_EQ(query.getForce(), m_component->getAverageSpeed());
    // Cooked data names the classes by these ids.
    EXPECT_EQ(StickToPolylinePhysComponent::GetClassCRCStatic(), 0xB820D559u);
    EXPECT_EQ(StickToPolylinePhysComponent_Template::GetClassCRCStatic(), 0xE85B6A29u);

    // Type 1 takes the template's multiplier; other types the force as is.
    EventAddForce push;
    push.setForce(Vec2d(1, 2));
    m_component->onEvent(&push);
    EXPECT_EQ(m_component->getForce(), Vec2d(1, 2));
    push.setType(1);
    m_component->onEvent(&push);
    EXPECT_EQ(m_component->getForce(), Vec2d(5, 10));

    // The actor's radius follows its scale (through the actor).
    Actor scaled;
    StickToPolylinePhysComponent* owned = static_cast<StickToPolylinePhysComponent*>(m_template.createComponent());
    owned->setActor(&scaled);
    owned->setTemplate(&m_template);
    scaled.addComponent(owned); // the actor owns it
    owned->onActorLoaded(Pickable::HotReloadType());
    EXPECT_EQ(scaled.getRadius(), 0.5f);
    scaled.setScale(Vec2d(2, 2));
    EXPECT_EQ(scaled.getRadius(), 1.0f);
}

TEST_F(StickToPolylineTest, CheckpointLoadMarksTheFrameAndFindsTheGround)
{
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    m_world->insertEnvironmentPolyLine(floor, 2, 0.0f);
    m_actor->set2DPos(Vec2d(2, 1.05f));
    load();
    EXPECT_EQ(m_component->m_frameTimeMarker, 0.0f);
    const f32 frame = Singletons::m_this->m_referenceFrameTime;
    Singletons::m_this->m_referenceFrameTime = 0.02f;
    m_component->setSpeed(Vec2d(3, 0));
    m_component->addForce(Vec2d(1, 1));
    m_component->onCheckpointLoaded();
    Singletons::m_this->m_referenceFrameTime = frame;
    EXPECT_EQ(m_component->m_frameTimeMarker, -0.02f);
    EXPECT_EQ(m_component->getSpeed(), Vec2d(0, 0));
    EXPECT_EQ(m_component->getForce(), Vec2d(0, 0));
    EXPECT_TRUE(m_component->isSticked());
    EXPECT_NEAR(m_actor->get2DPos().y, 1.0f, 1e-4f);
    m_world->removeEnvironmentPolyLine(floor);
}

TEST_F(StickToPolylineTest, FriezesWaterAndForcedSticking)
{
    EventRecorder walker;
    EventRecorder friezeListener;
    Frise frieze;
    frieze.addEventListener(ActorRef(friezeListener.getRef()));
    PolyLine* ground = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(8, 0)});
    ground->setOwnerFrieze(&frieze);
    load();
    m_component->setActor(&walker);

    // The frieze that built the polyline hears of sticking, leaving and
    // blocking, as an owner actor would.
    m_component->setStickedEdge(ground, 0);
    m_component->setStickedEdge(ground, 1); // an edge change: not a stick
    m_component->notifyBlocked(ground->getRef(), ground, 1, Vec2d(1, 0), Vec2d(8, 0), Vec2d(7, 1));
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
    EXPECT_EQ(friezeListener.sticks, (std::vector<bool>{true, false}));
    EXPECT_EQ(friezeListener.blocked, 1u);
    EXPECT_EQ(walker.blocked, 1u);

    // Water moved under a sticked actor: its components are told where it
    // stands, from the water's frieze.
    EventFluidCollisionPolylineChanged water;
    water.setSender(frieze.getRef());
    walker.updates.clear();
    m_component->onEvent(&water);
    EXPECT_TRUE(walker.updates.empty()); // not sticked
    m_component->setStickedEdge(ground, 1);
    walker.updates.clear();
    m_component->onEvent(&water);
    ASSERT_EQ(walker.updates.size(), 1u);
    EXPECT_EQ(walker.updates[0].first, frieze.getRef());
    EXPECT_EQ(walker.updates[0].second, Vec2d(0, 1));
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);

    // Forced onto an edge at a position; an edge that does not resolve only
    // moves the actor.
    EventForceStickOnEdge force;
    force.setPolyline(ground->getRef());
    force.setEdgeIndex(1);
    force.setPosition(Vec2d(5, 1));
    m_component->onEvent(&force);
    EXPECT_EQ(m_component->getStickedEdgeIndex(), 1u);
    EXPECT_NEAR(m_component->m_relDist, 1.0f, 1e-5f);
    EXPECT_EQ(walker.get2DPos(), Vec2d(5, 1));
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
    force.setEdgeIndex(2);
    force.setPosition(Vec2d(9, 3));
    m_component->onEvent(&force);
    EXPECT_FALSE(m_component->isSticked());
    EXPECT_EQ(walker.get2DPos(), Vec2d(9, 3));
    ground->setOwnerFrieze(nullptr);
    m_component->setActor(m_actor.get());
}

TEST_F(StickToPolylineTest, FirstContactOfAnOrientation)
{
    // A floor and, at x = 2, a wall whose free side faces left.
    PolyLine* floor = polyline({Vec2d(-10, 0), Vec2d(10, 0)});
    PolyLine* wall = polyline({Vec2d(2, -5), Vec2d(2, 5)});
    m_world->insertEnvironmentPolyLine(floor, 2, 0.0f);
    m_world->insertEnvironmentPolyLine(wall, 2, 0.0f);
    m_actor->set2DPos(Vec2d(1.2f, 1.05f));
    load();
    EXPECT_EQ(m_component->getFirstContactThisOrientationType(StickToPolylinePhysComponent::EdgeOrientation_Ground),
              nullptr); // no query yet
    m_component->forceFindStickEdge(0.1f);
    const SCollidableContact* ground =
        m_component->getFirstContactThisOrientationType(StickToPolylinePhysComponent::EdgeOrientation_Ground);
    const SCollidableContact* side =
        m_component->getFirstContactThisOrientationType(StickToPolylinePhysComponent::EdgeOrientation_Wall);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(ground->m_ownerRef, floor->getRef());
    EXPECT_EQ(side->m_ownerRef, wall->getRef());
    EXPECT_EQ(m_component->getFirstContactThisOrientationType(StickToPolylinePhysComponent::EdgeOrientation_Roof),
              nullptr);
    EXPECT_EQ(m_component->getFirstContactThisOrientationType(StickToPolylinePhysComponent::EdgeOrientation_Wall |
                                                              StickToPolylinePhysComponent::EdgeOrientation_Roof),
              side);
    m_world->removeEnvironmentPolyLine(floor);
    m_world->removeEnvironmentPolyLine(wall);
}

TEST_F(StickToPolylineTest, CornerCasesAtAFloorAndWallCorner)
{
    // A floor ending in a drop: a convex corner at (4, 0). A second wall
    // stands at x = 4.5 for the crowded case.
    PolyLine* ledge = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, -4)});
    PolyLine* crowd = polyline({Vec2d(4.5f, -2), Vec2d(4.5f, 3)});
    m_world->insertEnvironmentPolyLine(ledge, 2, 0.0f);
    m_template.m_cornerCaseEnabled = true;
    load();
    struct Case
    {
        const char* name;
        u32 edge;
        f32 dist;
        Vec2d speed;
        f32 cooldown;
        bool crowded;
        bool result;
        u32 side;
    };
    const Case cases[] = {
        {"landing past the floor's end, room to stand", 0, 4.3f, Vec2d(1, -5), 0.0f, false, true, 0},
        {"no room at that end", 0, 4.3f, Vec2d(1, -5), 0.0f, true, false, 0},
        {"sliding in nearly along the floor", 0, 4.3f, Vec2d(5, -0.5f), 0.0f, false, false, 0},
        {"moving up", 0, 4.3f, Vec2d(1, 5), 0.0f, false, false, 0},
        {"still", 0, 4.3f, Vec2d(0, 0), 0.0f, false, false, 0},
        {"cooling down after an unstick", 0, 4.3f, Vec2d(1, -5), 0.1f, false, false, 0},
        {"above the wall's start", 1, -0.2f, Vec2d(1, -5), 0.0f, false, true, 1},
    };
    for (const Case& c : cases)
    {
        if (c.crowded)
            m_world->insertEnvironmentPolyLine(crowd, 2, 0.0f);
        m_component->m_cornerCaseCooldown = c.cooldown;
        u32 side = 7;
        EXPECT_EQ(m_component->isCornerCase(ledge, c.edge, c.dist, c.speed, 1.0f, side), c.result) << c.name;
        if (c.result)
        {
            EXPECT_EQ(side, c.side) << c.name;
        }
        if (c.crowded)
            m_world->removeEnvironmentPolyLine(crowd);
    }
    m_component->m_cornerCaseCooldown = 0.0f;

    // Landing just past the floor's end counts as landing on the floor: at
    // its end, upright, the speed along it.
    f32 angle = 0.0f;
    Vec2d pos(4.3f, std::sqrt(1.0f - 0.09f));
    m_component->setSpeed(Vec2d(2, -10));
    m_component->stick(ledge, 0, pos, angle, 1.0f);
    EXPECT_EQ(m_component->m_relDist, 4.0f);
    EXPECT_EQ(m_component->m_targetLocalAngle, 0.0f);
    EXPECT_EQ(m_component->getSpeed(), Vec2d(2, 0));
    EXPECT_EQ(pos, Vec2d(4, 1));
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);

    // Without the corner case it lands on the arc round the corner.
    m_template.m_cornerCaseEnabled = false;
    pos = Vec2d(4.3f, std::sqrt(1.0f - 0.09f));
    m_component->stick(ledge, 0, pos, angle, 1.0f);
    EXPECT_GT(m_component->m_relDist, 4.0f);
    EXPECT_LT(m_component->m_targetLocalAngle, 0.0f);
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);

    // Falling onto the wall just above its start: put beside the wall,
    // falling along it, and blocked.
    m_template.m_cornerCaseEnabled = true;
    SCollidableContact contact;
    contact.m_ownerRef = ledge->getRef();
    contact.m_edgeIndex = 1;
    contact.m_pos = Vec2d(4.8f, 0.2f);
    contact.m_contactPoint = Vec2d(4, 0);
    contact.m_normal = Vec2d(-0.8f, -0.2f).normalized();
    Vec2d speed(1, -5);
    bool blocked = false;
    m_component->processContactObstacle(contact, 1.0f, pos, speed, blocked);
    EXPECT_TRUE(blocked);
    EXPECT_NEAR(pos.x, 5.0f, 1e-5f);
    EXPECT_NEAR(pos.y, 0.2f, 1e-5f);
    // Along the wall, (0, -5), then slid along the contact's surface.
    const Vec2d surface(-contact.m_normal.y, contact.m_normal.x);
    EXPECT_NEAR(speed.dot(contact.m_normal), 0.0f, 1e-4f);
    EXPECT_NEAR(speed.norm(), 5.0f * std::fabs(surface.y), 1e-4f);
    m_world->removeEnvironmentPolyLine(ledge);
}

TEST_F(StickToPolylineTest, MovingPlatformsAreMetInSubSteps)
{
    // A platform that rose by 0.5 this frame.
    PolyLine* platform = polyline({Vec2d(0, -0.5f), Vec2d(4, -0.5f)});
    m_world->insertEnvironmentPolyLine(platform, 2, 0.0f);
    PhysShape* staticShape = platform->getPhysShape();
    PhysShapeMovingPolyline moving(platform);
    platform->setPhysShape(&moving);
    platform->translate(Vec2d(0, 0.5f));
    platform->executeRecomputeData();
    moving.updateMoved();
    ASSERT_TRUE(moving.isMoved());

    m_template.m_dynamicEnvironment = true;
    EventRecorder walker;
    walker.set2DPos(Vec2d(2, 1.2f));
    m_component.reset(static_cast<StickToPolylinePhysComponent*>(m_template.createComponent()));
    m_component->setActor(&walker);
    m_component->setTemplate(&m_template);
    m_component->onActorLoaded(Pickable::HotReloadType());

    SCollidableContact contact;
    contact.m_ownerRef = platform->getRef();
    contact.m_edgeIndex = 0;
    const SCollidableContact* contacts[] = {&contact};
    struct Case
    {
        f32 ownMove;
        f32 fraction;
    };
    for (const Case& c : {Case{0.05f, 0.2f}, Case{2.0f, 0.05f}})
        EXPECT_FLOAT_EQ(m_component->processContactsDynamicEnv_findTIncrement(contacts, 1, c.ownMove), c.fraction);
    EXPECT_FLOAT_EQ(m_component->processContactsDynamicEnv_findTIncrement(contacts, 0, 0.05f), 1.0f);

    // Falling onto it: landed on its new place, and told where the step
    // started and ended.
    for (u32 i = 0; i < 10 && !m_component->isSticked(); ++i)
        m_component->UpdateFixedDT(1.0f / 30.0f);
    ASSERT_TRUE(m_component->isSticked());
    EXPECT_EQ(m_component->getStickedPolyline(), platform);
    EXPECT_NEAR(walker.get2DPos().y, 1.0f, 1e-3f);
    ASSERT_FALSE(walker.physics.empty());
    EXPECT_EQ(walker.physics.front().first, Vec2d(2, 1.2f));
    EXPECT_EQ(walker.physics.back().second, walker.get2DPos());
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);
    m_component.reset();
    platform->setPhysShape(staticShape);
    m_world->removeEnvironmentPolyLine(platform);
}
TEST_F(StickToPolylineTest, OneWayEdgesAreTrackedInTheAirAndOnHeldWallRunsOnly)
{
    constexpr u32 OneWay = 0x0E1A7u;
    static GameMaterial_Template s_oneWay;
    s_oneWay.setSolid(false);
    const ZOR::Test::GameplayHooksScope scope;
    ZOR::Test::setEngineHookEntry(&GameMaterialHooks::find,
                                  [](const StringID& id) -> const GameMaterial_Template*
                                  { return id == StringID(OneWay) ? &s_oneWay : nullptr; });
    PolyLine* platform = polyline({Vec2d(0, 0), Vec2d(4, 0)});
    platform->getPointList().setGameMaterial(StringID(OneWay));
    platform->executeRecomputeData();
    PolyLine* floor = polyline({Vec2d(10, 0), Vec2d(14, 0)});
    PolyLine* wall = polyline({Vec2d(20, 0), Vec2d(20, 4)});
    load();
    ASSERT_EQ(m_component->getCurrentGravityDir(), Vec2d(0, -1));

    // A drop through the platform lists it; no contact touches it any more,
    // so every update that runs lets it go.
    struct Case
    {
        const char* name;
        PolyLine* standingOn;
        bool wallRun;
        bool wallGravity;
        bool kept;
    };
    const Case cases[] = {
        {"in the air", nullptr, false, true, false},
        {"on a floor", floor, true, false, true},
        {"on a wall, not wall running", wall, false, false, true},
        {"wall running with wall gravity", wall, true, true, true},
        {"wall running held by the input", wall, true, false, false},
    };
    for (const Case& c : cases)
    {
        if (m_component->getPassThroughCount() == 0)
        {
            m_component->setStickedEdge(platform, 0);
            m_component->unstick(true);
        }
        ASSERT_EQ(m_component->getPassThroughCount(), 1u) << c.name;
        m_component->setStickedEdge(c.standingOn, c.standingOn != nullptr ? 0 : AIUtils::NoEdge);
        m_component->setFlag(StickToPolylinePhysComponent::Flag_WallRunEnabled, c.wallRun);
        m_component->setFlag(StickToPolylinePhysComponent::Flag_WallGravity, c.wallGravity);
        ASSERT_TRUE(m_component->getContacts().empty());
        m_component->processContactsUpdateStickPlatforms();
        EXPECT_EQ(m_component->getPassThroughCount(), c.kept ? 1u : 0u) << c.name;
    }
    m_component->setStickedEdge(nullptr, AIUtils::NoEdge);

    // Rising into the platform from below lists it, unless the rise is too
    // slow to count (the speed against gravity must pass 0.00001).
    m_world->insertEnvironmentPolyLine(platform, 2, 0.0f);
    m_component->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, true);
    for (const f32 rise : {0.000005f, 0.001f})
    {
        ASSERT_EQ(m_component->getPassThroughCount(), 0u);
        m_component->setSpeed(Vec2d(0, rise));
        Vec2d to(2, -0.5f);
        Vec2d speed(0, rise);
        bool blocked = false;
        m_component->processContactsStaticEnv(Vec2d(2, -1.5f), to, 0.0f, 0.0f, false, blocked, speed);
        ASSERT_FALSE(m_component->getContacts().empty());
        EXPECT_EQ(m_component->getPassThroughCount(), rise > 0.00001f ? 1u : 0u) << rise;
        // Away from it: no contact, the list empties.
        Vec2d away(2, -5);
        m_component->processContactsStaticEnv(away, away, 0.0f, 0.0f, false, blocked, speed);
    }
    m_world->removeEnvironmentPolyLine(platform);
}
// A polyline owner that may refuse sticking or collision.
struct RefusingOwner : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventQueryCanStickOrCollide::GetClassCRCStatic()))
        {
            EventQueryCanStickOrCollide* query = static_cast<EventQueryCanStickOrCollide*>(event);
            query->setCanStick(canStick);
            query->setCanCollide(canCollide);
        }
        Actor::onEvent(event);
    }
    bool canStick = true;
    bool canCollide = true;
};

TEST_F(StickToPolylineTest, WhichContactsMayBeStuckToAndWhichBlock)
{
    // A floor of three edges ending in the air at (12, 0), and a wall whose
    // normal faces left, both owned by one actor.
    PolyLine* floor = polyline({Vec2d(0, 0), Vec2d(4, 0), Vec2d(8, 0), Vec2d(12, 0)});
    PolyLine* wall = polyline({Vec2d(20, -4), Vec2d(20, 4)});
    RefusingOwner owner;
    for (PolyLine* line : {floor, wall})
    {
        line->setOwnerActor(&owner);
        m_world->insertEnvironmentPolyLine(line, 2, 0.0f);
    }
    load();
    ASSERT_EQ(m_component->getRadius(), 1.0f);
    auto onFloor = [&](u32 edge, Vec2d centre, f32 t)
    {
        SCollidableContact contact;
        contact.m_ownerRef = floor->getRef();
        contact.m_edgeIndex = edge;
        contact.m_pos = centre;
        contact.m_contactPoint = Vec2d(centre.x < 12 ? centre.x : 12, 0);
        contact.m_normal = (contact.m_contactPoint - centre).normalized();
        contact.m_t = t;
        return contact;
    };
    SCollidableContact onWall;
    onWall.m_ownerRef = wall->getRef();
    onWall.m_edgeIndex = 0;
    onWall.m_pos = Vec2d(19, 0);
    onWall.m_contactPoint = Vec2d(20, 0);
    onWall.m_normal = Vec2d(1, 0);
    onWall.m_t = 0.5f;
    using C = StickToPolylinePhysComponent;
    struct Case
    {
        const char* name;
        SCollidableContact contact;
        Vec2d speed;
        f32 extraRadius;
        u32 flags;
        bool valid;
    };
    const Case cases[] = {
        {"landing on the floor", onFloor(1, Vec2d(6, 1), 0.5f), Vec2d(0, -5), 0.0f, 0, true},
        {"already touching, falling", onFloor(1, Vec2d(6, 1), 0.0f), Vec2d(0, -5), 0.0f, 0, true},
        {"already touching, rising", onFloor(1, Vec2d(6, 1), 0.0f), Vec2d(0, 5), 0.0f, 0, false},
        {"touching from beyond the radius", onFloor(1, Vec2d(6, 1.2f), 0.0f), Vec2d(1, 0), 0.0f, 0, false},
        {"within the radius and its extra", onFloor(1, Vec2d(6, 1.2f), 0.0f), Vec2d(1, 0), 0.2f, 0, true},
        {"past the free end, over the floor's share", onFloor(2, Vec2d(12.5f, 0.8f), 0.5f), Vec2d(0, -5), 0.0f, 0,
         true},
        {"past the free end, beside the drop", onFloor(2, Vec2d(12.8f, 0.5f), 0.5f), Vec2d(0, -5), 0.0f, 0, false},
        {"sticking switched off", onFloor(1, Vec2d(6, 1), 0.5f), Vec2d(0, -5), 0.0f, C::Flag_StickDisabled, false},
        {"a wall without wall runs", onWall, Vec2d(5, 0), 0.0f, 0, false},
        {"a wall run from the air", onWall, Vec2d(5, 0), 0.0f, C::Flag_WallRunEnabled | C::Flag_StickToWallsFromAir,
         true},
        {"a wall run too slow", onWall, Vec2d(4.9f, 0), 0.0f, C::Flag_WallRunEnabled | C::Flag_StickToWallsFromAir,
         false},
    };
    const u32 plain = m_component->m_flags;
    for (const Case& c : cases)
    {
        m_component->m_flags = plain | c.flags;
        EXPECT_EQ(
            m_component->isContactValidToStick(c.contact, 1.0f, c.contact.m_pos, 0.0f, false, c.speed, c.extraRadius),
            c.valid)
            << c.name;
    }
    m_component->m_flags = plain;

    // The owner decides: refused sticking still blocks; refused collision
    // does not.
    const SCollidableContact landing = onFloor(1, Vec2d(6, 1), 0.5f);
    EXPECT_TRUE(m_component->isContactBlockingObstacle(onWall, 0.0f, Vec2d(1, 0), 1.0f));
    owner.canStick = false;
    EXPECT_FALSE(m_component->isContactValidToStick(landing, 1.0f, landing.m_pos, 0.0f, false, Vec2d(0, -5), 0.0f));
    EXPECT_TRUE(m_component->isContactBlockingObstacle(onWall, 0.0f, Vec2d(1, 0), 1.0f));
    owner.canCollide = false;
    EXPECT_FALSE(m_component->isContactBlockingObstacle(onWall, 0.0f, Vec2d(1, 0), 1.0f));
    owner.canStick = owner.canCollide = true;

    // Sticked on the first edge: its neighbour is never a candidate, the
    // edge after it may be.
    m_component->setStickedEdge(floor, 0);
    m_component->m_currentGroundDir = Vec2d(1, 0);
    EXPECT_FALSE(m_component->isContactValidToStick(landing, 1.0f, landing.m_pos, 0.0f, false, Vec2d(0, -5), 0.0f));
    const SCollidableContact further = onFloor(2, Vec2d(10, 1), 0.5f);
    EXPECT_TRUE(m_component->isContactValidToStick(further, 1.0f, further.m_pos, 0.0f, false, Vec2d(0, -5), 0.0f));

    // Left: that edge and its neighbours are remembered for 0.1 s, unless
    // the stick is forced.
    m_component->unstick(false);
    EXPECT_FALSE(m_component->isContactValidToStick(landing, 1.0f, landing.m_pos, 0.0f, false, Vec2d(0, -5), 0.0f));
    EXPECT_TRUE(m_component->isContactValidToStick(landing, 1.0f, landing.m_pos, 0.0f, true, Vec2d(0, -5), 0.0f));
    EXPECT_TRUE(m_component->isContactValidToStick(further, 1.0f, further.m_pos, 0.0f, false, Vec2d(0, -5), 0.0f));
    for (PolyLine* line : {floor, wall})
    {
        m_world->removeEnvironmentPolyLine(line);
        line->setOwnerActor(nullptr);
    }
}
TEST_F(StickToPolylineTest, LeavingEdgesAndTheAngleAFrameApplies)
{
    // Leaving a roof: rising with more than 1 of sideways speed forces the
    // turn, the other way round from the sideways speed.
    PolyLine* roof = polyline({Vec2d(4, 5), Vec2d(0, 5)});
    load();
    struct Leave
    {
        Vec2d speed;
        bool forced;
        f32 sign;
    };
    const Leave leaves[] = {
        {Vec2d(2, 3), true, -1.0f},
        {Vec2d(-2, 3), true, 1.0f},
        {Vec2d(0.5f, 3), false, 0.0f},
        {Vec2d(2, -3), false, 0.0f},
    };
    for (const Leave& c : leaves)
    {
        m_component->m_cornerCaseCooldown = 0.0f;
        m_component->setStickedEdge(roof, 0);
        m_component->setSpeed(c.speed);
        m_component->unstick(false);
        EXPECT_EQ(m_component->hasFlag(StickToPolylinePhysComponent::Flag_ForcedRotationDirection), c.forced)
            << c.speed.x << "," << c.speed.y;
        if (c.forced)
        {
            EXPECT_EQ(m_component->m_forcedRotationSign, c.sign);
        }
        EXPECT_EQ(m_component->m_cornerCaseCooldown, m_template.m_cornerCaseDelay);
    }

    // The edge memory forgets after 0.1 s.
    EXPECT_TRUE(m_component->isEdgeInMemory(roof->getRef(), 0));
    m_component->setSpeed(Vec2d(0, 0));
    m_component->UpdateFixedDT(0.05f);
    EXPECT_TRUE(m_component->isEdgeInMemory(roof->getRef(), 0));
    m_component->UpdateFixedDT(0.05f);
    EXPECT_FALSE(m_component->isEdgeInMemory(roof->getRef(), 0));

    // In the air at angle 1: the turn back upright, unless the actor's angle
    // is kept (which wins over a zero angle).
    struct Angle
    {
        bool keep;
        bool zero;
        f32 expected; // below 0: turned back part of the way
    };
    for (const Angle& c :
         {Angle{true, false, 1.0f}, Angle{false, true, 0.0f}, Angle{true, true, 1.0f}, Angle{false, false, -1.0f}})
    {
        m_actor->set2DPos(Vec2d(50, 50));
        m_actor->setAngle(1.0f);
        m_component->m_keepActorAngle = c.keep;
        m_component->m_forceZeroAngle = c.zero;
        m_component->UpdateFixedDT(1.0f / 60.0f);
        if (c.expected >= 0.0f)
        {
            EXPECT_EQ(m_actor->getAngle(), c.expected);
        }
        else
        {
            EXPECT_GT(m_actor->getAngle(), 0.0f);
            EXPECT_LT(m_actor->getAngle(), 1.0f);
        }
    }
}
} // namespace
} // namespace ZOR
