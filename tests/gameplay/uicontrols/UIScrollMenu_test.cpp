// The scroll menu over ten entries along a step of (0, 100) with a window
// of four: immediate and animated scrolls, the window shown, pad navigation
// keeping the selection inside the window, taps and drags, a zero step, and
// clearing pooled entries.

#include "engine/zinput/TouchData.h"
#include "gameplay/Components/UI/UIMenuScroll.h"

#include "LogLineCapture.h"
#include "ScrollMenuScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ZOR
{
namespace
{

class UIScrollMenuFixture : public ::testing::Test, public ScrollMenuScene
{
protected:
    void build(u32 count = 10, Vec2d step = Vec2d(0, 100))
    {
        m_scroll = new UIMenuScroll();
        m_menu = m_scroll;
        m_scroll->setItemStep(step);
        m_scroll->setVisibleItemCount(4);
        makeActor("menu", Vec2d(0, 0), m_scroll, &m_scrollTemplate);
        for (u32 i = 0; i < count; ++i)
        {
            auto* entry = new UIItemBasic();
            const std::string name = "e" + std::to_string(i);
            Actor* actor = makeActor(name.c_str(), Vec2d(0, 0), entry, &m_itemTemplate);
            actor->createParentBind(true, m_scroll->getActor(), Bind::Type_Root, 0, false, false, false, false);
            m_entries.push_back(entry);
        }
        load();
        m_manager.insertUIMenu(0, m_menu);
        for (UIItemBasic* entry : m_entries)
            m_scroll->addItem(entry, m_pooled ? 0 : -1);
        show();
    }

    f32 offsetY() const { return m_scroll->getCurrentOffset().y; }
    void touch(u32 state, f32 y)
    {
        TouchDataList touches;
        TouchData t;
        t.state = state;
        t.screenPos = Vec2d(0, y);
        touches.push_back(t);
        m_scroll->onTouchInput(touches, 0);
    }

    UIMenuScroll_Template m_scrollTemplate;
    UIMenuScroll* m_scroll = nullptr;
    bool m_pooled = false;
};
} // namespace

TEST_F(UIScrollMenuFixture, EntriesArePlacedAlongTheStepAndWindowed)
{
    build();
    EXPECT_EQ(m_entries[3]->getAbsolutePosition(), Vec2d(0, 300));
    EXPECT_EQ(displayed(), (std::vector<u32>{0, 1, 2, 3}));

    m_scroll->gotoFirstItemIndex(3, true);
    EXPECT_EQ(m_scroll->getCurrentOffset(), Vec2d(0, -300));
    EXPECT_EQ(m_entries[3]->getAbsolutePosition(), Vec2d(0, 0));
    EXPECT_EQ(displayed(), (std::vector<u32>{3, 4, 5, 6}));

    m_scroll->gotoFirstItemIndex(0, false);
    runFrames(120);
    EXPECT_EQ(offsetY(), 0.0f);
    EXPECT_EQ(displayed(), (std::vector<u32>{0, 1, 2, 3}));
}

TEST_F(UIScrollMenuFixture, PadSelectionKeepsTheWindowOnTheSelection)
{
    build();
    m_scroll->setDisplayOutOfWindowItems(true);
    m_scroll->gotoFirstItemIndex(2, true);
    runFrames(2);
    m_scroll->select(m_entries[5]);
    m_scroll->onInput(0, 1.0f, StringID(UIMenu::InputDown));
    EXPECT_EQ(m_scroll->getSelectedItem(), m_entries[6]);
    runFrames(120);
    EXPECT_EQ(offsetY(), -300.0f);

    m_scroll->select(m_entries[1]);
    m_scroll->onInput(0, 1.0f, StringID(UIMenu::InputUp));
    EXPECT_EQ(m_scroll->getSelectedItem(), m_entries[0]);
    runFrames(120);
    EXPECT_EQ(offsetY(), 0.0f);

    // From the last entries the target never passes count - window.
    m_scroll->select(m_entries[8]);
    m_scroll->onInput(0, 1.0f, StringID(UIMenu::InputDown));
    runFrames(120);
    EXPECT_EQ(offsetY(), -600.0f);
}

TEST_F(UIScrollMenuFixture, TapValidatesAndDragScrollsToAWholeEntry)
{
    m_scrollTemplate.m_snapToItems = true;
    build();
    touch(TouchData::State_Began, 100);
    touch(TouchData::State_Ended, 100);
    EXPECT_EQ(m_scroll->getSelectedItem(), m_entries[1]);
    EXPECT_EQ(m_scroll->getValidateItem(true), m_entries[1]);
    m_scroll->resetValidateState();

    touch(TouchData::State_Began, 200);
    touch(TouchData::State_Moved, 195);
    touch(TouchData::State_Moved, 180); // passes the threshold
    runFrames(1);
    for (f32 y = 150; y >= 60; y -= 30)
    {
        touch(TouchData::State_Moved, y);
        runFrames(1);
    }
    EXPECT_EQ(m_scroll->getSelectedItem(), nullptr) << "a drag deselects";
    EXPECT_FLOAT_EQ(offsetY(), -120.0f);
    touch(TouchData::State_Ended, 60);
    runFrames(240);
    EXPECT_LE(offsetY(), -200.0f);
    EXPECT_GE(offsetY(), -600.0f);
    EXPECT_EQ(std::fmod(offsetY(), 100.0f), 0.0f);
    EXPECT_EQ(m_scroll->getValidateItem(true), nullptr);
}

TEST_F(UIScrollMenuFixture, FewerEntriesThanTheWindowNeverScroll)
{
    build(3);
    touch(TouchData::State_Began, 100);
    for (f32 y = 80; y >= 0; y -= 20)
    {
        touch(TouchData::State_Moved, y);
        runFrames(1);
    }
    EXPECT_LT(offsetY(), 0.0f);
    touch(TouchData::State_Ended, 0);
    runFrames(120);
    EXPECT_EQ(offsetY(), 0.0f);
}

TEST_F(UIScrollMenuFixture, ZeroStepKeepsTheCursorAtTheStart)
{
    build(10, Vec2d(0, 0));
    m_scroll->gotoFirstItemIndex(3, true);
    m_scroll->setCurrentOffset(Vec2d(0, -50));
    runFrames(3);
    EXPECT_EQ(m_scroll->getFirstItemCursor(), 0.0f);
    EXPECT_EQ(m_scroll->getFirstDisplayedIndex(), 0);
}

// Drags shaped by data can send the content anywhere (an overscroll
// resistance of 0 divides by 0): the cursor then lies beyond the integers,
// its first entry is held at their end and every entry leaves the window; a
// NaN cursor starts the window at entry 0 (whose entries, which left it a
// moment ago, are still hiding).
TEST_F(UIScrollMenuFixture, AnOffsetBeyondTheIntegersShowsNoEntry)
{
    build();
    const f32 inf = std::numeric_limits<f32>::infinity();
    const struct
    {
        f32 offsetY;
        i32 first;
        std::vector<u32> shown;
    } rows[] = {{-300.0f, 3, {3, 4, 5, 6}},
                {-inf, 0x7FFFFFFF, {}},
                {-3e13f, 0x7FFFFFFF, {}},
                {3e13f, -0x7FFFFFFF - 1, {}},
                {std::numeric_limits<f32>::quiet_NaN(), 0, {}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.offsetY);
        m_scroll->setCurrentOffset(Vec2d(0, row.offsetY));
        EXPECT_EQ(m_scroll->getFirstDisplayedIndex(), row.first);
        EXPECT_EQ(displayed(), row.shown);
    }
}

TEST_F(UIScrollMenuFixture, ClearingPooledEntriesDestroysTheirActorsAndRests)
{
    m_scrollTemplate.m_itemPoolPaths.push_back(Path("ui/entry.act"));
    m_pooled = true;
    build(6);
    m_scroll->gotoFirstItemIndex(2, true);
    m_scroll->removeItem(5); // shown in the window: it leaves through the released list
    EXPECT_EQ(m_scroll->getReleasedItems().size(), 1u);
    m_scroll->clearItems();
    for (UIItemBasic* entry : m_entries)
        EXPECT_TRUE(entry->getActor()->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_TRUE(m_scroll->getItems().empty());
    EXPECT_TRUE(m_scroll->getReleasedItems().empty());
    EXPECT_EQ(m_scroll->getCurrentOffset(), Vec2d(0, 0));
    EXPECT_EQ(m_scroll->getFirstItemCursor(), 0.0f);
    EXPECT_EQ(m_scroll->getDragScrolling().m_transition, DragScrolling::Transition_None);
}

// The window's size comes from data: a huge one is cut to the bound with one
// line (it sizes the item pools), a negative one shows nothing.
TEST_F(UIScrollMenuFixture, AWindowFromDataIsBoundedAtLoad)
{
    struct Row
    {
        i32 asked;
        i32 used;
        const char* logged; // empty: no line
    } rows[] = {{0x7FFFFFFF, static_cast<i32>(UIMenuScroll::MaxVisibleItemCount),
                 "\"menu\" asks visibleItemCount = 2147483647, above the limit of 256; 256 used"},
                {257, 256, "asks visibleItemCount = 257"},
                {256, 256, ""},
                {-0x7FFFFFFF - 1, 0, ""},
                {4, 4, ""}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.asked);
        ZOR::Test::LogLineCapture log;
        auto* scroll = new UIMenuScroll();
        scroll->setVisibleItemCount(row.asked);
        makeActor("menu", Vec2d(0, 0), scroll, &m_scrollTemplate);
        scroll->onActorLoaded(Pickable::HotReloadType_None);
        EXPECT_EQ(scroll->getVisibleItemCount(), row.used);
        EXPECT_EQ(log.errors, row.logged[0] != '\0' ? 1 : 0) << log.lines;
        EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
    }
}

TEST(UIScrollMenuOffset, EntryOffsetsReturnAtTheirSpeeds)
{
    UIMenuScroll::ItemObject item;
    item.m_offset = Vec2d(-10, 10);
    Vec2d out;
    item.computeNewOffset(out, Vec2d(4, FLT_MAX), Vec2d(4, 4), 1.0f);
    EXPECT_EQ(out, Vec2d(-6, 0));
    item.m_offset = Vec2d(3, -2);
    item.computeNewOffset(out, Vec2d(4, 4), Vec2d(FLT_MAX, 1), 1.0f);
    EXPECT_EQ(out, Vec2d(0, -1));
}
} // namespace ZOR
