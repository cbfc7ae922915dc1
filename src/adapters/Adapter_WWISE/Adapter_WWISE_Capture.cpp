#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/AudioSDK/CaptureSettings.h"
#include "adapters/Adapter_WWISE/AudioSDK/SoundRecorder.h"
#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavCleaner.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_Helper.h"
#include "core/log/Log.h"
#include "platform/soundengine/SoundEngine.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
// The one audio-input player the source plug-in's callbacks serve.
AudioInput* s_audioInput = nullptr;

bool audioInputFormat(SoundEngine::PlayingID id, SoundEngine::AudioInputFormat& format)
{
    AudioInputFormat own;
    if (!s_audioInput || !s_audioInput->getFormat(id, own))
        return false;
    format.sampleRate = own.sampleRate;
    format.channelMask = own.channelMask;
    format.bitsPerSample = own.bitsPerSample;
    format.blockAlign = own.blockAlign;
    format.sampleType = own.sampleType;
    format.interleaved = own.interleaved;
    return true;
}

u32 audioInputExecute(SoundEngine::PlayingID id, u8* buffer, u32 maxFrames, u32& validFrames)
{
    validFrames = 0;
    if (!s_audioInput)
        return AudioInput::State_Fail;
    return s_audioInput->execute(id, buffer, maxFrames, validFrames);
}

// Channel 0 of a meter, after taking in its waiting blocks.
bool meterResult(AudioSDK::VuMeter* meter, f32* peak, f32* rms)
{
    if (!meter)
        return false;
    meter->compilData();
    const AudioSDK::VuMeter::ChannelResult& result = meter->getResult(0);
    if (peak)
        *peak = result.peakMeter;
    if (rms)
        *rms = result.rmsMeter;
    return true;
}

void toDecibels(f32* peak, f32* rms)
{
    if (peak)
        *peak = 20.0f * std::log10(*peak);
    if (rms)
        *rms = 20.0f * std::log10(*rms);
}

// A meter is made on the first metered start (with the capture parameters)
// and deleted by an unmetered one.
AudioSDK::VuMeter* prepareMeter(AudioSDK::VuMeter*& meter, bool withMeter,
                                const AudioSDK::CaptureParameters& parameters)
{
    if (!withMeter)
    {
        delete meter;
        meter = nullptr;
        return nullptr;
    }
    if (!meter)
    {
        meter = new AudioSDK::VuMeter();
        meter->setDecayRate(f32(parameters.decayRate));
        meter->setSmoothing(parameters.smoothing);
    }
    return meter;
}
} // namespace

// ---- Modules ----

void Adapter_WWISE::initCaptureModule()
{
    if (!m_recorderFactory)
        m_recorderFactory = new AudioSDK::SoundInputDeviceManager_ios();
    if (!m_recorder)
        m_recorder = m_recorderFactory->createRecorder();
}

void Adapter_WWISE::termCaptureModule()
{
    if (m_recorder)
        m_recorder->attachMeter(nullptr);
    delete m_captureMeter;
    m_captureMeter = nullptr;
    if (m_recorderFactory)
        m_recorderFactory->destroyRecorder(m_recorder);
    m_recorder = nullptr;
    delete m_recorderFactory;
    m_recorderFactory = nullptr;
}

void Adapter_WWISE::initAudioInputModule()
{
    if (m_audioInput)
        return;
    m_audioInput = new AudioInput();
    s_audioInput = m_audioInput;
    SoundEngine::SetAudioInputCallbacks(&audioInputExecute, &audioInputFormat, nullptr);
}

void Adapter_WWISE::termAudioInputModule()
{
    if (!m_audioInput)
        return;
    if (s_audioInput == m_audioInput)
    {
        s_audioInput = nullptr;
        SoundEngine::SetAudioInputCallbacks(nullptr, nullptr, nullptr);
    }
    delete m_audioInput;
    m_audioInput = nullptr;
    delete m_playbackMeter;
    m_playbackMeter = nullptr;
}

GameAudioCaptureInterface* Adapter_WWISE::getGameAudioCaptureInterface()
{
    return m_outputRecorder;
}

bool Adapter_WWISE::tempPath(const char* name, char (&path)[1024])
{
    const int length = std::snprintf(path, sizeof(path), "%s/%s", Wwise::Helper::getTempDir(), name ? name : "");
    if (length < 0 || u32(length) > AudioSDK::MaxWavPathLength)
    {
        ZOR_LOG_ERROR("[Adapter_WWISE] a voice file's path is longer than %u characters: refused",
                      AudioSDK::MaxWavPathLength);
        return false;
    }
    return true;
}

// ---- Capture ----

bool Adapter_WWISE::Capture_setParameter(CaptureParameterID id, u32 value)
{
    return m_captureParameters->set(u32(id), value);
}

bool Adapter_WWISE::Capture_setParameter(CaptureParameterID id, f32 value)
{
    return m_captureParameters->set(u32(id), value);
}

void Adapter_WWISE::Capture_restoreDefaultParameter()
{
    m_captureParameters->restoreDefaults();
}

bool Adapter_WWISE::Capture_start(const char* file, bool withMeter)
{
    char path[1024];
    if (!m_recorder || !tempPath(file, path))
        return false;
    m_recorder->attachMeter(nullptr);
    m_recorder->attachMeter(prepareMeter(m_captureMeter, withMeter, *m_captureParameters));
    return m_recorder->startRecording(path);
}

void Adapter_WWISE::Capture_stop()
{
    if (m_recorder)
        m_recorder->stopRecording();
}

bool Adapter_WWISE::Capture_getMeterResult(f32* peak, f32* rms)
{
    return meterResult(m_captureMeter, peak, rms);
}

bool Adapter_WWISE::Capture_getMeterResult_dB(f32* peak, f32* rms)
{
    if (!Capture_getMeterResult(peak, rms))
        return false;
    toDecibels(peak, rms);
    return true;
}

// ---- Audio input ----

SoundPlayingID Adapter_WWISE::AudioInput_play(const AudioPlayRequest& request, const char* file, bool withMeter)
{
    char path[1024];
    if (!m_audioInput || !tempPath(file, path) || !m_audioInput->open(path))
        return SoundPlayingID_Invalid;
    m_audioInput->setMeter(nullptr);
    AudioSDK::VuMeter* meter = prepareMeter(m_playbackMeter, withMeter, *m_captureParameters);
    m_audioInput->setMeter(meter);
    const SoundPlayingID id = play(request);
    if (id == SoundPlayingID_Invalid)
    {
        // Nothing to serve: the file is closed again.
        m_audioInput->autostopped();
        return SoundPlayingID_Invalid;
    }
    m_audioInput->start(u32(id), meter);
    return id;
}

bool Adapter_WWISE::AudioInput_getMeterResult(SoundPlayingID id, f32* peak, f32* rms)
{
    if (!m_playbackMeter || !m_audioInput || id == SoundPlayingID_Invalid || u32(id) != m_audioInput->getPlayingId())
        return false;
    return meterResult(m_playbackMeter, peak, rms);
}

bool Adapter_WWISE::AudioInput_getMeterResult_dB(SoundPlayingID id, f32* peak, f32* rms)
{
    if (!AudioInput_getMeterResult(id, peak, rms))
        return false;
    toDecibels(peak, rms);
    return true;
}

// ---- WAV tools ----

void Adapter_WWISE::WavToolbox_resetSettings()
{
    m_wavSettings->reset();
}

void Adapter_WWISE::WavToolbox_setSilenceThreshold(f32 window, f32 levelDb)
{
    m_wavSettings->setSilenceThreshold(window, levelDb);
}

void Adapter_WWISE::WavToolbox_setFadeDuration(f32 seconds)
{
    m_wavSettings->setFadeDuration(seconds);
}

bool Adapter_WWISE::runCleaner(const char* destination, const char* source, bool trimStart, f32& deletedAtTheEnd)
{
    deletedAtTheEnd = 0.0f;
    char to[1024];
    char from[1024];
    if (!tempPath(destination, to) || !tempPath(source, from))
        return false;
    AudioSDK::WavCleaner cleaner;
    cleaner.setLevelThreshold(m_wavSettings->levelDb, m_wavSettings->window);
    cleaner.setFadeDuration(m_wavSettings->fade);
    cleaner.setTrimStart(trimStart);
    const bool done = cleaner.run(to, from);
    if (done)
        deletedAtTheEnd = cleaner.getDeletedDurationAtTheEnd();
    return done;
}

bool Adapter_WWISE::WavToolbox_copyWithoutSilence(const char* destination, const char* source)
{
    f32 deletedAtTheEnd = 0.0f;
    return runCleaner(destination, source, true, deletedAtTheEnd);
}

f32 Adapter_WWISE::WavToolbox_deleteSilenceAtTheEnd(const char* destination, const char* source)
{
    f32 deletedAtTheEnd = 0.0f;
    runCleaner(destination, source, false, deletedAtTheEnd);
    return deletedAtTheEnd;
}
} // namespace ZOR
