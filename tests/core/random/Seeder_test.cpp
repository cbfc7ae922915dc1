#include "core/random/Seeder.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
// The generator's step, computed in 64 bits and reduced modulo 2^32.
u32 referenceStep(u32 state)
{
    const unsigned long long next =
        (static_cast<unsigned long long>(state) * 1664525ull + 1013904223ull) % 4294967296ull;
    return static_cast<u32>(next);
}

// The top 23 bits of the state over 2^23: what 1.m - 1 is for mantissa m.
float referenceUnit(u32 state)
{
    return static_cast<float>(static_cast<double>(state >> 9) / 8388608.0);
}
} // namespace

TEST(Seeder, KnownSeedGivesTheReferenceSequence)
{
    // 0 steps to the increment itself; the next value wraps.
    Seeder zero(0);
    EXPECT_EQ(zero.getU32(), 1013904223u);
    EXPECT_EQ(zero.getU32(), referenceStep(1013904223u));

    for (u32 seed : {1u, 12345u, 0xFFFFFFFFu, 0x80000000u})
    {
        SCOPED_TRACE(seed);
        Seeder seeder(seed);
        EXPECT_EQ(seeder.getSeed(), seed);
        EXPECT_EQ(seeder.getState(), seed);
        u32 state = seed;
        for (int i = 0; i < 1000; ++i)
        {
            state = referenceStep(state);
            if (i % 2 == 0)
                ASSERT_EQ(seeder.getU32(), state);
            else
                ASSERT_EQ(seeder.getFloat(), referenceUnit(state));
        }
        EXPECT_EQ(seeder.getState(), state);
        EXPECT_EQ(seeder.getSeed(), seed);
    }
}

TEST(Seeder, UnitFloatRange)
{
    EXPECT_EQ(Seeder::unitFloatFromState(0), 0.0f);
    EXPECT_EQ(Seeder::unitFloatFromState(0x1FF), 0.0f); // the low 9 bits are dropped
    EXPECT_EQ(Seeder::unitFloatFromState(0x80000000u), 0.5f);
    EXPECT_EQ(Seeder::unitFloatFromState(0xFFFFFFFFu), 1.0f - 1.0f / 8388608.0f);

    Seeder seeder(987654321u);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 100000; ++i)
    {
        const float value = seeder.getFloat();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = value < lowest ? value : lowest;
        highest = value > highest ? value : highest;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);

    Seeder ranged(5u);
    Seeder plain(5u);
    for (int i = 0; i < 100; ++i)
    {
        const float value = ranged.getFloat(-2.0f, 6.0f);
        EXPECT_EQ(value, -2.0f + 8.0f * plain.getFloat());
        EXPECT_GE(value, -2.0f);
        EXPECT_LT(value, 6.0f);
    }
}

TEST(Seeder, SharedGeneratorIsOneObjectAndCanBeSeeded)
{
    Seeder& shared = Seeder::getSharedSeeder();
    EXPECT_EQ(&shared, &Seeder::getSharedSeeder());
    shared.setSeed(2024u);
    Seeder reference(2024u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Seeder::getSharedSeeder().getU32(), reference.getU32());
    EXPECT_EQ(shared.getSeed(), 2024u);
    shared.setState(7u);
    EXPECT_EQ(shared.getU32(), referenceStep(7u));
}

TEST(Seeder, ClockSeededGeneratorStartsWithBothWordsEqual)
{
    const Seeder seeder;
    EXPECT_EQ(seeder.getSeed(), seeder.getState());
}
