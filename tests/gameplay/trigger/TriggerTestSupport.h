#pragma once

// Unit scenes for the detectors and triggers: the component world of the
// engine tests with the trigger classes registered, actors that log the
// generic events they receive (id, activator and checkpoint mark), and a game
// manager with two connected players (the players a trigger counts).

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerInGameInfo.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ZOR::triggertest
{
using namespace ZOR::componentstest;

// One line per generic event: "id:activator", with ":retrigger" when the
// event comes from a checkpoint retrigger.
class Recorder;
using Sends = std::vector<std::string>;

class Recorder : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        const bool isGeneric = event->IsClassCRC(EventGeneric::GetClassCRCStatic());
        const bool isTrigger = m_logTriggers && event->IsClassCRC(EventTrigger::GetClassCRCStatic());
        if ((isGeneric || isTrigger) && m_log != nullptr && m_names != nullptr)
        {
            auto found = m_names->find(event->getActivator().getValue());
            const std::string id = isGeneric
                                       ? m_idNames->at(static_cast<EventGeneric*>(event)->getId().getId())
                                       : std::string(static_cast<EventTrigger*>(event)->getActivated() ? "on" : "off");
            std::string line = m_prefix + id + ":" + (found != m_names->end() ? found->second : std::string("?"));
            if (event->getFromRetriggerOnCheckpoint())
                line += ":retrigger";
            m_log->push_back(line);
            if (m_onGeneric)
                m_onGeneric(event);
        }
        if (m_dead && event->IsClassCRC(EventQueryIsDead::GetClassCRCStatic()))
            static_cast<EventQueryIsDead*>(event)->setIsDead(true);
        if (m_inGameInfo != nullptr && event->IsClassCRC(EventQueryPlayerInGameInfo::GetClassCRCStatic()))
            static_cast<EventQueryPlayerInGameInfo*>(event)->setInGameInfo(m_inGameInfo);
        TestActor::onEvent(event);
    }
    // Answers EventQueryIsDead with this.
    bool m_dead = false;
    // Answers EventQueryPlayerInGameInfo with this when set.
    PlayerInGameInfo* m_inGameInfo = nullptr;
    Sends* m_log = nullptr;
    // EventTrigger is logged too, as "on" or "off" by its flag.
    bool m_logTriggers = false;
    const std::map<u32, std::string>* m_names = nullptr;
    const std::map<u32, std::string>* m_idNames = nullptr;
    std::string m_prefix;
    std::function<void(Event*)> m_onGeneric;
};

class PlayersManager : public GameManager
{
public:
    explicit PlayersManager(const GameManagerConfig_Template* config) : m_given(config) { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return m_given; }
    const GameManagerConfig_Template* m_given;
};

// The event classes the components here register for.
template <typename E>
void registerEventClass(ObjectFactory& factory)
{
    factory.RegisterObject<E>(E::GetClassCRCStatic());
}
inline void (*const k_events[])(ObjectFactory&) = {
    registerEventClass<EventDisableCollision>,
    registerEventClass<EventQueryPhysShape>,
    registerEventClass<HitStim>,
    registerEventClass<EventHitSuccessful>,
    registerEventClass<EventCrushed>,
    registerEventClass<EventInteractionQuery>,
    registerEventClass<EventQueryIsDead>,
    registerEventClass<EventActivateCheckpoint>,
    registerEventClass<EventStickOnPolyline>,
    registerEventClass<EventHanging>,
    registerEventClass<AnimGameplayEvent>,
    registerEventClass<EventTrigger>,
    registerEventClass<EventGeneric>,
};

class TriggerWorld : public ComponentWorld
{
protected:
    TriggerWorld()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<DetectorComponent>(DetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<DetectorComponent_Template>(
            DetectorComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<TriggerComponent>(TriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TriggerComponent_Template>(TriggerComponent_Template::GetClassCRCStatic());
        for (u32 i = 0; i < sizeof(k_events) / sizeof(k_events[0]); ++i)
            k_events[i](m_events);
        Singletons::get().m_eventManager = &m_eventManager;
        m_config.maxLocalPlayers = 4;
        m_config.maxPlayers = 4;
        m_manager = std::make_unique<PlayersManager>(&m_config);
        m_manager->loadTemplate();
        m_manager->init();
        m_manager->connectPlayer(0, 0, false, false);
        m_manager->connectPlayer(1, 1, false, false);
        cookTemplate("world/plain.tpl", {});
        for (const char* id : {"enter", "exit", "timed", "marker", "result", "counted"})
            m_idNames[StringID(id).getId()] = id;
        EventDelayHandler::create();
    }
    ~TriggerWorld() override
    {
        EventDelayHandler::destroy();
        m_manager.reset();
        Singletons::get().m_eventManager = nullptr;
    }

    static EventGeneric* generic(const char* id)
    {
        auto* event = new EventGeneric();
        event->setId(StringID(id));
        return event;
    }

    // A named actor of the plain template in the scene, logging to m_log.
    Recorder* actor(const char* name)
    {
        Recorder* a = loadActor<Recorder>("world/plain.tpl", {}, false);
        a->setUserFriendly(String8(name));
        m_scene.registerPickable(a);
        name_(a, name);
        return a;
    }

    // An actor of a fresh template with the given component templates and
    // instance components (both taken), named and logging.
    Recorder* owner(const char* name, std::vector<ActorComponent_Template*> templates,
                    std::vector<ActorComponent*> instance)
    {
        const std::string path = freshTemplatePath(name);
        cookTemplate(path.c_str(), std::move(templates));
        Recorder* a = loadActor<Recorder>(path.c_str(), std::move(instance), false);
        a->setUserFriendly(String8(name));
        m_scene.registerPickable(a);
        name_(a, name);
        return a;
    }

    void name_(Recorder* a, const char* name)
    {
        m_names[a->getRef().getValue()] = name;
        a->m_log = &m_log;
        a->m_names = &m_names;
        a->m_idNames = &m_idNames;
    }

    static void setInside(DetectorComponent* detector, std::initializer_list<Actor*> actors)
    {
        detector->m_actorsInside.resize(0);
        for (Actor* a : actors)
            detector->m_actorsInside.push_back(ActorRef(a->getRef()));
    }

    // A link component naming the actors, each with the given tags (no
    // value), taken by the actor it is given to.
    static LinkComponent* links(std::initializer_list<std::pair<const char*, std::vector<const char*>>> children)
    {
        auto* link = new LinkComponent();
        for (const auto& child : children)
        {
            LinkComponent::ChildEntry& entry = link->addChild(ObjectPath(String8(child.first)));
            for (const char* name : child.second)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(name);
                tag.m_value = String8(name);
                entry.addTag(tag);
            }
        }
        return link;
    }

    // The names of the list's actors, in order.
    std::vector<std::string> names(const ActorList& list) const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < list.size(); ++i)
        {
            auto found = m_names.find(list[i].getValue());
            out.push_back(found != m_names.end() ? found->second : "?");
        }
        return out;
    }

    // An actor in the scene made the current actor of the player in slot.
    Recorder* player(u32 slot, const char* name, const Vec2d& pos)
    {
        Recorder* a = actor(name);
        a->set2DPos(pos);
        Player* p = m_manager->getPlayer(slot);
        p->registerActor(ActorRef(a->getRef()), 0, StringID(), true, true, false, 0);
        p->setCurrentActor(ActorRef(a->getRef()));
        return a;
    }

    // The log since the last call.
    Sends take()
    {
        Sends out;
        out.swap(m_log);
        return out;
    }

    EventManager m_eventManager;
    GameManagerConfig_Template m_config;
    std::unique_ptr<PlayersManager> m_manager;
    Sends m_log;
    std::map<u32, std::string> m_names;
    std::map<u32, std::string> m_idNames;
};
} // namespace ZOR::triggertest
