#pragma once

#include "adapters/Adapter_WWISE/AudioSDK/AudioStructs.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"
#include "core/types.h"

#include <mutex>

// Microphone recording into a WAV file: 16-bit signed PCM at the input
// hardware's rate and channel count. This host has no microphone: the input
// queue is a stand-in whose buffers the platform (or a test) delivers through
// onCapturedBuffer, as the queue's callback would; the WAV file is real.
// A recorder listens to the audio session while it exists: a route rebuilt
// under a running recording (session events 3, 4, 6, 7 and 8) stops it.

namespace ZOR::AudioSDK
{
class VuMeter;

class SoundRecorder_ios
{
public:
    // What the stand-in input hardware reports.
    struct Hardware
    {
        u32 sampleRate = 48000;
        u32 channels = 1;
    };

    SoundRecorder_ios();
    ~SoundRecorder_ios();
    SoundRecorder_ios(const SoundRecorder_ios&) = delete;
    SoundRecorder_ios& operator=(const SoundRecorder_ios&) = delete;

    // Starts the attached meter with the stream format and records to path
    // (erasing an existing file). Answers true, as the platform's recorder
    // reports no error; a file that cannot be created is logged and nothing
    // is recorded.
    bool startRecording(const char* path);
    // Stops the meter; when recording, closes the file.
    bool stopRecording();
    // The input queue's callback: appends the buffer's whole frames and
    // gives them to the meter, while recording.
    void onCapturedBuffer(const void* data, u32 bytes);

    void attachMeter(VuMeter* meter) { m_meter = meter; }
    VuMeter* getMeter() const { return m_meter; }
    bool isRecording() const { return m_recording; }
    u32 getPacketsWritten() const { return m_packets; }
    // The stream format of the recording.
    AudioStructs::WaveFormatExtensible getStreamFormat() const;
    // The session listener.
    static void s_onSessionEvent(i32 event, void* cookie);

    Hardware m_hardware;

private:
    std::mutex m_lock; // the queue's thread against start and stop
    WavWriter m_writer;
    VuMeter* m_meter = nullptr;
    bool m_recording = false;
    u32 m_packets = 0;
};

class SoundInputDeviceManager_ios
{
public:
    SoundRecorder_ios* createRecorder() { return new SoundRecorder_ios(); }
    void destroyRecorder(SoundRecorder_ios* recorder) { delete recorder; }
};

// The game-output recorder: the audio-capture interface of a platform that
// cannot capture the game's output. Starting and stopping do nothing.
class GameOutputRecorder
{
public:
    void start(const char* path) { (void)path; }
    void stop() {}
    bool isEnable() const { return false; }
};
} // namespace ZOR::AudioSDK
