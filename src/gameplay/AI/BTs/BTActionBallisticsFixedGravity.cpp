#include "gameplay/AI/BTs/BTActionBallisticsFixedGravity.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void BTActionBallisticsFixedGravity_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionBallistics_Template");
    BTActionBallistics_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionBallistics_Template");
    serializer->Serialize("useWorldGravity", m_useWorldGravity);
    serializer->Serialize("gravity", m_gravity);
}

void BTActionBallisticsFixedGravity::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionBallistics");
    BTActionBallistics::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionBallistics");
}

bool BTActionBallisticsFixedGravity::validate(Actor* actor) const
{
    if (!BTActionBallistics::validate(actor))
        return false;
    const auto* t = getTemplateAs<BTActionBallisticsFixedGravity_Template>();
    return t->m_useWorldGravity ? m_flight.m_physComponent != nullptr : t->m_gravity < 0.0f;
}

void BTActionBallisticsFixedGravity::setupTrajectory()
{
    const f32 flightTime = beginTrajectory();
    const auto* t = getTemplateAs<BTActionBallisticsFixedGravity_Template>();
    if (t->m_useWorldGravity)
        m_flight.takeWorldGravity(*getActor());
    else
        m_flight.m_flightGravity = t->m_gravity;
    m_flight.setupFixedGravity(flightTime);
}
} // namespace ZOR
