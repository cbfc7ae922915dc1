// Anim-mesh-vertex batches filled by the animation manager and drawn through
// the GL adapter, read back: a batch of two runs, whose second run must draw
// from its own first vertex, and nothing around the instances.

#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"

#include "core/log/Log.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Test::kScreenWidth;

// One animation of one frame: a unit quad, corners in grid order (0, 0),
// (1, 0), (0, 1), (1, 1), opaque, over the whole texture.
void makeUnitQuad(AnimMeshVertex& data)
{
    data.m_animFrames.resize(1);
    data.m_animFrames[0].push_back(AnimMeshVertex::FrameMeshInfo{0, 1});
    AnimMeshVertex::PatchData patch;
    patch.m_uvIndex = 0;
    patch.m_alphaIndices = 0xFFFF;
    const f32 corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (u32 k = 0; k < 4; ++k)
    {
        patch.m_corners[k] = Vec2d(corners[k][0], corners[k][1]);
        data.m_uvs.push_back(Vec2d(corners[k][0], corners[k][1]));
    }
    data.m_patches.push_back(patch);
    data.m_animBounds.push_back(AABB(Vec2d(0, 0), Vec2d(1, 1)));
}

class AnimMeshVertexDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        m_anims = std::make_unique<AnimManager>();
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        m_anims.reset();
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    View* m_view = nullptr;
    std::unique_ptr<AnimManager> m_anims;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(AnimMeshVertexDrawTest, RunsOfABatchDrawTheirInstances)
{
    AnimMeshVertex data;
    makeUnitQuad(data);
    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    AMVRenderData key;
    key.m_amvId = m_anims->getAnimMeshVertexIdFromMaterial(material);
    key.m_viewMask = m_view->getMaskView();

    // 341 green instances fill the first run, stacked on x 4 to 12; the
    // 342nd, red on x 40 to 48, is the first instance of the second run.
    std::vector<SingleAnimDataRuntime> instances(342);
    for (SingleAnimDataRuntime& instance : instances)
    {
        instance.m_transform = Transform3d(matrix2d(Vec2d(8, 0), Vec2d(0, 8)), Vec3d(4, 6, 0));
        instance.m_color = Color(0, 1, 0, 1);
    }
    instances.back().m_transform.m_pos = Vec3d(40, 6, 0);
    instances.back().m_color = Color(1, 0, 0, 1);
    // The element's placement moves everything up by 10 pixels.
    m_anims->computeAnimMeshVertex(data, instances.data(), instances.data() + instances.size(), key,
                                   Transform3d(matrix2d(Vec2d(1, 0), Vec2d(0, 1)), Vec3d(0, 10, 0)), false);
    m_anims->fillAnimMeshVertex();
    const AMVInfo& batch = m_anims->getBatchList(AnimManager::List3D).m_batches[0];
    ASSERT_EQ(batch.m_runs.size(), 2u);
    EXPECT_EQ(batch.m_runs[1].m_firstVertex, 1364u);

    m_anims->AnimMeshVertexDraw(*m_view);
    const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
    ASSERT_EQ(list.getCount(), 1u);
    clearToBlue();
    for (u32 i = 0; i < list.getCount(); ++i)
        list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
    const std::vector<u8> pixels = readBack();
    for (const std::string& line : m_log->lineList(LogLevel::Error))
        ADD_FAILURE() << line;

    struct Probe
    {
        u32 x, y;
        u32 r, g, b;
    };
    const Probe probes[] = {
        {5, 17, 0, 254, 0},  {11, 23, 0, 254, 0}, // first run: x 4 to 12, y 16 to 24
        {41, 17, 254, 0, 0}, {47, 23, 254, 0, 0}, // second run: x 40 to 48
        {25, 20, 0, 0, 255}, {55, 20, 0, 0, 255}, // between and after them
        {8, 10, 0, 0, 255},  {44, 28, 0, 0, 255}, // below and above
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, p.x, p.y), p.r, p.g, p.b, 3))
            << "pixel (" << p.x << ", " << p.y << ")";
}
} // namespace
} // namespace ZOR
