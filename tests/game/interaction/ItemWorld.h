#pragma once

// The small world of the usable-item tests: engine objects, the interaction
// manager, and actors the test places (deleted at the end) with components
// added in code.

#include "EngineObjects.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Interaction/InteractionManager.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR::ItemWorldTest
{
class ItemWorld : public ::testing::Test
{
protected:
    // The event factory knows the engine's, the gameplay library's and the
    // usable items' events (actors accept listeners only for known classes).
    void SetUp() override
    {
        InteractionManager::createSingleton();
        registerEngineEventClasses(m_events);
        registerEngineHeldGameplayEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        registerItemEvents<LKF_PuzzleBrickEvent, LKF_EventChangeInteractiveComponentFlags, LKF_EventEnable,
                           LKF_EventReset, LKF_InteractiveDisplayEvent, LKF_EventForceInteraction,
                           LKF_EventSetBindChilds, LKF_InteractiveChangeSymmetryEvent, LKF_EventInteractiveFlag,
                           LKF_GoDepthEvent, LKF_EventHit, LKF_HookEvent>();
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
    }
    template <typename... E>
    void registerItemEvents()
    {
        (m_events.RegisterObject<E>(E::GetClassCRCStatic()), ...);
    }
    void TearDown() override
    {
        setEventFactory(m_previousEvents);
        for (Actor* actor : m_linked)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Actor* actor : m_actors)
            delete actor;
        InteractionManager::destroy();
        String8::deleteThreadsData();
    }

    // An actor of class A at (x, y, depth), deleted with the world.
    template <typename A = Actor>
    A* addActor(f32 x, f32 y, f32 depth = 0.0f)
    {
        A* actor = new A();
        actor->setPos(Vec3d(x, y, depth));
        m_actors.push_back(actor);
        return actor;
    }
    // Deletes an actor of the world now.
    void destroyActor(Actor* actor)
    {
        for (auto it = m_actors.begin(); it != m_actors.end(); ++it)
        {
            if (*it == actor)
            {
                m_actors.erase(it);
                break;
            }
        }
        delete actor;
    }

    template <typename T>
    T* add(Actor* actor, const ActorComponent_Template* tpl = nullptr)
    {
        T* component = new T();
        component->setActor(actor);
        component->setTemplate(tpl);
        actor->addComponent(component);
        return component;
    }

    // A usable item of class T and that item type on a new actor.
    template <typename T>
    T* addItem(f32 x, f32 y, u32 itemType, f32 depth = 0.0f)
    {
        T* item = add<T>(addActor(x, y, depth));
        item->setItemType(itemType);
        return item;
    }

    static ActorRef refOf(const ActorComponent* component) { return ActorRef(component->getActor()->getRef()); }

    InteractionManager& manager() { return *InteractionManager::s_instance; }

    // The events of the listened classes an actor receives, in order: their
    // class ids and senders.
    struct Recorder : IEventListener
    {
        void onEvent(Event* event) override
        {
            classes.push_back(event->GetObjectClassCRC());
            senders.push_back(event->getSender());
            const auto* generic = event->IsClassCRC(EventGeneric::GetClassCRCStatic())
                                      ? static_cast<const EventGeneric*>(event)
                                      : nullptr;
            ids.push_back(generic != nullptr ? generic->getId() : StringID());
            values.push_back(generic != nullptr && generic->getValue());
        }
        void clear()
        {
            classes.clear();
            senders.clear();
            ids.clear();
            values.clear();
        }
        std::vector<u32> classes;
        std::vector<ObjectRef> senders;
        std::vector<StringID> ids;
        std::vector<bool> values;
    };

    // Links a new child actor (named, in the scene) to the owner's link
    // component (made when missing), with an optional tag; the child's
    // recorder listens to the given classes.
    Actor* addLinkedChild(Actor* owner, const char* name, Recorder& recorder, std::initializer_list<u32> classes,
                          const StringID& tag = StringID())
    {
        if (!isInScene(owner))
        {
            m_scene.registerPickable(owner);
            m_linked.push_back(owner);
        }
        LinkComponent* links = owner->GetComponent<LinkComponent>();
        if (links == nullptr)
            links = add<LinkComponent>(owner);
        Actor* child = addActor(owner->getPos().x + 1.0f, owner->getPos().y);
        child->setUserFriendly(String8(name));
        m_scene.registerPickable(child);
        m_linked.push_back(child);
        LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(String8(name)));
        if (tag.isValid())
        {
            LinkComponent::TagValue value;
            value.m_tag = tag;
            value.m_value = String8("1");
            entry.addTag(value);
        }
        for (u32 classId : classes)
            child->registerEvent(classId, &recorder);
        return child;
    }
    bool isInScene(const Actor* actor) const
    {
        for (const Actor* linked : m_linked)
        {
            if (linked == actor)
                return true;
        }
        return false;
    }

    EngineObjects m_objects{false};
    ObjectFactory m_events{"itemWorldEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    Scene m_scene;
    std::vector<Actor*> m_actors;
    std::vector<Actor*> m_linked;
};
} // namespace ZOR::ItemWorldTest
