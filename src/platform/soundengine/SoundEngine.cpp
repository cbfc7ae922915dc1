#include "platform/soundengine/SoundEngine.h"

#include "core/log/Log.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ZOR
{
namespace SoundEngine
{
namespace
{
struct GameObject
{
    std::string name;
    SoundPosition position;
    u32 positionCount = 0;
    std::vector<AuxSend> sends;
};

struct Playing
{
    UniqueID eventID = 0;
    GameObjectID gameObj = 0;
    u32 flags = 0;
    EventCallback callback = nullptr;
    void* cookie = nullptr;
    bool paused = false;
    i32 positionMs = 0;
};

// A callback waiting for the engine's thread.
struct Pending
{
    enum Kind
    {
        Kind_Bank,
        Kind_End,
        Kind_Music,
    } kind = Kind_End;
    PlayingID playingID = 0;
    BankID bank = 0;
    std::string name;
    BankCallback bankCallback = nullptr;
    void* cookie = nullptr;
    MusicSyncCallbackInfo music;
    std::string cue;
};

struct Device
{
    DeviceID id = 0;
    StreamMgr::IOHook* hook = nullptr;
};

struct LanguageObserverEntry
{
    StreamMgr::LanguageObserver observer = nullptr;
    void* cookie = nullptr;
};

// The latest lines of the call journal. A host runs for hours and notes a
// few lines a frame, so the journal keeps a fixed number of lines and drops
// the oldest. Its slots are made once, each long enough for the usual line,
// so that noting a line in a steady run allocates nothing.
class Journal
{
public:
    void add(const char* line)
    {
        if (m_slots.empty())
        {
            m_slots.resize(Stage::JournalCapacity);
            for (std::string& slot : m_slots)
                slot.reserve(LineReserve);
        }
        const size_t at = (m_first + m_count) % m_slots.size();
        if (m_count == m_slots.size())
            m_first = (m_first + 1) % m_slots.size();
        else
            ++m_count;
        m_slots[at].assign(line);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        out.reserve(m_count);
        for (size_t i = 0; i < m_count; ++i)
            out.push_back(m_slots[(m_first + i) % m_slots.size()]);
        return out;
    }
    // Forgets the lines and keeps the slots.
    void clear()
    {
        m_first = 0;
        m_count = 0;
    }

private:
    static constexpr size_t LineReserve = 128;
    std::vector<std::string> m_slots;
    size_t m_first = 0;
    size_t m_count = 0;
};

struct Engine
{
    AudioInputExecuteCallback audioInputExecute = nullptr;
    AudioInputGetFormatCallback audioInputFormat = nullptr;
    bool memoryInit = false;
    bool streamMgr = false;
    bool soundInit = false;
    bool musicInit = false;
    bool suspended = false;
    bool immediateBanks = false;
    std::string language = "English(US)";
    Journal journal;
    // Looked up by the call's name as it is (no string made): every call
    // asks, every frame.
    std::map<std::string, Result, std::less<>> failures;
    StreamMgr::IOHook* resolver = nullptr;
    std::vector<Device> devices;
    DeviceID nextDevice = 0;
    std::vector<LanguageObserverEntry> observers;
    std::map<BankID, u32> banks;
    std::map<GameObjectID, GameObject> objects;
    std::map<PlayingID, Playing> playing;
    PlayingID nextPlaying = 1;
    std::map<std::pair<UniqueID, GameObjectID>, f32> rtpcs;
    std::map<std::pair<UniqueID, GameObjectID>, UniqueID> switches;
    std::map<UniqueID, UniqueID> states;
    std::map<std::pair<UniqueID, u32>, UniqueID> busEffects;
    std::map<PlayingID, MusicEngine::SegmentInfo> segments;
    ListenerPosition listener;
    f32 volumeThreshold = -96.3f;
    u32 renderCount = 0;
    u32 plugins = 0;
    std::vector<Pending> pending;
};

std::recursive_mutex& lock()
{
    static std::recursive_mutex mutex;
    return mutex;
}

Engine& engine()
{
    static Engine e;
    return e;
}

using Guard = std::lock_guard<std::recursive_mutex>;

void note(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    Guard guard(lock());
    engine().journal.add(line);
}

// True (and the result set) when a failure was injected for this call.
bool injected(const char* call, Result& result)
{
    Guard guard(lock());
    auto it = engine().failures.find(call);
    if (it == engine().failures.end())
        return false;
    result = it->second;
    engine().failures.erase(it);
    note("%s failed (injected) -> %d", call, result);
    return true;
}

// The engine's own thread: runs a batch of callbacks and tells the caller.
class CallbackThread
{
public:
    ~CallbackThread()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void run(std::vector<Pending>& batch)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (!m_thread.joinable())
        {
            m_thread = std::thread([this] { loop(); });
            m_id = m_thread.get_id();
        }
        m_batch = &batch;
        m_done = false;
        m_wake.notify_all();
        m_finished.wait(guard, [this] { return m_done; });
        m_batch = nullptr;
    }

    bool isCurrent() const { return std::this_thread::get_id() == m_id; }

private:
    void loop()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        for (;;)
        {
            m_wake.wait(guard, [this] { return m_quit || (m_batch && !m_done); });
            if (m_quit)
                return;
            std::vector<Pending>* batch = m_batch;
            guard.unlock();
            for (Pending& item : *batch)
                deliver(item);
            guard.lock();
            m_done = true;
            m_finished.notify_all();
        }
    }

    static void deliver(Pending& item);

    std::thread m_thread;
    std::thread::id m_id;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::vector<Pending>* m_batch = nullptr;
    bool m_done = true;
    bool m_quit = false;
};

CallbackThread& callbackThread()
{
    static CallbackThread thread;
    return thread;
}

StreamMgr::IOHook* deviceHook(DeviceID id)
{
    for (const Device& device : engine().devices)
    {
        if (device.id == id)
            return device.hook;
    }
    return engine().resolver;
}

// Reads a whole bank file through the IO hook; the byte count or a result.
Result readBank(const std::string& name, u32& bytes)
{
    StreamMgr::IOHook* resolver = nullptr;
    {
        Guard guard(lock());
        resolver = engine().resolver;
    }
    bytes = 0;
    if (!resolver)
        return Result_Fail;
    StreamMgr::FileSystemFlags flags;
    flags.companyID = 0;
    flags.codecID = StreamMgr::CodecBank;
    StreamMgr::FileDesc desc;
    bool sync = true;
    const std::string file = name + ".bnk";
    Result result = resolver->Open(file.c_str(), StreamMgr::OpenMode_Read, &flags, sync, desc);
    if (result != Result_Success)
        return result;
    StreamMgr::IOHook* hook = nullptr;
    {
        Guard guard(lock());
        hook = deviceHook(desc.deviceID);
    }
    if (!hook || desc.fileSize < 0)
        return Result_Fail;
    u8 buffer[4096];
    const u64 base = u64(desc.sector) * desc.blockSize;
    u64 done = 0;
    while (done < u64(desc.fileSize))
    {
        StreamMgr::Transfer transfer;
        transfer.filePosition = base + done;
        transfer.requestedSize = u32(std::min<u64>(sizeof(buffer), u64(desc.fileSize) - done));
        if (hook->Read(desc, buffer, transfer) != Result_Success)
        {
            hook->Close(desc);
            return Result_Fail;
        }
        done += transfer.requestedSize;
    }
    hook->Close(desc);
    bytes = u32(done);
    return Result_Success;
}

void completeBank(Pending& item)
{
    u32 bytes = 0;
    const Result result = readBank(item.name, bytes);
    {
        Guard guard(lock());
        if (result == Result_Success)
            engine().banks[item.bank] = bytes;
        note("bank %u \"%s\" loaded -> %d", item.bank, item.name.c_str(), result);
    }
    if (item.bankCallback)
        item.bankCallback(item.bank, nullptr, result, DefaultPool, item.cookie);
}

void CallbackThread::deliver(Pending& item)
{
    switch (item.kind)
    {
    case Pending::Kind_Bank:
        completeBank(item);
        break;
    case Pending::Kind_End:
    {
        Playing playing;
        {
            Guard guard(lock());
            auto it = engine().playing.find(item.playingID);
            if (it == engine().playing.end())
                return;
            playing = it->second;
            engine().playing.erase(it);
            engine().segments.erase(item.playingID);
            note("end of event %u", item.playingID);
        }
        if (playing.callback && (playing.flags & Callback_EndOfEvent))
        {
            CallbackInfo info;
            info.cookie = playing.cookie;
            info.gameObjID = playing.gameObj;
            info.playingID = item.playingID;
            info.eventID = playing.eventID;
            playing.callback(Callback_EndOfEvent, &info);
        }
        break;
    }
    case Pending::Kind_Music:
    {
        Playing playing;
        {
            Guard guard(lock());
            auto it = engine().playing.find(item.playingID);
            if (it == engine().playing.end() || !(it->second.flags & item.music.musicSyncType))
                return;
            playing = it->second;
            note("music sync %u 0x%x", item.playingID, item.music.musicSyncType);
        }
        MusicSyncCallbackInfo info = item.music;
        info.cookie = playing.cookie;
        info.gameObjID = playing.gameObj;
        info.playingID = item.playingID;
        info.eventID = playing.eventID;
        info.userCueName = item.cue.empty() ? nullptr : item.cue.c_str();
        if (playing.callback)
            playing.callback(item.music.musicSyncType, &info);
        break;
    }
    }
}

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

struct PosText
{
    char text[128];
};

// Written into a buffer of its own: positions are noted every frame.
PosText posText(const SoundPosition& p)
{
    PosText out;
    std::snprintf(out.text, sizeof(out.text), "(%g,%g,%g)/(%g,%g,%g)", p.position[0], p.position[1], p.position[2],
                  p.orientation[0], p.orientation[1], p.orientation[2]);
    return out;
}
} // namespace

UniqueID GetIDFromString(const char* name)
{
    u32 hash = 2166136261u;
    for (const char* c = orEmpty(name); *c; ++c)
    {
        u8 byte = u8(*c);
        if (byte >= 'A' && byte <= 'Z')
            byte = u8(byte - 'A' + 'a');
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

Result Suspend(bool renderAnyway)
{
    Guard guard(lock());
    engine().suspended = true;
    note("Suspend %d", renderAnyway ? 1 : 0);
    ZOR_LOG_INFO("[platform] sound engine suspended");
    return Result_Success;
}

Result WakeupFromSuspend()
{
    Guard guard(lock());
    Result result = Result_Success;
    if (injected("WakeupFromSuspend", result))
        return result;
    engine().suspended = false;
    note("WakeupFromSuspend");
    ZOR_LOG_INFO("[platform] sound engine woken up");
    return Result_Success;
}

bool IsSuspended()
{
    Guard guard(lock());
    return engine().suspended;
}

Result ListenToAudioSessionInterruption(bool listen)
{
    Result result = Result_Success;
    if (injected("ListenToAudioSessionInterruption", result))
        return result;
    note("ListenToAudioSessionInterruption %d", listen ? 1 : 0);
    if (!listen)
        return WakeupFromSuspend();
    return Result_Success;
}

void setRoots(const char* dataRoot, const char* documentRoot)
{
    ZOR_LOG_INFO("[platform] sound engine data root \"%s\", document root \"%s\"", orEmpty(dataRoot),
                 orEmpty(documentRoot));
}

// ---- Memory manager ----
Result MemoryMgr::Init(const Settings& settings)
{
    Result result = Result_Success;
    if (injected("MemoryMgr::Init", result))
        return result;
    Guard guard(lock());
    engine().memoryInit = true;
    note("MemoryMgr::Init pools=%u", settings.maxNumPools);
    return Result_Success;
}

bool MemoryMgr::IsInitialized()
{
    Guard guard(lock());
    return engine().memoryInit;
}

void MemoryMgr::Term()
{
    Guard guard(lock());
    engine().memoryInit = false;
    note("MemoryMgr::Term");
}

// ---- Stream manager ----
void StreamMgr::GetDefaultSettings(Settings& settings)
{
    settings = Settings();
    settings.memorySize = 64 * 1024;
}

void StreamMgr::GetDefaultDeviceSettings(DeviceSettings& settings)
{
    settings = DeviceSettings();
    settings.ioMemorySize = 2 * 1024 * 1024;
    settings.granularity = 16 * 1024;
    settings.schedulerTypeFlags = SchedulerBlocking;
}

Result StreamMgr::Create(const Settings& settings)
{
    Result result = Result_Success;
    if (injected("StreamMgr::Create", result))
        return result;
    Guard guard(lock());
    engine().streamMgr = true;
    note("StreamMgr::Create memory=%u", settings.memorySize);
    return Result_Success;
}

bool StreamMgr::Exists()
{
    Guard guard(lock());
    return engine().streamMgr;
}

void StreamMgr::Destroy()
{
    Guard guard(lock());
    engine().streamMgr = false;
    engine().resolver = nullptr;
    engine().devices.clear();
    engine().observers.clear();
    note("StreamMgr::Destroy");
}

void StreamMgr::SetFileLocationResolver(IOHook* resolver)
{
    Guard guard(lock());
    engine().resolver = resolver;
    note("StreamMgr::SetFileLocationResolver %s", resolver ? "set" : "none");
}

StreamMgr::IOHook* StreamMgr::GetFileLocationResolver()
{
    Guard guard(lock());
    return engine().resolver;
}

DeviceID StreamMgr::CreateDevice(const DeviceSettings& settings, IOHook* hook)
{
    Result result = Result_Success;
    if (injected("StreamMgr::CreateDevice", result))
        return Device_Invalid;
    Guard guard(lock());
    if (!engine().streamMgr || !hook)
        return Device_Invalid;
    Device device;
    device.id = engine().nextDevice++;
    device.hook = hook;
    engine().devices.push_back(device);
    note("StreamMgr::CreateDevice io=%u granularity=%u scheduler=%u -> %u", settings.ioMemorySize, settings.granularity,
         settings.schedulerTypeFlags, device.id);
    return device.id;
}

void StreamMgr::DestroyDevice(DeviceID id)
{
    Guard guard(lock());
    auto& devices = engine().devices;
    for (size_t i = 0; i < devices.size(); ++i)
    {
        if (devices[i].id == id)
        {
            devices.erase(devices.begin() + long(i));
            note("StreamMgr::DestroyDevice %u", id);
            return;
        }
    }
}

Result StreamMgr::SetCurrentLanguage(const char* name)
{
    Result result = Result_Success;
    if (injected("StreamMgr::SetCurrentLanguage", result))
        return result;
    if (!name || !*name)
        return Result_InvalidParameter;
    std::vector<LanguageObserverEntry> observers;
    {
        Guard guard(lock());
        engine().language = name;
        note("StreamMgr::SetCurrentLanguage %s", name);
        observers = engine().observers;
    }
    for (const LanguageObserverEntry& entry : observers)
        entry.observer(name, entry.cookie);
    return Result_Success;
}

const char* StreamMgr::GetCurrentLanguage()
{
    Guard guard(lock());
    return engine().language.c_str();
}

Result StreamMgr::AddLanguageChangeObserver(LanguageObserver observer, void* cookie)
{
    Result result = Result_Success;
    if (injected("StreamMgr::AddLanguageChangeObserver", result))
        return result;
    Guard guard(lock());
    if (!observer)
        return Result_InvalidParameter;
    engine().observers.push_back({observer, cookie});
    return Result_Success;
}

void StreamMgr::RemoveLanguageChangeObserver(void* cookie)
{
    Guard guard(lock());
    auto& observers = engine().observers;
    for (size_t i = 0; i < observers.size(); ++i)
    {
        if (observers[i].cookie == cookie)
        {
            observers.erase(observers.begin() + long(i));
            return;
        }
    }
}

Result StreamMgr::CreateStdStream(const char* name, const FileSystemFlags& flags, OpenMode mode, StdStream*& stream)
{
    stream = nullptr;
    Result result = Result_Success;
    if (injected("StreamMgr::CreateStdStream", result))
        return result;
    IOHook* resolver = GetFileLocationResolver();
    note("StreamMgr::CreateStdStream %s", orEmpty(name));
    if (!resolver || !name)
        return Result_Fail;
    StdStream* created = new StdStream();
    bool sync = true;
    result = resolver->Open(name, mode, &flags, sync, created->m_desc);
    if (result != Result_Success)
    {
        delete created;
        return result;
    }
    {
        Guard guard(lock());
        created->m_hook = deviceHook(created->m_desc.deviceID);
    }
    stream = created;
    return Result_Success;
}

Result StreamMgr::StdStream::Read(void* buffer, u32 size, u32& read)
{
    read = 0;
    if (!m_hook || m_desc.fileSize < 0)
        return Result_Fail;
    const u64 left = m_position < u64(m_desc.fileSize) ? u64(m_desc.fileSize) - m_position : 0;
    const u32 count = u32(std::min<u64>(size, left));
    if (count == 0)
        return Result_Success;
    Transfer transfer;
    transfer.filePosition = u64(m_desc.sector) * m_desc.blockSize + m_position;
    transfer.requestedSize = count;
    const Result result = m_hook->Read(m_desc, buffer, transfer);
    if (result != Result_Success)
        return result;
    m_position += count;
    read = count;
    return Result_Success;
}

u32 StreamMgr::StdStream::GetBlockSize()
{
    return m_hook ? m_hook->GetBlockSize(m_desc) : 1;
}

void StreamMgr::StdStream::Destroy()
{
    if (m_hook)
        m_hook->Close(m_desc);
    delete this;
}

// ---- Sound engine ----
void GetDefaultInitSettings(InitSettings& settings)
{
    settings = InitSettings();
    settings.defaultPoolSize = 16 * 1024 * 1024;
}

void GetDefaultPlatformInitSettings(PlatformInitSettings& settings)
{
    settings = PlatformInitSettings();
    settings.lowerEngineDefaultPoolSize = 16 * 1024 * 1024;
    settings.numRefillsInVoice = 4;
    settings.audioSessionCategory = AudioSessionCategorySoloAmbient;
    settings.muteOtherApps = true;
}

Result Init(const InitSettings& settings, const PlatformInitSettings& platform)
{
    Result result = Result_Success;
    if (injected("SoundEngine::Init", result))
        return result;
    Guard guard(lock());
    if (!engine().memoryInit || !engine().streamMgr)
        return Result_Fail;
    engine().soundInit = true;
    note("SoundEngine::Init pool=%u lowerPool=%u refills=%u category=0x%x muteOthers=%d interruption=%s",
         settings.defaultPoolSize, platform.lowerEngineDefaultPoolSize, platform.numRefillsInVoice,
         platform.audioSessionCategory, platform.muteOtherApps ? 1 : 0, platform.interruptionCallback ? "set" : "none");
    return Result_Success;
}

bool IsInitialized()
{
    Guard guard(lock());
    return engine().soundInit;
}

void Term()
{
    Guard guard(lock());
    Engine& e = engine();
    e.soundInit = false;
    e.banks.clear();
    e.objects.clear();
    e.playing.clear();
    e.pending.clear();
    e.segments.clear();
    note("SoundEngine::Term");
}

Result RegisterCodec(u32 company, u32 codec)
{
    note("RegisterCodec %u %u", company, codec);
    return IsInitialized() ? Result_Success : Result_Fail;
}

void SetAudioInputCallbacks(AudioInputExecuteCallback execute, AudioInputGetFormatCallback getFormat,
                            AudioInputGainCallback gain)
{
    (void)gain;
    Guard guard(lock());
    engine().audioInputExecute = execute;
    engine().audioInputFormat = getFormat;
}

bool Stage::getAudioInputFormat(PlayingID id, AudioInputFormat& format)
{
    AudioInputGetFormatCallback callback = nullptr;
    {
        Guard guard(lock());
        callback = engine().audioInputFormat;
    }
    return callback && callback(id, format);
}

bool Stage::pullAudioInput(PlayingID id, u8* buffer, u32 maxFrames, u32& validFrames, u32& state)
{
    AudioInputExecuteCallback callback = nullptr;
    {
        Guard guard(lock());
        callback = engine().audioInputExecute;
    }
    validFrames = 0;
    if (!callback)
        return false;
    state = callback(id, buffer, maxFrames, validFrames);
    return true;
}

Result RegisterPlugin(u32 type, u32 company, u32 plugin)
{
    Guard guard(lock());
    note("RegisterPlugin %u %u %u", type, company, plugin);
    if (!engine().soundInit)
        return Result_Fail;
    ++engine().plugins;
    return Result_Success;
}

Result LoadBank(const char* name, BankCallback callback, void* cookie, i32 pool, BankID& out)
{
    (void)pool;
    out = 0;
    Result result = Result_Success;
    if (injected("LoadBank", result))
        return result;
    std::vector<Pending> now;
    {
        Guard guard(lock());
        if (!engine().soundInit || !name)
            return Result_Fail;
        Pending item;
        item.kind = Pending::Kind_Bank;
        item.bank = GetIDFromString(name);
        item.name = name;
        item.bankCallback = callback;
        item.cookie = cookie;
        note("LoadBank %s async -> %u", name, item.bank);
        if (engine().immediateBanks)
            now.push_back(item);
        else
            engine().pending.push_back(item);
        // The id is known at once; the kit writes it as the call returns.
        if (now.empty())
            out = item.bank;
    }
    if (!now.empty())
    {
        callbackThread().run(now);
        out = now.front().bank;
    }
    return Result_Success;
}

Result LoadBank(const char* name, i32 pool, BankID& out)
{
    (void)pool;
    out = 0;
    Result result = Result_Success;
    if (injected("LoadBank", result))
        return result;
    if (!IsInitialized() || !name)
        return Result_Fail;
    note("LoadBank %s", name);
    u32 bytes = 0;
    result = readBank(name, bytes);
    Guard guard(lock());
    if (result != Result_Success)
    {
        note("bank \"%s\" not loaded -> %d", name, result);
        return result;
    }
    out = GetIDFromString(name);
    engine().banks[out] = bytes;
    return Result_Success;
}

Result UnloadBank(const char* name, const void* inMemory, i32* pool)
{
    (void)inMemory, (void)pool;
    Guard guard(lock());
    if (!engine().soundInit || !name)
        return Result_Fail;
    note("UnloadBank %s", name);
    return engine().banks.erase(GetIDFromString(name)) ? Result_Success : Result_Fail;
}

Result RegisterGameObj(GameObjectID id, const char* name, u32 listenerMask)
{
    Guard guard(lock());
    if (!engine().soundInit || id == GameObject_Invalid)
        return Result_Fail;
    note("RegisterGameObj %llu \"%s\" mask=%u", (unsigned long long)id, orEmpty(name), listenerMask);
    GameObject& object = engine().objects[id];
    object.name = orEmpty(name);
    return Result_Success;
}

Result UnregisterGameObj(GameObjectID id)
{
    Guard guard(lock());
    if (!engine().soundInit)
        return Result_Fail;
    note("UnregisterGameObj %llu", (unsigned long long)id);
    return engine().objects.erase(id) ? Result_Success : Result_Fail;
}

Result SetPosition(GameObjectID id, const SoundPosition& position)
{
    Guard guard(lock());
    auto it = engine().objects.find(id);
    if (!engine().soundInit || it == engine().objects.end())
        return Result_Fail;
    it->second.position = position;
    it->second.positionCount = 1;
    note("SetPosition %llu %s", (unsigned long long)id, posText(position).text);
    return Result_Success;
}

Result SetMultiplePositions(GameObjectID id, const SoundPosition* positions, u32 count, u32 mode)
{
    Guard guard(lock());
    auto it = engine().objects.find(id);
    if (!engine().soundInit || it == engine().objects.end() || (count && !positions))
        return Result_Fail;
    it->second.positionCount = count;
    if (count)
        it->second.position = positions[0];
    note("SetMultiplePositions %llu count=%u mode=%u", (unsigned long long)id, count, mode);
    return Result_Success;
}

Result SetGameObjectAuxSendValues(GameObjectID id, const AuxSend* sends, u32 count)
{
    Guard guard(lock());
    auto it = engine().objects.find(id);
    if (!engine().soundInit || it == engine().objects.end() || (count && !sends))
        return Result_Fail;
    it->second.sends.assign(sends, sends + count);
    note("SetGameObjectAuxSendValues %llu count=%u", (unsigned long long)id, count);
    return Result_Success;
}

Result SetListenerPosition(const ListenerPosition& position, u32 listener)
{
    Guard guard(lock());
    if (!engine().soundInit || listener != 0)
        return Result_Fail;
    engine().listener = position;
    note("SetListenerPosition %u (%g,%g,%g)", listener, position.position[0], position.position[1],
         position.position[2]);
    return Result_Success;
}

PlayingID PostEvent(UniqueID eventID, GameObjectID gameObj, u32 flags, EventCallback callback, void* cookie)
{
    Result result = Result_Success;
    if (injected("PostEvent", result))
        return 0;
    Guard guard(lock());
    Engine& e = engine();
    if (!e.soundInit || eventID == 0 || e.objects.find(gameObj) == e.objects.end())
    {
        note("PostEvent %u obj=%llu refused", eventID, (unsigned long long)gameObj);
        return 0;
    }
    const PlayingID id = e.nextPlaying++;
    if (e.nextPlaying == 0)
        e.nextPlaying = 1;
    Playing playing;
    playing.eventID = eventID;
    playing.gameObj = gameObj;
    playing.flags = flags;
    playing.callback = callback;
    playing.cookie = cookie;
    e.playing[id] = playing;
    note("PostEvent %u obj=%llu flags=0x%x -> %u", eventID, (unsigned long long)gameObj, flags, id);
    return id;
}

void StopPlayingID(PlayingID id, i32 fadeMs, u32 curve)
{
    Guard guard(lock());
    note("StopPlayingID %u fade=%d curve=%u", id, fadeMs, curve);
    if (engine().playing.count(id))
    {
        Pending item;
        item.kind = Pending::Kind_End;
        item.playingID = id;
        engine().pending.push_back(item);
    }
}

Result ExecuteActionOnEvent(UniqueID eventID, ActionOnEvent action, GameObjectID gameObj, i32 fadeMs, u32 curve,
                            PlayingID playingID)
{
    Guard guard(lock());
    note("ExecuteActionOnEvent %u action=%u fade=%d curve=%u", eventID, u32(action), fadeMs, curve);
    bool found = false;
    for (auto& entry : engine().playing)
    {
        if (entry.second.eventID != eventID || (gameObj != GameObject_Invalid && entry.second.gameObj != gameObj) ||
            (playingID != 0 && entry.first != playingID))
            continue;
        found = true;
        if (action == Action_Pause)
            entry.second.paused = true;
        else if (action == Action_Resume)
            entry.second.paused = false;
        else
            engine().pending.push_back(Pending{Pending::Kind_End, entry.first, 0, {}, nullptr, nullptr, {}, {}});
    }
    return found ? Result_Success : Result_Fail;
}

Result SeekOnEvent(UniqueID eventID, GameObjectID gameObj, i32 positionMs, bool seekToNearestMarker,
                   PlayingID playingID)
{
    Guard guard(lock());
    note("SeekOnEvent %u obj=%llu position=%d marker=%d", eventID, (unsigned long long)gameObj, positionMs,
         seekToNearestMarker ? 1 : 0);
    bool found = false;
    for (auto& entry : engine().playing)
    {
        if (entry.second.eventID == eventID && entry.second.gameObj == gameObj &&
            (playingID == 0 || entry.first == playingID))
        {
            entry.second.positionMs = positionMs;
            found = true;
        }
    }
    return found ? Result_Success : Result_Fail;
}

Result GetSourcePlayPosition(PlayingID id, i32& positionMs, bool extrapolate)
{
    (void)extrapolate;
    Guard guard(lock());
    auto it = engine().playing.find(id);
    if (it == engine().playing.end() || !(it->second.flags & Callback_EnableGetSourcePlayPosition))
        return Result_Fail;
    positionMs = it->second.positionMs;
    return Result_Success;
}

Result SetRTPCValue(UniqueID rtpc, f32 value, GameObjectID gameObj, i32 fadeMs, u32 curve, bool bypassInterpolation)
{
    Guard guard(lock());
    if (!engine().soundInit)
        return Result_Fail;
    engine().rtpcs[{rtpc, gameObj}] = value;
    note("SetRTPCValue %u %g obj=%lld fade=%d curve=%u bypass=%d", rtpc, value, (long long)gameObj, fadeMs, curve,
         bypassInterpolation ? 1 : 0);
    return Result_Success;
}

Result SetSwitch(UniqueID group, UniqueID value, GameObjectID gameObj)
{
    Guard guard(lock());
    if (!engine().soundInit)
        return Result_Fail;
    engine().switches[{group, gameObj}] = value;
    note("SetSwitch %u %u obj=%llu", group, value, (unsigned long long)gameObj);
    return Result_Success;
}

Result SetState(UniqueID group, UniqueID value)
{
    Guard guard(lock());
    if (!engine().soundInit)
        return Result_Fail;
    engine().states[group] = value;
    note("SetState %u %u", group, value);
    return Result_Success;
}

Result SetVolumeThreshold(f32 dB)
{
    Guard guard(lock());
    engine().volumeThreshold = dB;
    note("SetVolumeThreshold %g", dB);
    return Result_Success;
}

Result SetBusEffect(UniqueID bus, u32 slot, UniqueID effect)
{
    Guard guard(lock());
    if (!engine().soundInit)
        return Result_Fail;
    engine().busEffects[{bus, slot}] = effect;
    note("SetBusEffect %u slot=%u effect=%u", bus, slot, effect);
    return Result_Success;
}

Result RenderAudio()
{
    std::vector<Pending> batch;
    {
        Guard guard(lock());
        if (!engine().soundInit)
            return Result_Fail;
        ++engine().renderCount;
        note("RenderAudio");
        batch.swap(engine().pending);
    }
    if (!batch.empty())
        callbackThread().run(batch);
    return Result_Success;
}

Result Query::GetRTPCValue(UniqueID rtpc, GameObjectID gameObj, f32& value, RTPCScope& scope)
{
    Guard guard(lock());
    const GameObjectID key = scope == RTPCScope_Global ? GameObject_Invalid : gameObj;
    auto it = engine().rtpcs.find({rtpc, key});
    if (it == engine().rtpcs.end() && scope == RTPCScope_GameObject)
    {
        it = engine().rtpcs.find({rtpc, GameObject_Invalid});
        scope = RTPCScope_Global;
    }
    if (it == engine().rtpcs.end())
        return Result_Fail;
    value = it->second;
    return Result_Success;
}

Result Query::GetState(UniqueID group, UniqueID& out)
{
    Guard guard(lock());
    auto it = engine().states.find(group);
    if (it == engine().states.end())
        return Result_Fail;
    out = it->second;
    return Result_Success;
}

Result Query::GetActiveGameObjects(std::vector<GameObjectID>& out)
{
    Result result = Result_Success;
    if (injected("Query::GetActiveGameObjects", result))
        return result;
    Guard guard(lock());
    out.clear();
    if (!engine().soundInit)
        return Result_Fail;
    for (const auto& object : engine().objects)
    {
        for (const auto& playing : engine().playing)
        {
            if (playing.second.gameObj == object.first)
            {
                out.push_back(object.first);
                break;
            }
        }
    }
    return Result_Success;
}

Result Query::GetPlayingIDsFromGameObject(GameObjectID gameObj, u32& count, PlayingID* out)
{
    Guard guard(lock());
    const u32 capacity = out ? count : 0;
    count = 0;
    for (const auto& playing : engine().playing)
    {
        if (playing.second.gameObj == gameObj && count < capacity)
            out[count++] = playing.first;
    }
    return Result_Success;
}

UniqueID Query::GetEventIDFromPlayingID(PlayingID id)
{
    Guard guard(lock());
    auto it = engine().playing.find(id);
    return it == engine().playing.end() ? 0 : it->second.eventID;
}

GameObjectID Query::GetGameObjectFromPlayingID(PlayingID id)
{
    Guard guard(lock());
    auto it = engine().playing.find(id);
    return it == engine().playing.end() ? GameObject_Invalid : it->second.gameObj;
}

Result Monitor::SetLocalOutput(u32 level, LocalOutputFunc func)
{
    note("Monitor::SetLocalOutput level=%u %s", level, func ? "hook" : "none");
    return Result_Success;
}

// ---- Music engine ----
void MusicEngine::GetDefaultInitSettings(InitSettings& settings)
{
    settings = InitSettings();
}

Result MusicEngine::Init(const InitSettings& settings)
{
    Result result = Result_Success;
    if (injected("MusicEngine::Init", result))
        return result;
    Guard guard(lock());
    if (!engine().soundInit)
        return Result_Fail;
    engine().musicInit = true;
    note("MusicEngine::Init lookAhead=%g", settings.streamingLookAheadRatio);
    return Result_Success;
}

void MusicEngine::Term()
{
    Guard guard(lock());
    engine().musicInit = false;
    note("MusicEngine::Term");
}

Result MusicEngine::GetPlayingSegmentInfo(PlayingID id, SegmentInfo& info, bool extrapolate)
{
    (void)extrapolate;
    Guard guard(lock());
    auto it = engine().segments.find(id);
    if (!engine().musicInit || it == engine().segments.end())
        return Result_Fail;
    info = it->second;
    return Result_Success;
}

// ---- Stage ----
void Stage::reset()
{
    Guard guard(lock());
    Journal kept = std::move(engine().journal);
    kept.clear();
    engine() = Engine();
    engine().journal = std::move(kept);
}

std::vector<std::string> Stage::journal()
{
    Guard guard(lock());
    return engine().journal.lines();
}

void Stage::clearJournal()
{
    Guard guard(lock());
    engine().journal.clear();
}

std::vector<std::string> Stage::journalWithout(const std::vector<std::string>& prefixes)
{
    std::vector<std::string> kept;
    for (const std::string& line : journal())
    {
        bool drop = false;
        for (const std::string& prefix : prefixes)
            drop = drop || line.compare(0, prefix.size(), prefix) == 0;
        if (!drop)
            kept.push_back(line);
    }
    return kept;
}

void Stage::failNext(const char* call, Result result)
{
    Guard guard(lock());
    engine().failures[orEmpty(call)] = result;
}

void Stage::setImmediateBankCompletion(bool immediate)
{
    Guard guard(lock());
    engine().immediateBanks = immediate;
}

void Stage::endEvent(PlayingID id)
{
    Guard guard(lock());
    Pending item;
    item.kind = Pending::Kind_End;
    item.playingID = id;
    engine().pending.push_back(item);
}

void Stage::endAllEvents()
{
    Guard guard(lock());
    for (const auto& playing : engine().playing)
        endEvent(playing.first);
}

void Stage::sendMusicSync(PlayingID id, u32 type, f32 beat, f32 bar, f32 grid, const char* cue)
{
    Guard guard(lock());
    Pending item;
    item.kind = Pending::Kind_Music;
    item.playingID = id;
    item.music.musicSyncType = type;
    item.music.beatDuration = beat;
    item.music.barDuration = bar;
    item.music.gridDuration = grid;
    item.cue = orEmpty(cue);
    engine().pending.push_back(item);
}

void Stage::setSegmentInfo(PlayingID id, i32 positionMs, i32 durationMs)
{
    Guard guard(lock());
    engine().segments[id] = MusicEngine::SegmentInfo{positionMs, durationMs};
}

bool Stage::isBankLoaded(BankID id)
{
    Guard guard(lock());
    return engine().banks.count(id) != 0;
}

u32 Stage::getBankBytes(BankID id)
{
    Guard guard(lock());
    auto it = engine().banks.find(id);
    return it == engine().banks.end() ? 0 : it->second;
}

u32 Stage::getLoadedBankCount()
{
    Guard guard(lock());
    return u32(engine().banks.size());
}

bool Stage::isPlaying(PlayingID id)
{
    Guard guard(lock());
    return engine().playing.count(id) != 0;
}

u32 Stage::getPlayingCount()
{
    Guard guard(lock());
    return u32(engine().playing.size());
}

bool Stage::isGameObjectRegistered(GameObjectID id)
{
    Guard guard(lock());
    return engine().objects.count(id) != 0;
}

bool Stage::getGameObjectPosition(GameObjectID id, SoundPosition& position)
{
    Guard guard(lock());
    auto it = engine().objects.find(id);
    if (it == engine().objects.end() || it->second.positionCount == 0)
        return false;
    position = it->second.position;
    return true;
}

u32 Stage::getAuxSendCount(GameObjectID id)
{
    Guard guard(lock());
    auto it = engine().objects.find(id);
    return it == engine().objects.end() ? 0 : u32(it->second.sends.size());
}

std::vector<AuxSend> Stage::getAuxSends(GameObjectID id)
{
    Guard guard(lock());
    auto it = engine().objects.find(id);
    return it == engine().objects.end() ? std::vector<AuxSend>() : it->second.sends;
}

bool Stage::getRTPC(UniqueID rtpc, GameObjectID gameObj, f32& value)
{
    Guard guard(lock());
    auto it = engine().rtpcs.find({rtpc, gameObj});
    if (it == engine().rtpcs.end())
        return false;
    value = it->second;
    return true;
}

bool Stage::getSwitch(UniqueID group, GameObjectID gameObj, UniqueID& value)
{
    Guard guard(lock());
    auto it = engine().switches.find({group, gameObj});
    if (it == engine().switches.end())
        return false;
    value = it->second;
    return true;
}

UniqueID Stage::getBusEffect(UniqueID bus, u32 slot)
{
    Guard guard(lock());
    auto it = engine().busEffects.find({bus, slot});
    return it == engine().busEffects.end() ? 0 : it->second;
}

ListenerPosition Stage::getListener()
{
    Guard guard(lock());
    return engine().listener;
}

f32 Stage::getVolumeThreshold()
{
    Guard guard(lock());
    return engine().volumeThreshold;
}

u32 Stage::getRenderCount()
{
    Guard guard(lock());
    return engine().renderCount;
}

u32 Stage::getRegisteredPluginCount()
{
    Guard guard(lock());
    return engine().plugins;
}

bool Stage::isCallbackThread()
{
    return callbackThread().isCurrent();
}
} // namespace SoundEngine
} // namespace ZOR
