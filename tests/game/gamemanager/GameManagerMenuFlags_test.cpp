// Flags the game manager puts on the pause menu's neighbours: the option and
// help menus opened from it, the share items, the offer overlay's focus when
// its time runs out, and the encyclopaedia action on the mission map.

#include "EngineObjects.h"
#include "GameManagerTestSupport.h"
#include "ItemMenu.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/HUD/LKF_TouchSliderComponent.h"
#include "LKF/Mobile/LKF_HelpMenu.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "PlainGFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ZOR::GameManagerTest
{
namespace
{
constexpr u32 OptionMenuId = 0xABA590DDu;
constexpr u32 OptionBackItemId = 0xD292BE94u;
constexpr u32 PadItemFlags = 0x2A1u;
constexpr u32 ShareItemId = 0xD7402E84u;
constexpr u32 ShareCompanionIds[] = {0xDAD1C2C6u, 0xCED9A6CEu, 0xBDC91008u};
constexpr u32 ShareInputFlags = 0x20003B0u;
constexpr i32 ShareDisplayFlag = 0x80;
constexpr i32 OverPauseFlag = 4;
constexpr u32 AnyOwner = 0xFFFFFFFFu;

class SocialSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    bool isAppFBInstalled() override { return socialApp; }
    bool socialApp = true;
};

class ScreenshotGFX : public Test::PlainGFXAdapter
{
public:
    bool isScreenShotTextureAvailable() override { return available; }
    bool available = true;
};

class HelpMenu : public LKF_HelpMenu
{
public:
    StringID getFriendlyID() const override { return StringID("ui_help_mobile"); }
};

class FlagsGameManager : public TestGameManager
{
public:
    void setPauseMenu(UIMenuInterface* menu, bool shown)
    {
        m_pauseMenu = menu;
        m_pauseMenuShown = shown;
    }
    void openOffer(UIMenuInterface* overlay, f32 seconds)
    {
        m_sliderMenu = overlay;
        m_sliderMenuTimer = seconds;
    }
    void setMenuState(u32 state) { m_menuState = state; }
    // Closes the annexes' menu references before the menus go.
    void forgetMenus()
    {
        m_pauseMenu = nullptr;
        m_optionMenu = nullptr;
        m_helpMenu = nullptr;
        m_sliderMenu = nullptr;
        m_menuState = MenuState_Closed;
    }
};

class GameManagerMenuFlags : public ::testing::Test
{
protected:
    GameManagerMenuFlags()
    {
        game.manager = std::make_unique<FlagsGameManager>();
        game.manager->useConfig(&game.config);
        previousMenus = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &menus;
        menus.registerUIMenu(&pause);
    }
    ~GameManagerMenuFlags() override
    {
        manager().forgetMenus();
        menus.unregisterUIMenu(&pause);
        Singletons::m_this->m_menuManager = previousMenus;
    }
    FlagsGameManager& manager() { return static_cast<FlagsGameManager&>(*game.manager); }

    Game game;
    PadInput input;
    UIMenuManager menus;
    UIMenuManager* previousMenus = nullptr;
    ItemMenu pause{StringID(LKF_GameManager::PauseMenuId)};
};

TEST_F(GameManagerMenuFlags, AnnexesCarryFlag4OnlyOverThePauseMenuAndTheOptionBackItemsThePadFlags)
{
    ItemMenu options{StringID(OptionMenuId)};
    UIComponent* back = options.add(StringID("ui_pause_back"));
    UIComponent* otherBack = options.add(StringID(OptionBackItemId));
    HelpMenu help;
    menus.registerUIMenu(&options);
    menus.registerUIMenu(&help);

    struct Case
    {
        bool overPause;
        bool pad;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(testing::Message() << "over pause " << c.overPause << " pad " << c.pad);
        input.connected = c.pad;
        for (UIComponent* item : {back, otherBack})
            item->setStateBits(PadItemFlags, false);
        // Flag 4 from an earlier opening must not stay.
        options.setUIDisplayMask(c.overPause ? 0 : OverPauseFlag, false);
        help.setUIDisplayMask(c.overPause ? 0 : OverPauseFlag, false);
        help.setPageIndex(3);

        manager().setPauseMenu(&pause, c.overPause);
        manager().UI_StartOptionMenu();
        EXPECT_EQ(manager().getMenuState(), LKF_GameManager::MenuState_Options);
        EXPECT_EQ(options.getUIDisplayMask() & OverPauseFlag, c.overPause ? OverPauseFlag : 0);
        for (const UIComponent* item : {back, otherBack})
            EXPECT_EQ(item->getState() & PadItemFlags, c.pad ? PadItemFlags : 0u);
        manager().UI_StopOptionMenu();

        manager().setPauseMenu(&pause, c.overPause);
        manager().UI_StartHelpMenu();
        EXPECT_EQ(manager().getMenuState(), LKF_GameManager::MenuState_Help);
        EXPECT_EQ(help.getUIDisplayMask() & OverPauseFlag, c.overPause ? OverPauseFlag : 0);
        EXPECT_EQ(help.getPageIndex(), 0u);
        manager().UI_StopHelpMenu();
    }
    manager().forgetMenus();
    menus.unregisterUIMenu(&help);
    menus.unregisterUIMenu(&options);
}

TEST_F(GameManagerMenuFlags, ShareItemsTakeTheirInputFlagsAndThePauseMenuItsShareFlag)
{
    SocialSystem system;
    ScreenshotGFX gfx;
    UIComponent* share = pause.add<ShownItem>(StringID(ShareItemId));
    for (u32 id : ShareCompanionIds)
        pause.add<ShownItem>(StringID(id));
    manager().setPauseMenu(&pause, true);

    struct Case
    {
        bool inMenu;
        bool allowed;
        bool supported;
        bool inputFlags;
        bool shareFlag;
        bool shown;
    };
    for (const Case& c : {
             Case{false, true, true, true, false, true},
             Case{false, false, true, true, false, false},
             Case{true, true, true, false, true, true},
             Case{true, false, true, false, false, false},
             Case{false, true, false, false, false, false},
             Case{true, true, false, false, false, false},
         })
    {
        SCOPED_TRACE(testing::Message() << "in menu " << c.inMenu << " allowed " << c.allowed << " supported "
                                        << c.supported);
        gfx.available = c.supported;
        // Start from the opposite of the expected flags.
        for (u32 id : ShareCompanionIds)
            pause.children[id]->setStateBits(ShareInputFlags, !c.inputFlags);
        pause.setUIDisplayMask(c.shareFlag ? 0 : ShareDisplayFlag, false);

        manager().changeScreenshotFacebookState(c.inMenu, c.allowed);
        for (u32 id : ShareCompanionIds)
        {
            const UIComponent& item = *pause.children[id];
            EXPECT_EQ(item.getState() & ShareInputFlags, c.inputFlags ? ShareInputFlags : 0u) << std::hex << id;
            EXPECT_EQ(item.getIsDisplay(), c.shown) << std::hex << id;
            EXPECT_EQ(item.getIsLocked(), c.inMenu || !c.supported) << std::hex << id;
        }
        EXPECT_EQ(share->getIsDisplay(), c.shown);
        EXPECT_EQ(pause.getUIDisplayMask() & ShareDisplayFlag, c.shareFlag ? ShareDisplayFlag : 0);
    }

    // A build without social features leaves everything as it is.
    system.setIsNoSocial_Version(true);
    pause.setUIDisplayMask(ShareDisplayFlag, false);
    manager().changeScreenshotFacebookState(false, true);
    EXPECT_EQ(pause.getUIDisplayMask() & ShareDisplayFlag, ShareDisplayFlag);
}

TEST_F(GameManagerMenuFlags, TheOfferOverlayRunningOutMovesTheFocusFromItsButtonToResume)
{
    ItemMenu overlay{StringID(LKF_GameManager::OfferMenuId)};
    UIComponent* button = overlay.add(StringID("button"));
    UIComponent* other = overlay.add(StringID("other"));
    UIComponent* resume = pause.add(StringID(LKF_GameManager::ResumeItemId));
    manager().setPauseMenu(&pause, true);
    ASSERT_TRUE(manager().pause(static_cast<GamePauseLevel>(1), false, AnyOwner));

    struct Case
    {
        UIComponent* focused;
        UIItemInterface* after;
    };
    for (const Case& c : {Case{button, resume}, Case{other, other}})
    {
        menus.m_padCursorItem = c.focused;
        manager().openOffer(&overlay, 0.5f);
        manager().update(0.3f);
        EXPECT_EQ(menus.m_padCursorItem, c.focused); // time left
        manager().update(0.3f);
        EXPECT_EQ(menus.m_padCursorItem, c.after);
        manager().update(0.3f); // ran out: nothing more
        EXPECT_EQ(menus.m_padCursorItem, c.after);
    }

    // Not paused: the overlay's time stands still.
    ASSERT_TRUE(manager().resume(static_cast<GamePauseLevel>(1), false, AnyOwner));
    menus.m_padCursorItem = button;
    manager().openOffer(&overlay, 0.5f);
    manager().update(1.0f);
    EXPECT_EQ(menus.m_padCursorItem, button);
    menus.m_padCursorItem = nullptr;
}

TEST_F(GameManagerMenuFlags, TheEncyclopaediaActionOnTheMissionMapNeedsTheSelectedMissionUnlocked)
{
    LKF_WikiManager wiki;
    LKF_WikiManager::s_instance = &wiki;
    wiki.init();
    wiki.setMenuSettled(true);
    Recorder heard;
    game.events.registerEvent(LKF_EventWikiTouch::GetClassCRCStatic(), &heard);
    game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
    game.addMap("map_b", "world/b/map_b.isc", 2, EpisodeID_1, 2);
    game.level("map_a")->m_visited = true;

    // The map menu of episode 1: mission 0 (the hub), then missions 1 and 2.
    ItemMenu map{StringID("map_menu_episode_1")};
    map.add(StringID(0x80C92906u));
    map.add<UIItemBasic>(StringID(0x5723A876u))->setLinkedPath(Path("world/a/map_a.isc"));
    map.add<UIItemBasic>(StringID(0xCD683EB1u))->setLinkedPath(Path("world/b/map_b.isc"));
    manager().setPauseMenu(&map, false);
    manager().setCurrentEpisode(EpisodeID_1);

    struct Case
    {
        u32 state;
        u32 selected; // map-menu index; in episode 1 the index is the mission
        bool opens;
        bool wikiOpen = false; // in play the action reaches the open screen
    };
    for (const Case& c : {
             Case{LKF_GameManager::MenuState_MapOpen, 1, true},      // visited map
             Case{LKF_GameManager::MenuState_MapOpen, 2, false},     // never visited: locked
             Case{LKF_GameManager::MenuState_MapOpen, 0, true},      // the hub is never locked
             Case{LKF_GameManager::MenuState_Closed, 2, true, true}, // in play the map does not count
         })
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " selected " << c.selected);
        manager().setMenuState(c.state);
        manager().setSelectedMissionIndex(c.selected);
        heard.heard.clear();
        if (c.wikiOpen)
            wiki.setOpen(true);
        manager().Receive(0u, 1.0f, StringID(0x74761F53u));
        EXPECT_EQ(heard.count(LKF_EventWikiTouch::GetClassCRCStatic()), c.opens ? 1u : 0u);
        if (wiki.isOpen())
            manager().Receive(0u, 1.0f, StringID(0x74761F53u)); // closes it again
    }
    manager().forgetMenus();
    game.events.unregisterEvent(LKF_EventWikiTouch::GetClassCRCStatic(), &heard);
    LKF_WikiManager::s_instance = nullptr;
}

// The offer overlay running out slides its panel out (the end of the slide
// then hides it).
TEST_F(GameManagerMenuFlags, TheOfferOverlayRunningOutSlidesItsPanelOut)
{
    struct SlidingMenu : public ItemMenu
    {
        using ItemMenu::ItemMenu;
        Actor* getActor() const override { return actor; }
        Actor* actor = nullptr;
    };
    EngineObjects objects(false);
    Actor panel;
    auto* slider = new (MemoryId::mId_Component) LKF_TouchSliderComponent();
    slider->setActor(&panel);
    panel.addComponent(slider);
    slider->onActorLoaded(Pickable::HotReloadType_Default);
    slider->onBecomeActive();
    SlidingMenu overlay{StringID(LKF_GameManager::OfferMenuId)};
    overlay.actor = &panel;
    manager().setPauseMenu(&pause, true);
    ASSERT_TRUE(manager().pause(static_cast<GamePauseLevel>(1), false, AnyOwner));
    manager().openOffer(&overlay, 0.5f);
    manager().update(0.3f);
    EXPECT_TRUE(slider->isOpen());
    manager().update(0.3f);
    EXPECT_FALSE(slider->isOpen());
    EXPECT_TRUE(slider->isMoving());
    manager().forgetMenus();
}
} // namespace
} // namespace ZOR::GameManagerTest
