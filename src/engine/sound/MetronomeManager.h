#pragma once

#include "core/types.h"
#include "engine/events/IEventListener.h"

// Musical time: bars and beats derived either from the frame time or from the
// playing music's position, so that animations, tweens and idle behaviours can
// start or loop in step with the music. The manager holds three independent
// metronomes, one per MetronomeType; metronome 0 is the game's, advanced by the
// framework by the logic step every frame. The sound adapter's music callbacks
// drive the metronome a track is attached to (updateFromMusic).
//
// A bar without length (0 beats per bar, a tempo or note value of 0, a reset
// metronome) never divides: its time in bar stays 0, the frame time counts no
// bar and leaves the bar progress at 0, and the music's position (bar in
// part, bar count, progress) is taken as the music gives it.

namespace ZOR
{
enum MetronomeType : u32
{
    MetronomeType_Default = 0,
    MetronomeType_1 = 1,
    MetronomeType_2 = 2,
    MetronomeType_Count = 3,
};

// One musical clock. It listens to events only to be attachable as a
// listener; it reacts to none.
class Metronome : public IEventListener
{
public:
    Metronome() = default;
    ~Metronome() override = default;

    Metronome(const Metronome&) = default;
    Metronome& operator=(const Metronome&) = default;

    void onEvent(Event* event) override { (void)event; }

    // Every field 0: no signature, stopped.
    void reset() { *this = Metronome(); }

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
    // Three reset metronomes; metronome 0 then in (120, 4, 4).
    MetronomeManager();
    // Resets the three metronomes.
    ~MetronomeManager();

    MetronomeManager(const MetronomeManager&) = delete;
    MetronomeManager& operator=(const MetronomeManager&) = delete;

    // Bar = beatsPerBar x (60 / tempo) x (4 / noteValue) seconds (0 when the
    // tempo or the note value is 0); 4 bars per part.
    void setTimeSignature(u32 tempo, u32 beatsPerBar, u32 noteValue, MetronomeType type);
    // Sets the signature fields to the values given (a new musical part).
    void changePartParameters(u32 barsPerPart, u32 beatsPerBar, f32 barDuration, f32 beatDuration, MetronomeType type);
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
    // While running: follows the music's position (bar in part, bar count,
    // progress in the bar); a progress lower than the previous one means the
    // bar wrapped.
    void updateFromMusic(u32 barInPart, u32 barCount, f32 barProgress, MetronomeType type);
    // Phase (0 to 1) of a cycle of 1 / rate bars shifted by the offset (in
    // beats when offsetInBeats, else in cycles); answered by the metronome of
    // the type while it runs, else by metronome 0. 0 without a bar length or
    // without beats.
    f32 getBarPercentage(f32 offset, f32 rate, bool offsetInBeats, MetronomeType type) const;

    const Metronome& getMetronome(MetronomeType type) const;

private:
    Metronome* find(MetronomeType type) { return type < MetronomeType_Count ? &m_metronomes[type] : nullptr; }

    Metronome m_metronomes[MetronomeType_Count];
};
} // namespace ZOR
