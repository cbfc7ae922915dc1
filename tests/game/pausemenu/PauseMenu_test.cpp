// The pause menu and the mission map driven through the game manager: the
// menu states with the pause levels, the items that close them, the map
// chosen on the mission map and the checkpoint data kept when the map to
// continue is loaded.

#include "../gamemanager/GameManagerTestSupport.h"
#include "EngineObjects.h"
#include "PlainGFXAdapter.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
}

TEST_F(PauseMenuTest, TheQuitItemAsksForConfirmationAndOnlyTheQuitAnswerLeaves)
{
    LKF_TRCManagerAdapter messages;
    messages.init();
    // Tracking hears the quit: the time at the current checkpoint ends.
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

// The share item sends a valid screenshot once and invalidates it; without
// a valid screenshot nothing is sent.
TEST_F(PauseMenuTest, TheShareItemSendsEachScreenshotOnce)
{
    ScreenshotScreen screen;
    ScreenshotSender system;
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
    }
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
