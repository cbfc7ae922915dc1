#include "engine/sound/MetronomeManager.h"

#include <cmath>

namespace ZOR
{
MetronomeManager::MetronomeManager()
{
    for (Metronome& metronome : m_metronomes)
        metronome.reset();
    setTimeSignature(120, 4, 4, MetronomeType_Default);
}

MetronomeManager::~MetronomeManager()
{
    for (Metronome& metronome : m_metronomes)
        metronome.reset();
}

void MetronomeManager::setTimeSignature(u32 tempo, u32 beatsPerBar, u32 noteValue, MetronomeType type)
{
    Metronome* m = find(type);
    if (!m)
        return;
    m->m_beatsPerBar = beatsPerBar;
    m->m_beatFraction = beatsPerBar ? 1.0f / static_cast<f32>(beatsPerBar) : 1.0f;
    // A zero tempo or note value would divide by zero: the bar then has no length.
    m->m_barDuration = (tempo && noteValue) ? static_cast<f32>(beatsPerBar) * (60.0f / static_cast<f32>(tempo)) *
                                                  (4.0f / static_cast<f32>(noteValue))
                                            : 0.0f;
    m->m_barsPerPart = 4;
    m->m_beatDuration = beatsPerBar ? m->m_barDuration / static_cast<f32>(beatsPerBar) : 1.0f;
}

void MetronomeManager::changePartParameters(u32 barsPerPart, u32 beatsPerBar, f32 barDuration, f32 beatDuration,
                                            MetronomeType type)
{
    Metronome* m = find(type);
    if (!m)
        return;
    m->m_beatsPerBar = beatsPerBar;
    m->m_beatFraction = beatsPerBar ? 1.0f / static_cast<f32>(beatsPerBar) : 1.0f;
    m->m_barsPerPart = barsPerPart;
    m->m_barDuration = barDuration;
    m->m_beatDuration = beatDuration;
}

void MetronomeManager::start(MetronomeType type)
{
    if (Metronome* m = find(type))
    {
        m->m_running = true;
        m->m_totalTime = 0.0f;
    }
}

void MetronomeManager::pause(MetronomeType type)
{
    if (Metronome* m = find(type))
        m->m_running = false;
}

void MetronomeManager::resume(MetronomeType type)
{
    if (Metronome* m = find(type))
        m->m_running = true;
}

bool MetronomeManager::isPaused(MetronomeType type) const
{
    return type < MetronomeType_Count ? !m_metronomes[type].m_running : true;
}

void MetronomeManager::reset(MetronomeType type)
{
    if (Metronome* m = find(type))
        m->reset();
}

void MetronomeManager::updateFromDT(f32 dt, MetronomeType type)
{
    Metronome* m = find(type);
    if (!m || !m->m_running)
        return;
    m->m_totalTime += dt;
    if (!(m->m_barDuration > 0.0f))
    {
        // No bar to count in: the position inside it stays at its start.
        m->m_timeInBar = 0.0f;
        m->m_barProgress = 0.0f;
        return;
    }
    m->m_timeInBar += dt;
    if (m->m_timeInBar > m->m_barDuration)
    {
        ++m->m_barCount;
        ++m->m_barInPart;
        if (m->m_barInPart >= m->m_barsPerPart)
            m->m_barInPart = 0;
        m->m_timeInBar -= m->m_barDuration * std::floor(m->m_timeInBar / m->m_barDuration);
    }
    m->m_barProgress = m->m_timeInBar / m->m_barDuration;
}

void MetronomeManager::updateFromMusic(u32 barInPart, u32 barCount, f32 barProgress, MetronomeType type)
{
    Metronome* m = find(type);
    if (!m || !m->m_running)
        return;
    if (m->m_barDuration > 0.0f)
    {
        f32 delta =
            barProgress >= m->m_barProgress ? barProgress - m->m_barProgress : 1.0f - (m->m_barProgress - barProgress);
        delta *= m->m_barDuration;
        m->m_totalTime += delta;
        m->m_timeInBar = std::fmod(m->m_timeInBar + delta, m->m_barDuration);
    }
    else
    {
        // Without a bar length no time passes and the time in bar stays at
        // the bar's start (the modulo would divide by zero); the music's
        // position is still followed below.
        m->m_timeInBar = 0.0f;
    }
    m->m_barInPart = barInPart;
    m->m_barCount = barCount;
    m->m_barProgress = barProgress;
}

f32 MetronomeManager::getBarPercentage(f32 offset, f32 rate, bool offsetInBeats, MetronomeType type) const
{
    const Metronome& asked = getMetronome(type);
    const Metronome& m = asked.m_running ? asked : m_metronomes[MetronomeType_Default];
    if (!(m.m_barDuration > 0.0f) || m.m_beatsPerBar == 0)
        return 0.0f;
    const f32 shift = offsetInBeats ? offset / static_cast<f32>(m.m_beatsPerBar) : offset;
    const f32 phase = std::fmod((m.m_barProgress + static_cast<f32>(m.m_barCount)) * rate + shift, 1.0f);
    // fmod keeps the sign of its first operand: a negative shift wraps into [0, 1).
    return phase < 0.0f ? phase + 1.0f : phase;
}

const Metronome& MetronomeManager::getMetronome(MetronomeType type) const
{
    return m_metronomes[type < MetronomeType_Count ? type : MetronomeType_Default];
}
} // namespace ZOR
