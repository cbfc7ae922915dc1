// Views: list order by priority key, main and current view, parent links,
// viewport in pixels from the adapter's screen, and the per-frame list nodes.

#include "core/math/Vec2d.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"
#include "engine/display/WorldViewProj.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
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
    void setVertexShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void setPixelShaderConstantF(ZOR::u32, const ZOR::f32*, ZOR::u32) override {}
    void drawViewFrame(ZOR::View&) override {}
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
    // A view never becomes its own parent, even as the first of its name (a
    // sub-view of itself would be drawn inside itself without end); a later
    // view of that name finds the first.
    View* loop = View::createView("loop", 3, false, 3, "loop");
    View* inner = View::createView("loop", 3, false, 4, "loop");

    EXPECT_EQ(View::m_mainView, main);
    EXPECT_TRUE(main->isMainView());
    EXPECT_FALSE(notMain->isMainView());
    EXPECT_EQ(second->getParentView(), main);
    EXPECT_EQ(orphan->getParentView(), nullptr);
    EXPECT_EQ(loop->getParentView(), nullptr);
    EXPECT_EQ(inner->getParentView(), loop);

    // Deleting the parent leaves no dangling link; the first remaining view
    // becomes the main view.
    View::deleteView(main);
    EXPECT_EQ(View::m_mainView, second);
    EXPECT_EQ(second->getParentView(), nullptr);
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"second", "orphan", "loop", "loop", "other"}));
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

TEST_F(ViewTest, ViewportsAreRotatedClampedAndCorrected)
{
    RecordingAdapter adapter;
    adapter.setResolution(1024, 768, false);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);

    struct Case
    {
        const char* name;
        f32 left, top, right, bottom, rotation;
        u32 x, y, width, height;
        f32 ratio;
        f32 scaleX, offsetX; // clamp correction row 0 x and row 3 x
        f32 pixelTolerance;  // the rotated corners are truncated to pixels
    };
    const Case cases[] = {
        {"inside", 0.25f, 0.0f, 0.75f, 1.0f, 0.0f, 256, 0, 512, 768, 512.0f / 768.0f, 1.0f, 0.0f, 0.0f},
        {"beyond the left edge", -0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0, 0, 512, 768, 1024.0f / 768.0f, 2.0f, -1.0f, 0.0f},
        {"quarter turn", 0.25f, 0.25f, 0.75f, 0.75f, 90.0f, 320, 128, 384, 512, 384.0f / 512.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        view->setRotation(c.rotation);
        view->setViewportDefinition(c.left, c.top, c.right, c.bottom, 0.0f, 1.0f);
        EXPECT_NEAR(f32(view->getViewportX()), f32(c.x), c.pixelTolerance) << c.name;
        EXPECT_NEAR(f32(view->getViewportY()), f32(c.y), c.pixelTolerance) << c.name;
        EXPECT_NEAR(f32(view->getViewportWidth()), f32(c.width), c.pixelTolerance) << c.name;
        EXPECT_NEAR(f32(view->getViewportHeight()), f32(c.height), c.pixelTolerance) << c.name;
        EXPECT_NEAR(view->getRatio(), c.ratio, c.pixelTolerance > 0.0f ? 1e-2f : 1e-5f) << c.name;
        EXPECT_NEAR(view->getClampCorrection().m[0][0], c.scaleX, 1e-5f) << c.name;
        EXPECT_NEAR(view->getClampCorrection().m[3][0], c.offsetX, 1e-5f) << c.name;
        EXPECT_NEAR(view->getClampCorrection().m[1][1], 1.0f, 1e-5f) << c.name;
        EXPECT_TRUE(view->isDirty()) << c.name;
    }
}

TEST(ViewMasks, EditableIdsMapToMaskIds)
{
    const i32 expected[][2] = {{0, 0}, {1, 3}, {2, 5}, {3, 7}, {4, 2}, {5, 4}, {6, -1}, {-1, -1}};
    for (const auto& row : expected)
        EXPECT_EQ(View::getMaskIdFromEditableViewId(row[0]), row[1]) << row[0];
}

TEST_F(ViewTest, MaskViewFollowsTheListIndex)
{
    View* a = View::createView("a", 3, false, 10, nullptr);
    View* b = View::createView("b", 3, false, 0, nullptr);
    EXPECT_EQ(b->getMaskView(), 1u);
    EXPECT_EQ(a->getMaskView(), 2u);
}

TEST_F(ViewTest, DeletingFromAnotherThreadOnlyQueuesTheView)
{
    ThreadSettings& mainRow = ThreadSettings::m_settings[eThreadId_MainThread];
    const i32 savedMainId = mainRow.getSystemThreadId();
    mainRow.setSystemThreadId(Synchronize::getCurrentThreadId());

    View* view = View::createView("prefetch", View::MASK_ALL, false, 0xFFFFFFFFu, nullptr);
    view->setActive(true);
    std::thread loader([view] { View::deleteView(view); });
    loader.join();
    EXPECT_EQ(View::m_views.size(), 1u);
    EXPECT_FALSE(view->isActive());
    ASSERT_EQ(View::m_pendingDeleteViews.size(), 1u);

    View::deletePendingViews();
    EXPECT_TRUE(View::m_views.empty());
    EXPECT_TRUE(View::m_pendingDeleteViews.empty());

    // Shutdown deletes directly, whatever thread runs it: a view queued again
    // on every pass would keep the list from emptying.
    View::createView("a", View::MASK_ALL, false, 0, nullptr);
    View::createView("b", View::MASK_ALL, false, 1, nullptr);
    std::thread shutdown([] { View::deleteAll(); });
    shutdown.join();
    EXPECT_TRUE(View::m_views.empty());
    EXPECT_TRUE(View::m_pendingDeleteViews.empty());
    mainRow.setSystemThreadId(savedMainId);
}

// A full-screen main view on a 1024 x 768 screen with the default camera.
class CameraTest : public ViewTest
{
protected:
    void SetUp() override
    {
        m_adapter.setResolution(1024, 768, false);
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->createCamera();
        m_view->setMainView();
        m_view->setCurrentView();
        m_view->apply();
        m_camera = m_view->getCamera();
    }

    RecordingAdapter m_adapter;
    View* m_view = nullptr;
    Camera* m_camera = nullptr;
};

// The adapter takes the matrices and the viewport from the current view,
// with the clamp correction after the projection; the camera it is given only
// receives the frustums.
TEST_F(CameraTest, SetCameraLoadsTheCurrentViewsMatricesAndClampedViewport)
{
    m_camera->setPosition(Vec3d(3.0f, 4.0f, 120.0f));
    m_view->setViewportDefinition(-0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f);
    Camera other;
    m_adapter.setCamera(&other);

    const GFX_RECT& rect = m_adapter.getCurrentViewportRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 512);
    EXPECT_EQ(rect.bottom, 768);
    EXPECT_FALSE(m_view->needsMatrixUpdate());
    WorldViewProj& wvp = m_adapter.getWorldViewProj();
    EXPECT_TRUE(wvp.getWorld().isEqual(Matrix44::Identity(), 0.0f));
    EXPECT_TRUE(wvp.getView().isEqual(m_view->getViewMatrix(), 0.0f));
    Matrix44 corrected;
    corrected.mul44(m_view->getProjMatrix(), m_view->getClampCorrection());
    EXPECT_TRUE(wvp.getProj().isEqual(corrected, 1e-6f));
    EXPECT_EQ(m_view->getClampCorrection().m[0][0], 2.0f);

    // The frustums go to the camera given; its near plane passes through
    // that camera's position.
    EXPECT_EQ(m_adapter.getCamera(), &other);
    EXPECT_NEAR(other.getViewFrustum().m_planes[FrustumDesc::Plane_Near].m_dist, 150.0f, 1e-3f);

    // Screen fractions through the clamped viewport: the screen's left edge is
    // the middle of the unclamped view (straight below the camera), the
    // clamped right edge is the view's right edge.
    struct Case
    {
        Vec2d screen;
        Vec2d offset;
    };
    const f32 t = std::tan(0.7853982f / 2.0f);
    const Case cases[] = {
        {Vec2d(0.0f, 0.5f), Vec2d(0.0f, 0.0f)},
        {Vec2d(0.5f, 0.5f), Vec2d(t * 1024.0f / 768.0f, 0.0f)},
        {Vec2d(0.0f, 0.0f), Vec2d(0.0f, t)},
    };
    for (const Case& c : cases)
    {
        Vec2d offset(9.0f, 9.0f);
        m_adapter.coord2DTo3D(c.screen, 0.0f, offset, true);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-5f) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(offset.y, c.offset.y, 1e-5f) << c.screen.x << ", " << c.screen.y;
    }

    // The screen turns before the view is applied again (the camera's frame
    // start comes first): the viewport set is that of the new screen.
    m_adapter.setResolution(768, 1024, false);
    m_adapter.setCamera(&other);
    EXPECT_EQ(m_adapter.getCurrentViewportRect().right, 384);
    EXPECT_EQ(m_adapter.getCurrentViewportRect().bottom, 1024);
}

TEST_F(CameraTest, FrameStartFindsTheWorldPointsSeenThroughTheEdgesAndCorners)
{
    m_camera->setPosition(Vec3d(10.0f, -20.0f, 150.0f));
    m_view->apply();
    m_camera->startFrame();

    const f32 halfHeight = 150.0f * std::tan(0.7853982f / 2.0f);
    const f32 halfWidth = halfHeight * 1024.0f / 768.0f;
    const Vec2d expected[Camera::EdgeCount] = {Vec2d(10.0f - halfWidth, -20.0f), Vec2d(10.0f + halfWidth, -20.0f),
                                               Vec2d(10.0f, -20.0f + halfHeight), Vec2d(10.0f, -20.0f - halfHeight)};
    for (u32 edge = 0; edge < Camera::EdgeCount; ++edge)
    {
        EXPECT_NEAR(m_camera->getEdgePoint(edge).x, expected[edge].x, 1e-2f) << edge;
        EXPECT_NEAR(m_camera->getEdgePoint(edge).y, expected[edge].y, 1e-2f) << edge;
    }
    const f32 edgeRayLength = std::sqrt(halfWidth * halfWidth + 150.0f * 150.0f);
    EXPECT_NEAR(m_camera->getEdgeSlope(Camera::Edge_Right), halfWidth / edgeRayLength, 1e-4f);
    EXPECT_NEAR(m_camera->getEdgeInvZ(Camera::Edge_Right), -edgeRayLength / 150.0f, 1e-3f);

    // Corner rays meet the plane z = 0 at the screen corners, and the camera's
    // own depth at its position.
    Vec2d corners[Camera::CornerCount];
    m_camera->getScreenCornersAtZ(0.0f, corners);
    EXPECT_NEAR(corners[Camera::Corner_TopLeft].x, 10.0f - halfWidth, 1e-2f);
    EXPECT_NEAR(corners[Camera::Corner_TopLeft].y, -20.0f + halfHeight, 1e-2f);
    EXPECT_NEAR(corners[Camera::Corner_BottomRight].x, 10.0f + halfWidth, 1e-2f);
    EXPECT_NEAR(corners[Camera::Corner_BottomRight].y, -20.0f - halfHeight, 1e-2f);
    m_camera->getScreenCornersAtZ(150.0f, corners);
    for (const Vec2d& corner : corners)
    {
        EXPECT_NEAR(corner.x, 10.0f, 1e-4f);
        EXPECT_NEAR(corner.y, -20.0f, 1e-4f);
    }
    EXPECT_NEAR(m_camera->getDeltaX(), std::fabs(std::tan(0.7853982f)), 1e-6f);
    EXPECT_NEAR(m_camera->getDeltaY(), std::fabs(std::tan(0.7853982f * 768.0f / 1024.0f)), 1e-6f);
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays)
{
    m_camera->setPosition(Vec3d(5.0f, 7.0f, 100.0f));
    Vec3d screen;
    m_view->compute3DTo2D(Vec3d(5.0f, 7.0f, 0.0f), screen);
    EXPECT_NEAR(screen.x, 512.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 384.0f, 1e-3f);

    const Vec3d world(30.0f, -12.0f, 4.0f);
    m_view->compute3DTo2D(world, screen);
    Vec3d back;
    m_view->compute2DTo3D(screen, back);
    EXPECT_NEAR(back.x, world.x, 1e-2f);
    EXPECT_NEAR(back.y, world.y, 1e-2f);
    EXPECT_NEAR(back.z, world.z, 1e-2f);

    Vec3d onPlane;
    ASSERT_TRUE(m_view->compute2DTo3D(Vec2d(screen.x, screen.y), 4.0f, onPlane));
    EXPECT_NEAR(onPlane.x, world.x, 1e-2f);
    EXPECT_NEAR(onPlane.y, world.y, 1e-2f);
    EXPECT_EQ(onPlane.z, 4.0f);

    // A camera move is seen by the next conversion.
    m_camera->setPosition(Vec3d(105.0f, 7.0f, 100.0f));
    m_view->compute3DTo2D(Vec3d(105.0f, 7.0f, 0.0f), screen);
    EXPECT_NEAR(screen.x, 512.0f, 1e-3f);
}

TEST_F(CameraTest, MirrorFlagsNegateTheViewRowsAndAspectAdaptationWidensTheFieldOfView)
{
    m_view->computeInternalMatrix();
    const Matrix44 plain = m_view->getViewMatrix();
    m_camera->setFlags(Camera::Flag_MirrorX | Camera::Flag_MirrorY);
    m_camera->setPosition(m_camera->getPosition()); // new revision
    m_view->computeInternalMatrix();
    const Matrix44& mirrored = m_view->getViewMatrix();
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mirrored.m[0][i], -plain.m[0][i]);
        EXPECT_EQ(mirrored.m[1][i], -plain.m[1][i]);
        EXPECT_EQ(mirrored.m[2][i], plain.m[2][i]);
    }
    EXPECT_EQ(mirrored.m[3][0], -plain.m[3][0]);
    EXPECT_EQ(mirrored.m[3][1], -plain.m[3][1]);
    EXPECT_EQ(mirrored.m[3][2], plain.m[3][2]);

    // Full adaptation on a 4:3 view keeps the 16:9 framing: the vertical
    // half-angle tangent grows by (16/9) / (4/3).
    m_camera->setAspectAdaptation(1.0f);
    Vec3d pos;
    Vec3d dir;
    f32 fov = 0.0f;
    f32 aspect = 0.0f;
    m_view->adjustCameraAndProj(pos, dir, fov, aspect);
    const f32 t = std::tan(0.7853982f / 2.0f);
    EXPECT_NEAR(std::tan(fov / 2.0f), t * (16.0f / 9.0f) / (4.0f / 3.0f), 1e-5f);
    EXPECT_NEAR(aspect, 4.0f / 3.0f, 1e-6f);
    EXPECT_EQ(dir, Vec3d(0.0f, 0.0f, -1.0f));

    // A screen shift moves the position by the widened tangents; a framing
    // centre off the middle turns the direction toward the bisector of the
    // shifted frame's edges (values worked out by hand from the formulas).
    struct Case
    {
        const char* name;
        f32 shiftX, shiftY, centreX, centreY;
        Vec3d pos, dir;
    };
    const Case cases[] = {
        {"shift", 0.2f, -0.1f, 0.5f, 0.5f, Vec3d(0.184095f, -0.069036f, 150.0f), Vec3d(0.0f, 0.0f, -1.0f)},
        {"framing centre", 0.0f, 0.0f, 1.0f, 0.5f, Vec3d(0.0f, 0.0f, 150.0f), Vec3d(-0.129545f, 0.039640f, -0.990781f)},
    };
    for (const Case& c : cases)
    {
        m_camera->setScreenShift(c.shiftX, c.shiftY);
        m_camera->setFramingCenter(c.centreX, c.centreY);
        m_view->adjustCameraAndProj(pos, dir, fov, aspect);
        EXPECT_NEAR(fov, 1.0091913f, 1e-5f) << c.name;
        EXPECT_TRUE(pos.isEqual(c.pos, 1e-4f)) << c.name << ": " << pos.x << ", " << pos.y << ", " << pos.z;
        EXPECT_TRUE(dir.isEqual(c.dir, 1e-5f)) << c.name << ": " << dir.x << ", " << dir.y << ", " << dir.z;
    }
}

// What a frame's steering set on the camera's near side lasts one frame: the
// update puts back the near plane 1 and no near fade.
TEST_F(CameraTest, UpdateRestoresTheNearPlaneAndClearsTheNearFade)
{
    m_camera->setNear(4.0f);
    m_camera->setFar(700.0f);
    m_camera->setNearFade(8.0f);
    ASSERT_EQ(m_camera->getNearFadeScale(), 0.125f);
    m_camera->update(1.0f / 30.0f);
    EXPECT_EQ(m_camera->getNear(), 1.0f);
    EXPECT_EQ(m_camera->getNearFade(), 0.0f);
    EXPECT_EQ(m_camera->getNearFadeScale(), 0.0f);
    EXPECT_EQ(m_camera->getFar(), 700.0f);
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
