#include "engine/actors/components/PlayAnimComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
void PlayAnimComponent::strPlayAnimParams::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (m_animComponent != nullptr)
        m_animComponent->SerializeAnim(serializer, "AnimToPlay", m_anim, flags);
    else
        serializer->Serialize("AnimToPlay", m_anim);
    serializer->Serialize("waitAnimEnd", m_waitAnimEnd);
    if (!m_waitAnimEnd)
        serializer->Serialize("duration", m_duration);
}

void PlayAnimComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("anims", m_anims, flags);
    serializer->Serialize("loop", m_loop);
    serializer->Serialize("playOnActivate", m_playOnActivate);
    // Entries read after load know the component found then.
    for (strPlayAnimParams& entry : m_anims)
        entry.m_animComponent = m_animComponent;
}

void PlayAnimComponent::onFinalizeLoad()
{
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    for (strPlayAnimParams& entry : m_anims)
        entry.m_animComponent = m_animComponent;
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void PlayAnimComponent::onBecomeActive()
{
    m_index = 0;
    if (m_playOnActivate)
        playCurrentIndexAnim();
    else
        stop();
}

void PlayAnimComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        return;
    m_index = 0;
    if (static_cast<const EventTrigger*>(event)->getActivated())
        playCurrentIndexAnim();
    else
        stop();
}

void PlayAnimComponent::stop()
{
    m_waitingEnd = false;
    m_timer = -1.0f;
}

void PlayAnimComponent::playCurrentIndexAnim()
{
    if (m_animComponent == nullptr || m_index >= m_anims.size() || !m_anims[m_index].m_anim.isValid())
    {
        stop();
        return;
    }
    const strPlayAnimParams& entry = m_anims[m_index];
    m_waitingEnd = entry.m_waitAnimEnd;
    m_timer = m_waitingEnd ? -1.0f : entry.m_duration;
    m_animComponent->setAnim(entry.m_anim, 0xFFFFFFFFu, false, 0);
    m_animComponent->resetCurTime(false);
}

void PlayAnimComponent::Update(f32 dt)
{
    if (m_animComponent == nullptr)
        return;
    const bool finished = m_waitingEnd && m_animComponent->isAnimToPlayFinished();
    bool advance = finished;
    if (m_timer >= 0.0f)
    {
        m_timer -= dt;
        advance = finished || m_timer < 0.0f;
    }
    if (!advance)
        return;
    ++m_index;
    if (m_index >= m_anims.size() && m_loop)
        m_index = 0;
    playCurrentIndexAnim();
}
} // namespace ZOR
