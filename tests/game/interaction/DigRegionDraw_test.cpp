// A dig region drawn by the GL adapter and read back: a tunnel dug right
// across it and a pocket enclosed in its earth. One frame shows the earth's
// fill, the band along the tunnel's edge, the pocket in the hole colour and
// nothing in the tunnel or the region's empty frame.

#include "EngineObjects.h"
#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ZOR
{
namespace DigRegionDrawTests
{
using ZOR::Test::pixelAt;
using ZOR::Test::rgbNear;

// One colour over 2 x 2 texels, as the BGRA bytes the adapter uploads.
class PlainTexture : public Texture
{
public:
    explicit PlainTexture(const char* name) : Texture(Path(name)) { m_physicallyLoaded = true; }
};

std::vector<u8> plainTexels(u32 rgba)
{
    std::vector<u8> texels;
    for (u32 i = 0; i < 4; ++i)
        for (const u32 shift : {8u, 16u, 24u, 0u})
            texels.push_back(static_cast<u8>(rgba >> shift));
    return texels;
}

// 16 x 16 cells of one unit, the actor scaled 4 times: a cell is 4 x 4
// pixels of the 64 x 64 frame, cell (0, 0) at its lower-left corner.
class DigRegionDrawTest : public ZOR::Test::GLScreenPassTest
{
protected:
    DigRegionDrawTest() : GLScreenPassTest(64, 64) {}

    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        const struct
        {
            PlainTexture& texture;
            u32 colour;
            GFXMaterialSerializable& material;
        } looks[] = {{m_earth, ZOR::Test::kGreen, m_template.m_solidMaterial},
                     {m_pocket, ZOR::Test::kYellow, m_template.m_holeMaterial},
                     {m_band, ZOR::Test::kRed, m_template.m_borderMaterial}};
        for (const auto& look : looks)
        {
            const std::vector<u8> texels = plainTexels(look.colour);
            m_adapter->loadFromMemory(texels.data(), Size(2.0f, 2.0f), &look.texture, Texture::PF_RGBA, false, 1);
            look.material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &look.texture);
        }
        m_view = createListView();
        m_views.push_back(m_view);
    }

    void TearDown() override
    {
        m_actor.reset();
        for (GFXMaterialSerializable* material :
             {&m_template.m_solidMaterial, &m_template.m_holeMaterial, &m_template.m_borderMaterial})
            material->getTextureSet().clean();
        if (m_adapter != nullptr)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    // The region's mesh as the views queue it, drawn on blue and read back.
    std::vector<u8> frame()
    {
        m_adapter->getZlistManager().getNode(*m_view)->m_mainList.reset();
        m_region->batchPrimitives(m_views);
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        EXPECT_EQ(list.getCount(), 1u);
        clearToBlue();
        for (u32 i = 0; i < list.getCount(); ++i)
            list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBack();
    }

    EngineObjects m_engine{false};
    PlainTexture m_earth{"earth"};
    PlainTexture m_pocket{"pocket"};
    PlainTexture m_band{"band"};
    QD2_DigRegionComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    QD2_DigRegionComponent* m_region = nullptr;
    View* m_view = nullptr;
    vector<View*> m_views;
};

TEST_F(DigRegionDrawTest, OneFrameShowsTheFillTheBandAlongTheTunnelAndNothingInIt)
{
    // The light from below: edges heading left (the tops of tunnels) get
    // the whole band, edges heading right none of it.
    m_template.m_border.width = 1.0f;
    m_template.initTemplateParams();
    m_actor = std::make_unique<Actor>();
    m_actor->setScale(Vec2d(4.0f, 4.0f));
    m_region = new QD2_DigRegionComponent();
    m_region->setActor(m_actor.get());
    m_region->setTemplate(&m_template);
    m_actor->addComponent(m_region);
    m_region->m_width = 16.0f;
    m_region->m_height = 16.0f;
    m_region->m_cellSize = 1.0f;
    m_region->m_lightAngle = Angle(-1.5707964f);
    m_region->onActorLoaded(Pickable::HotReloadType_None);
    m_region->onBecomeActive();

    // A circle of one cell's radius dug from beyond the left side to beyond
    // the right one, at the height of row 8; and a pocket of 4 x 2 cells.
    DiggingInteract trail;
    ASSERT_TRUE(
        m_region->processInteractCircle(Vec2d(-8.0f, 32.0f), Vec2d(72.0f, 32.0f), false, 4.0f, false, trail, nullptr));
    for (u32 r = 3; r <= 4; ++r)
        for (u32 c = 6; c <= 9; ++c)
            m_region->setCellSolid(c, r, false);
    m_region->Update(1.0f / 60.0f);

    // The tunnel's rows, whatever the brush's exact reach: empty right
    // across, earth above and below.
    u32 tunnelBottom = 16;
    u32 tunnelTop = 0;
    for (u32 r = 1; r < 15; ++r)
    {
        bool empty = true;
        for (u32 c = 1; c < 15; ++c)
            empty = empty && !m_region->isCellSolid(c, r);
        if (empty)
        {
            tunnelBottom = std::min(tunnelBottom, r);
            tunnelTop = std::max(tunnelTop, r);
        }
    }
    ASSERT_LE(tunnelBottom, tunnelTop);
    ASSERT_GE(tunnelBottom, 6u);
    ASSERT_LE(tunnelTop, 10u);
    ASSERT_EQ(m_region->getLevelCount(), 1u);

    const std::vector<u8> pixels = frame();
    // Pixel of local point (x, y): 4 pixels a unit.
    const auto at = [&](f32 x, f32 y)
    { return pixelAt(pixels, 64, static_cast<u32>(x * 4.0f), static_cast<u32>(y * 4.0f)); };
    const f32 tunnelMiddle = (static_cast<f32>(tunnelBottom) + static_cast<f32>(tunnelTop) + 1.0f) * 0.5f;
    const f32 earthAbove = static_cast<f32>(tunnelTop + 1);
    struct Probe
    {
        const char* what;
        f32 x, y;
        u32 colour;
    };
    const Probe probes[] = {
        {"in the tunnel", 8.0f, tunnelMiddle, ZOR::Test::kBlue},
        {"in the tunnel, near its left end", 2.0f, tunnelMiddle, ZOR::Test::kBlue},
        {"the band along the tunnel's top", 8.0f, earthAbove + 0.6f, ZOR::Test::kRed},
        {"the band, further right", 12.0f, earthAbove + 0.6f, ZOR::Test::kRed},
        {"the earth above the band", 8.0f, (earthAbove + 15.0f) * 0.5f + 0.5f, ZOR::Test::kGreen},
        {"the earth below the tunnel", 12.5f, 4.5f, ZOR::Test::kGreen},
        {"the pocket", 8.0f, 4.0f, ZOR::Test::kYellow},
        {"the empty frame, left", 0.4f, 12.0f, ZOR::Test::kBlue},
        {"the empty frame, top", 8.0f, 15.6f, ZOR::Test::kBlue},
    };
    // The band's alpha follows the light along the edge and eases toward
    // the corners' shade: its red only needs to dominate there.
    const auto isBand = [](u32 pixel)
    { return (pixel >> 24) >= 200u && ((pixel >> 16) & 0xFFu) <= 60u && ((pixel >> 8) & 0xFFu) <= 10u; };
    for (const Probe& p : probes)
    {
        const u32 want = p.colour;
        const u32 got = at(p.x, p.y);
        if (want == ZOR::Test::kRed)
            EXPECT_TRUE(isBand(got)) << p.what << " at (" << p.x << ", " << p.y << "): " << ZOR::Test::hex(got);
        else
            EXPECT_TRUE(rgbNear(got, want >> 24, (want >> 16) & 0xFFu, (want >> 8) & 0xFFu, 3))
                << p.what << " at (" << p.x << ", " << p.y << ")";
    }

    // Digging again fills the other mesh: the frame looks the same.
    const u32 before = m_region->getCurrentMesh();
    m_region->processInteractCircle(Vec2d(32.0f, 52.0f), Vec2d(32.0f, 52.0f), false, 4.0f, false, trail, nullptr);
    m_region->Update(1.0f / 60.0f);
    EXPECT_NE(m_region->getCurrentMesh(), before);
    const std::vector<u8> again = frame();
    EXPECT_TRUE(rgbNear(pixelAt(again, 64, 32, static_cast<u32>(tunnelMiddle * 4.0f)), 0, 0, 255, 3));
    EXPECT_TRUE(isBand(pixelAt(again, 64, 32, static_cast<u32>((earthAbove + 0.6f) * 4.0f))));
}
} // namespace DigRegionDrawTests
} // namespace ZOR
