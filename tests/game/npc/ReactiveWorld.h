#pragma once

// The small world of the reactive-character and boss tests: engine objects,
// a link manager, an event manager that records broadcasts, the game
// manager (main player), a scene, and actors the test places (deleted at
// the end) with components added in code.

#include "EngineObjects.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/NPC/Navigation/LKF_NavigationNode.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "core/random/Seeder.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ZOR::ReactiveWorldTest
{
// The events of the listened classes a listener receives, in order.
struct Recorder : IEventListener
{
    void onEvent(Event* event) override
    {
        classes.push_back(event->GetObjectClassCRC());
        senders.push_back(event->getSender());
        activators.push_back(event->getActivator());
        const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic());
        ids.push_back(generic != nullptr ? generic->getId().getId() : 0u);
        const auto* trigger = IRTTIObject::SafeDynamicCast<EventTrigger>(event, EventTrigger::GetClassCRCStatic());
        activations.push_back(trigger != nullptr && trigger->getActivated());
    }
    u32 count(u32 classId) const
    {
        u32 n = 0;
        for (u32 c : classes)
            n += c == classId ? 1 : 0;
        return n;
    }
    u32 countId(u32 id) const
    {
        u32 n = 0;
        for (u32 i : ids)
            n += i == id ? 1 : 0;
        return n;
    }
    std::vector<u32> classes;
    std::vector<ObjectRef> senders;
    std::vector<ObjectRef> activators;
    std::vector<u32> ids;
    // Whether each event was an activating trigger.
    std::vector<bool> activations;
};

class ReactiveWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerEngineEventClasses(m_eventClasses);
        registerEngineHeldGameplayEventClasses(m_eventClasses);
        registerGameplayEventClasses(m_eventClasses);
        registerClasses<LKF_EventHit, LKF_EventReset, LKF_EventGeneric, LKF_EventActorRea_Wait,
                        LKF_EventActorRea_ChangeSpeedDirection, LKF_EventActorRea_Spawn,
                        LKF_EventActorRea_ChangeHitFlag, LKF_EventActorRea_HitPlay, LKF_EventPlaySignFeedback,
                        QD2_EventSetDirection, LKF_EventEnable>();
        m_previousClasses = getEventFactory();
        setEventFactory(&m_eventClasses);
        m_previousEvents = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_broadcasts;
        m_broadcasts.registerEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), &m_signs);
        LinkManager::create();
        m_previousGame = GameManager::s_instance;
        GameManager::s_instance = &m_game;
        Seeder::getSharedSeeder().setSeed(7);
    }
    template <typename... E>
    void registerClasses()
    {
        (m_eventClasses.RegisterObject<E>(E::GetClassCRCStatic()), ...);
    }
    void TearDown() override
    {
        for (ActorComponent* component : m_destroyOnExit)
            component->onStartDestroy(false);
        for (Actor* actor : m_inScene)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Actor* actor : m_actors)
            delete actor;
        LinkManager::destroy();
        GameManager::s_instance = m_previousGame;
        Singletons::get().m_eventManager = m_previousEvents;
        setEventFactory(m_previousClasses);
        String8::deleteThreadsData();
    }

    // A named actor of the scene at pos, deleted with the world.
    Actor* addActor(const char* name, const Vec3d& pos)
    {
        auto* actor = new Actor();
        actor->setPos(pos);
        actor->setUserFriendly(String8(name));
        m_actors.push_back(actor);
        m_scene.registerPickable(actor);
        m_inScene.push_back(actor);
        return actor;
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
    // Links from to the actor to (made when missing), with tags
    // ("name", "value"), and tells the link manager.
    void link(Actor* from, Actor* to, std::initializer_list<std::pair<const char*, const char*>> tags = {})
    {
        LinkComponent* links = from->GetComponent<LinkComponent>();
        if (links == nullptr)
            links = add<LinkComponent>(from);
        LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(to->getUserFriendly()));
        for (const auto& tag : tags)
        {
            LinkComponent::TagValue value;
            value.m_tag = StringID(tag.first);
            value.m_value = String8(tag.second);
            entry.addTag(value);
        }
        LinkManager::s_instance->addLink(from->getRef(), to->getRef());
    }
    // A navigation node of that type (with a link component).
    LKF_NavigationNode* node(const char* name, const Vec3d& pos, u32 type = LKF_NavigationNode::Pass)
    {
        Actor* actor = addActor(name, pos);
        add<LinkComponent>(actor);
        auto* node = add<LKF_NavigationNode>(actor);
        node->m_nodeType = type;
        m_nodes.push_back(node);
        return node;
    }
    // A character linked to its first node.
    LKF_Actor_Rea* character(LKF_NavigationNode* first, const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        Actor* actor = addActor("character", pos);
        add<LinkComponent>(actor);
        auto* rea = add<LKF_Actor_Rea>(actor, &m_reaTemplate);
        if (first != nullptr)
            link(actor, first->GetActor());
        m_destroyOnExit.push_back(rea);
        return rea;
    }
    // Loads and activates the nodes, then the character.
    void start(LKF_Actor_Rea* rea)
    {
        for (LKF_NavigationNode* n : m_nodes)
            n->onFinalizeLoad();
        for (LKF_NavigationNode* n : m_nodes)
            n->onBecomeActive();
        rea->onFinalizeLoad();
        rea->onBecomeActive();
    }
    // A chain of nodes linked in order.
    void chain(std::initializer_list<LKF_NavigationNode*> nodes)
    {
        LKF_NavigationNode* previous = nullptr;
        for (LKF_NavigationNode* n : nodes)
        {
            if (previous != nullptr)
                link(previous->GetActor(), n->GetActor());
            previous = n;
        }
    }
    static ObjectRef refOf(const ActorComponent* component) { return component->GetActor()->getRef(); }

    EngineObjects m_objects{false};
    ObjectFactory m_eventClasses{"reactiveWorldEvents"};
    ObjectFactory* m_previousClasses = nullptr;
    EventManager m_broadcasts;
    EventManager* m_previousEvents = nullptr;
    Recorder m_signs;
    GameManager m_game;
    GameManager* m_previousGame = nullptr;
    Scene m_scene;
    LKF_Actor_Rea_Template m_reaTemplate;
    std::vector<Actor*> m_actors;
    std::vector<Actor*> m_inScene;
    std::vector<LKF_NavigationNode*> m_nodes;
    std::vector<ActorComponent*> m_destroyOnExit;
};
} // namespace ZOR::ReactiveWorldTest
