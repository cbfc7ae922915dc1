#include "adapters/Adapter_WWISE/AudioSDK/SoundRecorder.h"

#include "adapters/Adapter_WWISE/AudioSDK/AudioSession_ios.h"
#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"

namespace ZOR::AudioSDK
{
SoundRecorder_ios::SoundRecorder_ios()
{
    AudioSession_ios::s_registerListener(&s_onSessionEvent, this);
}

SoundRecorder_ios::~SoundRecorder_ios()
{
    AudioSession_ios::s_unregisterListener(&s_onSessionEvent, this);
    stopRecording();
}

void SoundRecorder_ios::s_onSessionEvent(i32 event, void* cookie)
{
    auto* recorder = static_cast<SoundRecorder_ios*>(cookie);
    switch (event)
    {
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        if (recorder->isRecording())
            recorder->stopRecording();
        break;
    default:
        break;
    }
}

AudioStructs::WaveFormatExtensible SoundRecorder_ios::getStreamFormat() const
{
    AudioStructs::WaveFormatExtensible format;
    format.formatTag = AudioStructs::WaveFormatTag_PCM;
    format.channels = static_cast<u16>(m_hardware.channels);
    format.samplesPerSec = m_hardware.sampleRate;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<u16>(16 * m_hardware.channels / 8);
    format.avgBytesPerSec = m_hardware.sampleRate * format.blockAlign;
    format.extraSize = 0;
    return format;
}

bool SoundRecorder_ios::startRecording(const char* path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const AudioStructs::WaveFormatExtensible format = getStreamFormat();
    if (m_meter)
        m_meter->onStart(format);
    m_writer.close();
    m_packets = 0;
    m_recording = m_writer.open(path) && m_writer.writeHeader(format);
    if (!m_recording)
        m_writer.close();
    return true;
}

bool SoundRecorder_ios::stopRecording()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_meter)
        m_meter->onStop();
    if (m_recording)
    {
        m_recording = false;
        m_writer.close();
    }
    return true;
}

void SoundRecorder_ios::onCapturedBuffer(const void* data, u32 bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const u32 frameBytes = 2 * m_hardware.channels;
    if (!m_recording || frameBytes == 0 || !data)
        return;
    const u32 packets = bytes / frameBytes;
    if (packets == 0)
        return;
    if (m_writer.writeData(data, packets * frameBytes))
        m_packets += packets;
    if (m_meter)
        m_meter->onBuffer(data, packets * frameBytes);
}
} // namespace ZOR::AudioSDK
