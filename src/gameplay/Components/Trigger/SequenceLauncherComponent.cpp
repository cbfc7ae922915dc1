#include "gameplay/Components/Trigger/SequenceLauncherComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
ActorComponent* SequenceLauncherComponent_Template::createComponent() const
{
    return SequenceLauncherComponent::CreateNewObjectStatic();
}

u32 SequenceLauncherComponent_Template::getComponentClassCRC() const
{
    return SequenceLauncherComponent::GetClassCRCStatic();
}

void SequenceLauncherComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->OpenGroup("control"))
    {
        m_control.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

SequenceLauncherComponent::~SequenceLauncherComponent()
{
    if (m_pending && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        setLock(false);
}

void SequenceLauncherComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void SequenceLauncherComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const EventTrigger* trigger =
        event != nullptr ? event->DynamicCast<EventTrigger>(EventTrigger::GetClassCRCStatic()) : nullptr;
    if (trigger == nullptr || !trigger->getActivated())
        return;
    m_pending = true;
    setLock(true);
}

void SequenceLauncherComponent::Update(f32)
{
    if (!m_pending || !arePlayersReady())
        return;
    m_pending = false;
    playSequence();
    setLock(false);
}

template <typename Visit>
bool SequenceLauncherComponent::visitActivePlayers(Visit visit)
{
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return true;
    const u32 local = game->getMaxLocalPlayers();
    const u32 all = game->getMaxPlayers();
    const u32 count = local > all ? local : all;
    for (u32 i = 0; i < count; ++i)
    {
        Actor* player = game->getActivePlayer(i);
        if (player != nullptr && !visit(player))
            return false;
    }
    return true;
}

void SequenceLauncherComponent::setLock(bool lock)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
    {
        EventLockPlayers locking;
        locking.setLock(lock);
        locking.setDeactivateActors(false);
        locking.setLockInputs(true);
        locking.setInputLockOption(false);
        if (m_actor != nullptr)
            locking.setSender(m_actor->getRef());
        Singletons::m_this->m_eventManager->broadcastEvent(&locking);
    }
    visitActivePlayers(
        [this, lock](Actor* player)
        {
            EventSequenceActorPrepare prepare;
            prepare.setPrepare(lock);
            prepare.setValue(1.0f);
            prepare.setOption(false);
            if (m_actor != nullptr)
                prepare.setSender(m_actor->getRef());
            player->onEvent(&prepare);
            return true;
        });
}

bool SequenceLauncherComponent::arePlayersReady() const
{
    EventSequenceActorReady ready;
    ready.setReady(false);
    if (m_actor != nullptr)
        ready.setSender(m_actor->getRef());
    return visitActivePlayers(
        [&ready](Actor* player)
        {
            player->onEvent(&ready);
            return ready.getReady();
        });
}

void SequenceLauncherComponent::playSequence()
{
    if (m_linkComponent == nullptr || getTemplate() == nullptr || m_actor == nullptr)
        return;
    EventSequenceControl control;
    cloneEventInto(const_cast<EventSequenceControl*>(&getTemplate()->m_control), &control);
    control.setSender(m_actor->getRef());
    m_linkComponent->sendEventToChildren(&control, true);
}
} // namespace ZOR
