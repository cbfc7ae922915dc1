// The soft-collision simulation: grid set-up and its refusal of grids too
// small for the neighbour lookup, the border zone, binning, the repulsion
// law and the split force pass, integration, the swarm and its pairs, steps
// of zero, touch catching, sprite spin, splash sampling and the obstacle
// segment grid with its one-sided swept collision and contact response.

#include "LogLineCapture.h"

#include "core/random/Seeder.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionObstacleGrid.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
// A simulation of width x height unit cells at (0, 0), set up for
// maxParticles particles without gravity.
void softTestSetUp(QD2_SoftCollisionSimulation& sim, i32 width, i32 height, u32 maxParticles)
{
    sim.m_gridWidth = width;
    sim.m_gridHeight = height;
    ASSERT_TRUE(sim.initSimulation(nullptr, 1.0f));
    sim.initData(maxParticles, 0.0f, 1.0f, 0.5f, 0.5f, false);
}
} // namespace

TEST(SoftCollisionSimulation, GridsUnderThreeCellsAreRefusedAndStayIdle)
{
    struct Case
    {
        i32 width;
        i32 height;
        f32 cell;
        bool accepted;
    } cases[] = {{20, 10, 1.0f, true},  {3, 3, 1.0f, true},    {2, 10, 1.0f, false},  {10, 2, 1.0f, false},
                 {-4, 10, 1.0f, false}, {10, 10, 0.0f, false}, {20, 10, -1.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " cells of " << c.cell);
        QD2_SoftCollisionSimulation sim;
        sim.m_gridWidth = c.width;
        sim.m_gridHeight = c.height;
        EXPECT_EQ(sim.initSimulation(nullptr, c.cell), c.accepted);
        sim.initData(8, 9.81f, 1.0f, 0.5f, 0.5f, false);
        EXPECT_EQ(sim.isAllocated(), c.accepted);
        sim.update(1.0f / 30.0f);
        EXPECT_EQ(sim.getParticleCount(), c.accepted ? 8u : 0u);
        sim.clearData();
        sim.clearData(); // twice releases nothing more
        EXPECT_FALSE(sim.isAllocated());
    }
}

// Grid sizes come from level data: a grid whose cell count passes the
// limit keeps as many rows as the limit allows (one log line naming the
// field and the rows asked), never sized from an overflowed product;
// ordinary grids run as they are.
TEST(SoftCollisionSimulation, GridsAboveTheCellLimitKeepTheRowsItAllows)
{
    struct Case
    {
        i32 width;
        i32 height;
        i32 keptHeight;
        const char* logged; // empty: no log line
    } cases[] = {{70000, 70000, 14, "asks gridHeight = 70000, above the limit of 14; 14 used"},
                 {46341, 46341, 22, "asks gridHeight = 46341, above the limit of 22; 22 used"},
                 {1025, 1024, 1023, "asks gridHeight = 1024, above the limit of 1023; 1023 used"},
                 {1024, 1024, 1024, ""},
                 {20, 10, 10, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ZOR::Test::LogLineCapture log;
        QD2_SoftCollisionSimulation sim;
        sim.m_gridWidth = c.width;
        sim.m_gridHeight = c.height;
        EXPECT_TRUE(sim.initSimulation(nullptr, 1.0f));
        EXPECT_EQ(sim.m_gridWidth, c.width);
        EXPECT_EQ(sim.m_gridHeight, c.keptHeight);
        if (c.logged[0] != '\0')
        {
            EXPECT_NE(log.lines.find(c.logged), std::string::npos) << log.lines;
        }
        else
        {
            EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
        }
        if (c.width <= 1025)
        {
            sim.initData(8, 9.81f, 1.0f, 0.5f, 0.5f, false);
            for (int frame = 0; frame < 3; ++frame)
                sim.update(1.0f / 30.0f);
            EXPECT_EQ(sim.getParticleCount(), 8u);
        }
        sim.clearData();
    }
}

// Every particle is kept 1.5 cells inside the grid, both walls of an axis
// tested, so on any accepted grid a binned particle has its nine cells.
TEST(SoftCollisionSimulation, BorderKeepsEveryParticleOffTheOuterRing)
{
    struct Case
    {
        i32 width;
        i32 height;
        Vec2d pos;
        Vec2d speed;
        Vec2d expectPos;
        Vec2d expectSpeed;
    } cases[] = {
        {20, 10, Vec2d(0.5f, 5.0f), Vec2d(-2.0f, 1.0f), Vec2d(1.5f, 5.0f), Vec2d(0.2f, 0.1f)},
        {20, 10, Vec2d(-3.0f, -1.0f), Vec2d(-2.0f, -4.0f), Vec2d(1.5f, 1.5f), Vec2d(0.02f, 0.04f)},
        {20, 10, Vec2d(19.9f, 9.9f), Vec2d(2.0f, 4.0f), Vec2d(18.5f, 8.5f), Vec2d(-0.02f, -0.04f)},
        // Four cells: inside the left zone (x < 3.5) yet on the outer ring.
        {4, 4, Vec2d(3.4f, 3.4f), Vec2d(1.0f, 1.0f), Vec2d(2.5f, 2.5f), Vec2d(-0.01f, -0.01f)},
        {3, 3, Vec2d(2.9f, 0.1f), Vec2d(0.0f, 0.0f), Vec2d(1.5f, 1.5f), Vec2d(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.pos.x << ", " << c.pos.y);
        QD2_SoftCollisionSimulation sim;
        softTestSetUp(sim, c.width, c.height, 4);
        QD2_SoftCollisionParticle* p = sim.addParticle(Vec2d(1.5f, 1.5f), 0.5f, Vec2d(0.0f, 0.0f), 0);
        ASSERT_NE(p, nullptr);
        p->m_pos = c.pos;
        p->m_speed = c.speed;
        sim.borderReplacement(p);
        EXPECT_NEAR(p->m_pos.x, c.expectPos.x, 1e-5f);
        EXPECT_NEAR(p->m_pos.y, c.expectPos.y, 1e-5f);
        EXPECT_NEAR(p->m_speed.x, c.expectSpeed.x, 1e-5f);
        EXPECT_NEAR(p->m_speed.y, c.expectSpeed.y, 1e-5f);
        sim.refreshParticlesOnGrid();
        EXPECT_GE(p->m_cellX, 1);
        EXPECT_LE(p->m_cellX, c.width - 2);
        EXPECT_GE(p->m_cellY, 1);
        EXPECT_LE(p->m_cellY, c.height - 2);
    }
}

TEST(SoftCollisionSimulation, BinningRelinksOnlyMovedParticlesAndSkipsPositionsOffTheGrid)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 4);
    QD2_SoftCollisionParticle* a = sim.addParticle(Vec2d(5.2f, 5.2f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* b = sim.addParticle(Vec2d(5.7f, 5.7f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    sim.refreshParticlesOnGrid();
    ASSERT_EQ(sim.getCellHead(5, 5), b);
    EXPECT_EQ(b->m_nextInCell, a);
    sim.refreshParticlesOnGrid(); // nothing moved: order kept
    EXPECT_EQ(sim.getCellHead(5, 5), b);
    a->m_pos = Vec2d(7.5f, 5.5f);
    b->m_pos = Vec2d(NAN, 2.0f); // not a position: listed nowhere
    sim.refreshParticlesOnGrid();
    EXPECT_EQ(sim.getCellHead(5, 5), nullptr);
    EXPECT_EQ(sim.getCellHead(7, 5), a);
    EXPECT_FALSE(b->m_binned);
    sim.delParticle(b);
    EXPECT_EQ(sim.getParticleCount(), 1u);
    EXPECT_EQ(sim.m_deletedCount, 1);
}

// k = scale x ((r1 + r2)^2 - d^2), pushed into q with p's repulsion and q's
// inverse mass; the second half of the slots goes through the job.
TEST(SoftCollisionSimulation, RepulsionLawAndForcePassSplit)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 8);
    sim.m_density = 2.0f; // mass 1.0 for radius 0.5
    QD2_SoftCollisionParticle* a = sim.addParticle(Vec2d(5.0f, 5.1f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* b = sim.addParticle(Vec2d(5.8f, 5.1f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    a->m_repulsion = 500.0f;
    b->m_repulsion = 500.0f;
    b->m_invMass = 0.5f;
    sim.refreshParticlesOnGrid();
    sim.computeParticlesForce();
    // 0.5 x (1.0 - 0.64) x 500 = 90, times the receiver's inverse mass.
    EXPECT_NEAR(b->m_force.x, 90.0f * 0.5f, 0.01f);
    EXPECT_NEAR(a->m_force.x, -90.0f * 1.0f, 0.01f);
    EXPECT_NEAR(b->m_force.y, 0.0f, 1e-4f);
    EXPECT_EQ(sim.getJobContext().m_start, 1u);
    EXPECT_EQ(sim.getJobContext().m_end, 2u);

    for (u32 i = 0; i < 3; ++i)
        sim.addParticle(Vec2d(2.0f + i, 2.0f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    sim.refreshParticlesOnGrid();
    sim.computeParticlesForce();
    EXPECT_EQ(sim.getJobContext().m_start, 3u);
    EXPECT_EQ(sim.getJobContext().m_end, 5u);
    EXPECT_EQ(sim.getJobContext().m_bufferIndex, 1u);

    // A density of 0 gives particles of no mass: they receive no push
    // (an inverse mass of 1 / 0 would turn the zero y push into NaN).
    sim.m_density = 0.0f;
    QD2_SoftCollisionParticle* c = sim.addParticle(Vec2d(7.0f, 7.1f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* d = sim.addParticle(Vec2d(7.5f, 7.1f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    c->m_repulsion = 500.0f;
    sim.refreshParticlesOnGrid();
    sim.computeParticlesForce();
    EXPECT_EQ(d->m_force.x, 0.0f);
    EXPECT_EQ(d->m_force.y, 0.0f);
}

// A paused layer steps with dt 0: nothing moves and nothing is spawned,
// rather than a force of velocity / 0 and NaN positions.
TEST(SoftCollisionSimulation, StepsOfZeroOrLessDoNothing)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 4);
    sim.m_spawnPoint = Vec2d(5.0f, 5.0f);
    for (f32 dt : {0.0f, -0.1f, NAN})
    {
        sim.update(dt);
        EXPECT_EQ(sim.getParticleCount(), 0u);
    }
    sim.update(1.0f / 60.0f);
    ASSERT_EQ(sim.getParticleCount(), 4u);
    const QD2_SoftCollisionParticle* p = sim.getParticle(0);
    EXPECT_TRUE(std::isfinite(p->m_pos.x) && std::isfinite(p->m_pos.y));
}

// Five draws per spawned particle: radius, two for the position, two for
// the colour.
TEST(SoftCollisionSimulation, SpawnDrawsFiveNumbersPerParticle)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 3);
    sim.m_spawnPoint = Vec2d(5.0f, 5.0f);
    Seeder& shared = Seeder::getSharedSeeder();
    shared.setSeed(1234u);
    Seeder reference(1234u);
    const f32 u1 = reference.getFloat();
    const f32 u2 = reference.getFloat();
    const f32 u3 = reference.getFloat();
    const f32 u4 = reference.getFloat();
    reference.getFloat();
    sim.updateSpawn();
    ASSERT_EQ(sim.getParticleCount(), 3u);
    const QD2_SoftCollisionParticle* p = sim.getParticle(0);
    EXPECT_FLOAT_EQ(p->m_radius, 0.7f * 0.5f + 0.3f * 0.5f * u1);
    EXPECT_FLOAT_EQ(p->m_pos.x, 5.0f + u2 - 0.5f);
    EXPECT_FLOAT_EQ(p->m_pos.y, 5.0f + u3 - 0.5f);
    EXPECT_EQ((p->m_color >> 8) & 0xFFu, static_cast<u32>(u4 * 0.2f * 256.0f));
    for (u32 i = 0; i < 10; ++i)
        reference.getFloat();
    EXPECT_EQ(shared.getState(), reference.getState());
}

TEST(SoftCollisionSimulation, TouchCatchesAtMostMaxCaughtAndReleases)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 20, 20, 40);
    for (u32 i = 0; i < 40; ++i)
        sim.addParticle(Vec2d(9.0f + 0.05f * i, 10.0f), 0.2f, Vec2d(0.0f, 0.0f), 0);
    sim.refreshParticlesOnGrid();
    // A touch on empty space catches nothing; a drag over them catches 30.
    EXPECT_FALSE(sim.computeDRCDataAt(TouchData::State_Began, Vec2d(3.0f, 17.0f), nullptr));
    EXPECT_TRUE(sim.computeDRCDataAt(TouchData::State_Moved, Vec2d(10.0f, 10.0f), nullptr));
    u32 caught = 0;
    for (u32 i = 0; i < sim.getParticleCount(); ++i)
        caught += (sim.getParticle(i)->m_flags & QD2_SoftCollisionParticle::Flag_Caught) != 0 ? 1u : 0u;
    EXPECT_EQ(caught, 30u);
    EXPECT_EQ(sim.m_caughtCount, 30u);
    // Still held after moving away.
    EXPECT_TRUE(sim.computeDRCDataAt(TouchData::State_Moved, Vec2d(3.0f, 17.0f), nullptr));
    EXPECT_FALSE(sim.computeDRCDataAt(TouchData::State_Ended, Vec2d(3.0f, 17.0f), nullptr));
    for (u32 i = 0; i < sim.getParticleCount(); ++i)
        EXPECT_EQ(sim.getParticle(i)->m_flags & QD2_SoftCollisionParticle::Flag_Caught, 0u);
}

TEST(SoftCollisionSimulation, SwarmOfNothingAndPairsNeedThreeSwarmParticles)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 4);
    sim.m_swarmRadiusFactor = 2.0f;
    sim.updateSwarmRadius();
    EXPECT_EQ(sim.m_swarmCenter, Vec2d(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(sim.m_swarmRadius, 1.5f) << "at least 1.5 cells";
    for (u32 i = 0; i < 2; ++i)
        sim.addParticle(Vec2d(4.0f + 2.0f * i, 5.0f), 0.3f, Vec2d(0.0f, 0.0f), 0);
    sim.refreshParticlesOnGrid();
    sim.updateSwarmRadius();
    sim.refreshSwarmGrid();
    sim.computeNoiseChaos();
    EXPECT_TRUE(sim.m_pairs.empty());
    sim.addParticle(Vec2d(5.0f, 6.5f), 0.3f, Vec2d(0.0f, 0.0f), 0);
    sim.refreshParticlesOnGrid();
    sim.updateSwarmRadius();
    sim.refreshSwarmGrid();
    ASSERT_EQ(sim.m_swarmParticles.size(), 3u);
    Seeder::getSharedSeeder().setSeed(7u);
    for (u32 i = 0; i < 20 && sim.m_pairs.empty(); ++i)
        sim.computeNoiseChaos();
    ASSERT_EQ(sim.m_pairs.size(), 1u);
    QD2_SoftCollisionParticle* first = sim.m_pairs[0];
    ASSERT_NE(first->m_partner, nullptr);
    EXPECT_NE(first->m_partner->m_flags & QD2_SoftCollisionParticle::Flag_PairSecond, 0u);
    // A pair whose members touch is dissolved.
    first->m_partner->m_pos = first->m_pos;
    sim.computeNoiseChaos();
    EXPECT_TRUE(sim.m_pairs.empty());
    EXPECT_EQ(first->m_partner, nullptr);
}

// Segments are filed per cell (each once, by direction) and linked by
// index, so a store grown past its reserve keeps every list valid.
TEST(SoftCollisionObstacleGrid, FilesSegmentsOncePerCellAndSurvivesStoreGrowth)
{
    QD2_SoftCollisionObstacleGrid grid;
    grid.setGeometry(Vec2d(0.0f, 0.0f), 1.0f, 4, 4);
    grid.allocate();
    grid.rasterizeLineAndres(Vec2d(1.2f, 1.5f), Vec2d(1.8f, 1.5f));
    EXPECT_EQ(grid.getSegments().size(), 9u) << "the cell and its eight neighbours";
    grid.rasterizeLineAndres(Vec2d(1.2f, 1.5f), Vec2d(1.8f, 1.5f));
    EXPECT_EQ(grid.getSegments().size(), 9u) << "the same segment is not filed twice";
    grid.rasterizeLineAndres(Vec2d(1.8f, 1.5f), Vec2d(1.2f, 1.5f));
    EXPECT_EQ(grid.getSegments().size(), 18u) << "the reverse is another segment";
    // 16 cells reserve 80 entries; file many more.
    for (u32 i = 0; i < 40; ++i)
        grid.rasterizeLineAndres(Vec2d(0.1f, 0.1f + 0.09f * i), Vec2d(3.9f, 0.2f + 0.09f * i));
    ASSERT_GT(grid.getSegments().size(), 80u);
    u32 listed = 0;
    for (u32 cell = 0; cell < grid.getCellCount(); ++cell)
        for (i32 s = grid.getCellHead(cell); s != QD2_SoftCollisionObstacleGrid::NoSegment;
             s = grid.getSegments()[s].m_next)
        {
            ASSERT_LT(static_cast<u32>(s), grid.getSegments().size());
            ++listed;
        }
    EXPECT_EQ(listed, grid.getSegments().size());
}

// A floor drawn left to right blocks a particle falling onto it from above
// (keeping its horizontal motion) and lets one rising from below through.
TEST(SoftCollisionSimulation, OneSidedFloorStopsFallingParticles)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 4);
    sim.getObstacleGrid().rasterizeLineAndres(Vec2d(1.0f, 5.0f), Vec2d(9.0f, 5.0f));
    QD2_SoftCollisionParticle* falling = sim.addParticle(Vec2d(4.0f, 5.6f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* rising = sim.addParticle(Vec2d(7.0f, 4.3f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    sim.refreshParticlesOnGrid();
    falling->m_prevPos = Vec2d(4.0f, 5.6f);
    falling->m_pos = Vec2d(4.2f, 5.2f);
    falling->m_speed = Vec2d(3.0f, -6.0f);
    rising->m_prevPos = Vec2d(7.0f, 4.3f);
    rising->m_pos = Vec2d(7.0f, 4.7f);
    sim.updateCollision();
    EXPECT_NEAR(falling->m_pos.y, 5.5f, 1e-3f);
    EXPECT_NEAR(falling->m_speed.x, 3.0f, 1e-4f);
    EXPECT_NEAR(falling->m_speed.y, 0.0f, 1e-4f);
    EXPECT_NE(falling->m_flags & QD2_SoftCollisionParticle::Flag_OnGround, 0u);
    EXPECT_FLOAT_EQ(rising->m_pos.y, 4.7f);
    EXPECT_EQ(rising->m_flags & QD2_SoftCollisionParticle::Flag_Collided, 0u);
}
// Integration: the speed takes dt x force, each limit eases by dt x
// (target - limit) from 0 and clamps the speed (x both ways, y down and up
// apart), then the move, the damping by 1 - 0.5 dt and a cleared force. A
// caught particle's limits follow its speed.
TEST(SoftCollisionSimulation, IntegrationEasesLimitsClampsAndDampsExceptCaught)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 4);
    sim.m_maxSpeedX = 10.0f;
    sim.m_maxSpeedUp = 6.0f;
    sim.m_maxSpeedDown = 8.0f;
    sim.m_dt = 0.5f;
    sim.m_invDt = 2.0f;
    QD2_SoftCollisionParticle* slow = sim.addParticle(Vec2d(5.0f, 5.0f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* fast = sim.addParticle(Vec2d(5.0f, 5.0f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* caught = sim.addParticle(Vec2d(5.0f, 5.0f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    slow->m_force = Vec2d(4.0f, -2.0f);
    fast->m_force = Vec2d(40.0f, -40.0f);
    caught->m_force = Vec2d(40.0f, -40.0f);
    caught->m_flags |= QD2_SoftCollisionParticle::Flag_Caught;
    sim.updateParticlesPosition();
    // Limits after one step: 0.5 x (10, 6, 8) = (5, 3, 4).
    EXPECT_EQ(slow->m_pos, Vec2d(6.0f, 4.5f));
    EXPECT_EQ(slow->m_speed, Vec2d(1.5f, -0.75f));
    EXPECT_EQ(slow->m_prevPos, Vec2d(5.0f, 5.0f));
    EXPECT_EQ(slow->m_force, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(fast->m_pos, Vec2d(7.5f, 3.0f)) << "(20, -20) clamped to (5, -4)";
    EXPECT_EQ(fast->m_speed, Vec2d(3.75f, -3.0f));
    EXPECT_EQ(caught->m_pos, Vec2d(15.0f, -5.0f));
    EXPECT_FLOAT_EQ(caught->m_maxSpeed[0], 20.0f);
    EXPECT_FLOAT_EQ(caught->m_maxSpeed[2], 20.0f);
}

// The swarm radius is the farthest weighted particle within 15 units of the
// centre times the factor, between 1.5 cells and 225; a pair's first member
// is pulled towards its partner with the chaos force while both are in the
// swarm, and the pair goes when one leaves it.
TEST(SoftCollisionSimulation, SwarmRadiusAndPairPull)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 40, 40, 8);
    sim.m_swarmRadiusFactor = 2.0f;
    for (const Vec2d& at : {Vec2d(5.0f, 5.0f), Vec2d(7.0f, 5.0f), Vec2d(5.0f, 7.0f), Vec2d(3.0f, 5.0f)})
        sim.addParticle(at, 0.3f, Vec2d(0.0f, 0.0f), 0);
    sim.updateSwarmRadius();
    EXPECT_NEAR(sim.m_swarmCenter.x, 5.0f, 1e-4f);
    EXPECT_NEAR(sim.m_swarmCenter.y, 5.5f, 1e-4f);
    EXPECT_NEAR(sim.m_swarmRadius, 2.0f * std::sqrt(4.25f), 1e-3f);
    // With (30, 5) the centre is (10, 5.4); that one lies beyond 15 units
    // and (3, 5) at 49.16 gives the radius.
    sim.addParticle(Vec2d(30.0f, 5.0f), 0.3f, Vec2d(0.0f, 0.0f), 0);
    sim.updateSwarmRadius();
    EXPECT_NEAR(sim.m_swarmRadius, 2.0f * std::sqrt(49.16f), 1e-2f);
    sim.m_swarmRadiusFactor = 100.0f;
    sim.updateSwarmRadius();
    EXPECT_FLOAT_EQ(sim.m_swarmRadius, 225.0f);

    QD2_SoftCollisionSimulation pairs;
    softTestSetUp(pairs, 20, 20, 2);
    pairs.m_dt = 0.1f;
    pairs.m_chaosForce = 3.0f;
    QD2_SoftCollisionParticle* a = pairs.addParticle(Vec2d(5.0f, 5.0f), 0.3f, Vec2d(0.0f, 0.0f), 0);
    QD2_SoftCollisionParticle* b = pairs.addParticle(Vec2d(8.0f, 9.0f), 0.3f, Vec2d(0.0f, 0.0f), 0);
    a->m_inSwarm = 1.0f;
    b->m_inSwarm = 1.0f;
    a->m_partner = b;
    a->m_pairTime = 5.0f;
    a->m_pairSlot = 0;
    b->m_partner = a;
    b->m_flags |= QD2_SoftCollisionParticle::Flag_PairSecond;
    pairs.m_pairs.push_back(a);
    pairs.computeNoiseChaos();
    EXPECT_NEAR(a->m_force.x, 1.8f, 1e-5f) << "3 x (0.6, 0.8)";
    EXPECT_NEAR(a->m_force.y, 2.4f, 1e-5f);
    EXPECT_EQ(b->m_force, Vec2d(0.0f, 0.0f)) << "only the first member is pulled";
    EXPECT_NEAR(a->m_pairTime, 4.9f, 1e-5f);
    b->m_inSwarm = 0.5f;
    pairs.computeNoiseChaos();
    EXPECT_TRUE(pairs.m_pairs.empty());
    EXPECT_EQ(b->m_flags & QD2_SoftCollisionParticle::Flag_PairSecond, 0u);
}

// The sprite spins by dt x angular speed, the speed decaying by 0.9 and
// driven against the horizontal motion; the splash check samples five
// particles a step, 107 apart in the list.
TEST(SoftCollisionSimulation, SpriteSpinAndSplashSampling)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 10);
    sim.m_dt = 0.1f;
    sim.m_invDt = 10.0f;
    sim.m_rotationFactor = 1.0f;
    QD2_SoftCollisionParticle* p = sim.addParticle(Vec2d(5.0f, 5.0f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    p->m_prevPos = Vec2d(4.9f, 5.0f);
    AtlasDynamicObject atlas;
    sim.updateAtlas(atlas, 3.0f);
    EXPECT_NEAR(p->m_angularSpeed, -0.1f, 1e-5f) << "-0.1 x 1 x 0.1 / 0.1";
    const f32 c = std::cos(-0.01f);
    const f32 s = std::sin(-0.01f);
    EXPECT_NEAR(p->m_orientation.x, c, 1e-6f);
    EXPECT_NEAR(p->m_orientation.y, s, 1e-6f);
    EXPECT_NEAR(p->m_side.x, -s, 1e-6f);
    EXPECT_NEAR(p->m_side.y, c, 1e-6f);

    for (u32 i = 1; i < 10; ++i)
        sim.addParticle(Vec2d(2.0f + 0.5f * i, 5.0f), 0.3f, Vec2d(0.0f, 0.0f), 0);
    sim.worldPerturbationCheck(StringID());
    EXPECT_EQ(sim.m_splashCursor, 0u) << "nothing without water splashes";
    sim.m_waterSplash = true;
    sim.worldPerturbationCheck(StringID());
    EXPECT_EQ(sim.m_splashCursor, 5u) << "7, 4, 1, 8, 5";
}

// A segment is filed in every cell its line crosses, both cells beside a
// diagonal step, with the eight neighbours of its end cells and the four of
// the others; a motion walks one cell per step of its major axis, cells
// left of the grid held at column 0.
TEST(SoftCollisionObstacleGrid, FilesEveryCellALineCrossesAndWalksMotionCells)
{
    const auto filed = [](const QD2_SoftCollisionObstacleGrid& grid)
    {
        std::set<u32> cells;
        for (u32 cell = 0; cell < grid.getCellCount(); ++cell)
            if (grid.getCellHead(cell) != QD2_SoftCollisionObstacleGrid::NoSegment)
                cells.insert(cell);
        return cells;
    };
    const auto around = [](std::set<u32>& cells, i32 x, i32 y, bool corners)
    {
        for (i32 dy = -1; dy <= 1; ++dy)
            for (i32 dx = -1; dx <= 1; ++dx)
                if (corners || dx == 0 || dy == 0)
                    cells.insert(static_cast<u32>(x + dx + (y + dy) * 10));
    };
    QD2_SoftCollisionObstacleGrid diagonal;
    diagonal.setGeometry(Vec2d(0.0f, 0.0f), 1.0f, 10, 10);
    diagonal.allocate();
    diagonal.rasterizeLineAndres(Vec2d(1.5f, 1.5f), Vec2d(3.5f, 3.5f));
    std::set<u32> expected;
    around(expected, 1, 1, true);
    for (const auto& at : {std::pair(2, 1), std::pair(1, 2), std::pair(2, 2), std::pair(3, 2), std::pair(2, 3)})
        around(expected, at.first, at.second, false);
    around(expected, 3, 3, true);
    EXPECT_EQ(filed(diagonal), expected);
    EXPECT_EQ(diagonal.getSegments().size(), 19u);

    // Mostly vertical, (1, 1) to (2, 4): a straight step to (1, 2), a
    // corner step through (1, 3) and (2, 2) to (2, 3), a straight step to
    // (2, 4).
    QD2_SoftCollisionObstacleGrid steep;
    steep.setGeometry(Vec2d(0.0f, 0.0f), 1.0f, 10, 10);
    steep.allocate();
    steep.rasterizeLineAndres(Vec2d(1.5f, 1.5f), Vec2d(2.5f, 4.5f));
    expected.clear();
    around(expected, 1, 1, true);
    for (const auto& at : {std::pair(1, 2), std::pair(1, 3), std::pair(2, 2), std::pair(2, 3)})
        around(expected, at.first, at.second, false);
    around(expected, 2, 4, true);
    EXPECT_EQ(filed(steep), expected);

    const auto walked = [&diagonal](const Vec2d& a, const Vec2d& b)
    {
        diagonal.rasterizeCollisionLineSimple(a, b);
        return std::vector<u32>(diagonal.getLineCells().begin(), diagonal.getLineCells().end());
    };
    EXPECT_EQ(walked(Vec2d(1.5f, 1.5f), Vec2d(4.5f, 2.5f)), (std::vector<u32>{11u, 12u, 23u, 24u}));
    EXPECT_EQ(walked(Vec2d(-3.5f, 1.5f), Vec2d(1.5f, 1.5f)), (std::vector<u32>{10u, 11u}));
}

// The response: into the surface, the particle sits against it, keeps
// 1 - friction of its slide and loses (1 + restitution) of its speed into
// the surface; leaving it, the slide is corrected and the correction added
// to the speed. Only a surface below sets "on ground".
TEST(SoftCollisionSimulation, ContactResponseSlidesBouncesOrFollowsTheSurface)
{
    QD2_SoftCollisionSimulation sim;
    softTestSetUp(sim, 10, 10, 1);
    sim.m_restitution = 0.5f;
    sim.m_friction = 0.5f;
    QD2_SoftCollisionParticle* p = sim.addParticle(Vec2d(4.0f, 2.2f), 0.5f, Vec2d(0.0f, 0.0f), 0);
    p->m_pos = Vec2d(4.0f, 2.2f);
    p->m_collisionStart = Vec2d(3.0f, 3.0f);
    p->m_speed = Vec2d(10.0f, -8.0f);
    sim.updateCollisionReplacement(Vec2d(3.6f, 2.0f), Vec2d(0.0f, -1.0f), p);
    EXPECT_EQ(p->m_pos, Vec2d(3.8f, 2.5f)) << "C (3.6, 2.5) plus half the slide of 0.4";
    EXPECT_EQ(p->m_speed, Vec2d(10.0f, 4.0f)) << "-8 - 1.5 x (-8)";
    EXPECT_EQ(p->m_collisionStart, Vec2d(3.6f, 2.5f));
    const u8 both = QD2_SoftCollisionParticle::Flag_OnGround | QD2_SoftCollisionParticle::Flag_Collided;
    EXPECT_EQ(p->m_flags & both, both);

    sim.m_friction = 0.0f;
    p->m_pos = Vec2d(4.0f, 2.45f);
    p->m_collisionStart = Vec2d(3.0f, 2.4f);
    p->m_speed = Vec2d(1.0f, 1.0f);
    sim.updateCollisionReplacement(Vec2d(3.9f, 2.0f), Vec2d(0.0f, -1.0f), p);
    EXPECT_NEAR(p->m_pos.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p->m_pos.y, 2.5f, 1e-5f);
    EXPECT_NEAR(p->m_speed.y, 1.05f, 1e-5f) << "the correction of 0.05 as it is";

    p->m_pos = Vec2d(4.2f, 5.0f);
    p->m_collisionStart = Vec2d(3.0f, 5.0f);
    sim.updateCollisionReplacement(Vec2d(4.5f, 5.0f), Vec2d(1.0f, 0.0f), p);
    EXPECT_EQ(p->m_flags & both, QD2_SoftCollisionParticle::Flag_Collided) << "a wall";
}

// A cell size of 2: the grid is 40 x 20 world units, its polygon listed
// from the origin anticlockwise from the top-left, and the edge zone is 3.5
// cells (7 units) deep on each side.
TEST(SoftCollisionSimulation, GridGeometryAndEdgeZoneScaleWithTheCellSize)
{
    QD2_SoftCollisionSimulation sim;
    ASSERT_TRUE(sim.initSimulation(nullptr, 2.0f));
    EXPECT_EQ(sim.m_cellCount, 200);
    EXPECT_FLOAT_EQ(sim.m_gridMax.x, 40.0f);
    EXPECT_FLOAT_EQ(sim.m_gridMax.y, 20.0f);
    const Vec2d corners[4] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 20.0f), Vec2d(40.0f, 20.0f), Vec2d(40.0f, 0.0f)};
    ASSERT_EQ(sim.m_gridShape.getVertexCount(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(sim.m_gridShape.getVertex()[i].x, corners[i].x) << i;
        EXPECT_FLOAT_EQ(sim.m_gridShape.getVertex()[i].y, corners[i].y) << i;
    }
    sim.m_gridOrigin = Vec2d(10.0f, -4.0f); // the zone is measured from the origin
    const std::pair<Vec2d, bool> points[] = {
        {Vec2d(16.9f, 6.0f), true},  {Vec2d(17.0f, 6.0f), false}, {Vec2d(43.1f, 6.0f), true},
        {Vec2d(43.0f, 6.0f), false}, {Vec2d(30.0f, 2.9f), true},  {Vec2d(30.0f, 3.0f), false},
        {Vec2d(30.0f, 9.1f), true},  {Vec2d(30.0f, 9.0f), false},
    };
    for (const auto& point : points)
        EXPECT_EQ(sim.isInEdgeZone(point.first), point.second) << point.first.x << ", " << point.first.y;
}

// A new particle's repulsion rises from 0 to ten times its weight over one
// second while its speed is damped by 0.8 + 0.2 x age; at age 1 the damping
// stops. Each update clears the collided flag.
TEST(SoftCollisionParticle, UpdateRampsTheRepulsionAndDampsTheFirstSecond)
{
    QD2_SoftCollisionParticle p(0, Vec2d(1.0f, 2.0f), 2.0f, 0.5f, 50.0f, 0);
    EXPECT_FLOAT_EQ(p.m_invMass, 0.5f);
    p.m_speed = Vec2d(10.0f, -5.0f);
    struct Step
    {
        f32 dt, repulsion, speedX, age;
    } steps[] = {
        {0.25f, 125.0f, 8.0f, 0.25f}, // x 0.8
        {0.25f, 250.0f, 6.8f, 0.5f},  // x 0.85
        {0.6f, 500.0f, 6.12f, 1.0f},  // x 0.9, age capped at 1
        {0.25f, 500.0f, 6.12f, 1.0f}, // no damping from age 1
    };
    for (const Step& s : steps)
    {
        p.m_flags = QD2_SoftCollisionParticle::Flag_Collided | QD2_SoftCollisionParticle::Flag_OnGround;
        p.update(s.dt);
        EXPECT_NEAR(p.m_repulsion, s.repulsion, 1e-3f) << s.age;
        EXPECT_NEAR(p.m_speed.x, s.speedX, 1e-4f) << s.age;
        EXPECT_NEAR(p.m_speed.y, -s.speedX * 0.5f, 1e-4f) << s.age;
        EXPECT_FLOAT_EQ(p.m_age, s.age);
        EXPECT_EQ(p.m_flags, QD2_SoftCollisionParticle::Flag_OnGround);
    }
    EXPECT_FLOAT_EQ(p.m_rampTimer, 0.0f);
}

// The orientation moves half way to a target in front of it (snapping when
// within 1e-5 squared), jumps to one behind or beside it, and is then
// normalised; the sprite's up axis is turned so that it still points up
// when the particle faces left.
TEST(SoftCollisionParticle, OrientationTurnsTowardsItsTarget)
{
    struct Case
    {
        const char* name;
        Vec2d orientation, target, expected, side, last;
    } cases[] = {
        {"in front: half way, normalised", Vec2d(1.0f, 0.0f), Vec2d(0.6f, 0.8f), Vec2d(0.894427f, 0.447214f),
         Vec2d(-0.447214f, 0.894427f), Vec2d(0.894427f, 0.447214f)},
        {"beside: at once", Vec2d(1.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 0.0f),
         Vec2d(0.0f, 1.0f)},
        {"facing left", Vec2d(-1.0f, 0.0f), Vec2d(-1.0f, 0.0f), Vec2d(-1.0f, 0.0f), Vec2d(0.0f, 1.0f),
         Vec2d(-1.0f, 0.0f)},
        {"no target: last orientation kept", Vec2d(1.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f),
         Vec2d(1.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        QD2_SoftCollisionParticle p(0, Vec2d(0.0f, 0.0f), 1.0f, 0.5f, 50.0f, 0);
        p.m_orientation = c.orientation;
        p.m_targetOrientation = c.target;
        p.m_orientationTimer = 0.5f;
        p.updateOrientation(0.2f);
        EXPECT_NEAR(p.m_orientation.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_orientation.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_side.x, c.side.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_side.y, c.side.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_lastOrientation.x, c.last.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_lastOrientation.y, c.last.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_orientationTimer, 0.3f, 1e-6f) << c.name;
    }
}

// The target direction is towards the target in the air, the last motion
// on the ground or when asked (flattened along the contact normal on the
// ground); a motion of 0.05 or less gives the side of the last orientation.
TEST(SoftCollisionParticle, TargetOrientationFromTheTargetOrTheLastMotion)
{
    struct Case
    {
        const char* name;
        u8 flags;
        bool useMotion;
        Vec2d motion, expected;
    } cases[] = {
        {"in the air: towards the target", 0, false, Vec2d(1.0f, 1.0f), Vec2d(0.6f, 0.8f)},
        {"asked: the motion", 0, true, Vec2d(0.0f, -2.0f), Vec2d(0.0f, -1.0f)},
        {"a short motion: the last side", 0, true, Vec2d(0.02f, 0.02f), Vec2d(-1.0f, 0.0f)},
        {"on the ground: along the floor", QD2_SoftCollisionParticle::Flag_OnGround, false, Vec2d(1.0f, 1.0f),
         Vec2d(0.999986f, 0.0f)},
        {"caught: unchanged", QD2_SoftCollisionParticle::Flag_Caught, false, Vec2d(1.0f, 1.0f), Vec2d(0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        QD2_SoftCollisionParticle p(0, Vec2d(2.0f, 3.0f), 1.0f, 0.5f, 50.0f, 0);
        p.m_prevPos = Vec2d(2.0f, 3.0f) - c.motion;
        p.m_flags = c.flags;
        p.m_contactNormal = Vec2d(0.0f, -1.0f);
        p.m_lastOrientation = Vec2d(-0.5f, 0.5f);
        p.m_targetOrientation = Vec2d(0.0f, 1.0f);
        p.checkTargetOrientation(Vec2d(5.0f, 7.0f), c.useMotion);
        EXPECT_NEAR(p.m_targetOrientation.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.m_targetOrientation.y, c.expected.y, 1e-5f) << c.name;
    }
}
} // namespace ZOR
