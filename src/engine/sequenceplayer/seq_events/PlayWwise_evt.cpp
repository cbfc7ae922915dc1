#include "engine/sequenceplayer/seq_events/PlayWwise_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/SubtitlesManager.h"

namespace ZOR
{
namespace
{
Adapter_AudioMiddleware* sequenceWwiseAudio()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_audioAdapter : nullptr;
}

EventManager* sequenceWwiseEvents()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

void PlayWwise_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("soundEventGuid", m_soundEventGuid);
    serializer->SerializeEnumBegin("metronomeType", m_metronomeType);
    for (i32 value : {0, 1, 2, 4})
        serializer->SerializeEnumVar(value, nullptr);
    serializer->SerializeEnumEnd();
    serializer->Serialize("requestFlagOff", m_requestFlagOff);
    serializer->SerializeEnumBegin("syncPlayAt", m_syncPlayAt);
    for (i32 value = 0; value <= 7; ++value)
        serializer->SerializeEnumVar(value, nullptr);
    serializer->SerializeEnumEnd();
    serializer->Serialize("syncId", m_syncId);
    serializer->Serialize("playToEnd", m_playToEnd);
    serializer->Serialize("oncePerRun", m_oncePerRun);
    m_subtitleId.Serialize(serializer, "subtitleId");
}

SequenceEvent* PlayWwise_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayWwise_evt(player, eventTemplate);
}

PlayWwise_evt::~PlayWwise_evt()
{
    listen(false);
}

void PlayWwise_evt::listen(bool on)
{
    if (on == (m_listeningTo != nullptr))
        return;
    if (!on)
    {
        // Unregistered from the manager it registered with.
        m_listeningTo->unregisterEvent(EventSequenceChangeState::GetClassCRCStatic(), this);
        m_listeningTo = nullptr;
        return;
    }
    m_listeningTo = sequenceWwiseEvents();
    if (m_listeningTo != nullptr)
        m_listeningTo->registerEvent(EventSequenceChangeState::GetClassCRCStatic(), this);
}

void PlayWwise_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    if (m_playingId != 0)
    {
        m_playingId = 0;
        m_playState = PlayState_None;
    }
    Adapter_AudioMiddleware* audio = sequenceWwiseAudio();
    if (!m_played && audio != nullptr)
    {
        const PlayWwise_evtTemplate* wwise = getWwiseTemplate();
        Actor* actor = getBindedActor();
        AudioPlayRequest request(
            audio->getIDFromGUID(wwise->m_soundEventGuid), actor != nullptr ? actor->getRef() : ObjectRef(),
            !wwise->m_requestFlagOff, static_cast<MetronomeType>(wwise->m_metronomeType),
            static_cast<AudioSyncPlayAt>(wwise->m_syncPlayAt), wwise->m_syncId, wwise->hasSubtitles());
        m_playingId = audio->play(request);
        if (m_playingId != 0)
        {
            m_playState = PlayState_Playing;
            SubtitlesManager* subtitles = SubtitlesManager::getptr();
            const LocalisationManager* localisation =
                Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
            if (wwise->hasSubtitles() && subtitles != nullptr && localisation != nullptr)
                subtitles->openSubtitles(wwise->m_subtitleId.m_id, static_cast<SoundPlayingID>(m_playingId), nullptr,
                                         localisation->getSubtitleLanguage());
        }
        audio->update(0.0f);
        m_played = wwise->m_oncePerRun;
    }
    listen(true);
}

void PlayWwise_evt::forceCurrentFrame(int)
{
    if (m_playingId == 0 || m_playState != PlayState_Playing)
        return;
    Adapter_AudioMiddleware* audio = sequenceWwiseAudio();
    if (audio != nullptr && !audio->isPlaying(static_cast<SoundPlayingID>(m_playingId)))
    {
        m_playingId = 0;
        m_playState = PlayState_None;
    }
}

void PlayWwise_evt::onEvent(Event* event)
{
    if (m_playingId == 0 || event == nullptr || m_player == nullptr ||
        !event->IsClassCRC(EventSequenceChangeState::GetClassCRCStatic()))
        return;
    Actor* owner = m_player->GetActor();
    if (owner == nullptr || event->getSender() != owner->getRef())
        return;
    Adapter_AudioMiddleware* audio = sequenceWwiseAudio();
    if (audio == nullptr)
        return;
    const SoundPlayingID id = static_cast<SoundPlayingID>(m_playingId);
    switch (static_cast<const EventSequenceChangeState*>(event)->getState())
    {
    case SequencePlayerComponent::State_Paused:
        if (m_playState == PlayState_Playing)
        {
            audio->pause(id);
            m_playState = PlayState_Paused;
        }
        break;
    case SequencePlayerComponent::State_Playing:
        if (m_playState == PlayState_Paused)
        {
            audio->resume(id);
            m_playState = PlayState_Playing;
        }
        break;
    case SequencePlayerComponent::State_Stopped:
        if (m_player->getCurrentFrame() < m_player->getLastFrame() || !getWwiseTemplate()->m_playToEnd)
        {
            audio->stop(id);
            m_playingId = 0;
        }
        break;
    default:
        break;
    }
}

void PlayWwise_evt::onBecomeInactive()
{
    listen(false);
    SequenceEventWithActor::onBecomeInactive();
    if (!getWwiseTemplate()->m_playToEnd)
        forceStop();
}

void PlayWwise_evt::forceStop()
{
    if (m_playingId == 0)
        return;
    if (Adapter_AudioMiddleware* audio = sequenceWwiseAudio())
        audio->stop(static_cast<SoundPlayingID>(m_playingId));
    m_playingId = 0;
    m_playState = PlayState_None;
}
} // namespace ZOR
