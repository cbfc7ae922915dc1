// Each quad of a render pass walk sets its own colour, fog colour and
// material: what a quad shows does not depend on the quad drawn before it,
// so a frame of quads shows the same pixels as the same frame with a
// primitive that draws nothing between every two quads.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "core/object/ObjectRef.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/View.h"
#include "engine/display/material/GFXMaterialShader_Template.h"

#include <set>
#include <vector>

namespace ZOR
{
namespace
{
// Draws nothing and sets nothing.
class SilentPrimitive : public GFXPrimitive
{
public:
    void directDraw(const RenderPassContext&, GFXAdapter*, f32, f32, f32) override {}
};

class QuadSequencePixelsTest : public Test::GLCameraViewTest
{
protected:
    void SetUp() override
    {
        GLCameraViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (GFX_MATERIAL* material : {&m_white, &m_grey, &m_fade})
            material->setShaderTemplate(&m_template);
        m_white.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_white.setBlendMode(GFX_BLEND_ALPHA);
        m_grey.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getGreyOpaqueTexture());
        m_grey.setBlendMode(GFX_BLEND_COPY);
        // Fades out linearly from 12 to 4 units away from the camera.
        m_fade.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_fade.setBlendMode(GFX_BLEND_ALPHA);
        m_fade.setMaterialType(GFX_MATERIAL::MatType_AlphaFade);
        m_fade.getMatParams().m_ints[0] = 0;
        m_fade.getMatParams().m_floats[0] = 4.0f;
        m_fade.getMatParams().m_floats[1] = 12.0f;
    }

    void TearDown() override
    {
        // The materials hold references on the adapter's textures.
        for (GFX_MATERIAL* material : {&m_white, &m_grey, &m_fade})
            material->getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    // One frame of `quads` in the main list, in order (their list depths
    // 0, 1, 2...), with a silent primitive between every two when
    // `separated`; the screen read back.
    std::vector<u8> drawFrame(std::vector<Quad3DPrim>& quads, bool separated)
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        GFX_ZlistManager& lists = m_adapter->getZlistManager();
        std::vector<SilentPrimitive> silent(quads.size());
        for (u32 i = 0; i < quads.size(); ++i)
        {
            lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &quads[i], static_cast<f32>(i), m_owner);
            if (separated)
                lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &silent[i], static_cast<f32>(i) + 0.5f, m_owner);
        }
        return drawViewAndReadBack(*m_view);
    }

    ObjectRef m_owner;
    GFXMaterialShader_Template m_template;
    GFX_MATERIAL m_white;
    GFX_MATERIAL m_grey;
    GFX_MATERIAL m_fade;
};

TEST_F(QuadSequencePixelsTest, AQuadShowsTheSameAfterAnyQuad)
{
    // Two rows of quads across the screen: the same material and colour
    // twice, a colour change, a material change and back, two alpha-fade
    // quads at different depths, a repeat after them.
    struct QuadSpec
    {
        GFX_MATERIAL* material;
        Color color;
    };
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color halfGreen(0.0f, 1.0f, 0.0f, 0.5f);
    const std::vector<QuadSpec> specs = {
        {&m_white, red},       {&m_white, red}, {&m_white, halfGreen}, {&m_grey, halfGreen},
        {&m_white, halfGreen}, {&m_fade, red},  {&m_fade, red},        {&m_white, red},
    };
    struct Case
    {
        const char* name;
        f32 nearFade;
    };
    // With the near fade the global colour's alpha depends on the depth.
    const Case cases[] = {{"no near fade", 0.0f}, {"near fade", 20.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_view->getCamera()->setNearFade(c.nearFade);
        std::vector<Quad3DPrim> quads(specs.size());
        for (u32 i = 0; i < specs.size(); ++i)
        {
            Quad3DPrim& quad = quads[i];
            quad.m_pos = Vec3d(-3.0f + 2.0f * static_cast<f32>(i % 4), i < 4 ? 1.0f : -1.0f, 0.0f);
            quad.m_size = Vec2d(1.5f, 1.5f);
            quad.m_color = 0xFFFFFFFFu;
            quad.m_material = specs[i].material;
            quad.getCommonParam().m_colorFactor = specs[i].color;
        }
        const std::vector<u8> separated = drawFrame(quads, true);
        const std::vector<u8> adjacent = drawFrame(quads, false);
        ASSERT_EQ(adjacent.size(), separated.size());
        EXPECT_TRUE(adjacent == separated) << "a quad drawn right after another draws other pixels";
        std::set<u32> colours;
        for (u32 y = 0; y < ZOR::Test::kScreenHeight; ++y)
            for (u32 x = 0; x < ZOR::Test::kScreenWidth; ++x)
                colours.insert(ZOR::Test::pixelAt(adjacent, ZOR::Test::kScreenWidth, x, y));
        EXPECT_GE(colours.size(), 5u) << "the quads show over the clear colour";
    }
}
} // namespace
} // namespace ZOR
