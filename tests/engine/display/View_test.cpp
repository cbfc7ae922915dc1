// Views: list order by priority key, main and current view, parent links,
// viewport in pixels from the adapter's screen, and the per-frame list nodes.

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// The base adapter with the platform's two pure operations and a count of
// device resets.
class RecordingAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "recording"; }
    bool resetDevice() override
    {
        ++m_resets;
        return true;
    }
    u32 m_resets = 0;
};

std::vector<std::string> viewNames()
{
    std::vector<std::string> names;
    for (const View* view : View::m_views)
        names.push_back(view->getName().cStr());
    return names;
}

class ViewTest : public ::testing::Test
{
protected:
    void TearDown() override { View::deleteAll(); }
};

TEST_F(ViewTest, ListIsOrderedByPriorityKeyWithEqualKeysInCreationOrder)
{
    View::createView("last", View::MASK_ALL, false, 0xFFFFFFFFu, nullptr);
    View::createView("b1", 3, false, 1000, nullptr);
    View::createView("a", 3, false, 0, nullptr);
    View::createView("b2", 3, false, 1000, nullptr);
    View::createView("c", 3, false, 1500, nullptr);
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"a", "b1", "b2", "c", "last"}));
}

TEST_F(ViewTest, FirstViewAskedToBeMainBecomesMainAndParentIsFoundByName)
{
    View* notMain = View::createView("other", 3, false, 5, nullptr);
    View* main = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    View* second = View::createView("second", 3, true, 1, "main");
    View* orphan = View::createView("orphan", 3, false, 2, "nosuchview");

    EXPECT_EQ(View::m_mainView, main);
    EXPECT_TRUE(main->isMainView());
    EXPECT_FALSE(notMain->isMainView());
    EXPECT_EQ(second->getParentView(), main);
    EXPECT_EQ(orphan->getParentView(), nullptr);

    // Deleting the parent leaves no dangling link or static.
    View::deleteView(main);
    EXPECT_EQ(View::m_mainView, nullptr);
    EXPECT_EQ(second->getParentView(), nullptr);
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"second", "orphan", "other"}));
}

TEST_F(ViewTest, CameraAndCurrentViewFollowTheLifeCycle)
{
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    EXPECT_EQ(view->getDisplayPass(), 3);
    EXPECT_FALSE(view->isActive());
    view->createCamera();
    ASSERT_NE(view->getCamera(), nullptr);
    EXPECT_EQ(view->getDisplayPass(), 0);
    view->setMainView();
    view->setCurrentView();
    EXPECT_EQ(View::m_currentView, view);
    EXPECT_TRUE(view->isActive());
    EXPECT_EQ(view->getZListViewID(), View::INVALID_ZLIST);

    View::deleteAll();
    EXPECT_TRUE(View::m_views.empty());
    EXPECT_EQ(View::m_mainView, nullptr);
    EXPECT_EQ(View::m_currentView, nullptr);
}

TEST_F(ViewTest, ViewportFollowsTheScreenAndApplyHandsItToTheAdapter)
{
    RecordingAdapter adapter;
    adapter.setResolution(1136, 640, false);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();

    view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(view->getViewportWidth(), 1136u);
    EXPECT_EQ(view->getViewportHeight(), 640u);

    view->setViewportDefinition(0.25f, 0.5f, 0.75f, 1.5f, 0.0f, 1.0f);
    view->apply();
    EXPECT_EQ(view->getViewportX(), 284u);
    EXPECT_EQ(view->getViewportY(), 320u);
    EXPECT_EQ(view->getViewportWidth(), 568u);
    EXPECT_EQ(view->getViewportHeight(), 320u); // clamped to the screen
    EXPECT_EQ(adapter.getCurrentViewportWidth(), 568u);
    EXPECT_EQ(adapter.getCamera(), view->getCamera());

    // A new screen size is picked up at the next computation.
    adapter.setResolution(640, 1136, false);
    view->apply();
    EXPECT_EQ(view->getViewportWidth(), 320u);
}

TEST(GFXZlistManager, NodesAreReusedFromFrameToFrame)
{
    GFX_ZlistManager manager;
    for (u32 frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(manager.getUnusedZListView(), 0u);
        EXPECT_EQ(manager.getUnusedZListView(), 1u);
        EXPECT_EQ(manager.getUnusedZListView(), 2u);
        EXPECT_EQ(manager.getNodeCount(), 3u);
        manager.resetAll();
        EXPECT_FALSE(manager.isUsed(0));
    }
    manager.destroyAll();
    EXPECT_EQ(manager.getNodeCount(), 0u);
    manager.reset(7); // out of range: ignored
}

TEST(GFXAdapterBase, SetResolutionResetsTheDeviceOnlyOnChangeOrForce)
{
    RecordingAdapter adapter;
    EXPECT_EQ(GFXAdapter::getptr(), &adapter);
    EXPECT_EQ(adapter.m_displayRefreshRate, 60.0f);

    adapter.setResolution(1024, 768, false);
    EXPECT_EQ(adapter.m_resets, 1u);
    adapter.clearResolutionChanged();
    adapter.setResolution(1024, 768, false);
    EXPECT_EQ(adapter.m_resets, 1u);
    EXPECT_TRUE(adapter.isResolutionChanged());
    adapter.setResolution(1024, 768, true);
    EXPECT_EQ(adapter.m_resets, 2u);
    EXPECT_EQ(adapter.getScreenWidth(), 1024u);
    EXPECT_EQ(adapter.getRemoteScreenHeight(), 768u);
}

TEST(GFXAdapterBase, ClearColourKeepsNoAlphaAndEachFrameStartsTransparent)
{
    RecordingAdapter adapter;
    adapter.setClearColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(adapter.getCurrentClearColor().m_r, 1.0f);
    EXPECT_EQ(adapter.getCurrentClearColor().m_b, 0.25f);
    EXPECT_EQ(adapter.getCurrentClearColor().m_a, 0.0f);
    adapter.beginDisplay(0.5f);
    EXPECT_EQ(adapter.getCurrentClearColor().m_r, 0.0f);
    EXPECT_EQ(adapter.getFrameTime(), 0.5f);
    EXPECT_EQ(adapter.getDefaultClearColor().m_a, 1.0f);
}

TEST(ParticlePool, IsCreatedOnceAndFreedOnce)
{
    ASSERT_TRUE(ZOR_ParticleGenerator::initPool());
    EXPECT_TRUE(ZOR_ParticleGenerator::initPool()); // keeps the first pool
    EXPECT_TRUE(ZOR_ParticleGenerator::isPoolCreated());
    ZOR_ParticleGenerator::freePool();
    EXPECT_FALSE(ZOR_ParticleGenerator::isPoolCreated());
    ZOR_ParticleGenerator::freePool(); // nothing left: no second release
}
} // namespace
} // namespace ZOR
