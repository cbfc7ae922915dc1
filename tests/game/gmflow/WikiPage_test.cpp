// The encyclopaedia's page over a menu built by hand: an entry's texts (and
// their hiding at the last scene), sharing, the external links and close
// button the game manager tests touches on, the overlays and the bottom
// box's fade.

#include "../gamemanager/GameManagerTestSupport.h"
#include "ClockSystem.h"

#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/object/IdServer.h"
#include "core/string/LocalisationId.h"
#include "core/thread/Thread.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include "FakeSocialModules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
class PageUrlSystem : public ClockSystem
{
public:
    void openURL(const String8& url) const override { opened.push_back(url.cStr()); }
    mutable std::vector<std::string> opened;
};

// A device where Twitter is set up.
class TwitterSystem : public ClockSystem
{
public:
    bool isTwitterAvailable() override { return true; }
};

class NetworkedTwitterSystem : public TwitterSystem
{
public:
    int getCurrentNetworkConnectionType() override { return 1; }
};

// An element of the page: its friendly id, the localisation id last given.
class PageItem : public UIItem
{
public:
    explicit PageItem(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    void setLoc(const LocalisationId& id) override { loc = id.m_id; }
    bool shown = false;
    u32 loc = 0;
};

// A menu whose children are page items on actors of their own; validation
// is a plain pointer.
class PageMenu : public UIMenuBasic
{
public:
    explicit PageMenu(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    UIComponent* getChildComponent(const StringID& id, bool) const override
    {
        const auto found = items.find(id.getId());
        return found != items.end() ? found->second : nullptr;
    }
    UIItem* getValidateItem(bool) const override { return validated; }
    void resetValidateState() override { validated = nullptr; }
    std::map<u32, PageItem*> items;
    UIItem* validated = nullptr;
    bool shown = false;
};

class WikiPage : public ::testing::Test
{
protected:
    WikiPage()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        if (IdServer::getptr() == nullptr)
            m_ids = std::make_unique<IdServer>();
        m_previousMenus = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &m_menus;
        LKF_WikiManager::s_instance = &m_wiki;
        m_wiki.init();
        m_menu = makeMenu(0x9A1u);
        for (u32 id : std::initializer_list<u32>{
                 LKF_WikiManager::Page_Navigation, LKF_WikiManager::Page_CloseButton, LKF_WikiManager::Page_Link1,
                 LKF_WikiManager::Page_FacebookButton, LKF_WikiManager::Page_TwitterButton,
                 LKF_WikiManager::FacebookCaptionId, LKF_WikiManager::TwitterCaptionId,
                 LKF_WikiManager::Page_ConsoleFrame, LKF_WikiManager::Page_ValidatePrompt,
                 LKF_WikiManager::Page_BackPrompt, LKF_WikiManager::Page_Link3, LKF_WikiManager::Page_PartnerLogo})
            addChild(m_menu, id, false);
        for (u32 id : std::initializer_list<u32>{LKF_WikiManager::Page_FirstText, LKF_WikiManager::Page_SecondText,
                                                 LKF_WikiManager::Page_ThirdText})
            addChild(m_menu, id, true);
        m_firstOverlay = makeMenu(LKF_WikiManager::FirstOverlayMenuId);
        addChild(m_firstOverlay, LKF_WikiManager::FirstOverlayTextId, true);
        m_secondOverlay = makeMenu(LKF_WikiManager::SecondOverlayMenuId);
        addChild(m_secondOverlay, LKF_WikiManager::SecondOverlaySecondTextId, true);
        addChild(m_secondOverlay, LKF_WikiManager::SecondOverlayThirdTextId, true);
        m_wiki.searchElementHUDWiki(m_menu);
    }
    ~WikiPage() override
    {
        for (PageMenu* menu : {m_menu, m_firstOverlay, m_secondOverlay})
            m_menus.unregisterUIMenu(menu);
        m_actors.clear();
        LKF_WikiManager::s_instance = nullptr;
        Singletons::m_this->m_menuManager = m_previousMenus;
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    Actor* makeActor()
    {
        m_actors.push_back(std::make_unique<Actor>());
        return m_actors.back().get();
    }
    PageMenu* makeMenu(u32 id)
    {
        auto* menu = new PageMenu(id);
        Actor* actor = makeActor();
        actor->addComponent(menu);
        menu->setActor(actor);
        m_menus.registerUIMenu(menu);
        return menu;
    }
    // A child actor with its page item, and a text box when asked.
    PageItem* addChild(PageMenu* menu, u32 id, bool withText)
    {
        Actor* actor = makeActor();
        auto* item = new PageItem(id);
        actor->addComponent(item);
        item->setActor(actor);
        if (withText)
        {
            auto* text = new UITextBox();
            actor->addComponent(text);
            text->setActor(actor);
        }
        menu->items[id] = item;
        return item;
    }
    Actor* child(PageMenu* menu, u32 id) { return menu->items[id]->getActor(); }
    UITextBox* text(PageMenu* menu, u32 id) { return child(menu, id)->GetComponent<UITextBox>(); }
    LKF_GameManager& game() { return *m_game.manager; }

    Game m_game;
    std::unique_ptr<IdServer> m_ids;
    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    std::vector<std::unique_ptr<Actor>> m_actors;
    LKF_WikiManager m_wiki;
    LKF_SocialFBManager m_facebook;
    LKF_SocialTWManager m_twitter;
    PageMenu* m_menu = nullptr;
    PageMenu* m_firstOverlay = nullptr;
    PageMenu* m_secondOverlay = nullptr;
};

WikiItem entry(u32 a, u32 b, u32 c, bool collectible)
{
    WikiItem item;
    item.m_ids[0] = a;
    item.m_ids[1] = b;
    item.m_ids[2] = c;
    item.m_isCollectible = collectible;
    return item;
}

struct GameMapAccess : LKF_GameManager
{
    static void setCurrentMap(LKF_GameManager& game, const Path& map)
    {
        game.*(&GameMapAccess::m_currentMapPath) = map;
    }
};

// At the last scene a collectible's (and the default entry's) page hides
// its first two texts and shows the hidden-entry text third; elsewhere, and
// for historical entries, the page shows. Sharing is off for the default
// entry only.
TEST_F(WikiPage, AnEntrysTextsShowExceptForCollectiblesAtTheLastScene)
{
    struct Case
    {
        const char* name;
        const char* map;
        WikiItem item;
        f32 alpha;
        u32 third;
        bool share;
    };
    const char* last = "world/_lkf/episode_4/e4s6/e4s6.isc";
    const Case cases[] = {
        {"collectible elsewhere", "world/other.isc", entry(301, 302, 303, true), 1.0f, 303, true},
        {"collectible at the last scene", last, entry(301, 302, 303, true), 0.0f, 2096, true},
        {"historical at the last scene", last, entry(501, 502, 503, false), 1.0f, 503, true},
        {"default at the last scene", last, entry(1258, 12, 13, false), 0.0f, 2096, false},
        {"default elsewhere", "world/other.isc", entry(1258, 12, 13, false), 1.0f, 13, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameMapAccess::setCurrentMap(game(), Path(c.map));
        WikiItem item = c.item;
        m_wiki.AddOasisInformation(&item);
        EXPECT_EQ(m_wiki.getShownFirstTextId(), item.m_ids[0]);
        EXPECT_EQ(m_wiki.getShownSecondTextId(), item.m_ids[1]);
        EXPECT_EQ(m_wiki.getShownThirdTextId(), c.third);
        EXPECT_FLOAT_EQ(text(m_menu, LKF_WikiManager::Page_FirstText)->getAlpha(), c.alpha);
        EXPECT_FLOAT_EQ(text(m_menu, LKF_WikiManager::Page_SecondText)->getAlpha(), c.alpha);
        EXPECT_EQ(m_facebook.isShareAllowed(), c.share);
        EXPECT_EQ(m_twitter.isShareAllowed(), c.share);
        EXPECT_EQ(m_twitter.getSharedId(), item.m_ids[0]);
        EXPECT_EQ(m_facebook.getSharedId(), item.m_ids[0]);
    }
    m_wiki.AddOasisInformation(nullptr); // nothing
    EXPECT_EQ(m_wiki.getShownFirstTextId(), 1258u);
}

TEST_F(WikiPage, ANavigationSelectionShowsTheEntryOfItsId)
{
    WikiItem first = entry(1258, 1, 2, false);
    WikiItem second = entry(77, 3, 4, false);
    m_wiki.addItem(first);
    m_wiki.addItem(second);
    m_wiki.SelectionWikiFromNavigation(77, false);
    EXPECT_EQ(m_wiki.getShownFirstTextId(), 77u);
    m_wiki.SelectionWikiFromNavigation(0, false);
    EXPECT_EQ(m_wiki.getShownFirstTextId(), 1258u);
    m_wiki.SelectionWikiFromNavigation(99, false); // no such entry
    EXPECT_EQ(m_wiki.getShownFirstTextId(), 1258u);
}

// The game manager opens the partner's page for a touch on an active link
// element (and leaves the touch to others); an inactive one does nothing.
// The close button's box is given only while it is active.
TEST_F(WikiPage, LinksAndTheCloseButtonAnswerOnlyWhileActive)
{
    PageUrlSystem system;
    m_game.config.m_urls[0] = String8("https://example.org/page");
    Actor* link = child(m_menu, LKF_WikiManager::Page_Link1);
    link->setAABB(AABB(Vec2d(200.0f, 50.0f), Vec2d(300.0f, 100.0f)));
    TouchData touch;
    touch.state = TouchData::State_Began;
    touch.screenPos = Vec2d(250.0f, 75.0f);
    TouchDataList touches;
    touches.push_back(touch);

    EXPECT_FALSE(m_wiki.canOpenVevodariduURL(touch.screenPos));
    game().Receive(touches);
    EXPECT_TRUE(system.opened.empty());
    link->setStatusBits(Pickable::Status_Active, true);
    EXPECT_TRUE(m_wiki.canOpenVevodariduURL(touch.screenPos));
    EXPECT_FALSE(m_wiki.canOpenVevodariduURL(Vec2d(350.0f, 75.0f)));
    game().Receive(touches);
    EXPECT_FALSE(game().isTouchConsumed());
    EXPECT_EQ(system.opened, std::vector<std::string>{"https://example.org/page"});

    Vec2d a(1.0f, 1.0f);
    Vec2d b(1.0f, 1.0f);
    Actor* close = child(m_menu, LKF_WikiManager::Page_CloseButton);
    close->setAABB(AABB(Vec2d(10.0f, 20.0f), Vec2d(30.0f, 40.0f)));
    EXPECT_FALSE(m_wiki.getCloseBounds(a, b));
    EXPECT_EQ(a, Vec2d(0.0f, 0.0f));
    close->setStatusBits(Pickable::Status_Active, true);
    ASSERT_TRUE(m_wiki.getCloseBounds(a, b));
    EXPECT_EQ(a, Vec2d(10.0f, 40.0f));
    EXPECT_EQ(b, Vec2d(30.0f, 20.0f));
}

// The share buttons share; the captions follow the connection; the
// first overlay opens only in historical mode, both only while the slide is
// idle, and validating an overlay's text closes it and asks the navigation
// for a refresh.
TEST_F(WikiPage, ValidatedElementsShareAndOpenTheOverlays)
{
    NetworkedTwitterSystem system;
    ZOR::Test::FakeFacebookModule facebookModule;
    ZOR::Test::setModuleConnected(facebookModule, true);
    ZOR::Test::RegisteredRewards rewards;
    WikiItem item = entry(501, 502, 503, false);
    m_wiki.AddOasisInformation(&item);
    m_twitter.setConnected(true);
    m_menu->validated = m_menu->items[LKF_WikiManager::Page_FacebookButton];
    m_wiki.updateValidate();
    ASSERT_EQ(facebookModule.posts.size(), 1u);
    EXPECT_EQ(facebookModule.posts[0].shareId, 501);
    EXPECT_EQ(facebookModule.posts[0].shareContent, 2u);
    EXPECT_NE(facebookModule.posts[0].link.find("/larkfall/wiki/wikis/"), std::string::npos);
    EXPECT_EQ(m_menu->validated, nullptr);
    EXPECT_EQ(m_menu->items[LKF_WikiManager::FacebookCaptionId]->loc, 2165u);
    EXPECT_EQ(m_menu->items[LKF_WikiManager::TwitterCaptionId]->loc, 2165u);
    ZOR::Test::setModuleConnected(facebookModule, false);
    m_wiki.updateValidate();
    EXPECT_EQ(m_menu->items[LKF_WikiManager::FacebookCaptionId]->loc, 2161u);

    struct Case
    {
        const char* name;
        u32 validated;
        bool historic;
        bool slideIdle;
        PageMenu* opens;
    };
    const Case cases[] = {
        {"first text, historical", LKF_WikiManager::Page_FirstText, true, true, m_firstOverlay},
        {"first text, collectibles", LKF_WikiManager::Page_FirstText, false, true, nullptr},
        {"first text, sliding", LKF_WikiManager::Page_FirstText, true, false, nullptr},
        {"third text", LKF_WikiManager::Page_ThirdText, false, true, m_secondOverlay},
        {"third text, sliding", LKF_WikiManager::Page_ThirdText, true, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_wiki.setHistoricMode(c.historic);
        m_wiki.setMenuSettled(c.slideIdle);
        m_menu->validated = m_menu->items[c.validated];
        m_wiki.updateValidate();
        EXPECT_EQ(m_wiki.getOverlayMenu(), c.opens);
        if (c.opens == nullptr)
            continue;
        // Validating the overlay's text closes it.
        const u32 closer =
            c.opens == m_firstOverlay ? LKF_WikiManager::FirstOverlayTextId : LKF_WikiManager::SecondOverlayThirdTextId;
        c.opens->validated = c.opens->items[closer];
        m_wiki.updateValidate();
        EXPECT_EQ(m_wiki.getOverlayMenu(), nullptr);
        EXPECT_TRUE(m_wiki.isNavigationRefreshPending());
    }
}

// This build runs as the phone: the touch elements show, the game-pad
// prompts are displayed but their actors stay off, and the partner's
// elements follow the kind shown.
TEST_F(WikiPage, OnThePhoneTheTouchElementsShowAndThePadPromptsStayOff)
{
    child(m_menu, LKF_WikiManager::Page_FacebookButton)->setEnabled(false);
    m_wiki.displayElementsByPlateform();
    EXPECT_FALSE(child(m_menu, LKF_WikiManager::Page_ConsoleFrame)->isEnabled());
    EXPECT_TRUE(child(m_menu, LKF_WikiManager::Page_FacebookButton)->isEnabled());
    EXPECT_TRUE(m_menu->items[LKF_WikiManager::Page_Link3]->shown);
    for (u32 prompt : {LKF_WikiManager::Page_ValidatePrompt, LKF_WikiManager::Page_BackPrompt})
    {
        EXPECT_TRUE(m_menu->items[prompt]->shown);
        EXPECT_FALSE(child(m_menu, prompt)->isEnabled());
    }

    m_wiki.HideLogoPartner(true);
    EXPECT_FALSE(child(m_menu, LKF_WikiManager::Page_Link1)->isEnabled());
    EXPECT_FALSE(child(m_menu, LKF_WikiManager::Page_PartnerLogo)->isEnabled());
    EXPECT_FALSE(m_menu->items[LKF_WikiManager::Page_Link3]->shown);
    m_wiki.HideLogoPartner(false);
    EXPECT_TRUE(child(m_menu, LKF_WikiManager::Page_Link1)->isEnabled());
    EXPECT_TRUE(child(m_menu, LKF_WikiManager::Page_PartnerLogo)->isEnabled());
}

TEST_F(WikiPage, TheBottomBoxFadesInAndIsSetOutAtOnce)
{
    m_wiki.startBottomFade(true);
    u32 updates = 0;
    while (m_wiki.isBottomFadeActive() && updates < 100)
    {
        m_wiki.updateBottonboxWithElement(0.5f);
        ++updates;
    }
    EXPECT_EQ(updates, 3u); // 0, 0.375, 0.75, then past 1
    m_wiki.startBottomFade(false);
    m_wiki.updateBottonboxWithElement(0.1f);
    EXPECT_TRUE(m_wiki.isBottomFadeActive());
    EXPECT_FLOAT_EQ(m_wiki.getBottomAlpha(), 0.0f);
}
} // namespace
