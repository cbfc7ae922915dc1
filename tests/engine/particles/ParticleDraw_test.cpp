// Particle drawing without a device: the colour factor of the mesh (global
// colour, owner alpha, emit curves, fade before a reset) and the cases that
// draw nothing.

#include "ParticleTestSupport.h"

#include <cmath>

namespace ZOR::Test
{
namespace
{
class ParticleDrawTest : public ParticleTest
{
};

TEST_F(ParticleDrawTest, ResetFadeFallsToZeroAndNeverDividesByZero)
{
    struct Case
    {
        f32 delay;
        u32 countdown;
        f32 fade;
    };
    const Case cases[] = {
        {2.0f, 120u, 1.0f},
        {2.0f, 60u, 0.5f},
        {2.0f, 0u, 0.0f},
        {0.0f, 0u, 0.0f},
        {-1.0f, 0u, 0.0f},
        {-1.0f, 5u, 0.0f},
        {2.0f, ZOR_ParticleGenerator::ResetCountdownOff, 1.0f},
    };
    ZOR_ParticleGenerator& g = start();
    for (const Case& c : cases)
    {
        g.getParameters().m_resetDelay = c.delay;
        g.m_resetCountdown = c.countdown;
        const f32 alpha = g.computeColorFactor().m_a;
        EXPECT_TRUE(std::isfinite(alpha)) << "delay " << c.delay << ", countdown " << c.countdown;
        EXPECT_FLOAT_EQ(alpha, c.fade) << "delay " << c.delay << ", countdown " << c.countdown;
    }
}

TEST_F(ParticleDrawTest, StopWithoutDelayFadesToZeroAlpha)
{
    m_template.getParameters().m_resetDelay = 0.0f;
    ZOR_ParticleGenerator& g = start();
    g.update(0.1f, false);
    g.stop();
    ASSERT_EQ(g.getResetCountdown(), 0u);
    EXPECT_EQ(g.computeColorFactor().m_a, 0.0f);
}

TEST_F(ParticleDrawTest, AlphaFallsLinearlyOverTheUpdatesBeforeTheReset)
{
    m_template.getParameters().m_resetDelay = 2.0f;
    ZOR_ParticleGenerator& g = start();
    g.update(1.0f / 60.0f, false);
    g.stop();
    ASSERT_EQ(g.getResetCountdown(), 120u);
    for (u32 step = 0; step < 120; ++step)
    {
        EXPECT_NEAR(g.computeColorFactor().m_a, static_cast<f32>(120 - step) / 120.0f, 1e-6f) << "update " << step;
        g.update(1.0f / 60.0f, false);
    }
}

TEST_F(ParticleDrawTest, ColourFactorMultipliesGlobalColourAlphaAndEmitCurves)
{
    ParticleGeneratorParameters& p = m_template.getParameters();
    setRamp(p.m_emitCurveColor, Vec3d(0.2f, 0.4f, 0.6f), Vec3d(0.2f, 0.4f, 0.6f));
    setRamp(p.m_emitCurveAlpha, Vec3d(0.5f, 0.5f, 0.5f), Vec3d(0.5f, 0.5f, 0.5f));
    ZOR_ParticleGenerator& g = start();
    g.m_globalColor = Color(0.5f, 1.0f, 0.5f, 0.8f);
    g.m_alpha = 0.5f;
    const Color factor = g.computeColorFactor();
    EXPECT_FLOAT_EQ(factor.m_r, 0.1f);
    EXPECT_FLOAT_EQ(factor.m_g, 0.4f);
    EXPECT_FLOAT_EQ(factor.m_b, 0.3f);
    EXPECT_FLOAT_EQ(factor.m_a, 0.8f * 0.5f * 0.5f);

    // Without curves the factor is the global colour and the owner's alpha.
    resetTemplate();
    ZOR_ParticleGenerator& plain = start();
    plain.m_globalColor = Color(0.5f, 1.0f, 0.5f, 0.8f);
    plain.m_alpha = 0.5f;
    const Color base = plain.computeColorFactor();
    EXPECT_FLOAT_EQ(base.m_r, 0.5f);
    EXPECT_FLOAT_EQ(base.m_a, 0.4f);
}

TEST_F(ParticleDrawTest, NothingIsDrawnBeforeAnUpdateOrWithoutQuads)
{
    ZOR_ParticleGenerator& g = start();
    const vector<View*> views;
    EXPECT_FALSE(g.drawParticles(nullptr, views, false)) << "not updated";
    // Particles alive but no quad written by the last update.
    g.update(0.1f, false);
    ASSERT_GT(g.getAliveCount(), 0u);
    g.m_quadCount = 0;
    EXPECT_FALSE(g.drawParticles(nullptr, views, false));
    EXPECT_TRUE(g.render(nullptr, views));
    // A texture that is not loaded draws nothing.
    m_texture.setLoaded(false);
    g.update(0.1f, false);
    EXPECT_FALSE(g.drawParticles(nullptr, views, false));
}
} // namespace
} // namespace ZOR::Test
