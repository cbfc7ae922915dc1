#include "gameplay/AI/Actions/Ballistics/AIBallisticsApexAction.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void AIBallisticsApexAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIBallisticsAction_Template");
    AIBallisticsAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIBallisticsAction_Template");
}

void AIBallisticsApexAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIBallisticsAction");
    AIBallisticsAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIBallisticsAction");
}

void AIBallisticsApexAction::setupTrajectory()
{
    if (m_actor != nullptr)
        m_flight.setupApex(beginTrajectory());
}
} // namespace ZOR
