// The comic-strip menu's hint and pad icons, set by the game manager when
// the game pad is activated and when a strip asks for its input icons.

#include "GameManagerTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/string/LocalisationId.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "gameplay/Components/UI/UIComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ZOR::GameManagerTest
{
namespace
{
class HintText : public UIComponent
{
public:
    void setLoc(const LocalisationId& locId) override { loc = locId; }
    LocalisationId loc;
};

// The "menuback" menu: its hint text and three pad icons, all shown.
class ComicStripMenu : public UIMenuInterface
{
public:
    // The identity is the virtual base's, which this class constructs.
    ComicStripMenu()
        : UIItemInterface(StringID(LKF_GameManager::ComicStripMenuId)),
          UIMenuInterface(StringID(LKF_GameManager::ComicStripMenuId))
    {
        for (const char* name : {"btn_r", "btn_l", "btn_a"})
        {
            icons[name] = std::make_unique<UIItemInterface>(StringID(name));
            icons[name]->setIsDisplay(true);
        }
    }
    UIItemInterface* getChildComponent(const StringID& id, bool) const override
    {
        if (id == StringID(LKF_GameManager::ComicStripHintId))
            return const_cast<HintText*>(&hint);
        for (const auto& [name, icon] : icons)
        {
            if (StringID(name.c_str()) == id)
                return icon.get();
        }
        return nullptr;
    }
    std::string shown() const
    {
        std::string text;
        for (const char* name : {"btn_r", "btn_l", "btn_a"})
            text += icons.at(name)->getIsDisplay() ? "1" : "0";
        return text;
    }
    void showAll()
    {
        for (auto& entry : icons)
            entry.second->setIsDisplay(true);
    }

    HintText hint;
    std::map<std::string, std::unique_ptr<UIItemInterface>> icons;
};

class GameManagerComicStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menus.registerUIMenu(&menu);
        Singletons::m_this->m_menuManager = &menus;
        game.manager->init();
    }
    void TearDown() override
    {
        game.manager->destroyInternal();
        Singletons::m_this->m_menuManager = nullptr;
        menus.unregisterUIMenu(&menu);
    }
    void activatePad(bool connected)
    {
        input.connected = connected;
        LKF_EventActivateGamePad activate;
        game.events.broadcastEvent(&activate);
    }

    Game game;
    PadInput input;
    UIMenuManager menus;
    ComicStripMenu menu;
};

TEST_F(GameManagerComicStrip, TheHintTellsHowToLeaveWithOrWithoutAPad)
{
    activatePad(false);
    EXPECT_EQ(menu.hint.loc, LocalisationId(2519));
    EXPECT_EQ(menu.shown(), "000");

    menu.showAll();
    activatePad(true);
    EXPECT_EQ(menu.hint.loc, LocalisationId(2518));
    EXPECT_EQ(menu.shown(), "111");
}

TEST_F(GameManagerComicStrip, AStripShowsTheIconsOfItsInputMode)
{
    activatePad(true);
    struct Case
    {
        u32 mode;
        bool display;
        const char* shown; // r, l, a
    };
    for (const Case& c : {Case{3, true, "110"}, Case{3, false, "000"}, Case{2, true, "100"}, Case{1, true, "001"},
                          Case{1, false, "000"}, Case{4, false, "111"}})
    {
        menu.showAll();
        LKF_EventBDDisplayInputIcons icons;
        icons.setIconSet(c.mode);
        icons.setDisplay(c.display);
        game.events.broadcastEvent(&icons);
        EXPECT_EQ(menu.shown(), c.shown) << "mode " << c.mode << " display " << c.display;
    }
    // Without a pad the icons stay as they are.
    input.connected = false;
    menu.showAll();
    LKF_EventBDDisplayInputIcons icons;
    icons.setIconSet(1);
    game.events.broadcastEvent(&icons);
    EXPECT_EQ(menu.shown(), "111");
}
} // namespace
} // namespace ZOR::GameManagerTest

namespace ZOR::GameManagerTest
{
namespace
{
TEST_F(GameManagerComicStrip, EnteringTheStripMarksItsMenuAndHidesItsIcons)
{
    game.manager->setIsInBDMode(true);
    EXPECT_EQ(menu.getUIDisplayMask() & 0x142, 0x142);
    EXPECT_EQ(menu.shown(), "000");
    EXPECT_FALSE(menu.hint.getIsDisplay());
    game.manager->setIsInBDMode(false);
}
} // namespace
} // namespace ZOR::GameManagerTest
