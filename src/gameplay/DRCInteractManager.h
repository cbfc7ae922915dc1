#pragma once

#include "core/container/SafeArray.h"
#include "core/types.h"

// The actors taking part in the touch-screen interaction, ordered by
// priority: touch input components, touch detectors, ropes, breakable
// stacks, simulations and diggable regions register their actor when they
// become active and remove it when they become inactive. The game interface
// creates the one instance in its init and destroys it in its end.

namespace ZOR
{
class Actor;

class DRCInteractManager
{
public:
    struct InteractActor
    {
        Actor* actor = nullptr; // not owned
        u32 priority = 0;
    };
    using ActorList = SafeArray<InteractActor, 8, MemoryId::mId_SafeArray>;

    // Set between the game interface's init and end.
    static DRCInteractManager* ms_instance;

    DRCInteractManager() = default;
    ~DRCInteractManager() = default;
    DRCInteractManager(const DRCInteractManager&) = delete;
    DRCInteractManager& operator=(const DRCInteractManager&) = delete;

    // Inserts the actor before the first entry of a greater priority, so
    // entries of equal priority keep their registration order. An actor
    // registered twice has two entries.
    void registerActor(Actor* actor, u32 priority);
    // Removes the actor's first entry; nothing when it is not registered.
    void unregisterActor(Actor* actor);

    const ActorList& getActors() const { return m_actors; }

private:
    ActorList m_actors;
};
} // namespace ZOR
