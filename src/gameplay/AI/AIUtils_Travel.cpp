// The depth at which a traveller arrives in a place: that of the sub scene
// holding it.

#include "gameplay/AI/AIUtils.h"

#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/scene/Scene.h"

namespace ZOR
{
f32 AIUtils::getSceneZFromPickable(const Pickable* pickable)
{
    const Scene* scene = pickable != nullptr ? pickable->getScene() : nullptr;
    const SubSceneActor* holder = scene != nullptr ? scene->getSubSceneActorHolder() : nullptr;
    return holder != nullptr ? holder->getDepth() : 0.0f;
}
} // namespace ZOR
