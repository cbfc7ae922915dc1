#include "gameplay/Components/Environment/PendulumComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysWorld.h"

#include <cmath>

namespace ZOR
{
void PendulumComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("length", m_length);
    serializer->Serialize("startAngleDeg", m_startAngleDeg);
    serializer->Serialize("startSpeed", m_startSpeed);
    serializer->Serialize("gravityFactor", m_gravityFactor);
}

void PendulumComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void PendulumComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const auto* tpl = getTemplateAs<PendulumComponent_Template>();
    if (tpl == nullptr)
        return;
    m_angle = tpl->m_startAngleDeg * 0.017453292f;
    m_speed = tpl->m_startSpeed;
}

void PendulumComponent::Update(f32 dt)
{
    const auto* tpl = getTemplateAs<PendulumComponent_Template>();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    const f32 g = world != nullptr ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth()).norm() : 0.0f;
    m_speed -= g * tpl->m_gravityFactor * std::sin(m_angle) * dt;
    // A length of 0 gives no turning rate: the angle stays where it is.
    if (tpl->m_length != 0.0f)
        m_angle += m_speed * dt / tpl->m_length;
    m_actor->setAngle(m_actor->getWorldInitialRot() + m_angle);
}
} // namespace ZOR
