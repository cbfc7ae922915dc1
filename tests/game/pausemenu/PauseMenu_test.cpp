// The pause menu and the mission map driven through the game manager: the
// menu states with the pause levels, the items that close them, the map
// chosen on the mission map and the checkpoint data kept when the map to
// continue is loaded; the map menu's page swiper, the chosen mission's
// encyclopaedia shortcut and collectible icons, and the episodes' download
// states.

#include "../gamemanager/GameManagerTestSupport.h"
#include "../gamemanager/ItemMenu.h"
#include "../gamemanager/TrackingModuleOn.h"
#include "EngineObjects.h"
#include "PlainGFXAdapter.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/HUD/LKF_TouchSwiperComponent.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/file/DlcManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"

#include "FakeSocialModules.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
constexpr u32 AnyOwner = 0xFFFFFFFFu;
constexpr f32 Frame = 0.016f;
const StringID kMapMenu("map_menu_episode_1");

class MenuGameManager : public TestGameManager
{
public:
    void addEpisode(EpisodeID episode, const StringID& menuId)
    {
        EpisodeData data;
        data.m_menuId = menuId;
        m_episodes[episode] = data;
    }
    void setCurrentMap(const Path& path) { m_currentMapPath = path; }
    void setHud(UIMenuInterface* hud, bool comicStrip)
    {
        m_hudMenu = hud;
        m_isInBDMode = comicStrip;
    }
    void setMapMenus(UIMenuInterface* map, UIMenuInterface* side)
    {
        m_pauseMenu = map;
        m_pauseMenuKind = 0;
        m_mapSideMenu = side;
    }
};

class PauseMenuTest : public ::testing::Test
{
protected:
    PauseMenuTest()
    {
        m_game.manager = std::make_unique<MenuGameManager>();
        m_game.manager->useConfig(&m_game.config);
        m_previousMenus = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &m_menus;
        m_pause = menu(StringID(LKF_GameManager::PauseMenuId),
                       {StringID(LKF_GameManager::ResumeItemId), StringID("ui_pause_quit"), StringID("ui_pause_back"),
                        StringID("ui_pause_option")});
        m_map = menu(kMapMenu, {StringID(0x80C92906u), StringID("ui_pause_back")});
        m_side = menu(StringID(LKF_GameManager::MapSideMenuId), {StringID("ui_pause_back")});
        game().addEpisode(EpisodeID_1, kMapMenu);
        game().setCurrentEpisode(EpisodeID_1);
    }
    ~PauseMenuTest() override { Singletons::m_this->m_menuManager = m_previousMenus; }

    MenuGameManager& game() { return static_cast<MenuGameManager&>(*m_game.manager); }

    UIMenuInterface* menu(const StringID& id, std::initializer_list<StringID> items)
    {
        UIMenuInterface* created = m_menus.addUIMenu(id);
        created->setCanValidate(true);
        for (const StringID& item : items)
            created->addItem(item);
        return created;
    }

    void validate(UIMenuInterface* in, const StringID& item) { ASSERT_TRUE(in->validate(in->getItem(item))); }

    void frame() { game().UI_UpdateSelectionMap(Frame); }

    EngineObjects m_objects{false};
    Game m_game;
    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    UIMenuInterface* m_pause = nullptr;
    UIMenuInterface* m_map = nullptr;
    UIMenuInterface* m_side = nullptr;
};

TEST_F(PauseMenuTest, PausingWithTheMenuOpensItAndItsItemsCloseItWithThePause)
{
    for (const char* name : {"resume", "ui_pause_back"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
        EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_PauseOpen);
        EXPECT_EQ(game().getPauseMenu(), m_pause);
        EXPECT_EQ(game().getPauseMenuKind(), 1u);
        EXPECT_TRUE(m_pause->getIsDisplay());
        EXPECT_TRUE(game().isPauseMenuDisplayed());
        EXPECT_EQ(game().getCurrentPauseLevel(), 2u);

        frame(); // nothing validated: stays open
        EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_PauseOpen);

        const StringID item = std::string(name) == "resume" ? StringID(LKF_GameManager::ResumeItemId) : StringID(name);
        validate(m_pause, item);
        frame();
        EXPECT_FALSE(game().isPaused());
        EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Closing);
        EXPECT_TRUE(game().isPauseMenuDisplayed()); // still closing
        frame();
        EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Closed);
        EXPECT_FALSE(game().isPauseMenuDisplayed());
        EXPECT_FALSE(m_pause->getIsDisplay());
        EXPECT_FALSE(game().isPauseMenuShown());
        EXPECT_EQ(m_pause->getValidateItem(), nullptr);
    }
}

TEST_F(PauseMenuTest, ResumingTheLevelFromOutsideClosesTheMenu)
{
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    // A system message stacks a stronger level: the menu stays.
    ASSERT_TRUE(game().pause(static_cast<GamePauseLevel>(3), false, AnyOwner));
    EXPECT_FALSE(game().resume(GamePauseLevel_SystemMessage, false, AnyOwner));
    ASSERT_TRUE(game().resume(static_cast<GamePauseLevel>(3), false, AnyOwner));
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_PauseOpen);
    ASSERT_TRUE(game().resume(GamePauseLevel_SystemMessage, false, AnyOwner));
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Closing);
    frame();
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Closed);
    EXPECT_FALSE(game().isPaused());
}

TEST_F(PauseMenuTest, TheDisplayedStatesAreThePauseClosingOptionAndHelpStates)
{
    EXPECT_FALSE(game().isPauseMenuDisplayed());
    game().UI_StartPause();
    EXPECT_TRUE(game().isPauseMenuDisplayed());
    game().UI_StartOptionMenu(); // the option menu is not loaded: the state stays
    game().UI_startClosing();
    EXPECT_TRUE(game().isPauseMenuDisplayed());
    game().UI_startClosed();
    EXPECT_FALSE(game().isPauseMenuDisplayed());
    game().UI_StartSelectionMap();
    EXPECT_FALSE(game().isPauseMenuDisplayed()); // the mission map is no pause menu
}

TEST_F(PauseMenuTest, TheMissionMapOpensWithItsSideMenuAndItsBackItemClosesIt)
{
    game().UI_StartSelectionMap();
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_MapOpen);
    EXPECT_EQ(game().getPauseMenu(), m_map);
    EXPECT_EQ(game().getPauseMenuKind(), 0u);
    EXPECT_TRUE(m_map->getIsDisplay());
    EXPECT_TRUE(m_side->getIsDisplay());

    validate(m_side, StringID("ui_pause_back"));
    frame();
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Closed);
    EXPECT_FALSE(m_map->getIsDisplay());
    EXPECT_FALSE(m_side->getIsDisplay());
    EXPECT_EQ(game().getPauseMenu(), nullptr);

    // The next pause shows the pause menu, not the map left behind.
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    EXPECT_EQ(game().getPauseMenu(), m_pause);
    EXPECT_EQ(game().getPauseMenuKind(), 1u);
    EXPECT_TRUE(m_pause->getIsDisplay());
    EXPECT_FALSE(m_map->getIsDisplay());
}

// A map menu that goes away under the open map leaves no confirmation panel
// behind: the state closes as every other way of closing it does.
TEST_F(PauseMenuTest, TheMapMenuGoneUnderTheOpenMapClosesItsConfirmationPanel)
{
    game().UI_StartSelectionMap();
    frame();
    ASSERT_EQ(game().getMenuState(), LKF_GameManager::MenuState_MapOpen);
    ASSERT_TRUE(game().isConfirmPanelShown());

    game().setMapMenus(nullptr, nullptr);
    frame();
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Closed);
    EXPECT_FALSE(game().isConfirmPanelShown());
}
TEST_F(PauseMenuTest, TheQuitItemAsksForConfirmationAndOnlyTheQuitAnswerLeaves)
{
    LKF_TRCManagerAdapter messages;
    messages.init();
    // Tracking hears the quit: the time at the current checkpoint ends.
    TrackingModuleOn module;
    LKF_Tracking tracking;
    tracking.init();
    LKF_EventStartSequence start;
    tracking.onEvent(&start);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 5);
    struct Case
    {
        i32 answer;
        bool quits;
    };
    for (const Case& c : {Case{TRCMessage_Base::Result_Left, false}, Case{TRCMessage_Base::Result_Right, true}})
    {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
        validate(m_pause, StringID("ui_pause_quit"));
        frame();
        TRCMessage_Base* confirm = game().getQuitConfirmMessage();
        ASSERT_NE(confirm, nullptr);
        // No save system here: the confirmation that says so.
        EXPECT_EQ(confirm->m_errorContext, static_cast<ErrorContext>(LKF_GameManager::QuitMessageNoSave));
        frame(); // no answer yet: it waits
        EXPECT_EQ(game().getQuitConfirmMessage(), confirm);

        confirm->m_result = c.answer;
        frame();
        EXPECT_EQ(game().getQuitConfirmMessage(), nullptr);
        EXPECT_FALSE(confirm->m_isActive); // closed; the message manager drops it
        messages.update(0.0f);
        EXPECT_EQ(messages.getLiveMessageCount(), 0u);
        EXPECT_EQ(game().isBackToMainMenuRequested(), c.quits);
        EXPECT_EQ(tracking.getLastCheckpointId(), c.quits ? 5u : 0xFFFFFFFFu);
        game().resume(GamePauseLevel_SystemMessage, true, AnyOwner);
        frame();
    }
}

namespace
{
class ScreenshotScreen : public Test::PlainGFXAdapter
{
public:
    bool isScreenShotTextureValid() override { return valid; }
    void invalidateScreenShotTexture() override { valid = false; }
    bool valid = false;
};

class ScreenshotSender : public SystemAdapter
{
public:
    String8 userName() const override { return String8("player"); }
    String8 dateTime() const override { return String8("now"); }
    void sendScreenShot() override { ++sent; }
    u32 sent = 0;
};

} // namespace

// The share item sends a valid screenshot once and invalidates it, and the
// social network posts it once: the item waits for the post's answer, and
// a new post starts only after it; without a valid screenshot nothing is
// sent.
TEST_F(PauseMenuTest, TheShareItemSendsEachScreenshotOnce)
{
    ScreenshotScreen screen;
    ScreenshotSender system;
    ZOR::Test::FakeFacebookModule module;
    ZOR::Test::setModuleConnected(module, true);
    ZOR::Test::RegisteredRewards rewards;
    LKF_SocialFBManager social;
    m_pause->addItem(StringID(LKF_GameManager::PauseShareItemId));
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    screen.valid = true;
    for (u32 press = 0; press < 2; ++press)
    {
        validate(m_pause, StringID(LKF_GameManager::PauseShareItemId));
        frame();
        EXPECT_EQ(system.sent, 1u);
        EXPECT_FALSE(screen.valid);
        EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_PauseOpen);
        EXPECT_EQ(module.posts.size(), 1u);
        EXPECT_TRUE(game().isShareResultPending());
        EXPECT_EQ(social.getScreenshotPostId(), 7u);
    }
    EXPECT_FALSE(social.shareScreenShot_faceBook()); // the post is under way
    social.onFBPostMessageError(6, online::Error()); // another post's answer
    EXPECT_EQ(social.getScreenshotPostId(), 7u);
    social.onFBPostMessageDone(7);
    EXPECT_FALSE(social.isScreenshotPostUnderWay());
    EXPECT_TRUE(social.shareScreenShot_faceBook());
    EXPECT_EQ(module.posts.size(), 2u);
}

TEST_F(PauseMenuTest, AConfirmationDroppedByTheMessageManagerIsNeverReadAgain)
{
    auto messages = std::make_unique<LKF_TRCManagerAdapter>();
    messages->init();
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    validate(m_pause, StringID("ui_pause_quit"));
    frame();
    ASSERT_NE(game().getQuitConfirmMessage(), nullptr);
    messages->clearMessages();
    frame();
    EXPECT_EQ(game().getQuitConfirmMessage(), nullptr);
    EXPECT_FALSE(game().isBackToMainMenuRequested());
}

namespace
{
class BannerPromotion : public CrossPromotionAdapter
{
public:
    void setAdvertisementVisibility(bool visible) override { bannerVisible = visible; }
    bool bannerVisible = false;
};
} // namespace

// An offer that is not drawn shows the cross-promotion banner instead; the
// quit item hides the banner when no offer is open.
TEST_F(PauseMenuTest, ASkippedOfferShowsTheBannerWhichTheQuitItemHides)
{
    BannerPromotion promotion;
    m_game.config.m_offerEvery = 1;
    m_game.config.m_offerChance = 0.0f; // never drawn
    UIMenuInterface* offer = menu(StringID(LKF_GameManager::OfferMenuId), {StringID(0xA9C56A1Eu)});
    LKF_TRCManagerAdapter messages;
    messages.init();
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    EXPECT_FALSE(offer->getIsDisplay());
    EXPECT_TRUE(promotion.bannerVisible);
    validate(m_pause, StringID("ui_pause_quit"));
    frame();
    EXPECT_FALSE(promotion.bannerVisible);
    EXPECT_NE(game().getQuitConfirmMessage(), nullptr);
}

// The chance's quotient 100 / chance has no integer for a tiny chance: it
// saturates, so every opening draws, and a drawn value (at least 0) stays
// above so small a chance: the banner shows, no offer.
TEST_F(PauseMenuTest, ATinyOfferChanceDrawsWithoutOverflowAndShowsTheBanner)
{
    BannerPromotion promotion;
    m_game.config.m_offerEvery = 1;
    UIMenuInterface* offer = menu(StringID(LKF_GameManager::OfferMenuId), {StringID(0xA9C56A1Eu)});
    LKF_TRCManagerAdapter messages;
    messages.init();
    for (const f32 chance : {1e-30f, std::numeric_limits<f32>::denorm_min()})
    {
        m_game.config.m_offerChance = chance;
        ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner)) << chance;
        EXPECT_FALSE(offer->getIsDisplay()) << chance;
        EXPECT_TRUE(promotion.bannerVisible) << chance;
        ASSERT_TRUE(game().resume(GamePauseLevel_SystemMessage, true, AnyOwner)) << chance;
        frame();
    }
}

TEST_F(PauseMenuTest, TheOfferOverlayShowsOnEveryNthOpeningAndItsQuitItemAsksToQuit)
{
    BannerPromotion promotion;
    m_game.config.m_offerEvery = 2;
    m_game.config.m_offerChance = 100.0f; // always drawn
    UIMenuInterface* offer = menu(StringID(LKF_GameManager::OfferMenuId), {StringID(0xA9C56A1Eu)});
    LKF_TRCManagerAdapter messages;
    messages.init();

    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    EXPECT_FALSE(offer->getIsDisplay());
    ASSERT_TRUE(game().resume(GamePauseLevel_SystemMessage, true, AnyOwner));
    frame();
    ASSERT_TRUE(game().pause(GamePauseLevel_SystemMessage, true, AnyOwner));
    EXPECT_TRUE(offer->getIsDisplay());
    EXPECT_FALSE(promotion.bannerVisible); // shown offers show no banner

    validate(offer, StringID(0xA9C56A1Eu));
    frame();
    EXPECT_FALSE(offer->getIsDisplay());
    EXPECT_NE(game().getQuitConfirmMessage(), nullptr);
    game().getQuitConfirmMessage()->m_result = TRCMessage_Base::Result_Left;
    frame();
    EXPECT_EQ(game().getQuitConfirmMessage(), nullptr);
    EXPECT_TRUE(game().isPaused()); // cancelled: the pause menu stays
}

// ---- the chosen map

class ChosenMapTest : public PauseMenuTest
{
protected:
    ChosenMapTest()
    {
        m_game.addMap("e1m0", "world/e1m0.isc", 1, EpisodeID_1, 1);
        m_game.addMap("e1m2", "world/e1m2.isc", 3, EpisodeID_1, 3);
        m_game.addMap("e1m2b", "world/e1m2b.isc", 4, EpisodeID_1, 4);
        m_game.addMap("e1m4", "world/e1m4.isc", 5, EpisodeID_1, 5);
        m_game.addMap("e1m4b", "world/e1m4b.isc", 6, EpisodeID_1, 6);
        m_game.addMap("e2m2", "world/e2m2.isc", 1, static_cast<EpisodeID>(2), 7);
        const std::pair<const char*, u32> menuIndexes[] = {{"world/e1m0.isc", 0},  {"world/e1m2.isc", 2},
                                                           {"world/e1m2b.isc", 2}, {"world/e1m4.isc", 4},
                                                           {"world/e1m4b.isc", 4}, {"world/e2m2.isc", 2}};
        for (MapConfig& map : m_game.config.m_maps)
        {
            for (const auto& [path, index] : menuIndexes)
            {
                if (map.m_path == Path(path))
                    map.m_menuIndex = index;
            }
        }
    }
};

TEST_F(ChosenMapTest, TheMapToContinueIsLoadedAtTheSamePlaceOfTheSameEpisodeWithItsCheckpoint)
{
    struct Case
    {
        const char* selected;
        const char* toContinue;
        const char* loaded;
        bool keepsCheckpoint;
    };
    const Case cases[] = {
        {"world/e1m2.isc", "world/e1m2b.isc", "world/e1m2b.isc", true}, // same place: continue
        {"world/e1m4.isc", "world/e1m4b.isc", "world/e1m4.isc", false}, // episode 1, place 4
        {"world/e1m2.isc", "world/e1m4b.isc", "world/e1m2.isc", false}, // another place
        {"world/e2m2.isc", "world/e1m2b.isc", "world/e2m2.isc", false}, // another episode
        {"world/e1m2.isc", "", "world/e1m2.isc", false},                // nothing to continue
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected);
        game().setKeepCheckpointData(false);
        m_game.universe().m_mapToContinue = Path(c.toContinue);
        game().setSelectedMap(Path(c.selected));
        game().UI_loadSelectedMap(true);
        EXPECT_TRUE(game().getMapToLoad() == Path(c.loaded));
        EXPECT_EQ(game().getKeepCheckpointData(), c.keepsCheckpoint);
        EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Loading);
    }
}

// A new game asked on the main menu starts from the first mission at the
// configuration's first map, with the request spent.
TEST_F(ChosenMapTest, TheFirstMissionStartsTheMainMenusNewGameAtTheFirstMap)
{
    struct NewGameMenu : LKF_GS_MainMenu_Mobile
    {
        void ask() { setFlag(MainMenuFlag_NewGameRequested, true); }
    };
    NewGameMenu menu;
    menu.ask();
    game().setGameScreen(&menu);
    game().UI_StartSelectionMap();
    validate(m_map, StringID(0x80C92906u));
    frame();
    EXPECT_FALSE(menu.hasFlag(LKF_GS_MainMenu_Mobile::MainMenuFlag_NewGameRequested));
    EXPECT_TRUE(game().getMapToLoad() == Path("world/e1m0.isc"));
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_Loading);
    game().setGameScreen(nullptr);
}

TEST_F(ChosenMapTest, ALockedMapLoadsOnlyWhenForced)
{
    game().setSelectedMap(Path("world/e1m4.isc"));
    ASSERT_TRUE(game().UI_IsLockedMap(Path("world/e1m4.isc")));
    game().UI_loadSelectedMap(false);
    EXPECT_FALSE(game().isMapLoadRequested());
    EXPECT_NE(game().getMenuState(), LKF_GameManager::MenuState_Loading);
    game().UI_loadSelectedMap(true);
    EXPECT_TRUE(game().isMapLoadRequested());
    EXPECT_TRUE(game().getMapToLoad() == Path("world/e1m4.isc"));
}
} // namespace

// ---- the map menu's page swiper

namespace
{
// An actor carrying a swiper, placed at x 1000 as a scene would load it.
struct SwiperActor
{
    SwiperActor()
    {
        swiper = new (MemoryId::mId_Component) LKF_TouchSwiperComponent();
        swiper->setActor(&actor);
        actor.addComponent(swiper);
        actor.set2DPos(Vec2d(1000.0f, 300.0f));
        swiper->onActorLoaded(Pickable::HotReloadType_Default);
    }
    void touch(u32 state, f32 x, f32 dx)
    {
        TouchDataList touches;
        TouchData data;
        data.state = state;
        data.screenPos = Vec2d(x, 0.0f);
        data.screenDelta = Vec2d(dx, 0.0f);
        touches.push_back(data);
        swiper->Receive(touches);
    }
    // A drag of 'distance' units over 'frames' frames of 'dt', then release.
    void drag(f32 distance, u32 frames, f32 dt)
    {
        touch(TouchData::State_Began, 500.0f, 0.0f);
        for (u32 i = 1; i <= frames; ++i)
        {
            touch(TouchData::State_Moved, 500.0f + distance * static_cast<f32>(i) / static_cast<f32>(frames),
                  distance / static_cast<f32>(frames));
            swiper->Update(dt);
        }
        touch(TouchData::State_Ended, 500.0f + distance, 0.0f);
    }
    void settle()
    {
        for (u32 i = 0; i < 400 && swiper->isMoving(); ++i)
            swiper->Update(Frame);
    }
    Actor actor;
    LKF_TouchSwiperComponent* swiper = nullptr;
};
} // namespace

// The pages are the bound children named like thumbnails; a requested page
// is taken at activation (clamped to the pages) and told to the game
// manager, as each page change is.
TEST_F(PauseMenuTest, TheSwiperTakesTheRequestedPageAtActivationAndTellsTheGameManager)
{
    SwiperActor strip;
    strip.swiper->onBecomeActive();
    EXPECT_EQ(strip.swiper->getPageCount(), LKF_TouchSwiperComponent::DefaultPageCount); // no children
    EXPECT_EQ(strip.swiper->getPageWidth(), LKF_TouchSwiperComponent::DefaultPageWidth);

    Actor pages[4];
    const std::pair<const char*, f32> children[] = {
        {"maps_thumbnails_1", 100.0f}, {"other", 50.0f}, {"maps_thumbnails_2", 700.0f}, {"maps_thumbnails_3", 1300.0f}};
    for (u32 i = 0; i < 4; ++i)
    {
        pages[i].setUserFriendly(String8(children[i].first));
        pages[i].set2DPos(Vec2d(children[i].second, 0.0f));
        strip.actor.getBindHandler().addChild(&pages[i], false);
    }
    struct Case
    {
        u32 requested;
        u32 index;
    };
    for (const Case& c : {Case{2, 2}, Case{0, 2}, Case{9, 2}, Case{1, 1}})
    {
        SCOPED_TRACE(c.requested);
        game().updateSelectedMissionIndex(5, true);
        strip.swiper->goToPosition(c.requested);
        strip.swiper->onBecomeInactive();
        strip.swiper->onBecomeActive();
        EXPECT_EQ(strip.swiper->getPageCount(), 3u);
        EXPECT_EQ(strip.swiper->getPageWidth(), 600.0f);
        EXPECT_EQ(strip.swiper->getIndex(), c.index);
        EXPECT_EQ(game().getSelectedMissionIndex(), c.index);
        if (c.requested != 0)
        {
            EXPECT_EQ(strip.actor.get2DPos().x, 1000.0f - 600.0f * static_cast<f32>(c.index));
        }
    }

    // The menu's previous and next actions move one page while pages remain.
    strip.swiper->Receive(0u, 1.0f, StringID(LKF_TouchSwiperComponent::ActionNext));
    EXPECT_EQ(strip.swiper->getIndex(), 2u);
    EXPECT_TRUE(strip.swiper->isMoving());
    EXPECT_EQ(game().getSelectedMissionIndex(), 2u);
    strip.settle();
    EXPECT_FALSE(strip.swiper->isMoving());
    EXPECT_EQ(strip.actor.get2DPos().x, 1000.0f - 1200.0f);
    strip.swiper->Receive(0u, 1.0f, StringID(LKF_TouchSwiperComponent::ActionNext)); // last page
    EXPECT_FALSE(strip.swiper->isMoving());
    strip.swiper->Receive(0u, 1.0f, StringID(LKF_TouchSwiperComponent::ActionPreviousExtra)); // not enabled
    EXPECT_EQ(strip.swiper->getIndex(), 2u);
    strip.swiper->Receive(0u, 1.0f, StringID(LKF_TouchSwiperComponent::ActionPrevious));
    EXPECT_EQ(strip.swiper->getIndex(), 1u);
    for (Actor& page : pages)
        strip.actor.getBindHandler().removeChild(&page);
    strip.swiper->onBecomeInactive();
}

// Seven pages of 724: a slow drag changes page past a quarter page, a flick
// jumps pages by its speed, and the ends hold.
TEST_F(PauseMenuTest, TheSwiperSnapsSlowDragsAndJumpsOnFlicks)
{
    struct Case
    {
        const char* name;
        u32 from;
        f32 distance; // negative: the strip pulled left
        u32 frames;
        f32 dt;
        u32 to;
    };
    const Case cases[] = {
        {"0.3 page left", 2, -0.3f * 724.0f, 30, 0.05f, 3},
        {"0.2 page left", 2, -0.2f * 724.0f, 30, 0.05f, 2},
        {"0.3 page right", 2, 0.3f * 724.0f, 30, 0.05f, 1},
        {"right at the first page", 0, 0.4f * 724.0f, 30, 0.05f, 0},
        {"left at the last page", 6, -0.4f * 724.0f, 30, 0.05f, 6},
        {"flick of 3000 per second", 0, -600.0f, 4, 0.05f, 3},
        {"flick near the end", 5, -600.0f, 4, 0.05f, 6},
        {"flick of 4500 per second", 1, -900.0f, 4, 0.05f, 5}, // floor(4.5) pages
        {"flick to the right", 6, 900.0f, 4, 0.05f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SwiperActor strip;
        strip.swiper->goToPosition(c.from);
        strip.swiper->onBecomeActive();
        strip.drag(c.distance, c.frames, c.dt);
        EXPECT_EQ(strip.swiper->getIndex(), c.to);
        EXPECT_EQ(game().getSelectedMissionIndex(), c.to);
        EXPECT_TRUE(strip.swiper->isMoving());
        strip.settle();
        EXPECT_NEAR(strip.actor.get2DPos().x, 1000.0f - 724.0f * static_cast<f32>(c.to), 0.01f);
        strip.swiper->onBecomeInactive();
    }

    // A move takes one step duration per page: four pages, four seconds.
    SwiperActor strip;
    strip.swiper->goToPosition(1);
    strip.swiper->onBecomeActive();
    strip.drag(-900.0f, 4, 0.05f);
    ASSERT_EQ(strip.swiper->getIndex(), 5u);
    for (u32 i = 0; i < 15; ++i)
        strip.swiper->Update(0.25f);
    EXPECT_TRUE(strip.swiper->isMoving());
    strip.swiper->Update(0.25f);
    EXPECT_FLOAT_EQ(strip.actor.get2DPos().x, 1000.0f - 5.0f * 724.0f);
    strip.swiper->onBecomeInactive();
}

// The mission map opened from the main menu shows the page of the map to
// continue, or the episode's last unlocked map; while the strip moves
// nothing on the map is selected.
TEST_F(ChosenMapTest, TheMissionMapOpensOnTheMapToContinueAndSelectsNothingWhileItsStripMoves)
{
    World world;
    Scene scene;
    world.addScene(&scene);
    SwiperActor strip;
    scene.registerPickable(&strip.actor);
    m_map->setWorld(&world);
    m_game.level("e1m0")->m_visited = true;
    m_game.level("e1m2")->m_visited = true;

    struct Case
    {
        const char* toContinue;
        bool recentre;
        u32 page;
    };
    const Case cases[] = {
        {"world/e1m4b.isc", true, 4},  // the map to continue, in this episode
        {"world/e2m2.isc", true, 2},   // another episode: the last unlocked map
        {"world/e1m4b.isc", false, 2}, // not asked: the page stays
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.toContinue);
        m_game.universe().m_mapToContinue = Path(c.toContinue);
        game().setMissionMapRecentreRequested(c.recentre);
        game().UI_StartSelectionMap();
        EXPECT_FALSE(game().isMissionMapRecentreRequested());
        strip.swiper->onBecomeActive(); // the menu's actors come in
        EXPECT_EQ(strip.swiper->getIndex(), c.page);
        EXPECT_EQ(game().getSelectedMissionIndex(), c.page);
        strip.swiper->onBecomeInactive();
        game().UI_StopSelectionMap();
    }

    game().UI_StartSelectionMap();
    strip.swiper->onBecomeActive();
    game().updateSelectedMissionIndex(0, true);
    EXPECT_EQ(m_map->getLastPadCursorItem(), m_map->getItem(StringID(0x80C92906u)));
    strip.swiper->Receive(0u, 1.0f, StringID(LKF_TouchSwiperComponent::ActionPrevious)); // page 2 to 1
    ASSERT_TRUE(strip.swiper->isMoving());
    frame();
    EXPECT_EQ(m_map->getLastPadCursorItem(), nullptr);
    strip.swiper->onBecomeInactive();
    scene.unregisterPickable(&strip.actor, false);
    scene.processUnregisterPending(false);
    m_map->setWorld(nullptr);
    world.removeScene(&scene);
}

// ---- the chosen mission's panel and the episodes

namespace
{
WikiItem entry(const char* map, bool collectible)
{
    WikiItem item;
    item.m_mapPath = Path(map);
    item.m_isCollectible = collectible;
    return item;
}
} // namespace

// The chosen mission hands its collectible shortcut to the encyclopaedia,
// shows its collectibles actor when the map has collectibles and is locked
// when the map has no entry at all; leaving the map turns the shortcut off.
TEST_F(ChosenMapTest, TheChosenMissionShowsItsEncyclopaediaEntriesAndLocksAMapWithoutAny)
{
    const StringID menuId("map_menu_episode_3");
    ItemMenu map(menuId);
    struct Mission
    {
        u32 itemId;
        const char* path;
        const char* collectibles;
    };
    const Mission missions[] = {{0x80C92906u, "world/e1m0.isc", "collectibles_encart_1"},
                                {0x5723A876u, "world/e1m2.isc", "collectibles_encart_2"},
                                {0xCD683EB1u, "world/e1m2b.isc", "collectibles_encart_3"}};
    for (const Mission& mission : missions)
    {
        map.add<UIItemBasic>(StringID(mission.itemId))->setLinkedPath(Path(mission.path));
        map.add<ShownItem>(StringID(mission.collectibles));
    }
    m_menus.registerUIMenu(&map);
    game().addEpisode(static_cast<EpisodeID>(3), menuId);
    game().setCurrentEpisode(static_cast<EpisodeID>(3));
    for (const char* visited : {"e1m0", "e1m2", "e1m2b"})
        m_game.level(visited)->m_visited = true;

    LKF_WikiManager wiki;
    LKF_WikiManager::s_instance = &wiki;
    wiki.addItem(entry("world/e1m0.isc", false));
    wiki.addItem(entry("world/e1m2.isc", true));
    wiki.addItem(entry("world/e1m2.isc", false));

    // The first mission is never locked, not even with its map unvisited.
    struct Case
    {
        u32 mission;
        bool visited;
        bool collectiblesShown;
        bool locked;
    };
    game().UI_StartSelectionMap();
    const Case cases[] = {{1, true, true, false},
                          {2, true, false, true},
                          {0, true, false, false},
                          {1, false, true, true},
                          {0, false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mission << (c.visited ? " visited" : " unvisited"));
        m_game.level(c.mission == 0 ? "e1m0" : "e1m2")->m_visited = c.visited;
        game().updateSelectedMissionIndex(c.mission, true);
        frame();
        EXPECT_TRUE(game().getSelectedMap() == Path(missions[c.mission].path));
        EXPECT_TRUE(wiki.getCurrentMapPath() == Path(missions[c.mission].path));
        EXPECT_TRUE(wiki.isMenuShortcutActive());
        EXPECT_TRUE(game().isConfirmPanelShown());
        EXPECT_EQ(map.getChildComponent(StringID(missions[c.mission].collectibles), false)->getIsDisplay(),
                  c.collectiblesShown);
        EXPECT_EQ(map.getChildComponent(StringID(missions[c.mission].itemId), false)->getIsLocked(), c.locked);
    }
    // An encyclopaedia without any entry has none for any map: the chosen
    // mission is locked too, but for the first.
    LKF_WikiManager empty;
    LKF_WikiManager::s_instance = &empty;
    m_game.level("e1m0")->m_visited = true;
    m_game.level("e1m2")->m_visited = true;
    game().updateSelectedMissionIndex(1, true);
    frame();
    EXPECT_TRUE(map.getChildComponent(StringID(missions[1].itemId), false)->getIsLocked());
    game().updateSelectedMissionIndex(0, true);
    frame();
    EXPECT_FALSE(map.getChildComponent(StringID(missions[0].itemId), false)->getIsLocked());
    LKF_WikiManager::s_instance = &wiki;
    game().UI_StopSelectionMap();
    EXPECT_FALSE(wiki.isMenuShortcutActive());
    LKF_WikiManager::s_instance = nullptr;
    m_menus.unregisterUIMenu(&map);
}

// The panel's ten collectible icons describe the current map: its count
// from the map list (ten for a map not listed), lit when either bit set of
// the level's record has the collectible.
TEST_F(ChosenMapTest, TheCollectibleIconsFollowTheMapsCountAndBothFoundBitSets)
{
    for (MapConfig& listed : m_game.config.m_maps)
    {
        if (listed.m_path == Path("world/e1m2.isc"))
            listed.m_mapValueA = 3;
    }
    m_game.level("e1m2")->m_foundBits = 0x1;
    m_game.level("e1m2")->m_medals = 0x4;
    struct Case
    {
        const char* map;
        f32 intensities[LKF_GameManager::CollectibleIconCount];
    };
    const Case cases[] = {
        {"world/e1m2.isc", {1.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {"world/unlisted.isc", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases)
    {
        game().setCurrentMap(Path(c.map));
        for (u32 digit = 0; digit < LKF_GameManager::CollectibleIconCount; ++digit)
        {
            SCOPED_TRACE(testing::Message() << c.map << " icon " << digit);
            EXPECT_FLOAT_EQ(game().getCollectibleIconIntensity(digit), c.intensities[digit]);
        }
    }
}

namespace
{
class EpisodeDownloads : public DlcManager
{
public:
    u32 getContentState(ContentId episode) override { return states[episode]; }
    u32 getContentDownloadProgression(ContentId episode) override
    {
        ++progressionAsked[episode];
        return 50;
    }
    u32 states[5] = {eContentAvailable, eContentAvailable, eContentAvailable, eContentDownloading,
                     eContentNotDownloaded};
    u32 progressionAsked[5] = {};
};
} // namespace

// Episodes that are not downloaded keep their cover on the side menu;
// choosing one asks the main menu for it, choosing a downloaded one switches
// the map to it.
TEST_F(PauseMenuTest, TheSideMenuSwitchesToDownloadedEpisodesAndAsksForTheOthers)
{
    EpisodeDownloads downloads;
    const StringID secondMap("map_menu_episode_2");
    UIMenuInterface* second = menu(secondMap, {StringID(0x80C92906u)});
    game().addEpisode(static_cast<EpisodeID>(2), secondMap);
    constexpr u32 Covers[] = {0x76613320u, 0xD6CDEED9u, 0x9CFC4BE0u};
    for (u32 cover : Covers)
        m_side->addItem(StringID(cover));
    for (const char* tab : {"episode_2", "episode_4"})
        m_side->addItem(StringID(tab));

    game().UI_StartSelectionMap();
    EXPECT_FALSE(m_side->getItem(StringID(Covers[0]))->getIsDisplay()); // episode 2: downloaded
    EXPECT_TRUE(m_side->getItem(StringID(Covers[1]))->getIsDisplay());  // episode 3: downloading
    EXPECT_TRUE(m_side->getItem(StringID(Covers[2]))->getIsDisplay());  // episode 4: not downloaded
    frame();
    EXPECT_EQ(downloads.progressionAsked[3], 1u); // only the episode being downloaded
    EXPECT_EQ(downloads.progressionAsked[4], 0u);

    validate(m_side, StringID("episode_4"));
    frame();
    EXPECT_TRUE(game().isEpisodeRequested());
    EXPECT_FALSE(game().isEpisodeChanged());
    EXPECT_EQ(game().getCurrentEpisode(), EpisodeID_1);
    EXPECT_FALSE(m_map->getIsDisplay());
    EXPECT_FALSE(m_side->getIsDisplay());

    game().UI_StartSelectionMap();
    validate(m_side, StringID("episode_2"));
    frame();
    EXPECT_TRUE(game().isEpisodeChanged());
    EXPECT_EQ(game().getCurrentEpisode(), static_cast<EpisodeID>(2));
    EXPECT_EQ(game().getPauseMenu(), second);
    EXPECT_TRUE(second->getIsDisplay());
    EXPECT_FALSE(m_map->getIsDisplay());
}

// The page the swiper shows takes the pad cursor, and the side menu's
// diaries and back items lead to that mission's items, or to the episode
// tabs while the mission is locked.
TEST_F(ChosenMapTest, TheShownMissionTakesThePadCursorAndTheSideMenuLeadsToIt)
{
    ItemMenu map(StringID("map_menu_links"));
    UIItemBasic* missionItems[] = {map.add<UIItemBasic>(StringID(0x80C92906u)),
                                   map.add<UIItemBasic>(StringID(0x5723A876u))};
    missionItems[0]->setLinkedPath(Path("world/e1m0.isc"));
    missionItems[1]->setLinkedPath(Path("world/e1m2.isc")); // never visited: locked
    UIComponent* collectibles = map.add<UIComponent>(StringID("collectibles_encart_1"));
    ItemMenu side{StringID(LKF_GameManager::MapSideMenuId)};
    UIComponent* diaries = side.add<UIComponent>(StringID(0x364A1B06u));
    UIComponent* back = side.add<UIComponent>(StringID("ui_pause_back"));
    game().setMapMenus(&map, &side);
    const Vec2d right(1.0f, 0.0f);

    game().updateSelectedMissionIndex(0, true);
    EXPECT_EQ(m_menus.m_padCursorItem, missionItems[0]);
    EXPECT_EQ(collectibles->getNeighbour(Vec2d(0.0f, -1.0f)), StringID(0x80C92906u));
    EXPECT_EQ(diaries->getNeighbour(right), StringID(0x80C92906u));
    EXPECT_EQ(back->getNeighbour(right), StringID("collectibles_encart_1"));

    game().updateSelectedMissionIndex(1, false);
    EXPECT_EQ(m_menus.m_padCursorItem, missionItems[1]);
    EXPECT_EQ(diaries->getNeighbour(right), StringID("episode_4"));
    EXPECT_EQ(back->getNeighbour(right), StringID("episode_1"));
    m_menus.m_padCursorItem = nullptr;
    game().setMapMenus(nullptr, nullptr);
}

// ---- the gameplay overlay

namespace
{
// An item of the overlay whose display is the one asked for and whose
// friendly id is given (it has no actor to name it).
class ShownBasicItem : public UIItemBasic
{
public:
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    StringID getFriendlyID() const override { return id; }
    bool shown = false;
    StringID id;
};
} // namespace

// The overlay's buttons stand back in the comic strip (the pause button then
// takes the pad flags that keep it out of reach), the dog's without a dog
// that takes orders; the pause button frees a dog button left locked.
TEST_F(PauseMenuTest, TheOverlayButtonsStandBackInTheComicStripAndThePauseButtonFreesTheDogButton)
{
    ItemMenu hud{StringID(LKF_GameManager::HudMenuId)};
    ShownBasicItem* dogButton = hud.add<ShownBasicItem>(StringID(0xDAF7DDA3u));
    ShownBasicItem* pauseButton = hud.add<ShownBasicItem>(StringID(0x0199C11Du));
    pauseButton->id = StringID(0x0199C11Du);
    game().setHudEnabled(true);
    struct Case
    {
        bool comicStrip;
        bool pauseShown;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.comicStrip);
        dogButton->shown = true;
        game().setHud(&hud, c.comicStrip);
        game().UI_UpdateGameplay(Frame);
        EXPECT_FALSE(dogButton->getIsDisplay()); // no dog
        EXPECT_EQ(pauseButton->getIsDisplay(), c.pauseShown);
        EXPECT_EQ(pauseButton->getState() & 0x2A1u, c.pauseShown ? 0u : 0x2A1u);
    }

    dogButton->setIsLocked(true, UIItemInterface::UIState_LockedByGame);
    ASSERT_TRUE(hud.validate(pauseButton));
    game().UI_UpdateGameplay(Frame);
    EXPECT_FALSE(dogButton->getIsLocked());
    EXPECT_EQ(hud.getValidateItem(), nullptr);
    EXPECT_FALSE(game().isPaused()); // no game screen allows a pause here
    game().setHud(nullptr, false);
}

// The overlay comes back only while no menu is current: hidden when the
// mission map opens, it stays hidden until the map closes.
TEST_F(PauseMenuTest, TheOverlayComesBackOnlyOnceTheMissionMapHasClosed)
{
    ItemMenu hud{StringID(LKF_GameManager::HudMenuId)};
    game().setHudEnabled(true);
    game().setHud(&hud, false);
    game().UI_StartSelectionMap();
    m_menus.hideUIMenu(&hud);
    game().UI_UpdateGameplay(Frame);
    EXPECT_FALSE(hud.getIsDisplay());

    validate(m_side, StringID("ui_pause_back"));
    frame();
    ASSERT_EQ(game().getPauseMenu(), nullptr);
    game().UI_UpdateGameplay(Frame);
    EXPECT_TRUE(hud.getIsDisplay());
    game().setHud(nullptr, false);
}

// The menus take the pad layout with a pad connected or when the main
// controller is one of the pad types.
TEST_F(PauseMenuTest, ThePadLayoutFollowsAConnectedPadOrTheMainControllersType)
{
    GameManagerTest::PadInput input;
    InputAdapter::Controller controller;
    ASSERT_EQ(input.addController(&controller), 0u);
    struct Case
    {
        i32 padType;
        bool connected;
        u32 mainController;
        bool padMode;
    };
    const Case cases[] = {{7, false, 0, true},
                          {12, false, 0, true},
                          {10, false, 0, false},
                          {10, true, 0, true},
                          {4, false, 0, false},
                          {1, false, 0xFFFFFFFFu, false},
                          {InputAdapter::TouchScreenPadType, false, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.padType << " connected " << c.connected);
        controller.padType = c.padType;
        input.connected = c.connected;
        game().setMainIndexPlayer(0, c.mainController);
        game().UI_StartPause();
        EXPECT_EQ(game().isPadMode(), c.padMode);
        game().UI_startClosed();
    }
}
