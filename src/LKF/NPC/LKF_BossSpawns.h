#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"

// What the bosses share about the actors they spawn from their pools (each
// spawned item has its actor, its position and whether it has been placed)
// and about their own listening.

namespace ZOR
{
namespace bossSpawns
{
// At finalize-load: every pool is to be registered again; the boss's actor
// hears hits and generic signals. False without an actor.
template <class Flags>
bool listenAtLoad(Flags& poolRegistered, Actor* actor, IEventListener* listener)
{
    for (bool& registered : poolRegistered)
        registered = false;
    if (actor == nullptr)
        return false;
    actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), listener);
    actor->registerEvent(EventGeneric::GetClassCRCStatic(), listener);
    return true;
}

// At destruction: the spawners let their pools go and every spawned actor
// still there is destroyed.
template <class Spawners, class Items>
void destroyAll(Spawners& spawners, Items& spawned)
{
    for (auto& spawner : spawners)
        spawner.clear();
    for (const auto& item : spawned)
        if (Actor* actor = item.m_actor.getActor())
            actor->requestDestruction();
    spawned.clear();
}

// The frame's pass over the spawned items, in order: an item whose actor has
// gone is dropped; one not placed yet whose actor has finished loading is
// placed (its position, enabled) and handed once to onPlaced; any other is
// handed to onOther.
template <class Items, class OnPlaced, class OnOther>
void update(Items& spawned, OnPlaced&& onPlaced, OnOther&& onOther)
{
    for (u32 i = 0; i < spawned.size();)
    {
        auto& item = spawned[i];
        Actor* actor = item.m_actor.getActor();
        if (actor == nullptr)
        {
            spawned.erase(spawned.begin() + i);
            continue;
        }
        if (!item.m_placed && !actor->hasStatus(Pickable::Status_Loading))
        {
            actor->setPos(item.m_pos);
            actor->setEnabled(true);
            item.m_placed = true;
            onPlaced(item, actor);
        }
        else
        {
            onOther(item, actor);
        }
        ++i;
    }
}

// The same pass with nothing to do for the items already placed.
template <class Items, class OnPlaced>
void update(Items& spawned, OnPlaced&& onPlaced)
{
    update(spawned, onPlaced, [](auto&, Actor*) {});
}
} // namespace bossSpawns
} // namespace ZOR
