#include <gtest/gtest.h>

#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/ContextIconsManager.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"

#include <map>
#include <memory>
#include <string>

using namespace ZOR;

namespace
{
class InvertedButtons : public SystemAdapter
{
public:
    String8 userName() const override { return String8("tester"); }
    String8 dateTime() const override { return String8("now"); }
    bool isBackAndSelectButtonsInverted() const override { return true; }
};

// One icon or text component of a place, with its actor.
class PlaceItem : public UIItemInterface
{
public:
    explicit PlaceItem(const char* name) : UIItemInterface(StringID(name)) {}
    Actor* getActor() const override { return &m_actor; }
    mutable Actor m_actor;
};

// The context-icon menu with its eight named children.
class IconMenu : public UIMenuInterface
{
public:
    IconMenu() : UIItemInterface(StringID("menu_context")), UIMenuInterface(StringID("menu_context")) {}
    UIItemInterface* getChildComponent(const StringID& id, bool) const override
    {
        for (const auto& [name, child] : children)
            if (StringID(name.c_str()) == id)
                return child.get();
        return nullptr;
    }
    std::map<std::string, std::unique_ptr<PlaceItem>> children;
};

class ContextIconsTest : public ::testing::Test
{
protected:
    ContextIconsTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        m_previousMenus = Singletons::m_this->m_menuManager;
        m_previousSystem = Singletons::m_this->m_systemAdapter;
        Singletons::m_this->m_menuManager = &m_menus;
        m_config.menuId = StringID("menu_context");
        for (const char* pad : {"pad0", "pad1"})
        {
            ContextIconsManager_Template::ButtonName names;
            for (const char* type : {"A", "B", "X", "Y"})
                names.names.push_back(String8((std::string(pad) + type).c_str()));
            m_config.buttonNames.push_back(names);
        }
        for (const char* name : {"icon_left", "text_left", "icon_right", "text_right", "icon_top_left", "text_top_left",
                                 "icon_top_right", "text_top_right"})
        {
            m_menu.children[name] = std::make_unique<PlaceItem>(name);
            m_menu.children[name]->setIsDisplay(true);
        }
        m_menus.registerUIMenu(&m_menu);
    }
    ~ContextIconsTest() override
    {
        Singletons::m_this->m_menuManager = m_previousMenus;
        Singletons::m_this->m_systemAdapter = m_previousSystem;
    }

    UIMenuManager m_menus;
    IconMenu m_menu;
    ContextIconsManager_Template m_config;
    ContextIconsManager m_icons;
    UIMenuManager* m_previousMenus = nullptr;
    SystemAdapter* m_previousSystem = nullptr;
};
} // namespace

TEST_F(ContextIconsTest, TypesAndButtonNamesFollowTheTablesAndTheirBounds)
{
    const i32 types[][3] = {{2, 0, 1}, {3, 1, 0}, {7, 3, 3}, {8, 2, 2}, {9, -1, -1}, {-1, -1, -1}};
    for (const auto& t : types)
        EXPECT_EQ(m_icons.getType(t[0]), t[1]) << t[0];
    InvertedButtons inverted;
    Singletons::m_this->m_systemAdapter = &inverted;
    for (const auto& t : types)
        EXPECT_EQ(m_icons.getType(t[0]), t[2]) << t[0] << " inverted";

    EXPECT_STREQ(m_icons.getIconStr(1, 2).cStr(), "");
    m_icons.setTemplate(&m_config);
    EXPECT_STREQ(m_icons.getIconStr(1, 2).cStr(), "pad1X");
    EXPECT_STREQ(m_icons.getIconStr(13, 2).cStr(), "pad0X"); // above 12 reads pad type 0
    EXPECT_STREQ(m_icons.getIconStr(1, 5).cStr(), "pad1A");  // above 3 reads type 0
    EXPECT_STREQ(m_icons.getIconStr(1, -1).cStr(), "pad1A");
    EXPECT_STREQ(m_icons.getIconStr(7, 1).cStr(), ""); // past the loaded list
}

TEST_F(ContextIconsTest, WhileItsMenuIsShownThePlacesAreHiddenAtTheirDepth)
{
    m_icons.setTemplate(&m_config);
    m_menus.loadMenus();
    m_icons.update();
    EXPECT_TRUE(m_menu.children["icon_left"]->m_actor.isRunning()) << "menu not displayed: nothing set up";

    m_menus.showUIMenu(&m_menu);
    ASSERT_TRUE(m_icons.isVisible());
    m_icons.m_useFixedDepth = true;
    m_icons.m_fixedDepth = 40;
    m_icons.m_slotIcons[1] = 3;
    m_icons.update();
    // The actors' display flag follows the slots; the components' own
    // display is not touched.
    for (const auto& [name, child] : m_menu.children)
    {
        const bool right = name.find("_right") != std::string::npos && name.find("top") == std::string::npos;
        EXPECT_EQ(child->m_actor.isRunning(), right) << name;
        EXPECT_TRUE(child->getIsDisplay()) << name;
        EXPECT_EQ(child->getAbsoluteDepth(), 40) << name;
    }

    // A child missing: no place is touched.
    m_menu.children.erase("text_top_right");
    m_icons.m_slotIcons[1] = -1;
    m_icons.update();
    EXPECT_TRUE(m_menu.children["icon_right"]->m_actor.isRunning());
}
