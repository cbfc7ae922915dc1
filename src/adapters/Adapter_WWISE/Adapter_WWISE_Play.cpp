#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE_MetronomeState.h"
#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "engine/events/Event.h"
#include "engine/picking/Pickable.h"
#include "platform/soundengine/SoundEngine.h"

namespace ZOR
{
namespace
{
constexpr u32 kCurveLinear = 4;
constexpr i32 kStopFadeMs = 200;
// End of event, music beat, bar, entry, exit, grid, user cue and the music
// play position.
constexpr u32 kMusicFlags = 0x203F01;

Adapter_WWISE* adapterOf(SoundEngine::CallbackInfo* info)
{
    return info ? static_cast<Adapter_WWISE*>(info->cookie) : nullptr;
}

void eventCallback(u32 type, SoundEngine::CallbackInfo* info)
{
    Adapter_WWISE* adapter = adapterOf(info);
    if (adapter && type == SoundEngine::Callback_EndOfEvent)
        adapter->onEndOfEvent(SoundPlayingID(info->playingID));
}

void musicCallback(u32 type, SoundEngine::CallbackInfo* info)
{
    Adapter_WWISE* adapter = adapterOf(info);
    if (!adapter)
        return;
    if (type & SoundEngine::Callback_EndOfEvent)
    {
        adapter->onEndOfEvent(SoundPlayingID(info->playingID));
        return;
    }
    if (!(type & SoundEngine::Callback_MusicSyncAll))
        return;
    const auto* music = static_cast<const SoundEngine::MusicSyncCallbackInfo*>(info);
    for (u32 i = 0; i < MetronomeType_Count; ++i)
    {
        if (adapter->getMetronomeState(MetronomeType(i))->musicCallBack(music))
            return;
    }
}

// A metronome type outside 0 to 2 follows no metronome.
MetronomeType metronomeOf(const AudioSendEventRequest& request)
{
    return request.metronome < MetronomeType_Count ? request.metronome : MetronomeType_None;
}

void deliverNow(const AudioSendEventRequest& request)
{
    if (!request.onPlayEvent)
        return;
    BaseObject* object = request.receiver.getObject();
    if (Pickable* receiver = IRTTIObject::SafeDynamicCast<Pickable>(object, Pickable::GetClassCRCStatic()))
        receiver->onEvent(request.onPlayEvent);
}

// The sound game object a request plays on: its owner's, made when needed,
// or the global one.
u64 soundObjectOf(const AudioPlayRequest& request)
{
    if (request.object.isValid() && Wwise::AkGameObjectFactory::ms_singleton)
        return Wwise::AkGameObjectFactory::ms_singleton->create(request.object);
    return Wwise::AkGameObject::GlobalID;
}
} // namespace

SoundPlayingID Adapter_WWISE::play(const AudioPlayRequest& request)
{
    if (!m_running || request.soundId == 0)
        return SoundPlayingID_Invalid;
    const MetronomeType metronome = metronomeOf(request);
    if (metronome != MetronomeType_None && request.playAt != 0)
    {
        // The owner's game object exists from the request on, also while
        // the request waits for its musical point.
        soundObjectOf(request);
        if (!m_metronomes[metronome]->playOnNext(request))
            ZOR_LOG_ERROR("[Adapter_WWISE] metronome %u holds too many requests: sound %u dropped", u32(metronome),
                          request.soundId);
        return SoundPlayingID_Invalid;
    }
    return priv_play(request);
}

SoundPlayingID Adapter_WWISE::priv_play(const AudioPlayRequest& request)
{
    if (!m_running || request.soundId == 0)
        return SoundPlayingID_Invalid;
    const u64 gameObject = soundObjectOf(request);
    const MetronomeType metronome = metronomeOf(request);
    u32 flags = 0;
    SoundEngine::EventCallback callback = nullptr;
    if (metronome == MetronomeType_None)
    {
        deliverNow(request);
        flags = SoundEngine::Callback_EndOfEvent;
        if (!request.onPlayEvent && request.trackPlayPosition)
            flags |= SoundEngine::Callback_EnableGetSourcePlayPosition;
        callback = &eventCallback;
    }
    else
    {
        flags = kMusicFlags;
        callback = &musicCallback;
    }
    const SoundEngine::PlayingID id = SoundEngine::PostEvent(request.soundId, gameObject, flags, callback, this);
    if (id == 0)
        return SoundPlayingID_Invalid;
    auto it = m_playRequests.find(id);
    if (it != m_playRequests.end())
        it->second = request;
    else
        m_playRequests.emplace(id, request);
    m_lastPostedSoundId = request.soundId;
    if (metronome != MetronomeType_None)
        m_metronomes[metronome]->attach(SoundPlayingID(id));
    return SoundPlayingID(id);
}

u32 Adapter_WWISE::getPendingRequestCount() const
{
    u32 count = 0;
    for (u32 i = 0; i < MetronomeType_Count; ++i)
        count += m_metronomes[i]->getPendingPlayCount() + m_metronomes[i]->getPendingSendCount();
    return count;
}

Adapter_WWISE::MetronomeState* Adapter_WWISE::getMetronomeState(MetronomeType type) const
{
    return type < MetronomeType_Count ? m_metronomes[type] : nullptr;
}

void Adapter_WWISE::onEndOfEvent(SoundPlayingID id)
{
    // Engine thread: a fixed ring under the lock; nothing is allocated.
    m_endLock.lock();
    if (m_endFree > 0)
    {
        m_endRing[m_endWrite] = id;
        m_endWrite = (m_endWrite + 1) % EndRingSize;
        --m_endFree;
    }
    else
    {
        m_endRingOverflow = true;
    }
    m_endLock.unlock();
}

void Adapter_WWISE::treatEndOfEvent()
{
    // The sound the audio-input player serves, if any: its end closes the
    // played file.
    const u32 audioInputId = m_audioInput ? m_audioInput->getPlayingId() : 0;
    for (;;)
    {
        m_endLock.lock();
        if (m_endFree == EndRingSize)
        {
            m_endLock.unlock();
            break;
        }
        const SoundPlayingID id = m_endRing[m_endRead];
        m_endRead = (m_endRead + 1) % EndRingSize;
        ++m_endFree;
        m_endLock.unlock();
        auto it = m_playRequests.find(id);
        if (it == m_playRequests.end())
            continue;
        const MetronomeType metronome = metronomeOf(it->second);
        m_playRequests.erase(it);
        if (metronome != MetronomeType_None)
            m_metronomes[metronome]->detach(id);
        if (audioInputId != 0 && u32(id) == audioInputId)
            m_audioInput->autostopped();
    }
    m_endLock.lock();
    const bool overflowed = m_endRingOverflow;
    m_endRingOverflow = false;
    m_endLock.unlock();
    if (overflowed)
        reconcilePlayRequests();
}

void Adapter_WWISE::reconcilePlayRequests()
{
    // Ends were lost: keep only what the engine still plays.
    u32 removed = 0;
    for (auto it = m_playRequests.begin(); it != m_playRequests.end();)
    {
        if (SoundEngine::Query::GetEventIDFromPlayingID(it->first) != 0)
        {
            ++it;
            continue;
        }
        const MetronomeType metronome = metronomeOf(it->second);
        const SoundPlayingID id = SoundPlayingID(it->first);
        it = m_playRequests.erase(it);
        if (metronome != MetronomeType_None)
            m_metronomes[metronome]->detach(id);
        if (m_audioInput && m_audioInput->getPlayingId() == u32(id))
            m_audioInput->autostopped();
        ++removed;
    }
    ZOR_LOG_WARNING("[Adapter_WWISE] more event ends than the ring holds: %u ended sounds reconciled", removed);
}

void Adapter_WWISE::stop(SoundPlayingID id)
{
    if (id != SoundPlayingID_Invalid)
        SoundEngine::StopPlayingID(id, kStopFadeMs, kCurveLinear);
}

bool Adapter_WWISE::isPlaying(SoundPlayingID id) const
{
    return m_playRequests.count(id) != 0;
}

SoundEventID Adapter_WWISE::getEventIDFromPlayingID(SoundPlayingID id) const
{
    auto it = m_playRequests.find(id);
    return it == m_playRequests.end() ? 0 : it->second.soundId;
}

bool Adapter_WWISE::playInstanceAfterDestroy(SoundPlayingID id)
{
    auto it = m_playRequests.find(id);
    return it != m_playRequests.end() && !it->second.playOption;
}

void Adapter_WWISE::seek(SoundPlayingID id, f32 position)
{
    const u32 event = SoundEngine::Query::GetEventIDFromPlayingID(id);
    const u64 object = SoundEngine::Query::GetGameObjectFromPlayingID(id);
    // Whole milliseconds; a position beyond the engine's range is held at its end.
    SoundEngine::SeekOnEvent(event, object, Math::checkedFloatToInt<i32>(position), false, 0);
}

i32 Adapter_WWISE::getSourcePlayPosition(SoundPlayingID id)
{
    i32 position = 0;
    return SoundEngine::GetSourcePlayPosition(id, position, true) == SoundEngine::Result_Success ? position : -1;
}

void Adapter_WWISE::pause(SoundPlayingID id)
{
    auto it = m_playRequests.find(id);
    if (it != m_playRequests.end())
        SoundEngine::ExecuteActionOnEvent(it->second.soundId, SoundEngine::Action_Pause,
                                          SoundEngine::GameObject_Invalid, 0, kCurveLinear, 0);
}

void Adapter_WWISE::resume(SoundPlayingID id)
{
    auto it = m_playRequests.find(id);
    if (it != m_playRequests.end())
        SoundEngine::ExecuteActionOnEvent(it->second.soundId, SoundEngine::Action_Resume,
                                          SoundEngine::GameObject_Invalid, 0, kCurveLinear, 0);
}

void Adapter_WWISE::postEngineEvent(u32 slot)
{
    if (slot < EngineEventCount && m_engineEvents[slot] != 0)
        play(AudioPlayRequest(m_engineEvents[slot]));
}

namespace
{
// Pause ids are single bits 1 to 64: slots 0 to 6 (pause), 7 to 13 (resume).
i32 pauseSlot(AudioPauseID id)
{
    for (u32 bit = 0; bit < 7; ++bit)
    {
        if (id == (1u << bit))
            return i32(bit);
    }
    return -1;
}
} // namespace

void Adapter_WWISE::pause(AudioPauseID id)
{
    if (id < 32)
        m_pauseMask |= 1u << id;
    const i32 slot = pauseSlot(id);
    if (m_running && slot >= 0)
        postEngineEvent(u32(slot));
}

void Adapter_WWISE::resume(AudioPauseID id)
{
    if (id < 32)
        m_pauseMask &= ~(1u << id);
    const i32 slot = pauseSlot(id);
    if (m_running && slot >= 0)
        postEngineEvent(u32(slot) + 7);
}

void Adapter_WWISE::pauseImmediate(AudioPauseID id)
{
    pause(id);
    if (m_running)
        SoundEngine::RenderAudio();
}

void Adapter_WWISE::resumeImmediate(AudioPauseID id)
{
    resume(id);
    if (m_running)
        SoundEngine::RenderAudio();
}

void Adapter_WWISE::signal(AudioSignal value)
{
    if (!m_running)
        return;
    u32 slot = EngineEventCount;
    auto orDefault = [this](u32 own) { return m_engineEvents[own] != 0 ? own : 14u; };
    switch (value)
    {
    case 0:
        applyDefaultBusEffects();
        slot = 15;
        break;
    case 1:
        resetAllBusEffects();
        slot = orDefault(19);
        break;
    case 2:
        resetAllBusEffects();
        slot = orDefault(20);
        break;
    case 6:
        resetAllBusEffects();
        applyDefaultBusEffects();
        slot = orDefault(18);
        break;
    case 7:
        slot = 21;
        break;
    case 8:
        slot = 14;
        break;
    case 9:
        slot = 22;
        break;
    default:
        return;
    }
    if (m_engineEvents[slot] == 0)
        return;
    const SoundPlayingID id = play(AudioPlayRequest(m_engineEvents[slot]));
    if (value == 1 && id != SoundPlayingID_Invalid)
        update(0.0f);
}
} // namespace ZOR
