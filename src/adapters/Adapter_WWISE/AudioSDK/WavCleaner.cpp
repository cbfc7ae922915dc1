#include "adapters/Adapter_WWISE/AudioSDK/WavCleaner.h"

#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ZOR::AudioSDK
{
namespace
{
u32 framesOf(u32 sampleRate, f32 seconds)
{
    // In single precision, as the settings are: 48000 x 0.01 gives 480.
    const f32 frames = std::trunc(static_cast<f32>(sampleRate) * seconds);
    // At least one frame: a window or fade of none would divide by zero.
    return std::max(1u, Math::checkedFloatToInt<u32>(frames));
}

i16 loadSample(const u8* bytes)
{
    i16 sample;
    std::memcpy(&sample, bytes, 2);
    return sample;
}
} // namespace

void WavCleaner::setLevelThreshold(f32 levelDb, f32 window)
{
    if (levelDb > -100.0f && levelDb < 0.0f)
        m_level = std::pow(10.0f, levelDb / 20.0f);
    if (window > 0.0f && window <= 10.0f)
        m_window = window;
}

void WavCleaner::getLevelThreshold(f32& levelDb, f32& window) const
{
    levelDb = 20.0f * std::log10(m_level);
    window = m_window;
}

void WavCleaner::setFadeDuration(f32 fade)
{
    if (fade > 0.0f && fade <= 10.0f)
        m_fade = fade;
}

u32 WavCleaner::getWindowFrames(u32 sampleRate) const
{
    return framesOf(sampleRate, m_window);
}

u32 WavCleaner::getFadeFrames(u32 sampleRate) const
{
    return framesOf(sampleRate, m_fade);
}

f32 WavCleaner::getDeletedDurationAtTheEnd() const
{
    if (m_sampleRate == 0)
        return 0.0f;
    return static_cast<f32>(static_cast<f64>(m_totalFrames) - m_reachedFrame + 1) / static_cast<f32>(m_sampleRate);
}

bool WavCleaner::run(const char* destination, const char* source)
{
    WavReader reader;
    if (!reader.open(source))
        return false;
    const AudioStructs::WaveFormatExtensible& format = reader.getFormat();
    if (format.getEffectiveTag() != AudioStructs::WaveFormatTag_PCM || format.bitsPerSample != 16)
        return true;

    const u32 channels = format.channels;
    const u32 frameBytes = format.blockAlign; // channels x 2, checked by the reader
    const u32 rate = format.samplesPerSec;
    const u32 window = getWindowFrames(rate);
    const u32 fade = getFadeFrames(rate);
    const f64 threshold = static_cast<f64>(m_level) * m_level * window;

    const u32 dataSize = reader.gotoChunk("data");
    // Detection: a moving sum of the frame energies over the window.
    std::vector<f64> ring(window, 0.0);
    std::vector<u8> piece(static_cast<size_t>(window) * frameBytes);
    f64 sum = 0.0;
    u32 ringIndex = 0;
    u32 first = 0;
    u32 last = 0;
    u32 frame = 0;
    u32 left = dataSize;
    while (left >= frameBytes)
    {
        const u32 want = left < piece.size() ? left - left % frameBytes : static_cast<u32>(piece.size());
        if (want == 0)
            break;
        const u32 got = reader.readSome(piece.data(), want);
        const u32 frames = got / frameBytes;
        for (u32 f = 0; f < frames; ++f, ++frame)
        {
            f64 energy = 0.0;
            for (u32 c = 0; c < channels; ++c)
            {
                const f64 x = loadSample(piece.data() + f * frameBytes + 2 * c) / 32767.0;
                energy += x * x;
            }
            sum = sum - ring[ringIndex];
            if (sum < 0.0)
                sum = 0.0;
            sum += energy;
            ring[ringIndex] = energy;
            ringIndex = ringIndex + 1 == window ? 0 : ringIndex + 1;
            if (sum >= threshold)
            {
                last = frame;
                if (first == 0)
                    first = frame;
            }
        }
        if (got < want)
            break;
        left -= got;
    }
    m_totalFrames = frame;
    m_sampleRate = rate;
    m_startFrame = 0;
    m_reachedFrame = frame;

    WavWriter writer;
    if (!writer.open(destination) || !writer.writeHeader(format))
    {
        ZOR_LOG_ERROR("WavCleaner: %s could not be started", destination);
        static_cast<void>(writer.close());
        return false;
    }
    reader.gotoChunk("data");
    if (first != 0 && last != 0)
    {
        const u32 start = m_trimStart ? (first > fade ? first - fade : 0) : 0;
        const u32 fadeOutStart = last > fade ? last - fade : 0;
        const u32 end = fadeOutStart + fade;
        const f64 step = 1.0 / fade;
        // Position on the first kept frame.
        // A source that ends inside the skipped frames leaves nothing to
        // read below, so the copy stays empty.
        std::vector<u8> skip(frameBytes);
        for (u32 f = 0; f < start; ++f)
            if (!reader.read(skip.data(), frameBytes))
                break;
        std::vector<u8> samples(frameBytes);
        f64 gain = 0.0;
        u32 count = start;
        while (count < m_totalFrames && reader.read(samples.data(), frameBytes))
        {
            ++count;
            if (count >= end)
                break; // the frame processed last is not written
            for (u32 c = 0; c < channels; ++c)
            {
                const i16 value = static_cast<i16>(std::trunc(loadSample(samples.data() + 2 * c) * gain));
                std::memcpy(samples.data() + 2 * c, &value, 2);
            }
            if (!writer.writeData(samples.data(), frameBytes))
            {
                ZOR_LOG_ERROR("WavCleaner: %s could not be written whole", destination);
                static_cast<void>(writer.close());
                return false;
            }
            if (count < fadeOutStart)
                gain = gain + step > 1.0 ? 1.0 : gain + step;
            else
                gain = gain - step < 0.0 ? 0.0 : gain - step;
        }
        m_startFrame = start;
        m_reachedFrame = count;
    }
    else
    {
        std::vector<u8> copy(64 * 1024);
        u32 remaining = dataSize;
        while (remaining != 0)
        {
            const u32 want = remaining < copy.size() ? remaining : static_cast<u32>(copy.size());
            const u32 got = reader.readSome(copy.data(), want);
            if (!writer.writeData(copy.data(), got))
            {
                ZOR_LOG_ERROR("WavCleaner: %s could not be written whole", destination);
                static_cast<void>(writer.close());
                return false;
            }
            if (got < want)
                break;
            remaining -= got;
        }
    }
    // The sizes in the headers are written on closing: a file without them
    // is no copy.
    if (!writer.close())
    {
        ZOR_LOG_ERROR("WavCleaner: %s could not be finished", destination);
        return false;
    }
    return true;
}
} // namespace ZOR::AudioSDK
