// The drop-down as a child of the test menu, eight entries and an authored
// window of five: closed on its chosen entry, opened by a validate press
// (stacked before its parent, entries raised) and closed by back. The
// scroll bar scrolling a sibling text box by the menu's analog direction.

#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItemDropdown.h"
#include "gameplay/Components/UI/UIScrollbar.h"

#include "ScrollMenuScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ZOR
{
namespace
{

class UIDropDownFixture : public ::testing::Test, public ScrollMenuScene
{
protected:
    void SetUp() override
    {
        buildMenu();
        m_drop = new UIItemDropdown();
        m_drop->setItemStep(Vec2d(0, 20));
        m_drop->setVisibleItemCount(5);
        m_drop->setInitialMenuType(UIMenu::MenuType_Modal | UIMenu::MenuType_CanBack);
        Actor* dropActor = makeActor("drop", Vec2d(0, 150), m_drop, &m_dropTemplate);
        dropActor->createParentBind(true, m_menu->getActor(), Bind::Type_Root, 0, false, false, false, false);
        for (u32 i = 0; i < 8; ++i)
        {
            auto* entry = new UIItemBasic();
            const std::string name = "d" + std::to_string(i);
            Actor* actor = makeActor(name.c_str(), Vec2d(0, 150), entry, &m_itemTemplate);
            actor->createParentBind(true, dropActor, Bind::Type_Root, 0, false, false, false, false);
            m_entries.push_back(entry);
        }
        m_drop->onActorLoaded(Pickable::HotReloadType_None);
        for (UIItemBasic* entry : m_entries)
            entry->onActorLoaded(Pickable::HotReloadType_None);
        m_drop->onFinalizeLoad();
        for (UIItemBasic* entry : m_entries)
        {
            entry->onFinalizeLoad();
            m_drop->addItem(entry);
        }
        show();
        m_drop->select(m_entries[3]);
        m_drop->gotoFirstItemIndex(3, true);
        runFrames(2);
    }

    bool stacked() const
    {
        const auto& menus = m_manager.getStackedMenus();
        return std::find(menus.begin(), menus.end(), static_cast<UIMenuInterface*>(m_drop)) != menus.end();
    }

    UIItemDropdown_Template m_dropTemplate;
    UIItemDropdown* m_drop = nullptr;
};
} // namespace

TEST_F(UIDropDownFixture, OpensOnAValidatePressAndClosesOnBack)
{
    EXPECT_EQ(m_drop->getOpenVisibleCount(), 5);
    EXPECT_EQ(displayed(), (std::vector<u32>{3}));
    const i32 depth = m_entries[3]->getAbsoluteDepth();

    EXPECT_FALSE(m_drop->onValidate(false, 0));
    EXPECT_FALSE(m_drop->isOpen()) << "a release never opens";
    EXPECT_TRUE(m_drop->onValidate(true, 0));
    EXPECT_TRUE(m_drop->isOpen());
    EXPECT_TRUE(stacked());
    runFrames(60);
    EXPECT_EQ(displayed(), (std::vector<u32>{3, 4, 5, 6, 7}));
    EXPECT_EQ(m_entries[3]->getAbsoluteDepth(), depth + 10);

    m_drop->select(m_entries[5]);
    EXPECT_TRUE(m_drop->back(0, StringID()));
    EXPECT_FALSE(m_drop->isOpen());
    EXPECT_FALSE(stacked());
    runFrames(60);
    EXPECT_EQ(displayed(), (std::vector<u32>{5}));
    EXPECT_EQ(m_entries[3]->getAbsoluteDepth(), depth);
}

// ---------------------------------------------------------------- scroll bar

namespace
{
class AnalogMenu : public UIMenuBasic
{
public:
    Vec2d getAnalogDir() const override { return m_dir; }
    Vec2d m_dir = Vec2d(0, 0);
};

class UIScrollbarFixture : public ::testing::Test, public UIScene
{
protected:
    void SetUp() override
    {
        m_analog = new AnalogMenu();
        const char* names[] = {"a", "b", "c"};
        UIItemBasic* items[3] = {new UIItemBasic(), new UIItemBasic(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(0, 50), Vec2d(100, 50), Vec2d(200, 50)};
        buildMenu(m_analog, Vec2d(0, 0), names, items, positions, false);
        m_bar = new UIScrollbar();
        m_bar->setTextBoxId(StringID("text"));
        bindToMenu(makeActor("bar", Vec2d(0, 100), m_bar));
        m_box = new UITextBox();
        m_box->setTemplate(&m_boxTemplate);
        Actor* textActor = makeActor("text", Vec2d(0, 200), new UIComponent());
        textActor->addComponent(m_box);
        m_box->setActor(textActor);
        bindToMenu(textActor);
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        m_box->getTextArea().m_firstDisplayedLine = 0;
        m_box->getTextArea().m_scrollPx = -200.0f;
    }
    void bindToMenu(Actor* actor)
    {
        actor->createParentBind(true, m_menu->getActor(), Bind::Type_Root, 0, false, false, false, false);
    }
    void scrollFrames(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            m_bar->Update(1.0f / 30.0f);
    }

    AnalogMenu* m_analog = nullptr;
    UIScrollbar* m_bar = nullptr;
    UITextBox* m_box = nullptr;
    UITextBox_Template m_boxTemplate;
};
} // namespace

TEST_F(UIScrollbarFixture, StickScrollsTheNamedTextBox)
{
    scrollFrames(30);
    EXPECT_EQ(m_box->getTextArea().m_scrollPx, -200.0f) << "no deflection, no scroll";
    m_analog->m_dir = Vec2d(0, 1); // 30 frames of -3.33 pixels
    scrollFrames(30);
    EXPECT_NEAR(m_box->getTextArea().m_scrollPx, -100.0f, 1e-3f);

    m_bar->setTextBoxId(StringID("nothing"));
    scrollFrames(30);
    EXPECT_NEAR(m_box->getTextArea().m_scrollPx, -100.0f, 1e-3f);
}
} // namespace ZOR
