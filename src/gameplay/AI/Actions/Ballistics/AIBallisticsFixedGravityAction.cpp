#include "gameplay/AI/Actions/Ballistics/AIBallisticsFixedGravityAction.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void AIBallisticsFixedGravityAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIBallisticsAction_Template");
    AIBallisticsAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIBallisticsAction_Template");
    serializer->Serialize("useWorldGravity", m_useWorldGravity);
    serializer->Serialize("gravity", m_gravity);
}

void AIBallisticsFixedGravityAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIBallisticsAction");
    AIBallisticsAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIBallisticsAction");
}

void AIBallisticsFixedGravityAction::setupTrajectory()
{
    if (m_actor == nullptr)
        return;
    const f32 flightTime = beginTrajectory();
    const auto* t = getTemplateAs<AIBallisticsFixedGravityAction_Template>();
    if (t != nullptr && t->m_useWorldGravity)
        m_flight.takeWorldGravity(*m_actor);
    else if (t != nullptr)
        m_flight.m_flightGravity = t->m_gravity;
    m_flight.setupFixedGravity(flightTime);
}
} // namespace ZOR
