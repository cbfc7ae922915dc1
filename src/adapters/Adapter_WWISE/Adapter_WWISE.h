#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/thread/Mutex.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"

#include <atomic>
#include <map>
#include <string>

// The sound-engine adapter: the only code that talks to the sound engine
// (platform/soundengine). It starts the engine with our settings, codecs and
// plug-ins, reads sound data through a file device that knows the file
// packages, keeps the banks loaded as long as an owner needs them, posts the
// game's sound requests as engine events and tracks them until the engine
// reports their end, keeps one sound game object per engine object that plays
// sounds, places the listener at the camera and drives the music metronomes.
//
// Ended playing ids come back from the engine's thread through a fixed ring
// drained at update; when more ends arrive in one frame than the ring holds,
// an overflow flag makes the next update reconcile the play-request table
// with the ids the engine still plays.

namespace ZOR
{
namespace Wwise
{
class AkGameObjectFactory;
}
namespace AudioSDK
{
struct CaptureParameters;
struct WavToolboxSettings;
class SoundInputDeviceManager_ios;
class SoundRecorder_ios;
class VuMeter;
} // namespace AudioSDK
class AudioInput;
class Actor;
class CAkFilePackageLowLevelIOBlocking;

class Adapter_WWISE : public Adapter_AudioMiddleware
{
public:
    class MetronomeState;

    // The recorder of the game's output: this platform cannot record it, so
    // starting and stopping do nothing.
    class GameOutputRecorder : public GameAudioCaptureInterface
    {
    };

    // Who loaded a bank (kind) and which object (owner).
    struct BankLoader
    {
        enum Kind : u32
        {
            Kind_Config = 0,
            Kind_Template = 1,
            Kind_Object = 2,
            Kind_Global = 3,
            Kind_Resource = 4,
        };
        u32 kind = 0;
        uPtr owner = 0;
        u32 bankId = 0;
    };

    // Engine-event slots: pause events 0 to 6, resume events 7 to 13, then
    // the game-flow signals.
    static constexpr u32 EngineEventCount = 23;
    static constexpr u32 EndRingSize = 256;
    static constexpr u32 PackageTableSize = 5;

    Adapter_WWISE();
    ~Adapter_WWISE() override;

    SoundEventID getEventIDFromPlayingID(SoundPlayingID id) const override;
    void init(bool recordOutput) override;
    void update(f32 dt) override;
    void destroy() override;
    // Releases everything, terminates the engine and clears the running
    // flag, so that later calls do nothing.
    void fastDestroy() override;
    bool isRunning() const override { return m_running; }
    u32 getIDFromGUID(const StringID& guid) const override;
    AudioTypeID getAudioTypeFromGUID(const StringID& guid) const override;
    void pauseImmediate(AudioPauseID id) override;
    void resumeImmediate(AudioPauseID id) override;
    void pause(AudioPauseID id) override;
    void resume(AudioPauseID id) override;
    void muteDevice(AudioDeviceID device) override;
    void unmuteDevice(AudioDeviceID device) override;
    void mute(bool muted) override;
    [[nodiscard]] bool loadSyncBank(const char* name, const WWiseSoundBank* bank) override;
    void unloadBank(const char* name, const WWiseSoundBank* bank) override;
    [[nodiscard]] bool loadBank(const char* name, const SoundComponent_Template* owner) override;
    void unloadBank(const char* name, const SoundComponent_Template* owner) override;
    [[nodiscard]] bool loadBank(const char* name, const SoundConfig_Template* owner) override;
    void unloadBank(const char* name, const SoundConfig_Template* owner) override;
    // Banks loaded by an object (bank events); the owner is its handle.
    [[nodiscard]] bool loadBank(const char* name, const ObjectRef& owner);
    void unloadBank(const char* name, const ObjectRef& owner);
    void unregisterObjectRef(ObjectRef ref) override;
    [[nodiscard]] bool loadGlobalBank() override;
    void unloadGlobalBank() override;
    bool isGlobalBankLoaded() override;
    bool loadPackage(u32 episode) override;
    void unloadPackage(u32 package) override { (void)package; }
    void signal(AudioSignal signal) override;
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
    void pause(SoundPlayingID id) override;
    void resume(SoundPlayingID id) override;
    // Recorded and not stopped with its owner.
    bool playInstanceAfterDestroy(SoundPlayingID id) override;
    i32 getSourcePlayPosition(SoundPlayingID id) override;
    void setRtpc(u32 rtpc, f32 value, ObjectRef object) override;
    void setRtpc(u32 group, u32 value, ObjectRef object) override;
    bool getRtpc(u32 rtpc, f32& value, ObjectRef object) override;
    bool getState(u32 group, u32& state) override;
    void setState(u32 group, u32 state) override;
    void registerEnvironment(WwiseEnvironmentComponent& environment) override;
    void unregisterEnvironment(WwiseEnvironmentComponent& environment) override;
    // The output recorder (made by init when asked), or null.
    GameAudioCaptureInterface* getGameAudioCaptureInterface() override;
    // False (and the engine terminated) when the engine refuses the language.
    bool setCurrentLanguage(ZOR_LANGUAGE language) override;
    // ---- Voice tools: files are bare names in the temporary folder --------
    // Parameters: 0 channel request, 1 rate request (the recorder takes the
    // hardware's instead), 2 the meters' peak decay rate, 3 their smoothing
    // (clamped to [0, 1]); other ids are refused (a float one for 0 to 2 is
    // truncated).
    // Ids 0, 1, 2 take an integer; id 3 a float clamped to [0, 1]; a float
    // for another id is truncated and taken as an integer. False for an id
    // that takes nothing.
    bool Capture_setParameter(CaptureParameterID id, u32 value) override;
    bool Capture_setParameter(CaptureParameterID id, f32 value) override;
    void Capture_restoreDefaultParameter() override;
    // Records the microphone into the file, metered when asked (the meter is
    // made on the first metered start and deleted by an unmetered one).
    bool Capture_start(const char* file, bool withMeter) override;
    void Capture_stop() override;
    // Channel 0's peak and RMS levels (linear, or dB); false without meter.
    bool Capture_getMeterResult(f32* peak, f32* rms) override;
    bool Capture_getMeterResult_dB(f32* peak, f32* rms) override;
    // Plays a WAV file through the audio-input source; the playing id, or 0
    // for a missing or unsupported file or a refused post.
    SoundPlayingID AudioInput_play(const AudioPlayRequest& request, const char* file, bool withMeter) override;
    bool AudioInput_getMeterResult(SoundPlayingID id, f32* peak, f32* rms) override;
    bool AudioInput_getMeterResult_dB(SoundPlayingID id, f32* peak, f32* rms) override;
    // The WAV cleaner's settings: its defaults; a silence level (dB) and
    // analysis window (s); a fade (s). A value out of range resets that
    // setting to its default.
    void WavToolbox_resetSettings() override;
    void WavToolbox_setSilenceThreshold(f32 window, f32 levelDb) override;
    void WavToolbox_setFadeDuration(f32 seconds) override;
    // Cleans the source into the destination (both bare names): false when
    // the source is no WAV file or the destination cannot be written whole
    // (logged by the cleaner).
    bool WavToolbox_copyWithoutSilence(const char* destination, const char* source) override;
    // The same without trimming the start: answers the seconds cut at the
    // end, 0 when the cleaner fails as above.
    f32 WavToolbox_deleteSilenceAtTheEnd(const char* destination, const char* source) override;
    const AudioSDK::CaptureParameters& getCaptureParameters() const { return *m_captureParameters; }
    const AudioSDK::WavToolboxSettings& getWavToolboxSettings() const { return *m_wavSettings; }
    AudioSDK::SoundRecorder_ios* getRecorder() const { return m_recorder; }
    AudioInput* getAudioInput() const { return m_audioInput; }
    ZOR_LANGUAGE getCurrentLanguage() override;
    // The audio events broadcast to the adapter (or handed on by an actor's
    // sound component, with the actor as sender): states, banks, plays and
    // metronomed events, bus effects.
    void onEvent(Event* event) override;
    bool isInDebugMode() override { return m_debugMode; }
    void setInDebugMode(bool debug) override { m_debugMode = debug; }
    // Restores the configured default effects of every slot of the bus (the
    // reset event's handling; a derived adapter may restore them its way).
    virtual void reInitBusEffect(u32 bus, AudioBusSlotID slot);

    // ---- Sound configuration (filled by the configuration reader) ----------
    // The GUID's middleware id and type; a later entry replaces an earlier one.
    void addConfigItem(const StringID& guid, u32 id, AudioTypeID type);
    // The event posted for an engine-event slot (0 to 22; others ignored).
    void setEngineEvent(u32 slot, u32 eventId);
    u32 getEngineEvent(u32 slot) const { return slot < EngineEventCount ? m_engineEvents[slot] : 0; }
    // A configured default bus effect (applied by signals 0 and 6 and by
    // reInitBusEffect).
    void addDefaultBusEffect(u32 bus, AudioBusSlotID slot, u32 effect);
    // The listener's z offset from the camera.
    void setListenerZOffset(f32 offset) { m_listenerZOffset = offset; }
    // Forgets the GUID table, engine events and default effects.
    void clearConfig();
    // Takes the cooked sound configuration: its GUID table in order (a later
    // GUID replaces an earlier one), then its engine events resolved through
    // that table (slot 23 and above ignored), its default bus effects, the
    // listener offset; then loads its banks. Null clears the configuration.
    void applyConfig(const SoundConfig_Template* config);
    // The configuration that owns the global bank (null without one).
    void setConfigTemplate(const SoundConfig_Template* config) { m_configOwner = config; }
    const SoundConfig_Template* getConfigTemplate() const { return m_configOwner; }

    // The music callbacks of the engine hand their notifications here, on the
    // engine's thread; they go to metronome 0, 1 and 2 in turn.
    MetronomeState* getMetronomeState(MetronomeType type) const;

    // Posts a request now (no metronome wait); used by the metronome states.
    SoundPlayingID priv_play(const AudioPlayRequest& request);

    // A metronomed event whose target path finds nothing from its sender is
    // sent to the game's active player the path's text names, and sound
    // objects get aux sends from the registered sound environments: both
    // through the gameplay layer's AudioAdapterHooks (engine/hooks).

    // ---- Inspection ---------------------------------------------------------
    bool isRecordingOutput() const { return m_recordOutput; }
    u64 getUpdateCount() const { return m_updateCount; }
    // Bit n set while the game holds pause id n (0 to 31).
    u32 getPauseMask() const { return m_pauseMask; }
    u32 getUnregisteredCount() const { return m_unregistered; }
    bool isMuted() const { return m_muted; }
    // Requests waiting for a metronome, all metronomes together.
    u32 getPendingRequestCount() const;
    // The event id of the last sound posted (0 when none).
    u32 getLastPostedSoundId() const { return m_lastPostedSoundId; }
    u32 getPlayRequestCount() const { return u32(m_playRequests.size()); }
    // The end-of-event ring overflowed since the last update.
    bool hasEndRingOverflowed() const { return m_endRingOverflow; }
    u32 getGlobalBankId() const { return m_globalBankId; }
    u32 getIntroPackageId() const { return m_introPackageId; }
    u32 getPackageId(u32 index) const { return index < PackageTableSize ? m_packages[index] : 0; }
    u32 getCurrentEpisode() const { return m_currentEpisode; }
    // Records of a bank name (extension ignored); 0 when none.
    u32 getBankLoaderCount(const char* name);
    CAkFilePackageLowLevelIOBlocking& getIODevice() { return *m_ioDevice; }

    // Engine thread: the end of an event (ring) and a music notification.
    void onEndOfEvent(SoundPlayingID id);

private:
    struct ActiveBusEffect
    {
        u32 bus = 0;
        AudioBusSlotID slot = 0;
        u32 effect = 0;
    };
    struct GuidEntry
    {
        u32 id = 0;
        AudioTypeID type = 0;
    };
    struct Listener
    {
        bool followCamera = true;
        bool defaultOrientation = true;
        Vec3d front{0.0f, 0.0f, 1.0f};
        Vec3d top{0.0f, 1.0f, 0.0f};
        Vec3d position{0.0f, 0.0f, 0.0f};
    };

    [[nodiscard]] bool initWwise();
    [[nodiscard]] bool initEngine();
    void termWwise();
    void loadDefaultPackage();
    // The six event classes of the audio events, with the event manager.
    void registerListeners();
    void unregisterListeners();
    // The configuration the alias "soundconfig" names, from the template
    // database (init), and its release (destroy).
    void loadConfig();
    void releaseConfig();
    // Loads one package and keeps its id in *outId (when given); a package
    // that is not loaded is logged and leaves *outId as it was, so that it
    // is tried again.
    void loadPackageFile(const char* path, u32* outId);
    void loadEpisodePackages(u32 episode);
    void treatEndOfEvent();
    // The voice tools' modules, set up whether or not the engine started.
    void initCaptureModule();
    void termCaptureModule();
    void initAudioInputModule();
    void termAudioInputModule();
    // The temporary folder + "/" + name; false (logged) when it does not fit.
    static bool tempPath(const char* name, char (&path)[1024]);
    // The cleaner's result; the seconds it cut at the end in 'deletedAtTheEnd'.
    bool runCleaner(const char* destination, const char* source, bool trimStart, f32& deletedAtTheEnd);
    void reconcilePlayRequests();
    void updatePositions();
    void updateListener();
    // The sends of a moved object: one per environment weighing above 0 at
    // its position, in registration order, at most four.
    void updateAuxSends(u64 gameObject, const f32* position);
    // Broadcasts the change of the session's headphones flag, if any.
    void updateHeadphones();
    void postEngineEvent(u32 slot);
    void resetAllBusEffects();
    void applyDefaultBusEffects();
    [[nodiscard]] bool loadBankAs(const char* name, u32 kind, uPtr owner);
    void unloadBankOf(const char* name, uPtr owner);
    static void s_bankCallback(u32 bank, const void* inMemory, i32 result, i32 pool, void* cookie);

    u32 m_globalBankId = 0;
    CAkFilePackageLowLevelIOBlocking* m_ioDevice = nullptr;
    std::map<u32, AudioPlayRequest> m_playRequests;
    std::map<u32, GuidEntry> m_guids;
    u32 m_engineEvents[EngineEventCount] = {};
    Mutex m_endLock;
    SoundPlayingID m_endRing[EndRingSize] = {};
    u32 m_endWrite = 0;
    u32 m_endRead = 0;
    u32 m_endFree = EndRingSize;
    bool m_endRingOverflow = false;
    MetronomeState* m_metronomes[MetronomeType_Count] = {};
    bool m_running = false;
    bool m_usePackages = true;
    u32 m_introPackageId = 0;
    u32 m_packages[PackageTableSize] = {};
    u32 m_currentEpisode = 0;
    std::atomic<bool> m_globalBankLoaded{false};
    const SoundConfig_Template* m_configOwner = nullptr;
    Path m_configPath;         // the held configuration's path
    bool m_configHeld = false; // taken from the template database
    vector<ActiveBusEffect, MemoryId::mId_Vector> m_activeBusEffects;
    vector<ActiveBusEffect, MemoryId::mId_Vector> m_defaultBusEffects;
    Listener m_listener;
    f32 m_listenerZOffset = 0.0f;
    // Keyed by the text of the bank name's path (lower case, '/' separators).
    std::map<std::string, vector<BankLoader, MemoryId::mId_Vector>> m_banks;
    Mutex m_bankLock;
    bool m_headphones = false;
    Mutex m_environmentLock;
    vector<WwiseEnvironmentComponent*, MemoryId::mId_Vector> m_environments;
    bool m_debugMode = false;
    bool m_listening = false; // registered with the event manager
    AudioSDK::CaptureParameters* m_captureParameters = nullptr;
    AudioSDK::WavToolboxSettings* m_wavSettings = nullptr;
    GameOutputRecorder* m_outputRecorder = nullptr;
    AudioSDK::SoundInputDeviceManager_ios* m_recorderFactory = nullptr;
    AudioSDK::SoundRecorder_ios* m_recorder = nullptr;
    AudioSDK::VuMeter* m_captureMeter = nullptr;
    AudioInput* m_audioInput = nullptr;
    AudioSDK::VuMeter* m_playbackMeter = nullptr;

    bool m_recordOutput = false;
    bool m_muted = false;
    u64 m_updateCount = 0;
    u32 m_pauseMask = 0;
    u32 m_unregistered = 0;
    u32 m_lastPostedSoundId = 0;
};
} // namespace ZOR
