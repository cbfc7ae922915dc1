#include "engine/sound/MetronomeManager.h"

#include <cmath>

namespace ZOR
{
MetronomeManager::MetronomeManager()
{
    setTimeSignature(120, 4, 4, MetronomeType_Default);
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
        *m = Metronome();
}

void MetronomeManager::updateFromDT(f32 dt, MetronomeType type)
{
    Metronome* m = find(type);
    if (!m || !m->m_running)
        return;
    m->m_totalTime += dt;
    m->m_timeInBar += dt;
    if (m->m_barDuration <= 0.0f)
        return; // no bar to count in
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

const Metronome& MetronomeManager::getMetronome(MetronomeType type) const
{
    return m_metronomes[type < MetronomeType_Count ? type : MetronomeType_Default];
}
} // namespace ZOR
