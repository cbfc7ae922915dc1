#include "engine/scene/WorldLoadInfo.h"

#include "engine/actors/Actor.h"

namespace ZOR
{
void SpawnActorInfo::setActor(Actor* spawned)
{
    actor = spawned != nullptr ? ActorRef(spawned->getRef()) : ActorRef();
}

Actor* SpawnActorInfo::getActor() const
{
    return actor.getActor<Actor>();
}
} // namespace ZOR
