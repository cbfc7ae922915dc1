#pragma once

#include "core/types.h"

// Cuts the silence before and after the voice of a 16-bit PCM WAV file,
// with short fades. A frame is loud when the energy of the window of frames
// that ends with it (sum over the window and the channels of (sample /
// 32767)^2) reaches level^2 x window frames. The copy starts one fade before
// the first loud frame (or at the start when the start is not trimmed),
// fades in from gain 0, and fades out over the fade that ends at the last
// loud frame. A file with no loud frame is copied unchanged; a file that is
// not 16-bit integer PCM is left alone.

namespace ZOR::AudioSDK
{
class WavCleaner
{
public:
    static constexpr f32 DefaultLevel = 0.025f; // linear amplitude
    static constexpr f32 DefaultWindow = 0.01f; // seconds
    static constexpr f32 DefaultFade = 0.1f;    // seconds

    // Level in dB, taken when -100 < level < 0; window in seconds, taken when
    // 0 < window <= 10.
    void setLevelThreshold(f32 levelDb, f32 window);
    void getLevelThreshold(f32& levelDb, f32& window) const;
    // Taken when 0 < fade <= 10.
    void setFadeDuration(f32 fade);
    f32 getFadeDuration() const { return m_fade; }
    void setTrimStart(bool trim) { m_trimStart = trim; }

    // Cleans source into destination; false, with a log line, when the
    // source cannot be opened as a WAV file or when any part of the
    // destination (its creation, its header, its samples, its sizes written
    // on closing) cannot be written. A source left alone writes nothing and
    // answers true.
    bool run(const char* destination, const char* source);

    // Seconds cut after the voice by the last run; 0 before any.
    f32 getDeletedDurationAtTheEnd() const;
    u32 getStartFrame() const { return m_startFrame; }
    u32 getReachedFrame() const { return m_reachedFrame; }
    u32 getTotalFrames() const { return m_totalFrames; }
    // Frame counts of the analysis window and the fades at a sample rate:
    // never below 1, whatever the rate.
    u32 getWindowFrames(u32 sampleRate) const;
    u32 getFadeFrames(u32 sampleRate) const;

private:
    f32 m_level = DefaultLevel;
    f32 m_window = DefaultWindow;
    f32 m_fade = DefaultFade;
    bool m_trimStart = true;
    u32 m_startFrame = 0;
    u32 m_reachedFrame = 0;
    u32 m_sampleRate = 0;
    u32 m_totalFrames = 0;
};
} // namespace ZOR::AudioSDK
