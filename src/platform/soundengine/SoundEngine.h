#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// The sound engine on this host: a silent, deterministic stand-in with the
// calls the audio adapter makes of a sound kit (memory manager, stream
// manager with one blocking device, sound engine, music engine). It renders
// nothing; it keeps an ordered journal of every call and an inspectable
// state, reads banks through the application's low-level IO hook, and
// delivers its callbacks (bank completion, end of event, music sync) on a
// thread of its own inside RenderAudio, which returns once they are
// delivered. The Stage functions let tests end events, send music
// notifications and make calls fail.

namespace ZOR
{
namespace SoundEngine
{
using Result = i32;
constexpr Result Result_Success = 1;
constexpr Result Result_Fail = 2;
constexpr Result Result_InvalidLanguage = 22;
constexpr Result Result_InvalidParameter = 31;
constexpr Result Result_FileNotFound = 66;

using UniqueID = u32;
using PlayingID = u32;
using BankID = u32;
using GameObjectID = u64;
using DeviceID = u32;
constexpr GameObjectID GameObject_Invalid = GameObjectID(-1);
constexpr DeviceID Device_Invalid = DeviceID(-1);
constexpr i32 DefaultPool = -1;

// The engine's name-to-id: 32-bit FNV-1a over the lower-cased name.
UniqueID GetIDFromString(const char* name);

// ---- Host calls ----------------------------------------------------------
// Suspend (the application went to the background or an interruption began)
// and wake-up (foreground). Work whether or not the engine is initialised.
Result Suspend(bool renderAnyway);
Result WakeupFromSuspend();
bool IsSuspended();
// The end of an audio-session interruption, told to the engine (it wakes up).
Result ListenToAudioSessionInterruption(bool listen);
// The data and document roots, set at process entry (logged).
void setRoots(const char* dataRoot, const char* documentRoot);

// ---- Memory manager --------------------------------------------------------
namespace MemoryMgr
{
struct Settings
{
    u32 maxNumPools = 0;
};
[[nodiscard]] Result Init(const Settings& settings);
bool IsInitialized();
void Term();
} // namespace MemoryMgr

// ---- Stream manager and low-level IO ---------------------------------------
namespace StreamMgr
{
struct Settings
{
    u32 memorySize = 0;
};
struct DeviceSettings
{
    u32 ioMemorySize = 0;
    u32 granularity = 0;
    u32 schedulerTypeFlags = 0; // 1: blocking
};
constexpr u32 SchedulerBlocking = 1;

enum OpenMode : u32
{
    OpenMode_Read = 0,
    OpenMode_Write = 1,
    OpenMode_WriteOverwrite = 2,
    OpenMode_ReadWrite = 3,
};

// What kind of file is asked for. Company 0 codec 0: a sound bank; company 0
// codec 11: a file package; company 1: an external source.
struct FileSystemFlags
{
    u32 companyID = 0;
    u32 codecID = 0;
    bool isLanguageSpecific = false;
};
constexpr u32 CodecBank = 0;
constexpr u32 CodecFilePackage = 11;
constexpr u32 CompanyExternal = 1;

// An open file as the IO hook describes it: bytes start at sector x block
// size within the handle.
struct FileDesc
{
    i64 fileSize = 0;
    u32 sector = 0;
    u32 blockSize = 1;
    DeviceID deviceID = Device_Invalid;
    void* handle = nullptr;
};

struct Transfer
{
    u64 filePosition = 0;
    u32 requestedSize = 0;
};

// What a device tells the engine's monitor about itself.
struct DeviceDesc
{
    DeviceID deviceID = Device_Invalid;
    bool canRead = false;
    bool canWrite = false;
};

// The application's IO: finds files (resolver) and reads them (blocking
// device). Called from the engine's threads and from the caller of a
// synchronous load.
class IOHook
{
public:
    virtual ~IOHook() = default;
    [[nodiscard]] virtual Result Open(const char* name, OpenMode mode, const FileSystemFlags* flags, bool& syncOpen,
                                      FileDesc& desc) = 0;
    [[nodiscard]] virtual Result Open(u32 fileID, OpenMode mode, const FileSystemFlags* flags, bool& syncOpen,
                                      FileDesc& desc) = 0;
    // Reads requestedSize bytes at filePosition (absolute in the handle).
    [[nodiscard]] virtual Result Read(FileDesc& desc, void* buffer, const Transfer& transfer) = 0;
    // Writes requestedSize bytes at filePosition.
    [[nodiscard]] virtual Result Write(FileDesc& desc, const void* data, const Transfer& transfer) = 0;
    virtual Result Close(FileDesc& desc) = 0;
    virtual u32 GetBlockSize(FileDesc& desc) = 0;
    virtual void GetDeviceDesc(DeviceDesc& desc) = 0;
    // The device's own word for the monitor.
    virtual u32 GetDeviceData() = 0;
};

void GetDefaultSettings(Settings& settings);
void GetDefaultDeviceSettings(DeviceSettings& settings);
Result Create(const Settings& settings);
bool Exists();
void Destroy();
void SetFileLocationResolver(IOHook* resolver);
IOHook* GetFileLocationResolver();
DeviceID CreateDevice(const DeviceSettings& settings, IOHook* hook);
void DestroyDevice(DeviceID id);

// Language of language-specific files ("English(US)" and the like).
Result SetCurrentLanguage(const char* name);
const char* GetCurrentLanguage();
using LanguageObserver = void (*)(const char* language, void* cookie);
Result AddLanguageChangeObserver(LanguageObserver observer, void* cookie);
void RemoveLanguageChangeObserver(void* cookie);

// A standard blocking stream over one file of the resolver.
class StdStream
{
public:
    // Reads up to size bytes from the current position; read is what came.
    [[nodiscard]] Result Read(void* buffer, u32 size, u32& read);
    u32 GetBlockSize();
    const FileDesc& GetFileDesc() const { return m_desc; }
    // Closes the file and frees the stream.
    void Destroy();

private:
    friend Result CreateStdStream(const char*, const FileSystemFlags&, OpenMode, StdStream*&);
    StdStream() = default;
    FileDesc m_desc;
    IOHook* m_hook = nullptr;
    u64 m_position = 0;
};
Result CreateStdStream(const char* name, const FileSystemFlags& flags, OpenMode mode, StdStream*& stream);
} // namespace StreamMgr

// ---- Sound engine ------------------------------------------------------------
using AssertHook = void (*)(const char* expression, const char* file, i32 line);
using InterruptionCallback = Result (*)(bool entering, void* cookie);

struct InitSettings
{
    u32 defaultPoolSize = 0;
    AssertHook assertHook = nullptr;
};
struct PlatformInitSettings
{
    u32 lowerEngineDefaultPoolSize = 0;
    u32 numRefillsInVoice = 0;
    u32 audioSessionCategory = 0;
    bool muteOtherApps = false;
    InterruptionCallback interruptionCallback = nullptr;
    void* interruptionCookie = nullptr;
};
constexpr u32 AudioSessionCategorySoloAmbient = 0x736F6C6F; // 'solo'

void GetDefaultInitSettings(InitSettings& settings);
void GetDefaultPlatformInitSettings(PlatformInitSettings& settings);
[[nodiscard]] Result Init(const InitSettings& settings, const PlatformInitSettings& platform);
bool IsInitialized();
void Term();
Result RegisterCodec(u32 company, u32 codec);
Result RegisterPlugin(u32 type, u32 company, u32 plugin);
constexpr u32 PluginTypeSource = 2;
constexpr u32 PluginTypeEffect = 3;

// Callbacks. The type bits of an event's callbacks:
enum CallbackType : u32
{
    Callback_EndOfEvent = 0x1,
    Callback_MusicSyncBeat = 0x100,
    Callback_MusicSyncBar = 0x200,
    Callback_MusicSyncEntry = 0x400,
    Callback_MusicSyncExit = 0x800,
    Callback_MusicSyncGrid = 0x1000,
    Callback_MusicSyncUserCue = 0x2000,
    Callback_MusicSyncPoint = 0x4000,
    Callback_MusicSyncAll = 0x7F00,
    Callback_EnableGetSourcePlayPosition = 0x100000,
    Callback_EnableGetMusicPlayPosition = 0x200000,
};
struct CallbackInfo
{
    void* cookie = nullptr;
    GameObjectID gameObjID = 0;
    PlayingID playingID = 0;
    UniqueID eventID = 0;
};
struct MusicSyncCallbackInfo : CallbackInfo
{
    u32 musicSyncType = 0;
    f32 beatDuration = 0.0f;
    f32 barDuration = 0.0f;
    f32 gridDuration = 0.0f;
    f32 gridOffset = 0.0f;
    const char* userCueName = nullptr;
};
// info is a MusicSyncCallbackInfo when type has a music-sync bit.
using EventCallback = void (*)(u32 type, CallbackInfo* info);
using BankCallback = void (*)(BankID bank, const void* inMemory, Result result, i32 pool, void* cookie);

// Async: the id is known when the call returns; the callback arrives on the
// engine's thread at a following RenderAudio (or at once, see Stage).
[[nodiscard]] Result LoadBank(const char* name, BankCallback callback, void* cookie, i32 pool, BankID& out);
// Blocking: the bank is read through the IO hook before the call returns.
[[nodiscard]] Result LoadBank(const char* name, i32 pool, BankID& out);
Result UnloadBank(const char* name, const void* inMemory, i32* pool);

Result RegisterGameObj(GameObjectID id, const char* name, u32 listenerMask);
Result UnregisterGameObj(GameObjectID id);

struct SoundPosition
{
    f32 position[3] = {0, 0, 0};
    f32 orientation[3] = {0, 0, 0};
};
struct ListenerPosition
{
    f32 front[3] = {0, 0, 1};
    f32 top[3] = {0, 1, 0};
    f32 position[3] = {0, 0, 0};
};
struct AuxSend
{
    UniqueID auxBusID = 0;
    f32 controlValue = 0.0f;
};
Result SetPosition(GameObjectID id, const SoundPosition& position);
Result SetMultiplePositions(GameObjectID id, const SoundPosition* positions, u32 count, u32 mode);
Result SetGameObjectAuxSendValues(GameObjectID id, const AuxSend* sends, u32 count);
Result SetListenerPosition(const ListenerPosition& position, u32 listener);

PlayingID PostEvent(UniqueID eventID, GameObjectID gameObj, u32 flags, EventCallback callback, void* cookie);
enum ActionOnEvent : u32
{
    Action_Stop = 0,
    Action_Pause = 1,
    Action_Resume = 2,
};
void StopPlayingID(PlayingID id, i32 fadeMs, u32 curve);
Result ExecuteActionOnEvent(UniqueID eventID, ActionOnEvent action, GameObjectID gameObj, i32 fadeMs, u32 curve,
                            PlayingID playingID);
Result SeekOnEvent(UniqueID eventID, GameObjectID gameObj, i32 positionMs, bool seekToNearestMarker,
                   PlayingID playingID);
Result GetSourcePlayPosition(PlayingID id, i32& positionMs, bool extrapolate);

Result SetRTPCValue(UniqueID rtpc, f32 value, GameObjectID gameObj, i32 fadeMs, u32 curve, bool bypassInterpolation);
Result SetSwitch(UniqueID group, UniqueID value, GameObjectID gameObj);
Result SetState(UniqueID group, UniqueID value);
Result SetVolumeThreshold(f32 dB);
Result SetBusEffect(UniqueID bus, u32 slot, UniqueID effect);

// Processes the commands posted since the last call and delivers the due
// callbacks on the engine's thread; returns once they are delivered.
Result RenderAudio();

// The audio-input source plug-in, fed by the game: the format of the samples
// of the sound a playing id serves, and its next buffer (room for maxFrames
// frames; the frames filled and the buffer state are answered).
struct AudioInputFormat
{
    u32 sampleRate = 0;
    u32 channelMask = 0;
    u32 bitsPerSample = 0;
    u32 blockAlign = 0;
    u32 sampleType = 0; // 0 integer, 1 float
    bool interleaved = true;
};
using AudioInputGetFormatCallback = bool (*)(PlayingID id, AudioInputFormat& format);
using AudioInputExecuteCallback = u32 (*)(PlayingID id, u8* buffer, u32 maxFrames, u32& validFrames);
using AudioInputGainCallback = f32 (*)(PlayingID id);
void SetAudioInputCallbacks(AudioInputExecuteCallback execute, AudioInputGetFormatCallback getFormat,
                            AudioInputGainCallback gain);

namespace Query
{
enum RTPCScope : u32
{
    RTPCScope_GameObject = 0,
    RTPCScope_Global = 1,
};
Result GetRTPCValue(UniqueID rtpc, GameObjectID gameObj, f32& value, RTPCScope& scope);
Result GetState(UniqueID group, UniqueID& out);
Result GetActiveGameObjects(std::vector<GameObjectID>& out);
// At most count ids; count becomes the number written.
Result GetPlayingIDsFromGameObject(GameObjectID gameObj, u32& count, PlayingID* out);
UniqueID GetEventIDFromPlayingID(PlayingID id);
GameObjectID GetGameObjectFromPlayingID(PlayingID id);
} // namespace Query

namespace Monitor
{
using LocalOutputFunc = void (*)(u32 code, const char* message, u32 level, PlayingID playing, GameObjectID gameObj);
constexpr u32 ErrorLevel_Error = 2;
Result SetLocalOutput(u32 level, LocalOutputFunc func);
} // namespace Monitor

// ---- Music engine ------------------------------------------------------------
namespace MusicEngine
{
struct InitSettings
{
    f32 streamingLookAheadRatio = 1.0f;
};
struct SegmentInfo
{
    i32 currentPosition = 0; // ms
    i32 activeDuration = 0;  // ms
};
void GetDefaultInitSettings(InitSettings& settings);
[[nodiscard]] Result Init(const InitSettings& settings);
void Term();
Result GetPlayingSegmentInfo(PlayingID id, SegmentInfo& info, bool extrapolate);
} // namespace MusicEngine

// ---- Test controls and inspection ----------------------------------------------
namespace Stage
{
// Forgets everything (journal, state, injected failures, counters).
void reset();
// The journal: one line per call, in call order; the latest JournalCapacity
// lines only (older ones are dropped).
constexpr size_t JournalCapacity = 4096;
std::vector<std::string> journal();
void clearJournal();
// Lines matching none of the prefixes (e.g. {"RenderAudio"}) are kept.
std::vector<std::string> journalWithout(const std::vector<std::string>& prefixes);

// The next call of that name (e.g. "PostEvent", "LoadBank", "SoundEngine::Init")
// fails with the result (PostEvent answers playing id 0).
void failNext(const char* call, Result result = Result_Fail);
// Bank completions delivered on the engine's thread before LoadBank returns.
void setImmediateBankCompletion(bool immediate);

// The event ends now: its end callback is delivered at the next RenderAudio.
void endEvent(PlayingID id);
// Every playing event ends.
void endAllEvents();
// A music notification for a playing id, delivered at the next RenderAudio.
void sendMusicSync(PlayingID id, u32 type, f32 beat, f32 bar, f32 grid = 0.0f, const char* cue = nullptr);
void setSegmentInfo(PlayingID id, i32 positionMs, i32 durationMs);

// State.
bool isBankLoaded(BankID id);
u32 getBankBytes(BankID id);
u32 getLoadedBankCount();
bool isPlaying(PlayingID id);
u32 getPlayingCount();
bool isGameObjectRegistered(GameObjectID id);
bool getGameObjectPosition(GameObjectID id, SoundPosition& position);
u32 getAuxSendCount(GameObjectID id);
std::vector<AuxSend> getAuxSends(GameObjectID id);
bool getRTPC(UniqueID rtpc, GameObjectID gameObj, f32& value);
bool getSwitch(UniqueID group, GameObjectID gameObj, UniqueID& value);
UniqueID getBusEffect(UniqueID bus, u32 slot);
ListenerPosition getListener();
f32 getVolumeThreshold();
u32 getRenderCount();
u32 getRegisteredPluginCount();
bool isCallbackThread();
// The audio-input source asks for the format and one buffer of a playing id,
// as its voice would; false without callbacks.
bool getAudioInputFormat(PlayingID id, AudioInputFormat& format);
bool pullAudioInput(PlayingID id, u8* buffer, u32 maxFrames, u32& validFrames, u32& state);
} // namespace Stage
} // namespace SoundEngine
} // namespace ZOR
