#include "gameplay/GameplayEvents.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventStickOnPolyline::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_isSticked);
    serializer->Serialize(nullptr, m_speed);
    serializer->Serialize(nullptr, m_polyline);
}

void registerGameplayEventClasses(ObjectFactory& factory)
{
    factory.RegisterObject<EventStickOnPolyline>(EventStickOnPolyline::GetClassCRCStatic());
    factory.RegisterObject<EventStickOnPolylineChangeEdge>(EventStickOnPolylineChangeEdge::GetClassCRCStatic());
    factory.RegisterObject<EventStickOnPolylineUpdate>(EventStickOnPolylineUpdate::GetClassCRCStatic());
    factory.RegisterObject<EventQueryCanStickOrCollide>(EventQueryCanStickOrCollide::GetClassCRCStatic());
    factory.RegisterObject<EventBlockedByPolyline>(EventBlockedByPolyline::GetClassCRCStatic());
    factory.RegisterObject<EventPolylineBlockingContact>(EventPolylineBlockingContact::GetClassCRCStatic());
}
} // namespace ZOR
