#include "gameplay/Components/AI/TimedSpawnerAIComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/AI/Behaviors/AIReceiveHitBehavior.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

namespace ZOR
{
// ---- template

TimedSpawnerAIComponent_Template::~TimedSpawnerAIComponent_Template()
{
    delete m_inactiveBehavior;
    delete m_activeBehavior;
    delete m_prepareBehavior;
    delete m_spawnBehavior;
    delete m_receiveHitBehavior;
    delete m_deathBehavior;
}

void TimedSpawnerAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent_Template");
    AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent_Template");
    ObjectFactory* behaviors = getAIBehaviorTemplateFactory();
    serializer->SerializeObject("inactiveBehavior", m_inactiveBehavior, behaviors, flags);
    serializer->SerializeObject("activeBehavior", m_activeBehavior, behaviors, flags);
    serializer->SerializeObject("prepareBehavior", m_prepareBehavior, behaviors, flags);
    serializer->SerializeObject("spawnBehavior", m_spawnBehavior, behaviors, flags);
    serializer->SerializeObject("receiveHitBehavior", m_receiveHitBehavior, behaviors, flags);
    serializer->SerializeObject("deathBehavior", m_deathBehavior, behaviors, flags);
    if (serializer->OpenGroup("spawner"))
    {
        m_spawner.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("prepareTime", m_prepareTime);
}

// ---- component

void TimedSpawnerAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent");
    AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent");
    if (serializer->OpenGroup("timedSpawnerData"))
    {
        m_instanceData.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

const TimedSpawnerAIComponent_Template* TimedSpawnerAIComponent::getSpawnerAITemplate() const
{
    return getTemplateAs<TimedSpawnerAIComponent_Template>();
}

void TimedSpawnerAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    const TimedSpawnerAIComponent_Template* t = getSpawnerAITemplate();
    if (t != nullptr)
    {
        m_inactiveBehavior = createAiBehavior(t->m_inactiveBehavior);
        m_activeBehavior = createAiBehavior(t->m_activeBehavior);
        m_prepareBehavior = createAiBehavior(t->m_prepareBehavior);
        m_spawnBehavior = createAiBehavior(t->m_spawnBehavior);
        AIBehavior* reaction = createAiBehavior(t->m_receiveHitBehavior);
        if (reaction != nullptr && reaction->IsClassCRC(AIReceiveHitBehavior::GetClassCRCStatic()))
            m_receiveHitBehavior = static_cast<AIReceiveHitBehavior*>(reaction);
        m_deathBehavior = createAiBehavior(t->m_deathBehavior);
    }
    AIComponent::onActorLoaded(hotReload);
    if (t == nullptr || m_actor == nullptr)
        return;
    const TimedSpawnerComponent_Template& spawner = t->m_spawner;
    // The instance's timetable is taken at every update; until the first one
    // the spawner starts from the default timetable.
    if (!spawner.m_useInstanceData)
        m_workingData = spawner.m_data;
    m_timedSpawner.initialize(m_actor, &m_workingData, spawner.m_spawnEventTemplate);
    m_timedSpawner.setCountOnly(spawner.m_spawnPath.isEmpty());
    AIBehavior* first = nullptr;
    if (spawner.m_startEvent != nullptr)
    {
        m_actor->registerEvent(spawner.m_startEvent->GetObjectClassCRC(), this);
        m_timedSpawner.setActivate(false, true);
        first = m_inactiveBehavior;
    }
    else
    {
        m_timedSpawner.setActivate(true, true);
        first = m_activeBehavior;
    }
    if (first != nullptr)
        setBehavior(first, true);
    if (spawner.m_stopEvent != nullptr)
        m_actor->registerEvent(spawner.m_stopEvent->GetObjectClassCRC(), this);
    if (m_receiveHitBehavior != nullptr)
        m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
}

void TimedSpawnerAIComponent::onFinalizeLoad()
{
    AIComponent::onFinalizeLoad();
    const TimedSpawnerAIComponent_Template* t = getSpawnerAITemplate();
    if (t == nullptr)
        return;
    m_timedSpawner.declareSpawnee(t->m_spawner.m_spawnPath, 1, 1);
    m_timedSpawner.setReuseActor(t->m_spawner.m_reuseSpawnedActor);
}

void TimedSpawnerAIComponent::onStartDestroy(bool hotReload)
{
    AIComponent::onStartDestroy(hotReload);
    m_timedSpawner.destroy();
}

void TimedSpawnerAIComponent::onEvent(Event* event)
{
    AIComponent::onEvent(event);
    const TimedSpawnerAIComponent_Template* t = getSpawnerAITemplate();
    if (event == nullptr || t == nullptr)
        return;
    const Event* start = t->m_spawner.m_startEvent;
    const Event* stop = t->m_spawner.m_stopEvent;
    const bool isTrigger = event->IsClassCRC(EventTrigger::GetClassCRCStatic());
    const bool activating = isTrigger && static_cast<const EventTrigger*>(event)->getActivated();
    bool handled = false;
    // A deactivating trigger is no start: with the same class as stop event
    // it stops the spawner.
    if (start != nullptr && event->IsClassCRC(start->GetObjectClassCRC()) && !(isTrigger && !activating))
    {
        handled = true;
        if (m_currentBehavior == nullptr || m_currentBehavior != m_deathBehavior)
        {
            m_timedSpawner.setActivate(true, true);
            if (m_activeBehavior != nullptr)
                setBehavior(m_activeBehavior, false);
        }
    }
    if (!handled && stop != nullptr && event->IsClassCRC(stop->GetObjectClassCRC()) && !(isTrigger && activating))
    {
        if (m_currentBehavior == nullptr || m_currentBehavior != m_deathBehavior)
        {
            m_timedSpawner.setActivate(false, true);
            if (m_inactiveBehavior != nullptr)
                setBehavior(m_inactiveBehavior, false);
        }
    }
    if (m_receiveHitBehavior != nullptr && event->IsClassCRC(HitStim::GetClassCRCStatic()))
        processHit(static_cast<HitStim*>(event));
}

void TimedSpawnerAIComponent::processHit(HitStim* stim)
{
    if (stim == nullptr || m_actor == nullptr || m_receiveHitBehavior == nullptr)
        return;
    if ((m_deathBehavior != nullptr && m_currentBehavior == m_deathBehavior) || stim->getSender() == m_actor->getRef())
        return;
    if (!m_receiveHitBehavior->canReceiveHit(stim))
        return;
    setBehavior(m_receiveHitBehavior, false);
    if (m_currentBehavior != m_receiveHitBehavior)
        return;
    const i32 health = m_health;
    m_receiveHitBehavior->setData(stim);
    BaseObject* sender = stim->getSender().isValid() ? stim->getSender().getObject() : nullptr;
    if (sender != nullptr && sender->IsClassCRC(Actor::GetClassCRCStatic()))
    {
        EventHitSuccessful success;
        success.setSender(m_actor->getRef());
        success.setHitFlagA(false);
        success.setHitFlagB(m_health != health);
        static_cast<Actor*>(sender)->onEvent(&success);
    }
}

void TimedSpawnerAIComponent::Update(f32 dt)
{
    AIComponent::Update(dt);
    const TimedSpawnerAIComponent_Template* t = getSpawnerAITemplate();
    if (t == nullptr)
        return;
    if (t->m_spawner.m_useInstanceData)
        m_workingData = m_instanceData;
    // A hit reaction suspends spawning; after death it never goes on.
    if (m_currentBehavior != nullptr &&
        (m_currentBehavior == m_receiveHitBehavior || m_currentBehavior == m_deathBehavior))
        return;
    m_timedSpawner.update(dt);
    if (m_prepareBehavior != nullptr && m_timedSpawner.isActive() &&
        m_timedSpawner.getNextSpawnDelay() <= t->m_prepareTime && m_currentBehavior != m_prepareBehavior)
        setBehavior(m_prepareBehavior, true);
    if (m_spawnBehavior != nullptr &&
        (m_timedSpawner.hasSpawnedThisFrame() || m_timedSpawner.getLastSpawned() != nullptr))
        setBehavior(m_spawnBehavior, true);
}

void TimedSpawnerAIComponent::onBehaviorFinished()
{
    AIComponent::onBehaviorFinished();
    if (m_currentBehavior != nullptr && m_currentBehavior == m_receiveHitBehavior)
    {
        if (m_health == 0 && m_deathBehavior != nullptr)
            setBehavior(m_deathBehavior, false);
        else if (m_timedSpawner.isActive())
            setBehavior(m_activeBehavior, false);
        else if (m_inactiveBehavior != nullptr)
            setBehavior(m_inactiveBehavior, false);
        return;
    }
    if (m_inactiveBehavior != nullptr && m_timedSpawner.isFinished())
        setBehavior(m_inactiveBehavior, false);
}
} // namespace ZOR
