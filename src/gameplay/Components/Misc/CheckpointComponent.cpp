#include "gameplay/Components/Misc/CheckpointComponent.h"

#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void CheckpointComponent::getPlayerSpawnPos(u32, u32 order, Vec2d& out) const
{
    out = m_actor != nullptr ? m_actor->get2DPos() : Vec2d::Zero();
    out.x += static_cast<f32>(order) * m_playerSpacing;
}

i32 CheckpointComponent::getPlayerIndex(bool restart) const
{
    if (m_forceMainCharacter || (restart && m_forceMainCharacterOnRestart))
        return m_mainCharacter;
    return m_reachedCharacter != -1 ? m_reachedCharacter : m_mainCharacter;
}

bool CheckpointComponent::getPlayerSpawnFlipped() const
{
    return m_actor != nullptr && m_actor->isFlipped();
}

void CheckpointComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->registerEvent(EventActivateCheckpoint::GetClassCRCStatic(), this);
}

void CheckpointComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !event->IsClassCRC(EventActivateCheckpoint::GetClassCRCStatic()) ||
        !static_cast<EventActivateCheckpoint*>(event)->getActivate())
        return;
    if (TriggerComponent* trigger = m_actor->GetComponent<TriggerComponent>())
        trigger->setTriggered(false);
}

void CheckpointComponent::registerCheckpoint()
{
    World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    if (GameManager::s_instance != nullptr && world != nullptr)
        GameManager::s_instance->registerCheckpoint(world->getRef(), m_actor->getRef());
}

void CheckpointComponent::unregisterCheckpoint()
{
    World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    if (GameManager::s_instance != nullptr && world != nullptr)
        GameManager::s_instance->unregisterCheckpoint(world->getRef(), m_actor->getRef());
}
} // namespace ZOR
