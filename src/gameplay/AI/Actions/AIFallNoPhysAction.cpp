#include "gameplay/AI/Actions/AIFallNoPhysAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <algorithm>

namespace ZOR
{
void AIFallNoPhysAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("fallDuration", m_fallDuration);
    serializer->Serialize("fallAcceleration", m_fallAcceleration);
    serializer->Serialize("fallMaxSpeed", m_fallMaxSpeed);
}

void AIFallNoPhysAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIFallNoPhysAction::onActivate()
{
    AIAction::onActivate();
    m_elapsed = 0.0f;
    m_fallSpeed = 0.0f;
}

void AIFallNoPhysAction::update(f32 dt)
{
    const auto* t = getTemplateAs<AIFallNoPhysAction_Template>();
    if (t == nullptr || m_actor == nullptr)
        return;
    m_fallSpeed = std::min(m_fallSpeed + t->m_fallAcceleration * dt, t->m_fallMaxSpeed);
    Vec3d pos = m_actor->getPos();
    pos.y -= m_fallSpeed * dt;
    m_actor->setBoundWorldPos(pos);
    if (t->m_fallDuration != FLT_MAX)
    {
        m_elapsed += dt;
        if (m_elapsed > t->m_fallDuration)
            finishAction();
    }
}
} // namespace ZOR
