#include "adapters/Adapter_WWISE/Adapter_WWISE_MetronomeState.h"

#include "core/math/DataBounds.h"
#include "core/memory/Memory.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"
#include "engine/events/EventManager.h"
#include "engine/picking/Pickable.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/sound/WwiseEvents.h"
#include "platform/soundengine/SoundEngine.h"

namespace ZOR
{
namespace
{
MetronomeManager* manager()
{
    return Singletons::m_this ? Singletons::m_this->m_metronomeManager : nullptr;
}
} // namespace

Adapter_WWISE::MetronomeState::MetronomeState(Adapter_WWISE& adapter, MetronomeType type)
    : m_adapter(adapter), m_type(type)
{
}

Adapter_WWISE::MetronomeState::~MetronomeState()
{
    for (u32 i = 0; i < m_playCount; ++i)
        delete m_plays[i];
    for (u32 i = 0; i < m_sendCount; ++i)
        delete m_sends[i];
}

void Adapter_WWISE::MetronomeState::attach(SoundPlayingID id)
{
    if (m_tracked.load() == 0)
    {
        m_beatsPerBar = 0;
        m_segmentLength = 0;
        m_barLength = 0;
        m_barCounter = 0;
        m_barIndex = 0;
        if (MetronomeManager* metronomes = manager())
        {
            metronomes->reset(m_type);
            metronomes->start(m_type);
            metronomes->setTimeSignature(120, 4, 4, m_type);
        }
    }
    m_tracked.store(u32(id));
}

void Adapter_WWISE::MetronomeState::detach(SoundPlayingID id)
{
    if (u32(id) != m_tracked.load())
        return;
    m_tracked.store(0);
    if (MetronomeManager* metronomes = manager())
        metronomes->reset(m_type);
}

bool Adapter_WWISE::MetronomeState::musicCallBack(const SoundEngine::MusicSyncCallbackInfo* info)
{
    if (!info || info->playingID != m_tracked.load())
        return false;
    if (info->musicSyncType & SoundEngine::Callback_MusicSyncBeat)
    {
        const u32 index = (m_beatCounter.fetch_add(1) + 1) % BeatInfoCount;
        m_beats[index] = BeatInfo{info->beatDuration, info->barDuration, info->gridDuration, info->gridOffset};
        m_latestBeat.store(index);
    }
    Notification note;
    note.type = info->musicSyncType;
    note.cue = info->userCueName ? StringID(info->userCueName).getId() : StringID().getId();
    m_notificationLock.lock();
    if (m_notifyFree > 0)
    {
        m_notifications[m_notifyWrite] = note;
        m_notifyWrite = (m_notifyWrite + 1) % NotificationCount;
        --m_notifyFree;
    }
    m_notificationLock.unlock();
    return true;
}

bool Adapter_WWISE::MetronomeState::playOnNext(const AudioPlayRequest& request)
{
    if (m_playCount == PendingCount)
        return false;
    AudioPlayRequest* copy = new (MemoryId::mId_Audio) AudioPlayRequest(request);
    if (!copy)
        return false;
    m_plays[m_playCount++] = copy;
    return true;
}

bool Adapter_WWISE::MetronomeState::sendEventOnNext(const AudioSendEventRequest& request)
{
    if (m_sendCount == PendingCount)
        return false;
    AudioSendEventRequest* copy = new (MemoryId::mId_Audio) AudioSendEventRequest(request);
    if (!copy)
        return false;
    m_sends[m_sendCount++] = copy;
    return true;
}

void Adapter_WWISE::MetronomeState::sendEvent(const AudioSendEventRequest& request)
{
    if (!request.onPlayEvent)
        return;
    BaseObject* object = request.receiver.getObject();
    if (Pickable* receiver = IRTTIObject::SafeDynamicCast<Pickable>(object, Pickable::GetClassCRCStatic()))
        receiver->onEvent(request.onPlayEvent);
}

bool Adapter_WWISE::MetronomeState::releases(const Notification& note, AudioSyncPlayAt playAt, u32 cue, bool& drop)
{
    using namespace SoundEngine;
    drop = false;
    switch (playAt)
    {
    case 0:
        return true;
    case 1:
        return note.type & Callback_MusicSyncGrid;
    case 2:
        return note.type & Callback_MusicSyncBar;
    case 3:
        return note.type & Callback_MusicSyncBeat;
    case 4:
        return note.type & (Callback_MusicSyncEntry | Callback_MusicSyncExit | Callback_MusicSyncUserCue);
    case 5:
        if (!(note.type & Callback_MusicSyncUserCue))
            return false;
        drop = note.cue != cue;
        return !drop;
    case 6:
        return note.type & Callback_MusicSyncEntry;
    case 7:
        return note.type & Callback_MusicSyncExit;
    default:
        drop = true;
        return false;
    }
}

void Adapter_WWISE::MetronomeState::updateTiming()
{
    MetronomeManager* metronomes = manager();
    const u32 tracked = m_tracked.load();
    if (!tracked || !metronomes || metronomes->isPaused(m_type))
        return;
    SoundEngine::MusicEngine::SegmentInfo segment;
    if (SoundEngine::MusicEngine::GetPlayingSegmentInfo(tracked, segment, true) != SoundEngine::Result_Success)
        return;
    const BeatInfo beat = m_beats[m_latestBeat.load() % BeatInfoCount];
    // A beat of length 0 would divide by zero below: it gives no timing either.
    if (beat.bar == 0.0f || segment.activeDuration == 0 || beat.beat == 0.0f)
        return;
    // The music's durations are converted checked: a duration out of range
    // is held at the end of the range.
    const u32 beatsPerBar = Math::checkedFloatToInt<u32>(beat.bar / beat.beat);
    const u32 barMs = Math::checkedFloatToInt<u32>(beat.bar * 1000.0f);
    if (beatsPerBar != m_beatsPerBar || u32(segment.activeDuration) != m_segmentLength || barMs != m_barLength)
    {
        m_beatsPerBar = beatsPerBar;
        m_segmentLength = u32(segment.activeDuration);
        m_barLength = barMs;
        const u32 bars = Math::checkedFloatToInt<u32>(f32(segment.activeDuration) * 0.001f / beat.bar + 0.5f);
        metronomes->changePartParameters(bars, beatsPerBar, beat.bar, beat.beat, m_type);
        if (m_barIndex != 0)
            ++m_barCounter;
        m_barIndex = 0;
    }
    if (segment.currentPosition >= 1 && barMs != 0)
    {
        u32 position = u32(segment.currentPosition);
        u32 index = 0;
        while (position > barMs)
        {
            position -= barMs;
            ++index;
        }
        if (index != m_barIndex)
            ++m_barCounter;
        m_barIndex = index;
        metronomes->updateFromMusic(index, m_barCounter, f32(position) / f32(barMs), m_type);
    }
}

void Adapter_WWISE::MetronomeState::update()
{
    updateTiming();
    for (;;)
    {
        m_notificationLock.lock();
        if (m_notifyFree == NotificationCount)
        {
            m_notificationLock.unlock();
            break;
        }
        const Notification note = m_notifications[m_notifyRead];
        m_notifyRead = (m_notifyRead + 1) % NotificationCount;
        ++m_notifyFree;
        m_notificationLock.unlock();

        // The music reached a custom cue: everyone may hear of it.
        if ((note.type & SoundEngine::Callback_MusicSyncUserCue) && Singletons::m_this &&
            Singletons::m_this->m_eventManager)
        {
            EventMusicCustomCue cue;
            cue.m_metronomeType = u32(m_type);
            cue.m_cueId = StringID(note.cue);
            Singletons::m_this->m_eventManager->broadcastEvent(&cue);
        }

        // Released requests are taken out first: posting may queue new ones.
        AudioPlayRequest* plays[PendingCount];
        u32 released = 0, kept = 0;
        for (u32 i = 0; i < m_playCount; ++i)
        {
            bool drop = false;
            if (releases(note, m_plays[i]->playAt, m_plays[i]->syncId.getId(), drop))
                plays[released++] = m_plays[i];
            else if (drop)
                delete m_plays[i];
            else
                m_plays[kept++] = m_plays[i];
        }
        m_playCount = kept;
        AudioSendEventRequest* sends[PendingCount];
        u32 sent = 0;
        kept = 0;
        for (u32 i = 0; i < m_sendCount; ++i)
        {
            bool drop = false;
            if (releases(note, m_sends[i]->playAt, m_sends[i]->syncId.getId(), drop))
                sends[sent++] = m_sends[i];
            else if (drop)
                delete m_sends[i];
            else
                m_sends[kept++] = m_sends[i];
        }
        m_sendCount = kept;
        for (u32 i = 0; i < released; ++i)
        {
            plays[i]->metronome = MetronomeType_None;
            plays[i]->playAt = 0;
            m_adapter.priv_play(*plays[i]);
            delete plays[i];
        }
        for (u32 i = 0; i < sent; ++i)
        {
            sendEvent(*sends[i]);
            delete sends[i];
        }
    }
}

} // namespace ZOR
