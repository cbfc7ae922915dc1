#pragma once

// The game screens over a small game: the game manager of the game-manager
// tests, the game interface's screen factory with the real boot and loading
// screens and probe screens in place of the main menu and the gameplay
// screen, a clock for the system time, and the platform's movie player
// played by the test.

#include "../gamemanager/GameManagerTestSupport.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "LKF/Basic/GameScreens/LKF_GSBoot.h"
#include "LKF/Basic/GameScreens/LKF_GSLoading.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

namespace ZOR::ScreensTest
{
using GameManagerTest::Game;
using GameManagerTest::TestGameManager;

// The manager with a logic clock the test sets.
class ScreenGameManager : public TestGameManager
{
public:
    void setTotalTime(f32 time) { m_totalTime = time; }
};

// A successor made for the class id: it counts its preparations, becomes
// ready when the test says, and counts its destruction.
inline u32 g_probesDestroyed = 0;
template <u32 Id>
class ProbeScreen : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ProbeScreen, LKF_GameScreen, Id)

public:
    ~ProbeScreen() override { ++g_probesDestroyed; }
    void prepare() override { ++prepared; }
    u32 prepared = 0;
};
using MenuProbe = ProbeScreen<LKF_GameManager::GS_MainMenuClassId>;
using GameplayProbe = ProbeScreen<LKF_GameManager::GS_GameplayClassId>;

class ClockSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    f64 now = 0.0;
};

// The platform's movie player: plays until the test ends the movie.
struct PlatformMovies
{
    static inline bool playing = false;
    static inline u32 stops = 0;
    static void play(const char*) { playing = true; }
    static void stop()
    {
        ++stops;
        playing = false;
    }
    static bool isPlaying() { return playing; }
};

class ScreensTest : public ::testing::Test
{
    // The movie functions go with the case.
    ZOR::Test::GameplayHooksScope m_hooks;

protected:
    ScreensTest()
    {
        game.manager.reset();
        game.manager = std::make_unique<ScreenGameManager>();
        game.manager->useConfig(&game.config);
        ObjectFactory* screens = gameInterface.getFactory(GameInterface::Factory_GameScreen);
        screens->RegisterObject<LKF_GS_Init>(LKF_GameManager::GS_InitClassId);
        screens->RegisterObject<LKF_GS_Loading>(LKF_GameManager::GS_LoadingClassId);
        screens->RegisterObject<MenuProbe>(LKF_GameManager::GS_MainMenuClassId);
        screens->RegisterObject<GameplayProbe>(LKF_GameManager::GS_GameplayClassId);
        Singletons::m_this->setGameInterface(&gameInterface);
        Singletons::m_this->m_config = &engineConfig;
        game.config.m_mainMenuMapPath = Path("world/menu/mainmenu_mobile.isc");
        game.config.m_video1Path = Path("video/intro.mp4");
        g_probesDestroyed = 0;

        PlatformMovies::playing = false;
        PlatformMovies::stops = 0;
        ZOR::Test::setEngineHookEntry(&EngineDriverHooks::playMovie, &PlatformMovies::play);
        ZOR::Test::setEngineHookEntry(&EngineDriverHooks::stopMovie, &PlatformMovies::stop);
        ZOR::Test::setEngineHookEntry(&EngineDriverHooks::isMoviePlaying, &PlatformMovies::isPlaying);
        video = VideoAdapter::create();
    }
    ~ScreensTest() override
    {
        manager().destroyInternal();
        game.manager.reset();
        video->destroy();
        delete video;
        Singletons::m_this->m_config = nullptr;
        Singletons::m_this->setGameInterface(nullptr);
    }

    ScreenGameManager& manager() { return static_cast<ScreenGameManager&>(*game.manager); }

    // One frame: the video adapter's render (which closes an ended movie),
    // then the manager's screen update.
    void frame(f32 dt = 1.0f / 30.0f)
    {
        video->render();
        manager().updateGameScreen(dt);
    }

    // The live screen of a class, or null.
    template <typename T>
    T* live(u32 classId) const
    {
        for (LKF_GameScreen* screen : game.manager->getGameScreens())
        {
            if (screen != nullptr && screen->GetObjectClassCRC() == classId && !screen->isToDelete())
                return static_cast<T*>(screen);
        }
        for (LKF_GameScreen* screen : game.manager->getNewGameScreens())
        {
            if (screen != nullptr && screen->GetObjectClassCRC() == classId)
                return static_cast<T*>(screen);
        }
        return nullptr;
    }

    Game game;
    GameInterface gameInterface;
    XMLConfig engineConfig;
    VideoAdapter* video = nullptr;
};
} // namespace ZOR::ScreensTest
