// The characters' diaries and the clues, driven as the game manager drives
// them: a scripted diary session over a menu built by hand, the pages each
// character offers, the page dots, and a clue zone's timeline with its icon,
// countdown and reveal on the clue screen.

#include "../gamemanager/GameManagerTestSupport.h"
#include "../gamemanager/TrackingModuleOn.h"
#include "MenuScreenFixture.h"

#include "LogLineCapture.h"
#include "PlainGFXAdapter.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/CharactersDiaries/LKF_CharDiaNavigation.h"
#include "LKF/CharactersDiaries/LKF_CharDiaPageViewer.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/LocalisationId.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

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
// An item of a hand-built menu: what the screens write to it reads back.
class TestItem : public UIItem
{
public:
    explicit TestItem(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    void setText(const String8& value) override { text = value.cStr(); }
    void setLoc(const LocalisationId& id) override { loc = id.m_id; }
    bool shown = false;
    std::string text;
    u32 loc = 0;
};

// A menu whose children are test items; selection and validation are kept
// as plain pointers.
class TestMenu : public UIMenuBasic
{
public:
    explicit TestMenu(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    UIComponent* getChildComponent(const StringID& id, bool) const override
    {
        const auto found = items.find(id.getId());
        return found != items.end() ? found->second.get() : nullptr;
    }
    void select(UIItem* item) override { selected = item; }
    UIItem* getSelectedItem() const override { return selected; }
    UIItem* getValidateItem(bool) const override { return validated; }
    void resetValidateState() override { validated = nullptr; }
    bool valide(i32, const StringID&) override
    {
        validated = selected;
        return true;
    }
    TestItem* add(u32 id)
    {
        items[id] = std::make_unique<TestItem>(id);
        return items[id].get();
    }
    TestItem* item(u32 id) { return items.count(id) != 0 ? items[id].get() : nullptr; }

    std::map<u32, std::unique_ptr<TestItem>> items;
    UIItem* selected = nullptr;
    UIItem* validated = nullptr;
    bool shown = false;
};

// The menus' game (see MenuScreenFixture.h) with actors of its own and a
// main player actor.
class HudWorld : public ZOR::Test::MenuScreenWorld
{
protected:
    ~HudWorld() override
    {
        for (auto& actor : m_actors)
            if (auto* menu = actor->GetComponent<UIMenuBasic>())
                m_menus.unregisterUIMenu(menu);
        m_actors.clear();
    }
    // A menu on an actor of its own, registered with the menu manager.
    TestMenu* makeMenu(u32 id)
    {
        auto* menu = new TestMenu(id);
        Actor* actor = makeActor();
        actor->addComponent(menu);
        menu->setActor(actor);
        m_menus.registerUIMenu(menu);
        return menu;
    }
    Actor* makeActor()
    {
        m_actors.push_back(std::make_unique<Actor>());
        return m_actors.back().get();
    }
    void setPlayer() { game().setMainActivePlayer(ActorRef(makeActor()->getRef())); }

    std::vector<std::unique_ptr<Actor>> m_actors;
};

// ---- diaries

std::vector<u8> recordBytes(CharactersDiariesSave record)
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary serializer(&archive, false);
        record.Serialize(&serializer, 0);
    }
    // Without the data version word the serializer starts with.
    return std::vector<u8>(archive.getData() + 4, archive.getData() + archive.getLength());
}

using ZOR::Test::MenuSounds;

class DiarySession : public HudWorld
{
protected:
    DiarySession()
    {
        LKF_CharDiaManager::s_instance = &m_diary;
        LKF_GameManagerConfig_Template& config = m_game.config;
        // One map (the current one): pages 0-2 of character 0, page 0 of
        // character 1, 0-3 of character 2 (page 1 skipped), nothing of
        // character 3 (its only page skipped), 0-20 of character 4 (past
        // its row of texts).
        CharDiaMapConfig map;
        const u32 limits[] = {2, 0, 3, 0, 20};
        for (u32 c = 0; c < 5; ++c)
            map.m_diaryValues[c] = limits[c];
        config.m_charDiaMaps.push_back(map);
        ChardiaJumpCharConfig skipTwo;
        skipTwo.m_character = 2;
        for (i32& page : skipTwo.m_pageJumps)
            page = -1;
        skipTwo.m_pageJumps[3] = 1;
        config.m_charDiaJumps.push_back(skipTwo);
        ChardiaJumpCharConfig skipThree = skipTwo;
        skipThree.m_character = 3;
        skipThree.m_pageJumps[3] = 0;
        config.m_charDiaJumps.push_back(skipThree);
        for (u32 i = 0; i < 5 * 14; ++i)
            config.m_charDiaPageIds.push_back(1000 + i);

        m_menu = makeMenu(LKF_CharDiaManager::MenuId);
        const u32 children[] = {LKF_CharDiaManager::PageText,      LKF_CharDiaManager::PageNumberText,
                                LKF_CharDiaManager::PageCountText, LKF_CharDiaManager::BackItem,
                                LKF_CharDiaManager::ArrowLabelA,   LKF_CharDiaManager::ArrowLabelB};
        for (u32 id : children)
            m_menu->add(id);
        m_diary.init();
        m_diary.setNavigation(&m_navigation);
        m_diary.setMenuSettled(true);
    }
    ~DiarySession() override { LKF_CharDiaManager::s_instance = nullptr; }

    struct GameAccess : LKF_GameManager
    {
        static void addEpisode(LKF_GameManager& game, EpisodeID episode, u32 menuId)
        {
            EpisodeData data;
            data.m_menuId = StringID(menuId);
            (game.*(&GameAccess::m_episodes))[episode] = data;
        }
        static void setMenuState(LKF_GameManager& game, u32 state)
        {
            game.*(&GameAccess::m_menuState) = static_cast<decltype(m_menuState)>(state);
        }
    };
    // The current episode's map-selection menu (the game manager's layer 0),
    // shown.
    TestMenu* makeMapMenu()
    {
        constexpr u32 MapMenuId = 0x3A5C0E71u;
        TestMenu* map = makeMenu(MapMenuId);
        GameAccess::addEpisode(game(), static_cast<EpisodeID>(1), MapMenuId);
        game().setCurrentEpisode(static_cast<EpisodeID>(1));
        map->shown = true;
        return map;
    }

    void frames(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
        {
            m_diary.Update(0.25f);
            m_navigation.Update(0.25f);
        }
    }
    std::string text(u32 id) { return m_menu->item(id)->text; }
    u32 shownText() { return m_menu->item(LKF_CharDiaManager::PageText)->loc; }

    LKF_CharDiaManager m_diary;
    LKF_CharDiaNavigation m_navigation;
    TestMenu* m_menu = nullptr;
};

TEST_F(DiarySession, OpenChooseCharacterAndPagesCloseSavesTheRecordOnce)
{
    // An older save with two lists: the diary completes it to five.
    m_game.universe().m_diaries.m_characterLists.resize(2);
    m_game.universe().m_diaries.m_characterLists[0].m_pagesRead.push_back(1);

    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    ASSERT_TRUE(m_diary.isOpen());
    EXPECT_TRUE(game().isPaused()); // opened from play
    ASSERT_EQ(m_diary.getReadRecord().m_characterLists.size(), 5u);

    // The first frame shows the last available page of character 0.
    frames(1);
    EXPECT_EQ(shownText(), 1002u);
    EXPECT_EQ(text(LKF_CharDiaManager::PageNumberText), "3");
    EXPECT_EQ(text(LKF_CharDiaManager::PageCountText), "3");
    // Turning pages wraps: 3 -> 1 -> 2.
    m_navigation.SwitchPage(true);
    EXPECT_EQ(shownText(), 1000u);
    m_navigation.SwitchPage(true);
    EXPECT_EQ(shownText(), 1001u);

    // Character 2 opens on its last page: index 3 (page 1 is skipped), the
    // third of three.
    m_navigation.validateActorWithIndex(2);
    EXPECT_EQ(shownText(), 1000u + 2 * 14 + 3);
    EXPECT_EQ(text(LKF_CharDiaManager::PageNumberText), "3");
    m_navigation.SwitchPage(false);
    EXPECT_EQ(shownText(), 1000u + 2 * 14 + 2);
    // Character 1 has a single page: turning keeps it.
    m_navigation.validateActorWithIndex(1);
    m_navigation.SwitchPage(true);
    EXPECT_EQ(shownText(), 1000u + 14);
    EXPECT_EQ(m_navigation.getCurrentPage(), 0);
    EXPECT_FALSE(m_diary.hasSeveralPages());

    // Close once the menu has slid in; the slide-out ends with the save.
    frames(3);
    ASSERT_TRUE(m_diary.isMenuSettled());
    LKF_EventCharDiarOpen close;
    m_game.events.broadcastEvent(&close);
    EXPECT_FALSE(m_diary.isOpen());
    EXPECT_TRUE(m_game.manager->saves.empty());
    frames(3);
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(m_game.manager->saves, std::vector<u32>{LKF_CharDiaManager::SaveTag});
    const std::vector<u8> expected = {
        0, 0, 0, 5,                                     // five lists
        0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 2, // character 0: pages 1, 3, 2
        0, 0, 0, 1, 0, 0, 0, 1,                         // character 1: page 1
        0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2,             // character 2: pages 3, 2
        0, 0, 0, 0, 0, 0, 0, 0,                         // characters 3 and 4
    };
    EXPECT_EQ(recordBytes(m_game.universe().m_diaries), expected);

    // Reading the same pages again changes nothing: no second save.
    m_game.events.broadcastEvent(&open);
    frames(3);
    m_navigation.validateActorWithIndex(1);
    m_game.events.broadcastEvent(&close);
    frames(3);
    EXPECT_EQ(m_game.manager->saves.size(), 1u);
}

// The diary's sounds come from its menu's extract menu component: open,
// a page turned, a turn with a single page, the close and its end.
TEST_F(DiarySession, TheMenuSoundsPlayThroughTheMenusSoundPlayer)
{
    MenuSounds sounds(*m_menu->getActor(), m_game.events);
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1);
    m_navigation.SwitchPage(true);
    m_navigation.validateActorWithIndex(1);
    m_navigation.SwitchPage(true);
    frames(3);
    LKF_EventCharDiarOpen close;
    m_game.events.broadcastEvent(&close);
    frames(3);
    EXPECT_EQ(sounds.heard, (std::vector<u32>{0, 4, 5, 1, 2}));
}

TEST_F(DiarySession, CharactersWithoutAShowablePageHideTheText)
{
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1);
    ASSERT_EQ(shownText(), 1002u);
    // Character 3's only page is skipped: nothing is read before the list.
    m_navigation.validateActorWithIndex(3);
    EXPECT_EQ(m_navigation.getPageCount(), 0u);
    EXPECT_EQ(m_diary.getCountReadForCharacter(3), 0u);
    // Character 4's limit runs past its row of page texts: its last pages
    // have no text and are not shown.
    m_navigation.validateActorWithIndex(4);
    EXPECT_EQ(m_navigation.getPageCount(), 21u);
    EXPECT_EQ(m_diary.getCountReadForCharacter(4), 0u);
    m_navigation.SwitchPage(true); // wraps to page index 0, which has a text
    EXPECT_EQ(shownText(), 1000u + 4 * 14);
}

// A map's page limit comes from level data: one far past any page is
// bounded (one log line naming the field and the value) and the page list
// is built in bounded time; ordinary limits keep their pages.
TEST_F(DiarySession, AHostilePageLimitIsBoundedAndOrdinaryLimitsKeepTheirPages)
{
    struct Row
    {
        u32 limit;
        u32 pages;
        const char* logged; // empty: no log line
    } rows[] = {
        {0xFFFFFFFFu, 1025u, "asks diaryValues = 4294967295, above the limit of 1024"},
        {1024u, 1025u, ""},
        {2u, 3u, ""},
    };
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1);
    for (const Row& row : rows)
    {
        m_game.config.m_charDiaMaps[0].m_diaryValues[0] = row.limit;
        ZOR::Test::LogLineCapture log;
        m_navigation.validateActorWithIndex(0);
        frames(2);
        EXPECT_EQ(m_navigation.getPageCount(), row.pages) << row.limit;
        if (row.logged[0] != '\0')
        {
            EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
        }
        else
        {
            EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
        }
    }
    // The ordinary limit shows the last page of character 0 again.
    EXPECT_EQ(shownText(), 1002u);
}

TEST_F(DiarySession, ASilentCloseEndsAtOnceAndStillSaves)
{
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1); // still sliding in
    ASSERT_FALSE(m_diary.isMenuSettled());
    LKF_EventCharDiarOpen silent;
    silent.setCloseNow(true);
    m_game.events.broadcastEvent(&silent);
    EXPECT_FALSE(m_diary.isOpen());
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(m_game.manager->saves.size(), 1u);
    frames(4);
    EXPECT_EQ(m_game.manager->saves.size(), 1u);
}

TEST_F(DiarySession, QuickLongSwipesTurnPages)
{
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1);
    ASSERT_EQ(shownText(), 1002u);
    auto swipe = [this](f32 dx, f32 seconds)
    {
        TouchDataList touches;
        touches.push_back(TouchData());
        touches[0].state = TouchData::State_Began;
        m_navigation.Receive(touches);
        m_navigation.Update(seconds);
        touches[0].state = TouchData::State_Moved;
        touches[0].screenPrevPos = Vec2d(500.0f, 300.0f);
        touches[0].screenPos = Vec2d(500.0f + dx, 300.0f);
        m_navigation.Receive(touches);
        touches[0].state = TouchData::State_Ended;
        m_navigation.Receive(touches);
    };
    swipe(80.0f, 0.2f); // to the right: the previous page
    EXPECT_EQ(shownText(), 1001u);
    swipe(-80.0f, 0.2f); // to the left: the next page
    EXPECT_EQ(shownText(), 1002u);
    swipe(-80.0f, 0.6f); // too slow
    swipe(-40.0f, 0.2f); // too short
    EXPECT_EQ(shownText(), 1002u);
}

TEST_F(DiarySession, OpenedOverThePauseMenuItLeavesThatPauseAlone)
{
    game().pause(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    ASSERT_TRUE(m_diary.isOpen());
    EXPECT_FALSE(m_diary.didPauseGame());
    frames(3);
    LKF_EventCharDiarOpen close;
    m_game.events.broadcastEvent(&close);
    frames(3);
    EXPECT_FALSE(m_diary.isOpen());
    EXPECT_EQ(game().getCurrentPauseLevel(), static_cast<u32>(GamePauseLevel_SystemMessage));
    game().resume(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
}

// Opened from the map-selection screen the diary hides that menu for its
// time instead of pausing, and gives it back only while the screen is still
// the map selection.
TEST_F(DiarySession, OpenedFromTheMapSelectionItHidesThatMenuUntilClosed)
{
    TestMenu* mapMenu = makeMapMenu();
    for (const bool stillThere : {true, false})
    {
        SCOPED_TRACE(stillThere ? "back to the map selection" : "the map selection left meanwhile");
        GameAccess::setMenuState(game(), LKF_GameManager::MenuState_MapOpen);
        mapMenu->shown = true;
        LKF_EventCharDiarOpen open;
        open.setOpen(true);
        m_game.events.broadcastEvent(&open);
        ASSERT_TRUE(m_diary.isOpen());
        EXPECT_FALSE(m_diary.didPauseGame());
        EXPECT_FALSE(game().isPaused());
        frames(1);
        EXPECT_FALSE(mapMenu->shown);
        frames(3);
        if (!stillThere)
            GameAccess::setMenuState(game(), LKF_GameManager::MenuState_Closed);
        LKF_EventCharDiarOpen close;
        m_game.events.broadcastEvent(&close);
        frames(3);
        ASSERT_FALSE(m_diary.isOpen());
        EXPECT_EQ(mapMenu->shown, stillThere);
    }
}

// The swipe hint shows on the first page of a character with several pages
// while no pad is connected; the pad hints show while one is. A pad that
// comes or goes changes them at once.
TEST_F(DiarySession, APadConnectedSwapsTheSwipeHintForThePadHints)
{
    struct Pad : InputAdapter
    {
        bool isGamePadConnected() override { return connected; }
        bool connected = false;
    } pad;
    InputAdapter* previousInput = Singletons::m_this->m_inputAdapter;
    Singletons::m_this->m_inputAdapter = &pad;
    // Children on actors of their own: the swipe hint and the two pad hints
    // with their textures.
    const auto childActor = [this](u32 id)
    {
        Actor* actor = makeActor();
        m_menu->add(id)->setActor(actor);
        return actor;
    };
    Actor* swipe = childActor(LKF_CharDiaManager::SwipeHint);
    std::vector<TextureGraphicComponent*> hints;
    for (u32 id : {LKF_CharDiaManager::PadHintA, LKF_CharDiaManager::PadHintB})
    {
        Actor* actor = childActor(id);
        auto* texture = new TextureGraphicComponent();
        actor->addComponent(texture);
        texture->setActor(actor);
        hints.push_back(texture);
    }
    const auto expectHints = [&](bool swipeShown, f32 padAlpha)
    {
        EXPECT_EQ(swipe->isEnabled(), swipeShown);
        for (const TextureGraphicComponent* hint : hints)
            EXPECT_FLOAT_EQ(hint->getAlpha(), padAlpha);
    };

    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1);
    m_navigation.SwitchPage(true); // page 1 of 3 of character 0
    ASSERT_EQ(text(LKF_CharDiaManager::PageNumberText), "1");
    expectHints(true, 0.0f);
    LKF_EventActivateGamePad changed;
    pad.connected = true;
    m_diary.onEvent(&changed);
    expectHints(false, 1.0f);
    pad.connected = false;
    m_diary.onEvent(&changed);
    expectHints(true, 0.0f);
    // Past the first page the swipe hint stays off, pad or not.
    m_navigation.SwitchPage(true);
    expectHints(false, 0.0f);
    m_diary.onEvent(&changed);
    expectHints(false, 0.0f);
    // A single page: no swipe hint either.
    m_navigation.validateActorWithIndex(1);
    m_diary.onEvent(&changed);
    expectHints(false, 0.0f);
    Singletons::m_this->m_inputAdapter = previousInput;
}

TEST_F(DiarySession, UnloadingTheResourcesStillFinishesTheCloseAndSaves)
{
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(3);
    m_diary.onUnloadRessources(); // closes, and the diaries world goes
    frames(3);
    EXPECT_FALSE(m_diary.isOpen());
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(m_game.manager->saves.size(), 1u);
}

// From play the diary never opens while there is a player; without one
// (front end) only while the map-selection menu shows and nothing else
// holds the screen. From the pause menu it opens whenever nothing loads and
// no player (or a player's controller) refuses.
TEST_F(DiarySession, WhenTheDiaryMayOpen)
{
    TestMenu* mapMenu = makeMapMenu();
    LKF_ClueManager clues;
    LKF_ClueManager::s_instance = &clues;

    struct Case
    {
        const char* what;
        bool inGame, inPause;
    };
    const Case cases[] = {
        {"front end, map menu shown", true, true},
        {"map menu hidden", false, true},
        {"a player", false, false},
        {"loading", false, false},
        {"diary open", false, true},
        {"diary sliding", false, true},
        {"encyclopaedia open", false, true},
        {"encyclopaedia not at rest", false, true},
        {"clue screen open", false, true},
        {"paused", false, true},
    };
    for (u32 i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // A fresh encyclopaedia each time: closed, its close finalised.
        LKF_WikiManager wiki;
        LKF_WikiManager::s_instance = &wiki;
        mapMenu->shown = i != 1;
        game().setMainActivePlayer(ActorRef());
        if (i == 2)
            setPlayer(); // an actor without the player controller
        game().setLoadingScreenActive(i == 3);
        m_diary.setOpen(i == 4);
        m_diary.setMenuSettled(i != 5);
        wiki.setOpen(i == 6);
        wiki.setMenuSettled(i != 7);
        clues.setOpen(i == 8);
        if (i == 9)
        {
            ASSERT_TRUE(game().pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu));
        }
        EXPECT_EQ(m_diary.canBeOpenInGame(), c.inGame);
        EXPECT_EQ(LKF_CharDiaManager::canBeOpenInPause(), c.inPause);
        if (i == 9)
            game().resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
        LKF_WikiManager::s_instance = nullptr;
    }
    game().setLoadingScreenActive(false);
    LKF_ClueManager::s_instance = nullptr;
}

// The five thumbnails in a row under the navigation's actor, each with its
// "new" mark: a character is marked while it has no page read or fewer read
// than it has available here, whether selected or not; the diary knows
// whether any is marked.
TEST_F(DiarySession, ThumbnailsRowMarksAndTaps)
{
    ZOR::Test::PlainGFXAdapter gfx;
    gfx.setResolution(960, 540, false); // wide, half the reference size
    GFXAdapter* previousGfx = Singletons::m_this->m_gfxAdapter;
    Singletons::m_this->m_gfxAdapter = &gfx;
    Actor* owner = makeActor();
    owner->set2DPos(Vec2d(200.0f, 300.0f));
    m_navigation.setActor(owner);
    m_navigation.m_thumbnailSpacing = Vec2d(300.0f, 0.0f);
    m_navigation.m_thumbnailSpacingWide = Vec2d(40.0f, 6.0f);
    m_navigation.m_newMarkOffset = Vec2d(10.0f, -20.0f);
    std::vector<Actor*> thumbnails, marks;
    for (u32 i = 0; i < 5; ++i)
    {
        Actor* thumbnail = makeActor();
        auto* texture = new TextureGraphicComponent();
        thumbnail->addComponent(texture);
        texture->setActor(thumbnail);
        thumbnail->setScale(Vec2d(16.0f, 10.0f));
        thumbnails.push_back(thumbnail);
        marks.push_back(makeActor());
        m_navigation.addThumbnail(ActorRef(thumbnail->getRef()), ActorRef(marks.back()->getRef()));
    }
    LKF_EventCharDiarOpen open;
    open.setOpen(true);
    m_game.events.broadcastEvent(&open);
    frames(1);
    ASSERT_EQ(shownText(), 1002u); // character 0, page 3 of 3 read
    frames(1);
    for (u32 j = 0; j < 5; ++j)
    {
        SCOPED_TRACE(j);
        // No texture size: a step of the wide gap, (20, 3) pixels.
        EXPECT_FLOAT_EQ(thumbnails[j]->get2DPos().x, 200.0f + 20.0f * j);
        EXPECT_FLOAT_EQ(thumbnails[j]->get2DPos().y, 300.0f + 3.0f * j);
        EXPECT_FLOAT_EQ(marks[j]->get2DPos().x, 205.0f + 20.0f * j);
        EXPECT_FLOAT_EQ(marks[j]->get2DPos().y, 290.0f + 3.0f * j);
        EXPECT_FLOAT_EQ(
            thumbnails[j]->GetComponent<TextureGraphicComponent>()->getGFXPrimitiveParam().m_colorFactor.m_a,
            j == 0 ? 1.0f : 0.6f);
        // One of three pages read; none read of the others (character 3 has
        // no page here and is marked all the same).
        EXPECT_TRUE(m_navigation.showsNew(j));
        EXPECT_TRUE(marks[j]->isEnabled());
    }
    // Character 1's only page read: its mark goes.
    m_navigation.validateActorWithIndex(1);
    EXPECT_FALSE(m_navigation.showsNew(1));
    EXPECT_TRUE(m_navigation.showsNew(0));
    // Every page of character 0 shown once: its mark goes too, while it is
    // the one selected.
    m_navigation.validateActorWithIndex(0);
    m_navigation.SwitchPage(true);
    m_navigation.SwitchPage(true);
    EXPECT_FALSE(m_navigation.showsNew(0));
    EXPECT_TRUE(m_diary.hasUnreadPages());
    frames(1);
    EXPECT_FALSE(marks[0]->isEnabled());
    EXPECT_TRUE(marks[2]->isEnabled());

    // A tap on the edge of thumbnail 2's box (8 by 5 either side) picks it.
    m_navigation.onClicked(Vec2d(248.0f, 311.0f));
    EXPECT_EQ(m_navigation.getSelected(), 2);
    m_navigation.onClicked(Vec2d(249.0f, 306.0f)); // between 2 and 3
    EXPECT_EQ(m_navigation.getSelected(), 2);
    m_navigation.onClicked(Vec2d(252.0f, 314.0f)); // the corner of 3
    EXPECT_EQ(m_navigation.getSelected(), 3);
    m_navigation.setActor(nullptr);
    Singletons::m_this->m_gfxAdapter = previousGfx;
}

TEST(DiaryPages, AvailablePagesAreTheLimitMinusTheSkips)
{
    LKF_CharDiaNavigation::PageList skips;
    LKF_CharDiaNavigation::PageList pages;
    LKF_CharDiaNavigation::getGoodListIndexCharacter(3, skips, pages);
    EXPECT_EQ(std::vector<u32>(pages.begin(), pages.end()), (std::vector<u32>{0, 1, 2, 3}));
    skips.push_back(0);
    skips.push_back(2);
    LKF_CharDiaNavigation::getGoodListIndexCharacter(3, skips, pages);
    EXPECT_EQ(std::vector<u32>(pages.begin(), pages.end()), (std::vector<u32>{1, 3}));

    // Any limit ends, the largest ones cut to the bound with one line.
    struct Row
    {
        u32 limit;
        u32 pages;
        u32 last;
        int lines;
    } rows[] = {{0u, 0u, 0u, 0}, // page 0 skipped: none left
                {LKF_CharDiaNavigation::MaxDiaryPageLimit, 1023u, 1024u, 0},
                {LKF_CharDiaNavigation::MaxDiaryPageLimit + 1u, 1023u, 1024u, 1},
                {0xFFFFFFFFu, 1023u, 1024u, 1}};
    for (const Row& row : rows)
    {
        ZOR::Test::LogLineCapture log;
        LKF_CharDiaNavigation::getGoodListIndexCharacter(row.limit, skips, pages, "diary");
        ASSERT_EQ(pages.size(), row.pages) << row.limit;
        if (row.pages > 0)
        {
            EXPECT_EQ(pages[pages.size() - 1], row.last) << row.limit;
        }
        EXPECT_EQ(log.errors, row.lines) << log.lines;
        if (row.lines > 0)
        {
            EXPECT_NE(log.lines.find("\"diary\" asks diaryValues = "), std::string::npos) << log.lines;
        }
    }
}

// ---- page dots

class PageDots : public HudWorld
{
protected:
    // A viewer with a pool of dots, each an actor with a texture.
    void makeDots(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
        {
            Actor* dot = makeActor();
            auto* texture = new TextureGraphicComponent();
            dot->addComponent(texture);
            texture->setActor(dot);
            m_dots.push_back(dot);
            m_viewer.addDot(ActorRef(dot->getRef()));
        }
    }
    Color colourOf(u32 dot) const
    {
        return m_dots[dot]->GetComponent<TextureGraphicComponent>()->getGFXPrimitiveParam().m_colorFactor;
    }
    LKF_CharDiaPageViewer m_viewer;
    std::vector<Actor*> m_dots;
};

TEST_F(PageDots, ReadPagesShownPageAndUnusedDots)
{
    makeDots(LKF_CharDiaPageViewer::DotCount);
    m_viewer.setPageCount(4);
    LKF_CharDiaPageViewer::PageView read;
    read.push_back(2);
    read.push_back(1);
    read.push_back(9); // read at a later point of the game
    m_viewer.UpdateElementsPage(read, 2);
    const f32 unread = 214.0f / 255.0f;
    EXPECT_NEAR(colourOf(0).m_b, 118.0f / 255.0f, 1e-6f); // read
    EXPECT_FLOAT_EQ(colourOf(1).m_r, 1.0f);               // shown, though read
    EXPECT_NEAR(colourOf(2).m_b, unread, 1e-6f);
    EXPECT_NEAR(colourOf(3).m_b, unread, 1e-6f);
    for (u32 i = 0; i < LKF_CharDiaPageViewer::DotCount; ++i)
        EXPECT_EQ(m_dots[i]->isEnabled(), i < 4) << i;

    // More pages than dots: only the pool is coloured.
    m_viewer.setPageCount(20);
    read.push_back(18);
    m_viewer.UpdateElementsPage(read, 17);
    EXPECT_TRUE(m_dots[14]->isEnabled());
}

// The dots are centred under the viewer: page i of n sits (i - n / 2)
// steps from it, n / 2 rounded down, and an odd row moves left by half a
// percent of the screen width. A row as long as the pool is not placed.
TEST_F(PageDots, TheRowIsCentredUnderTheViewer)
{
    ZOR::Test::PlainGFXAdapter gfx;
    gfx.setResolution(1000, 500, false);
    Actor* owner = makeActor();
    owner->set2DPos(Vec2d(100.0f, 50.0f));
    owner->setDepth(2.0f);
    m_viewer.setActor(owner);
    m_viewer.m_dotSpacing = Vec2d(0.05f, 0.02f); // a step of (50, 10) pixels
    makeDots(LKF_CharDiaPageViewer::DotCount);
    struct Row
    {
        u32 pages;
        std::vector<Vec2d> at;
    };
    const Row rows[] = {
        {4u, {{0.0f, 30.0f}, {50.0f, 40.0f}, {100.0f, 50.0f}, {150.0f, 60.0f}}},
        {1u, {{95.0f, 50.0f}}},
        {3u, {{45.0f, 40.0f}, {95.0f, 50.0f}, {145.0f, 60.0f}}},
    };
    for (const Row& row : rows)
    {
        for (Actor* dot : m_dots)
            dot->set2DPos(Vec2d(-1.0f, -1.0f));
        m_viewer.setPageCount(row.pages);
        m_viewer.Update(0.25f);
        for (u32 i = 0; i < row.at.size(); ++i)
        {
            EXPECT_NEAR(m_dots[i]->get2DPos().x, row.at[i].x, 1e-3f) << row.pages << " " << i;
            EXPECT_NEAR(m_dots[i]->get2DPos().y, row.at[i].y, 1e-3f) << row.pages << " " << i;
            EXPECT_FLOAT_EQ(m_dots[i]->getDepth(), 3.0f);
        }
        EXPECT_FLOAT_EQ(m_dots[row.pages]->get2DPos().x, -1.0f) << row.pages; // not one of the row
    }
    for (Actor* dot : m_dots)
        dot->set2DPos(Vec2d(-1.0f, -1.0f));
    m_viewer.setPageCount(LKF_CharDiaPageViewer::DotCount);
    m_viewer.Update(0.25f);
    EXPECT_FLOAT_EQ(m_dots[0]->get2DPos().x, -1.0f);
    m_viewer.setActor(nullptr);
}

TEST_F(PageDots, AViewerWithoutDotsColoursNothing)
{
    m_viewer.setPageCount(4);
    LKF_CharDiaPageViewer::PageView read;
    read.push_back(1);
    read.push_back(4);
    m_viewer.UpdateElementsPage(read, 3);
    EXPECT_EQ(m_viewer.getDotCount(), 0u);
}

// ---- clues

class ClueZone : public HudWorld
{
protected:
    ClueZone()
    {
        LKF_ClueManager::s_instance = &m_clues;
        LKF_GameManagerConfig_Template& config = m_game.config;
        ClueTimedType timing;
        timing.m_timeA = 30.0f;
        timing.m_timeB = 60.0f;
        timing.m_timeC = 90.0f;
        config.m_clueTimes.push_back(timing);
        config.m_iconShowTime = 2.0f;
        config.m_iconHideTime = 3.0f;
        config.m_iconFadeTime = 0.5f;
        m_menu = makeMenu(LKF_ClueManager::MenuId);
        const u32 children[] = {LKF_ClueManager::ButtonFirst,   LKF_ClueManager::ButtonSecond,
                                LKF_ClueManager::ButtonThird,   LKF_ClueManager::ClueText,
                                LKF_ClueManager::CountdownText, LKF_ClueManager::CountdownItem,
                                LKF_ClueManager::NoClueItem,    LKF_ClueManager::BackItem};
        for (u32 id : children)
            m_menu->add(id);
        m_clues.init();
        setPlayer();
    }
    ~ClueZone() override { LKF_ClueManager::s_instance = nullptr; }

    void enter(u32 count, u32 firstText = 11, u32 timing = 0)
    {
        LKF_EventClue zone;
        const char* paths[] = {"world/clues/zone_a.act", "", ""};
        for (u32 i = 0; i < count; ++i)
        {
            LKF_EventClue::stClueItem item;
            item.textId = firstText + i;
            item.actorPath = Path(paths[i % 3]);
            zone.getBatch().items.push_back(item);
        }
        zone.getBatch().timingIndex = timing;
        m_game.events.broadcastEvent(&zone);
    }
    void leave()
    {
        LKF_EventClue zone;
        zone.setExitZone(true);
        zone.setCompleted(false);
        m_game.events.broadcastEvent(&zone);
    }
    void seconds(f32 total, f32 step = 0.25f)
    {
        for (f32 t = 0.0f; t < total - 1e-4f; t += step)
            m_clues.Update(step);
    }
    void touch(bool silent = false, bool force = false)
    {
        LKF_EventClueTouch event;
        event.setCloseNow(silent);
        event.setForceOpen(force);
        m_game.events.broadcastEvent(&event);
    }
    const ClueItem& clue(u32 i) const { return m_clues.getItems()[i]; }
    std::string countdown() { return m_menu->item(LKF_ClueManager::CountdownText)->text; }

    // The tracker keeps the zone's record only with a tracking module.
    TrackingModuleOn m_trackingModule;
    LKF_Tracking m_tracking;
    LKF_ClueManager m_clues;
    TestMenu* m_menu = nullptr;
};

TEST_F(ClueZone, DelaysThirtySixtyNinetyAvailabilityIconCountdownAndReveal)
{
    ASSERT_NE(m_clues.getWorld(), nullptr);
    enter(3);
    ASSERT_EQ(m_clues.getItems().size(), 3u);
    EXPECT_EQ(m_tracking.getClueZoneId(), StringID("zone_a").getId());
    EXPECT_EQ(clue(0).m_buttonId.getId(), LKF_ClueManager::ButtonFirst);
    EXPECT_EQ(clue(2).m_buttonId.getId(), LKF_ClueManager::ButtonThird);

    // Locked for 30 s: the icon stays hidden; only the first clock runs.
    seconds(30.0f);
    EXPECT_FLOAT_EQ(clue(0).m_timer, 30.0f);
    EXPECT_FLOAT_EQ(clue(1).m_timer, 0.0f);
    EXPECT_EQ(m_tracking.getCluesAvailable(), 0u);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.0f);

    // Available after 30 s (strictly): one icon cycle, fade 0.5 s, shown 2 s,
    // fade out 0.5 s.
    seconds(0.25f);
    EXPECT_EQ(m_tracking.getCluesAvailable(), 1u);
    seconds(0.25f);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.5f);
    seconds(0.25f);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 1.0f);
    seconds(2.0f);
    EXPECT_GT(m_clues.getIconAlpha(), 0.0f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.0f);
    EXPECT_FALSE(clue(0).m_isNew); // announced once: several clues are new
    seconds(5.0f);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.0f);

    // Pause time does not count while the screen is closed.
    const f32 before = clue(0).m_timer;
    game().pause(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
    seconds(2.0f);
    EXPECT_FLOAT_EQ(clue(0).m_timer, before);
    game().resume(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);

    // The screen: the first clue is selected and still to reveal; the
    // second's clock has not started, so no countdown yet.
    touch(false, true);
    ASSERT_TRUE(m_clues.isOpen());
    EXPECT_TRUE(m_clues.didPauseGame());
    EXPECT_EQ(m_menu->selected, m_menu->item(LKF_ClueManager::ButtonFirst));
    EXPECT_FALSE(m_menu->item(LKF_ClueManager::ClueText)->shown);
    EXPECT_TRUE(m_menu->item(LKF_ClueManager::ButtonSecond)->getIsLocked());
    EXPECT_FALSE(m_menu->item(LKF_ClueManager::CountdownText)->shown);

    // Validating the button reveals the clue; the second clock starts and
    // the countdown shows what is left of its 60 s.
    m_menu->valide(1, StringID(0xFFFFFFFFu));
    seconds(1.0f);
    EXPECT_TRUE(clue(0).m_used);
    // The first clue is an actor shown in the text.
    EXPECT_EQ(m_menu->item(LKF_ClueManager::ClueText)->text, "[actor:world/clues/zone_a.act]");
    EXPECT_TRUE(m_menu->item(LKF_ClueManager::ClueText)->shown);
    EXPECT_EQ(m_menu->item(LKF_ClueManager::ButtonFirst)->loc, LKF_ClueManager::LabelRevealed);
    EXPECT_EQ(m_tracking.getCluesUsed(), 1u);
    EXPECT_TRUE(m_menu->item(LKF_ClueManager::CountdownText)->shown);
    EXPECT_EQ(countdown(), "00:59"); // the open screen's time counts
    seconds(30.0f);
    EXPECT_EQ(countdown(), "00:29");
}

// The clue screen's sounds: open, a clue revealed, the close and its end.
TEST_F(ClueZone, TheScreenSoundsPlayThroughTheMenusSoundPlayer)
{
    MenuSounds sounds(*m_menu->getActor(), m_game.events);
    enter(1);
    seconds(31.0f);
    touch(false, true);
    m_menu->valide(1, StringID(0xFFFFFFFFu));
    seconds(1.0f);
    touch();
    seconds(1.0f);
    ASSERT_TRUE(m_clues.isClosingFinished());
    EXPECT_EQ(sounds.heard, (std::vector<u32>{0, 6, 1, 2}));
}

TEST(ClueCountdown, MinutesAndSecondsWithoutHours)
{
    struct Row
    {
        f32 left;
        const char* text;
    };
    const Row rows[] = {{3725.0f, "02:05"}, {59.9f, "00:59"}, {60.0f, "01:00"}, {0.0f, "00:00"}, {-3.0f, "00:00"}};
    for (const Row& row : rows)
    {
        char text[16];
        LKF_ClueManager::formatCountdown(row.left, text, sizeof(text));
        EXPECT_STREQ(text, row.text) << row.left;
    }
}

// Delays come from level data: a countdown too long for the clock's
// integers, or not a number, has a stated text instead of an undefined
// conversion.
TEST(ClueCountdown, HostileDelaysGiveStatedTexts)
{
    struct Row
    {
        f32 left;
        const char* text;
    };
    const Row rows[] = {{2147483648.0f, "14:07"},
                        {1.0e30f, "14:07"},
                        {std::numeric_limits<f32>::infinity(), "14:07"},
                        {std::numeric_limits<f32>::quiet_NaN(), "00:00"},
                        {125.0f, "02:05"}};
    for (const Row& row : rows)
    {
        char text[16];
        LKF_ClueManager::formatCountdown(row.left, text, sizeof(text));
        EXPECT_STREQ(text, row.text) << row.left;
    }
}

TEST_F(ClueZone, LeavingAndReenteringKeepsTheClocksUntilTheLevelIsCompleted)
{
    enter(2);
    seconds(20.0f);
    leave();
    EXPECT_TRUE(m_clues.getItems().empty());
    EXPECT_EQ(m_tracking.getLastClueZoneExit(), static_cast<u32>(ClueZone_Left));
    enter(1, 40); // another zone
    seconds(5.0f);
    enter(2); // the first again: its clock goes on from 20 s
    ASSERT_EQ(m_clues.getItems().size(), 2u);
    EXPECT_FLOAT_EQ(clue(0).m_timer, 20.0f);
    EXPECT_TRUE(clue(0).m_isNew);
    EventTeleportToCheckpoint teleport;
    m_game.events.broadcastEvent(&teleport);
    EXPECT_TRUE(m_clues.getItems().empty());
    m_clues.clearRememberedClues();
    enter(2);
    EXPECT_FLOAT_EQ(clue(0).m_timer, 0.0f);
}

TEST_F(ClueZone, VeteransHearNoClues)
{
    m_game.universe().m_options.m_veteran = true;
    enter(2);
    EXPECT_TRUE(m_clues.getItems().empty());
}

TEST_F(ClueZone, OnlyTheScreensOwnPauseIsResumedAndOnlyOnce)
{
    enter(1);
    touch(false, true);
    ASSERT_TRUE(m_clues.isOpen());
    ASSERT_EQ(game().getPauseLevelCount(), 1u);
    // A silent close during the opening slide finishes the close at once.
    touch(true);
    EXPECT_FALSE(m_clues.isOpen());
    EXPECT_EQ(game().getPauseLevelCount(), 0u);
    // Someone else pauses; the slide still running finishes the close a
    // second time and must not take that pause away.
    game().pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    seconds(1.0f);
    EXPECT_FALSE(m_clues.isAnimating());
    EXPECT_EQ(game().getPauseLevelCount(), 1u);
    // Nor does a silent close of the closed screen.
    touch(true);
    EXPECT_EQ(game().getPauseLevelCount(), 1u);
    game().resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);

    // An ordinary close resumes the screen's own pause after its slide.
    touch(false, true);
    seconds(1.0f);
    touch();
    EXPECT_TRUE(m_clues.isClosing());
    seconds(1.0f);
    EXPECT_TRUE(m_clues.isClosingFinished());
    EXPECT_EQ(game().getPauseLevelCount(), 0u);
}

// Another owner's pause, held from before the opening to after the finish,
// is still held once the screen has closed: the screen takes back only what
// it pushed.
TEST_F(ClueZone, AnotherOwnersPauseHeldAcrossAnOpeningAndAFinishStays)
{
    enter(1);
    ASSERT_TRUE(game().pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu));
    const u32 held = game().getPauseLevelCount();
    touch(false, true);
    ASSERT_TRUE(m_clues.isOpen());
    const bool pushed = m_clues.didPauseGame();
    EXPECT_EQ(game().getPauseLevelCount(), held + (pushed ? 1u : 0u));
    seconds(1.0f);
    touch();
    seconds(1.0f);
    EXPECT_TRUE(m_clues.isClosingFinished());
    EXPECT_FALSE(m_clues.didPauseGame());
    EXPECT_EQ(game().getPauseLevelCount(), held);
    EXPECT_TRUE(game().isPaused());
    game().resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    EXPECT_EQ(game().getPauseLevelCount(), 0u);
}

TEST_F(ClueZone, AZoneWithoutCluesShowsItsNoClueElementAndSelectsBack)
{
    enter(0);
    EXPECT_EQ(m_tracking.getClueZoneId(), 0xFFFFFFFFu);
    touch(false, true);
    ASSERT_TRUE(m_clues.isOpen());
    EXPECT_TRUE(m_menu->item(LKF_ClueManager::NoClueItem)->shown);
    EXPECT_FALSE(m_menu->item(LKF_ClueManager::CountdownItem)->shown);
    EXPECT_EQ(m_menu->selected, m_menu->item(LKF_ClueManager::BackItem));
    // Validating back closes the screen.
    m_menu->valide(1, StringID(0xFFFFFFFFu));
    seconds(0.25f);
    EXPECT_FALSE(m_clues.isOpen());
}

TEST_F(ClueZone, TheFirstOpeningsAreCountedForTheExplanation)
{
    m_game.config.m_clueExplainCount = 2;
    enter(1);
    for (int i = 0; i < 3; ++i)
    {
        touch(false, true); // opens
        touch(true);        // closes at once
    }
    EXPECT_EQ(m_game.universe().m_cluesOpened, 2u);
}
TEST_F(ClueZone, TheExplanationMessageHoldsTheScreenUntilAnswered)
{
    LKF_TRCManagerAdapter messages;
    messages.init();
    m_game.config.m_clueExplainCount = 1;
    enter(1);
    seconds(1.0f);
    const f32 clock = clue(0).m_timer;
    touch(false, true);
    ASSERT_TRUE(m_clues.hasPendingMessage());
    TRCMessage_Base* message = messages.getMessage(m_clues.getGameplayMessage());
    ASSERT_NE(message, nullptr);
    // Nothing moves while the message waits: neither the slide nor the clock.
    seconds(2.0f);
    EXPECT_TRUE(m_clues.isAnimating());
    EXPECT_FLOAT_EQ(clue(0).m_timer, clock);
    // Answered: the message goes and the screen slides in.
    message->m_result = TRCMessage_Base::Result_Middle;
    seconds(1.0f);
    EXPECT_FALSE(m_clues.hasPendingMessage());
    EXPECT_FALSE(m_clues.isAnimating());
    EXPECT_GT(clue(0).m_timer, clock);
    // Only the first opening explains.
    touch(true);
    touch(false, true);
    EXPECT_FALSE(m_clues.hasPendingMessage());
    EXPECT_EQ(m_game.universe().m_cluesOpened, 1u);
    touch(true);
}
TEST_F(ClueZone, ALoneClueKeepsTheIconCyclingUntilRevealed)
{
    enter(1);
    EXPECT_EQ(clue(0).m_buttonId.getId(), LKF_ClueManager::ButtonSecond);
    seconds(31.0f); // available, faded in
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 1.0f);
    seconds(2.5f); // shown 2 s, faded out
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.0f);
    seconds(2.75f); // rests until 5 s from the start of the showing
    EXPECT_GT(m_clues.getIconAlpha(), 0.0f);
    EXPECT_TRUE(clue(0).m_isNew);

    touch(false, true);
    m_menu->valide(1, StringID(0xFFFFFFFFu));
    seconds(0.25f);
    ASSERT_TRUE(clue(0).m_used);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.0f); // the open screen hides it
    touch(true);
    seconds(10.0f);
    EXPECT_FLOAT_EQ(m_clues.getIconAlpha(), 0.0f);
    EXPECT_FALSE(clue(0).m_isNew);
}

// An icon animation that plays what the test says and records what it is
// asked to play.
class IconAnim : public AnimLightComponent
{
public:
    u32 getNumAnimsPlaying() const override { return static_cast<u32>(playing.size()); }
    StringID getAnimsPlayingName(u32 index) const override { return playing[index]; }
    bool setAnim(const StringID& name, u32, bool, u32) override
    {
        asked.push_back(name.getId());
        return true;
    }
    std::vector<StringID> playing;
    std::vector<u32> asked;
};

// The icon is told its animation only while one plays, and in every frame
// in which the first one playing is not the wanted one.
TEST_F(ClueZone, TheIconAsksForItsAnimationWhileAnotherPlays)
{
    Actor* icon = makeActor();
    auto* anim = new IconAnim();
    icon->addComponent(anim);
    anim->setActor(icon);
    m_clues.setIconActor(ActorRef(icon->getRef()));
    enter(1);
    touch(false, true); // the open screen keeps the icon world active
    ASSERT_TRUE(m_clues.isOpen());
    seconds(0.5f);
    EXPECT_TRUE(anim->asked.empty()); // nothing plays yet
    anim->playing.push_back(StringID(LKF_ClueManager::IconAnimClosed));
    seconds(0.5f);
    EXPECT_EQ(anim->asked, (std::vector<u32>{LKF_ClueManager::IconAnimOpen, LKF_ClueManager::IconAnimOpen}));
    anim->playing[0] = StringID(LKF_ClueManager::IconAnimOpen);
    seconds(0.5f);
    EXPECT_EQ(anim->asked.size(), 2u);
    touch(true);
    m_clues.setIconActor(ActorRef());
}

// The highlights of the available clues stay transparent while the screen
// slides, then pulse between 1.18 and 1 in halves of 0.46 s on one clock
// that every highlighted clue advances; a revealed clue's highlight goes.
TEST_F(ClueZone, HighlightsPulseOnASharedClock)
{
    std::vector<Actor*> lights;
    for (u32 k = 0; k < 2; ++k)
    {
        Actor* light = makeActor();
        auto* texture = new TextureGraphicComponent();
        light->addComponent(texture);
        texture->setActor(light);
        lights.push_back(light);
        m_clues.setElementActor(k, ActorRef(light->getRef()));
    }
    auto alpha = [&](u32 k) { return lights[k]->GetComponent<TextureGraphicComponent>()->getAlpha(); };
    enter(2, 11, 7); // delays 0: both clues are offered at once
    touch(false, true);
    ASSERT_TRUE(m_clues.isOpen());
    EXPECT_FLOAT_EQ(lights[0]->getScale().x, 1.18f); // shrinking from large
    EXPECT_FLOAT_EQ(lights[1]->getDepth(), 10.0f);
    m_clues.Update(0.25f);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f); // sliding in
    EXPECT_FLOAT_EQ(lights[0]->getScale().x, 1.18f);
    // The second highlight sees the clock the first moved on: 0.25 of 0.46.
    EXPECT_NEAR(lights[1]->getScale().x, 1.18f - 0.18f * (0.25f / 0.46f), 1e-5f);
    m_clues.Update(0.25f); // the half ended: growing from small
    EXPECT_FLOAT_EQ(lights[0]->getScale().x, 1.0f);
    EXPECT_NEAR(lights[1]->getScale().y, 1.0f + 0.18f * (0.25f / 0.46f), 1e-5f);
    m_clues.Update(0.25f); // slid in
    ASSERT_FALSE(m_clues.isAnimating());
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    m_menu->valide(1, StringID(0xFFFFFFFFu)); // the first clue, selected
    m_clues.Update(0.25f);
    ASSERT_TRUE(clue(0).m_used);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    touch(true);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f); // the finished close hides them
}

// The screen's authored place is taken once; it rests a screen height below
// it and slides linearly up (0.5 s here) when it opens and back when it closes.
TEST_F(ClueZone, TheScreenSlidesFromOneScreenHeightBelow)
{
    ZOR::Test::PlainGFXAdapter gfx;
    gfx.setResolution(1000, 500, false);
    Actor* menu = m_menu->getActor();
    menu->set2DPos(Vec2d(100.0f, 200.0f));
    m_clues.Update(0.25f);
    EXPECT_FLOAT_EQ(menu->get2DPos().y, 700.0f);
    enter(1);
    touch(false, true);
    const f32 opening[] = {700.0f, 450.0f, 200.0f};
    for (f32 y : opening)
    {
        m_clues.Update(0.25f);
        EXPECT_FLOAT_EQ(menu->get2DPos().y, y);
        EXPECT_FLOAT_EQ(menu->get2DPos().x, 100.0f);
    }
    EXPECT_FALSE(m_clues.isAnimating());
    touch();
    const f32 closing[] = {200.0f, 450.0f, 700.0f};
    for (f32 y : closing)
    {
        m_clues.Update(0.25f);
        EXPECT_FLOAT_EQ(menu->get2DPos().y, y);
    }
    EXPECT_TRUE(m_clues.isClosingFinished());
    EXPECT_FALSE(game().isPaused());
}

TEST_F(ClueZone, AnUnknownTimingMakesCluesAvailableToTheScreenAtOnce)
{
    enter(2, 11, 7); // no timing 7: every delay is 0
    EXPECT_FLOAT_EQ(clue(1).m_delay, 0.0f);
    touch(false, true);
    // The screen tests timer >= delay: the first clue is offered at once,
    // though the manager counts it available only once its clock has run.
    EXPECT_FALSE(m_menu->item(LKF_ClueManager::ButtonFirst)->getIsLocked());
    EXPECT_EQ(m_menu->selected, m_menu->item(LKF_ClueManager::ButtonFirst));
    EXPECT_EQ(m_tracking.getCluesAvailable(), 0u);
    seconds(0.25f);
    EXPECT_EQ(m_tracking.getCluesAvailable(), 1u);
    // The second clue's clock waits for the first to be revealed: it is not
    // counted available again and again meanwhile.
    seconds(2.0f);
    EXPECT_EQ(m_tracking.getCluesAvailable(), 1u);
    touch(true);
}
TEST_F(ClueZone, WhenTheScreenMayOpen)
{
    LKF_CharDiaManager diary;
    LKF_CharDiaManager::s_instance = &diary;
    struct Case
    {
        const char* what;
        bool inGame, inPause;
    };
    // A player without the player controller may open nothing.
    const Case cases[] = {
        {"no player", true, true}, {"open", false, true},    {"diary open", false, true},
        {"loading", false, false}, {"player", false, false},
    };
    for (u32 i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        game().setMainActivePlayer(ActorRef());
        m_clues.setOpen(i == 1);
        diary.setOpen(i == 2);
        game().setLoadingScreenActive(i == 3);
        if (i == 4)
            setPlayer();
        EXPECT_EQ(m_clues.canBeOpenInGame(), c.inGame);
        EXPECT_EQ(m_clues.canBeOpenInPause(), c.inPause);
    }
    game().setLoadingScreenActive(false);
    LKF_CharDiaManager::s_instance = nullptr;
}
} // namespace
