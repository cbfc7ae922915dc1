#include "core/math/PerlinNoise.h"

#include <gtest/gtest.h>

#include <set>

using namespace ZOR;

TEST(PerlinNoise, PermutationIsTheReferenceRepeated)
{
    const u8 start[] = {151, 160, 137, 91, 90, 15};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(PerlinNoise::s_permutation[i], start[i]);
    EXPECT_EQ(PerlinNoise::s_permutation[255], 180);
    std::set<u32> values;
    for (u32 i = 0; i < 256; ++i)
    {
        values.insert(PerlinNoise::s_permutation[i]);
        EXPECT_EQ(PerlinNoise::s_permutation[i + 256], PerlinNoise::s_permutation[i]);
    }
    EXPECT_EQ(values.size(), 256u);
}

TEST(PerlinNoise, GradientTable)
{
    // d for h < 8 (negated on odd h); for h >= 8 only 12 and 14 give d,
    // negated when bit 2 is set.
    const f32 expected[16] = {2, -2, 2, -2, 2, -2, 2, -2, 0, 0, 0, 0, 2, 0, -2, 0};
    for (u32 h = 0; h < 16; ++h)
    {
        EXPECT_EQ(PerlinNoise::grad(h, 2.0f), expected[h]) << h;
        EXPECT_EQ(PerlinNoise::grad(h + 32, 2.0f), expected[h]) << h;
    }
}

TEST(PerlinNoise, Values)
{
    PerlinNoise noise;
    noise.m_octaves = 1;
    // Cell 0: P[0] = 151 (h 7), P[1] = 160 (h 0); fade(0.5) = 0.5.
    EXPECT_FLOAT_EQ(noise.Get(0.5f), -0.5f);
    // Cell -1 wraps to 255: P[255] = 180 (h 4), P[256] = 151 (h 7).
    EXPECT_FLOAT_EQ(noise.Get(-0.5f), 0.5f);

    // Two octaves at 0.25: -0.25 + fade(0.25) (-0.75 + 0.25), then 0.4 times
    // the first octave's value at 0.5.
    noise.m_octaves = 2;
    EXPECT_NEAR(noise.Get(0.25f), -0.3017578125f - 0.2f, 1e-6f);
    noise.m_amplitude = 2.0f;
    EXPECT_NEAR(noise.Get(0.25f), 2.0f * (-0.3017578125f - 0.2f), 1e-6f);
    noise.m_inputScale = 0.5f;
    EXPECT_NEAR(noise.Get(0.5f), 2.0f * (-0.3017578125f - 0.2f), 1e-6f);

    noise.m_octaves = 0;
    EXPECT_EQ(noise.Get(0.25f), 0.0f);
}

TEST(PerlinNoise, VanishesOnTheLatticeWithFrequencyOne)
{
    PerlinNoise noise;
    for (f32 x : {-300.0f, -7.0f, 0.0f, 1.0f, 3.0f, 255.0f, 256.0f, 1000.0f})
        EXPECT_EQ(noise.Get(x), 0.0f) << x;
    // Between lattice points it does not.
    EXPECT_NE(noise.Get(3.3f), 0.0f);
}

TEST(PerlinNoise, TranslationFromTheSeed)
{
    PerlinNoise noise;
    noise.m_seed = 12345;
    noise.m_frequency = 2.0f;
    noise.PreComputeTranslation();
    EXPECT_EQ(noise.m_seed, 12345u);
    u32 state = 12345;
    const f32* axes[3] = {&noise.m_translation.x, &noise.m_translation.y, &noise.m_translation.z};
    for (const f32* value : axes)
    {
        state = 1664525u * state + 1013904223u;
        const double unit = static_cast<double>(state >> 9) / 8388608.0;
        EXPECT_NEAR(*value, unit * 2.0 * 1000.0, 1e-3);
        EXPECT_GE(*value, 0.0f);
        EXPECT_LT(*value, 2000.0f);
    }
    // The same seed gives the same translation.
    PerlinNoise again;
    again.m_seed = 12345;
    again.m_frequency = 2.0f;
    again.PreComputeTranslation();
    EXPECT_EQ(again.m_translation, noise.m_translation);
    EXPECT_EQ(again.Get(0.37f), noise.Get(0.37f));
}
