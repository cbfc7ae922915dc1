#pragma once

#include "core/types.h"

// Musical time: bars and beats advanced from the frame time. The manager holds
// three independent metronomes, one per MetronomeType; metronome 0 is the
// game's, advanced by the framework by the logic step every frame. Following
// the music's position and the bar percentages come with the audio subsystem.

namespace ZOR
{
enum MetronomeType : u32
{
    MetronomeType_Default = 0,
    MetronomeType_1 = 1,
    MetronomeType_2 = 2,
    MetronomeType_Count = 3,
};

struct Metronome
{
    u32 m_beatsPerBar = 0;
    f32 m_beatFraction = 0.0f; // 1 / beats per bar (1 for 0)
    f32 m_barDuration = 0.0f;  // seconds
    u32 m_barsPerPart = 0;
    f32 m_beatDuration = 0.0f; // seconds
    f32 m_totalTime = 0.0f;    // seconds since start
    f32 m_timeInBar = 0.0f;    // seconds
    bool m_running = false;
    f32 m_barProgress = 0.0f; // 0 to 1
    u32 m_barInPart = 0;
    u32 m_barCount = 0;
};

class MetronomeManager
{
public:
    // Three stopped metronomes; metronome 0 in (120, 4, 4).
    MetronomeManager();
    ~MetronomeManager() = default;

    MetronomeManager(const MetronomeManager&) = delete;
    MetronomeManager& operator=(const MetronomeManager&) = delete;

    // Bar = beatsPerBar x (60 / tempo) x (4 / noteValue) seconds; 4 bars per part.
    void setTimeSignature(u32 tempo, u32 beatsPerBar, u32 noteValue, MetronomeType type);
    // Running, total time 0.
    void start(MetronomeType type);
    void pause(MetronomeType type);
    void resume(MetronomeType type);
    bool isPaused(MetronomeType type) const;
    // Every field 0 (the metronome stops).
    void reset(MetronomeType type);
    // While running: advances the times; when the bar is exceeded the counters
    // advance by one bar however many passed.
    void updateFromDT(f32 dt, MetronomeType type);

    const Metronome& getMetronome(MetronomeType type) const;

private:
    Metronome* find(MetronomeType type) { return type < MetronomeType_Count ? &m_metronomes[type] : nullptr; }

    Metronome m_metronomes[MetronomeType_Count];
};
} // namespace ZOR
