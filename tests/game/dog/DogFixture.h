#pragma once

// A unit world for the dog tests, grown from the player-character world: the
// game (event manager, game manager), a physics world with a flat floor along
// y = 0 from x = -50 to 50, a scene, the master (a player character
// registered as the game manager's main active player) and the dog: an actor
// carrying an animated component, a stick-to-polyline physics component, an
// FX controller, its own interactive and the dog controller, loaded,
// finalized and made active as a level's dog would be.

#include "../player/TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

namespace ZOR::DogTest
{
// Which components the dog's actor gets besides the controller and its
// interactive.
struct DogParts
{
    bool animation = true;
    bool physics = true;
    bool fx = true;
};

class DogWorld : public TavishTest::TavishWorld
{
protected:
    ~DogWorld() override { removeItemPhantoms(); }

    // A small phantom of the actor that the dog's fear box can meet.
    void addPhantom(Actor* actor)
    {
        PhysPhantomInitCommonInfo info;
        info.m_pos = actor->get2DPos();
        info.m_owner = actor->getRef();
        info.m_shape = &m_itemShape;
        info.m_collisionFilter = 0x4;
        PhysPhantom* phantom = m_phys->allocPhantom(info);
        phantom->updateAABB();
        m_phys->insertPhantom(phantom, actor->getDepth());
        m_itemPhantoms.push_back(phantom);
    }
    void removeItemPhantoms()
    {
        for (PhysPhantom* phantom : m_itemPhantoms)
        {
            m_phys->removePhantom(phantom);
            m_phys->deallocPhantom(phantom);
        }
        m_itemPhantoms.clear();
    }

    PhysShapeCircle m_itemShape{0.1f};
    std::vector<PhysPhantom*> m_itemPhantoms;

    // The event classes the dog listens to or sends are known to the event
    // factory
    // before any actor registers a listener (actors keep the factory's
    // records), as the game's registry has them from its start.
    DogWorld()
    {
        registerEventClass<LKF_EventObey>();
        registerEventClass<LKF_EventObeyLD>();
        registerEventClass<EventDRCTapped>();
        registerEventClass<LKF_EventFear>();
        registerEventClass<LKF_EventVaCherche>();
        registerEventClass<LKF_EventItemInHand>();
        registerEventClass<LKF_EventHit>();
        registerEventClass<AnimGameplayEvent>();
        registerEventClass<EventTeleport>();
        registerEventClass<LKF_EventLockPlayers>();
        registerEventClass<LKF_EventGeneric>();
        registerEventClass<LKF_EventDropItem>();
        registerEventClass<EventGeneric>();
        registerEventClass<LKF_DogCanFollowEvent>();
        registerEventClass<LKF_EventActivateGamePad>();
        registerEventClass<LKF_EventLaunchCelebration>();
        registerEventClass<LKF_EventViensIci>();
        registerEventClass<LKF_EventDisturbedMe>();
        registerEventClass<EventTrigger>();
        registerEventClass<LKF_EventNPCRoaming>();
    }

    template <typename E>
    void registerEventClass()
    {
        if (m_game->eventClasses.getClassInfo(E::GetClassCRCStatic()) == nullptr)
            m_game->eventClasses.RegisterObject<E>(E::GetClassCRCStatic());
    }

    // The master at masterPos, registered as the main active player.
    LKF_Tavish* makeMaster(const Vec3d& masterPos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        LKF_Tavish* master = makeCharacter(masterPos);
        m_master = m_character;
        manager().setMainActivePlayer(ActorRef(m_master->getRef()));
        return master;
    }

    // The dog at pos, made with the parts asked for, loaded, finalized (then
    // put back at pos) and, when activate, made active; it is the game
    // manager's dog.
    DOGController* makeDog(const Vec3d& pos = Vec3d(2.0f, 0.0f, 0.0f), const DogParts& parts = {}, bool activate = true)
    {
        std::vector<ActorComponent*> components;
        if (parts.animation)
        {
            m_dogAnim = newDogAnim();
            components.push_back(m_dogAnim);
        }
        if (parts.physics)
        {
            m_dogPhysics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
            m_dogPhysics->setTemplate(&m_physTemplate);
            components.push_back(m_dogPhysics);
        }
        if (parts.fx)
        {
            m_dogFx = new (MemoryId::mId_Component) FXControllerComponent();
            components.push_back(m_dogFx);
        }
        m_dogInteractive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        components.push_back(m_dogInteractive);
        m_dog = new (MemoryId::mId_Component) DOGController();
        m_dog->setTemplate(&m_dogTemplate);
        components.push_back(m_dog);
        m_dogActor = placeActor(pos, components);
        manager().setDog(m_dogActor);
        m_dog->onActorLoaded(Pickable::HotReloadType_None);
        m_dog->onFinalizeLoad();
        // Finalizing put the dog at its master: back where the test wants it.
        m_dogActor->setPos(pos);
        if (activate)
            m_dog->onBecomeActive();
        return m_dog;
    }

    // The animated component makeDog() gives the dog.
    virtual AnimatedComponent* newDogAnim() { return new (MemoryId::mId_Component) AnimatedComponent(); }

    // An actor at pos carrying an interactive of that item type.
    Actor* placeItem(u32 itemType, const Vec3d& pos)
    {
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setItemType(itemType);
        return placeActor(pos, {interactive});
    }

    static ActorRef refOf(const Actor* actor) { return ActorRef(actor->getRef()); }

    // One frame of the dog alone, and of master then dog.
    void dogStep(f32 dt = 1.0f / 60.0f) { m_dog->Update(dt); }
    void worldStep(f32 dt = 1.0f / 60.0f)
    {
        if (m_tavish != nullptr)
            m_tavish->Update(dt);
        m_dog->Update(dt);
    }

    DOGController_Template m_dogTemplate;
    Actor* m_master = nullptr;
    Actor* m_dogActor = nullptr;
    DOGController* m_dog = nullptr;
    AnimatedComponent* m_dogAnim = nullptr;
    StickToPolylinePhysComponent* m_dogPhysics = nullptr;
    FXControllerComponent* m_dogFx = nullptr;
    LKF_InteractiveGenComponent* m_dogInteractive = nullptr;
};
} // namespace ZOR::DogTest
