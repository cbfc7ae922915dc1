#pragma once

// A small game for the game-manager tests: an event registry with a
// recorder, the persistent-data classes with the game's data manager, and a
// game manager over a configuration the test fills, whose saves are
// recorded instead of written.

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/PersistentGameData.h"

#include <memory>
#include <vector>

namespace ZOR::GameManagerTest
{
// Keeps a copy of what it needs of every event it hears.
class Recorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        heard.push_back(event->GetObjectClassCRC());
        onHeard(event);
    }
    virtual void onHeard(Event*) {}
    u32 count(u32 classId) const
    {
        u32 n = 0;
        for (u32 id : heard)
            n += id == classId ? 1u : 0u;
        return n;
    }
    std::vector<u32> heard;
};

// An input adapter whose game pad the test connects.
class PadInput : public InputAdapter
{
public:
    bool isGamePadConnected() override { return connected; }
    bool connected = false;
};

// The game's manager over the test's configuration; saves are recorded.
class TestGameManager : public LKF_GameManager
{
public:
    // Stored as the game stores its manager.
    TestGameManager() { GameManager::s_instance = this; }
    void useConfig(const LKF_GameManagerConfig_Template* config)
    {
        LKF_GameManager::m_config = config;
        GameManager::m_config = config;
    }
    bool saveGameState(u32 tag, u32 slot) override
    {
        saves.push_back(tag);
        (void)slot;
        return true;
    }
    // A screen of the next frame, as the screen factory's would be.
    void adoptScreen(LKF_GameScreen* screen) { m_newGameScreens.push_back(screen); }
    void setCurrentMapPath(const Path& path) { m_currentMapPath = path; }
    void useHudMenu(UIMenuInterface* hud) { m_hudMenu = hud; }
    bool onlineOffersAllowed() const { return m_onlineOffersAllowed; }
    void allowOnlineOffers() { m_onlineOffersAllowed = true; }

    std::vector<u32> saves;
};

inline MapConfig makeMap(const char* tag, const char* path, u32 levelNumber, EpisodeID episode, u32 progress)
{
    MapConfig map;
    map.m_tag = StringID(tag);
    map.m_path = Path(path);
    map.m_levelNumber = levelNumber;
    map.m_episode = episode;
    map.m_progressValue = progress;
    return map;
}

class Game
{
public:
    Game()
    {
        String8::createThreadsData();
        Singletons::m_this->m_eventManager = &events;
        // Checkpoints hold the player flags event in their data.
        eventClasses.RegisterObject<LKF_EventMPCFlag>(LKF_EventMPCFlag::GetClassCRCStatic());
        previousEventClasses = getEventFactory();
        setEventFactory(&eventClasses);
        factory.RegisterObject<LKF_PersistentGameData_Universe>(LKF_PersistentGameData_Universe::GetClassCRCStatic());
        factory.RegisterObject<LKF_PersistentGameData_Level>(LKF_PersistentGameData_Level::GetClassCRCStatic());
        setPersistentGameDataFactory(&factory);
        manager = std::make_unique<TestGameManager>();
        manager->useConfig(&config);
        LKF_GameDataManager::create();
        data = LKF_GameDataManager::get();
        data->init();
    }
    ~Game()
    {
        delete GameDataManager::s_instance;
        manager.reset();
        setPersistentGameDataFactory(nullptr);
        setEventFactory(previousEventClasses);
        Singletons::m_this->m_eventManager = nullptr;
        String8::deleteThreadsData();
    }

    void addMap(const char* tag, const char* path, u32 levelNumber, EpisodeID episode, u32 progress)
    {
        config.m_maps.push_back(makeMap(tag, path, levelNumber, episode, progress));
        config.fillLevelsInfo();
    }
    LKF_PersistentGameData_Level* level(const char* tag)
    {
        return data->getGameUniverse()->getGameLevel(StringID(tag));
    }
    LKF_PersistentGameData_Universe& universe() { return *data->getGameUniverse(); }

    EventManager events;
    ObjectFactory eventClasses{"gameTestEvents"};
    ObjectFactory* previousEventClasses = nullptr;
    ObjectFactory factory{"persistentGameData"};
    LKF_GameManagerConfig_Template config;
    std::unique_ptr<TestGameManager> manager;
    LKF_GameDataManager* data = nullptr;
};
} // namespace ZOR::GameManagerTest
