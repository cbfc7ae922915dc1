// Emission and spawning on a seeded generator: intervals, bursts, the
// emission limit, spawn shapes and the degenerate random ranges.

#include "ParticleTestSupport.h"
#include "core/math/BezierCurve.h"
#include "engine/BezierTree/BezierBranch.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
constexpr f32 s_dt = 1.0f / 60.0f;

TEST(ParticleRandom, ParkMillerStepsAndTheSharedStartingState)
{
    RandomLCG random(1);
    EXPECT_EQ(random.RandI(), 16807u);
    EXPECT_EQ(random.RandI(), 282475249u);
    EXPECT_EQ(random.RandI(), 1622650073u);
    // Schrage's method agrees with the 64-bit product near the modulus.
    RandomLCG high(2147483646);
    EXPECT_EQ(high.RandI(), static_cast<u32>((16807ll * 2147483646ll) % 2147483647ll));
    // One step of 22695477 x s + 1 on 0x5208DD0D, bits 16 to 30.
    EXPECT_EQ(RandomLCG().getState(), static_cast<i64>(((0x5208DD0Du * 22695477u + 1u) >> 16) & 0x7FFFu));
}

TEST(ParticleRandom, RangesThatAreEmptyReversedOrWrapGiveTheirLowerBoundWithoutDrawing)
{
    struct Case
    {
        const char* name;
        u32 lo, hi;
    };
    const Case cases[] = {
        {"reversed", 7, 3},
        {"whole 32-bit range wraps to 0", 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RandomLCG random(99);
        EXPECT_EQ(random.getRangeU32(c.lo, c.hi), c.lo);
        EXPECT_EQ(random.getState(), 99);
    }
    RandomLCG random(99);
    EXPECT_EQ(random.getRangeI32(5, 4), 5);
    EXPECT_EQ(random.getRangeI32(5, 2), 5);
    EXPECT_EQ(random.getState(), 99);
    EXPECT_EQ(random.getRangeU32(4, 4), 4u);
    for (u32 i = 0; i < 50; ++i)
    {
        const i32 v = random.getRangeI32(-0x7FFFFFFF - 1, 0x7FFFFFFF);
        (void)v; // the 64-bit span holds the whole signed range
        const u32 u = random.getRangeU32(3, 5);
        EXPECT_TRUE(u >= 3 && u <= 5);
    }
}

// Bounce counts, burst sizes and random frames whose range is reversed or
// whose size wraps to 0 take the lower bound; the run goes on.
TEST_F(ParticleTest, DegenerateRangesInTheSpawnTakeTheLowerBound)
{
    struct Case
    {
        const char* name;
        std::function<void(ZOR_ParticleGenerator_Template&)> setup;
        f32 dt;
        u32 emitted;
        std::function<void(const ZOR_Particle&)> check;
    };
    const Case cases[] = {
        {"reversed bounce counts",
         [](ZOR_ParticleGenerator_Template& t)
         {
             t.getParameters().m_bounceCountMin = 3;
             t.getParameters().m_bounceCountMax = 1;
         },
         0.05f, 1, [](const ZOR_Particle& p) { EXPECT_EQ(p.m_maxBounces, 3u); }},
        {"bounce counts over the whole range",
         [](ZOR_ParticleGenerator_Template& t)
         {
             t.getParameters().m_bounceCountMin = 0;
             t.getParameters().m_bounceCountMax = 0xFFFFFFFFu;
         },
         0.05f, 1, [](const ZOR_Particle& p) { EXPECT_EQ(p.m_maxBounces, 0u); }},
        {"reversed burst",
         [](ZOR_ParticleGenerator_Template& t)
         {
             t.getParameters().m_emitMode = 1;
             t.getParameters().m_burstMin = 5;
             t.getParameters().m_burstMax = 3;
         },
         0.01f, 5, nullptr},
        // Three emissions due at once: [0, 3 x 0x55555555] is the whole
        // 32-bit range.
        {"burst over the whole range",
         [](ZOR_ParticleGenerator_Template& t)
         {
             t.getParameters().m_emitMode = 1;
             t.getParameters().m_emitInterval = 0.25f;
             t.getParameters().m_burstMin = 0;
             t.getParameters().m_burstMax = 0x55555555u;
         },
         0.75f, 0, nullptr},
        {"random frames of an empty range",
         [](ZOR_ParticleGenerator_Template& t)
         {
             t.m_randomFrame = 1;
             t.m_frameStart = 5;
             t.m_frameEnd = 4;
         },
         0.05f, 1, [](const ZOR_Particle& p) { EXPECT_EQ(p.m_frame, 5); }},
        {"random frames of a reversed range",
         [](ZOR_ParticleGenerator_Template& t)
         {
             t.m_randomFrame = 1;
             t.m_frameStart = 5;
             t.m_frameEnd = 2;
         },
         0.05f, 1, [](const ZOR_Particle& p) { EXPECT_EQ(p.m_frame, 5); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetTemplate();
        c.setup(m_template);
        ZOR_ParticleGenerator& g = start();
        g.update(c.dt, false);
        EXPECT_EQ(g.getEmittedCount(), c.emitted);
        if (c.check)
            for (const ZOR_Particle* p : alive())
                c.check(*p);
        g.update(c.dt, false); // and the run goes on
    }
}

TEST_F(ParticleTest, AnIntervalOfThreeUpdatesEmitsOnEveryThirdOne)
{
    ZOR_ParticleGenerator& g = start();
    u32 previous = 0;
    for (u32 update = 1; update <= 60; ++update)
    {
        g.update(s_dt, false);
        const u32 now = g.getEmittedCount();
        EXPECT_LE(now - previous, 1u) << "update " << update;
        previous = now;
    }
    // The accumulator carries the fractions: a second of 0.05 s intervals.
    EXPECT_GE(g.getEmittedCount(), 19u);
    EXPECT_LE(g.getEmittedCount(), 20u);
}

// Emitted totals after each update, with times that add up exactly (0.125 s
// steps, 0.5 s interval, 3 particles an emission, at most 7): an emission is
// due every fourth update, the first one at once with emit-at-start, and the
// emission that reaches the limit gives only what is left of it.
TEST_F(ParticleTest, EmittedTotalsPerUpdateWithExactTimes)
{
    struct Case
    {
        bool emitAtStart;
        std::vector<u32> totals;
    };
    const Case cases[] = {
        {false, {0, 0, 0, 3, 3, 3, 3, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7}},
        {true, {3, 3, 3, 3, 6, 6, 6, 6, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.emitAtStart);
        resetTemplate();
        ParticleGeneratorParameters& p = m_template.getParameters();
        p.m_emitMode = 0;
        p.m_emitInterval = 0.5f;
        p.m_emitIntervalVariation = 0.0f;
        p.m_particlesPerEmission = 3;
        p.m_maxEmitted = 7;
        p.m_emitAtStart = c.emitAtStart;
        ZOR_ParticleGenerator& g = start();
        std::vector<u32> totals;
        for (size_t update = 0; update < c.totals.size(); ++update)
        {
            g.update(0.125f, false);
            totals.push_back(g.getEmittedCount());
        }
        EXPECT_EQ(totals, c.totals);
    }
}

TEST_F(ParticleTest, FirstUpdateCounts)
{
    struct Case
    {
        const char* name;
        bool emitAtStart;
        u32 emitMode, perEmission, burstMin, burstMax;
        u32 lo, hi;
    };
    const Case cases[] = {
        {"less than an interval", false, 0, 1, 1, 0xFFFFFFFFu, 0, 0},
        {"emit at start", true, 0, 3, 1, 0xFFFFFFFFu, 3, 3},
        {"burst at start, exact", false, 1, 1, 4, 0xFFFFFFFFu, 4, 4},
        {"burst 3 to 5", false, 1, 1, 3, 5, 3, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleGeneratorParameters& p = m_template.getParameters();
        p.m_emitAtStart = c.emitAtStart;
        p.m_emitMode = c.emitMode;
        p.m_particlesPerEmission = c.perEmission;
        p.m_burstMin = c.burstMin;
        p.m_burstMax = c.burstMax;
        ZOR_ParticleGenerator& g = start();
        g.update(s_dt, false);
        EXPECT_GE(g.getEmittedCount(), c.lo);
        EXPECT_LE(g.getEmittedCount(), c.hi);
    }
}

TEST_F(ParticleTest, EveryDueBurstEmitsWithinItsRange)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_emitMode = 1;
    p.m_burstMin = 3;
    p.m_burstMax = 5;
    // Times in quarters of a second add up exactly: one emission is due
    // in every update.
    p.m_emitInterval = 0.25f;
    p.m_maxParticles = 1000;
    ZOR_ParticleGenerator& g = start();
    bool sawLow = false, sawHigh = false;
    for (u32 update = 0; update < 40; ++update)
    {
        const u32 before = g.getEmittedCount();
        g.update(0.25f, false);
        const u32 burst = g.getEmittedCount() - before;
        EXPECT_GE(burst, 3u);
        EXPECT_LE(burst, 5u);
        sawLow = sawLow || burst == 3;
        sawHigh = sawHigh || burst == 5;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST_F(ParticleTest, TheEmissionLimitStopsAfterExactlyThatMany)
{
    m_template.getParameters().m_maxEmitted = 10;
    m_template.getParameters().m_phases[0].m_duration = 0.5f;
    ZOR_ParticleGenerator& g = start();
    for (u32 update = 0; update < 120; ++update)
        g.update(s_dt, false);
    EXPECT_EQ(g.getEmittedCount(), 10u);
    EXPECT_EQ(g.getAliveCount(), 0u);

    // A limit lowered below what was emitted stops emission too.
    ZOR_ParticleGenerator& h = start();
    for (u32 update = 0; update < 30; ++update)
        h.update(s_dt, false);
    ASSERT_EQ(h.getEmittedCount(), 10u);
    h.getParameters().m_maxEmitted = 4;
    for (u32 update = 0; update < 30; ++update)
        h.update(s_dt, false);
    EXPECT_EQ(h.getEmittedCount(), 10u);
}

TEST_F(ParticleTest, TheLiveLimitAndCapacityCapEmission)
{
    m_template.getParameters().m_maxParticles = 6;
    m_template.getParameters().m_phases[0].m_duration = 100.0f;
    ZOR_ParticleGenerator& g = start();
    g.m_liveLimit = 4;
    for (u32 update = 0; update < 60; ++update)
        g.update(s_dt, false);
    EXPECT_EQ(g.getAliveCount(), 4u);
    g.m_liveLimit = ZOR_ParticleGenerator::NoLimit;
    for (u32 update = 0; update < 60; ++update)
        g.update(s_dt, false);
    EXPECT_EQ(g.getAliveCount(), 6u);
}

TEST_F(ParticleTest, GenerationEndStartsTheResetCountdownOnce)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_generationEndTime = 0.2f;
    p.m_resetDelay = 0.5f;
    p.m_phases[0].m_duration = 100.0f;
    ZOR_ParticleGenerator& g = start();
    u32 updates = 0;
    while (g.isEmitting() && updates < 100)
    {
        g.update(0.1f, false);
        ++updates;
    }
    ASSERT_FALSE(g.isEmitting());
    EXPECT_EQ(g.getResetCountdown(), 30u);
    EXPECT_GT(g.getAliveCount(), 0u);
    // 30 ticks, then the reset removes every particle.
    for (u32 update = 0; update < 31; ++update)
        g.update(0.1f, false);
    EXPECT_EQ(g.getAliveCount(), 0u);
    EXPECT_EQ(g.getResetCountdown(), ZOR_ParticleGenerator::ResetCountdownOff);
}

// A new particle's velocity flips look at its own velocity, not at what the
// slot's previous particle last moved with.
TEST_F(ParticleTest, FlipsAtBirthSeeTheNewVelocity)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_uvFlags = ParticleGeneratorParameters::UV_FlipUWhenMovingLeft;
    p.m_maxParticles = 1;
    p.m_emitInterval = 0.2f;
    p.m_phases[0].m_duration = 0.15f;
    ZOR_ParticleGenerator& g = start();
    g.getParameters().setVelocity(Vec3d(-1.0f, 0.0f, 0.0f));
    g.update(0.25f, false);
    ASSERT_EQ(alive().size(), 1u);
    EXPECT_TRUE(alive()[0]->hasFlag(ZOR_Particle::PAR_F_FLIP_U));
    g.getParameters().setVelocity(Vec3d(1.0f, 0.0f, 0.0f));
    // The first dies, then the second takes its slot.
    for (u32 update = 0; update < 4 && g.getEmittedCount() < 2; ++update)
        g.update(0.25f, false);
    ASSERT_EQ(g.getEmittedCount(), 2u);
    ASSERT_EQ(alive().size(), 1u);
    EXPECT_FALSE(alive()[0]->hasFlag(ZOR_Particle::PAR_F_FLIP_U));
}

TEST_F(ParticleTest, APathSpawnWithoutAPathStartsAtTheEmitter)
{
    m_template.getParameters().m_spawnShape = 3;
    m_template.getParameters().m_emitAtStart = true;
    ZOR_ParticleGenerator& g = start(Vec3d(5.0f, 7.0f, 2.0f));
    g.update(0.0f, false);
    ASSERT_EQ(alive().size(), 1u);
    EXPECT_EQ(alive()[0]->m_position, Vec3d(5.0f, 7.0f, 2.0f));
}

TEST_F(ParticleTest, APathSpawnStaysWithinTheStartRangeAndBefore99Percent)
{
    BezierCurve path;
    BezierCurve::Point a, b;
    a.m_pos = a.m_inCtrl = a.m_outCtrl = Vec3d(0.0f, 0.0f, 0.0f);
    b.m_pos = b.m_inCtrl = b.m_outCtrl = Vec3d(10.0f, 0.0f, 0.0f);
    // Handles at a third and two thirds: the point runs at even speed.
    a.m_outCtrl = Vec3d(10.0f / 3.0f, 0.0f, 0.0f);
    b.m_inCtrl = Vec3d(20.0f / 3.0f, 0.0f, 0.0f);
    path.addPoint(a);
    path.addPoint(b);
    path.buildEdges(20);
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_spawnShape = 3;
    p.m_pathStartMin = 0.5f;
    p.m_pathStartMax = 1.5f;
    p.m_pathDirection = 0;
    p.m_speedMin = 0.0f;
    p.m_maxParticles = 200;
    ZOR_ParticleGenerator& g = start();
    g.setPath(&path);
    for (u32 update = 0; update < 100; ++update)
        g.update(0.05f, false);
    ASSERT_GT(alive().size(), 10u);
    for (const ZOR_Particle* particle : alive())
    {
        EXPECT_GE(particle->m_pathDistance, 0.5f * path.getTotalLength() - 1e-4f);
        EXPECT_LE(particle->m_pathDistance, 0.99f * path.getTotalLength() + 1e-4f);
        EXPECT_NEAR(particle->m_position.x, particle->m_pathDistance, 1e-3f);
        EXPECT_NEAR(particle->m_position.y, 0.0f, 1e-4f);
    }
}

// A straight branch of 10 along x at even speed, grown to a length.
class StraightBranch : public BezierBranch
{
public:
    explicit StraightBranch(f32 grown)
    {
        m_curve.m_edges.resize(1);
        BezierEdge4<Vec3d>& edge = m_curve.m_edges[0];
        edge.m_p0 = Vec3d(0.0f, 0.0f, 0.0f);
        edge.m_p1 = Vec3d(10.0f / 3.0f, 0.0f, 0.0f);
        edge.m_p2 = Vec3d(20.0f / 3.0f, 0.0f, 0.0f);
        edge.m_p3 = Vec3d(10.0f, 0.0f, 0.0f);
        m_curve.buildEdges(20);
        m_grownLength = grown;
    }
};

TEST_F(ParticleTest, AlongABranchParticlesSpawnAndRideOnlyOnItsGrownPart)
{
    StraightBranch branch(4.0f);
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_spawnShape = 3;
    p.m_pathStartMin = 0.0f;
    p.m_pathStartMax = 1.0f;
    p.m_pathDirection = 1;
    p.m_speedMin = 2.0f;
    p.m_speedVariation = 0.0f;
    p.m_maxParticles = 200;
    ZOR_ParticleGenerator& g = start();
    g.setBranch(&branch);
    ASSERT_EQ(g.m_path, &branch.getCurve());
    u32 seen = 0;
    for (u32 update = 0; update < 100; ++update)
    {
        g.update(0.05f, false);
        for (const ZOR_Particle* particle : alive())
        {
            // Riders move 0.1 per update: past the grown length they go at
            // the next update.
            EXPECT_LE(particle->m_pathDistance, 4.0f + 0.1f + 1e-3f) << update;
            EXPECT_LE(particle->m_position.x, 4.0f + 0.2f + 1e-3f) << update;
            ++seen;
        }
    }
    EXPECT_GT(seen, 100u);
}

TEST_F(ParticleTest, FourCircleSlotsOverAFullTurnSpawnAQuarterTurnApartInTurn)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_spawnShape = 2;
    p.m_circleSlotCount = 4;
    p.m_radiusMin = p.m_radiusMax = 1.0f;
    p.m_emitAtStart = true;
    p.m_emitInterval = 1.0f;
    p.m_speedMin = 0.0f;
    p.m_phases[0].m_duration = 100.0f;
    ZOR_ParticleGenerator& g = start();
    const Vec2d expected[] = {Vec2d(-1.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 0.0f), Vec2d(0.0f, -1.0f),
                              Vec2d(-1.0f, 0.0f)};
    for (const Vec2d& e : expected)
    {
        const u32 before = g.getEmittedCount();
        while (g.getEmittedCount() == before)
            g.update(0.5f, false);
        const ZOR_Particle* newest = nullptr;
        for (const ZOR_Particle* particle : alive())
            if (newest == nullptr || particle->m_birthTime > newest->m_birthTime)
                newest = particle;
        ASSERT_NE(newest, nullptr);
        EXPECT_NEAR(newest->m_position.x, e.x, 1e-5f);
        EXPECT_NEAR(newest->m_position.y, e.y, 1e-5f);
    }
}

// The prewarm draws its burst batch size and each particle's phase as
// floats, lo + (hi - lo) x u truncated: a burst of 2 to 4 comes in batches
// of 2 or 3 (a whole batch shares its age, so its birth), and of two
// candidate phases the first is taken.
TEST_F(ParticleTest, APrewarmDrawsItsBurstBatchAndPhaseAsFloats)
{
    bool sizes[5] = {false, false, false, false, false};
    for (i64 seed = 1; seed <= 40; ++seed)
    {
        resetTemplate();
        ParticleGeneratorParameters& p = m_template.getParameters();
        p.m_emitMode = 1;
        p.m_burstMin = 2;
        p.m_burstMax = 4;
        p.m_emitInterval = 0.1f;
        p.m_phases[0].m_duration = 2.0f;
        ZOR_ParticleGenerator& g = start();
        ZOR_ParticleGenerator::randomLCG.setSeed(seed);
        g.spawnAtTime(1.0f);
        const std::vector<const ZOR_Particle*> live = alive();
        ASSERT_GT(live.size(), 8u) << "seed " << seed;
        u32 batch = 0;
        while (batch < live.size() && live[batch]->m_birthTime == live[0]->m_birthTime)
            ++batch;
        ASSERT_LT(batch, 5u) << "seed " << seed;
        sizes[batch] = true;
    }
    EXPECT_TRUE(sizes[2]);
    EXPECT_TRUE(sizes[3]);
    EXPECT_FALSE(sizes[4]);

    // Phase 0 of 1 s (up to 1.5 s) and phase 1 of 1 s: from an age of 0.5 s
    // on both can hold a particle; the draw takes phase 0, whose duration
    // runs to its longest end less the variation drawn.
    resetTemplate();
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_phases[0].m_durationVariation = 0.5f;
    p.m_phases.push_back(phaseOf(1.0f));
    p.m_phaseCount = 2;
    p.m_emitInterval = 0.05f;
    ZOR_ParticleGenerator& g = start();
    g.spawnAtTime(1.0f);
    const std::vector<const ZOR_Particle*> live = alive();
    ASSERT_GT(live.size(), 10u);
    for (const ZOR_Particle* particle : live)
    {
        EXPECT_EQ(particle->m_phase, 0u);
        EXPECT_GT(particle->m_phaseDuration, 1.0f);
        EXPECT_LE(particle->m_phaseDuration, 1.5f);
    }
}
} // namespace
} // namespace ZOR::Test
