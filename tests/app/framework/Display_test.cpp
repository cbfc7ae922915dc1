// Display and present: which views get a primitive list, which are drawn in
// which pass and order, what a view's content is with and without the world
// layers, a lost device, and a closing framework that draws nothing while
// the frame still presents.

#include "FrameworkTestSupport.h"

#include "engine/display/View.h"
#include "engine/singleton/XMLConfig.h"
#include "engine/subtitles/SubtitlesManager.h"

namespace ZOR::Test
{
namespace
{
// Records the views by name (the view being drawn is the current one).
class ViewRecordingGFXAdapter : public RecordingGFXAdapter
{
public:
    void onDrawPrimitives() override { m_calls.push_back("draw " + currentName()); }
    void onDrawAfterFX() override { m_calls.push_back("afterFX " + currentName()); }
    void onDraw2DPrimitives() override { m_calls.push_back("2D " + currentName()); }
    static std::string currentName()
    {
        return View::m_currentView != nullptr ? View::m_currentView->getName().cStr() : std::string("?");
    }
    bool isDeviceLost() override { return m_lost; }
    bool m_lost = false;
};

class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Singletons& registry = *Singletons::m_this;
        registry.m_gfxAdapter = &m_gfx;
        registry.m_systemAdapter = &m_system;
        registry.m_config = &m_config;
        // List order follows the priority keys: b, a, c, d, e, f.
        m_a = makeView("a", 10, 0, nullptr, true);
        m_b = makeView("b", 5, 2, nullptr, true);
        m_c = makeView("c", 20, 1, nullptr, true);
        m_d = makeView("d", 30, 0, "a", true);
        m_e = makeView("e", 40, 0, nullptr, false);
        m_f = makeView("f", 50, 0, nullptr, true);
    }

    void TearDown() override
    {
        View::deleteAll();
        Singletons& registry = *Singletons::m_this;
        registry.m_gfxAdapter = nullptr;
        registry.m_systemAdapter = nullptr;
        registry.m_config = nullptr;
        String8::deleteThreadsData();
    }

    static View* makeView(const char* name, u32 priority, i32 pass, const char* parent, bool active)
    {
        View* view = View::createView(name, View::MASK_MAIN, false, priority, parent);
        EXPECT_NE(view, nullptr);
        view->setDisplayPass(pass);
        view->setActive(active);
        return view;
    }

    // The calls of one drawn frame whose text starts with prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : m_gfx.m_calls)
            if (call.rfind(prefix, 0) == 0)
                calls.push_back(call);
        return calls;
    }

    ViewRecordingGFXAdapter m_gfx;
    RecordingSystemAdapter m_system;
    XMLConfig m_config;
    TestFramework m_framework;
    View* m_a = nullptr;
    View* m_b = nullptr;
    View* m_c = nullptr;
    View* m_d = nullptr;
    View* m_e = nullptr;
    View* m_f = nullptr;
};

TEST_F(DisplayTest, ActiveViewsGetListsForOneFrame)
{
    m_framework.allocateViewLists();
    for (View* view : {m_a, m_b, m_c, m_d, m_f})
        EXPECT_NE(view->getZListViewID(), View::INVALID_ZLIST) << view->getName().cStr();
    EXPECT_EQ(m_e->getZListViewID(), View::INVALID_ZLIST);
    m_framework.releaseViewLists();
    for (View* view : {m_a, m_b, m_c, m_d, m_e, m_f})
        EXPECT_EQ(view->getZListViewID(), View::INVALID_ZLIST) << view->getName().cStr();
}

TEST_F(DisplayTest, PassZeroThenPassTwoInListOrderWithoutFollowersOrInactiveViews)
{
    m_framework.allocateViewLists();
    m_framework.display(1.0f / 30.0f);
    m_framework.releaseViewLists();
    // Pass 1 (c), the follower (d) and the inactive view (e) are not drawn.
    const std::vector<std::string> expected = {"draw a", "draw f", "draw b"};
    EXPECT_EQ(callsStartingWith("draw "), expected);
    ASSERT_FALSE(m_gfx.m_calls.empty());
    EXPECT_EQ(m_gfx.m_calls.front(), "beginDisplay");
    EXPECT_EQ(m_gfx.m_calls.back(), "endDisplay");
}

TEST_F(DisplayTest, ViewContentOrderAndSkippedWorldLayers)
{
    struct Case
    {
        bool skipWorldDraw;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {false, {"beginViewDisplay", "draw a", "afterFX a", "2D a", "endViewDisplay"}},
        // Render passes and post effects still run; the 2D layer does not.
        {true, {"beginViewDisplay", "draw a", "afterFX a", "endViewDisplay"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.skipWorldDraw);
        m_config.skipWorldDraw = c.skipWorldDraw;
        m_gfx.m_calls.clear();
        m_framework.allocateViewLists();
        m_a->setCurrentView();
        m_framework.displayCurrentView();
        m_framework.releaseViewLists();
        EXPECT_EQ(m_gfx.m_calls, c.calls);
    }
}

TEST_F(DisplayTest, ViewWithoutListOrOnALostDeviceDrawsNothing)
{
    // Became active after the lists were taken: no list, skipped whole.
    m_a->setCurrentView();
    m_framework.displayCurrentView();
    EXPECT_TRUE(m_gfx.m_calls.empty());

    // A lost device leaves the view's content empty; the view is still begun
    // and ended.
    m_gfx.m_lost = true;
    m_framework.allocateViewLists();
    m_framework.displayCurrentView();
    m_framework.releaseViewLists();
    const std::vector<std::string> expected = {"beginViewDisplay", "endViewDisplay"};
    EXPECT_EQ(m_gfx.m_calls, expected);
}

TEST_F(DisplayTest, ClosingFrameworkDrawsNothingButStillPresents)
{
    m_framework.setClosing();
    m_framework.allocateViewLists();
    m_framework.display(1.0f / 30.0f);
    m_framework.present();
    m_framework.releaseViewLists();
    const std::vector<std::string> expected = {"cleanBufferEndOfFrame"};
    EXPECT_EQ(m_gfx.m_calls, expected);
    EXPECT_EQ(m_system.m_presents, 1u);
}
// An open subtitle track is drawn into the view's 2D lists; they are drawn
// once a frame (a second draw would also draw the screen transition twice),
// by the frame or, when the frame leaves them out, by the subtitles.
TEST_F(DisplayTest, OpenSubtitlesLeaveTheTwoDimensionalListsDrawnOnce)
{
    SubtitlesManager subtitles;
    subtitles.openSubtitlesText("1\n00:00:00,000 --> 00:00:05,000\nHI\n", SoundPlayingID(0), nullptr);
    subtitles.openSubtitlesText("1\n00:00:00,000 --> 00:00:05,000\nTWO\n", SoundPlayingID(0), nullptr);
    subtitles.update(1.0f / 30.0f);
    for (const bool suppressed : {false, true})
    {
        SCOPED_TRACE(suppressed);
        m_gfx.m_suppress2DPrimitives = suppressed;
        m_gfx.m_calls.clear();
        m_framework.allocateViewLists();
        m_a->setCurrentView();
        m_framework.displayCurrentView();
        m_framework.releaseViewLists();
        EXPECT_EQ(callsStartingWith("2D ").size(), 1u);
    }
    m_gfx.m_suppress2DPrimitives = false;
}
} // namespace
} // namespace ZOR::Test
