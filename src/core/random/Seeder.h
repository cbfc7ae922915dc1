#pragma once

#include "core/types.h"

namespace ZOR
{
// The engine's pseudo-random generator: a 32-bit linear congruential
// generator, state = state * 1664525 + 1013904223 (wrapping). Every draw
// advances the state once.
//
// The shared generator (getSharedSeeder) is seeded from the clock on first
// use; tests seed it (setSeed) or make their own with a known seed.
class Seeder
{
public:
    static constexpr u32 Multiplier = 1664525u;
    static constexpr u32 Increment = 1013904223u;

    // Both words (seed and state) set from the calendar time in seconds.
    Seeder();
    // Both words set to the seed.
    explicit Seeder(u32 seed) : m_seed(seed), m_state(seed) {}

    // Sets both words: the sequence starts over from the seed.
    void setSeed(u32 seed);
    void setState(u32 state);
    u32 getSeed() const { return m_seed; }
    u32 getState() const;

    // Advances the state and returns it.
    u32 getU32();
    // Advances the state and returns the float whose bits are
    // 0x3F800000 | (state >> 9) (a value in [1, 2)), minus 1: a value in [0, 1).
    f32 getFloat();
    // min + (max - min) * getFloat(): a value in [min, max) for min < max.
    f32 getFloat(f32 min, f32 max);

    // The step and the float conversion on a state of the caller's own, for
    // generators kept outside a Seeder object.
    static constexpr u32 nextState(u32 state) { return state * Multiplier + Increment; }
    static f32 unitFloatFromState(u32 state);

    // The process-wide generator, created on first use.
    static Seeder& getSharedSeeder();

private:
    u32 m_seed;
    u32 m_state;
};
} // namespace ZOR
