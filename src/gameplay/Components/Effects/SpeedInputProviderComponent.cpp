#include "gameplay/Components/Effects/SpeedInputProviderComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <cmath>

namespace ZOR
{
void SpeedInputProviderComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void SpeedInputProviderComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("speedInput", m_speedInput);
    serializer->Serialize("speedXInput", m_speedXInput);
    serializer->Serialize("speedYInput", m_speedYInput);
    serializer->Serialize("speedZInput", m_speedZInput);
}

void SpeedInputProviderComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_linkComponent = m_actor ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

void SpeedInputProviderComponent::onBecomeActive()
{
    if (m_actor)
        m_previousPos = m_actor->getPos();
}

void SpeedInputProviderComponent::Update(f32 dt)
{
    const ActorComponent_Template* base = getTemplate();
    const auto* tpl = base ? base->DynamicCast<SpeedInputProviderComponent_Template>(
                                 SpeedInputProviderComponent_Template::GetClassCRCStatic())
                           : nullptr;
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    const Vec3d d = pos - m_previousPos;
    m_previousPos = pos;
    // A step of no time (a paused layer) would publish infinite or NaN
    // speeds: nothing is sent then.
    if (dt == 0.0f)
        return;
    const f32 k = 1.0f / dt;
    m_speed = k * d.norm();
    sendInputEvent(tpl->m_speedInput, m_speed);
    sendInputEvent(tpl->m_speedXInput, d.x * k);
    sendInputEvent(tpl->m_speedYInput, d.y * k);
    sendInputEvent(tpl->m_speedZInput, d.z * k);
}

void SpeedInputProviderComponent::sendInputEvent(const StringID& input, f32 value)
{
    if (!input.isValid())
        return;
    EventSetFloatInput event;
    event.setInputId(input);
    event.setValue(value);
    m_actor->onEvent(&event);
    if (m_linkComponent)
        m_linkComponent->sendEventToChildren(&event, false);
}
} // namespace ZOR
