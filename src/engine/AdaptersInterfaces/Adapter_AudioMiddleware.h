#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// The engine's audio interface: all sound goes through one sound-engine
// adapter reached through this interface (created by the init factory). Every
// operation is abstract: the adapter of the platform carries them out. Sounds
// are played and events sent in step with a music metronome through the
// request records of AudioPlayRequest.h.

namespace ZOR
{
class AudioPlayRequest;
class Event;
class SoundComponent_Template;
class SoundConfig_Template;
class StringID;
class Vec3d;
class WWiseSoundBank;
class WwiseEnvironmentComponent;
enum ZOR_LANGUAGE : i32;

using AudioPauseID = u32;
using AudioDeviceID = u32;
using AudioSignal = u32;
// The game-flow signals sent to the middleware (signal()); the middleware
// also takes 1 and 2, which nothing sends, and ignores any other value.
enum AudioSignalId : AudioSignal
{
    AudioSignal_LoadingScreenOff = 0,
    AudioSignal_CheckpointLoad = 6,
    // A loading sequence was skipped, or a sequence's skip landed.
    AudioSignal_SequenceSkipped = 7,
    AudioSignal_MapClosed = 8,
    AudioSignal_QuitToMainMenu = 9,
};
using AudioBusSlotID = u32;
using AudioTypeID = u32;
// The sound engine's id of one playing sound; 0 names none. A type of its
// own, so that the pause and resume of one sound and of a pause id are two
// overloads.
enum SoundPlayingID : u32
{
    SoundPlayingID_Invalid = 0,
};
using SoundEventID = u32;

enum AudioMultiPositionMode : u32
{
    AudioMultiPositionMode_SingleSource = 0,
    AudioMultiPositionMode_MultiSources = 1,
    AudioMultiPositionMode_MultiDirections = 2,
};

// The recorder of the game's audio output, when the adapter has one.
class GameAudioCaptureInterface
{
public:
    virtual ~GameAudioCaptureInterface() = default;
    // Records the game's output into the file, until stop.
    virtual void start(const char* path) { (void)path; }
    virtual void stop() {}
    // Whether this platform can record the game's output.
    virtual bool isEnable() const { return false; }
};

class Adapter_AudioMiddleware : public TemplateSingleton<Adapter_AudioMiddleware>, public IEventListener
{
public:
    enum CaptureParameterID : u32
    {
        CaptureParameter_SampleRate = 0,
        CaptureParameter_Channels = 1,
        CaptureParameter_BitsPerSample = 2,
        CaptureParameter_Gain = 3,
        CaptureParameter_Count = 4,
    };

    // Becomes the instance.
    Adapter_AudioMiddleware();
    // Forgets the instance while it is still this object.
    ~Adapter_AudioMiddleware() override;

    Adapter_AudioMiddleware(const Adapter_AudioMiddleware&) = delete;
    Adapter_AudioMiddleware& operator=(const Adapter_AudioMiddleware&) = delete;

    virtual SoundEventID getEventIDFromPlayingID(SoundPlayingID id) const = 0;
    virtual void init(bool recordOutput) = 0;
    virtual void update(f32 dt) = 0;
    virtual void destroy() = 0;
    virtual void fastDestroy() = 0;
    virtual bool isRunning() const = 0;
    virtual u32 getIDFromGUID(const StringID& guid) const = 0;
    // Sets the switch of a group (both given by their sound-engine GUID
    // ids) for the object's sounds, as the sound component does for
    // EventSetWwiseSwitch; nothing when either id is invalid.
    void helper_setSwitch(const StringID& groupGuid, const StringID& valueGuid, ObjectRef object);
    // Plays the sound event named by its sound-engine GUID id on the object;
    // nothing (0) for an invalid id or one the sound engine does not know.
    SoundPlayingID helper_play(const StringID& soundEventGuid, ObjectRef object);
    virtual AudioTypeID getAudioTypeFromGUID(const StringID& guid) const = 0;
    virtual void pauseImmediate(AudioPauseID id) = 0;
    virtual void resumeImmediate(AudioPauseID id) = 0;
    virtual void pause(AudioPauseID id) = 0;
    virtual void resume(AudioPauseID id) = 0;
    virtual void muteDevice(AudioDeviceID device) = 0;
    virtual void unmuteDevice(AudioDeviceID device) = 0;
    virtual void mute(bool muted) = 0;
    [[nodiscard]] virtual bool loadSyncBank(const char* name, const WWiseSoundBank* bank) = 0;
    virtual void unloadBank(const char* name, const WWiseSoundBank* bank) = 0;
    [[nodiscard]] virtual bool loadBank(const char* name, const SoundComponent_Template* owner) = 0;
    virtual void unloadBank(const char* name, const SoundComponent_Template* owner) = 0;
    [[nodiscard]] virtual bool loadBank(const char* name, const SoundConfig_Template* owner) = 0;
    virtual void unloadBank(const char* name, const SoundConfig_Template* owner) = 0;
    virtual void unregisterObjectRef(ObjectRef ref) = 0;
    [[nodiscard]] virtual bool loadGlobalBank() = 0;
    virtual void unloadGlobalBank() = 0;
    virtual bool isGlobalBankLoaded() = 0;
    virtual bool loadPackage(u32 package) = 0;
    virtual void unloadPackage(u32 package) = 0;
    virtual void signal(AudioSignal signal) = 0;
    virtual void setBusEffect(u32 bus, AudioBusSlotID slot, u32 effect) = 0;
    virtual void resetBusEffect(u32 bus, AudioBusSlotID slot) = 0;
    virtual void setListenerPosition(const Vec3d& position, int listener) = 0;
    virtual void setListenerOrientation(const Vec3d& front, const Vec3d& top, int listener) = 0;
    virtual bool getListenerPosition(Vec3d* position, int listener) const = 0;
    virtual bool getListenerOrientation(Vec3d* front, Vec3d* top, int listener) const = 0;
    virtual void setActorPosition(ObjectRef object, const vector<Vec3d>& positions, AudioMultiPositionMode mode) = 0;
    // The playing id of the sound, 0 when nothing plays.
    virtual SoundPlayingID play(const AudioPlayRequest& request) = 0;
    virtual void stop(SoundPlayingID id) = 0;
    virtual bool isPlaying(SoundPlayingID id) const = 0;
    virtual void seek(SoundPlayingID id, f32 position) = 0;
    virtual void pause(SoundPlayingID id) = 0;
    virtual void resume(SoundPlayingID id) = 0;
    // Whether the sound was started to outlive its owner (not stopped with it).
    virtual bool playInstanceAfterDestroy(SoundPlayingID id) = 0;
    virtual i32 getSourcePlayPosition(SoundPlayingID id) = 0;
    virtual void setRtpc(u32 rtpc, f32 value, ObjectRef object) = 0;
    virtual void setRtpc(u32 rtpc, u32 value, ObjectRef object) = 0;
    virtual bool getRtpc(u32 rtpc, f32& value, ObjectRef object) = 0;
    virtual bool getState(u32 group, u32& state) = 0;
    virtual void setState(u32 group, u32 state) = 0;
    virtual void registerEnvironment(WwiseEnvironmentComponent& environment) = 0;
    virtual void unregisterEnvironment(WwiseEnvironmentComponent& environment) = 0;
    virtual GameAudioCaptureInterface* getGameAudioCaptureInterface() = 0;
    // Whether the sound engine took the language.
    virtual bool setCurrentLanguage(ZOR_LANGUAGE language) = 0;
    // Whether the id takes a value of that kind.
    virtual bool Capture_setParameter(CaptureParameterID id, u32 value) = 0;
    virtual bool Capture_setParameter(CaptureParameterID id, f32 value) = 0;
    virtual void Capture_restoreDefaultParameter() = 0;
    virtual bool Capture_start(const char* file, bool append) = 0;
    virtual void Capture_stop() = 0;
    virtual bool Capture_getMeterResult(f32* peak, f32* rms) = 0;
    virtual bool Capture_getMeterResult_dB(f32* peak, f32* rms) = 0;
    virtual SoundPlayingID AudioInput_play(const AudioPlayRequest& request, const char* device, bool loop) = 0;
    virtual bool AudioInput_getMeterResult(SoundPlayingID id, f32* peak, f32* rms) = 0;
    virtual bool AudioInput_getMeterResult_dB(SoundPlayingID id, f32* peak, f32* rms) = 0;
    virtual void WavToolbox_resetSettings() = 0;
    virtual void WavToolbox_setSilenceThreshold(f32 start, f32 end) = 0;
    virtual void WavToolbox_setFadeDuration(f32 seconds) = 0;
    virtual bool WavToolbox_copyWithoutSilence(const char* source, const char* target) = 0;
    // The seconds of silence cut at the end; 0 when the source cannot be read
    // or the destination cannot be written.
    virtual f32 WavToolbox_deleteSilenceAtTheEnd(const char* destination, const char* source) = 0;
    virtual ZOR_LANGUAGE getCurrentLanguage() = 0;
    void onEvent(Event* event) override = 0;
    virtual bool isInDebugMode() = 0;
    virtual void setInDebugMode(bool debug) = 0;
};
} // namespace ZOR
