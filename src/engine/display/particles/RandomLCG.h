#pragma once

#include "core/types.h"

// The particles' own random generator: the Park-Miller minimal standard
// generator (state = 16807 x state mod 2^31 - 1). One shared instance serves
// every particle of every generator, so a run repeats when the calls come in
// the same order; tests reseed it.

namespace ZOR
{
class RandomLCG
{
public:
    static constexpr i64 Modulus = 2147483647;
    static constexpr i64 Multiplier = 16807;
    // 2^-31: RandI times this is a unit value.
    static constexpr f32 UnitScale = 4.656613e-10f;

    RandomLCG() = default;
    explicit RandomLCG(i64 state) : m_state(state) {}

    void setSeed(i64 state) { m_state = state; }
    i64 getState() const { return m_state; }

    // Advances the state and returns it (Schrage's method above 127773,
    // direct multiplication below).
    u32 RandI()
    {
        if (m_state > 127773)
        {
            m_state = Multiplier * (m_state % 127773) - 2836 * (m_state / 127773);
            if (m_state <= 0)
                m_state += Modulus;
        }
        else
        {
            m_state = (Multiplier * m_state) % Modulus;
        }
        return static_cast<u32>(m_state);
    }

    // RandI x 2^-31.
    f32 getUnit() { return static_cast<f32>(RandI()) * UnitScale; }
    // a + (b - a) x u.
    f32 getRange(f32 a, f32 b) { return a + (b - a) * getUnit(); }
    // v x (2u - 1).
    f32 getSymmetric(f32 v) { return v * (2.0f * getUnit() - 1.0f); }

    // lo + RandI mod (hi - lo + 1). A reversed range (hi < lo), or the whole
    // 32-bit range whose size wraps to 0, gives lo without drawing.
    u32 getRangeU32(u32 lo, u32 hi)
    {
        if (hi < lo || hi - lo + 1u == 0u)
            return lo;
        return lo + RandI() % (hi - lo + 1u);
    }
    // The same on signed bounds (frame ranges); the size is taken in 64 bits.
    i32 getRangeI32(i32 lo, i32 hi)
    {
        if (hi < lo)
            return lo;
        const i64 span = static_cast<i64>(hi) - lo + 1;
        return static_cast<i32>(lo + static_cast<i64>(RandI()) % span);
    }

    // The state the shared generator starts from: one step of the
    // 22695477 x s + 1 generator on 0x5208DD0D, bits 16 to 30.
    static constexpr i64 defaultSeed() { return static_cast<i64>(((0x5208DD0Du * 22695477u + 1u) >> 16) & 0x7FFFu); }

private:
    i64 m_state = defaultSeed();
};
} // namespace ZOR
