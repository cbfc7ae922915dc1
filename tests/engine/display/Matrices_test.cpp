// World, view and projection matrices: the projection and look-at formulas,
// the cached products and their dirty flags, the save/restore stack, point
// projection through a viewport, and the frustum planes extracted from the
// combined matrix of a view.

#include "LogLineCapture.h"
#include "PlainGFXAdapter.h"

#include "core/math/Vec2d.h"
#include "engine/display/Camera.h"
#include "engine/display/FrustumDesc.h"
#include "engine/display/View.h"
#include "engine/display/WorldViewProj.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.14159265358979f;

// (p, 1) x m, divided by w.
Vec3d clip(const Matrix44& m, const Vec3d& p)
{
    const f32 x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const f32 y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const f32 z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return Vec3d(x / w, y / w, z / w);
}

void expectNear(const Vec3d& actual, const Vec3d& expected, f32 tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Projection, OrthographicPerspectiveAndLookAtMapTheReferencePoints)
{
    WorldViewProj wvp;
    wvp.setProjOrtho(0.0f, 1280.0f, 720.0f, 0.0f, 1.0f, -1.0f);
    const Matrix44 ortho = wvp.getProj();

    Matrix44 perspective;
    computeProjPerspectiveRH(perspective, Pi / 2.0f, 1.0f, 1.0f, 1000.0f);

    Matrix44 lookAt;
    computeViewLookAtRH(lookAt, Vec3d(0.0f, 0.0f, 150.0f), Vec3d(0.0f, 0.0f, 149.0f), Vec3d(0.0f, 1.0f, 0.0f));

    struct Case
    {
        const char* name;
        const Matrix44* matrix;
        Vec3d in;
        Vec3d out;
    };
    const Case cases[] = {
        {"ortho top-left", &ortho, Vec3d(0.0f, 0.0f, 0.0f), Vec3d(-1.0f, 1.0f, 0.5f)},
        {"ortho bottom-right", &ortho, Vec3d(1280.0f, 720.0f, 0.0f), Vec3d(1.0f, -1.0f, 0.5f)},
        {"perspective near", &perspective, Vec3d(0.0f, 0.0f, -1.0f), Vec3d(0.0f, 0.0f, 0.0f)},
        {"perspective far", &perspective, Vec3d(0.0f, 0.0f, -1000.0f), Vec3d(0.0f, 0.0f, 1.0f)},
        {"perspective corner at 10", &perspective, Vec3d(10.0f, -10.0f, -10.0f), Vec3d(1.0f, -1.0f, 0.900901f)},
        {"look-at eye", &lookAt, Vec3d(0.0f, 0.0f, 150.0f), Vec3d(0.0f, 0.0f, 0.0f)},
        {"look-at origin", &lookAt, Vec3d(3.0f, 4.0f, 0.0f), Vec3d(3.0f, 4.0f, -150.0f)},
    };
    for (const Case& c : cases)
        expectNear(clip(*c.matrix, c.in), c.out, 1e-4f, c.name);

    // The look-at of that camera is the identity rotation with translation (0, 0, -150).
    Matrix44 expected;
    expected.setTranslation(Vec3d(0.0f, 0.0f, -150.0f));
    EXPECT_TRUE(lookAt.isEqual(expected, 1e-6f));

    // Degenerate vectors give zero axes rather than NaNs.
    Matrix44 degenerate;
    computeViewLookAtRH(degenerate, Vec3d(1.0f, 2.0f, 3.0f), Vec3d(1.0f, 2.0f, 3.0f), Vec3d(0.0f, 1.0f, 0.0f));
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(degenerate.m[r][c], 0.0f);
}

TEST(WorldViewProjCache, EachChangeDirtiesOnlyWhatDependsOnIt)
{
    WorldViewProj wvp;
    EXPECT_TRUE(wvp.getWorldViewProj().isEqual(Matrix44::Identity(), 0.0f));

    Matrix44 view;
    view.setTranslation(Vec3d(0.0f, 0.0f, -10.0f));
    wvp.setView(view);
    Matrix44 proj;
    computeProjPerspectiveRH(proj, Pi / 2.0f, 1.0f, 1.0f, 100.0f);
    wvp.setProj(proj);
    Matrix44 expectedViewProj;
    expectedViewProj.mul44(view, proj);
    EXPECT_TRUE(wvp.getViewProj().isEqual(expectedViewProj, 1e-6f));
    (void)wvp.getWorldViewProj();
    EXPECT_FALSE(wvp.isViewProjDirty());
    EXPECT_FALSE(wvp.isWorldViewProjDirty());

    // A world change leaves the view-projection cached.
    Matrix44 world;
    world.setTranslation(Vec3d(5.0f, 0.0f, 0.0f));
    wvp.setWorld(world);
    EXPECT_FALSE(wvp.isViewProjDirty());
    EXPECT_TRUE(wvp.isWorldViewProjDirty());
    Matrix44 expectedWorldViewProj;
    expectedWorldViewProj.mul44(world, expectedViewProj);
    EXPECT_TRUE(wvp.getWorldViewProj().isEqual(expectedWorldViewProj, 1e-5f));

    // The inverse undoes the product; the translation-free inverse ignores the camera position.
    Matrix44 product;
    product.mul44(wvp.getViewProj(), wvp.getViewProjInv());
    EXPECT_TRUE(product.isEqual(Matrix44::Identity(), 1e-5f));
    Matrix44 noTranslation;
    noTranslation.inverse44(proj);
    EXPECT_TRUE(wvp.getViewNoTProjInv().isEqual(noTranslation, 1e-5f));

    // mulProj appends to the projection and dirties the chain.
    Matrix44 scale;
    scale.m[0][0] = 2.0f;
    wvp.mulProj(scale);
    EXPECT_TRUE(wvp.isViewProjDirty());
    EXPECT_FLOAT_EQ(wvp.getProj().m[0][0], proj.m[0][0] * 2.0f);
}

TEST(WorldViewProjStack, PopRestoresThePushedSetAndAnUnmatchedPopChangesNothing)
{
    WorldViewProj wvp;
    Matrix44 first;
    first.setTranslation(Vec3d(1.0f, 2.0f, 3.0f));
    wvp.setView(first);
    const Matrix44 before = wvp.getWorldViewProj();

    wvp.push();
    Matrix44 mirrored;
    mirrored.m[1][1] = -1.0f;
    wvp.setView(mirrored);
    wvp.setWorld(mirrored);
    EXPECT_FALSE(wvp.getWorldViewProj().isEqual(before, 1e-6f));
    EXPECT_EQ(wvp.getStackDepth(), 1u);
    wvp.pop();
    EXPECT_EQ(wvp.getStackDepth(), 0u);
    EXPECT_TRUE(wvp.getView().isEqual(first, 0.0f));
    EXPECT_TRUE(wvp.getWorldViewProj().isEqual(before, 1e-6f));

    ZOR::Test::LogLineCapture log;
    wvp.pop();
    EXPECT_EQ(log.errors, 1);
    EXPECT_TRUE(wvp.getView().isEqual(first, 0.0f));
    EXPECT_TRUE(wvp.getWorldViewProj().isEqual(before, 1e-6f));
}

TEST(ViewportProjection, ProjectAndUnprojectThroughAViewport)
{
    GFX_Viewport viewport;
    viewport.m_x = 100;
    viewport.m_y = 50;
    viewport.m_width = 800;
    viewport.m_height = 600;
    viewport.m_minZ = 0.0f;
    viewport.m_maxZ = 1.0f;

    Matrix44 proj;
    computeProjPerspectiveRH(proj, Pi / 2.0f, 800.0f / 600.0f, 1.0f, 100.0f);
    Matrix44 inverse;
    inverse.inverse44(proj);

    struct Case
    {
        Vec3d world;
        Vec3d screen;
    };
    const Case cases[] = {
        {Vec3d(0.0f, 0.0f, -10.0f), Vec3d(500.0f, 350.0f, 0.909091f)},
        // The top-left corner of the frustum at depth 10.
        {Vec3d(-10.0f * 800.0f / 600.0f, 10.0f, -10.0f), Vec3d(100.0f, 50.0f, 0.909091f)},
        // w = 0 (on the camera plane): factor 0, the viewport centre at minimum depth.
        {Vec3d(7.0f, -3.0f, 0.0f), Vec3d(500.0f, 350.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        Vec3d screen;
        GFXAdapter::vec3dProject(&screen, &c.world, &viewport, &proj);
        expectNear(screen, c.screen, 1e-3f, "project");
    }
    for (u32 i = 0; i < 2; ++i)
    {
        Vec3d world;
        GFXAdapter::vec3dUnProject(&world, &cases[i].screen, &viewport, &inverse);
        expectNear(world, cases[i].world, 1e-3f, "unproject");
    }

    // An empty viewport unprojects x and y as the centre of the clip space.
    GFX_Viewport empty;
    Vec3d world;
    const Vec3d in(123.0f, 456.0f, 0.0f);
    GFXAdapter::vec3dUnProject(&world, &in, &empty, &inverse);
    expectNear(world, Vec3d(0.0f, 0.0f, -1.0f), 1e-4f, "empty viewport");
}

// The default camera at (0, 0, 150), field of view pi/4, on a square screen.
TEST(FrustumPlanes, DefaultCameraPlanesFromTheMatrixMatchTheBuiltFrustum)
{
    ZOR::Test::PlainGFXAdapter adapter;
    adapter.setResolution(800, 800, false);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();
    view->setMainView();
    view->setCurrentView();
    view->apply();
    Camera* camera = view->getCamera();

    const f32 h = Pi / 8.0f;
    const Plane expected[FrustumDesc::PlaneCount] = {
        Plane(Vec3d(-std::cos(h), 0.0f, std::sin(h)), 150.0f * std::sin(h)), // left
        Plane(Vec3d(std::cos(h), 0.0f, std::sin(h)), 150.0f * std::sin(h)),  // right
        Plane(Vec3d(0.0f, std::cos(h), std::sin(h)), 150.0f * std::sin(h)),  // top
        Plane(Vec3d(0.0f, -std::cos(h), std::sin(h)), 150.0f * std::sin(h)), // bottom
        Plane(Vec3d(0.0f, 0.0f, 1.0f), 150.0f),                              // near, through the camera
    };
    const FrustumDesc& extracted = camera->getViewFrustum();
    for (u32 i = 0; i < FrustumDesc::PlaneCount; ++i)
    {
        expectNear(extracted.m_planes[i].m_normal, expected[i].m_normal, 1e-4f, "extracted normal");
        EXPECT_NEAR(extracted.m_planes[i].m_dist, expected[i].m_dist, 1e-2f) << "extracted plane " << i;
        EXPECT_NEAR(camera->getUpdateFrustum().m_planes[i].m_dist, expected[i].m_dist + (i < 4 ? 9.0f : 0.0f), 1e-2f);
        EXPECT_NEAR(camera->getLoadingFrustum().m_planes[i].m_dist, expected[i].m_dist + (i < 4 ? 20.0f : 0.0f), 1e-2f);
    }

    // The camera's own frustums: the same sides, the near plane at the near distance.
    camera->computeFrustums(view);
    for (u32 i = 0; i < 4; ++i)
    {
        expectNear(camera->getViewFrustum().m_planes[i].m_normal, expected[i].m_normal, 1e-4f, "built normal");
        EXPECT_NEAR(camera->getViewFrustum().m_planes[i].m_dist, expected[i].m_dist, 1e-2f) << "built plane " << i;
        EXPECT_NEAR(camera->getLoadingFrustum().m_planes[i].m_dist, expected[i].m_dist + 20.0f, 1e-2f);
    }
    EXPECT_NEAR(camera->getViewFrustum().m_planes[FrustumDesc::Plane_Near].m_dist, 149.0f, 1e-3f);

    // Boxes against the view frustum: the near-corner rule.
    struct Box
    {
        Vec3d min;
        Vec3d max;
        bool inside;
    };
    const f32 edge = 150.0f * std::tan(h); // half the visible width at z = 0
    const Box boxes[] = {
        {Vec3d(-1.0f, -1.0f, -1.0f), Vec3d(1.0f, 1.0f, 1.0f), true},
        {Vec3d(edge - 1.0f, 0.0f, 0.0f), Vec3d(edge + 50.0f, 1.0f, 0.0f), true}, // overlaps the right edge
        {Vec3d(edge + 1.0f, 0.0f, 0.0f), Vec3d(edge + 50.0f, 1.0f, 0.0f), false},
        {Vec3d(0.0f, 0.0f, 151.0f), Vec3d(1.0f, 1.0f, 160.0f), false}, // behind the camera
    };
    for (const Box& box : boxes)
        EXPECT_EQ(camera->getViewFrustum().isBoxInside(box.min, box.max), box.inside);
    // A box just outside the view frustum is still in the update frustum.
    EXPECT_TRUE(camera->getUpdateFrustum().isBoxInside(Vec3d(edge + 1.0f, 0.0f, 0.0f), Vec3d(edge + 2.0f, 1.0f, 0.0f)));

    View::deleteAll();
}

TEST(OrthoView, AdapterLoadsIdentityWorldAndViewWithAnOrthographicProjection)
{
    ZOR::Test::PlainGFXAdapter adapter;
    WorldViewProj& wvp = adapter.getWorldViewProj();
    Matrix44 moved;
    moved.setTranslation(Vec3d(4.0f, 5.0f, 6.0f));
    wvp.setWorld(moved);
    wvp.setView(moved);
    adapter.setOrthoView(0.0f, 1280.0f, 720.0f, 0.0f);
    expectNear(clip(wvp.getWorldViewProj(), Vec3d(1280.0f, 720.0f, 0.0f)), Vec3d(1.0f, -1.0f, 0.5f), 1e-5f, "ortho");
}
} // namespace
} // namespace ZOR
