#include "engine/sequenceplayer/seq_events/PlaySound_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/sound/SoundComponent.h"

namespace ZOR
{
void PlaySound_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("soundPath", m_soundPath);
}

SequenceEvent* PlaySound_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlaySound_evt(player, eventTemplate);
}

void PlaySound_evt::onBecomeActive()
{
    SequenceEvent::onBecomeActive();
    Actor* actor = getBindedActor();
    SoundComponent* sound = actor != nullptr ? actor->GetComponent<SoundComponent>() : nullptr;
    if (sound == nullptr)
        return;
    const Path& path = static_cast<const PlaySound_evtTemplate*>(m_template)->m_soundPath;
    m_playingId = sound->playSound(StringID(path.getBasenameWithoutExtension()), 0xFFFFFFFFu, nullptr);
}

void PlaySound_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    forceStop();
}

void PlaySound_evt::forceStop()
{
    if (m_playingId == 0)
        return;
    Actor* actor = getBindedActor();
    SoundComponent* sound = actor != nullptr ? actor->GetComponent<SoundComponent>() : nullptr;
    if (sound == nullptr)
        return;
    SoundPlayingID id = static_cast<SoundPlayingID>(m_playingId);
    sound->stopSound(id, false);
    m_playingId = 0;
}
} // namespace ZOR
