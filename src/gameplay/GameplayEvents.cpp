#include "gameplay/GameplayEvents.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/GameplayStims.h"

namespace ZOR
{
namespace
{
template <typename... T>
void registerAll(ObjectFactory& factory)
{
    (factory.RegisterObject<T>(T::GetClassCRCStatic()), ...);
}
} // namespace

void registerGameplayEventClasses(ObjectFactory& factory)
{
    // EventSwiming and EventSwimingPlouf are built by code only.
    registerAll<GamePlayFXEvent, EventHanging, EventHangUpdate, EventStickOnPolyline, EventStickOnPolylineChangeEdge,
                EventStickOnPolylineUpdate, EventBlockedByPolyline, EventPolylineBlockingContact, EventRopeSwingImpulse,
                EventDetach, EventQueryCanStickOrCollide, EventCollide, EventPhysicsUpdated, EventCrushed>(factory);
    registerAll<EventStim, HitStim, DRCStim, WindStim, SolidStim, EventStimNotify>(factory);
}

void EventStickOnPolyline::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_isSticked);
    serializer->Serialize(nullptr, m_speed);
    serializer->Serialize(nullptr, m_polyline);
}

void EventCrushed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_crushMode, 3);
    serializer->Serialize(nullptr, m_crushDir);
    serializer->Serialize(nullptr, m_crushPos);
    serializer->Serialize(nullptr, m_crushFlag);
    serializer->Serialize(nullptr, m_crushScale);
}
} // namespace ZOR
