#include "gameplay/Components/Sound/WwiseMultiPositionComponent.h"

#include "core/math/Vec3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
void WwiseMultiPositionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void WwiseMultiPositionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("soundName", m_soundName);
    serializer->Serialize("positionMode", m_positionMode);
}

void WwiseMultiPositionComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_linkComponent = m_actor ? m_actor->GetComponent<LinkComponent>() : nullptr;
    m_soundComponent = m_actor ? m_actor->GetComponent<SoundComponent>() : nullptr;
    if (m_actor)
    {
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventDie::GetClassCRCStatic(), this);
    }
    m_dead = false;
}

void WwiseMultiPositionComponent::tryPlay()
{
    const auto* tpl = getTemplateAs<WwiseMultiPositionComponent_Template>();
    if (!m_soundComponent || !tpl || !tpl->m_soundName.isValid() || m_playingId != SoundPlayingID_Invalid || m_dead)
        return;
    m_playingId = m_soundComponent->playSound(tpl->m_soundName, 0xFFFFFFFFu, nullptr);
}

void WwiseMultiPositionComponent::stop()
{
    if (m_soundComponent)
        m_soundComponent->stopSound(m_playingId);
    m_playingId = SoundPlayingID_Invalid;
}

void WwiseMultiPositionComponent::onBecomeInactive()
{
    if (m_soundComponent)
        m_soundComponent->stopSound(m_playingId);
}

bool WwiseMultiPositionComponent::keepAlive()
{
    return m_soundComponent && m_soundComponent->isPlaying(m_playingId);
}

void WwiseMultiPositionComponent::Update(f32)
{
    tryPlay();
    if (!m_linkComponent || !m_actor)
        return;
    vector<Vec3d> positions;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Actor* linked = links.getNextActor())
        positions.push_back(linked->getPos());
    const auto* tpl = getTemplateAs<WwiseMultiPositionComponent_Template>();
    const AudioMultiPositionMode mode =
        AudioMultiPositionMode(tpl ? tpl->m_positionMode : u32(AudioMultiPositionMode_MultiSources));
    if (Adapter_AudioMiddleware* audio = Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr)
        audio->setActorPosition(m_actor->getRef(), positions, mode);
}

void WwiseMultiPositionComponent::onEvent(Event* event)
{
    if (event && event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (static_cast<EventTrigger*>(event)->getActivated())
            tryPlay();
        else
            stop();
    }
    else if (event && event->IsClassCRC(EventDie::GetClassCRCStatic()))
    {
        m_dead = !static_cast<EventDie*>(event)->getBlockNew();
        stop();
    }
    ActorComponent::onEvent(event);
}
} // namespace ZOR
