#include "gameplay/Components/Common/OnEventSpawnerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"

namespace ZOR
{
void OnEventSpawnerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void OnEventSpawnerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("actorPath", m_actorPath);
    serializer->Serialize("eventsToSend", m_eventsToSend, getEventFactory(), flags);
    serializer->Serialize("hasInitialSpawn", m_hasInitialSpawn);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable) && m_hasInitialSpawn)
        if (serializer->OpenGroup("initialSpawn"))
        {
            m_initialSpawn.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    serializer->endMeetsConditionFlags();
}

OnEventSpawnerComponent::~OnEventSpawnerComponent()
{
    for (Event* event : m_eventsToSend)
        delete event;
    clearQueue();
}

void OnEventSpawnerComponent::clearQueue()
{
    for (EventSpawn* queued : m_spawnQueue)
        delete queued;
    m_spawnQueue.clear();
}

void OnEventSpawnerComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_spawner.initialize(m_actor, m_eventsToSend);
    m_actor->registerEvent(EventSpawn::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSpawnCommand::GetClassCRCStatic(), this);
    if (m_hasInitialSpawn)
        if (Event* copy = cloneEvent(&m_initialSpawn))
            m_spawnQueue.push_back(static_cast<EventSpawn*>(copy));
}

void OnEventSpawnerComponent::onFinalizeLoad()
{
    m_spawner.declareSpawnee(m_actorPath, 1, 10);
}

void OnEventSpawnerComponent::onStartDestroy(bool)
{
    m_spawner.destroy();
    for (Event* event : m_eventsToSend)
        delete event;
    m_eventsToSend.clear();
    // The spawner shares the list: it must not send the deleted events.
    m_spawner.initialize(nullptr, m_eventsToSend);
    clearQueue();
}

void OnEventSpawnerComponent::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventSpawn::GetClassCRCStatic()))
    {
        if (Event* copy = cloneEvent(event))
            m_spawnQueue.push_back(static_cast<EventSpawn*>(copy));
        return;
    }
    if (!event->IsClassCRC(EventSpawnCommand::GetClassCRCStatic()))
        return;
    const auto* command = static_cast<const EventSpawnCommand*>(event);
    if (command->getCommand() == EventSpawnCommand::Command_Flush)
    {
        clearQueue();
        m_spawner.flush();
        return;
    }
    if (!m_spawner.hasOwner())
        return;
    switch (command->getCommand())
    {
    case EventSpawnCommand::Command_Stop:
        m_spawner.setRunning(false);
        m_spawner.setResume(false, 0.0f);
        break;
    case EventSpawnCommand::Command_Pause:
        m_spawner.setRunning(false);
        if (command->getPauseTime() > 0.00001f)
            m_spawner.setResume(true, command->getPauseTime());
        else
            m_spawner.setResume(false, 0.0f);
        break;
    case EventSpawnCommand::Command_Resume:
        m_spawner.setRunning(true);
        m_spawner.setResume(false, 0.0f);
        break;
    case EventSpawnCommand::Command_Restart:
        if (!m_spawner.isRunning())
            m_spawner.reset();
        m_spawner.setRunning(true);
        m_spawner.setResume(false, 0.0f);
        break;
    default:
        break;
    }
}

void OnEventSpawnerComponent::Update(f32 dt)
{
    m_spawner.update(dt);
    if (m_spawnQueue.empty())
        return;
    EventSpawn* first = m_spawnQueue.front();
    bool accepted = false;
    if (m_spawner.isFinished())
        accepted = m_spawner.setSpawnData(first, false);
    else
    {
        // A request aimed at an actor pre-empts one that is not.
        const EventSpawn* running = m_spawner.getSpawnData();
        if (first->getHasActivator() && (running == nullptr || !running->getHasActivator()))
            accepted = m_spawner.setSpawnData(first, true);
    }
    if (accepted)
    {
        delete first;
        m_spawnQueue.erase(m_spawnQueue.begin());
    }
}
} // namespace ZOR
