#pragma once

#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

// The components a leaf moving its actor on the ground drives.

namespace ZOR
{
// Reads the actor's stick-to-polyline physics, animation and ground
// controller components (each null when the actor has none); leaves the
// pointers as they are without an actor.
inline void getBTGroundComponents(const Actor* actor, StickToPolylinePhysComponent*& stickPhys,
                                  AnimLightComponent*& animComponent, GroundAIControllerComponent*& groundController)
{
    if (actor == nullptr)
        return;
    stickPhys = actor->GetComponent<StickToPolylinePhysComponent>();
    animComponent = actor->GetComponent<AnimLightComponent>();
    groundController = actor->GetComponent<GroundAIControllerComponent>();
}
} // namespace ZOR
