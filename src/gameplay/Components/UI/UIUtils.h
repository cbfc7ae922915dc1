#pragma once

#include "core/types.h"

#include <cfloat>

// Value generators of the item looks: a pulse that blinks toward a peak while
// an item is selected and settles back otherwise, and a decaying shake played
// when an item is activated. Plain values, no allocation.

namespace ZOR
{
class PulseGenerator
{
public:
    // The level when settled and when pulsing, the peak, the time from level
    // to peak and the level change per second (FLT_MAX: immediate).
    void setup(f32 settledLevel, f32 pulsingLevel, f32 peak, f32 halfPeriod, f32 levelSpeed);
    void reset();
    // Advances toward the settled level (settle) or pulses; whether the value
    // changed.
    bool update(bool settle, f32 dt);
    void moveCursor(f32 phaseStep, f32 levelStep, bool settle);
    // level + (peak - level) x (cos((phase + 1) pi) + 1) / 2.
    f32 getValue() const;

    f32 getPhase() const { return m_phase; }
    f32 getLevel() const { return m_level; }

private:
    f32 m_phase = 0.0f;
    f32 m_level = 0.0f;
    bool m_justReset = false;
    f32 m_settledLevel = 0.0f;
    f32 m_pulsingLevel = 0.0f;
    f32 m_peak = 0.0f;
    f32 m_halfPeriod = 0.0f;
    f32 m_levelSpeed = FLT_MAX;
};

class ShakeGenerator
{
public:
    // Rebounds from base toward target over duration, count half
    // oscillations, with a decaying amplitude.
    void setup(f32 base, f32 target, f32 duration, u32 count);
    void reset() { m_progress = 0.0f; }
    // Whether the shake still runs.
    bool update(f32 dt);
    f32 getValue() const;
    f32 getProgress() const { return m_progress; }

private:
    f32 m_progress = 0.0f;
    f32 m_base = 0.0f;
    f32 m_target = 0.0f;
    f32 m_duration = 0.0f;
    u32 m_count = 0;
};
} // namespace ZOR
