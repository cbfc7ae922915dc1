// Reads arbitrary bytes as a WAV file through every reader of the voice
// tools: the WAV reader, the audio input and the silence cleaner. A header
// that opens has a sample layout frames can be read with; the audio input
// never delivers more frames than asked; the cleaner's copy reads back.
#include "FuzzSupport.h"
#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavCleaner.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static const std::string folder = "/tmp/zor_fuzz_wav_" + std::to_string(static_cast<long>(::getpid()));
    static const std::string source = folder + "_in.wav";
    static const std::string copy = folder + "_out.wav";
    std::FILE* file = std::fopen(source.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    AudioSDK::WavReader reader;
    if (reader.open(source.c_str()))
    {
        const AudioStructs::WaveFormatExtensible& format = reader.getFormat();
        check(format.samplesPerSec != 0 && format.channels != 0 && format.blockAlign != 0);
        check(static_cast<u32>(format.blockAlign) * 8 == static_cast<u32>(format.channels) * format.bitsPerSample);
        const u32 dataSize = reader.gotoChunk("data");
        std::vector<u8> bytes(dataSize < 4096 ? dataSize : 4096);
        reader.readSome(bytes.data(), static_cast<u32>(bytes.size()));
    }

    AudioInput input;
    if (input.open(source.c_str()))
    {
        AudioSDK::VuMeter meter;
        input.start(1, &meter);
        std::vector<u8> buffer(static_cast<size_t>(input.getWaveFormat().blockAlign) * 64);
        for (int i = 0; i < 4; ++i)
        {
            u32 frames = 0;
            const u32 state = input.execute(1, buffer.data(), 64, frames);
            check(frames <= 64);
            if (state == AudioInput::State_NoMoreData)
                break;
        }
        meter.compilData();
        input.autostopped();
    }

    AudioSDK::WavCleaner cleaner;
    if (cleaner.run(copy.c_str(), source.c_str()))
    {
        AudioSDK::WavReader written;
        if (std::FILE* out = std::fopen(copy.c_str(), "rb"))
        {
            std::fclose(out);
            check(written.open(copy.c_str()));
        }
    }
    std::remove(copy.c_str());
    std::remove(source.c_str());
    return 0;
}
