// The boot screen: where the game goes first (the host's start-up map or the
// main menu behind the intro movie), when the skip is offered, and the
// hand-over to the main menu.

#include "ScreensFixture.h"

#include "engine/events/GameFlowEvents.h"
#include "engine/subtitles/SubtitlesManager.h"

namespace ZOR::ScreensTest
{
namespace
{
class BootScreen : public ScreensTest
{
protected:
    // The game manager's start-up makes the boot screen; the first frame
    // runs its start.
    LKF_GS_Init* boot()
    {
        manager().init();
        frame();
        return live<LKF_GS_Init>(LKF_GameManager::GS_InitClassId);
    }
    MenuProbe* menu() const { return live<MenuProbe>(LKF_GameManager::GS_MainMenuClassId); }
    // The boot screen handed over: gone from the list, the menu activated.
    void expectHandedOver(const LKF_GS_Init* screen)
    {
        EXPECT_TRUE(screen->isToDelete());
        EXPECT_EQ(manager().getCurrentGameScreen(), nullptr);
        ASSERT_NE(menu(), nullptr);
        EXPECT_TRUE(menu()->isActivateRequested());
        frame();
        EXPECT_EQ(live<LKF_GS_Init>(LKF_GameManager::GS_InitClassId), nullptr);
    }
};

TEST(BootScreenLanguages, IntroSubtitlesForEveryLanguageButSix)
{
    // en fr ja de es it ko zh-t pt zh-s pl ru nl da no sv fi pt-BR
    const bool expected[] = {false, false, true,  false, false, false, true, true, true,
                             true,  true,  false, true,  true,  true,  true, true, true};
    for (u32 language = 0; language < sizeof(expected) / sizeof(expected[0]); ++language)
        EXPECT_EQ(LKF_GS_Init::languageNeedsIntroSubtitles(language), expected[language]) << language;
}

TEST_F(BootScreen, TheIntroPlaysWhileTheMenuPreparesAndTheSkipWaitsForBoth)
{
    manager().setTotalTime(1.0f);
    LKF_GS_Init* screen = boot();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(manager().getCurrentGameScreen(), screen);
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_PlayIntroMovie);
    EXPECT_TRUE(PlatformMovies::playing);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->prepared, 1u);

    // Not before the menu is ready, nor within 5 s of the movie's start.
    manager().setTotalTime(7.0f);
    frame();
    EXPECT_FALSE(manager().isSkipCineAvailable());
    menu()->setReady(true);
    manager().setTotalTime(5.5f);
    frame();
    EXPECT_FALSE(manager().isSkipCineAvailable());
    manager().setTotalTime(6.5f);
    frame();
    EXPECT_TRUE(manager().isSkipCineAvailable());

    // The movie ends: the skip goes, the menu takes over.
    PlatformMovies::playing = false;
    frame();
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_WaitNextScreen);
    EXPECT_FALSE(manager().isSkipCineAvailable());
    frame();
    expectHandedOver(screen);
    EXPECT_EQ(menu()->prepared, 1u) << "one successor only";
}

TEST_F(BootScreen, ComingBackToTheForegroundStopsTheMovie)
{
    LKF_GS_Init* screen = boot();
    ASSERT_TRUE(PlatformMovies::playing);
    menu()->setReady(true);
    EventSetForeground foreground;
    game.events.broadcastEvent(&foreground);
    EXPECT_FALSE(PlatformMovies::playing);
    frame();
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_WaitNextScreen);
    frame();
    expectHandedOver(screen);
}

TEST_F(BootScreen, WithoutTheIntroTheMenuTakesOverAsSoonAsReady)
{
    engineConfig.logosEnabled = false;
    LKF_GS_Init* screen = boot();
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_PlayIntroMovie);
    EXPECT_FALSE(PlatformMovies::playing);
    frame();
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_WaitNextScreen);
    frame();
    EXPECT_FALSE(screen->isToDelete()) << "the menu is not ready";
    menu()->setReady(true);
    frame();
    EXPECT_FALSE(manager().isSkipCineAvailable());
    expectHandedOver(screen);
}

TEST_F(BootScreen, ASkippedMovieRunsUntilTheMenuIsReady)
{
    engineConfig.autoSkipCinematics = true; // the skip is ordered at once
    LKF_GS_Init* screen = boot();
    frame();
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_WaitNextScreen);
    frame();
    EXPECT_TRUE(PlatformMovies::playing);
    EXPECT_FALSE(screen->isToDelete());
    menu()->setReady(true);
    frame();
    EXPECT_FALSE(PlatformMovies::playing);
    EXPECT_EQ(PlatformMovies::stops, 1u);
    expectHandedOver(screen);
}

TEST_F(BootScreen, NoMainMenuMapKeepsTheBootScreenWaiting)
{
    game.config.m_mainMenuMapPath = Path();
    LKF_GS_Init* screen = boot();
    frame();
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_Start);
    EXPECT_EQ(menu(), nullptr);
}

// A map requested right after start-up (the host's "map" option).
TEST_F(BootScreen, TheHostsStartUpMapGoesStraightToItsLoadingScreen)
{
    manager().init();
    EXPECT_FALSE(LKF_GS_Init::requestStartMap(Path()));
    ASSERT_TRUE(LKF_GS_Init::requestStartMap(Path("world/a/map_a.isc")));
    frame();
    auto* screen = live<LKF_GS_Init>(LKF_GameManager::GS_InitClassId);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getState(), LKF_GS_Init::State_WaitNextScreen);
    EXPECT_FALSE(manager().isMapLoadRequested());
    EXPECT_FALSE(PlatformMovies::playing);
    EXPECT_EQ(menu(), nullptr);
    auto* loading = live<LKF_GS_Loading>(LKF_GameManager::GS_LoadingClassId);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextMapPath(), Path("world/a/map_a.isc"));
    EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_Preloading);

    // The loading screen reports ready after its steps; the boot screen
    // then activates it.
    for (int i = 0; i < 3 && !screen->isToDelete(); ++i)
        frame();
    EXPECT_TRUE(screen->isToDelete());
    // Activated, it became active in the same frame (it follows in the list).
    EXPECT_EQ(loading->getState(), LKF_GS_Loading::State_Active);
    EXPECT_TRUE(manager().isLoadingScreenActive());
}

// The system's language while none is chosen.
class LanguageSystem : public ClockSystem
{
public:
    ZOR_LANGUAGE getSystemLanguage(const ZOR_LANGUAGE*, u32, ZOR_LANGUAGE) const override { return language; }
    ZOR_LANGUAGE language = ZOR_LANGUAGE_ENGLISH;
};

// The intro opens its subtitles only in the languages it was not made in.
TEST_F(BootScreen, TheIntroOpensSubtitlesOnlyInOtherLanguages)
{
    LanguageSystem system;
    Singletons::get().m_systemAdapter = &system;
    SubtitlesManager subtitles;
    struct Case
    {
        ZOR_LANGUAGE language;
        bool shown;
    };
    const Case cases[] = {{ZOR_LANGUAGE_ENGLISH, false},
                          {ZOR_LANGUAGE_RUSSIAN, false},
                          {ZOR_LANGUAGE_JAPANESE, true},
                          {ZOR_LANGUAGE_BRAZILIAN, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        system.language = c.language;
        const u32 tracksBefore = subtitles.getOpenTrackCount();
        LKF_GS_Init screen;
        screen.update(0.0f);
        EXPECT_EQ(screen.getState(), LKF_GS_Init::State_PlayIntroMovie);
        EXPECT_EQ(manager().getIntroSubtitles(), c.shown);
        EXPECT_EQ(subtitles.getOpenTrackCount() - tracksBefore, c.shown ? 1u : 0u);
        manager().resetCurrentGameScreen(&screen, LKF_GS_Init::GetClassCRCStatic());
    }
    Singletons::get().m_systemAdapter = nullptr;
}

TEST(BootScreenWithoutGame, NoManagerNoRequest)
{
    ASSERT_EQ(GameManager::s_instance, nullptr);
    EXPECT_FALSE(LKF_GS_Init::requestStartMap(Path("world/a/map_a.isc")));
}

// An engine-only data set has no game configuration: its host loads the
// map's world itself.
TEST_F(BootScreen, WithoutTheGamesConfigurationNoRequest)
{
    manager().useConfig(nullptr);
    EXPECT_FALSE(LKF_GS_Init::requestStartMap(Path("world/a/map_a.isc")));
    EXPECT_FALSE(manager().isMapLoadRequested());
}
} // namespace
} // namespace ZOR::ScreensTest
