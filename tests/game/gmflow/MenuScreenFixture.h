#pragma once

// What the tests of the game's full-screen menus share: a game with its own
// menu manager, object ids and world manager, and a recorder of the sounds
// a menu's extract menu component plays.

#include "../gamemanager/GameManagerTestSupport.h"

#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/WorldManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR::Test
{
// A game in play whose menus go through the test's own menu manager, with
// object ids and a world manager; the menus' slide set to half a second.
class MenuScreenWorld : public ::testing::Test
{
protected:
    MenuScreenWorld()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        if (IdServer::getptr() == nullptr)
            m_ids = std::make_unique<IdServer>();
        m_previousMenus = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &m_menus;
        m_worlds = std::make_unique<WorldManager>();
        m_game.config.m_hudIconSetting = 0.5f; // the menus' slide
    }
    ~MenuScreenWorld() override
    {
        m_worlds->destroy();
        m_worlds.reset();
        Singletons::m_this->m_menuManager = m_previousMenus;
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    LKF_GameManager& game() { return *m_game.manager; }

    GameManagerTest::Game m_game;
    std::unique_ptr<IdServer> m_ids;
    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    std::unique_ptr<WorldManager> m_worlds;
};

// The menu sounds a screen plays: an extract menu component on the menu's
// actor with one event in each slot; the slots heard, in order.
struct MenuSounds : public IEventListener
{
    MenuSounds(Actor& menuActor, EventManager& events) : events(events)
    {
        auto* sounds = new LKF_ExtractMenuComponent();
        for (Event*& slot : sounds->m_sounds)
            slot = new EventGeneric();
        sounds->setActor(&menuActor);
        menuActor.addComponent(sounds);
        component = sounds;
        events.registerEvent(EventGeneric::GetClassCRCStatic(), this);
    }
    ~MenuSounds() override { events.unregisterEvent(EventGeneric::GetClassCRCStatic(), this); }
    void onEvent(Event* event) override
    {
        for (u32 i = 0; i < LKF_ExtractMenuComponent::Sound_Count; ++i)
            if (component->m_sounds[i] == event)
                heard.push_back(i);
    }
    EventManager& events;
    LKF_ExtractMenuComponent* component = nullptr;
    std::vector<u32> heard;
};
} // namespace ZOR::Test
