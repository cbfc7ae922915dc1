#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The actors manager: keeps snapshots of the scenes' friezes and actors for
// reloads. It records which objects are registered; the snapshots themselves
// come with the actor model.

namespace ZOR
{
class Actor;
class Frise;

class ActorsManager
{
public:
    ActorsManager() = default;
    ~ActorsManager() = default;

    ActorsManager(const ActorsManager&) = delete;
    ActorsManager& operator=(const ActorsManager&) = delete;

    void registerSerializeDataActor(Actor* actor);
    void registerSerializeDataFrise(Frise* frise);
    void unregisterSerializeDataActor(Actor* actor);
    void unregisterSerializeDataFrise(Frise* frise);
    bool isActorRegistered(const Actor* actor) const;
    bool isFriseRegistered(const Frise* frise) const;

private:
    vector<Actor*, MemoryId::mId_Vector> m_actors;
    vector<Frise*, MemoryId::mId_Vector> m_frises;
};
} // namespace ZOR
