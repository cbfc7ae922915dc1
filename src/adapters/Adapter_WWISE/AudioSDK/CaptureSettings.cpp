#include "adapters/Adapter_WWISE/AudioSDK/CaptureSettings.h"

#include "adapters/Adapter_WWISE/AudioSDK/WavCleaner.h"
#include "core/math/DataBounds.h"

namespace ZOR::AudioSDK
{
bool CaptureParameters::set(u32 id, u32 value)
{
    switch (id)
    {
    case 0:
        channels = value;
        return true;
    case 1:
        sampleRate = value;
        return true;
    case 2:
        decayRate = value;
        return true;
    default:
        return false;
    }
}

bool CaptureParameters::set(u32 id, f32 value)
{
    if (id == 3)
    {
        smoothing = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return true;
    }
    // Truncated toward zero; negative and huge values saturate.
    const u32 whole = Math::checkedFloatToInt<u32>(value);
    return set(id, whole);
}

void CaptureParameters::restoreDefaults()
{
    channels = 1;
    sampleRate = 24000;
    decayRate = 60;
    smoothing = 0.9f;
}

void WavToolboxSettings::reset()
{
    WavCleaner cleaner;
    cleaner.getLevelThreshold(levelDb, window);
    fade = cleaner.getFadeDuration();
}

void WavToolboxSettings::setSilenceThreshold(f32 windowSeconds, f32 levelDecibels)
{
    WavCleaner cleaner;
    cleaner.setLevelThreshold(levelDecibels, windowSeconds);
    cleaner.getLevelThreshold(levelDb, window);
}

void WavToolboxSettings::setFadeDuration(f32 fadeSeconds)
{
    WavCleaner cleaner;
    cleaner.setFadeDuration(fadeSeconds);
    fade = cleaner.getFadeDuration();
}
} // namespace ZOR::AudioSDK
