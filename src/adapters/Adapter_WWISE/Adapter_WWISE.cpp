#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "adapters/Adapter_WWISE/AudioInterrupt.h"
#include "core/log/Log.h"
#include "core/math/Vec3d.h"
#include "core/memory/Memory.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/Event.h"
#include "engine/picking/Pickable.h"

namespace ZOR
{
Adapter_WWISE::~Adapter_WWISE()
{
    clearPending();
}

void Adapter_WWISE::clearPending()
{
    for (u32 i = 0; i < m_pending.size(); ++i)
        delete m_pending[i];
    m_pending.clear();
}

SoundEventID Adapter_WWISE::getEventIDFromPlayingID(SoundPlayingID id) const
{
    for (u32 i = 0; i < m_playing.size(); ++i)
    {
        if (m_playing[i].id == id)
            return m_playing[i].soundId;
    }
    return 0;
}

void Adapter_WWISE::init(bool recordOutput)
{
    m_recordOutput = recordOutput;
    m_running = true;
    // The sound engine's iOS start listens to the audio session's
    // interruptions through its hook.
    Wwise::listenToAudioSessionInterruption();
    ZOR_LOG_INFO("[Adapter_WWISE] audio started%s", recordOutput ? " (recording output)" : "");
}

void Adapter_WWISE::update(f32 dt)
{
    (void)dt;
    if (m_running)
        ++m_updateCount;
}

void Adapter_WWISE::destroy()
{
    m_running = false;
    m_pauseMask = 0;
    m_playing.clear();
    clearPending();
}

void Adapter_WWISE::fastDestroy()
{
    m_running = false;
}

u32 Adapter_WWISE::getIDFromGUID(const StringID& guid) const
{
    return guid.getId();
}

AudioTypeID Adapter_WWISE::getAudioTypeFromGUID(const StringID& guid) const
{
    (void)guid;
    return 0;
}

void Adapter_WWISE::pauseImmediate(AudioPauseID id)
{
    if (id < 32)
        m_pauseMask |= 1u << id;
}

void Adapter_WWISE::resumeImmediate(AudioPauseID id)
{
    if (id < 32)
        m_pauseMask &= ~(1u << id);
}

void Adapter_WWISE::muteDevice(AudioDeviceID device)
{
    (void)device;
}

void Adapter_WWISE::unmuteDevice(AudioDeviceID device)
{
    (void)device;
}

bool Adapter_WWISE::loadSyncBank(const char* name, const WWiseSoundBank* bank)
{
    (void)name, (void)bank;
    return m_running;
}

void Adapter_WWISE::unloadBank(const char* name, const WWiseSoundBank* bank)
{
    (void)name, (void)bank;
}

bool Adapter_WWISE::loadBank(const char* name, const SoundComponent_Template* owner)
{
    (void)name, (void)owner;
    return m_running;
}

void Adapter_WWISE::unloadBank(const char* name, const SoundComponent_Template* owner)
{
    (void)name, (void)owner;
}

bool Adapter_WWISE::loadBank(const char* name, const SoundConfig_Template* owner)
{
    (void)name, (void)owner;
    return m_running;
}

void Adapter_WWISE::unloadBank(const char* name, const SoundConfig_Template* owner)
{
    (void)name, (void)owner;
}

void Adapter_WWISE::unregisterObjectRef(ObjectRef ref)
{
    (void)ref;
    ++m_unregistered;
}

bool Adapter_WWISE::loadGlobalBank()
{
    m_globalBankLoaded = m_running;
    return m_globalBankLoaded;
}

bool Adapter_WWISE::loadPackage(u32 package)
{
    (void)package;
    return m_running;
}

void Adapter_WWISE::setBusEffect(u32 bus, AudioBusSlotID slot, u32 effect)
{
    (void)bus, (void)slot, (void)effect;
}

void Adapter_WWISE::resetBusEffect(u32 bus, AudioBusSlotID slot)
{
    (void)bus, (void)slot;
}

void Adapter_WWISE::setListenerPosition(const Vec3d& position, int listener)
{
    (void)position, (void)listener;
}

void Adapter_WWISE::setListenerOrientation(const Vec3d& front, const Vec3d& top, int listener)
{
    (void)front, (void)top, (void)listener;
}

bool Adapter_WWISE::getListenerPosition(Vec3d* position, int listener) const
{
    (void)position, (void)listener;
    return false;
}

bool Adapter_WWISE::getListenerOrientation(Vec3d* front, Vec3d* top, int listener) const
{
    (void)front, (void)top, (void)listener;
    return false;
}

void Adapter_WWISE::setActorPosition(ObjectRef object, const vector<Vec3d>& positions, AudioMultiPositionMode mode)
{
    (void)object, (void)positions, (void)mode;
}

SoundPlayingID Adapter_WWISE::post(const AudioPlayRequest& request)
{
    const SoundPlayingID id = SoundPlayingID(m_nextPlayingId++);
    if (m_nextPlayingId == 0)
        m_nextPlayingId = 1;
    PlayingSound sound;
    sound.id = id;
    sound.soundId = request.soundId;
    m_playing.push_back(sound);
    m_lastPostedSoundId = request.soundId;
    if (request.onPlayEvent)
    {
        BaseObject* object = request.receiver.getObject();
        if (Pickable* receiver = IRTTIObject::SafeDynamicCast<Pickable>(object, Pickable::GetClassCRCStatic()))
            receiver->onEvent(request.onPlayEvent);
    }
    return id;
}

SoundPlayingID Adapter_WWISE::play(const AudioPlayRequest& request)
{
    if (!m_running || request.soundId == 0)
        return SoundPlayingID_Invalid;
    if (request.metronome == MetronomeType_None || request.playAt == 0)
        return post(request);
    AudioPlayRequest* copy = new (MemoryId::mId_Vector) AudioPlayRequest(request);
    if (!copy || !m_pending.push_back(copy))
    {
        delete copy;
        ZOR_LOG_ERROR("[Adapter_WWISE] no memory to hold a request for metronome %u", u32(request.metronome));
    }
    return SoundPlayingID_Invalid;
}

void Adapter_WWISE::onMetronomeSync(MetronomeType metronome)
{
    // Requests made while carrying these out wait for the next sync point.
    const u32 count = m_pending.size();
    u32 kept = 0;
    vector<AudioPlayRequest*, MemoryId::mId_Vector> due;
    for (u32 i = 0; i < count; ++i)
    {
        AudioPlayRequest* request = m_pending[i];
        if (request->metronome == metronome && due.push_back(request))
            continue;
        if (request->metronome == metronome)
            ZOR_LOG_ERROR("[Adapter_WWISE] no memory to carry out a request now: it waits for the next sync point");
        m_pending[kept++] = request;
    }
    while (m_pending.size() > kept)
        m_pending.pop_back();
    for (u32 i = 0; i < due.size(); ++i)
    {
        if (m_running)
            post(*due[i]);
        delete due[i];
    }
}

void Adapter_WWISE::stop(SoundPlayingID id)
{
    for (u32 i = 0; i < m_playing.size(); ++i)
    {
        if (m_playing[i].id == id)
        {
            m_playing.removeAtUnordered(i);
            return;
        }
    }
}

bool Adapter_WWISE::isPlaying(SoundPlayingID id) const
{
    return id != SoundPlayingID_Invalid && getEventIDFromPlayingID(id) != 0;
}

void Adapter_WWISE::seek(SoundPlayingID id, f32 position)
{
    (void)id, (void)position;
}

i32 Adapter_WWISE::getSourcePlayPosition(SoundPlayingID id)
{
    (void)id;
    return 0;
}

void Adapter_WWISE::setRtpc(u32 rtpc, f32 value, ObjectRef object)
{
    (void)rtpc, (void)value, (void)object;
}

void Adapter_WWISE::setRtpc(u32 rtpc, u32 value, ObjectRef object)
{
    (void)rtpc, (void)value, (void)object;
}

bool Adapter_WWISE::getRtpc(u32 rtpc, f32& value, ObjectRef object)
{
    (void)rtpc, (void)object;
    value = 0.0f;
    return false;
}

bool Adapter_WWISE::getState(u32 group, u32& state)
{
    for (u32 i = 0; i < m_states.size(); ++i)
    {
        if (m_states[i].group == group)
        {
            state = m_states[i].state;
            return true;
        }
    }
    return false;
}

void Adapter_WWISE::setState(u32 group, u32 state)
{
    for (u32 i = 0; i < m_states.size(); ++i)
    {
        if (m_states[i].group == group)
        {
            m_states[i].state = state;
            return;
        }
    }
    StateValue value;
    value.group = group;
    value.state = state;
    m_states.push_back(value);
}

void Adapter_WWISE::setCurrentLanguage(ZOR_LANGUAGE language)
{
    m_language = i32(language);
}

ZOR_LANGUAGE Adapter_WWISE::getCurrentLanguage()
{
    return ZOR_LANGUAGE(m_language);
}

void Adapter_WWISE::Capture_setParameter(CaptureParameterID id, u32 value)
{
    (void)id, (void)value;
}

void Adapter_WWISE::Capture_setParameter(CaptureParameterID id, f32 value)
{
    (void)id, (void)value;
}

bool Adapter_WWISE::Capture_start(const char* file, bool append)
{
    (void)file, (void)append;
    return false;
}

bool Adapter_WWISE::Capture_getMeterResult(f32* peak, f32* rms)
{
    if (peak)
        *peak = 0.0f;
    if (rms)
        *rms = 0.0f;
    return false;
}

bool Adapter_WWISE::Capture_getMeterResult_dB(f32* peak, f32* rms)
{
    return Capture_getMeterResult(peak, rms);
}

SoundPlayingID Adapter_WWISE::AudioInput_play(const AudioPlayRequest& request, const char* device, bool loop)
{
    (void)request, (void)device, (void)loop;
    return SoundPlayingID_Invalid;
}

bool Adapter_WWISE::AudioInput_getMeterResult(SoundPlayingID id, f32* peak, f32* rms)
{
    (void)id;
    return Capture_getMeterResult(peak, rms);
}

bool Adapter_WWISE::AudioInput_getMeterResult_dB(SoundPlayingID id, f32* peak, f32* rms)
{
    (void)id;
    return Capture_getMeterResult(peak, rms);
}

void Adapter_WWISE::WavToolbox_setSilenceThreshold(f32 start, f32 end)
{
    (void)start, (void)end;
}

bool Adapter_WWISE::WavToolbox_copyWithoutSilence(const char* source, const char* target)
{
    (void)source, (void)target;
    return false;
}

bool Adapter_WWISE::WavToolbox_deleteSilenceAtTheEnd(const char* source, const char* target)
{
    (void)source, (void)target;
    return false;
}
} // namespace ZOR
