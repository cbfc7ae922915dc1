// The 3D mesh component drawn through the GL adapter and read back: a
// two-bone skinned mesh in its skeleton's bind pose, and an extra mesh that
// the playing clip's user property of its name shows, then hides.

#include "../../engine/animation3D/Mesh3DTestFiles.h"
#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"

#include "engine/actors/Actor.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using namespace mesh3dtest;
using Test::hex;

using Test::kScreenWidth;

class Mesh3DComponentDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        m_views.push_back(m_view);
        m_errorCapture.emplace(m_errors);
    }
    void TearDown() override
    {
        m_errorCapture.reset();
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    // Queues the component's meshes into a fresh list, draws them over a
    // blue screen and reads it back.
    std::vector<u8> draw(Mesh3DComponent& component)
    {
        m_adapter->getZlistManager().reset(m_view->getZListViewID());
        m_view->setZListViewID(m_adapter->getZlistManager().getUnusedZListView());
        component.batchPrimitives(m_views);
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        clearToBlue();
        for (u32 i = 0; i < list.getCount(); ++i)
            list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
        return readBack();
    }

    View* m_view = nullptr;
    vector<View*> m_views;

    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorCapture;
};

struct MeshProbe
{
    u32 x, y;
    bool white;
    const char* what;
};

void expectProbes(const std::vector<u8>& pixels, const std::vector<MeshProbe>& probes)
{
    for (const MeshProbe& p : probes)
    {
        const u32 got = Test::pixelAt(pixels, kScreenWidth, p.x, p.y);
        EXPECT_TRUE(p.white ? Test::rgbNear(got, 255, 255, 255, 3) : Test::rgbNear(got, 0, 0, 255, 3))
            << p.what << ": pixel (" << p.x << ", " << p.y << ") " << hex(got);
    }
}

TEST_F(Mesh3DComponentDrawTest, SkinnedMeshInBindPoseWithAnExtraMeshSwitchedByTheClip)
{
    InMemoryFileManager& files = m_files;
    MemoryResources resources(files);
    // Bone 0 at the origin, bone 1 (its child) 20 pixels to the right.
    resources.add("rigs/body.skl3d", skeletonFile({{1, -1, Vec3d(0, 0, 0)}, {2, 0, Vec3d(20, 0, 0)}}));
    // Square A on bone 0 at (4, 4); square B on bone 1 at (4, 14): the bind
    // pose draws it at (24, 14).
    resources.add("meshes/body.m3d", squaresMeshFile({{4, 4, 6, 0}, {4, 14, 6, 1}}, {0, 1}));
    // The extra mesh "badge": a square on bone 0 at (40, 4).
    resources.add("meshes/badge.m3d", squaresMeshFile({{40, 4, 6, 0}}, {0}));
    // 30 frames a second; the badge shows from frame 0 and hides at 10.
    resources.add("anims/blink.a3d", clipFile(30, 30, {{"badge", 0, {{0, 1}, {10, 0}}}}));

    Actor actor;
    Mesh3DComponent_Template tpl;
    Mesh3DComponent component;
    component.m_meshPath = Path("meshes/body.m3d");
    component.m_meshPaths.push_back(Path("meshes/badge.m3d"));
    component.m_skeletonPath = Path("rigs/body.skl3d");
    component.m_animationPath = Path("anims/blink.a3d");
    component.m_materials.resize(1);
    component.setTemplate(&tpl);
    component.setActor(&actor);
    component.onActorLoaded(Pickable::HotReloadType_None);
    // The material's texture: white, so the meshes show white. The adapter
    // owns it: one client more keeps the material's last release from
    // handing it to the resource manager for deletion.
    Texture* white = m_adapter->getWhiteOpaqueTexture();
    white->newClient();
    component.m_materials[0].getTextureSet().setTexture(TEXSET_ID_DIFFUSE, white);
    resources.load(actor.getResourceContainer());
    component.onResourceLoaded();
    ASSERT_TRUE(component.m_player.readyToPlay());
    ASSERT_EQ(component.m_extraPrims.size(), 1u);
    EXPECT_EQ(component.getExtraMeshName(0), StringID("badge"));

    component.Update(0.0f);
    ASSERT_TRUE(component.m_poseComputed);
    ASSERT_EQ(component.m_boneMatrices.size(), 2u);
    EXPECT_EQ(component.m_boneMatrices[1].getTranslation(), Vec3d(20, 0, 0));
    expectProbes(draw(component), {
                                      {7, 7, true, "A on bone 0"},
                                      {27, 17, true, "B moved by bone 1"},
                                      {7, 17, false, "B's unposed place"},
                                      {43, 7, true, "the badge at frame 0"},
                                      {17, 7, false, "between A and B"},
                                      {55, 25, false, "the corner"},
                                  });

    // Frame 10: the clip hides the badge; the body stays in the bind pose.
    component.Update(10.5f / 30.0f);
    EXPECT_EQ(component.m_player.m_frame, 10);
    expectProbes(draw(component), {
                                      {7, 7, true, "A on bone 0"},
                                      {27, 17, true, "B moved by bone 1"},
                                      {43, 7, false, "the badge hidden at frame 10"},
                                  });
    for (const std::string& line : m_errors)
        ADD_FAILURE() << line;

    component.onUnloadResources();
    component.onActorClearComponents();
    actor.getResourceContainer().unloadResources();
    actor.getResourceContainer().clear();
    for (int i = 0; i < 3; ++i)
        resources.frame();
    white->removeClient();
}
} // namespace
} // namespace ZOR
