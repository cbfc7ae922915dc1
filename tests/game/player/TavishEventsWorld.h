#pragma once

// A small world for the player character's feedback and event tests: an id
// server, an event manager with a recorder, the game's manager (with a
// character number the test sets), an input adapter whose pad the test
// connects, and a player actor carrying the character component over a
// template, an animation component and a state machine holding every state.

#include "../../support/EngineObjects.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR::TavishEventsTest
{
// Keeps the class id of every event it hears.
class Recorder : public IEventListener
{
public:
    void onEvent(Event* event) override { heard.push_back(event->GetObjectClassCRC()); }
    u32 count(u32 classId) const
    {
        u32 n = 0;
        for (u32 id : heard)
            n += id == classId ? 1u : 0u;
        return n;
    }
    std::vector<u32> heard;
};

class PadInput : public InputAdapter
{
public:
    bool isGamePadConnected() override { return connected; }
    bool connected = false;
};

class Manager : public LKF_GameManager
{
public:
    void setCharacter(u32 character) { m_currentCharacter = static_cast<e_LKF_MainChar>(character); }
};

inline constexpr u32 k_allStates[] = {
    TavishState::STATE_IDLE,      TavishState::STATE_MOVE,          TavishState::STATE_UTURN,
    TavishState::STATE_HIT,       TavishState::STATE_DEAD,          TavishState::STATE_THROW,
    TavishState::STATE_AIM,       TavishState::STATE_AIM_PREPARE,   TavishState::STATE_USE,
    TavishState::STATE_GRAB,      TavishState::STATE_GIVE,          TavishState::STATE_DROP,
    TavishState::STATE_HEAL,      TavishState::STATE_DRIVE,         TavishState::STATE_DIG,
    TavishState::STATE_GODEPTH,   TavishState::STATE_MINE_DEFUSE,   TavishState::STATE_CLIMB,
    TavishState::STATE_TRANCHEE,  TavishState::STATE_LOCKED,        TavishState::STATE_LOCK_AND_PLAY_ANIM,
    TavishState::STATE_CELEBRATE, TavishState::STATE_PLAY_WITH_DOG, TavishState::STATE_DOG,
    TavishState::STATE_REFUSED,   TavishState::STATE_SCRIPTED_WALK, TavishState::STATE_STRIKE_RUN,
    TavishState::STATE_DIG_FALL,
};

class TavishWorld : public ::testing::Test
{
protected:
    TavishWorld()
    {
        String8::createThreadsData();
        m_previousEvents = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_events;
        m_manager = std::make_unique<Manager>();
        m_player = actor(Vec3d(10.0f, 2.0f, 1.0f));
        m_tavish = new LKF_Tavish();
        m_tavish->setTemplate(&m_tpl);
        attach(m_player, m_tavish);
        m_anim = new AnimatedComponent();
        attach(m_player, m_anim);
        m_tavish->m_animComponent = m_anim;
        for (u32 id : k_allStates)
            m_tavish->m_stateMachine.addState(id, StringID(), nullptr);
        setState(TavishState::STATE_IDLE);
    }
    ~TavishWorld() override
    {
        for (u32 classId : m_listened)
            m_events.unregisterEvent(classId, &m_recorder);
        m_actors.clear();
        m_manager.reset();
        Singletons::get().m_eventManager = m_previousEvents;
        String8::deleteThreadsData();
    }

    static void attach(Actor* owner, ActorComponent* component)
    {
        owner->addComponent(component);
        component->setActor(owner);
    }

    Actor* actor(const Vec3d& pos)
    {
        m_actors.push_back(std::make_unique<Actor>());
        m_actors.back()->setPos(pos);
        return m_actors.back().get();
    }

    // An interactive at pos with its component (item type 2 by default).
    LKF_InteractiveGenComponent* interactive(const Vec3d& pos, u32 itemType = 2)
    {
        auto* component = new LKF_InteractiveGenComponent();
        component->setItemType(itemType);
        attach(actor(pos), component);
        return component;
    }

    // The six bubbles: world actors with a texture, alpha 0 at first.
    void makeBubbles()
    {
        for (u32 i = 0; i < LKF_Tavish::k_bubbleCount; ++i)
        {
            Actor* bubble = actor(Vec3d(0.0f, 0.0f, 0.0f));
            auto* texture = new TextureGraphicComponent();
            attach(bubble, texture);
            texture->setAlpha(0.0f);
            m_tavish->m_bubbles[i] = bubble->getRef();
        }
    }

    static GraphicComponent* graphicOf(const ActorRef& ref)
    {
        const Actor* a = ref.getActor();
        return a != nullptr ? a->GetComponent<GraphicComponent>() : nullptr;
    }

    void listen(u32 classId)
    {
        m_events.registerEvent(classId, &m_recorder);
        m_listened.push_back(classId);
    }

    void setState(u32 id) { m_tavish->m_stateMachine.changeState(id); }
    u32 state() const { return m_tavish->getCurrentStateId(); }

    EngineObjects m_engine{false};
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    Recorder m_recorder;
    std::vector<u32> m_listened;
    PadInput m_input;
    std::unique_ptr<Manager> m_manager;
    LKF_Tavish_Template m_tpl;
    std::vector<std::unique_ptr<Actor>> m_actors;
    Actor* m_player = nullptr;
    LKF_Tavish* m_tavish = nullptr;
    AnimatedComponent* m_anim = nullptr;
};
} // namespace ZOR::TavishEventsTest
