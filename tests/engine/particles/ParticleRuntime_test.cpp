// The generator's run on a seeded generator: motion in the three modes,
// phases, life curves, z-sorting, quads and the repeatability of a run.

#include "ParticleTestSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace ZOR::Test
{
namespace
{
u32 byteOf(u32 color, u32 k)
{
    return (color >> (8 * k)) & 0xFFu;
}

TEST_F(ParticleTest, ComplexPositionsAfterNUpdatesFollowSpeedAndGravity)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_emitAtStart = true;
    p.m_emitInterval = 100.0f;
    p.m_speedMin = 2.0f;
    p.m_gravity = Vec3d(0.0f, -10.0f, 0.0f);
    p.m_phases[0].m_duration = 100.0f;
    ZOR_ParticleGenerator& g = start(Vec3d(1.0f, 2.0f, 3.0f));
    const f32 dt = 0.1f;
    const u32 n = 8;
    for (u32 update = 0; update < n; ++update)
        g.update(dt, false);
    ASSERT_EQ(alive().size(), 1u);
    const ZOR_Particle& particle = *alive()[0];
    // Born in the first update and moved in each: x = 2 n dt,
    // y = -10 dt^2 n (n + 1) / 2.
    EXPECT_NEAR(particle.m_position.x, 1.0f + 2.0f * dt * n, 1e-4f);
    EXPECT_NEAR(particle.m_position.y, 2.0f - 10.0f * dt * dt * n * (n + 1) / 2.0f, 1e-4f);
    EXPECT_NEAR(particle.m_position.z, 3.0f, 1e-6f);
    // One quad, centred on the particle, size 1.
    ASSERT_EQ(g.getQuadCount(), 1u);
    const VertexPCT* v = g.getVertices();
    EXPECT_NEAR(v[0].m_pos.x, particle.m_position.x - 0.5f, 1e-4f);
    EXPECT_NEAR(v[0].m_pos.y, particle.m_position.y + 0.5f, 1e-4f);
    EXPECT_NEAR(v[2].m_pos.x, particle.m_position.x + 0.5f, 1e-4f);
    EXPECT_NEAR(v[2].m_pos.y, particle.m_position.y - 0.5f, 1e-4f);
}

TEST_F(ParticleTest, FollowModeDampsTheVelocityAfterAddingTheAcceleration)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_generatorMode = 0;
    p.m_emitAtStart = true;
    p.m_emitInterval = 100.0f;
    p.m_speedVariation = 3.0f;
    p.m_velocityDamping = 0.9f;
    p.m_acceleration = Vec3d(1.0f, -2.0f, 0.0f);
    p.m_phases[0].m_duration = 100.0f;
    ZOR_ParticleGenerator& g = start();
    const f32 dt = 0.25f;
    g.update(dt, false);
    ASSERT_EQ(alive().size(), 1u);
    const Vec3d v1 = alive()[0]->m_velocity;
    const Vec3d x1 = alive()[0]->m_position;
    g.update(dt, false);
    const Vec3d v2 = (v1 + p.m_acceleration * dt) * 0.9f;
    EXPECT_TRUE(alive()[0]->m_velocity.isEqual(v2, 1e-5f));
    EXPECT_TRUE(alive()[0]->m_position.isEqual(x1 + v2 * dt, 1e-5f));
}

TEST_F(ParticleTest, PhasesCarryTheOvershootAndEndWithTheLastOne)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_phases.clear();
    p.m_phases.push_back(phaseOf(0.1f));
    p.m_phases.push_back(phaseOf(0.1f));
    p.m_phaseCount = 2;
    p.m_emitAtStart = true;
    p.m_emitInterval = 100.0f;
    ZOR_ParticleGenerator& g = start();
    g.update(0.15f, false); // born at 0.15
    g.update(0.15f, false); // phase 0 ended at 0.25
    ASSERT_EQ(alive().size(), 1u);
    EXPECT_EQ(alive()[0]->m_phase, 1u);
    EXPECT_NEAR(alive()[0]->m_phaseStartTime, 0.25f, 1e-5f);
    g.update(0.15f, false); // phase 1 ended at 0.35: no more phases
    EXPECT_EQ(g.getAliveCount(), 0u);
}

TEST_F(ParticleTest, LoopingPhasesRestartUnlessEmissionIsSuppressed)
{
    m_template.m_loopPhases = 1;
    m_template.getParameters().m_emitAtStart = true;
    m_template.getParameters().m_emitInterval = 100.0f;
    m_template.getParameters().m_phases[0].m_duration = 0.1f;
    ZOR_ParticleGenerator& g = start();
    for (u32 update = 0; update < 10; ++update)
        g.update(0.05f, false);
    EXPECT_EQ(g.getAliveCount(), 1u);
    for (u32 update = 0; update < 3; ++update)
        g.update(0.05f, true);
    EXPECT_EQ(g.getAliveCount(), 0u);
}

TEST_F(ParticleTest, LoopingPhasesOfNoDurationEndTheParticleInsteadOfSpinning)
{
    m_template.m_loopPhases = 1;
    m_template.getParameters().m_emitAtStart = true;
    m_template.getParameters().m_emitInterval = 100.0f;
    m_template.getParameters().m_phases[0].m_duration = 0.0f;
    ZOR_ParticleGenerator& g = start();
    g.update(0.05f, false);
    g.update(0.05f, false);
    EXPECT_EQ(g.getAliveCount(), 0u);
}

TEST_F(ParticleTest, AnUpdateFarLongerThanItsLoopingPhasesRestartsThePhaseNow)
{
    m_template.m_loopPhases = 1;
    m_template.getParameters().m_emitAtStart = true;
    m_template.getParameters().m_emitInterval = 1e30f;
    m_template.getParameters().m_phases[0].m_duration = 1e-6f;
    ZOR_ParticleGenerator& g = start();
    g.update(0.05f, false);
    g.update(1e20f, false);
    ASSERT_EQ(g.getAliveCount(), 1u);
    EXPECT_EQ(alive()[0]->m_phaseStartTime, g.getTime());
}

TEST_F(ParticleTest, ManualModeHoldsTheLastPhase)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_phases.clear();
    p.m_phases.push_back(phaseOf(0.1f));
    p.m_phases.push_back(phaseOf(0.1f));
    p.m_phaseCount = 2;
    ZOR_ParticleGenerator& g = start();
    g.getParameters().m_generatorMode = 2;
    g.spawnNParticle(3, 0.0f);
    ASSERT_EQ(g.getAliveCount(), 3u);
    for (u32 update = 0; update < 10; ++update)
    {
        g.update(0.1f, false);
        for (const ZOR_Particle* particle : alive())
            ASSERT_LT(particle->m_phase, 2u) << "update " << update;
    }
    EXPECT_EQ(alive().size(), 3u);
    EXPECT_EQ(alive()[0]->m_phase, 1u);
    EXPECT_EQ(g.getQuadCount(), 3u);
}

TEST_F(ParticleTest, LifeCurvesDriveAlphaColourAndSize)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_emitAtStart = true;
    p.m_emitInterval = 100.0f;
    p.m_phases[0].m_duration = 1.0f;
    p.m_usePhaseColorAndSize = false;
    // Alpha falls from 1 to 0 over the life; colour runs from (1, 0, 0.5)
    // to (0, 1, 0.5) and is tinted channel by channel by the birth colour
    // (0.5, 1, 0.25); width grows from 1 to 3 with a height ratio of 2.
    setRamp(p.m_curveAlpha, Vec3d(1.0f, 1.0f, 0.0f), Vec3d(0.0f, 0.0f, 0.0f));
    setRamp(p.m_curveColor, Vec3d(1.0f, 0.0f, 0.5f), Vec3d(0.0f, 1.0f, 0.5f));
    setRamp(p.m_emitCurveParticleColor, Vec3d(0.5f, 1.0f, 0.25f), Vec3d(0.5f, 1.0f, 0.25f));
    p.m_emitCurveParticleColor.m_timeRange = 100.0f;
    p.m_emitCurveParticleColor.computeInvTimeRange();
    setRamp(p.m_curveSizeX, Vec3d(1.0f, 1.0f, 0.0f), Vec3d(3.0f, 3.0f, 0.0f));
    p.m_sizeRatio = 2.0f;
    ZOR_ParticleGenerator& g = start();
    g.update(0.25f, false); // born at 0.25, dies at 1.25
    g.update(0.5f, false);  // half its life
    ASSERT_EQ(alive().size(), 1u);
    const ZOR_Particle& particle = *alive()[0];
    // Birth colour bytes 128, 255, 64; at half life the curve gives 0.5 on
    // each channel: 0.5 x 128 / 255, 0.5 x 255 / 255, 0.5 x 64 / 255, as
    // bytes (x 256).
    const u32 color = particle.m_color;
    EXPECT_EQ(byteOf(particle.m_colorStart, 0), 128u);
    EXPECT_EQ(byteOf(particle.m_colorStart, 1), 255u);
    EXPECT_EQ(byteOf(particle.m_colorStart, 2), 64u);
    EXPECT_EQ(byteOf(color, 3), 128u);
    EXPECT_EQ(byteOf(color, 0), 64u);
    EXPECT_EQ(byteOf(color, 1), 128u);
    EXPECT_EQ(byteOf(color, 2), 32u);
    EXPECT_NEAR(particle.m_size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(particle.m_size.y, 4.0f, 1e-5f);
}

TEST_F(ParticleTest, ZSortingOrdersTheLiveParticlesByBirth)
{
    struct Case
    {
        u32 mode;
        bool olderFirst;
    };
    for (const Case c : {Case{1, true}, Case{2, false}})
    {
        SCOPED_TRACE(c.mode);
        resetTemplate();
        m_template.m_zSortMode = c.mode;
        m_template.getParameters().m_emitInterval = 0.1f;
        m_template.getParameters().m_phases[0].m_duration = 0.45f;
        m_template.getParameters().m_maxParticles = 8;
        ZOR_ParticleGenerator& g = start();
        for (u32 update = 0; update < 12; ++update)
            g.update(0.1f, false);
        // Live particles in slot order (particles that died in the update
        // leave holes until the next sort).
        const std::vector<const ZOR_Particle*> live = alive();
        ASSERT_GE(live.size(), 3u);
        ASSERT_EQ(g.getQuadCount(), live.size());
        for (u32 i = 1; i < live.size(); ++i)
        {
            if (c.olderFirst)
                EXPECT_LT(live[i - 1]->m_birthTime, live[i]->m_birthTime);
            else
                EXPECT_GT(live[i - 1]->m_birthTime, live[i]->m_birthTime);
        }
        // The quads are drawn in that order.
        for (u32 i = 0; i < live.size(); ++i)
            EXPECT_NEAR(g.getVertices()[4 * i].m_pos.x + 0.5f, live[i]->m_position.x, 1e-4f);
    }
}

// Spawn shapes, variations and curves all draw from the shared generator:
// a run repeats from the same seed and differs from another.
TEST_F(ParticleTest, ARunRepeatsFromItsSeed)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_spawnShape = 1;
    p.m_spawnBox = AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f));
    p.m_velocityFromShape = true;
    p.m_speedVariation = 2.0f;
    p.m_angularSpeedVariation = Angle(3.0f);
    p.m_gravity = Vec3d(0.0f, -3.0f, 0.0f);
    p.m_phases[0].m_durationVariation = 0.3f;
    p.m_phases[0].m_sizeMax = Vec2d(2.0f, 3.0f);
    auto run = [&](i64 seed)
    {
        ZOR_ParticleGenerator::randomLCG.setSeed(seed);
        ZOR_ParticleGenerator& g = start(Vec3d(4.0f, 5.0f, 0.0f));
        for (u32 update = 0; update < 90; ++update)
            g.update(1.0f / 60.0f, false);
        const VertexPCT* v = g.getVertices();
        return std::vector<u8>(reinterpret_cast<const u8*>(v), reinterpret_cast<const u8*>(v + 4 * g.getQuadCount()));
    };
    const std::vector<u8> first = run(7);
    ASSERT_GT(first.size(), 10u * 4u * sizeof(VertexPCT));
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

// Every quad of an update is its particle's, bit for bit as fillNormal
// writes it alone, in slot order: more particles than the update turns at
// once, each turned its own way, in the complex and the follow mode; with
// plain quads, and with a pivot and random flips (in the complex mode some
// particles flipped, some not, in one update; follow-mode particles take no
// flips).
TEST_F(ParticleTest, EveryQuadIsItsParticlesOwn)
{
    struct Case
    {
        u32 mode;
        bool flipsAndPivot;
    };
    for (const Case c : {Case{1, false}, Case{0, false}, Case{1, true}, Case{0, true}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.flipsAndPivot ? ", flips and pivot" : ""));
        resetTemplate();
        ParticleGeneratorParameters& p = m_template.getParameters();
        p.m_generatorMode = c.mode;
        p.m_emitInterval = 0.005f;
        p.m_angularSpeedVariation = Angle(4.0f);
        p.m_phases[0].m_sizeMax = Vec2d(2.0f, 3.0f);
        if (c.flipsAndPivot)
        {
            p.m_uvFlags = ParticleGeneratorParameters::UV_RandomToggleFlipU;
            p.m_pivot = Vec2d(0.25f, -0.5f);
        }
        ZOR_ParticleGenerator& g = start(Vec3d(1.0f, -2.0f, 0.5f));
        for (u32 update = 0; update < 30; ++update)
            g.update(1.0f / 60.0f, false);
        const std::vector<const ZOR_Particle*> live = alive();
        ASSERT_GT(live.size(), 70u);
        ASSERT_EQ(g.getQuadCount(), live.size());
        if (c.flipsAndPivot && c.mode == 1)
        {
            u32 flipped = 0;
            for (const ZOR_Particle* particle : live)
                flipped += particle->hasFlag(ZOR_Particle::PAR_F_FLIP_U) ? 1u : 0u;
            ASSERT_GT(flipped, 0u);
            ASSERT_LT(flipped, live.size());
        }
        for (u32 i = 0; i < live.size(); ++i)
        {
            VertexPCT quad[4];
            g.fillNormal(live[i], &m_texture, quad, Vec2d(1.0f, 1.0f));
            EXPECT_EQ(std::memcmp(quad, g.getVertices() + 4 * i, sizeof(quad)), 0) << "particle " << i;
        }
    }
}

// A complex update moves every moving particle by the same steps, bit for
// bit: the force velocity gains gravity x dt, the velocity is damped, the
// total velocity is their sum and carries the position, the angle turns by
// its speed; a frozen particle keeps all of these. Particles that blend
// toward the next phase and particles that do not, frozen or not, share the
// update. The work box holds every particle's box, grown in slot order.
TEST_F(ParticleTest, AComplexUpdateMovesEveryParticleByTheSameSteps)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_emitInterval = 0.005f;
    p.m_gravity = Vec3d(1.5f, -9.8f, 0.25f);
    p.m_velocityDamping = 0.97f;
    p.m_angularSpeedVariation = Angle(4.0f);
    p.m_phases[0].m_duration = 100.0f;
    p.m_phases[0].m_blendToNext = true;
    p.m_phases[0].m_sizeMax = Vec2d(2.0f, 3.0f);
    p.m_phases.push_back(phaseOf(100.0f));
    p.m_phaseCount = 2;
    m_template.m_boundsFromParticles = 1;
    const f32 dt = 1.0f / 60.0f;
    ZOR_ParticleGenerator& g = start(Vec3d(1.0f, -2.0f, 0.5f));
    g.getParameters().setVelocity(Vec3d(-0.6f, 0.8f, 0.0f));
    for (u32 update = 0; update < 30; ++update)
        g.update(dt, false);
    ASSERT_GT(g.getAliveCount(), 70u);
    std::vector<ZOR_Particle> before;
    for (u32 i = 0; i < g.getCapacity(); ++i)
    {
        ZOR_Particle& particle = g.getParticles()[i];
        if (!particle.isAlive())
            continue;
        const u32 k = static_cast<u32>(before.size()) % 3;
        if (k == 0)
            particle.m_flags |= ZOR_Particle::PAR_F_FROZEN;
        else if (k == 1)
            particle.setFlag(ZOR_Particle::PAR_F_BLEND, false);
        before.push_back(particle);
    }

    g.update(dt, true);
    const std::vector<const ZOR_Particle*> live = alive();
    ASSERT_EQ(live.size(), before.size());
    const Vec3d step = p.m_gravity * dt;
    AABB box(g.getParameters().m_position.truncateTo2D());
    for (u32 i = 0; i < live.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ZOR_Particle& was = before[i];
        const ZOR_Particle& now = *live[i];
        if (was.hasFlag(ZOR_Particle::PAR_F_FROZEN))
        {
            EXPECT_EQ(now.m_position, was.m_position);
            EXPECT_EQ(now.m_velocity, was.m_velocity);
            EXPECT_EQ(now.m_forceVelocity, was.m_forceVelocity);
            EXPECT_EQ(now.m_angle, was.m_angle);
        }
        else
        {
            const Vec3d force = was.m_forceVelocity + step;
            const Vec3d velocity = was.m_velocity * p.m_velocityDamping;
            const Vec3d total = velocity + force;
            EXPECT_EQ(now.m_forceVelocity, force);
            EXPECT_EQ(now.m_velocity, velocity);
            EXPECT_EQ(now.m_totalVelocity, total);
            EXPECT_EQ(now.m_position, was.m_position + total * dt);
            EXPECT_EQ(now.m_angle, was.m_angle + was.m_angularSpeed * dt);
        }
        const Vec2d half(now.m_size.x * 0.70710677f, now.m_size.y * 0.70710677f);
        box.grow(now.m_position.truncateTo2D() - half);
        box.grow(now.m_position.truncateTo2D() + half);
    }
    EXPECT_EQ(g.getParameters().m_workBounds.getMin(), box.getMin());
    EXPECT_EQ(g.getParameters().m_workBounds.getMax(), box.getMax());
}

TEST_F(ParticleTest, CapacityIsClampedAndAResetRemovesEveryParticle)
{
    ZOR_ParticleGenerator& g = start();
    g.setMaxParticles(0);
    EXPECT_EQ(g.getCapacity(), 1u);
    g.setMaxParticles(6000);
    EXPECT_EQ(g.getCapacity(), 5000u);

    m_template.getParameters().m_phases[0].m_duration = 100.0f;
    ZOR_ParticleGenerator& h = start();
    for (u32 update = 0; update < 30; ++update)
        h.update(1.0f / 60.0f, false);
    ASSERT_GT(h.getAliveCount(), 0u);
    h.stop(); // no reset delay: the next update resets
    h.update(1.0f / 60.0f, false);
    EXPECT_EQ(h.getAliveCount(), 0u);
    for (u32 update = 0; update < 30; ++update)
        h.update(1.0f / 60.0f, false);
    EXPECT_EQ(h.getAliveCount(), 0u); // a stopped generator stays stopped
}

TEST_F(ParticleTest, WithoutALoadedTextureTimeAdvancesButNothingMoves)
{
    m_template.getParameters().m_emitAtStart = true;
    ZOR_ParticleGenerator& g = start();
    g.getParameters().m_material = GFX_MATERIAL();
    g.update(0.5f, false);
    EXPECT_FLOAT_EQ(g.getTime(), 0.5f);
    EXPECT_EQ(g.getAliveCount(), 0u);
    EXPECT_EQ(g.getQuadCount(), 0u);
}

TEST_F(ParticleTest, APrewarmFillsTheEffectAtTheFirstUpdate)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    p.m_prewarmTime = 1.0f;
    p.m_emitInterval = 0.1f;
    p.m_phases[0].m_duration = 2.0f;
    ZOR_ParticleGenerator& g = start();
    g.update(1.0f / 30.0f, false);
    EXPECT_GE(g.getAliveCount(), 9u);
    for (const ZOR_Particle* particle : alive())
    {
        EXPECT_LE(particle->m_birthTime, g.getTime());
        EXPECT_GE(particle->m_birthTime, g.getTime() - 1.1f);
    }
}
} // namespace
} // namespace ZOR::Test
