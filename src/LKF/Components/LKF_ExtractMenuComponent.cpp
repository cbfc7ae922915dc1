#include "LKF/Components/LKF_ExtractMenuComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void LKF_ExtractMenuComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

LKF_ExtractMenuComponent::~LKF_ExtractMenuComponent()
{
    for (Event*& sound : m_sounds)
    {
        delete sound;
        sound = nullptr;
    }
}

void LKF_ExtractMenuComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    static const char* const names[Sound_Count] = {"soundOpen", "soundStartClose",  "soundClosed", "soundValidate",
                                                   "soundMove", "soundMoveNothing", "soundReveal"};
    ObjectFactory* events = getEventFactory();
    for (u32 i = 0; i < Sound_Count; ++i)
        serializer->SerializeObject(names[i], m_sounds[i], events, flags);
}

void LKF_ExtractMenuComponent::playSound(eSoundPlay slot) const
{
    if (static_cast<u32>(slot) >= Sound_Count || m_sounds[slot] == nullptr)
        return;
    if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        events->broadcastEvent(m_sounds[slot]);
}
LKF_ExtractMenuComponent* LKF_ExtractMenuComponent::refreshCache(Actor* menuActor, ActorRef& cachedActor,
                                                                 LKF_ExtractMenuComponent*& cached)
{
    if (cachedActor.getActor() != nullptr)
        return cached;
    // A menu actor that went away takes its component with it.
    cached = nullptr;
    cachedActor = ActorRef();
    if (menuActor != nullptr)
    {
        cachedActor = menuActor->getRef();
        cached = menuActor->GetComponent<LKF_ExtractMenuComponent>();
    }
    return cached;
}
} // namespace ZOR
