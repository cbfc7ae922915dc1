#include "gameplay/Components/Misc/ConstantMovementComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void ConstantMovementComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void ConstantMovementComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("localSpeed", m_localSpeed);
    serializer->Serialize("worldSpeed", m_worldSpeed);
    serializer->Serialize("angularSpeed", m_angularSpeed);
}

void ConstantMovementComponent::Update(f32 dt)
{
    const ActorComponent_Template* base = getTemplate();
    const auto* tpl = base ? base->DynamicCast<ConstantMovementComponent_Template>(
                                 ConstantMovementComponent_Template::GetClassCRCStatic())
                           : nullptr;
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const f32 angle = m_actor->getAngle() + tpl->m_angularSpeed.ToRadians() * dt;
    m_actor->setAngle(angle);
    Vec3d pos = m_actor->getPos() + tpl->m_worldSpeed * dt;
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const Vec2d& local = tpl->m_localSpeed;
    pos.x += (c * local.x - s * local.y) * dt;
    pos.y += (s * local.x + c * local.y) * dt;
    m_actor->setPos(pos);
}
} // namespace ZOR
