#include "engine/events/EventFactory.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/Event.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_eventFactory = nullptr;

template <typename T>
void registerEvent(ObjectFactory& factory)
{
    factory.RegisterObject<T>(T::GetClassCRCStatic());
}
} // namespace

ObjectFactory* getEventFactory()
{
    return s_eventFactory;
}

void setEventFactory(ObjectFactory* factory)
{
    s_eventFactory = factory;
}

void registerEngineEventClasses(ObjectFactory& factory)
{
    registerEvent<Event>(factory);
    registerEvent<MultiEvent>(factory);
    registerEvent<EventTeleport>(factory);
    registerEvent<EventTrigger>(factory);
    registerEvent<EventTriggerTag>(factory);
    registerEvent<EventFlip>(factory);
    registerEvent<EventReset>(factory);
    registerEvent<EventActivateCheckpoint>(factory);
    registerEvent<EventTeleportToCheckpoint>(factory);
    registerEvent<EventDestroySpawned>(factory);
    registerEvent<EventPause>(factory);
    registerEvent<EventDie>(factory);
    registerEvent<EventSetFloatInput>(factory);
    registerEvent<EventSetUintInput>(factory);
    registerEvent<EventGeneric>(factory);
    registerEvent<EventUndelaySpawn>(factory);
    registerEvent<EventTweeningFullReset>(factory);
    registerEvent<EventTransformQuery>(factory);
    registerEvent<EventQueryPosition>(factory);
    registerEvent<EventGroupAction>(factory);
}

const ObjectFactory::ClassInfo* getEventClassInfo(u32 classId)
{
    return s_eventFactory ? s_eventFactory->getClassInfo(classId) : nullptr;
}

bool cloneEventInto(Event* prototype, Event* target)
{
    if (!prototype || !target || prototype->GetObjectClassCRC() != target->GetObjectClassCRC())
        return false;
    return BinaryClone<Event>(prototype, target, ESerialize_Data_Save, ESerialize_Data_Load);
}

Event* cloneEvent(Event* prototype)
{
    if (!prototype)
        return nullptr;
    Event* copy = static_cast<Event*>(prototype->CreateNewObject());
    if (!copy)
    {
        ZOR_LOG_ERROR("events: no copy of event class %s could be made", prototype->GetObjectClassName());
        return nullptr;
    }
    if (!cloneEventInto(prototype, copy))
    {
        ZOR_LOG_ERROR("events: copying an event of class %s failed", prototype->GetObjectClassName());
        delete copy;
        return nullptr;
    }
    return copy;
}
} // namespace ZOR
