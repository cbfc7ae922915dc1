#include "MainMenuTestSupport.h"

#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Mobile/LKF_ArtWorksMenu.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "LKF/Mobile/Social/LKF_SocialMenu.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "gameplay/GameInterface.h"

using namespace ZOR;
using namespace ZOR::MainMenuTest;
using MM = LKF_GS_MainMenu_Mobile;

namespace
{
class CountingPromotion : public CrossPromotionAdapter
{
public:
    void displayPromotion() override { ++shown; }
    u32 shown = 0;
};

// The loading screen made for the requested map: counts its preparations
// and becomes ready when the test says.
class LoadingProbe : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LoadingProbe, LKF_GameScreen, LKF_GameManager::GS_LoadingClassId)

public:
    void prepare() override { ++prepared; }
    u32 prepared = 0;
};

void closeWarningIfShown(Menu& menu)
{
    if (menu.messages.existsMessage(MM::Message_WarningBoot) != nullptr)
        menu.answer(MM::Message_WarningBoot, MM::ValidatingAnswer);
}
} // namespace

// Play without a save: the new game is written, then its first map is
// requested and taken over by the screen.
TEST(MainMenuFlow, PlayWithoutSaveWritesTheNewGameAndRequestsItsMap)
{
    Menu menu;
    LKF_WikiManager wiki;
    LKF_WikiManager::s_instance = &wiki;
    menu.boot();
    ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
    menu.screen->update(0.0f);
    ASSERT_FALSE(menu.slotHasContent());
    wiki.setOpen(true);

    menu.choose(MM::PlayItemId);
    EXPECT_EQ(menu.messages.existsMessage(MM::Message_Overwrite), nullptr);
    ASSERT_EQ(menu.screen->getState(), MM::State_WaitingForNewGame);
    EXPECT_TRUE(menu.slotHasContent());

    // The warning boot message holds the new game until it closes.
    ASSERT_TRUE(menu.screen->hasFlag(MM::MainMenuFlag_WarningMessagePending));
    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_WaitingForNewGame);
    closeWarningIfShown(menu);
    EXPECT_FALSE(menu.screen->hasFlag(MM::MainMenuFlag_WarningMessagePending));

    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_Downloading);
    EXPECT_EQ(menu.screen->getRequestedMapPath(), Path(NewGameMap));
    EXPECT_FALSE(menu.manager->isMapLoadRequested());
    EXPECT_EQ(menu.manager->getCurrentEpisode(), EpisodeID_1);
    EXPECT_FALSE(wiki.isOpen()); // cleared for the new game
    EXPECT_TRUE(menu.world.universe().getGameLevel(StringID("map_new"))->m_visited);

    // No loading screen can be made here: back to the title page.
    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_PressAnyButton);
    EXPECT_EQ(menu.screen->getNextScreen(), nullptr);
}

// The loading screen is made and prepared once, the menu fades out once and
// hands over only when the loading screen is ready.
TEST(MainMenuFlow, RequestedMapHandsOverToTheLoadingScreenAfterTheFade)
{
    Menu menu;
    GameInterface gameInterface;
    gameInterface.getFactory(GameInterface::Factory_GameScreen)
        ->RegisterObject<LoadingProbe>(LKF_GameManager::GS_LoadingClassId);
    Singletons::m_this->setGameInterface(&gameInterface);
    menu.boot();
    menu.screen->update(0.0f);
    menu.choose(MM::PlayItemId);
    closeWarningIfShown(menu);
    menu.screen->update(0.0f);
    ASSERT_EQ(menu.screen->getState(), MM::State_Downloading);

    menu.screen->update(0.0f);
    auto* next = dynamic_cast<LoadingProbe*>(menu.screen->getNextScreen());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->prepared, 1u);
    const auto* parameters =
        dynamic_cast<const LKF_GSLoading_InitializationParameters*>(next->getInitializationParameters());
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->m_nextMapPath, Path(NewGameMap));
    EXPECT_EQ(menu.screen->getState(), MM::State_Fade);
    EXPECT_TRUE(menu.screen->hasFlag(MM::MainMenuFlag_FadeStarted));

    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_Fade);
    EXPECT_FALSE(menu.screen->isToDelete());
    next->setReady(true);
    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_Deactivated);
    EXPECT_TRUE(menu.screen->isToDelete());
    EXPECT_TRUE(next->isActivateRequested());
    EXPECT_EQ(next->prepared, 1u);
    Singletons::m_this->setGameInterface(nullptr);
}

// The question 611 comes only when progress would be lost; its validating
// answer starts the new game, the other returns to the main page.
TEST(MainMenuFlow, OverwriteQuestionOnlyWhenProgressWouldBeLost)
{
    struct Row
    {
        const char* name;
        bool save;
        const char* mapToContinue;
        i32 answer; // 0: no question expected
        u32 state;
    };
    const Row rows[] = {
        {"no save", false, "", 0, MM::State_WaitingForNewGame},
        {"save without a map to continue", true, "", 0, MM::State_WaitingForNewGame},
        {"save, validated", true, "world/map_b.isc", MM::ValidatingAnswer, MM::State_WaitingForNewGame},
        {"save, declined", true, "world/map_b.isc", TRCMessage_Base::Result_Left, MM::State_MainPage},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        if (row.save)
        {
            menu.world.universe().m_mapToContinue = Path(row.mapToContinue);
            menu.writeSave();
        }
        menu.boot();
        menu.screen->update(0.0f);
        menu.choose(MM::NewGameItemId);
        EXPECT_TRUE(menu.screen->hasFlag(MM::MainMenuFlag_NewGameRequested));
        if (row.answer != 0)
        {
            ASSERT_EQ(menu.screen->getState(), MM::State_AskForOverwrite);
            menu.answer(MM::Message_Overwrite, row.answer);
        }
        EXPECT_EQ(menu.screen->getState(), row.state);
        if (row.state != MM::State_WaitingForNewGame)
            continue;
        // A new game asked from the main page returns to it once written.
        closeWarningIfShown(menu);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
        EXPECT_TRUE(menu.slotHasContent());
        EXPECT_TRUE(menu.world.universe().m_mapToContinue.isEmpty());
    }
}

// Saving is allowed on the main page only: the activation and the way back
// to the title page forbid it again.
TEST(MainMenuFlow, SaveAllowedFollowsTheMainPage)
{
    Menu menu;
    menu.manager->setSaveAllowed(true);
    menu.toTitlePage();
    EXPECT_FALSE(menu.manager->isSaveAllowed());
    menu.pressAnyButton();
    ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
    EXPECT_TRUE(menu.manager->isSaveAllowed());

    // The signed-in user goes away: back to the title page, with the
    // encyclopaedia and its collectible shortcut closed.
    LKF_WikiManager wiki;
    LKF_WikiManager::s_instance = &wiki;
    wiki.setOpen(true);
    wiki.ShortcutCollectibleForMenu_Activate(true);
    EXPECT_FALSE(menu.screen->onUserSignedInOut(0, false, true));
    EXPECT_TRUE(menu.manager->isSaveAllowed());
    EXPECT_TRUE(menu.screen->onUserSignedInOut(0, false, false));
    EXPECT_EQ(menu.screen->getState(), MM::State_PressAnyButton);
    EXPECT_FALSE(menu.manager->isSaveAllowed());
    EXPECT_FALSE(wiki.isOpen());
    EXPECT_FALSE(wiki.isOpenedShortcutCollectible());
}

// Back from a game (a request and a known main player): no title page.
TEST(MainMenuFlow, ComingBackFromAGameOpensTheRequestedPage)
{
    struct Row
    {
        const char* name;
        bool backRequest;
        bool credits;
        bool artworks;
        u32 state;
        // The title page also drops a share still waiting for its answer.
        bool sharePendingAfter;
    };
    const Row rows[] = {
        {"first start", false, false, false, MM::State_PressAnyButton, false},
        {"back to the menu", true, false, false, MM::State_MainPage, true},
        {"final credits", false, true, false, MM::State_FinalCreditsStart, true},
        {"art works", false, false, true, MM::State_ArtWorksMenu, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        menu.manager->setMainIndexPlayer(0, 0);
        menu.manager->setBackToMainMenuRequested(row.backRequest);
        menu.manager->setCreditsRequested(row.credits);
        menu.manager->setArtworksRequested(row.artworks);
        menu.manager->setShareResultPending(true);
        menu.screen = std::make_unique<MM>();
        menu.screen->prepare();
        menu.screen->update(0.0f);
        menu.screen->update(0.0f);
        menu.screen->activate();
        menu.screen->update(0.0f);
        menu.screen->update(MM::PressAnyButtonDelay);
        EXPECT_EQ(menu.screen->getState(), MM::State_WaitDelayBeforePressAnyButton);
        menu.screen->update(0.2f);
        EXPECT_EQ(menu.screen->getState(), row.state);
        EXPECT_FALSE(menu.manager->isBackToMainMenuRequested());
        EXPECT_FALSE(menu.manager->isCreditsRequested());
        EXPECT_EQ(menu.manager->isShareResultPending(), row.sharePendingAfter);
    }
}

// The notice shows at the first launch and every tenth; it cannot be
// dismissed in its first second and closes itself after five.
TEST(MainMenuFlow, HeadphonesNoticeAtTheFirstAndEveryTenthLaunch)
{
    SystemAdapter_iOS::setSaveForGameHeadPhones(0);
    std::vector<bool> shown;
    for (u32 launch = 1; launch <= 11; ++launch)
    {
        Menu menu;
        MM::setFirstActivation(true);
        menu.boot();
        shown.push_back(menu.screen->getState() == MM::State_HeadPhonesMenu);
        EXPECT_EQ(menu.manager->getHeadPhonesCounter(), launch == 11 ? 1u : launch);
        if (launch == 11)
        {
            // A released touch of the main controller closes it after the
            // first second.
            TouchDataList touches;
            TouchData touch;
            touch.controllerId = 0;
            touch.state = TouchData::State_Ended;
            touches.push_back(touch);
            menu.screen->update(0.5f);
            menu.screen->Receive(touches);
            EXPECT_EQ(menu.screen->getState(), MM::State_HeadPhonesMenu);
            menu.screen->update(0.6f);
            menu.screen->Receive(touches);
            EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
        }
        if (launch != 1)
            continue;
        menu.screen->Receive(0, 1.0f, StringID(MM::MenuValidAction));
        menu.screen->update(0.5f);
        EXPECT_EQ(menu.screen->getState(), MM::State_HeadPhonesMenu);
        menu.screen->update(0.6f);
        EXPECT_TRUE(menu.screen->isHeadPhonesDismissable());
        menu.screen->update(4.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
    }
    const std::vector<bool> expected = {true, false, false, false, false, false, false, false, false, false, true};
    EXPECT_EQ(shown, expected);
    MM::setFirstActivation(false);
}

TEST(MainMenuFlow, EveryFifthMainPageStartShowsThePromotion)
{
    Menu menu;
    CountingPromotion promotion;
    menu.boot();
    EXPECT_EQ(promotion.shown, 0u);
    for (u32 start = 2; start <= 10; ++start)
    {
        menu.screen->startMainPage(false);
        EXPECT_EQ(promotion.shown, start / 5) << start;
    }
}

// The models the game refuses never reach the title page; closing the
// message ends the application.
TEST(MainMenuFlow, UnsupportedDeviceEndsThroughItsMessage)
{
    for (u32 device : {7u, 17u, 8u})
    {
        SCOPED_TRACE(device);
        static u32 s_device = 0;
        s_device = device;
        LKF_Tavish::setDeviceIdSource([] { return s_device; });
        Menu menu;
        menu.world.system->resetExitRequest();
        menu.screen = std::make_unique<MM>();
        menu.screen->prepare();
        menu.screen->update(0.0f);
        const bool refused = device != 8u;
        EXPECT_EQ(menu.screen->getState(), refused ? MM::State_UnsupportedDevice : MM::State_Prefetch);
        EXPECT_EQ(menu.messages.existsMessage(MM::Message_UnsupportedDevice) != nullptr, refused);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->isReady(), !refused);
        if (refused)
        {
            menu.answer(MM::Message_UnsupportedDevice, TRCMessage_Base::Result_Killed);
            EXPECT_TRUE(menu.world.system->exitRequested());
        }
        LKF_Tavish::setDeviceIdSource(nullptr);
    }
}

namespace
{
const Path k_flowContinueMap("world/map_b.isc");

// A save whose map to continue lies in episode 1, booted, then play.
void playWithASave(Menu& menu)
{
    MapConfig map;
    map.m_tag = StringID("map_b");
    map.m_path = k_flowContinueMap;
    map.m_episode = EpisodeID_1;
    menu.config.m_maps.push_back(map);
    menu.world.universe().getGameLevel(StringID("map_b"))->m_visited = true;
    menu.world.universe().m_mapToContinue = map.m_path;
    menu.writeSave();
    menu.boot();
    ASSERT_TRUE(menu.screen->hasFlag(MM::MainMenuFlag_SavePresent));
    menu.screen->update(0.0f);
    menu.choose(MM::PlayItemId);
}

// The same with a map menu for episode 1: the mission map is open.
void openMissionMap(Menu& menu)
{
    EpisodeConfig episode;
    episode.m_episode = EpisodeID_1;
    episode.m_menuId = StringID("ui_map_episode_1");
    menu.config.m_episodeConfigs.push_back(episode);
    menu.manager->buildEpisodes();
    menu.menus.addUIMenu(episode.m_menuId);
    playWithASave(menu);
    ASSERT_EQ(menu.screen->getState(), MM::State_MapSelectionPage);
    menu.screen->update(0.0f);
    ASSERT_EQ(menu.screen->getState(), MM::State_MapSelectionPage);
}
} // namespace

// Play with a save and a map to continue opens the mission map of that
// map's episode, centred on that map; closing it returns to the main page
// with the collectible shortcut off, loading a map from it waits for the
// map-load request.
TEST(MainMenuFlow, PlayWithASaveOpensTheMissionMap)
{
    for (bool close : {true, false})
    {
        SCOPED_TRACE(close ? "closed" : "map chosen");
        Menu menu;
        LKF_WikiManager wiki;
        LKF_WikiManager::s_instance = &wiki;
        openMissionMap(menu);
        EXPECT_EQ(menu.manager->getCurrentEpisode(), EpisodeID_1);
        EXPECT_EQ(menu.manager->getMenuState(), LKF_GameManager::MenuState_MapOpen);
        // The map menu shows, and took the request to show the map to continue.
        EXPECT_TRUE(menu.manager->UI_isMapMenuShown());
        EXPECT_FALSE(menu.manager->isMissionMapRecentreRequested());
        if (close)
        {
            wiki.ShortcutCollectibleForMenu_Activate(true);
            menu.screen->Receive(0, 1.0f, StringID(MM::MenuBackAction));
            menu.screen->update(0.0f);
            EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
            EXPECT_FALSE(wiki.isOpenedShortcutCollectible());
            continue;
        }
        const MapConfig& map = menu.config.m_maps.back();
        menu.manager->setSelectedMap(map.m_path);
        menu.manager->UI_loadSelectedMap(true);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_Downloading);
        EXPECT_EQ(menu.screen->getRequestedMapPath(), map.m_path);
    }
}

// Without a map menu for the episode of the map to continue, "Play" still
// starts the mission map; with nothing to show, it is closed at the game
// manager's next frame and the main page comes back, no map requested.
TEST(MainMenuFlow, PlayWithASaveAndNoMissionMapReturnsToTheMainPage)
{
    Menu menu;
    playWithASave(menu);
    EXPECT_EQ(menu.screen->getState(), MM::State_MapSelectionPage);
    EXPECT_EQ(menu.manager->getMenuState(), LKF_GameManager::MenuState_MapOpen);
    EXPECT_EQ(menu.manager->getCurrentEpisode(), EpisodeID_1);
    menu.manager->UI_UpdateSelectionMap(0.0f);
    EXPECT_TRUE(menu.manager->UI_SelectionMapIsClosed());
    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
    EXPECT_TRUE(menu.screen->getRequestedMapPath().isEmpty());
    EXPECT_FALSE(menu.manager->isMapLoadRequested());
    EXPECT_FALSE(menu.manager->getKeepCheckpointData());
    EXPECT_EQ(menu.messages.existsMessage(MM::Message_Overwrite), nullptr);
}

// The mission map's back waits while the encyclopaedia is open or closing
// or a character diary is open.
TEST(MainMenuFlow, MissionMapBackWaitsForTheOverlays)
{
    struct Row
    {
        const char* name;
        void (*set)(LKF_WikiManager&, LKF_CharDiaManager&);
        bool closes;
    };
    const Row rows[] = {
        {"nothing open", [](LKF_WikiManager&, LKF_CharDiaManager&) {}, true},
        {"encyclopaedia open", [](LKF_WikiManager& wiki, LKF_CharDiaManager&) { wiki.setOpen(true); }, false},
        {"encyclopaedia closing",
         [](LKF_WikiManager& wiki, LKF_CharDiaManager&)
         {
             wiki.setOpen(true);
             wiki.CloseWiki(true);
         },
         false},
        {"diary open", [](LKF_WikiManager&, LKF_CharDiaManager& diary) { diary.setOpen(true); }, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        LKF_WikiManager wiki;
        LKF_CharDiaManager diary;
        LKF_WikiManager::s_instance = &wiki;
        LKF_CharDiaManager::s_instance = &diary;
        openMissionMap(menu);
        row.set(wiki, diary);
        menu.screen->Receive(0, 1.0f, StringID(MM::MenuBackAction));
        EXPECT_EQ(menu.manager->UI_SelectionMapIsClosed(), row.closes);
    }
}

// A switch of episode on the mission map, or a choice of an episode that is
// not available, starts the map again and stays on the map page.
TEST(MainMenuFlow, EpisodeSwitchStartsTheMissionMapAgain)
{
    for (bool available : {true, false})
    {
        SCOPED_TRACE(available ? "switched" : "not available");
        Menu menu;
        openMissionMap(menu);
        if (available)
            menu.manager->setEpisodeChanged(true);
        else
            menu.manager->setEpisodeRequested(true);
        menu.screen->update(0.0f);
        EXPECT_FALSE(menu.manager->isEpisodeChanged());
        EXPECT_FALSE(menu.manager->isEpisodeRequested());
        EXPECT_EQ(menu.screen->getState(), MM::State_MapSelectionPage);
        EXPECT_EQ(menu.manager->getMenuState(), LKF_GameManager::MenuState_MapOpen);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_MapSelectionPage);
    }
}

namespace
{
// A page shown under the menu id of the screen's page (its actor's name
// would give it).
template <typename Page, u32 MenuId>
class PageUnderId : public Page
{
public:
    StringID getFriendlyID() const override { return StringID(MenuId); }
};
} // namespace

// The options, social and artworks pages hand back to the main page once
// they are leaving; the options page's edited options are saved then.
TEST(MainMenuFlow, LeavingPagesReturnToTheMainPage)
{
    PageUnderId<LKF_OptionMobilePage, MM::LKF_Mobile_UI_MENU_OPTION_ID> options;
    PageUnderId<LKF_SocialMenu, MM::LKF_Mobile_GameManager_Social_ID> social;
    PageUnderId<LKF_ArtWorksMenu, MM::LKF_Mobile_UI_MENU_ARTWORKMENU_ID> artworks;
    struct Row
    {
        const char* name;
        UIMenuInterface* page;
        void (*open)(Menu&);
        void (*leave)(UIMenuInterface*);
        u32 state;
    };
    const Row rows[] = {
        {"options", &options, [](Menu& menu) { menu.choose(MM::OptionsItemId); },
         [](UIMenuInterface* page)
         { static_cast<LKF_OptionMobilePage*>(page)->setState(LKF_OptionMobilePage::State_Leaving); },
         MM::State_ChoseOption},
        {"social", &social, [](Menu& menu) { menu.screen->startSocialMenu(); },
         [](UIMenuInterface* page) { static_cast<LKF_SocialMenu*>(page)->setState(LKF_SocialMenu::State_Leaving); },
         MM::State_SocialMenu},
        {"artworks", &artworks, [](Menu& menu) { menu.choose(MM::ArtWorksItemId); },
         [](UIMenuInterface* page) { static_cast<LKF_ArtWorksMenu*>(page)->setState(LKF_ArtWorksMenu::State_Leaving); },
         MM::State_ArtWorksMenu},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        bool subtitles = false;
        if (UIMenuInterface* plain = menu.menus.getUIMenu(row.page->getFriendlyID()))
            menu.menus.unregisterUIMenu(plain);
        menu.menus.registerUIMenu(row.page);
        menu.boot();
        ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
        menu.screen->update(0.0f);
        row.open(menu);
        ASSERT_EQ(menu.screen->getState(), row.state);
        ASSERT_EQ(menu.screen->getCurrentMenu(), row.page);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), row.state); // still open
        if (row.state == MM::State_ChoseOption)
        {
            ASSERT_NE(menu.manager->getEditedOptions(), nullptr);
            subtitles = !menu.world.universe().m_options.m_subtitles;
            menu.manager->toggleEditedOption(0x1A655718u); // the subtitles item
        }

        row.leave(row.page);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
        if (row.state == MM::State_ChoseOption)
        {
            EXPECT_EQ(menu.manager->getEditedOptions(), nullptr);
            EXPECT_EQ(menu.world.universe().m_options.m_subtitles, subtitles); // saved
        }
        menu.screen.reset();
        menu.menus.unregisterUIMenu(row.page);
    }
}

// Each start of the main page counts a session and tells tracking that the
// game starts; without a tracking module the game does not count as started
// for it (its tags are checked in the mobile tests).
TEST(MainMenuFlow, TheMainPageCountsASessionAndStartsTheGameForTracking)
{
    Menu menu;
    LKF_Tracking tracking;
    const u32 sessions = menu.world.universe().m_sessionNumber;
    menu.boot();
    ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
    EXPECT_EQ(menu.world.universe().m_sessionNumber, sessions + 1);
    EXPECT_FALSE(tracking.isGameStarted());
}

// Past the title page only the main controller's actions count, and none
// while a system message is shown.
TEST(MainMenuFlow, PadActionsCountForTheMainControllerWithoutAMessage)
{
    struct Row
    {
        const char* name;
        u32 controller;
        u32 action;
        bool message;
        u32 state;
    };
    const Row rows[] = {
        {"main controller's back", 0, MM::MenuBackAction, false, MM::State_MainPage},
        {"another controller", 1, MM::MenuBackAction, false, MM::State_SocialMenu},
        {"another action", 0, MM::MenuValidAction, false, MM::State_SocialMenu},
        {"under a message", 0, MM::MenuBackAction, true, MM::State_SocialMenu},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Menu menu;
        menu.boot();
        ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
        menu.screen->startSocialMenu();
        if (row.message)
        {
            // Shown as its menu would show it.
            TRCMessage_Base* shown = menu.messages.addMessage(MM::Message_NotOwner);
            ASSERT_NE(shown, nullptr);
            shown->m_isHidden = false;
            ASSERT_TRUE(menu.messages.isDisplayingError());
        }
        menu.screen->Receive(row.controller, 1.0f, StringID(row.action));
        EXPECT_EQ(menu.screen->getState(), row.state);
    }
}
