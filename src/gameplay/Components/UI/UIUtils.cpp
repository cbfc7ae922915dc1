#include "gameplay/Components/UI/UIUtils.h"

#include "gameplay/AI/AIUtils.h"

#include "core/math/MathTools.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void PulseGenerator::setup(f32 settledLevel, f32 pulsingLevel, f32 peak, f32 halfPeriod, f32 levelSpeed)
{
    m_settledLevel = settledLevel;
    m_pulsingLevel = pulsingLevel;
    m_peak = peak;
    m_halfPeriod = halfPeriod;
    m_levelSpeed = levelSpeed;
}

void PulseGenerator::reset()
{
    m_phase = 0.0f;
    m_level = m_settledLevel;
    m_justReset = true;
}

bool PulseGenerator::update(bool settle, f32 dt)
{
    if (!settle || m_phase > 0.0f || m_level != m_settledLevel)
    {
        const f32 phaseStep = m_halfPeriod == 0.0f ? FLT_MAX : dt / m_halfPeriod;
        const f32 levelStep = m_levelSpeed == FLT_MAX ? FLT_MAX : m_levelSpeed * dt;
        moveCursor(phaseStep, levelStep, settle);
        m_justReset = false;
        return true;
    }
    const bool changed = m_justReset;
    m_justReset = false;
    return changed;
}

void PulseGenerator::moveCursor(f32 phaseStep, f32 levelStep, bool settle)
{
    if (levelStep != 0.0f)
    {
        const f32 goal = settle ? m_settledLevel : m_pulsingLevel;
        const f32 gap = goal - m_level;
        m_level = std::fabs(gap) <= levelStep ? goal : m_level + (gap > 0.0f ? levelStep : -levelStep);
    }
    if (settle)
    {
        if (m_phase > 0.0f)
        {
            if (phaseStep == FLT_MAX)
                m_phase = 0.0f;
            else
            {
                f32 r = std::fmod(m_phase, 2.0f);
                if (r > 1.0f)
                    r = 2.0f - r;
                m_phase = std::max(r - 2.0f * phaseStep, 0.0f);
            }
        }
    }
    else
        m_phase = phaseStep == FLT_MAX ? 0.5f : m_phase + phaseStep;
}

f32 PulseGenerator::getValue() const
{
    return m_level + (m_peak - m_level) * (std::cos((m_phase + 1.0f) * MTH_PI) + 1.0f) * 0.5f;
}

void ShakeGenerator::setup(f32 base, f32 target, f32 duration, u32 count)
{
    m_base = base;
    m_target = target;
    m_duration = duration;
    m_count = count;
}

bool ShakeGenerator::update(f32 dt)
{
    const f32 v = m_duration == 0.0f ? 1.0f : m_progress + dt / m_duration;
    if (v < 0.9f)
    {
        m_progress = v;
        return true;
    }
    m_progress = 1.0f;
    return false;
}

f32 ShakeGenerator::getValue() const
{
    const f32 a = AIUtils::computeDeterministReboundAmplitudeSin(m_progress, m_duration, m_count);
    return m_base + a * (m_target - m_base);
}
} // namespace ZOR
