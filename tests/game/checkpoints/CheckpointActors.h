#pragma once

// Actors of the checkpoint and screen tests: a named checkpoint placed as a
// scene file would place it, and a played character that notes where the
// game manager asks it to put the dog.

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

#include <vector>

namespace ZOR::CheckpointTest
{
class NamedCheckpoint : public Actor
{
public:
    NamedCheckpoint(u32 index, f32 x, const char* name)
    {
        component = new (MemoryId::mId_Component) CheckpointComponent();
        component->setActor(this);
        component->setIndex(index);
        addComponent(component);
        setLocalInitialPos(Vec3d(x, 0.0f, 0.0f));
        setPos(Vec3d(x, 0.0f, 0.0f));
        setUserFriendly(String8(name));
    }
    CheckpointComponent* component;
};

class DogPlacingPlayer : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventTeleportDog::GetClassCRCStatic()))
            dogPlaces.push_back(static_cast<LKF_EventTeleportDog*>(event)->getPosition().x);
        Actor::onEvent(event);
    }
    std::vector<f32> dogPlaces;
};
} // namespace ZOR::CheckpointTest
