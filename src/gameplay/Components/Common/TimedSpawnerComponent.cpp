#include "gameplay/Components/Common/TimedSpawnerComponent.h"

#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
bool timedSpawnerEventMatches(const Event* event, const Event* configured)
{
    if (event == nullptr || configured == nullptr || !event->IsClassCRC(configured->GetObjectClassCRC()))
        return false;
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()) &&
        configured->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        return static_cast<const EventGeneric*>(event)->getId() ==
               static_cast<const EventGeneric*>(configured)->getId();
    return true;
}

// ---- template

TimedSpawnerComponent_Template::~TimedSpawnerComponent_Template()
{
    delete m_startEvent;
    delete m_stopEvent;
    delete m_spawnEventTemplate;
}

void TimedSpawnerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("spawnPath", m_spawnPath);
    m_data.serializeFields(serializer);
    serializer->Serialize("useInstanceData", m_useInstanceData);
    serializer->Serialize("reuseSpawnedActor", m_reuseSpawnedActor);
    serializer->SerializeObject("startEvent", m_startEvent, getEventFactory(), flags);
    serializer->SerializeObject("stopEvent", m_stopEvent, getEventFactory(), flags);
    serializer->SerializeObject("spawnEventTemplate", m_spawnEventTemplate, getEventFactory(), flags);
}

// ---- component

void TimedSpawnerComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    m_instanceData.serializeFields(serializer);
}

const TimedSpawnerComponent_Template* TimedSpawnerComponent::getSpawnerTemplate() const
{
    return getTemplateAs<TimedSpawnerComponent_Template>();
}

void TimedSpawnerComponent::refreshWorkingData()
{
    const TimedSpawnerComponent_Template* t = getSpawnerTemplate();
    if (t != nullptr)
        m_workingData = t->m_useInstanceData ? m_instanceData : t->m_data;
}

void TimedSpawnerComponent::onActorLoaded(Pickable::HotReloadType)
{
    const TimedSpawnerComponent_Template* t = getSpawnerTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    refreshWorkingData();
    m_timedSpawner.initialize(m_actor, &m_workingData, t->m_spawnEventTemplate);
    if (t->m_startEvent != nullptr)
    {
        m_timedSpawner.setActivate(false, false);
        m_actor->setIsRunning(false);
        m_actor->registerEvent(Event::GetClassCRCStatic(), this);
    }
    else
        m_timedSpawner.setActivate(true, true);
    if (t->m_stopEvent != nullptr)
        m_actor->registerEvent(Event::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTimedSpawnerDataSet::GetClassCRCStatic(), this);
}

void TimedSpawnerComponent::onFinalizeLoad()
{
    declareSpawnee(getSpawnActorPath(), 1, 10);
}

const Path& TimedSpawnerComponent::getSpawnActorPath() const
{
    static const Path s_timedSpawnerNoPath;
    const TimedSpawnerComponent_Template* t = getSpawnerTemplate();
    return t != nullptr ? t->m_spawnPath : s_timedSpawnerNoPath;
}

void TimedSpawnerComponent::declareSpawnee(const Path& path, u32 preload, u32 poolMax)
{
    m_timedSpawner.declareSpawnee(path, preload, poolMax);
}

void TimedSpawnerComponent::processStartEvent()
{
    m_timedSpawner.setActivate(true, true);
    if (m_actor != nullptr)
        m_actor->setIsRunning(true);
}

void TimedSpawnerComponent::processStopEvent()
{
    m_timedSpawner.setActivate(false, false);
    disable();
}

void TimedSpawnerComponent::disable()
{
    if (m_actor != nullptr)
        m_actor->setIsRunning(false);
}

void TimedSpawnerComponent::onEvent(Event* event)
{
    const TimedSpawnerComponent_Template* t = getSpawnerTemplate();
    if (event == nullptr || t == nullptr)
        return;
    if (t->m_startEvent != nullptr && event->IsClassCRC(t->m_startEvent->GetObjectClassCRC()))
    {
        // A generic event of another id is no start, nor a stop.
        if (timedSpawnerEventMatches(event, t->m_startEvent))
            processStartEvent();
        return;
    }
    if (t->m_stopEvent != nullptr && event->IsClassCRC(t->m_stopEvent->GetObjectClassCRC()))
    {
        if (timedSpawnerEventMatches(event, t->m_stopEvent))
            processStopEvent();
        return;
    }
    if (event->IsClassCRC(EventTimedSpawnerDataSet::GetClassCRCStatic()))
    {
        const auto* set = static_cast<const EventTimedSpawnerDataSet*>(event);
        m_dataSetByEvent = true;
        m_workingData.m_initialDelay = set->getInitialDelay();
        m_workingData.m_spawnPeriod = set->getSpawnPeriod();
        m_workingData.m_spawnsPerBurst = set->getSpawnsPerBurst();
        m_workingData.m_burstCount = set->getBurstCount();
        m_workingData.m_burstDelay = set->getBurstDelay();
    }
}

void TimedSpawnerComponent::Update(f32 dt)
{
    if (!m_dataSetByEvent)
        refreshWorkingData();
    m_timedSpawner.update(dt);
    if (m_timedSpawner.isFinished())
        disable();
}

void TimedSpawnerComponent::onCheckpointLoaded()
{
    const TimedSpawnerComponent_Template* t = getSpawnerTemplate();
    if (t != nullptr && t->m_startEvent != nullptr)
        disable();
}

void TimedSpawnerComponent::onStartDestroy(bool)
{
    m_timedSpawner.destroy();
}
} // namespace ZOR
