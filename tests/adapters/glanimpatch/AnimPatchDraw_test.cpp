// Skeletal animation patches drawn by the GL adapter on its patch grid and
// read back.

#include "GLAdapterFixture.h"
#include "GLDrawRecorder.h"

#include "engine/animation/AnimMeshScene.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"

#include "AnimPatchFixture.h"

#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 Blue = 0x0000FFFFu;
constexpr u32 Red = 0xFF0000FFu;

class AnimPatchDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearToBlue();
        viewScreenPixels(m_pass);
        bindWhiteTexture();
    }
    u32 pixel(const std::vector<u8>& pixels, u32 x, u32 y) const { return ZOR::Test::pixelAt(pixels, 64, x, y); }

    RenderPassContext m_pass;
};

// Two patches: the left square in layer 0, the right one in layer 1. Each
// pass scene draws only its layer's batch, one draw of the patch grid per
// batch; the colour is the scene's colour factor.
TEST_F(AnimPatchDrawTest, EachPassDrawsItsLayerOfPatches)
{
    test::AnimPatchFixture f;
    // Left square (4, 4)-(28, 28); the template has four points, so the
    // right square is a second placement of the same template: draw it by
    // moving the points between the two passes' batch builds.
    f.place({{Vec2d(4.0f, 28.0f), Vec2d(0.0f, 1.0f)},
             {Vec2d(4.0f, 4.0f), Vec2d(0.0f, -1.0f)},
             {Vec2d(28.0f, 28.0f), Vec2d(0.0f, 1.0f)},
             {Vec2d(28.0f, 4.0f), Vec2d(0.0f, -1.0f)}});
    GFX_MATERIAL material;
    AnimPatch* patch = f.addPatch({0, 1, 2, 3});
    f.setList({{patch, &material, -1.0f}, {patch, &material, 1.0f}});
    f.m_scene.m_info.m_splitIndex = 1;
    f.m_scene.m_info.m_hSubdivision = 2;
    f.m_scene.m_info.m_vSubdivision = 2;
    f.m_scene.m_draw.computeShaderBuffer(&f.m_scene);
    ASSERT_EQ(f.m_scene.m_draw.m_batches.size(), 2u);
    // Move the second layer's patch to the right half.
    f32* second = f.m_scene.m_draw.m_batches[1].m_buffer.m_first;
    for (u32 k = 0; k < 8; ++k)
        second[k * 4] += 32.0f;

    GFXPrimitiveParam param;
    param.m_colorFactor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    f.m_scene.setCommonParam(param);
    f.m_scene.m_worldMatrix = Matrix44::Identity();

    struct Case
    {
        u32 pass;
        u32 redX;
        u32 blueX;
    };
    for (const Case& c : {Case{0, 16, 48}, Case{1, 48, 16}})
    {
        clearToBlue();
        viewScreenPixels(m_pass);
        bindWhiteTexture();
        AnimMeshScenePass pass(&f.m_scene, c.pass);
        ZOR::Test::DrawElementsRecorder recorder;
        pass.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(recorder.m_counts, std::vector<u32>{2 * 2 * 6}) << "pass " << c.pass;
        const std::vector<u8> pixels = readBack();
        EXPECT_EQ(pixel(pixels, c.redX, 16), Red) << "pass " << c.pass;
        EXPECT_EQ(pixel(pixels, c.blueX, 16), Blue) << "pass " << c.pass;
        EXPECT_EQ(pixel(pixels, c.redX, 1), Blue) << "pass " << c.pass;
    }
}
} // namespace
} // namespace ZOR
