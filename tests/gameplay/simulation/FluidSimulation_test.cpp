// The fluid: a seeded run pouring into a pool over a floor polyline, the
// surface estimate against a count of its own and its row rules, the
// repulsion law, digging, the emitter's rate and draws, walls and refill,
// life by company, compaction on deletion, steps of zero and the sounds.

#include "FxPlayRecorder.h"
#include "core/math/AABB.h"
#include "core/object/IdServer.h"
#include "core/random/Seeder.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulation.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
constexpr f32 FluidTestStep = 1.0f / 30.0f;

class FluidSimulationTest : public ::testing::Test
{
protected:
    FluidSimulationTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
    }
    ~FluidSimulationTest() override
    {
        m_floor.reset();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    void addFloor(f32 y)
    {
        m_floor = std::make_unique<PolyLine>();
        m_floor->addPoint(Vec2d(-2.0f, y));
        m_floor->addPoint(Vec2d(12.0f, y));
        m_floor->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(m_floor.get(), 2, 0.0f);
    }

    // A 20 x 10 fluid of half-unit cells at (0, 0), particles of a quarter
    // unit, no emission until the test asks.
    void setUp(QD2_FluidSimulation& fluid, u32 maxParticles)
    {
        ASSERT_TRUE(fluid.initSimulation(nullptr, 0.5f));
        fluid.m_stiffness = 50.0f;
        fluid.m_spawnRate = 0;
        fluid.initFluidSimulationData(maxParticles, 9.81f, 1.0f, 0.5f, 0.5f, false);
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<PolyLine> m_floor;
};

f32 fluidTestSegmentDistSq(const Vec2d& p, const Vec2d& a, const Vec2d& b)
{
    const Vec2d ab = b - a;
    const f32 lengthSq = ab.x * ab.x + ab.y * ab.y;
    f32 t = lengthSq > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSq : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Vec2d d = p - (a + ab * t);
    return d.x * d.x + d.y * d.y;
}
} // namespace

// Ten seconds of pouring at 60 particles a second onto a floor 2 cells
// above the grid's bottom: every update ends with every particle above the
// floor, the surface estimate matches a count made from the positions, and
// the whole run repeats exactly with the same seed.
TEST_F(FluidSimulationTest, SeededPourOntoAFloorSettlesAndGivesTheSurface)
{
    addFloor(1.0f);
    std::vector<f32> firstRun;
    for (u32 run = 0; run < 2; ++run)
    {
        Seeder::getSharedSeeder().setSeed(42u);
        QD2_FluidSimulation fluid;
        setUp(fluid, 300);
        fluid.m_spawnRate = 60;
        fluid.m_spawnPos = Vec2d(5.0f, 3.5f);
        fluid.m_spawnDir = Vec2d(0.0f, -1.0f);
        fluid.m_spawnSpeed = 1.0f;
        for (u32 i = 0; i < 300; ++i)
        {
            fluid.update(FluidTestStep);
            for (u32 k = 0; k < fluid.getParticleCount(); ++k)
                ASSERT_GT(fluid.getParticle(k)->m_pos.y, 1.0f) << "update " << i << " particle " << k;
        }
        ASSERT_GT(fluid.getParticleCount(), 100u);
        std::vector<f32> positions;
        for (u32 k = 0; k < fluid.getParticleCount(); ++k)
        {
            positions.push_back(fluid.getParticle(k)->m_pos.x);
            positions.push_back(fluid.getParticle(k)->m_pos.y);
        }
        if (run == 0)
        {
            firstRun = positions;
            // The surface over a box resting on the floor, recounted here:
            // rows from the one under the box, a row filled when one of its
            // cells holds the cell's area in particle discs (two discs of a
            // quarter unit for a half-unit cell), stopping after three empty
            // rows.
            const Vec2d lo(3.0f, 1.0f);
            const Vec2d hi(7.0f, 2.0f);
            const Vec2d surface = fluid.getAverageSurfacePointOnSpecificZone(lo, hi, 1.0f, 20, 0);
            const i32 x0 = static_cast<i32>((lo.x - 0.5f) / 0.5f);
            const i32 x1 = static_cast<i32>((hi.x + 1.0f) / 0.5f);
            const i32 y0 = static_cast<i32>((lo.y - 0.5f) / 0.5f);
            u32 counts[10][20] = {};
            for (u32 k = 0; k < fluid.getParticleCount(); ++k)
            {
                const Vec2d& p = fluid.getParticle(k)->m_pos;
                ++counts[static_cast<i32>(p.y / 0.5f)][static_cast<i32>(p.x / 0.5f)];
            }
            const f32 disc = 3.14159265f * 0.25f * 0.25f;
            u32 rows = 0;
            u32 gap = 0;
            for (i32 row = y0; row < 10 && gap <= 2; ++row)
            {
                bool filled = false;
                for (i32 col = x0; col < x1; ++col)
                    filled = filled || static_cast<f32>(counts[row][col]) * disc >= 0.25f;
                if (filled)
                {
                    ++rows;
                    gap = 0;
                }
                else if (rows > 0)
                {
                    ++gap;
                }
            }
            EXPECT_GT(rows, 0u);
            EXPECT_FLOAT_EQ(surface.x, 5.0f);
            EXPECT_FLOAT_EQ(surface.y, 1.0f + 0.5f * static_cast<f32>(rows));
        }
        else
        {
            EXPECT_EQ(positions, firstRun) << "the seeded run repeats";
        }
    }
}

// Digging is rasterised: each cell near the dig is judged by its centre C
// (corner + half a cell; cells of 0.5 from the origin here), and its
// particles go when strictly within R = cell + radius of one point: the
// start (a point dig, or C behind the start), the end (C past the end) or
// C's foot on the segment (C within R of the segment's line); the ends ask
// |C - end|^2 < R^2 + 2 cell^2. A dig far in depth does nothing.
namespace
{
f32 fluidTestDigDistSq(const Vec2d& p, const Vec2d& from, const Vec2d& to, f32 radius, bool& judged)
{
    const f32 cell = 0.5f;
    const f32 r = cell + radius;
    const f32 reachSq = r * r + 2.0f * cell * cell;
    const Vec2d centre(std::floor(p.x / cell) * cell + 0.25f, std::floor(p.y / cell) * cell + 0.25f);
    const auto sq = [](const Vec2d& v) { return v.x * v.x + v.y * v.y; };
    judged = true;
    const Vec2d along = to - from;
    if (sq(along) < 0.00001f)
    {
        judged = sq(centre - from) < reachSq;
        return sq(p - from);
    }
    const Vec2d u = along * (1.0f / std::sqrt(sq(along)));
    const Vec2d c = centre - from;
    const f32 t = u.x * c.x + u.y * c.y;
    if (t < 0.0f)
    {
        judged = sq(c) < reachSq;
        return sq(p - from);
    }
    if (u.x * (centre.x - to.x) + u.y * (centre.y - to.y) > 0.0f)
    {
        judged = sq(centre - to) < reachSq;
        return sq(p - to);
    }
    judged = std::fabs(u.x * c.y - u.y * c.x) < r;
    return sq(p - (from + u * t));
}
} // namespace

TEST_F(FluidSimulationTest, DigRemovesTheParticlesEachCellCentreChoosesWithinReach)
{
    QD2_FluidSimulation fluid;
    setUp(fluid, 200);
    fluid.update(FluidTestStep); // sets the step
    for (u32 i = 0; i < 160; ++i)
        fluid.addFluidParticle(Vec2d(1.0f + 0.05f * static_cast<f32>(i % 16) * 5.0f, 1.0f + 0.17f * (i / 16)), 0.0f,
                               Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
    fluid.refreshParticlesOnGrid();
    struct Case
    {
        Vec2d from;
        Vec2d to;
        f32 radius;
    } cases[] = {{Vec2d(2.0f, 1.3f), Vec2d(6.3f, 2.6f), 0.2f},
                 {Vec2d(4.0f, 2.0f), Vec2d(4.0f, 2.0f), 0.35f},
                 {Vec2d(1.2f, 2.5f), Vec2d(2.2f, 1.0f), 0.1f}};
    bool someWithinReachStay = false;
    for (const Case& c : cases)
    {
        const f32 reach = 0.5f + c.radius;
        std::vector<Vec2d> keep;
        for (u32 k = 0; k < fluid.getParticleCount(); ++k)
        {
            const Vec2d& p = fluid.getParticle(k)->m_pos;
            bool judged = false;
            const bool goes = fluidTestDigDistSq(p, c.from, c.to, c.radius, judged) < reach * reach && judged;
            // Whatever lies within the dig radius itself goes.
            if (fluidTestSegmentDistSq(p, c.from, c.to) < c.radius * c.radius)
            {
                EXPECT_TRUE(goes) << p.x << ", " << p.y;
            }
            if (!goes)
            {
                keep.push_back(p);
                someWithinReachStay |= fluidTestSegmentDistSq(p, c.from, c.to) < reach * reach;
            }
        }
        ASSERT_LT(keep.size(), fluid.getParticleCount());
        EventDigging far;
        far.setDigFrom(c.from);
        far.setDigTo(c.to);
        far.setDigRadius(c.radius);
        far.setDigZ(1.5f);
        fluid.processDigging(&far);
        EXPECT_GT(fluid.getParticleCount(), keep.size()) << "1.5 depth units away: ignored";
        EventDigging dig = far;
        dig.setDigZ(0.2f);
        fluid.processDigging(&dig);
        ASSERT_EQ(fluid.getParticleCount(), keep.size());
        for (u32 k = 0; k < fluid.getParticleCount(); ++k)
        {
            const Vec2d& p = fluid.getParticle(k)->m_pos;
            EXPECT_NE(std::find(keep.begin(), keep.end(), p), keep.end()) << p.x << ", " << p.y;
            EXPECT_EQ(fluid.getParticle(k)->m_index, static_cast<i32>(k));
        }
    }
    EXPECT_TRUE(someWithinReachStay) << "the fixture shows particles the centres leave";
}

// Along a level dig from (1, 2) to (4, 2) of radius 0.1 (R 0.6): (2.51, 2)
// sits in the cell centred (2.75, 2.25), whose foot (2.75, 2) it is 0.24
// from; (2.74, 2.55) is 0.55 from the segment but its cell's centre
// (2.75, 2.75) is 0.75 from the line, so it stays; (0.45, 2) lies in the
// cell centred (0.25, 2.25), behind the start and within reach, 0.55 from
// the start; (4.62, 2) is 0.62 past the end, beyond R.
TEST_F(FluidSimulationTest, DigAlongASegmentMeasuresFromTheFootOfEachCellCentre)
{
    QD2_FluidSimulation fluid;
    setUp(fluid, 16);
    fluid.update(FluidTestStep);
    const Vec2d points[] = {Vec2d(2.51f, 2.0f), Vec2d(2.74f, 2.55f), Vec2d(0.45f, 2.0f), Vec2d(4.62f, 2.0f)};
    for (const Vec2d& p : points)
        fluid.addFluidParticle(p, 0.0f, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
    fluid.refreshParticlesOnGrid();
    EventDigging dig;
    dig.setDigFrom(Vec2d(1.0f, 2.0f));
    dig.setDigTo(Vec2d(4.0f, 2.0f));
    dig.setDigRadius(0.1f);
    dig.setDigZ(0.0f);
    fluid.processDigging(&dig);
    ASSERT_EQ(fluid.getParticleCount(), 2u);
    EXPECT_EQ(fluid.getParticle(0)->m_pos, points[3]);
    EXPECT_EQ(fluid.getParticle(1)->m_pos, points[1]);
}

// Positions reaching the grid's cell lookups may be NaN (a dig, a surface
// query at broken coordinates): the cell conversions give their stated
// result (no cell) instead of an undefined one, and nothing is removed.
TEST_F(FluidSimulationTest, NaNCoordinatesReachNoCellAndRemoveNothing)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    QD2_FluidSimulation fluid;
    setUp(fluid, 64);
    fluid.update(FluidTestStep);
    for (u32 i = 0; i < 16; ++i)
        fluid.addFluidParticle(Vec2d(2.0f + 0.3f * static_cast<f32>(i), 2.0f), 0.0f, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
    fluid.refreshParticlesOnGrid();
    struct Case
    {
        Vec2d from;
        Vec2d to;
        f32 radius;
    } cases[] = {{Vec2d(nan, 2.0f), Vec2d(4.0f, 2.0f), 0.5f},
                 {Vec2d(2.0f, nan), Vec2d(nan, nan), 0.5f},
                 {Vec2d(2.0f, 2.0f), Vec2d(4.0f, 2.0f), nan}};
    for (const Case& c : cases)
    {
        EventDigging dig;
        dig.setDigFrom(c.from);
        dig.setDigTo(c.to);
        dig.setDigRadius(c.radius);
        dig.setDigZ(0.0f);
        fluid.processDigging(&dig);
        EXPECT_EQ(fluid.getParticleCount(), 16u);
    }
    const Vec2d surface = fluid.getAverageSurfacePointOnSpecificZone(Vec2d(nan, 2.0f), Vec2d(4.0f, nan), 1.0f, 20, 0);
    (void)surface;
    for (int frame = 0; frame < 3; ++frame)
        fluid.update(FluidTestStep);
    EXPECT_EQ(fluid.getParticleCount(), 16u);
}

// 10 per 60 updates is one every sixth update; 90 alternates 1 and 2.
// Six draws per particle, the third unused.
TEST_F(FluidSimulationTest, EmitterRateAndDraws)
{
    struct Case
    {
        i32 rate;
        std::vector<u32> perUpdate;
    } cases[] = {{10, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}}, {90, {1, 2, 1, 2}}, {0, {0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        QD2_FluidSimulation fluid;
        setUp(fluid, 100);
        fluid.m_spawnRate = c.rate;
        fluid.m_spawnPos = Vec2d(5.0f, 3.0f);
        fluid.m_dt = FluidTestStep;
        fluid.m_invDt = 1.0f / FluidTestStep;
        for (u32 expected : c.perUpdate)
        {
            const u32 before = fluid.getParticleCount();
            fluid.updateSpawn();
            EXPECT_EQ(fluid.getParticleCount() - before, expected);
        }
    }
    QD2_FluidSimulation fluid;
    setUp(fluid, 100);
    fluid.m_spawnRate = 60;
    fluid.m_spawnPos = Vec2d(5.0f, 3.0f);
    fluid.m_spawnDir = Vec2d(0.0f, 1.0f);
    fluid.m_spawnSpeed = 2.0f;
    fluid.m_spawnAngle = 0.0f;
    fluid.m_dt = FluidTestStep;
    fluid.m_invDt = 1.0f / FluidTestStep;
    Seeder::getSharedSeeder().setSeed(99u);
    Seeder reference(99u);
    const f32 r1 = reference.getFloat();
    const f32 r2 = reference.getFloat();
    reference.getFloat();
    reference.getFloat();
    const f32 r5 = reference.getFloat();
    reference.getFloat();
    fluid.updateSpawn();
    ASSERT_EQ(fluid.getParticleCount(), 1u);
    const QD2_FluidSimulationParticle* p = fluid.getParticle(0);
    EXPECT_FLOAT_EQ(p->m_pos.x, 5.0f + 0.3f * r1 - 0.15f);
    EXPECT_FLOAT_EQ(p->m_pos.y, 3.0f + 0.3f * r2 - 0.15f);
    EXPECT_EQ((p->m_color >> 8) & 0xFFu, static_cast<u32>(r5 * 256.0f));
    EXPECT_NEAR(p->m_force.y * FluidTestStep, 2.0f, 1e-4f) << "the first step gives the emission speed";
    EXPECT_EQ(Seeder::getSharedSeeder().getState(), reference.getState());
}

// Alone, a particle loses half its alpha a second (255 -> 251 in one
// update of 1/30 s) and goes after about two seconds; deleting compacts
// the list into the records in place.
TEST_F(FluidSimulationTest, LifeByCompanyAndCompaction)
{
    QD2_FluidSimulation fluid;
    setUp(fluid, 8);
    fluid.update(FluidTestStep);
    QD2_FluidSimulationParticle* a = fluid.addFluidParticle(Vec2d(2.0f, 3.0f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000001u);
    fluid.addFluidParticle(Vec2d(5.0f, 3.0f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000002u);
    fluid.addFluidParticle(Vec2d(8.0f, 3.0f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000003u);
    fluid.refreshParticlesOnGrid();
    fluid.updateStateAndCommunication();
    EXPECT_EQ(a->m_color >> 24, 251u);
    fluid.delParticle(a);
    ASSERT_EQ(fluid.getParticleCount(), 2u);
    EXPECT_EQ(fluid.getParticle(0), a) << "record 0 stays in slot 0";
    EXPECT_EQ(a->m_color & 0xFFu, 3u) << "with the last particle's data";
    EXPECT_EQ(a->m_index, 0);
    EXPECT_EQ(fluid.getCellHead(16, 6), a) << "and its place in the last particle's cell";
    fluid.delParticle(fluid.getParticle(1)); // the last: only shortens
    EXPECT_EQ(fluid.getParticleCount(), 1u);
    u32 updates = 0;
    while (fluid.getParticleCount() > 0 && updates < 200)
    {
        fluid.refreshParticlesOnGrid();
        fluid.computeParticlesForce();
        fluid.updateStateAndCommunication();
        ++updates;
    }
    EXPECT_NEAR(static_cast<f32>(updates) * FluidTestStep, 2.0f, 0.1f);
}

// A paused layer steps with dt 0: nothing is emitted (no velocity / 0),
// nothing moves; a particle below the floor line is removed next update.
TEST_F(FluidSimulationTest, StepsOfZeroDoNothingAndTheFloorLineRemoves)
{
    QD2_FluidSimulation fluid;
    setUp(fluid, 8);
    fluid.m_spawnRate = 60;
    fluid.m_spawnSpeed = 3.0f;
    fluid.m_spawnDir = Vec2d(1.0f, 0.0f);
    fluid.m_spawnPos = Vec2d(5.0f, 3.0f);
    fluid.update(0.0f);
    EXPECT_EQ(fluid.getParticleCount(), 0u);
    fluid.update(FluidTestStep);
    ASSERT_EQ(fluid.getParticleCount(), 1u);
    EXPECT_TRUE(std::isfinite(fluid.getParticle(0)->m_pos.x));
    fluid.m_spawnRate = 0;
    fluid.getParticle(0)->m_pos = Vec2d(5.0f, 0.7f); // below origin + 1.5 cells
    fluid.update(FluidTestStep);
    EXPECT_EQ(fluid.getParticleCount(), 0u);
}

TEST_F(FluidSimulationTest, SurfaceOfAnEmptyZoneIsItsBottom)
{
    QD2_FluidSimulation fluid;
    fluid.m_gridHeight = 40;
    setUp(fluid, 8);
    EXPECT_EQ(fluid.getAverageSurfacePointOnSpecificZone(Vec2d(2.0f, 2.0f), Vec2d(4.0f, 3.0f), 1.0f, 20, 0),
              Vec2d(3.0f, 2.0f));
    QD2_SoftCollisionSimulationFluid idle; // never set up
    EXPECT_EQ(idle.getAverageSurfacePointOnSpecificZone(Vec2d(2.0f, 2.0f), Vec2d(4.0f, 3.0f), 1.0f, 20, 0),
              Vec2d(3.0f, 2.0f));
}

namespace
{
// Records the particles the overlap pass finds against an actor.
class FluidOverlapRecorder : public QD2_FluidSimulation
{
public:
    bool computeOverlapAction(QD2_FluidSimulationParticle* particle, Actor* actor) override
    {
        m_overlaps.push_back({particle->m_pos, actor});
        return QD2_FluidSimulation::computeOverlapAction(particle, actor);
    }
    std::vector<std::pair<Vec2d, Actor*>> m_overlaps;
};

// An actor whose physical shape is a circle around it.
class FluidWadingActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventQueryPhysShape::GetClassCRCStatic()))
        {
            auto* query = static_cast<EventQueryPhysShape*>(event);
            query->setShape(&m_circle);
            query->setPosition(get2DPos());
        }
        Actor::onEvent(event);
    }
    PhysShapeCircle m_circle{0.5f};
};
} // namespace

// The overlap pass: with actors taken into account, the actors whose shape
// overlaps the grid are gathered, and the first full particle of the cells
// around each is tested against its shape; faint particles and particles
// off the shape are not reported. Without the flag nothing is gathered or
// tested.
TEST_F(FluidSimulationTest, OverlapPassTestsFullParticlesAgainstGatheredActors)
{
    AIManager manager;
    AIManager* previous = AIManager::s_instance;
    AIManager::s_instance = &manager;
    Actor owner;
    owner.setAABB(AABB(Vec2d(0.0f, 0.0f), Vec2d(10.0f, 5.0f)));
    FluidWadingActor wader;
    wader.set2DPos(Vec2d(5.0f, 2.0f));
    manager.addActor(ActorRef(wader.getRef()), DepthRange(0.0f));

    for (bool interact : {true, false})
    {
        SCOPED_TRACE(interact ? "with actors" : "without actors");
        FluidOverlapRecorder fluid;
        ASSERT_TRUE(fluid.initSimulation(&owner, 0.5f));
        fluid.m_interactWithActors = interact;
        fluid.m_spawnRate = 0;
        fluid.initFluidSimulationData(16, 9.81f, 1.0f, 0.5f, 0.5f, false);
        const u32 full = 0xFFFFFFFFu;
        fluid.addFluidParticle(Vec2d(5.3f, 2.1f), 0.0f, Vec2d(0.0f, 0.0f), full);        // on the shape
        fluid.addFluidParticle(Vec2d(4.4f, 2.1f), 0.0f, Vec2d(0.0f, 0.0f), 0x80FFFFFFu); // on it, faint
        fluid.addFluidParticle(Vec2d(6.2f, 2.1f), 0.0f, Vec2d(0.0f, 0.0f), full);        // near, off the shape
        fluid.addFluidParticle(Vec2d(1.2f, 1.2f), 0.0f, Vec2d(0.0f, 0.0f), full);        // far away
        fluid.refreshParticlesOnGrid();

        fluid.getActorsInSimulation(&owner);
        fluid.refreshPlayersGrid();
        if (!interact)
        {
            EXPECT_TRUE(fluid.m_playersData.empty());
            EXPECT_TRUE(fluid.m_overlaps.empty());
            continue;
        }
        ASSERT_EQ(fluid.m_playersData.size(), 1u);
        EXPECT_EQ(fluid.m_playersData[0].m_actor, &wader);
        EXPECT_EQ(fluid.m_playersData[0].m_pos, Vec2d(5.0f, 2.0f));
        ASSERT_EQ(fluid.m_overlaps.size(), 1u);
        EXPECT_EQ(fluid.m_overlaps[0].first, Vec2d(5.3f, 2.1f));
        EXPECT_EQ(fluid.m_overlaps[0].second, &wader);

        // An actor out of the grid's box is not gathered.
        wader.set2DPos(Vec2d(30.0f, 2.0f));
        fluid.getActorsInSimulation(&owner);
        EXPECT_TRUE(fluid.m_playersData.empty());
        wader.set2DPos(Vec2d(5.0f, 2.0f));
    }
    manager.removeActor(ActorRef(wader.getRef()), DepthRange(0.0f));
    AIManager::s_instance = previous;
}
} // namespace ZOR

namespace ZOR
{
// The fluid's effects through its actor's effect controller: the emission
// sound plays while the emitter emits and stops half a second after its last
// particle; the flow sound starts once and stays; effects bound to particles
// follow the share of the emitter's total that lives, one start a frame; the
// touch plays its catch and release effects.
TEST_F(FluidSimulationTest, SoundsAndEffectsFollowTheEmitterTheParticlesAndTheTouch)
{
    Singletons::get();
    FxPlayRecorder audio;
    const StringID flow("flow"), emit("emit"), caught("catch"), released("release"), spark("spark");
    FXControllerComponent_Template fxTemplate;
    FxPlayRecorder::addControls(fxTemplate, {flow, emit, caught, released, spark});
    Actor owner;
    audio.addSoundComponent(owner, {flow, emit, caught, released, spark});
    auto* fx = new FXControllerComponent();
    fx->setActor(&owner);
    fx->setTemplate(&fxTemplate);
    owner.addComponent(fx);
    fx->onActorLoaded(Pickable::HotReloadType_None);
    auto count = [fx](const StringID& name)
    {
        u32 n = 0;
        for (const StringID& playing : FxPlayRecorder::playing(*fx))
            n += playing == name ? 1u : 0u;
        return n;
    };

    QD2_FluidSimulation fluid;
    ASSERT_TRUE(fluid.initSimulation(&owner, 0.5f));
    fluid.m_fxController = fx;
    fluid.initSound(flow, emit, caught, released, 5.0f);
    fluid.m_spawnRate = 60; // one particle an update
    fluid.m_maxSpawned = 10;
    fluid.m_spawnPos = Vec2d(5.0f, 3.0f);
    fluid.m_specificFxEnabled = true;
    fluid.m_specificFxName = spark;
    fluid.m_specificFxMax = 2;
    fluid.initFluidSimulationData(32, 9.81f, 1.0f, 0.5f, 0.5f, false);

    const f32 step = 1.0f / 60.0f;
    fluid.update(step);
    EXPECT_EQ(fluid.getParticleCount(), 1u);
    EXPECT_EQ(count(emit), 1u);
    EXPECT_EQ(count(flow), 1u);
    EXPECT_EQ(count(spark), 0u) << "2 x 1/10 rounds down to none";
    for (int i = 0; i < 9; ++i)
        fluid.update(step);
    EXPECT_EQ(fluid.m_spawnedCount, 10u);
    EXPECT_EQ(count(spark), 2u) << "2 x 10/10, one started a frame";
    EXPECT_EQ(count(emit), 1u) << "one emission sound, moved along";

    // The emitter is spent: its sound stops once half a second has passed.
    for (int i = 0; i < 29; ++i)
        fluid.update(step);
    EXPECT_EQ(count(emit), 1u);
    fluid.update(step);
    fluid.update(step);
    EXPECT_EQ(count(emit), 0u);
    EXPECT_EQ(count(flow), 1u) << "the flow sound is never stopped";

    fluid.DRCJustCaughtParticles();
    EXPECT_EQ(count(caught), 1u);
    fluid.DRCJustReleaseParticles();
    EXPECT_EQ(count(released), 1u);
}
// Every particle of the nine cells counts as a neighbour; only those within
// twice the radius push, with (4r^2 - d^2) x the pusher's repulsion along
// the axis, scaled by repulsionScale x inverse mass.
TEST_F(FluidSimulationTest, RepulsionCountsEveryNeighbourAndPushesOnlyNearOnes)
{
    QD2_FluidSimulation fluid;
    fluid.m_gridWidth = 10;
    fluid.m_gridHeight = 10;
    ASSERT_TRUE(fluid.initSimulation(nullptr, 1.0f));
    fluid.m_spawnRate = 0;
    fluid.initFluidSimulationData(8, 0.0f, 2.0f, 0.3f, 0.5f, false);
    EXPECT_FLOAT_EQ(fluid.m_particleRadius, 0.5f) << "the largest factor x the cell";
    EXPECT_FLOAT_EQ(fluid.m_particleMass, 1.0f);
    EXPECT_FLOAT_EQ(fluid.m_interactionDistSq, 1.0f);
    fluid.m_dt = FluidTestStep;
    fluid.m_invDt = 1.0f / FluidTestStep;
    fluid.m_repulsionScale = 0.5f;
    fluid.m_particleInvMass = 0.25f;
    QD2_FluidSimulationParticle* a = fluid.addFluidParticle(Vec2d(4.1f, 4.5f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000000u);
    QD2_FluidSimulationParticle* b = fluid.addFluidParticle(Vec2d(4.9f, 4.5f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000000u);
    QD2_FluidSimulationParticle* c = fluid.addFluidParticle(Vec2d(5.9f, 5.9f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000000u);
    for (QD2_FluidSimulationParticle* p : {a, b, c})
        p->m_repulsion = 100.0f;
    fluid.refreshParticlesOnGrid();
    fluid.computeParticlesForce();
    // (1 - 0.64) x 100 x 0.8 / sqrt(0.64 + 1e-5) = 35.99972, x 0.5 x 0.25.
    EXPECT_NEAR(b->m_force.x, 4.499965f, 1e-4f);
    EXPECT_NEAR(a->m_force.x, -4.499965f, 1e-4f);
    EXPECT_EQ(c->m_force, Vec2d(0.0f, 0.0f)) << "2.28 away: counted, not pushed";
    EXPECT_EQ(a->m_neighbourCount, 2);
    EXPECT_EQ(c->m_neighbourCount, 2);
}

// Rows count as filled when more cells than the threshold are; the search
// ends after three rows without enough, or when the tries run out before
// the first filled row.
TEST_F(FluidSimulationTest, SurfaceCountsRowsAboveTheThresholdAndStopsAfterThreeGaps)
{
    QD2_FluidSimulation fluid;
    fluid.m_gridWidth = 12;
    fluid.m_gridHeight = 12;
    ASSERT_TRUE(fluid.initSimulation(nullptr, 1.0f));
    fluid.m_spawnRate = 0;
    fluid.initFluidSimulationData(24, 0.0f, 1.0f, 0.6f, 0.6f, false);
    fluid.m_dt = FluidTestStep;
    fluid.m_invDt = 1.0f / FluidTestStep;
    // The box x 3..5 covers columns 2 to 6, from row 1 up. Rows 2, 3 and 5
    // hold five particles, row 4 four; one particle of radius 0.6 (area
    // 1.131) fills a unit cell at fill ratio 1 but not at 2.
    for (i32 y = 2; y <= 5; ++y)
        for (i32 x = 2; x < (y == 4 ? 6 : 7); ++x)
            fluid.addFluidParticle(Vec2d(x + 0.5f, y + 0.6f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000000u);
    fluid.refreshParticlesOnGrid();
    struct Case
    {
        f32 fillRatio;
        u32 tries;
        u32 threshold;
        f32 y;
    } cases[] = {
        {1.0f, 20, 4, 5.0f}, // rows 2, 3, a gap at 4, row 5, then three gaps
        {1.0f, 20, 3, 6.0f}, // row 4 counts too
        {1.0f, 1, 3, 2.0f},  // the empty row 1 uses the only try
        {2.0f, 20, 0, 2.0f}, // no cell is filled
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.threshold);
        EXPECT_EQ(fluid.getAverageSurfacePointOnSpecificZone(Vec2d(3.0f, 2.0f), Vec2d(5.0f, 3.0f), c.fillRatio, c.tries,
                                                             c.threshold),
                  Vec2d(4.0f, c.y));
    }
}

// The side and top walls put a particle back with its speed halved and
// reflected across the wall; a fluid with a refill delay refills only
// once it has emptied and the delay has run down while empty.
TEST_F(FluidSimulationTest, WallsHalveAndReflectAndRefillWaitsForAnEmptyPool)
{
    QD2_FluidSimulation fluid;
    fluid.m_gridWidth = 10;
    fluid.m_gridHeight = 10;
    ASSERT_TRUE(fluid.initSimulation(nullptr, 1.0f));
    fluid.m_spawnRate = 0;
    fluid.initFluidSimulationData(2, 0.0f, 1.0f, 0.5f, 0.5f, false);
    fluid.m_dt = 1.0f;
    fluid.m_invDt = 1.0f;
    QD2_FluidSimulationParticle* p = fluid.addFluidParticle(Vec2d(5.0f, 5.0f), 0.0f, Vec2d(0.0f, 0.0f), 0xFF000000u);
    p->m_pos = Vec2d(9.0f, 9.0f);
    p->m_speed = Vec2d(2.0f, 4.0f);
    EXPECT_TRUE(fluid.fluidBorderReplacement(p));
    EXPECT_EQ(p->m_pos, Vec2d(8.5f, 8.5f));
    EXPECT_EQ(p->m_speed, Vec2d(-0.5f, -1.0f));
    p->m_pos = Vec2d(0.5f, 1.4f);
    EXPECT_FALSE(fluid.fluidBorderReplacement(p)) << "below the floor line";
    EXPECT_EQ(fluid.getParticleCount(), 0u);

    fluid.m_spawnRate = 120; // two an update
    fluid.m_refillDelay = 3.0f;
    fluid.updateSpawn();
    ASSERT_EQ(fluid.getParticleCount(), 2u);
    EXPECT_FLOAT_EQ(fluid.m_refillTimer, 3.0f);
    fluid.delParticle(fluid.getParticle(1));
    for (u32 i = 0; i < 5; ++i)
        fluid.updateSpawn();
    EXPECT_EQ(fluid.getParticleCount(), 1u) << "not empty: the timer stands";
    fluid.delParticle(fluid.getParticle(0));
    fluid.updateSpawn();
    fluid.updateSpawn();
    EXPECT_EQ(fluid.getParticleCount(), 0u);
    fluid.updateSpawn();
    EXPECT_EQ(fluid.getParticleCount(), 2u) << "the third empty second";
}

// The flow sound drifts at 3 x dt towards the particle with at least four
// neighbours nearest to its target (its own position without players); the
// sound input "fluid" gets the capped mean speed over its cap.
TEST_F(FluidSimulationTest, FlowSoundFollowsTheFluidAndTheInputTheMeanSpeed)
{
    Singletons::get();
    FxPlayRecorder audio;
    const StringID flow("flow");
    FXControllerComponent_Template fxTemplate;
    FxPlayRecorder::addControls(fxTemplate, {flow});
    Actor owner;
    audio.addSoundComponent(owner, {flow});
    auto* fx = new FXControllerComponent();
    fx->setActor(&owner);
    fx->setTemplate(&fxTemplate);
    owner.addComponent(fx);
    fx->onActorLoaded(Pickable::HotReloadType_None);
    SoundComponent_Template soundTemplate;
    WwiseInputDesc input;
    input.m_name = StringID("fluid");
    input.m_kind = AudioRtpcType_ObjectRtpc;
    soundTemplate.m_soundInputs.push_back(input);
    SoundComponent sound;
    sound.setTemplate(&soundTemplate);
    sound.setActor(&owner);
    sound.onActorLoaded(Pickable::HotReloadType_None);
    const u32 index = sound.findInputIndex(StringID("fluid"));
    ASSERT_LT(index, sound.getInputValues().size());

    QD2_FluidSimulation fluid;
    ASSERT_TRUE(fluid.initSimulation(&owner, 1.0f));
    fluid.m_fxController = fx;
    fluid.m_soundComponent = &sound;
    fluid.initSound(flow, StringID(), StringID(), StringID(), 5.0f);
    fluid.m_spawnRate = 0;
    fluid.initFluidSimulationData(4, 0.0f, 1.0f, 0.5f, 0.5f, false);
    fluid.m_dt = 0.1f;
    fluid.m_invDt = 10.0f;
    struct Seed
    {
        Vec2d pos;
        Vec2d speed;
        i32 neighbours;
    } seeds[] = {{Vec2d(3.0f, 4.0f), Vec2d(3.0f, 4.0f), 5},
                 {Vec2d(1.0f, 1.0f), Vec2d(0.0f, 0.0f), 3},
                 {Vec2d(2.0f, 2.0f), Vec2d(0.0f, 1.0f), 4}};
    for (const Seed& seed : seeds)
    {
        QD2_FluidSimulationParticle* p = fluid.addFluidParticle(seed.pos, 0.0f, Vec2d(0.0f, 0.0f), 0xFF000000u);
        p->m_pos = seed.pos;
        p->m_speed = seed.speed;
        p->m_neighbourCount = seed.neighbours;
    }
    fluid.updateSound();
    // (2, 2) is nearest to (0, 0) among the well-surrounded: 0.3 of the way.
    EXPECT_NEAR(fluid.m_soundPos.x, 0.6f, 1e-5f);
    EXPECT_NEAR(fluid.m_soundPos.y, 0.6f, 1e-5f);
    EXPECT_NEAR(fluid.m_meanSpeed, 2.0f, 1e-5f) << "(5 + 0 + 1) / 3";
    EXPECT_NEAR(sound.getInputValues()[index].getValueF32(), 0.4f, 1e-6f);
    fluid.getParticle(0)->m_speed = Vec2d(30.0f, 40.0f);
    fluid.updateSound();
    EXPECT_FLOAT_EQ(fluid.m_meanSpeed, 5.0f) << "capped";
    EXPECT_FLOAT_EQ(sound.getInputValues()[index].getValueF32(), 1.0f);
}

} // namespace ZOR
