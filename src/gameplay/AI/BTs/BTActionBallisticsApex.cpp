#include "gameplay/AI/BTs/BTActionBallisticsApex.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void BTActionBallisticsApex_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionBallistics_Template");
    BTActionBallistics_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionBallistics_Template");
}

void BTActionBallisticsApex::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionBallistics");
    BTActionBallistics::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionBallistics");
}

void BTActionBallisticsApex::setupTrajectory()
{
    m_flight.setupApex(beginTrajectory());
}
} // namespace ZOR
