// The encyclopaedia screen driven as the game drives it: entries made
// available by events, the screen opened by a touch (pausing the game from
// play), its slide, its UI camera on narrow screens, its close; and the
// navigation's thumbnails marking an entry read after its delay.

#include "../gamemanager/GameManagerTestSupport.h"
#include "MenuScreenFixture.h"
#include "PlainGFXAdapter.h"

#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameStatsManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/GPE/Letter.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
const char* const WikiTestMap = "world/test/wiki_map.isc";

// A graphics adapter that records the UI camera it is given.
class WikiCameraGFX : public ZOR::Test::PlainGFXAdapter
{
public:
    void setGameUI2DCamera(f32 left, f32 right, f32 bottom, f32 top) override
    {
        cameras.push_back({left, right, bottom, top});
    }
    void restoreGameUI2DCamera() override { ++restores; }
    std::vector<std::vector<f32>> cameras;
    u32 restores = 0;
};

// A menu without children, registered under the screen's id.
class WikiTestMenu : public UIMenuBasic
{
public:
    explicit WikiTestMenu(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    UIComponent* getChildComponent(const StringID&, bool) const override { return nullptr; }
    bool shown = false;
};

WikiItem wikiEntry(u32 id, bool collectible, WikiItem::eStatusWikiItem status)
{
    WikiItem item;
    item.m_ids[0] = id;
    item.m_ids[1] = id + 1000;
    item.m_ids[2] = id + 2000;
    item.m_status = status;
    item.m_mapPath = Path(WikiTestMap);
    item.m_isCollectible = collectible;
    return item;
}

// A game in play on the test map (a loaded world whose scene is the map),
// the screen's menu, and a manager whose catalogue holds three historical
// entries (10, 11, 12) and two collectibles (20 found, 21 not) of the map.
class WikiScreen : public ZOR::Test::MenuScreenWorld
{
protected:
    WikiScreen()
    {
        m_gfx.setResolution(1920, 1080, true);
        m_game.addMap("wiki_map", WikiTestMap, 1, EpisodeID_1, 1);
        LoadWorldInfo info;
        info.path = Path(WikiTestMap);
        info.flags = LoadWorldInfo::Flag_Empty;
        if (World* world = m_worlds->createAndLoadWorld(info))
            if (Scene* scene = world->getRootScene())
                scene->setPath(Path(WikiTestMap));

        m_menu = new WikiTestMenu(LKF_WikiManager::MenuId);
        m_menuActor.addComponent(m_menu);
        m_menu->setActor(&m_menuActor);
        m_menus.registerUIMenu(m_menu);

        m_wiki = std::make_unique<LKF_WikiManager>();
        LKF_WikiManager::s_instance = m_wiki.get();
        for (u32 id : {10u, 11u, 12u})
            m_wiki->addItem(wikiEntry(id, false, WikiItem::New));
        m_wiki->addItem(wikiEntry(20, true, WikiItem::New));
        m_wiki->addItem(wikiEntry(21, true, WikiItem::Locked));
        m_wiki->init();
        m_wiki->setMenuSettled(true);
        game().setCurrentGameScreenClassId(StringID(LKF_GS_Gameplay::GetClassCRCStatic()));
    }
    ~WikiScreen() override
    {
        m_wiki.reset();
        m_menus.unregisterUIMenu(m_menu);
    }
    void touch(bool close = false)
    {
        LKF_EventWikiTouch event;
        event.setClose(close);
        m_game.events.broadcastEvent(&event);
    }
    void available(u32 id, bool show, bool collectible)
    {
        LKF_EventWiki event;
        event.setItemId(id);
        event.setShow(show);
        event.setCollectible(collectible);
        m_game.events.broadcastEvent(&event);
    }
    void frames(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            m_wiki->Update(0.25f);
    }

    WikiCameraGFX m_gfx;
    Actor m_menuActor;
    WikiTestMenu* m_menu = nullptr;
    std::unique_ptr<LKF_WikiManager> m_wiki;
};

TEST_F(WikiScreen, OpeningFromPlayPausesAtLevelOneAndTheEndOfTheCloseResumes)
{
    const struct
    {
        const char* name;
        bool pausedBefore;
    } cases[] = {{"from play", false}, {"over a paused game", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.pausedBefore)
            game().pause(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
        touch();
        ASSERT_TRUE(m_wiki->isOpen());
        EXPECT_TRUE(m_menu->shown);
        EXPECT_TRUE(game().isPaused());
        EXPECT_EQ(m_wiki->didPauseGame(), !c.pausedBefore);
        // No current entry: the page opens on the first historical entry.
        ASSERT_NE(m_wiki->getCurrentItem(), nullptr);
        EXPECT_EQ(m_wiki->getCurrentItem()->getOasisId(), 10u);

        // A second touch while the screen slides in is ignored.
        touch();
        EXPECT_TRUE(m_wiki->isOpen());
        frames(3);
        ASSERT_TRUE(m_wiki->isAnimIdle());
        touch();
        EXPECT_FALSE(m_wiki->isOpen());
        EXPECT_TRUE(m_wiki->isClosing());
        EXPECT_TRUE(game().isPaused()) << "paused until the slide ends";
        frames(3);
        EXPECT_TRUE(m_wiki->isClosed());
        EXPECT_FALSE(m_menu->shown);
        EXPECT_EQ(game().isPaused(), c.pausedBefore);
        if (c.pausedBefore)
            game().resume(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
        EXPECT_FALSE(game().isPaused());
    }
}

TEST_F(WikiScreen, NarrowScreensZoomTheUICameraOnceTheSlideHasEnded)
{
    const struct
    {
        u32 width, height;
        bool zooms;
    } cases[] = {{1024, 768, true}, {1920, 1080, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        m_gfx.setResolution(c.width, c.height, true);
        m_gfx.cameras.clear();
        touch();
        frames(3);
        ASSERT_TRUE(m_wiki->isAnimIdle());
        // A wide screen's camera is left alone by the slide too: its steps
        // would leave it short of the full screen while the page is open.
        EXPECT_TRUE(c.zooms || m_gfx.cameras.empty());
        m_gfx.cameras.clear(); // the slide's own steps
        frames(1);
        if (c.zooms)
        {
            // x from 8 % to 92 % of the width, y likewise of the height.
            ASSERT_EQ(m_gfx.cameras.size(), 1u);
            const std::vector<f32> expected = {81.92f, 942.08f, 61.44f, 706.56f};
            for (u32 i = 0; i < 4; ++i)
                EXPECT_NEAR(m_gfx.cameras[0][i], expected[i], 0.01f);
        }
        else
            EXPECT_TRUE(m_gfx.cameras.empty());
        const u32 restores = m_gfx.restores;
        touch(true);
        EXPECT_TRUE(m_wiki->isClosed());
        EXPECT_EQ(m_gfx.restores, restores + 1);
    }
}

TEST_F(WikiScreen, EntriesMadeAvailableAndUnavailable)
{
    // A historical entry near the player: it becomes the current one.
    available(11, true, false);
    ASSERT_NE(m_wiki->getCurrentItem(), nullptr);
    EXPECT_EQ(m_wiki->getCurrentItem()->getOasisId(), 11u);
    // An id the map does not list changes nothing.
    available(99, true, false);
    EXPECT_EQ(m_wiki->getCurrentItem()->getOasisId(), 11u);

    touch();
    ASSERT_TRUE(m_wiki->isOpen());
    EXPECT_EQ(m_wiki->getCurrentItem()->getOasisId(), 11u) << "the page opens on it";
    frames(3);

    // A collectible that is not the current entry going away leaves the
    // screen alone.
    available(20, false, true);
    EXPECT_TRUE(m_wiki->isOpen());
    // A historical entry going away forgets the current entry and closes.
    available(11, false, false);
    EXPECT_EQ(m_wiki->getCurrentItem(), nullptr);
    EXPECT_FALSE(m_wiki->isOpen());
    frames(3);
    EXPECT_TRUE(m_wiki->isClosed());
}

// An entry going away closes the screen only when it is open: a closed
// screen plays no close sound.
TEST_F(WikiScreen, AnEntryGoingAwayLeavesAClosedScreenSilent)
{
    ZOR::Test::MenuSounds sounds(m_menuActor, m_game.events);
    available(11, true, false);
    available(11, false, false);
    EXPECT_EQ(m_wiki->getCurrentItem(), nullptr);
    EXPECT_TRUE(m_wiki->isClosed());
    EXPECT_TRUE(sounds.heard.empty());
}

TEST_F(WikiScreen, ACloseRequestEndsAtOnceWithoutTheCloseSounds)
{
    ZOR::Test::MenuSounds sounds(m_menuActor, m_game.events);
    touch();
    frames(3);
    touch();
    frames(3);
    EXPECT_EQ(sounds.heard, (std::vector<u32>{0, 1, 2})) << "open, close, closed";

    sounds.heard.clear();
    touch();
    ASSERT_TRUE(m_wiki->isOpen());
    touch(true); // while it still slides in
    EXPECT_FALSE(m_wiki->isOpen());
    EXPECT_TRUE(m_wiki->isClosed());
    EXPECT_FALSE(game().isPaused());
    EXPECT_EQ(sounds.heard, std::vector<u32>{0});
}

TEST_F(WikiScreen, WhenTheScreenMayOpen)
{
    // No player: in play the screen waits; the pause screens allow it.
    EXPECT_FALSE(m_wiki->canBeOpenInGame());
    EXPECT_TRUE(m_wiki->canBeOpenInPause());
    // A map without entries (nor a group owning it) opens nothing.
    m_wiki->buildCatalogue(LKF_GameManagerConfig_Template());
    touch();
    EXPECT_FALSE(m_wiki->isOpen());
    // While a slide runs nothing opens.
    m_wiki->setMenuSettled(false);
    EXPECT_FALSE(m_wiki->canBeOpenInGame());
}

// The opening checks want the player's controller to agree; a touch is
// stopped only by a controller that refuses, so it opens for a player
// without one.
TEST_F(WikiScreen, ATouchOpensForAPlayerWithoutAController)
{
    Actor player;
    game().setMainActivePlayer(ActorRef(player.getRef()));
    EXPECT_FALSE(m_wiki->canBeOpenInPause());
    touch();
    EXPECT_TRUE(m_wiki->isOpen());
    touch(true);
    EXPECT_TRUE(m_wiki->isClosed());
    game().setMainActivePlayer(ActorRef());
}

// The collectible letter asks the encyclopaedia: its entry among the map's
// collectibles (the first one past the list's end), else among those of the
// map heading the group of five its map belongs to, whose level then holds
// what was collected; and the special id of its entry among the current
// map's collectibles when it is picked up.
struct FoundIds : Recorder
{
    void onHeard(Event* event) override
    {
        ids.push_back(static_cast<const LKF_EventCollectibleFound*>(event)->getCollectibleId());
    }
    std::vector<u32> ids;
};

// A letter with its picture on an actor of its own, picked up: it becomes
// active, shows and is destroyed, announcing what it found.
void pickUpLetter(u32 index)
{
    Actor actor;
    auto* picked = new LKF_Letter();
    actor.addComponent(picked);
    picked->setActor(&actor);
    auto* picture = new TextureGraphicComponent();
    actor.addComponent(picture);
    picture->setActor(&actor);
    picked->setCollectibleIndex(index);
    picked->onFinalizeLoad();
    picked->onBecomeActive();
    picked->startDisplay();
    AIUtils::setAlwaysActive(&actor, false);
    picked->onStartDestroy(false);
}

TEST_F(WikiScreen, ALetterFindsItsEntryThroughTheEncyclopaedia)
{
    const char* const grouped = "world/test/wiki_map2.isc";
    LKF_GameManagerConfig_Template config;
    config.m_wikiMapPaths.push_back(Path(WikiTestMap));
    config.m_wikiMapPaths.push_back(Path(grouped));
    m_wiki->buildCatalogue(config);
    m_wiki->addItem(wikiEntry(20, true, WikiItem::New));
    m_wiki->addItem(wikiEntry(21, true, WikiItem::Locked));
    m_game.level("wiki_map")->m_collectiblesEarned.push_back(wikiEntry(20, true, WikiItem::Read));

    const struct
    {
        u32 index;
        const char* map;
        bool collected;
    } cases[] = {{0, WikiTestMap, true}, {1, WikiTestMap, false}, {5, WikiTestMap, true},
                 {0, grouped, true},     {1, grouped, false},     {0, "world/test/elsewhere.isc", false}};
    LKF_Letter letter;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.map << " " << c.index);
        letter.setCollectibleIndex(c.index);
        EXPECT_EQ(letter.checkIfActorHasBeenCollected(Path(c.map)), c.collected);
    }

    FoundIds found;
    m_game.events.registerEvent(LKF_EventCollectibleFound::GetClassCRCStatic(), &found);
    for (u32 index : {1u, 0u})
    {
        pickUpLetter(index);
    }
    m_game.events.unregisterEvent(LKF_EventCollectibleFound::GetClassCRCStatic(), &found);
    EXPECT_EQ(found.ids, (std::vector<u32>{21u, 20u}));
}

// The letter's found count is the collected statistic's total, rounded; the
// statistics come from the save, so the total may lie beyond the integers:
// the count is then held at their end.
TEST_F(WikiScreen, ALettersFoundCountIsHeldInTheIntegers)
{
    struct FoundCounts : Recorder
    {
        void onHeard(Event* event) override
        {
            counts.push_back(static_cast<const LKF_EventCollectibleFound*>(event)->getFoundCount());
        }
        std::vector<u32> counts;
    } found;
    LKF_GameStatsManager::create();
    LKF_GameStatsManager* stats = LKF_GameStatsManager::m_singleton;
    stats->GameStatsManager::init();
    const StringID collected(0x4719A6EEu);
    stats->AddAction(collected);
    m_game.events.registerEvent(LKF_EventCollectibleFound::GetClassCRCStatic(), &found);
    // Each pick-up adds 1 to what the save held: 1.4 + 1 rounds to 2, and
    // 1e30 + 3.4 is 1e30.
    for (f32 saved : {1.4f, 1e30f})
    {
        stats->ActionAddValue(collected, 0, saved);
        pickUpLetter(0);
    }
    m_game.events.unregisterEvent(LKF_EventCollectibleFound::GetClassCRCStatic(), &found);
    delete stats;
    EXPECT_EQ(found.counts, (std::vector<u32>{2u, 0xFFFFFFFFu}));
}

// ---- the navigation's thumbnails

class WikiThumbnails : public WikiScreen
{
protected:
    WikiThumbnails()
    {
        m_stats.init();
        m_stats.AddAction(StringID(LKF_WikiNavigation::ReadStat));
        m_game.events.registerEvent(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(), &m_heard);
        // Two thumbnails of each kind, each an actor with a texture.
        for (u32 i = 0; i < 2; ++i)
        {
            LKF_WikiNavigation::stNavigationThumbnail historic;
            historic.m_thumbnailActor = texturedActor();
            historic.m_item.m_status = WikiItem::New;
            m_navigation.getHistoricThumbnails().push_back(historic);
            LKF_WikiNavigation::stNavigationThumbnail collectible;
            collectible.m_thumbnailActor = texturedActor();
            m_navigation.getCollectibleThumbnails().push_back(collectible);
        }
        m_wiki->setNavigation(&m_navigation);
    }
    ~WikiThumbnails() override
    {
        m_game.events.unregisterEvent(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(), &m_heard);
        m_wiki->setNavigation(nullptr);
    }
    ActorRef texturedActor()
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        auto* texture = new TextureGraphicComponent();
        actor->addComponent(texture);
        texture->setActor(actor);
        return ActorRef(actor->getRef());
    }
    void step(f32 dt) { m_navigation.updateSaveWikiOrCollectibleItem(dt); }
    f32 readTotal() const { return m_stats.GetTotalOf(StringID(LKF_WikiNavigation::ReadStat), 0, true); }

    GameStatsManager m_stats;
    Recorder m_heard;
    std::vector<std::unique_ptr<Actor>> m_actors;
    LKF_WikiNavigation m_navigation;
};

TEST_F(WikiThumbnails, ANewThumbnailSelectedPastTheDelayIsReadSavedAndAnnounced)
{
    const struct
    {
        const char* name;
        bool collectible;
        u32 id;
        u32 steps; // of 0.5 s
        bool read;
    } cases[] = {
        {"historical, 1 s", false, 10, 2, false},
        {"historical, 2 s", false, 11, 4, true},
        {"collectible, 2 s", true, 20, 4, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_heard.heard.clear();
        m_game.manager->saves.clear();
        const f32 before = readTotal();
        touch();
        frames(3);
        ASSERT_TRUE(m_wiki->isOpen());
        // The entry's page, selected from the screen.
        m_navigation.SetSwitchIncollectible(c.collectible);
        if (c.collectible)
            m_navigation.setCurrentIndexThumbnailCollectibleSelectedFromWikiIndex(c.id);
        else
            m_navigation.setCurrentIndexThumbnailHistoricSelectedFromWikiIndex(c.id);
        for (u32 s = 0; s < c.steps; ++s)
            step(0.5f);
        if (!c.read)
        {
            // Selecting another thumbnail drops the pending mark.
            m_navigation.validateThumbnailWithIndex(1);
            step(0.5f);
            m_navigation.validateThumbnailWithIndex(0);
        }
        step(0.5f);
        const auto& thumbnails =
            c.collectible ? m_navigation.getCollectibleThumbnails() : m_navigation.getHistoricThumbnails();
        const WikiItem& shown = thumbnails[c.collectible ? 0 : c.id - 10].m_item;
        ASSERT_EQ(shown.getOasisId(), c.id);
        EXPECT_EQ(shown.m_status, c.read ? WikiItem::Read : WikiItem::New);
        if (!c.collectible)
        {
            EXPECT_EQ(m_wiki->getItem(c.id)->m_status, shown.m_status);
        }
        EXPECT_EQ(m_heard.count(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic()), c.read ? 1u : 0u);
        EXPECT_EQ(m_game.manager->saves.size(), c.read ? 1u : 0u);
        // Only historical entries count in the statistic.
        EXPECT_EQ(readTotal() - before, c.read && !c.collectible ? 1.0f : 0.0f);
        touch(true);
    }
}

// A collectible picked up: it turns New and is saved at once; the screen
// then opens on it and, once looked at long enough, it is read.
TEST_F(WikiThumbnails, APickedUpCollectibleIsSavedThenReadOnItsPage)
{
    available(21, true, true);
    ASSERT_NE(m_wiki->getCurrentItem(), nullptr);
    EXPECT_EQ(m_wiki->getCurrentItem()->getOasisId(), 21u);
    EXPECT_EQ(m_wiki->getItem(21)->m_status, WikiItem::New);
    EXPECT_EQ(m_game.manager->saves.size(), 1u);
    EXPECT_FALSE(m_wiki->isHistoricMode());

    touch();
    ASSERT_TRUE(m_wiki->isOpen());
    EXPECT_EQ(m_navigation.getMode(), 1u) << "opens on the collectibles";
    EXPECT_EQ(m_navigation.getCurrent(), 1);
    for (u32 s = 0; s < 3; ++s)
        step(0.5f);
    EXPECT_EQ(m_navigation.getCollectibleThumbnails()[1].m_item.m_status, WikiItem::New) << "1.5 s is not enough";
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(m_navigation.getCollectibleThumbnails()[1].m_item.m_status, WikiItem::Read);
    EXPECT_EQ(m_heard.count(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic()), 1u);
    EXPECT_EQ(m_game.manager->saves.size(), 2u);
    // The level's record holds the collectible as read.
    const auto& earned = m_game.level("wiki_map")->m_collectiblesEarned;
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].getOasisId(), 21u);
    EXPECT_EQ(earned[0].m_status, WikiItem::Read);
}

// A collectible past the thumbnails (the map lists more than are spawned)
// still turns New in the catalogue when it is picked up.
TEST_F(WikiThumbnails, APickedUpCollectibleWithoutAThumbnailTurnsNew)
{
    m_wiki->addItem(wikiEntry(22, true, WikiItem::Locked));
    available(22, true, true);
    ASSERT_NE(m_wiki->getCurrentItem(), nullptr);
    EXPECT_EQ(m_wiki->getCurrentItem()->getOasisId(), 22u);
    EXPECT_EQ(m_wiki->getItem(22)->m_status, WikiItem::New);
    EXPECT_EQ(m_wiki->getItem(21)->m_status, WikiItem::Locked) << "only the picked-up one";
}

// A released touch picks the thumbnail under it only when it comes from the
// game manager's main controller (3 here, the main player being 0); a
// touch of the main player's index, or one still held, does not.
TEST_F(WikiThumbnails, ATouchOfTheMainControllerPicksAThumbnail)
{
    const u32 index = game().getMainIndexPlayer();
    const u32 controller = game().getMainPlayerControllerId();
    game().setMainIndexPlayer(0, 3);
    m_navigation.setCounts(2, 2);
    m_navigation.getHistoricThumbnails()[1].m_thumbnailActor.getActor()->set2DPos(Vec2d(300.0f, 200.0f));
    const struct
    {
        u32 controller;
        TouchData::State state;
        bool picks;
    } rows[] = {
        {0, TouchData::State_Ended, false}, {3, TouchData::State_Began, false}, {3, TouchData::State_Ended, true}};
    for (const auto& row : rows)
    {
        TouchData touch;
        touch.state = row.state;
        touch.controllerId = row.controller;
        touch.screenPos = Vec2d(300.2f, 199.8f);
        TouchDataList touches;
        touches.push_back(touch);
        m_navigation.Receive(touches);
        EXPECT_EQ(m_navigation.getCurrent() == 1, row.picks) << row.controller << ", state " << row.state;
    }
    game().setMainIndexPlayer(index, controller);
}

TEST_F(WikiThumbnails, TheSwitchActionTogglesTheKindOnlyOnAnOpenScreenWithEntries)
{
    const struct
    {
        const char* name;
        bool open;
        u32 historic, collectibles;
        bool switches;
    } cases[] = {
        {"open with entries", true, 3, 2, true},
        {"closed", false, 3, 2, false},
        {"open without entries", true, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_navigation.SetSwitchIncollectible(false);
        m_wiki->setOpen(c.open);
        m_navigation.setCounts(c.historic, c.collectibles);
        m_navigation.Receive(0u, 1.0f, StringID(LKF_WikiNavigation::ActionSwitchA));
        EXPECT_EQ(m_navigation.getMode(), c.switches ? 1u : 0u);
        EXPECT_EQ(m_wiki->isHistoricMode(), !c.switches);
        m_navigation.Receive(0u, 1.0f, StringID(LKF_WikiNavigation::ActionSwitchB));
        EXPECT_EQ(m_navigation.getMode(), 0u);
        m_wiki->setOpen(false);
    }
}

// The thumbnails join the menu manager's stacked child objects (every
// historical one, the collectibles the map has, each once), where the UI
// lookups find them; a change of the stack rebuilds the list without them.
TEST_F(WikiThumbnails, TheThumbnailsJoinTheMenuManagersStackedChildren)
{
    const auto refs = [this]
    {
        std::vector<u32> values;
        for (const ObjectRef& ref : m_menus.getStackedChildObjectsList())
            values.push_back(ref.getValue());
        return values;
    };
    m_navigation.setCounts(2, 1);
    m_navigation.updateMenuStackedChildObjectsList();
    m_navigation.updateMenuStackedChildObjectsList();
    const std::vector<u32> expected = {m_navigation.getHistoricThumbnails()[0].m_thumbnailActor.getValue(),
                                       m_navigation.getHistoricThumbnails()[1].m_thumbnailActor.getValue(),
                                       m_navigation.getCollectibleThumbnails()[0].m_thumbnailActor.getValue()};
    EXPECT_EQ(refs(), expected);
    m_navigation.setCounts(2, 5);
    m_navigation.updateMenuStackedChildObjectsList();
    EXPECT_EQ(refs().size(), 4u) << "never more collectibles than thumbnails";
    m_menus.removeUIMenu(m_menu);
    EXPECT_TRUE(refs().empty()) << "rebuilt from the stack, which is empty";
}

TEST_F(WikiThumbnails, TheReadAnnouncementCarriesTheIdAndTheRoundedTotal)
{
    m_stats.ActionAddValue(StringID(LKF_WikiNavigation::ReadStat), 0, 2.4f);
    struct Heard : IEventListener
    {
        void onEvent(Event* event) override
        {
            const auto* read = static_cast<const LKF_EventWikiReadItemFirstTime*>(event);
            ids.push_back(read->getEntryId());
            counts.push_back(read->getReadCount());
        }
        std::vector<u32> ids, counts;
    } heard;
    m_game.events.registerEvent(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(), &heard);
    WikiItem item = wikiEntry(12, false, WikiItem::New);
    m_navigation.getHistoricThumbnails()[0].m_item = item;
    EXPECT_TRUE(m_navigation.ProcessSaveWikiItem_Historic(&m_navigation.getHistoricThumbnails()[0]));
    // Already read: nothing more.
    EXPECT_FALSE(m_navigation.ProcessSaveWikiItem_Historic(&m_navigation.getHistoricThumbnails()[0]));
    m_game.events.unregisterEvent(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(), &heard);
    EXPECT_EQ(heard.ids, std::vector<u32>{12});
    EXPECT_EQ(heard.counts, std::vector<u32>{3}); // 2.4 + 1 rounded
}

// The read total comes from the save: rounded below 0 it gives a count of 0,
// beyond the integers their end (a collectible entry adds nothing to it).
TEST_F(WikiThumbnails, TheReadAnnouncementsCountIsHeldInTheIntegers)
{
    struct Heard : IEventListener
    {
        void onEvent(Event* event) override
        {
            counts.push_back(static_cast<const LKF_EventWikiReadItemFirstTime*>(event)->getReadCount());
        }
        std::vector<u32> counts;
    } heard;
    m_game.events.registerEvent(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(), &heard);
    // The total after each addition: 2.4, -3e9 (2.4 is lost in it), 1e30,
    // NaN.
    for (f32 added : {2.4f, -3e9f, 1e30f, std::numeric_limits<f32>::quiet_NaN()})
    {
        m_stats.ActionAddValue(StringID(LKF_WikiNavigation::ReadStat), 0, added);
        LKF_WikiNavigation::stNavigationThumbnail& thumbnail = m_navigation.getCollectibleThumbnails()[0];
        thumbnail.m_item = wikiEntry(20, true, WikiItem::New);
        EXPECT_TRUE(m_navigation.ProcessSaveWikiItem_Collectible(&thumbnail));
    }
    m_game.events.unregisterEvent(LKF_EventWikiReadItemFirstTime::GetClassCRCStatic(), &heard);
    EXPECT_EQ(heard.counts, (std::vector<u32>{2u, 0u, 0xFFFFFFFFu, 0u}));
}

// Thumbnail k sits at the navigation's position plus the first offset plus k
// times (gap + texture size), in 1920 x 1080 units; the gap follows the
// screen format, and an unloaded collectible thumbnail counts no size.
TEST_F(WikiScreen, ThumbnailsAreLaidOutByTheScreenFormat)
{
    TextureGraphicComponent_Template sized;
    sized.m_size = Vec2d(150.0f, 150.0f);
    std::vector<std::unique_ptr<Actor>> actors;
    auto actor = [&]()
    {
        actors.push_back(std::make_unique<Actor>());
        return actors.back().get();
    };
    Actor* owner = actor();
    owner->set2DPos(Vec2d(0.0f, 0.0f));
    LKF_WikiNavigation navigation;
    navigation.setActor(owner);
    navigation.m_firstThumbnailOffset = Vec2d(100.0f, 200.0f);
    navigation.m_thumbnailSpacing = Vec2d(5.0f, 5.0f);
    navigation.m_thumbnailSpacingWide = Vec2d(0.0f, 20.0f);
    navigation.m_thumbnailSpacingWide3x2 = Vec2d(10.0f, 0.0f);
    navigation.m_newMarkOffset = Vec2d(30.0f, -10.0f);
    // The game manager tells 16:9 devices by the registry's graphics adapter.
    GFXAdapter* previousGfx = Singletons::get().m_gfxAdapter;
    Singletons::get().m_gfxAdapter = &m_gfx;
    for (u32 i = 0; i < 3; ++i)
    {
        for (auto* list : {&navigation.getHistoricThumbnails(), &navigation.getCollectibleThumbnails()})
        {
            LKF_WikiNavigation::stNavigationThumbnail t;
            Actor* thumb = actor();
            auto* texture = new TextureGraphicComponent();
            texture->setTemplate(&sized);
            thumb->addComponent(texture);
            texture->setActor(thumb);
            t.m_thumbnailActor = ActorRef(thumb->getRef());
            t.m_selectionActor = ActorRef(actor()->getRef());
            t.m_unselectionActor = ActorRef(actor()->getRef());
            t.m_newMarkActor = ActorRef(actor()->getRef());
            list->push_back(t);
        }
    }
    const struct
    {
        u32 width, height;
        Vec2d thumbnail2, mark2, collectible2;
    } cases[] = {
        // 16:9: the wide gap.
        {1920, 1080, {400.0f, 540.0f}, {430.0f, 530.0f}, {100.0f, 240.0f}},
        // A 16:9 device at exactly 3:2: its own gap.
        {1620, 1080, {354.375f, 500.0f}, {379.6875f, 490.0f}, {101.25f, 200.0f}},
        // 4:3: the plain gap.
        {1024, 768, {218.66667f, 362.66667f}, {234.66667f, 355.55556f}, {58.666668f, 149.33334f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        m_gfx.setResolution(c.width, c.height, true);
        navigation.UpdateHistoricPosition();
        navigation.UpdateCollectiblePosition();
        const auto& historic = navigation.getHistoricThumbnails()[2];
        const Vec2d thumb = historic.m_thumbnailActor.getActor()->get2DPos();
        const Vec2d frame = historic.m_selectionActor.getActor()->get2DPos();
        const Vec2d mark = historic.m_newMarkActor.getActor()->get2DPos();
        const Vec2d collectible = navigation.getCollectibleThumbnails()[2].m_thumbnailActor.getActor()->get2DPos();
        EXPECT_NEAR(thumb.x, c.thumbnail2.x, 1e-3f);
        EXPECT_NEAR(thumb.y, c.thumbnail2.y, 1e-3f);
        EXPECT_NEAR(frame.x, c.thumbnail2.x, 1e-3f);
        EXPECT_NEAR(mark.x, c.mark2.x, 1e-3f);
        EXPECT_NEAR(mark.y, c.mark2.y, 1e-3f);
        EXPECT_NEAR(collectible.x, c.collectible2.x, 1e-3f);
        EXPECT_NEAR(collectible.y, c.collectible2.y, 1e-3f);
    }
    Singletons::get().m_gfxAdapter = previousGfx;
    navigation.setActor(nullptr);
}

TEST(WikiNavigationParts, SpritesPulseAndThumbnailsTakeAtMostTheirCount)
{
    LKF_WikiNavigation_Template tpl;
    for (u32 v : {12u, 3u, 15u, 7u, 99u})
        tpl.m_historicSprites.push_back(v);
    EXPECT_EQ(tpl.getIndexSpriteFromWikiId(15, true), 7u);
    EXPECT_EQ(tpl.getIndexSpriteFromWikiId(3, true), 0u) << "a sprite value is not an id";
    EXPECT_EQ(tpl.getIndexSpriteFromWikiId(99, true), 0u) << "a trailing unpaired value";
    EXPECT_EQ(tpl.getIndexSpriteFromWikiId(15, false), 0u);

    LKF_WikiNavigation navigation;
    navigation.m_newMarkScaleFrom = Vec2d(1.0f, 1.0f);
    navigation.m_newMarkScaleTo = Vec2d(1.2f, 1.2f);
    navigation.m_newMarkPulseTime = 0.5f;
    navigation.UpdateScaleForNewItem(0.25f);
    EXPECT_NEAR(navigation.getPulseScale().x, 1.1f, 1e-5f);
    navigation.UpdateScaleForNewItem(0.25f);
    navigation.UpdateScaleForNewItem(0.25f); // past the end: turns back
    navigation.UpdateScaleForNewItem(0.25f);
    navigation.UpdateScaleForNewItem(0.25f);
    EXPECT_NEAR(navigation.getPulseScale().x, 1.1f, 1e-5f);

    // A map that names more collectibles than there are thumbnails.
    for (u32 i = 0; i < LKF_WikiNavigation::DefaultThumbnailCount; ++i)
    {
        navigation.getHistoricThumbnails().push_back({});
        navigation.getCollectibleThumbnails().push_back({});
    }
    navigation.setCounts(3, 12);
    vector<WikiItem> many;
    for (u32 i = 0; i < 12; ++i)
        many.push_back(wikiEntry(100 + i, true, WikiItem::New));
    navigation.InitThumbnails(vector<WikiItem>(), many);
    EXPECT_EQ(navigation.getCollectibleThumbnails().back().m_item.getOasisId(), 109u);
}
} // namespace
