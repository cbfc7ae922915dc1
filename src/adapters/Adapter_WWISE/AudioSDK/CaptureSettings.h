#pragma once

#include "core/types.h"

// The settings the audio adapter keeps for its voice tools: the capture
// parameters (0: channel request, 1: rate request, 2: meter peak decay rate,
// 3: meter smoothing in [0, 1]) and the WAV-tool settings (silence level in
// dB, analysis window and fade in seconds), with the rules by which values
// are taken.

namespace ZOR::AudioSDK
{
struct CaptureParameters
{
    static constexpr u32 Count = 4;

    CaptureParameters() { restoreDefaults(); }

    // Ids 0, 1, 2 take the value; others answer false.
    bool set(u32 id, u32 value);
    // Id 3 takes the value clamped to [0, 1]; others go to set(id, u32) with
    // the value truncated.
    bool set(u32 id, f32 value);
    // 1, 24000, 60, 0.9.
    void restoreDefaults();

    u32 channels = 1;
    u32 sampleRate = 24000;
    u32 decayRate = 60;
    f32 smoothing = 0.9f;
};

struct WavToolboxSettings
{
    // Before the adapter's initialisation resets them to the cleaner's
    // defaults.
    f32 levelDb = -40.0f;
    f32 window = 0.01f;
    f32 fade = 0.1f;

    // The cleaner's defaults: 20 log10(0.025) dB, 0.01 s, 0.1 s.
    void reset();
    // A fresh cleaner takes the values it accepts; the settings are copied
    // back from it, so a value out of range resets that setting.
    void setSilenceThreshold(f32 windowSeconds, f32 levelDecibels);
    void setFadeDuration(f32 fadeSeconds);
};
} // namespace ZOR::AudioSDK
