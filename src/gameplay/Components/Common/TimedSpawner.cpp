#include "gameplay/Components/Common/TimedSpawner.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"

#include <algorithm>
#include <cfloat>

namespace ZOR
{
void TimedSpawnerData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializeFields(serializer);
}

void TimedSpawnerData::serializeFields(CSerializerObject* serializer)
{
    serializer->Serialize("initialDelay", m_initialDelay);
    serializer->Serialize("spawnPeriod", m_spawnPeriod);
    serializer->Serialize("spawnsPerBurst", m_spawnsPerBurst);
    serializer->Serialize("burstCount", m_burstCount);
    serializer->Serialize("burstDelay", m_burstDelay);
}

TimedSpawner::~TimedSpawner()
{
    delete m_spawnEvent;
}

void TimedSpawner::onSpawneeReady(void* self, Actor* actor)
{
    TimedSpawner* spawner = static_cast<TimedSpawner*>(self);
    spawner->m_lastSpawned = actor;
    ++spawner->m_spawnedInBurst;
}

void TimedSpawner::resetCounters()
{
    m_elapsed = 0.0f;
    m_spawnTimer = m_data != nullptr ? m_data->m_spawnPeriod : 0.0f;
    m_burstTimer = 0.0f;
    m_spawnedInBurst = 0;
    m_burstsDone = 0;
    m_finished = false;
    m_lastSpawned = nullptr;
    m_spawnedThisFrame = false;
}

void TimedSpawner::initialize(Actor* owner, const TimedSpawnerData* data, const Event* spawnEvent)
{
    if (owner == nullptr)
        return;
    m_data = data;
    m_owner = owner;
    m_spawner.m_callback = &TimedSpawner::onSpawneeReady;
    m_spawner.m_callbackUserData = this;
    delete m_spawnEvent;
    m_spawnEvent = spawnEvent != nullptr ? cloneEvent(const_cast<Event*>(spawnEvent)) : nullptr;
    resetCounters();
}

void TimedSpawner::setActivate(bool activate, bool reset)
{
    if (m_owner == nullptr || m_data == nullptr)
        return;
    if (activate && activate != m_active && reset)
        resetCounters();
    m_active = activate;
}

void TimedSpawner::declareSpawnee(const Path& path, u32 preload, u32 poolMax)
{
    if (m_countOnly || path.isEmpty() || m_owner == nullptr)
        return;
    m_spawneeDeclared = true;
    m_spawner.registerInPool(m_owner->getRef(), &m_owner->getResourceContainer(), path, preload, poolMax);
}

void TimedSpawner::update(f32 dt)
{
    m_lastSpawned = nullptr;
    m_spawnedThisFrame = false;
    m_spawner.update(nullptr);
    if (!m_active || m_data == nullptr)
        return;
    const TimedSpawnerData& data = *m_data;
    m_elapsed += dt;
    if (m_elapsed > data.m_initialDelay)
    {
        bool burstComplete = data.m_spawnsPerBurst >= 0 && m_spawnedInBurst >= data.m_spawnsPerBurst;
        if (burstComplete && (data.m_burstCount < 0 || m_burstsDone < data.m_burstCount - 1))
        {
            m_burstTimer += dt;
            if (m_burstTimer >= data.m_burstDelay)
            {
                ++m_burstsDone;
                m_burstTimer = 0.0f;
                m_spawnedInBurst = 0;
                // The new burst's first spawn happens in this update.
                m_spawnTimer = data.m_spawnPeriod;
                burstComplete = data.m_spawnsPerBurst >= 0 && m_spawnedInBurst >= data.m_spawnsPerBurst;
            }
        }
        if (!burstComplete)
        {
            m_spawnTimer += dt;
            if (m_spawnTimer > data.m_spawnPeriod)
            {
                m_spawnTimer = 0.0f;
                if (m_countOnly)
                {
                    m_spawnedThisFrame = true;
                    ++m_spawnedInBurst;
                }
                else
                    createSpawnee();
            }
        }
    }
    // Also before the start delay has passed: a spawner with no bursts to
    // make finishes at once.
    if (data.m_burstCount >= 0 && m_burstsDone >= data.m_burstCount - 1 && m_spawnedInBurst >= data.m_spawnsPerBurst)
    {
        m_finished = true;
        if (m_owner != nullptr)
            m_active = false;
    }
}

void TimedSpawner::createSpawnee()
{
    if (!m_spawneeDeclared || m_owner == nullptr)
        return;
    if (m_reuseActor)
        if (Actor* reused = m_reusedActor.getActor())
        {
            reused->setEnabled(true);
            EventReset reset;
            reused->onEvent(&reset);
            reused->setPos(m_owner->getPos());
            reused->setAngle(m_owner->getAngle());
            m_lastSpawned = reused;
            ++m_spawnedInBurst;
            if (m_spawnEvent != nullptr)
            {
                m_spawnEvent->setSender(m_owner->getRef());
                reused->onEvent(m_spawnEvent);
            }
            return;
        }
    ActorSpawner::Spawn& spawn =
        m_spawner.spawnActor(m_owner->getPos(), m_owner->getAngle(), false, m_owner->getScene());
    if (m_reuseActor)
        m_reusedActor = spawn.m_actorRef;
    if (m_spawnEvent != nullptr)
    {
        m_spawnEvent->setSender(m_owner->getRef());
        if (Event* copy = cloneEvent(m_spawnEvent))
            spawn.m_events.push_back(copy);
    }
    // An instance the pool had ready enters the scene in this frame.
    m_spawner.update(nullptr);
}

f32 TimedSpawner::getNextSpawnDelay() const
{
    if (m_data == nullptr || !m_active)
        return FLT_MAX;
    const TimedSpawnerData& data = *m_data;
    f32 delay = std::max(0.0f, data.m_initialDelay - m_elapsed);
    if (data.m_spawnsPerBurst < 0 || m_spawnedInBurst < data.m_spawnsPerBurst)
        delay += std::max(0.0f, data.m_spawnPeriod - m_spawnTimer);
    else
        delay += std::max(0.0f, data.m_burstDelay - m_burstTimer);
    return delay;
}

void TimedSpawner::destroy()
{
    m_spawner.clear();
}
} // namespace ZOR
