// A whole frame through the view path of the GL adapter (a view with a
// camera, primitives queued into its lists, the display calls in the
// framework's order, present) read back before and after the adapter goes to
// the background and comes back: the rebuilt device draws the same pixels,
// and a foreground that finds everything built makes no GL call.

#include "GLAdapterFixture.h"
#include "GLCallCounter.h"
#include "PixelColours.h"

#include "core/object/ObjectRef.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/View.h"

#include <map>
#include <vector>

namespace ZOR
{
namespace
{
// Read-back colours without alpha (0xRRGGBB00): the frame is judged as the
// PNG dump sees it, alpha dropped.

u32 rgbAt(const std::vector<u8>& pixels, u32 x, u32 y)
{
    return ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, y) & 0xFFFFFF00u;
}

class FrameCycleTest : public Test::GLCameraViewTest
{
protected:
    void SetUp() override
    {
        GLCameraViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;

        // A red world quad at the origin, in front of the camera.
        m_quad3D.m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        m_quad3D.m_size = Vec2d(2.0f, 2.0f);
        m_quad3D.m_color = 0xFF0000FFu;
        // A green 2D quad near the top-left corner (2D y points down).
        m_quad2D.m_posX = 4.0f;
        m_quad2D.m_posY = 4.0f;
        m_quad2D.m_width = 12.0f;
        m_quad2D.m_height = 8.0f;
        m_quad2D.m_color = 0xFF00FF00u;
    }

    // One frame as the framework draws it, the screen read back after present.
    std::vector<u8> drawFrame()
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        GFX_ZlistManager& lists = m_adapter->getZlistManager();
        lists.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &m_quad3D, m_quad3D.m_pos.z, m_owner);
        lists.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &m_quad2D, 1.0f, m_owner);
        return drawViewAndReadBack(*m_view);
    }

    Quad3DPrim m_quad3D;
    Quad2DPrim m_quad2D;
    ObjectRef m_owner;
};

TEST_F(FrameCycleTest, BackgroundAndForegroundDrawTheSameFrame)
{
    const std::vector<u8> before = drawFrame();
    ASSERT_EQ(before.size(), size_t(ZOR::Test::kScreenWidth) * ZOR::Test::kScreenHeight * 4);
    EXPECT_EQ(rgbAt(before, ZOR::Test::kScreenWidth / 2, ZOR::Test::kScreenHeight / 2), ZOR::Test::kRedRgb)
        << "the world quad at the centre";
    EXPECT_EQ(rgbAt(before, 10, ZOR::Test::kScreenHeight - 8), ZOR::Test::kGreenRgb)
        << "the 2D quad near the top-left corner";
    EXPECT_EQ(rgbAt(before, ZOR::Test::kScreenWidth - 2, 1), ZOR::Test::kBlueRgb) << "the clear colour elsewhere";
    std::map<u32, u32> colours;
    for (u32 y = 0; y < ZOR::Test::kScreenHeight; ++y)
        for (u32 x = 0; x < ZOR::Test::kScreenWidth; ++x)
            ++colours[rgbAt(before, x, y)];
    EXPECT_EQ(colours.size(), 3u) << "flat quads over the clear colour";

    // A frame drawn again before any cycle is the same (nothing carried over).
    EXPECT_EQ(drawFrame(), before);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        m_adapter->setBackground();
        {
            ZOR::Test::GLCallCounter counter;
            m_adapter->setBackground();
            EXPECT_EQ(counter.total(), 0u) << "a second background releases nothing";
        }
        // The screen is cleared so the frame cannot come from what was there.
        m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 0.0f, 1.0f);
        m_adapter->setForeground();
        {
            ZOR::Test::GLCallCounter counter;
            m_adapter->setForeground();
            EXPECT_EQ(counter.total(), 0u) << "a second foreground rebuilds nothing";
        }
        const std::vector<u8> after = drawFrame();
        EXPECT_EQ(after, before) << "the rebuilt device draws the same frame";
    }
}
} // namespace
} // namespace ZOR
