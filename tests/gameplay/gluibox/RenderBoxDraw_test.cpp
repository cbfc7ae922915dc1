// A render box drawn in the 2D pass through the GL adapter and read back:
// the box's texture stretched over its 36 vertices at the actor (64 pixels a
// box unit times the actor's scale), its black drop shadow behind it, and
// nothing when its alpha is 0.

#include "PixelColours.h"
#include "UIBoxFrame.h"

#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class RenderBoxDrawTest : public Test::UIBoxFrameTest
{
protected:
    void SetUp() override
    {
        UIBoxFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 4 x 4 texels in quadrants: red, green over yellow, white (0xAARRGGBB
        // uploaded as BGRA bytes).
        const u32 quadrants[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u, 0xFFFFFFFFu};
        std::vector<u8> bytes;
        for (u32 y = 0; y < 4; ++y)
            for (u32 x = 0; x < 4; ++x)
                for (u32 shift : {0u, 8u, 16u, 24u})
                    bytes.push_back(static_cast<u8>(quadrants[(y / 2) * 2 + x / 2] >> shift));
        m_texture = std::make_unique<Texture>(Path("box.png"));
        m_adapter->loadFromMemory(bytes.data(), Size(4.0f, 4.0f), m_texture.get(), Texture::PF_RGBA, false, 1);
        m_tpl.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_texture.get());
        m_tpl.m_shadowBoxOffset = Vec3d(16.0f, 16.0f, 0.0f);
        m_tpl.m_shadowBoxAlpha = 1.0f;
        m_actor = std::make_unique<Actor>();
        m_actor->setIs2D(true);
        m_actor->setPos(Vec3d(64.0f, 32.0f, 0.0f));
        m_actor->setScale(Vec2d(0.5f, 0.5f));
    }

    void TearDown() override
    {
        m_box.reset();
        m_actor.reset();
        m_tpl.m_material.getTextureSet().clean();
        m_texture.reset();
        UIBoxFrameTest::TearDown();
    }

    std::unique_ptr<Texture> m_texture;
    RenderBoxComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<RenderBoxComponent> m_box;
};
} // namespace

TEST_F(RenderBoxDrawTest, BoxShowsItsTextureOverItsShadow)
{
    m_box = std::make_unique<RenderBoxComponent>();
    m_box->m_size = Vec2d(2.0f, 1.0f);
    // Half a repeat per unit along the 2-unit width: the texture spans the
    // box once.
    m_box->m_uvRepeat = Vec2d(0.5f, 1.0f);
    m_box->setTemplate(&m_tpl);
    m_box->setActor(m_actor.get());
    m_box->onActorLoaded(Pickable::HotReloadType_None);
    ASSERT_NE(m_box->getMesh().m_vertexBuffer, nullptr);
    EXPECT_EQ(m_box->getMesh().m_vertexBuffer->m_vertexFormat, RenderBoxComponent::VertexFormat);
    EXPECT_EQ(m_box->getMesh().m_elements[0].m_count, RenderBoxComponent::IndexCount);

    const std::vector<u8> pixels = drawFrame(*m_box);
    // The box: 2 x 1 units of 32 pixels from (32, 16) to (96, 48), its
    // texture's quadrants in its quarters.
    // Texels are sampled with filtering at pixel centres: colours within a
    // few steps.
    struct Probe
    {
        u32 x, y;
        u32 r, g, b;
        const char* what;
    };
    const Probe probes[] = {
        {40, 20, 255, 0, 0, "top-left quarter"},      {88, 20, 0, 255, 0, "top-right quarter"},
        {40, 44, 255, 255, 0, "bottom-left quarter"}, {88, 44, 255, 255, 255, "bottom-right quarter"},
        {100, 30, 0, 0, 0, "shadow right of it"},     {60, 52, 0, 0, 0, "shadow below it"},
        {36, 52, 0, 0, 255, "left of the shadow"},    {110, 30, 0, 0, 255, "past the shadow"},
        {60, 10, 0, 0, 255, "above the box"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, W, p.x, H - 1 - p.y), p.r, p.g, p.b, 24))
            << p.what << " (" << p.x << ", " << p.y << ")";

    // Faded out: nothing is queued.
    m_box->setAlpha(0.0f);
    const std::vector<u8> hidden = drawFrame(*m_box);
    EXPECT_EQ(rgbAt(hidden, 40, 20), ZOR::Test::kBlueRgb);
    EXPECT_EQ(rgbAt(hidden, 100, 30), ZOR::Test::kBlueRgb);
}

TEST_F(RenderBoxDrawTest, HighlightMeshIsBuiltByABoxComputedAtHighlightAlphaZero)
{
    m_tpl.m_highlightAlpha = 0.5f;
    m_tpl.m_highlightMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_texture.get());
    m_box = std::make_unique<RenderBoxComponent>();
    m_box->setTemplate(&m_tpl);
    m_box->setActor(m_actor.get());
    m_box->onActorLoaded(Pickable::HotReloadType_None);
    ASSERT_TRUE(m_box->isHighlightOn());
    EXPECT_TRUE(m_box->getHighlightMesh().m_elements.empty());
    m_box->setHighlightAlpha(0.0f);
    m_box->computeBox();
    ASSERT_EQ(m_box->getHighlightMesh().m_elements.size(), 1u);
    EXPECT_EQ(m_box->getHighlightMesh().m_elements[0].m_count, RenderBoxComponent::IndexCount);
    EXPECT_EQ(m_box->getHighlightMesh().m_vertexBuffer, m_box->getMesh().m_vertexBuffer);
    m_tpl.m_highlightMaterial.getTextureSet().clean();
}
} // namespace ZOR
