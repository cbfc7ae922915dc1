#include "engine/sequenceplayer/seq_events/PlayText_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Characters of a UTF-8 text (bytes that do not continue a character).
u32 playTextCharacterCount(const String8& text)
{
    u32 count = 0;
    for (u32 i = 0; i < text.getLen(); ++i)
    {
        if ((static_cast<u8>(text[i]) & 0xC0u) != 0x80u)
            ++count;
    }
    return count;
}
} // namespace

void PlayText_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("text", m_text);
    serializer->Serialize("charDelay", m_charDelay);
    serializer->Serialize("styleIndex", m_styleIndex);
    serializer->Serialize("balloonOffset", m_balloonOffset);
    m_textId.Serialize(serializer, "textId");
    serializer->Serialize("textSize", m_textSize);
}

void PlayText_evt::computeTiming(f32 seconds, f32 charDelay, u32 length, f32& delay, f32& remain)
{
    if (!(seconds > 1.0f))
    {
        delay = 0.0f;
        remain = 1.0f;
        return;
    }
    if (charDelay >= 0.0f)
        delay = charDelay;
    else
        delay = length == 0 ? 0.1f : std::min((seconds - 1.0f) / static_cast<f32>(length), 0.1f);
    remain = seconds - delay * static_cast<f32>(length);
}

SequenceEvent* PlayText_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayText_evt(player, eventTemplate);
}

void PlayText_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    Actor* actor = getBindedActor();
    if (actor == nullptr)
        return;
    const auto* text = static_cast<const PlayText_evtTemplate*>(m_template);

    String8 line = text->m_text;
    const LocalisationManager* localisation =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    if (m_player != nullptr && m_player->useLocalisationId() && localisation != nullptr && text->m_textId.isValid())
    {
        bool found = false;
        String8 localised =
            localisation->localisation.getText(text->m_textId, localisation->getCurrentLanguage(), &found);
        if (found)
            line = localised;
    }

    f32 delay = 0.0f;
    f32 remain = 1.0f;
    computeTiming(static_cast<f32>(text->m_duration) / 60.0f, text->m_charDelay, playTextCharacterCount(line), delay,
                  remain);

    if (text->m_balloonOffset.x != 0.0f || text->m_balloonOffset.y != 0.0f)
    {
        if (auto setBalloonOffset = ZOR_HOOK(sequenceEventHooks(), setBalloonOffset))
            setBalloonOffset(actor, text->m_balloonOffset);
    }

    m_soundComponent = nullptr;
    SoundComponent* sound = actor->GetComponent<SoundComponent>();
    StringID soundId;
    f32 interval = 0.0f;
    const auto getTypingSound = sound != nullptr ? ZOR_HOOK(sequenceEventHooks(), getTypingSound) : nullptr;
    if (getTypingSound != nullptr && getTypingSound(actor, text->m_styleIndex, soundId, interval) && soundId.isValid())
    {
        m_soundId = soundId;
        m_soundInterval = sequenceSecondsToFrames(interval);
        m_soundCountdown = m_soundInterval;
        m_soundComponent = sound;
        sound->playSound(m_soundId, 0xFFFFFFFFu, nullptr);
    }

    if (auto say = ZOR_HOOK(sequenceEventHooks(), say))
        say(actor, m_player != nullptr ? m_player->GetActor() : nullptr, delay, remain, line, text->m_styleIndex,
            text->m_textSize);
}

SoundComponent* PlayText_evt::typingSoundComponent() const
{
    // The component is the bound actor's: it goes when the actor does.
    Actor* actor = getBindedActor();
    if (m_soundComponent == nullptr || actor == nullptr || actor->GetComponent<SoundComponent>() != m_soundComponent)
        return nullptr;
    return m_soundComponent;
}

void PlayText_evt::forceCurrentFrame(int)
{
    if (typingSoundComponent() == nullptr)
        return;
    --m_soundCountdown;
    if (m_soundCountdown <= 0)
    {
        m_soundCountdown = m_soundInterval;
        m_soundComponent->playSound(m_soundId, 0xFFFFFFFFu, nullptr);
    }
}

void PlayText_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    if (SoundComponent* sound = typingSoundComponent())
        sound->stopAll(false);
}
} // namespace ZOR
