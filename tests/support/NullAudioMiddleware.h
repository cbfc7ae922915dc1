#pragma once

#include "core/math/Vec3d.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

// An audio adapter for tests that answers every operation harmlessly
// (nothing, false, 0, null). Tests override what they watch.

namespace ZOR
{
class NullAudioMiddleware : public Adapter_AudioMiddleware
{
public:
    SoundEventID getEventIDFromPlayingID(SoundPlayingID) const override { return SoundEventID(0); }
    void init(bool) override {}
    void update(f32) override {}
    void destroy() override {}
    void fastDestroy() override {}
    bool isRunning() const override { return false; }
    u32 getIDFromGUID(const StringID&) const override { return u32(0); }
    AudioTypeID getAudioTypeFromGUID(const StringID&) const override { return AudioTypeID(0); }
    void pauseImmediate(AudioPauseID) override {}
    void resumeImmediate(AudioPauseID) override {}
    void pause(AudioPauseID) override {}
    void resume(AudioPauseID) override {}
    void muteDevice(AudioDeviceID) override {}
    void unmuteDevice(AudioDeviceID) override {}
    void mute(bool) override {}
    bool loadSyncBank(const char*, const WWiseSoundBank*) override { return false; }
    void unloadBank(const char*, const WWiseSoundBank*) override {}
    bool loadBank(const char*, const SoundComponent_Template*) override { return false; }
    void unloadBank(const char*, const SoundComponent_Template*) override {}
    bool loadBank(const char*, const SoundConfig_Template*) override { return false; }
    void unloadBank(const char*, const SoundConfig_Template*) override {}
    void unregisterObjectRef(ObjectRef) override {}
    bool loadGlobalBank() override { return false; }
    void unloadGlobalBank() override {}
    bool isGlobalBankLoaded() override { return false; }
    bool loadPackage(u32) override { return false; }
    void unloadPackage(u32) override {}
    void signal(AudioSignal) override {}
    void setBusEffect(u32, AudioBusSlotID, u32) override {}
    void resetBusEffect(u32, AudioBusSlotID) override {}
    void setListenerPosition(const Vec3d&, int) override {}
    void setListenerOrientation(const Vec3d&, const Vec3d&, int) override {}
    bool getListenerPosition(Vec3d*, int) const override { return false; }
    bool getListenerOrientation(Vec3d*, Vec3d*, int) const override { return false; }
    void setActorPosition(ObjectRef, const vector<Vec3d>&, AudioMultiPositionMode) override {}
    SoundPlayingID play(const AudioPlayRequest&) override { return SoundPlayingID(0); }
    void stop(SoundPlayingID) override {}
    bool isPlaying(SoundPlayingID) const override { return false; }
    void seek(SoundPlayingID, f32) override {}
    void pause(SoundPlayingID) override {}
    void resume(SoundPlayingID) override {}
    bool playInstanceAfterDestroy(SoundPlayingID) override { return false; }
    i32 getSourcePlayPosition(SoundPlayingID) override { return i32(0); }
    void setRtpc(u32, f32, ObjectRef) override {}
    void setRtpc(u32, u32, ObjectRef) override {}
    bool getRtpc(u32, f32&, ObjectRef) override { return false; }
    bool getState(u32, u32&) override { return false; }
    void setState(u32, u32) override {}
    void registerEnvironment(WwiseEnvironmentComponent&) override {}
    void unregisterEnvironment(WwiseEnvironmentComponent&) override {}
    GameAudioCaptureInterface* getGameAudioCaptureInterface() override { return nullptr; }
    bool setCurrentLanguage(ZOR_LANGUAGE) override { return true; }
    bool Capture_setParameter(CaptureParameterID, u32) override { return false; }
    bool Capture_setParameter(CaptureParameterID, f32) override { return false; }
    void Capture_restoreDefaultParameter() override {}
    bool Capture_start(const char*, bool) override { return false; }
    void Capture_stop() override {}
    bool Capture_getMeterResult(f32*, f32*) override { return false; }
    bool Capture_getMeterResult_dB(f32*, f32*) override { return false; }
    SoundPlayingID AudioInput_play(const AudioPlayRequest&, const char*, bool) override { return SoundPlayingID(0); }
    bool AudioInput_getMeterResult(SoundPlayingID, f32*, f32*) override { return false; }
    bool AudioInput_getMeterResult_dB(SoundPlayingID, f32*, f32*) override { return false; }
    void WavToolbox_resetSettings() override {}
    void WavToolbox_setSilenceThreshold(f32, f32) override {}
    void WavToolbox_setFadeDuration(f32) override {}
    bool WavToolbox_copyWithoutSilence(const char*, const char*) override { return false; }
    f32 WavToolbox_deleteSilenceAtTheEnd(const char*, const char*) override { return 0.0f; }
    ZOR_LANGUAGE getCurrentLanguage() override { return ZOR_LANGUAGE(0); }
    void onEvent(Event*) override {}
    bool isInDebugMode() override { return false; }
    void setInDebugMode(bool) override {}
};
} // namespace ZOR
