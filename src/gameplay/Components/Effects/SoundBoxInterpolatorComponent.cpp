#include "gameplay/Components/Effects/SoundBoxInterpolatorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/sound/SoundComponent.h"

namespace ZOR
{
namespace
{
const SoundBoxInterpolatorComponent_Template* soundBoxTemplateOf(const SoundBoxInterpolatorComponent& component)
{
    const ActorComponent_Template* tpl = component.getTemplate();
    return tpl ? tpl->DynamicCast<SoundBoxInterpolatorComponent_Template>(
                     SoundBoxInterpolatorComponent_Template::GetClassCRCStatic())
               : nullptr;
}
} // namespace

void SoundBoxInterpolatorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BoxInterpolatorComponent");
    BoxInterpolatorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BoxInterpolatorComponent");
}

void SoundBoxInterpolatorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BoxInterpolatorComponent_Template");
    BoxInterpolatorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BoxInterpolatorComponent_Template");
    serializer->Serialize("sound", m_sound);
    serializer->Serialize("stopOnInactive", m_stopOnInactive);
}

void SoundBoxInterpolatorComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    BoxInterpolatorComponent::onActorLoaded(kind);
    m_soundComponent = m_actor ? m_actor->GetComponent<SoundComponent>() : nullptr;
}

void SoundBoxInterpolatorComponent::Update(f32 dt)
{
    BoxInterpolatorComponent::Update(dt);
    if (m_interpolationValue > 0.0f)
    {
        // Started once: a sound that ended by itself keeps its id and is not
        // started again.
        const SoundBoxInterpolatorComponent_Template* tpl = soundBoxTemplateOf(*this);
        if (m_soundComponent != nullptr && m_playingId == SoundPlayingID_Invalid && tpl != nullptr &&
            tpl->m_sound.isValid())
            m_playingId = m_soundComponent->playSound(tpl->m_sound, 0xFFFFFFFFu, nullptr);
    }
    else if (m_soundComponent != nullptr && m_soundComponent->isPlaying(m_playingId))
    {
        m_soundComponent->stopSound(m_playingId);
    }
}

void SoundBoxInterpolatorComponent::stopSounds()
{
    if (m_soundComponent != nullptr && m_soundComponent->isPlaying(m_playingId))
        m_soundComponent->stopSound(m_playingId);
}

void SoundBoxInterpolatorComponent::onBecomeInactive()
{
    const SoundBoxInterpolatorComponent_Template* tpl = soundBoxTemplateOf(*this);
    if (tpl != nullptr && tpl->m_stopOnInactive)
        stopSounds();
}

void SoundBoxInterpolatorComponent::onUnloadResources()
{
    stopSounds();
}
} // namespace ZOR
