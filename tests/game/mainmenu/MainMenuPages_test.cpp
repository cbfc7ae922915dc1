// The front end's own pages acting on their buttons over the main menu: the
// options page, the artworks page and the social page, each a menu component
// on an actor whose buttons are item actors bound to it. Also the title and
// main pages' calls to the game-centre manager and the reward adapter.

#include "MainMenuPageSupport.h"

#include "FakeSocialModules.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/HUD/LKF_TouchSliderComponent.h"
#include "LKF/HUD/LKF_TouchSwiperComponent.h"
#include "LKF/Mobile/LKF_ArtWorksMenu.h"
#include "LKF/Mobile/LKF_HelpMenu.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "LKF/Mobile/Social/LKF_ConnexionSocialMenu.h"
#include "LKF/Mobile/Social/LKF_MainMenu_SocialBanner.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialFriends.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialMenu.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/Mobile/UI/LKF_CreditsMenu.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/math/AABB.h"
#include "core/string/LocalisationId.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "platform/files/CloudContainer.h"
#include "platform/gamecenter/GameCenter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::MainMenuTest;
using MM = LKF_GS_MainMenu_Mobile;

namespace
{
class ConnectablePad : public InputAdapter
{
public:
    bool isGamePadConnected() override { return connected; }
    bool connected = false;
};

using TitlePage = PageWithId<UIMenuBasic, MM::LKF_Mobile_GameManager_FistScreen_ID>;
using MainPage = PageWithId<UIMenuBasic, MM::LKF_Mobile_GameManager_MainPage_ID>;
using OptionsPage = PageWithId<LKF_OptionMobilePage, MM::LKF_Mobile_UI_MENU_OPTION_ID>;
using ArtWorksPage = PageWithId<LKF_ArtWorksMenu, MM::LKF_Mobile_UI_MENU_ARTWORKMENU_ID>;
using SocialPage = PageWithId<LKF_SocialMenu, MM::LKF_Mobile_GameManager_Social_ID>;
using HelpPage = PageWithId<LKF_HelpMenu, LKF_OptionMobilePage::HelpMenuId>;
} // namespace

// The options page switches the sound and the edited options, opens the
// help page and the credits of the main menu, and leaves by its close button
// or a back action, after which the main menu saves the edited options.
TEST(MainMenuPages, OptionsPageButtons)
{
    Menu menu;
    PageActors<OptionsPage> options(menu, new OptionsPage());
    UIItem* sound = options.add(LKF_OptionMobilePage::SoundButtonId);
    UIItem* veteran = options.add(LKF_GameManager::MobileVeteranItemId);
    UIItem* subtitles = options.add(LKF_GameManager::MobileSubtitlesItemId);
    UIItem* help = options.add(LKF_OptionMobilePage::HelpButtonId);
    UIItem* credits = options.add(LKF_OptionMobilePage::CreditsButtonId);
    UIItem* close = options.add(LKF_OptionMobilePage::CloseButtonId);
    options.load();
    HelpPage helpPage;
    menu.menus.registerUIMenu(&helpPage);

    menu.boot();
    ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
    menu.screen->update(0.0f);
    menu.choose(MM::OptionsItemId);
    ASSERT_EQ(menu.screen->getCurrentMenu(), options.page());
    options.show();
    ASSERT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);
    const MenuOptionSave* edited = menu.manager->getEditedOptions();
    ASSERT_NE(edited, nullptr);

    const bool muted = menu.manager->isMuted();
    options.press(sound);
    EXPECT_EQ(menu.manager->isMuted(), !muted);
    options.press(sound);
    EXPECT_EQ(menu.manager->isMuted(), muted);

    const bool wasVeteran = edited->m_veteran;
    const bool hadSubtitles = edited->m_subtitles;
    options.press(veteran);
    options.press(subtitles);
    EXPECT_EQ(edited->m_veteran, !wasVeteran);
    EXPECT_EQ(edited->m_subtitles, !hadSubtitles);

    // The help page opens over the options and hands back on its close.
    options.press(help);
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_HelpPage);
    EXPECT_EQ(options.page()->getHelpPage(), &helpPage);
    options.page()->stopHelpPage();
    // Shown again when the help page is hidden: back in the main state.
    options.show();
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);
    EXPECT_EQ(options.page()->getHelpPage(), nullptr);

    // The credits roll in the main menu, which then opens the options
    // again.
    options.press(credits);
    EXPECT_EQ(menu.screen->getState(), MM::State_Credits);
    menu.screen->startChoseOption();
    options.show();

    // Closing leaves; the main menu saves the edited options and returns.
    options.press(close);
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_Leaving);
    menu.screen->update(0.0f);
    EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
    EXPECT_EQ(menu.world.universe().m_options.m_veteran, !wasVeteran);
    EXPECT_EQ(menu.world.universe().m_options.m_subtitles, !hadSubtitles);

    // A back action leaves as well.
    menu.screen->update(0.0f);
    menu.choose(MM::OptionsItemId);
    options.show();
    options.pressBack();
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_Leaving);
    menu.menus.unregisterUIMenu(&helpPage);
}

// The artworks page shows the button pair of the language and loads the
// comic-strip maps in comic-strip mode; only the second marks the comic
// strip seen. Its close button and a back action leave.
TEST(MainMenuPages, ArtWorksPageLoadsTheComicStripMaps)
{
    struct Case
    {
        const char* name;
        u32 button;
        const char* map;
        bool seen;
    };
    const Case cases[] = {
        {"first", LKF_ArtWorksMenu::FirstMapButtonId, "world/comic_a.isc", false},
        {"second", LKF_ArtWorksMenu::SecondMapButtonId, "world/comic_b.isc", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Menu menu;
        menu.config.m_comicStripMapPathA = Path("world/comic_a.isc");
        menu.config.m_comicStripMapPathB = Path("world/comic_b.isc");
        SystemAdapter_iOS::setSaveForGameBdWasSeen(false);
        PageActors<ArtWorksPage> artworks(menu, new ArtWorksPage());
        UIItem* french = artworks.add(LKF_ArtWorksMenu::FirstMapButtonFrenchId);
        UIItem* other = artworks.add(LKF_ArtWorksMenu::FirstMapButtonId);
        UIItem* button = c.button == LKF_ArtWorksMenu::FirstMapButtonId ? other : artworks.add(c.button);
        artworks.load();

        menu.boot();
        menu.screen->update(0.0f);
        menu.choose(MM::ArtWorksItemId);
        ASSERT_EQ(menu.screen->getCurrentMenu(), artworks.page());
        artworks.show();
        EXPECT_FALSE(french->getIsDisplay()); // the language is not French
        EXPECT_TRUE(other->getIsDisplay());

        artworks.press(button);
        EXPECT_TRUE(menu.manager->isInBDMode());
        EXPECT_EQ(SystemAdapter_iOS::getSaveForGameBdWasSeen(), c.seen);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_Downloading);
        EXPECT_EQ(menu.screen->getRequestedMapPath(), Path(c.map));
        EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Main);
    }
    SystemAdapter_iOS::setSaveForGameBdWasSeen(false);

    Menu menu;
    PageActors<ArtWorksPage> artworks(menu, new ArtWorksPage());
    UIItem* close = artworks.add(LKF_ArtWorksMenu::CloseButtonId);
    artworks.load();
    artworks.show();
    artworks.press(close);
    EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Leaving);
    artworks.show();
    artworks.pressBack();
    EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Leaving);
}

// A game whose configuration names no artworks maps: the album buttons load
// nothing and leave the comic-strip mode off, and the page stays open.
TEST(MainMenuPages, ArtWorksPageWithoutMapsLoadsNothing)
{
    Menu menu;
    PageActors<ArtWorksPage> artworks(menu, new ArtWorksPage());
    UIItem* buttons[] = {artworks.add(LKF_ArtWorksMenu::FirstMapButtonId),
                         artworks.add(LKF_ArtWorksMenu::SecondMapButtonId)};
    artworks.load();
    menu.boot();
    menu.screen->update(0.0f);
    menu.choose(MM::ArtWorksItemId);
    ASSERT_EQ(menu.screen->getCurrentMenu(), artworks.page());
    artworks.show();
    for (UIItem* button : buttons)
    {
        artworks.press(button);
        menu.screen->update(0.0f);
        EXPECT_FALSE(menu.manager->isInBDMode());
        EXPECT_EQ(menu.screen->getState(), MM::State_ArtWorksMenu);
        EXPECT_TRUE(menu.screen->getRequestedMapPath().isEmpty());
        EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Main);
    }
    SystemAdapter_iOS::setSaveForGameBdWasSeen(false);
}

// The social page leaves by its close button or a back action, and the main
// menu then returns to its main page; other buttons keep it open.
TEST(MainMenuPages, SocialPageLeavesByCloseOrBack)
{
    Menu menu;
    PageActors<SocialPage> social(menu, new SocialPage());
    UIItem* unknown = social.add(0x12345678u);
    UIItem* close = social.add(LKF_SocialMenu::CloseButtonId);
    social.load();
    menu.boot();
    menu.screen->update(0.0f);

    for (bool byBack : {false, true})
    {
        SCOPED_TRACE(byBack ? "back" : "close");
        menu.screen->startSocialMenu();
        ASSERT_EQ(menu.screen->getCurrentMenu(), social.page());
        social.show();
        EXPECT_EQ(social.page()->getState(), LKF_SocialMenu::State_Active);
        social.press(unknown);
        EXPECT_EQ(social.page()->getState(), LKF_SocialMenu::State_Active);
        if (byBack)
            social.pressBack();
        else
            social.press(close);
        EXPECT_EQ(social.page()->getState(), LKF_SocialMenu::State_Leaving);
        menu.screen->update(0.0f);
        EXPECT_EQ(menu.screen->getState(), MM::State_MainPage);
    }
}

namespace
{
class SwitchableRewards : public RewardAdapter
{
public:
    bool unlock(StringID) override { return true; }
    bool isLocked(StringID) const override { return false; }
};

// A device on a network.
class NetworkedSystem : public SystemAdapter
{
public:
    NetworkedSystem() : m_previous(SystemAdapter::_instance) { SystemAdapter::_instance = this; }
    ~NetworkedSystem() override { SystemAdapter::_instance = m_previous; }
    String8 userName() const override { return String8("player"); }
    String8 dateTime() const override { return String8("now"); }
    int getCurrentNetworkConnectionType() override { return 1; }

private:
    SystemAdapter* m_previous;
};
} // namespace

// The title page starts connecting the game centre and the reward adapter
// follows the engine's rewards option; the game-centre button of the main
// page opens the achievements screen, once the module is connected when it
// was not.
TEST(MainMenuPages, TitleAndMainPageReachTheGameCentreAndTheRewardsOption)
{
    Menu menu;
    NetworkedSystem system;
    ZOR::Test::FakeGameCenterModule module;
    module.init();
    LKF_SocialGCManager gameCentre;
    SwitchableRewards rewards;
    XMLConfig options;
    options.rewardsEnabled = false;
    Singletons::m_this->m_config = &options;

    menu.toTitlePage();
    EXPECT_TRUE(module.isConnecting());
    EXPECT_FALSE(rewards.isEnabled());
    options.rewardsEnabled = true;
    menu.pressAnyButton();
    ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
    EXPECT_TRUE(rewards.isEnabled());
    menu.screen->update(0.0f);

    // Still connecting: the screen waits for the connection.
    menu.choose(MM::GameCentreItemId);
    EXPECT_EQ(gameCentre.getPendingRequest(), u32(LKF_SocialGCManager::PendingRequest_Achievements));
    gameCentre.update();
    EXPECT_EQ(module.screensOpened, 0u);
    module.setState(online::Module::State_Connected);
    gameCentre.update();
    EXPECT_EQ(module.screensOpened, 1u);
    EXPECT_EQ(gameCentre.getPendingRequest(), u32(LKF_SocialGCManager::PendingRequest_None));

    // Connected: at once.
    menu.choose(MM::GameCentreItemId);
    EXPECT_EQ(module.screensOpened, 2u);
    Singletons::m_this->m_config = nullptr;
}

// The title page takes touches anywhere, shows its start button with the
// text for touches or for a pad (following a pad's connection) and its
// second item, and asks for the cloud container's save documents.
TEST(MainMenuPages, TitlePageStartButtonFollowsThePad)
{
    Menu menu;
    ConnectablePad pad;
    const std::string container = menu.world.home + "/cloud";
    CloudContainer::setFolder(container.c_str());
    PageActors<TitlePage> title(menu, new TitlePage());
    TextButton* start = title.add(new TextButton(MM::StartButtonId));
    UIItem* extra = title.add(MM::TitleExtraItemId);
    title.load();
    start->setIsDisplay(false);
    extra->setIsDisplay(false);
    title.actor().setAABB(AABB(Vec2d(10.0f, 20.0f), Vec2d(30.0f, 40.0f)));
    const u32 queries = menu.world.system->getCloudQueryCount();

    menu.toTitlePage();
    ASSERT_EQ(menu.screen->getCurrentMenu(), title.page());
    EXPECT_TRUE(start->isDisplayRequested());
    EXPECT_TRUE(extra->isDisplayRequested());
    EXPECT_EQ(start->loc, LocalisationId(MM::StartTextTouch));
    EXPECT_EQ(title.actor().getAABB().getMin(), Vec2d(-990.0f, -980.0f));
    EXPECT_EQ(title.actor().getAABB().getMax(), Vec2d(1030.0f, 1040.0f));
    EXPECT_EQ(menu.world.system->getCloudQueryCount(), queries + 1);

    pad.connected = true;
    LKF_EventActivateGamePad activated;
    menu.screen->onEvent(&activated);
    EXPECT_EQ(start->loc, LocalisationId(MM::StartTextPad));
    CloudContainer::setFolder("");
}

// The title page passed with a touch makes the touch screen's controller
// the main one; the encyclopaedia, opened later, then picks a thumbnail for
// that controller's released touch and not for one of the main player's
// index.
TEST(MainMenuPages, ATitlePagePassedByATouchLetsTheEncyclopaediaTakeThatControllersTouches)
{
    Menu menu;
    PageActors<TitlePage> title(menu, new TitlePage());
    TextButton* start = title.add(new TextButton(MM::StartButtonId));
    title.load();
    start->getActor()->setAABB(AABB(Vec2d(10.0f, 20.0f), Vec2d(30.0f, 40.0f)));
    menu.toTitlePage();
    const u32 touchScreen = 2;
    TouchDataList touches;
    touches.push_back(TouchData());
    touches[0].controllerId = touchScreen;
    touches[0].screenPos = Vec2d(20.0f, 30.0f);
    for (u32 state : {u32(TouchData::State_Began), u32(TouchData::State_Ended)})
    {
        touches[0].state = state;
        title.page()->onTouchInput(touches, 0);
    }
    for (u32 i = 0; i < 4; ++i)
        menu.screen->update(0.0f);
    ASSERT_NE(menu.screen->getState(), MM::State_PressAnyButton);
    ASSERT_EQ(menu.manager->getMainPlayerControllerId(), touchScreen);
    ASSERT_NE(menu.manager->getMainIndexPlayer(), touchScreen);

    LKF_WikiManager wiki;
    LKF_WikiManager::s_instance = &wiki;
    LKF_WikiNavigation navigation;
    Actor thumbnails[2];
    for (Actor& actor : thumbnails)
    {
        LKF_WikiNavigation::stNavigationThumbnail thumbnail;
        thumbnail.m_thumbnailActor = ActorRef(actor.getRef());
        navigation.getHistoricThumbnails().push_back(thumbnail);
    }
    thumbnails[1].set2DPos(Vec2d(300.0f, 200.0f));
    navigation.setCounts(2, 0);
    wiki.setNavigation(&navigation);
    wiki.setOpen(true);
    for (const u32 controller : {menu.manager->getMainIndexPlayer(), touchScreen})
    {
        touches[0].controllerId = controller;
        touches[0].state = TouchData::State_Ended;
        touches[0].screenPos = Vec2d(300.2f, 199.8f);
        navigation.Receive(touches);
        EXPECT_EQ(navigation.getCurrent() == 1, controller == touchScreen) << controller;
    }
    wiki.setNavigation(nullptr);
    LKF_WikiManager::s_instance = nullptr;
}

// The main page hides its platform text off the desktop and its second text
// box, and a paused press-start group of the menu world plays again.
TEST(MainMenuPages, MainPageHidesItsTextsAndPlaysThePressStartGroup)
{
    Menu menu;
    PageActors<MainPage> page(menu, new MainPage());
    UIItem* platformText = page.add(MM::PlatformTextId);
    UIItem* hiddenText = page.add(MM::HiddenTextId);
    page.load();
    World world;
    auto* scene = new Scene();
    auto* group = new Actor();
    group->setUserFriendly(MM::PressStartGroupName);
    scene->addActor(group);
    world.addScene(scene);

    menu.boot();
    ASSERT_EQ(menu.screen->getState(), MM::State_MainPage);
    EXPECT_EQ(menu.screen->getCurrentMenu(), page.page());
    EXPECT_FALSE(platformText->isDisplayRequested()); // not the desktop
    EXPECT_FALSE(hiddenText->isDisplayRequested());

    group->setIsRunning(false);
    menu.screen->setWorld(&world);
    menu.screen->startMainPage(false);
    EXPECT_TRUE(group->isRunning());
    menu.screen->setWorld(nullptr);
}

namespace
{
using HelpPicturesPage = PageWithId<UIMenuBasic, LKF_HelpMenu::HelpPagesMenuId>;

// A text box that keeps the text it is given.
class CounterBox : public ButtonWithId
{
public:
    using ButtonWithId::ButtonWithId;
    void setText(const String8& value) override { text = value.cStr(); }
    std::string text;
};
} // namespace

// The help page shows its pictures' menu with the page counter of its swiper
// and pad hints that follow the pad; its close button or a back action goes
// back to the options page that opened it, or closes the in-game help.
TEST(MainMenuPages, HelpPageCounterHintsAndClose)
{
    Menu menu;
    ConnectablePad pad;
    PageActors<HelpPicturesPage> pictures(menu, new HelpPicturesPage());
    auto* counter = pictures.add(new CounterBox(LKF_HelpMenu::PageNumberTextId));
    UIItem* hints[] = {pictures.add(LKF_HelpMenu::PadHintAId), pictures.add(LKF_HelpMenu::PadHintBId)};
    TextureGraphicComponent* hintPictures[2] = {};
    for (u32 i = 0; i < 2; ++i)
    {
        hintPictures[i] = new TextureGraphicComponent();
        hintPictures[i]->setActor(hints[i]->GetActor());
        hints[i]->GetActor()->addComponent(hintPictures[i]);
    }
    UIItem* close = pictures.add(LKF_HelpMenu::CloseButtonId);
    pictures.load();

    PageActors<HelpPage> help(menu, new HelpPage());
    auto* swiper = new LKF_TouchSwiperComponent();
    swiper->setActor(&help.actor());
    help.actor().addComponent(swiper);
    help.load();
    PageActors<OptionsPage> options(menu, new OptionsPage());
    options.load();

    // In game (no owner): a back action closes through the game manager.
    help.show();
    EXPECT_EQ(help.page()->getState(), LKF_HelpMenu::State_Active);
    ASSERT_EQ(help.page()->getHelpPagesMenu(), pictures.page());
    EXPECT_NE(help.page()->getMenuType() & UIMenu::MenuType_Unmaskable, 0u);
    EXPECT_NE(pictures.page()->getMenuType() & UIMenu::MenuType_TouchThrough, 0u);
    EXPECT_FALSE(hintPictures[0]->isVisible()) << "no pad";
    help.page()->Update(0.0f);
    char expected[32];
    std::snprintf(expected, sizeof(expected), " %u / %u ", 1u, swiper->getPageCount());
    EXPECT_EQ(counter->text, expected);

    pad.connected = true;
    LKF_EventActivateGamePad connected;
    help.page()->onEvent(&connected);
    EXPECT_TRUE(hintPictures[0]->isVisible());
    EXPECT_TRUE(hintPictures[1]->isVisible());
    pad.connected = false;
    help.page()->onEvent(&connected);
    EXPECT_FALSE(hintPictures[1]->isVisible());

    pictures.pressBack();
    help.page()->Update(0.0f);
    EXPECT_EQ(help.page()->getState(), LKF_HelpMenu::State_Closing);
    EXPECT_EQ(pictures.page()->getBackItem(false), nullptr) << "the answer is cleared";

    // Opened by the options page: closing hands back to it.
    options.show();
    options.page()->startHelpPage();
    ASSERT_EQ(options.page()->getHelpPage(), help.page());
    EXPECT_EQ(help.page()->getOwner(), options.page());
    pictures.press(close);
    help.page()->Update(0.0f);
    EXPECT_EQ(options.page()->getHelpPage(), nullptr);
    options.show(); // the menu manager shows the options page again
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);
    // Hidden, it lets go of its pictures' menu.
    help.hide();
    EXPECT_EQ(help.page()->getState(), LKF_HelpMenu::State_Inactive);
    EXPECT_EQ(help.page()->getHelpPagesMenu(), nullptr);
}

// The credits page is active while shown and leaves by its close button or a
// back action; another button only clears the answer.
TEST(MainMenuPages, CreditsPageLeavesByCloseOrBack)
{
    using CreditsPage = PageWithId<LKF_CreditsMenu, MM::CreditsMenuId>;
    Menu menu;
    PageActors<CreditsPage> credits(menu, new CreditsPage());
    UIItem* other = credits.add(0x12345678u);
    UIItem* close = credits.add(LKF_CreditsMenu::CloseButtonId);
    credits.load();
    credits.show();
    EXPECT_EQ(credits.page()->getState(), LKF_CreditsMenu::State_Active);
    credits.press(other);
    EXPECT_EQ(credits.page()->getState(), LKF_CreditsMenu::State_Active);
    EXPECT_EQ(credits.page()->getValidateItem(false), nullptr);
    credits.press(close);
    EXPECT_EQ(credits.page()->getState(), LKF_CreditsMenu::State_Leaving);
    credits.show();
    credits.pressBack();
    EXPECT_EQ(credits.page()->getState(), LKF_CreditsMenu::State_Leaving);
    EXPECT_EQ(credits.page()->getBackItem(false), nullptr);
    credits.hide();
    EXPECT_EQ(credits.page()->getState(), LKF_CreditsMenu::State_Inactive);
}

// The credits page's close button or a back action on it is the skip
// request of the credits started from the options page: early in the roll
// it does nothing, after seven seconds it shows the skip tip, and with the
// tip shown it ends the credits, back on the options page. Other buttons
// keep them running.
TEST(MainMenuPages, CreditsPageCloseEndsTheCredits)
{
    using CreditsPage = PageWithId<LKF_CreditsMenu, MM::CreditsMenuId>;
    Menu menu;
    PageActors<CreditsPage> credits(menu, new CreditsPage());
    UIItem* other = credits.add(0x12345678u);
    UIItem* close = credits.add(LKF_CreditsMenu::CloseButtonId);
    credits.load();
    menu.boot();
    menu.screen->update(0.0f);

    for (bool byBack : {false, true})
    {
        SCOPED_TRACE(byBack ? "back" : "close");
        menu.screen->startCredits();
        ASSERT_EQ(menu.screen->getCurrentMenu(), credits.page());
        credits.show();
        credits.press(other);
        menu.screen->update(0.1f);
        EXPECT_EQ(menu.screen->getState(), MM::State_Credits);
        const auto skip = [&]
        {
            if (byBack)
                credits.pressBack();
            else
                credits.press(close);
        };
        skip(); // 0.1 s into the roll, the tip hidden
        menu.screen->update(0.1f);
        EXPECT_EQ(menu.screen->getState(), MM::State_Credits);
        EXPECT_FALSE(menu.screen->isSkipCreditsShown());
        menu.screen->update(7.0f); // the early press is spent
        EXPECT_FALSE(menu.screen->isSkipCreditsShown());
        skip(); // 7.2 s in
        menu.screen->update(0.1f);
        EXPECT_EQ(menu.screen->getState(), MM::State_Credits);
        EXPECT_TRUE(menu.screen->isSkipCreditsShown());
        skip();
        menu.screen->update(0.1f);
        EXPECT_EQ(menu.screen->getState(), MM::State_ChoseOption);
        EXPECT_EQ(menu.screen->getCurrentMenu()->getFriendlyID(), StringID(MM::LKF_Mobile_UI_MENU_OPTION_ID));
    }
}

// The French localisation shows only the French pair; a game pad's
// "menu_back" leaves the main state and is ignored in any other.
TEST(MainMenuPages, ArtWorksPageFrenchPairAndPadBack)
{
    Menu menu;
    LocalisationManager texts;
    texts.setLanguages(ZOR_LANGUAGE_FRENCH);
    LocalisationManager* previous = Singletons::m_this->m_localisationManager;
    Singletons::m_this->m_localisationManager = &texts;
    PageActors<ArtWorksPage> artworks(menu, new ArtWorksPage());
    UIItem* french[] = {artworks.add(LKF_ArtWorksMenu::FirstMapButtonFrenchId),
                        artworks.add(LKF_ArtWorksMenu::SecondMapButtonFrenchId)};
    UIItem* other[] = {artworks.add(LKF_ArtWorksMenu::FirstMapButtonId),
                       artworks.add(LKF_ArtWorksMenu::SecondMapButtonId)};
    artworks.load();
    artworks.show();
    for (u32 i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(french[i]->getIsDisplay());
        EXPECT_FALSE(other[i]->getIsDisplay());
    }
    Singletons::m_this->m_localisationManager = previous;

    const StringID menuBack(LKF_ArtWorksMenu::MenuBackAction);
    EXPECT_EQ(menuBack, StringID("menu_back"));
    artworks.page()->Receive(0, 1.0f, StringID("menu_valid"));
    EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Main);
    artworks.page()->Receive(0, 1.0f, menuBack);
    EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Leaving);
    artworks.hide();
    artworks.page()->Receive(0, 1.0f, menuBack);
    EXPECT_EQ(artworks.page()->getState(), LKF_ArtWorksMenu::State_Inactive);
}

namespace
{
// The artworks page's menu scene, loaded by the menu manager as a menu world
// of its own (no file: an empty scene), with the page's actor placed in it.
class ArtWorksMenuWorld
{
public:
    explicit ArtWorksMenuWorld(Menu& menu) : m_menu(menu), artworks(menu, new ArtWorksPage())
    {
        m_previousWorlds = Singletons::m_this->m_worldManager;
        Singletons::m_this->m_worldManager = menu.engine.worldManager.get();
        UIMenuManager_Template::MenuInfo info;
        info.scenePath = Path("menus/artworks.isc");
        m_config.menuInfos.push_back(info);
        menu.menus.setConfig(&m_config);
        menu.menus.loadMenus();
        WorldManager& worlds = *menu.engine.worldManager;
        for (u32 frame = 0; frame < 10 && worlds.isLoadingPending(); ++frame)
        {
            worlds.update(0.016f);
            worlds.endFrame();
        }
        if (menu.menus.getMenuWorlds().size() == 1)
            world = menu.menus.getMenuWorlds()[0];
        if (world != nullptr && world->getRootScene() != nullptr)
            world->getRootScene()->registerPickable(&artworks.actor());
    }
    ~ArtWorksMenuWorld()
    {
        if (world != nullptr && world->getRootScene() != nullptr)
        {
            world->setActive(false);
            world->getRootScene()->unregisterPickable(&artworks.actor(), false);
            world->getRootScene()->flushPending(false, false);
        }
        m_menu.menus.unloadMenus();
        m_menu.engine.worldManager->flushPendingDelete();
        m_menu.menus.setConfig(nullptr);
        Singletons::m_this->m_worldManager = m_previousWorlds;
    }

private:
    Menu& m_menu;
    UIMenuManager_Template m_config;
    WorldManager* m_previousWorlds = nullptr;

public:
    World* world = nullptr;
    PageActors<ArtWorksPage> artworks;
};
} // namespace

// Shown by the menu manager, a page acts at once: the activation of its menu
// world runs its show hook before any update of that world. Its element
// becoming active, inactive and active again while it is shown (enabled,
// disabled, out of a view's range) leaves the page as it is; hiding it
// through the menu manager deactivates it, and a prefetch readies it.
TEST(MainMenuPages, APageShownByTheMenuManagerActsAtOnceAndKeepsItsStateWhileShown)
{
    Menu menu;
    ConnectablePad pad; // the menu manager follows its menus with an input adapter
    ArtWorksMenuWorld scene(menu);
    ASSERT_NE(scene.world, nullptr);
    ASSERT_FALSE(scene.world->isLoading());
    PageActors<ArtWorksPage>& artworks = scene.artworks;
    UIItem* close = artworks.add(LKF_ArtWorksMenu::CloseButtonId);
    artworks.load();
    LKF_ArtWorksMenu* page = artworks.page();
    ASSERT_EQ(page->getWorld(), scene.world);
    ASSERT_EQ(menu.menus.getUIMenu(page->getFriendlyID()), page);
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Inactive);

    menu.menus.showUIMenu(page);
    menu.menus.update(0.0f);
    ASSERT_TRUE(scene.world->isActive());
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Main);
    EXPECT_NE(page->getMenuType() & UIMenu::MenuType_DimBackground, 0u);
    EXPECT_EQ(page->getMenuType() & UIMenu::MenuType_IgnoreTouch, 0u);

    // The close button makes the page leave; the screen reads that state.
    artworks.press(close);
    ASSERT_EQ(page->getState(), LKF_ArtWorksMenu::State_Leaving);
    Actor& actor = artworks.actor();
    if (!actor.hasStatus(Pickable::Status_Active))
        actor.onBecomeActive(); // as the world's update does once in range
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Leaving);
    actor.setEnabled(false);
    actor.update(0.0f); // a disabled element goes inactive at its update
    ASSERT_FALSE(actor.hasStatus(Pickable::Status_Active));
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Leaving);
    actor.setEnabled(true);
    ASSERT_TRUE(actor.hasStatus(Pickable::Status_Active));
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Leaving);

    // Hidden: its world goes to sleep and the page is inactive.
    menu.menus.hideUIMenu(page);
    for (u32 i = 0; i < 2; ++i)
        menu.menus.update(0.0f);
    EXPECT_FALSE(scene.world->isActive());
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Inactive);

    // Prefetched, its world wakes without an update: the page is ready in
    // its main state before it is shown.
    menu.menus.prefetchUIMenu(page);
    ASSERT_TRUE(scene.world->isActive());
    EXPECT_EQ(page->getState(), LKF_ArtWorksMenu::State_Main);
}

namespace
{
// Records the addresses the pages open.
class LinkSystem : public SystemAdapter
{
public:
    LinkSystem() : m_previous(SystemAdapter::_instance) { SystemAdapter::_instance = this; }
    ~LinkSystem() override { SystemAdapter::_instance = m_previous; }
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    void openURL(const String8& url) const override { opened.push_back(url.cStr()); }
    bool isTwitterAvailable() override { return true; }
    mutable std::vector<std::string> opened;

private:
    SystemAdapter* m_previous;
};

// The social network's module as the Facebook manager sees it; connect()
// brings it to Connected in a few updates.
class PageFacebookModule : public online::Module, public online::FacebookModuleEvents
{
public:
    PageFacebookModule() : m_live(this) {}
    bool addListener(online::FacebookModuleListener*) override { return true; }
    void removeListener(online::FacebookModuleListener*) override {}
    void initConnection() override {}
    bool signIn()
    {
        init();
        connect(true);
        for (int i = 0; i < 3 && !isConnected(); ++i)
            update();
        return isConnected();
    }

private:
    Test::LiveFacebook m_live;
};

// A text box that keeps the localised id or the text it is given last.
class HintBox : public ButtonWithId
{
public:
    using ButtonWithId::ButtonWithId;
    void setLoc(const LocalisationId& id) override { loc = id.m_id, text = "?"; }
    void setText(const String8& value) override { loc = 0, text = value.cStr(); }
    u32 loc = 0;
    std::string text = "?";
};

using SocialPageFull = PageWithId<LKF_SocialMenu, MM::LKF_Mobile_GameManager_Social_ID>;
} // namespace

// The wallpaper address: a secure host, then the device, language and
// display-class folders; another device family opens nothing.
TEST(MainMenuPages, SocialPageWallpaperAddresses)
{
    const String8 host = LKF_SocialMenu::s_wallpaperHost;
    // The wallpapers are served over plain, unencrypted addresses.
    EXPECT_EQ(std::string(host.cStr()).rfind("http://", 0), 0u);
    struct Case
    {
        u32 family;
        i32 displayClass;
        bool french;
        const char* path;
    };
    const Case cases[] = {
        {2, 4, true, "/larkfall/assets/qz_wallpapers/ipad/fr/r.png"},
        {2, 3, false, "/larkfall/assets/qz_wallpapers/ipad/uk/nr.png"},
        {1, 4, false, "/larkfall/assets/qz_wallpapers/iphone/uk/r.png"},
        {1, 1, true, "/larkfall/assets/qz_wallpapers/iphone/fr/nr.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(LKF_SocialMenu::wallpaperAddress(c.family, c.displayClass, c.french).cStr()),
                  std::string(host.cStr()) + c.path);
    EXPECT_TRUE(LKF_SocialMenu::wallpaperAddress(3, 4, false).isEmpty());
    EXPECT_TRUE(LKF_SocialMenu::wallpaperAddress(0, 4, false).isEmpty());
}

// The hints follow the networks' connected states every frame; before any
// invitation the wallpaper button is hidden and the lock drawn; the
// wallpaper button opens the device's wallpaper; close leaves.
TEST(MainMenuPages, SocialPageHintsWallpaperAndClose)
{
    Menu menu;
    LinkSystem system;
    system.getDeviceInfo().deviceFamily = 2;
    system.getDeviceInfo().graphicsTier = 4;
    LKF_SocialFBManager facebook;
    LKF_SocialTWManager twitter;
    PageActors<SocialPageFull> social(menu, new SocialPageFull());
    HintBox* facebookHints[] = {social.add(new HintBox(LKF_SocialMenu::FacebookHintId)),
                                social.add(new HintBox(LKF_SocialMenu::FacebookHintBisId))};
    HintBox* twitterHint = social.add(new HintBox(LKF_SocialMenu::TwitterHintId));
    UIItem* lock = social.add(LKF_SocialMenu::WallpaperLockId);
    auto* lockPicture = new TextureGraphicComponent();
    lockPicture->setActor(lock->GetActor());
    lock->GetActor()->addComponent(lockPicture);
    UIItem* wallpaper = social.add(LKF_SocialMenu::WallpaperButtonId);
    UIItem* close = social.add(LKF_SocialMenu::CloseButtonId);
    social.load();
    social.show();
    EXPECT_NE(social.page()->getMenuType() & UIMenu::MenuType_DimBackground, 0u);

    social.page()->Update(0.0f);
    for (HintBox* hint : facebookHints)
        EXPECT_EQ(hint->loc, LKF_SocialMenu::NotConnectedTextId);
    EXPECT_EQ(twitterHint->loc, LKF_SocialMenu::NotConnectedTextId);
    EXPECT_TRUE(lockPicture->isVisible());
    EXPECT_FALSE(wallpaper->getIsDisplay());

    PageFacebookModule facebookModule;
    ASSERT_TRUE(facebookModule.signIn());
    social.page()->Update(0.0f);
    for (HintBox* hint : facebookHints)
        EXPECT_EQ(hint->text, "");
    EXPECT_EQ(twitterHint->loc, LKF_SocialMenu::NotConnectedTextId);

    // Once the save records invited friends, the wallpaper is offered.
    menu.world.universe().m_friendsInvited = true;
    social.page()->Update(0.0f);
    EXPECT_FALSE(lockPicture->isVisible());
    EXPECT_TRUE(wallpaper->isDisplayRequested());

    social.press(wallpaper);
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0],
              std::string(LKF_SocialMenu::s_wallpaperHost.cStr()) + "/larkfall/assets/qz_wallpapers/ipad/uk/r.png");
    EXPECT_EQ(social.page()->getState(), LKF_SocialMenu::State_Active);
    social.press(close);
    EXPECT_EQ(social.page()->getState(), LKF_SocialMenu::State_Leaving);
}

// The invitation button invites the Facebook friends; once the friends
// module reports the invitation sent, the save records it (once), the
// wallpaper button shows and the pad's ways lead to it.
TEST(MainMenuPages, SocialPageInvitationUnlocksTheWallpaperAndLeadsThePadToIt)
{
    Menu menu;
    NetworkedSystem system;
    ZOR::Test::FakeFacebookModule facebookModule;
    ZOR::Test::setModuleConnected(facebookModule, true);
    ZOR::Test::FakeFriendsModule friendsModule;
    LKF_SocialFBManager facebook;
    PageActors<SocialPageFull> social(menu, new SocialPageFull());
    UIItem* facebookPage = social.add(LKF_SocialMenu::FacebookPageButtonId);
    UIItem* twitterPage = social.add(LKF_SocialMenu::TwitterPageButtonBisId);
    UIItem* invite = social.add(LKF_SocialMenu::InviteButtonId);
    UIItem* wallpaper = social.add(LKF_SocialMenu::WallpaperButtonId);
    social.load();
    social.show();
    const Vec2d left(-1.0f, 0.0f), right(1.0f, 0.0f), down(0.0f, 1.0f);
    const auto leadsTo = [&](u32 id)
    {
        const StringID target(id);
        EXPECT_EQ(facebookPage->getNeighbour(down), target);
        EXPECT_EQ(twitterPage->getNeighbour(down), target);
        EXPECT_EQ(invite->getNeighbour(left), target);
        EXPECT_EQ(invite->getNeighbour(right), target);
    };

    social.page()->Update(0.0f);
    EXPECT_FALSE(wallpaper->isDisplayRequested());
    leadsTo(LKF_SocialMenu::InviteButtonId);

    social.press(invite);
    ASSERT_EQ(friendsModule.invitations.size(), 1u);
    EXPECT_EQ(friendsModule.invitations[0].message, LKF_SocialFriends::InvitationMessage);
    social.page()->Update(0.0f);
    EXPECT_FALSE(menu.world.universe().m_friendsInvited) << "not sent yet";

    friendsModule.invitationSent = true;
    social.page()->Update(0.0f);
    EXPECT_TRUE(menu.world.universe().m_friendsInvited);
    EXPECT_TRUE(wallpaper->isDisplayRequested());
    leadsTo(LKF_SocialMenu::WallpaperButtonId);
    // A cancelled invitation later does not take the record back.
    friendsModule.invitationSent = false;
    social.page()->Update(0.0f);
    EXPECT_TRUE(wallpaper->isDisplayRequested());
}

// The connection page shows each network's state in its button's text and
// leaves by close or back.
TEST(MainMenuPages, SocialConnectionPageTextsAndClose)
{
    using ConnexionPage = PageWithId<LKF_ConnexionSocialMenu, 0x7A11C0DEu>;
    Menu menu;
    LinkSystem system; // Twitter set up on the device
    LKF_SocialFBManager facebook;
    LKF_SocialTWManager twitter;
    PageActors<ConnexionPage> page(menu, new ConnexionPage());
    auto* facebookButton = page.add(new HintBox(LKF_ConnexionSocialMenu::FacebookButtonId));
    auto* twitterButton = page.add(new HintBox(LKF_ConnexionSocialMenu::TwitterButtonId));
    UIItem* close = page.add(LKF_ConnexionSocialMenu::CloseButtonId);
    page.load();
    page.show();
    EXPECT_EQ(page.page()->getState(), LKF_ConnexionSocialMenu::State_Active);
    twitter.setConnected(true);
    page.page()->Update(0.0f);
    EXPECT_EQ(facebookButton->loc, LKF_ConnexionSocialMenu::NotConnectedTextId);
    EXPECT_EQ(twitterButton->loc, LKF_ConnexionSocialMenu::ConnectedTextId);
    page.press(close);
    EXPECT_EQ(page.page()->getState(), LKF_ConnexionSocialMenu::State_Closing);
    page.show();
    page.pressBack();
    EXPECT_EQ(page.page()->getState(), LKF_ConnexionSocialMenu::State_Closing);
    EXPECT_EQ(page.page()->getBackItem(false), nullptr);
}

// The options page opens the social connection page over itself and stays
// in its main state, and takes it back. The Facebook
// button's text follows the connection without being pressed.
TEST(MainMenuPages, OptionsPageSocialConnectionAndFacebookText)
{
    using ConnexionPage = PageWithId<LKF_ConnexionSocialMenu, LKF_OptionMobilePage::SocialConnectionMenuId>;
    Menu menu;
    LinkSystem system;
    LKF_SocialFBManager facebook;
    PageActors<OptionsPage> options(menu, new OptionsPage());
    UIItem* social = options.add(LKF_OptionMobilePage::SocialConnectionButtonId);
    auto* facebookButton = options.add(new HintBox(LKF_OptionMobilePage::FacebookButtonId));
    options.load();
    ConnexionPage connexion;
    menu.menus.registerUIMenu(&connexion);
    menu.boot();
    menu.screen->update(0.0f);
    menu.choose(MM::OptionsItemId);
    options.show();
    ASSERT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);

    options.page()->Update(0.0f);
    EXPECT_EQ(facebookButton->loc, LKF_ConnexionSocialMenu::NotConnectedTextId);
    PageFacebookModule facebookModule;
    ASSERT_TRUE(facebookModule.signIn());
    options.page()->Update(0.0f);
    EXPECT_EQ(facebookButton->loc, LKF_ConnexionSocialMenu::ConnectedTextId);

    options.press(social);
    EXPECT_EQ(options.page()->getState(), LKF_OptionMobilePage::State_MainPage);
    ASSERT_EQ(options.page()->getConnexionSocialPage(), &connexion);
    EXPECT_EQ(connexion.getOwner(), options.page());
    options.press(social); // already open: no second page
    EXPECT_EQ(options.page()->getConnexionSocialPage(), &connexion);
    options.page()->stopConnecxionSocialPage(); // what the page's close calls
    EXPECT_EQ(options.page()->getConnexionSocialPage(), nullptr);
}

// Closed, the banner's three buttons are locked; its toggle opens it and
// unlocks them; its social button opens the social page of the main menu.
TEST(MainMenuPages, SocialBannerLocksWhileClosed)
{
    using Banner = PageWithId<LKF_MainMenu_SocialBanner, 0x7A11BA4Eu>;
    Menu menu;
    PageActors<Banner> banner(menu, new Banner());
    UIItem* toggle = banner.add(LKF_MainMenu_SocialBanner::ToggleButtonId);
    UIItem* buttons[] = {banner.add(LKF_MainMenu_SocialBanner::GameCenterButtonId),
                         banner.add(LKF_MainMenu_SocialBanner::CatalogButtonId),
                         banner.add(LKF_MainMenu_SocialBanner::SocialPageButtonId)};
    auto* slider = new LKF_TouchSliderComponent();
    slider->setActor(&banner.actor());
    banner.actor().addComponent(slider);
    banner.load();
    banner.show();
    EXPECT_EQ(banner.page()->getState(), LKF_MainMenu_SocialBanner::State_Active);
    EXPECT_NE(banner.page()->getMenuType() & UIMenu::MenuType_TouchThrough, 0u);
    EXPECT_FALSE(banner.page()->isOpen()) << "not back from the social page";
    EXPECT_FALSE(slider->isOpen());
    for (UIItem* button : buttons)
        EXPECT_TRUE(button->isLocked());

    banner.press(toggle);
    EXPECT_TRUE(banner.page()->isOpen());
    for (UIItem* button : buttons)
        EXPECT_FALSE(button->isLocked());
    banner.press(toggle);
    EXPECT_FALSE(banner.page()->isOpen());
    EXPECT_TRUE(buttons[2]->isLocked());
}
