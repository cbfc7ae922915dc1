// Particle drawing without a device: the colour factor of the mesh (global
// colour, owner alpha, emit curves, fade before a reset) and the cases that
// draw nothing.

#include "ParticleTestSupport.h"

#include "engine/display/UVAtlas.h"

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

// A particle texture with a UV atlas.
class AtlasParticleTexture : public LoadedTexture
{
public:
    explicit AtlasParticleTexture(const UVAtlas* atlas) { m_uvAtlas = atlas; }
};

// The four corners and texture coordinates of one quad in each of its forms:
// a 4 x 2 particle at (10, 20, 3), worked out by hand.
TEST_F(ParticleDrawTest, QuadFormsPlaceCornersAndTextureCoordinates)
{
    UVAtlas atlas;
    for (i32 entry = 0; entry < 3; ++entry)
    {
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(0.25f * static_cast<f32>(entry), 0.0f));
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(0.25f * static_cast<f32>(entry) + 0.25f, 0.5f));
    }
    atlas.m_uvData[3].m_uvs.push_back(Vec2d(0.5f, 0.5f));
    atlas.m_uvData[3].m_uvs.push_back(Vec2d(0.75f, 1.0f));
    AtlasParticleTexture atlasTexture(&atlas);

    struct Case
    {
        const char* name;
        Vec2d pivot;
        u32 orientMode;
        bool generatorFlipped;
        bool atlas;
        u32 flags;
        f32 angle;
        Vec2d uvScale;
        Vec2d corners[4];
        Vec2d uvs[4];
    };
    const f32 quarter = 1.5707964f;
    const Case cases[] = {
        {"centred",
         Vec2d(0.0f, 0.0f),
         0,
         false,
         false,
         0,
         0.0f,
         Vec2d(1.0f, 1.0f),
         {Vec2d(8.0f, 21.0f), Vec2d(8.0f, 19.0f), Vec2d(12.0f, 19.0f), Vec2d(12.0f, 21.0f)},
         {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)}},
        {"centred, a quarter turn",
         Vec2d(0.0f, 0.0f),
         0,
         false,
         false,
         0,
         quarter,
         Vec2d(1.0f, 1.0f),
         {Vec2d(9.0f, 18.0f), Vec2d(11.0f, 18.0f), Vec2d(11.0f, 22.0f), Vec2d(9.0f, 22.0f)},
         {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)}},
        {"both flips, u doubled",
         Vec2d(0.0f, 0.0f),
         0,
         false,
         false,
         ZOR_Particle::PAR_F_FLIP_U | ZOR_Particle::PAR_F_FLIP_V,
         0.0f,
         Vec2d(2.0f, 1.0f),
         {Vec2d(8.0f, 21.0f), Vec2d(8.0f, 19.0f), Vec2d(12.0f, 19.0f), Vec2d(12.0f, 21.0f)},
         {Vec2d(2.0f, 1.0f), Vec2d(2.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f)}},
        {"pivot half a width",
         Vec2d(0.5f, 0.0f),
         0,
         false,
         false,
         0,
         0.0f,
         Vec2d(1.0f, 1.0f),
         {Vec2d(10.0f, 19.0f), Vec2d(10.0f, 21.0f), Vec2d(14.0f, 21.0f), Vec2d(14.0f, 19.0f)},
         {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)}},
        {"pivot, flipped since birth",
         Vec2d(0.5f, 0.0f),
         0,
         true,
         false,
         0,
         0.0f,
         Vec2d(1.0f, 1.0f),
         {Vec2d(6.0f, 19.0f), Vec2d(6.0f, 21.0f), Vec2d(10.0f, 21.0f), Vec2d(10.0f, 19.0f)},
         {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)}},
        {"pivot, born flipped",
         Vec2d(0.5f, 0.0f),
         0,
         true,
         false,
         ZOR_Particle::PAR_F_BORN_FLIPPED,
         0.0f,
         Vec2d(1.0f, 1.0f),
         {Vec2d(10.0f, 19.0f), Vec2d(10.0f, 21.0f), Vec2d(14.0f, 21.0f), Vec2d(14.0f, 19.0f)},
         {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)}},
        // Frame 7 of 4 entries takes the last entry; its cell sizes the quad.
        {"atlas frame past the end",
         Vec2d(0.0f, 0.0f),
         0,
         false,
         true,
         0,
         0.0f,
         Vec2d(1.0f, 1.0f),
         {Vec2d(9.5f, 20.5f), Vec2d(9.5f, 19.5f), Vec2d(10.5f, 19.5f), Vec2d(10.5f, 20.5f)},
         {Vec2d(0.5f, 0.5f), Vec2d(0.5f, 1.0f), Vec2d(0.75f, 1.0f), Vec2d(0.75f, 0.5f)}},
        // Moving up, seen along z: the side axis is +x, the angle is ignored.
        {"along the velocity",
         Vec2d(0.0f, 0.0f),
         2,
         false,
         false,
         0,
         1.0f,
         Vec2d(1.0f, 1.0f),
         {Vec2d(8.0f, 21.0f), Vec2d(12.0f, 21.0f), Vec2d(12.0f, 19.0f), Vec2d(8.0f, 19.0f)},
         {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetTemplate();
        ParticleGeneratorParameters& p = m_template.getParameters();
        p.m_pivot = c.pivot;
        p.m_orientMode = c.orientMode;
        p.m_sizeFromAtlasCell = c.atlas;
        ZOR_ParticleGenerator& g = start();
        g.getParameters().m_flipped = c.generatorFlipped;
        ZOR_Particle particle;
        particle.setAlive(true);
        particle.m_flags |= c.flags;
        particle.m_position = Vec3d(10.0f, 20.0f, 3.0f);
        particle.m_size = Vec2d(4.0f, 2.0f);
        particle.m_angle = c.angle;
        particle.m_frame = 7;
        particle.m_totalVelocity = Vec3d(0.0f, 3.0f, 0.0f);
        particle.m_color = 0x80402010u;
        VertexPCT quad[4];
        g.fillNormal(&particle, c.atlas ? static_cast<const Texture*>(&atlasTexture) : &m_texture, quad, c.uvScale);
        for (u32 k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(quad[k].m_pos.x, c.corners[k].x, 1e-5f) << "vertex " << k;
            EXPECT_NEAR(quad[k].m_pos.y, c.corners[k].y, 1e-5f) << "vertex " << k;
            EXPECT_FLOAT_EQ(quad[k].m_pos.z, 3.0f) << "vertex " << k;
            EXPECT_FLOAT_EQ(quad[k].m_uv.x, c.uvs[k].x) << "vertex " << k;
            EXPECT_FLOAT_EQ(quad[k].m_uv.y, c.uvs[k].y) << "vertex " << k;
            EXPECT_EQ(quad[k].m_color.getAsU32(), 0x80402010u) << "vertex " << k;
        }
    }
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
