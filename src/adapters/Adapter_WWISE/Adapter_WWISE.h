#pragma once

#include "core/container/vector.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"

// The sound-engine adapter. This host has no sound engine: the adapter keeps
// the state the engine asks of it (running, pauses, banks, states, the
// language, the sounds it was asked to play) and carries out play requests
// as the sound engine would, hearing nothing: a request with no metronome is
// posted at once and its event delivered to its receiver; a request that
// follows a metronome waits, as a copy, for that metronome's next sync point
// (onMetronomeSync).

namespace ZOR
{
class Adapter_WWISE : public Adapter_AudioMiddleware
{
public:
    Adapter_WWISE() = default;
    ~Adapter_WWISE() override;

    SoundEventID getEventIDFromPlayingID(SoundPlayingID id) const override;
    void init(bool recordOutput) override;
    void update(f32 dt) override;
    void destroy() override;
    void fastDestroy() override;
    bool isRunning() const override { return m_running; }
    u32 getIDFromGUID(const StringID& guid) const override;
    AudioTypeID getAudioTypeFromGUID(const StringID& guid) const override;
    void pauseImmediate(AudioPauseID id) override;
    void resumeImmediate(AudioPauseID id) override;
    void pause(AudioPauseID id) override { pauseImmediate(id); }
    void resume(AudioPauseID id) override { resumeImmediate(id); }
    void muteDevice(AudioDeviceID device) override;
    void unmuteDevice(AudioDeviceID device) override;
    void mute(bool muted) override { m_muted = muted; }
    bool loadSyncBank(const char* name, const WWiseSoundBank* bank) override;
    void unloadBank(const char* name, const WWiseSoundBank* bank) override;
    bool loadBank(const char* name, const SoundComponent_Template* owner) override;
    void unloadBank(const char* name, const SoundComponent_Template* owner) override;
    bool loadBank(const char* name, const SoundConfig_Template* owner) override;
    void unloadBank(const char* name, const SoundConfig_Template* owner) override;
    void unregisterObjectRef(ObjectRef ref) override;
    bool loadGlobalBank() override;
    void unloadGlobalBank() override { m_globalBankLoaded = false; }
    bool isGlobalBankLoaded() override { return m_globalBankLoaded; }
    bool loadPackage(u32 package) override;
    void unloadPackage(u32 package) override { (void)package; }
    void signal(AudioSignal signal) override { (void)signal; }
    void setBusEffect(u32 bus, AudioBusSlotID slot, u32 effect) override;
    void resetBusEffect(u32 bus, AudioBusSlotID slot) override;
    void setListenerPosition(const Vec3d& position, int listener) override;
    void setListenerOrientation(const Vec3d& front, const Vec3d& top, int listener) override;
    bool getListenerPosition(Vec3d* position, int listener) const override;
    bool getListenerOrientation(Vec3d* front, Vec3d* top, int listener) const override;
    void setActorPosition(ObjectRef object, const vector<Vec3d>& positions, AudioMultiPositionMode mode) override;
    SoundPlayingID play(const AudioPlayRequest& request) override;
    void stop(SoundPlayingID id) override;
    bool isPlaying(SoundPlayingID id) const override;
    void seek(SoundPlayingID id, f32 position) override;
    void pause(SoundPlayingID id) override { (void)id; }
    void resume(SoundPlayingID id) override { (void)id; }
    void playInstanceAfterDestroy(SoundPlayingID id) override { (void)id; }
    i32 getSourcePlayPosition(SoundPlayingID id) override;
    void setRtpc(u32 rtpc, f32 value, ObjectRef object) override;
    void setRtpc(u32 rtpc, u32 value, ObjectRef object) override;
    bool getRtpc(u32 rtpc, f32& value, ObjectRef object) override;
    bool getState(u32 group, u32& state) override;
    void setState(u32 group, u32 state) override;
    void registerEnvironment(WwiseEnvironmentComponent& environment) override { (void)environment; }
    void unregisterEnvironment(WwiseEnvironmentComponent& environment) override { (void)environment; }
    GameAudioCaptureInterface* getGameAudioCaptureInterface() override { return nullptr; }
    void setCurrentLanguage(ZOR_LANGUAGE language) override;
    void Capture_setParameter(CaptureParameterID id, u32 value) override;
    void Capture_setParameter(CaptureParameterID id, f32 value) override;
    void Capture_restoreDefaultParameter() override {}
    bool Capture_start(const char* file, bool append) override;
    void Capture_stop() override {}
    bool Capture_getMeterResult(f32* peak, f32* rms) override;
    bool Capture_getMeterResult_dB(f32* peak, f32* rms) override;
    SoundPlayingID AudioInput_play(const AudioPlayRequest& request, const char* device, bool loop) override;
    bool AudioInput_getMeterResult(SoundPlayingID id, f32* peak, f32* rms) override;
    bool AudioInput_getMeterResult_dB(SoundPlayingID id, f32* peak, f32* rms) override;
    void WavToolbox_resetSettings() override {}
    void WavToolbox_setSilenceThreshold(f32 start, f32 end) override;
    void WavToolbox_setFadeDuration(f32 seconds) override { (void)seconds; }
    bool WavToolbox_copyWithoutSilence(const char* source, const char* target) override;
    bool WavToolbox_deleteSilenceAtTheEnd(const char* source, const char* target) override;
    ZOR_LANGUAGE getCurrentLanguage() override;
    void onEvent(Event* event) override { (void)event; }
    bool isInDebugMode() override { return m_debugMode; }
    void setInDebugMode(bool debug) override { m_debugMode = debug; }

    // The sync point of a metronome: the requests waiting for it are carried
    // out, in the order they were made.
    void onMetronomeSync(MetronomeType metronome);

    bool isRecordingOutput() const { return m_recordOutput; }
    u64 getUpdateCount() const { return m_updateCount; }
    // Bit n set while pause id n (0 to 31) holds the sound.
    u32 getPauseMask() const { return m_pauseMask; }
    u32 getUnregisteredCount() const { return m_unregistered; }
    bool isMuted() const { return m_muted; }
    u32 getPendingRequestCount() const { return m_pending.size(); }
    // The sound id of the last sound posted (0 when none).
    u32 getLastPostedSoundId() const { return m_lastPostedSoundId; }

private:
    struct PlayingSound
    {
        SoundPlayingID id = SoundPlayingID_Invalid;
        u32 soundId = 0;
    };
    struct StateValue
    {
        u32 group = 0;
        u32 state = 0;
    };

    // Posts the sound and delivers the request's event to its receiver.
    SoundPlayingID post(const AudioPlayRequest& request);
    void clearPending();

    bool m_running = false;
    bool m_recordOutput = false;
    bool m_muted = false;
    bool m_debugMode = false;
    bool m_globalBankLoaded = false;
    u64 m_updateCount = 0;
    u32 m_pauseMask = 0;
    u32 m_unregistered = 0;
    u32 m_nextPlayingId = 1;
    u32 m_lastPostedSoundId = 0;
    i32 m_language = 0;
    vector<PlayingSound, MemoryId::mId_Vector> m_playing;
    vector<AudioPlayRequest*, MemoryId::mId_Vector> m_pending;
    vector<StateValue, MemoryId::mId_Vector> m_states;
};
} // namespace ZOR
